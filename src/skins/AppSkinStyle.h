#pragma once

#include <QProxyStyle>

class ContainerBorderSkin;
class QAbstractButton;

// The look's drawing where a style sheet cannot express it: scroll bars wear the scroll-bar
// skins, and check boxes and radio buttons whose "skinClass" property names QVCheckBoxSkin or
// QVRadioButtonSkin wear that skin, containers whose styles name a "borderSkin" get that
// background and border skin, and boxes whose styles turn "dropShadowEnabled" on get a
// FrameShadow. The icons of disabled controls grey to the ink of a disabled caption; on a
// control whose "lightPictures" property is true (white pictures over a video) they darken to
// it instead. The application installs it once with its style sheet; `dress`
// puts a skin on one control (and this style on it, so that it works anywhere).
class AppSkinStyle : public QProxyStyle
{
    Q_OBJECT
public:
    static constexpr const char *kSkinClassProperty = "skinClass";
    static constexpr const char *kLightPicturesProperty = "lightPictures";

    // The one instance, owned by the application.
    static AppSkinStyle *instance();
    // Gives the control the named skin class.
    static void dress(QAbstractButton *control, const char *skinClass);
    // Gives the container the border skin its styles name (replacing one it had), or removes it.
    static ContainerBorderSkin *applyBorderSkin(QWidget *container);

    void polish(QWidget *widget) override;
    void drawControl(ControlElement element, const QStyleOption *option, QPainter *painter,
                     const QWidget *widget = nullptr) const override;
    QSize sizeFromContents(ContentsType type, const QStyleOption *option, const QSize &size,
                           const QWidget *widget = nullptr) const override;
    QRect subElementRect(SubElement element, const QStyleOption *option, const QWidget *widget = nullptr) const override;
    void drawComplexControl(ComplexControl control, const QStyleOptionComplex *option, QPainter *painter,
                            const QWidget *widget = nullptr) const override;
    QRect subControlRect(ComplexControl control, const QStyleOptionComplex *option, SubControl subControl,
                         const QWidget *widget = nullptr) const override;
    SubControl hitTestComplexControl(ComplexControl control, const QStyleOptionComplex *option, const QPoint &pos,
                                     const QWidget *widget = nullptr) const override;
    int pixelMetric(PixelMetric metric, const QStyleOption *option = nullptr,
                    const QWidget *widget = nullptr) const override;
    QPixmap generatedIconPixmap(QIcon::Mode mode, const QPixmap &pixmap, const QStyleOption *option) const override;

private:
    AppSkinStyle();
};
