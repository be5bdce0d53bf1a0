/*
 * Draws and measures the application's skinned controls on top of the Fusion style, and hands
 * whatever it has no skin for to that base. Check boxes and radio buttons opt in through a
 * skin-class property on the widget, which dress sets; scroll bars are skinned without one.
 * Container borders and shadows are separate helpers attached when a widget is polished. Painting,
 * sizing and hit testing must draw on the same skin object, or the pointer would answer somewhere
 * other than where the control is painted.
 */
#include "skins/AppSkinStyle.h"

#include "assets/DisabledPicture.h"
#include "skins/AppStyleSheet.h"
#include "skins/FrameShadow.h"
#include "skins/QVBackgroundGradientSkin.h"
#include "skins/QVBackgroundPositionSkin.h"
#include "skins/QVBackgroundRepeatSkin.h"
#include "skins/QVBackgroundSkin.h"
#include "skins/QVCheckBoxSkin.h"
#include "skins/QVDrawBorderSkin.h"
#include "skins/QVRadioButtonSkin.h"
#include "skins/QVScrollBarSkin.h"

#include <QAbstractButton>
#include <QApplication>
#include <QPainter>
#include <QPointer>
#include <QScrollBar>
#include <QStyleFactory>
#include <QStyleOption>

namespace {

// Both skins are returned as QVCheckBoxSkin, so callers paint and measure either one the same way.
// Null, for no widget or another class name, means the base style handles the control.
const QVCheckBoxSkin *buttonSkinOf(const QWidget *widget)
{
    if (!widget)
        return nullptr;
    const QString name = widget->property(AppSkinStyle::kSkinClassProperty).toString();
    if (name == QLatin1String(QVCheckBoxSkin::kClassName))
        return &QVCheckBoxSkin::instance();
    if (name == QLatin1String(QVRadioButtonSkin::kClassName))
        return &QVRadioButtonSkin::instance();
    return nullptr;
}

// The cast checks the option's type and version and gives null on a mismatch, so callers have to
// be ready to fall back to the base style.
const QStyleOptionSlider *scrollBarOption(const QStyleOptionComplex *option)
{
    return qstyleoption_cast<const QStyleOptionSlider *>(option);
}

} // namespace

// QProxyStyle takes ownership of the Fusion style passed to it.
AppSkinStyle::AppSkinStyle() : QProxyStyle(QStyleFactory::create(QStringLiteral("Fusion"))) {}

AppSkinStyle *AppSkinStyle::instance()
{
    // The application object owns the style and deletes it with itself. The QPointer then reads
    // null, so a later call under a new application makes a fresh style instead of returning a
    // dangling one.
    static QPointer<AppSkinStyle> style;
    if (!style) {
        style = new AppSkinStyle;
        style->setParent(qApp);
    }
    return style;
}

void AppSkinStyle::dress(QAbstractButton *control, const char *skinClass)
{
    // The property goes first because setStyle polishes the widget, and polish looks the skin up
    // by this property.
    control->setProperty(kSkinClassProperty, QString::fromLatin1(skinClass));
    if (control->style() != instance())
        control->setStyle(instance());
    // Set here as well as in polish, because a control that already has this style is not polished
    // again by this call. The new skin may also measure differently, hence the geometry update
    // before the repaint.
    control->setAttribute(Qt::WA_Hover);
    control->updateGeometry();
    control->update();
}

// Brings the container's border skin in line with its skin class and can be called repeatedly: a
// matching skin is kept, another is replaced, and a class outside the table leaves the container
// with none. The skin is found again as a direct child, so a new one must be parented to the
// container itself.
ContainerBorderSkin *AppSkinStyle::applyBorderSkin(QWidget *container)
{
    using Make = ContainerBorderSkin *(*)(QWidget *);
    static const QList<QPair<QString, Make>> skins = {
        {QVBackgroundGradientSkin::kClassName, [](QWidget *w) -> ContainerBorderSkin * { return new QVBackgroundGradientSkin(w); }},
        {QVBackgroundRepeatSkin::kClassName, [](QWidget *w) -> ContainerBorderSkin * { return new QVBackgroundRepeatSkin(w); }},
        {QVBackgroundPositionSkin::kClassName, [](QWidget *w) -> ContainerBorderSkin * { return new QVBackgroundPositionSkin(w); }},
        {QVDrawBorderSkin::kClassName, [](QWidget *w) -> ContainerBorderSkin * { return new QVDrawBorderSkin(w); }},
        {QVBackgroundSkin::kClassName, [](QWidget *w) -> ContainerBorderSkin * { return new QVBackgroundSkin(w); }},
    };
    const QString name = ContainerBorderSkin::skinClassOf(container);
    ContainerBorderSkin *current = container->findChild<ContainerBorderSkin *>(QString(), Qt::FindDirectChildrenOnly);
    // Reuse depends on the Qt class name being equal to the skin name; a skin class whose
    // meta-object reported another name would be deleted and rebuilt at each polish.
    if (current && QLatin1String(current->metaObject()->className()) == name)
        return current;
    // Deleting null is harmless, so a first call passes through here too. Pointers to the old skin
    // kept elsewhere dangle from this point.
    delete current;
    for (const auto &[skinName, make] : skins)
        if (skinName == name)
            return make(container);
    // No skin was made, so the container is repainted to clear what a removed one had drawn.
    container->update();
    return nullptr;
}

void AppSkinStyle::polish(QWidget *widget)
{
    QProxyStyle::polish(widget);
    applyBorderSkin(widget);
    FrameShadow::apply(widget);
    // WA_Hover makes Qt repaint the widget when the pointer enters or leaves; without it a hover
    // look would appear only at the next unrelated repaint.
    if (qobject_cast<QScrollBar *>(widget) || buttonSkinOf(widget))
        widget->setAttribute(Qt::WA_Hover);
}

void AppSkinStyle::drawControl(ControlElement element, const QStyleOption *option, QPainter *painter,
                               const QWidget *widget) const
{
    // The skin paints picture and label in one go, so the base style must not run afterwards, or
    // it would draw its own over them. An option of another type still paints, with an empty
    // label.
    if ((element == CE_CheckBox || element == CE_RadioButton) && buttonSkinOf(widget)) {
        const auto *button = qstyleoption_cast<const QStyleOptionButton *>(option);
        buttonSkinOf(widget)->paint(*painter, *option, button ? button->text : QString());
        return;
    }
    QProxyStyle::drawControl(element, option, painter, widget);
}

QSize AppSkinStyle::sizeFromContents(ContentsType type, const QStyleOption *option, const QSize &size,
                                     const QWidget *widget) const
{
    // The size suggested by the caller is ignored: the skin measures from the font and the label,
    // the same text drawControl paints.
    if ((type == CT_CheckBox || type == CT_RadioButton) && buttonSkinOf(widget)) {
        const auto *button = qstyleoption_cast<const QStyleOptionButton *>(option);
        return buttonSkinOf(widget)->measure(option->fontMetrics, button ? button->text : QString());
    }
    return QProxyStyle::sizeFromContents(type, option, size, widget);
}

QRect AppSkinStyle::subElementRect(SubElement element, const QStyleOption *option, const QWidget *widget) const
{
    // The picture and the label both answer the pointer: the whole control.
    switch (element) {
    case SE_CheckBoxClickRect:
    case SE_RadioButtonClickRect:
    case SE_CheckBoxContents:
    case SE_RadioButtonContents:
        if (buttonSkinOf(widget))
            return option->rect;
        break;
    // An empty rectangle leaves a skinned control no area for a focus frame.
    case SE_CheckBoxFocusRect:
    case SE_RadioButtonFocusRect:
        if (buttonSkinOf(widget))
            return QRect();
        break;
    default:
        break;
    }
    return QProxyStyle::subElementRect(element, option, widget);
}

void AppSkinStyle::drawComplexControl(ComplexControl control, const QStyleOptionComplex *option, QPainter *painter,
                                      const QWidget *widget) const
{
    if (control == CC_ScrollBar) {
        // An option that is not a slider option carries no range or position to draw from, so it
        // falls through to the base style.
        if (const QStyleOptionSlider *bar = scrollBarOption(option)) {
            QVScrollBarSkin::of(bar->orientation).paint(*painter, *bar);
            return;
        }
    }
    QProxyStyle::drawComplexControl(control, option, painter, widget);
}

// Gives the scroll bar's parts from the skin's own geometry. The page areas are what the thumb
// leaves of the track, so they move with sliderPosition.
QRect AppSkinStyle::subControlRect(ComplexControl control, const QStyleOptionComplex *option, SubControl subControl,
                                   const QWidget *widget) const
{
    const QStyleOptionSlider *bar = control == CC_ScrollBar ? scrollBarOption(option) : nullptr;
    if (!bar)
        return QProxyStyle::subControlRect(control, option, subControl, widget);
    const QVScrollBarSkin &skin = QVScrollBarSkin::of(bar->orientation);
    const QRect track = skin.trackRect(bar->rect);
    const QRect thumb = skin.thumbRect(bar->rect, bar->minimum, bar->maximum, bar->sliderPosition);
    const bool vertical = bar->orientation == Qt::Vertical;
    switch (subControl) {
    case SC_ScrollBarSubLine:
        return skin.arrowRect(bar->rect, true);
    case SC_ScrollBarAddLine:
        return skin.arrowRect(bar->rect, false);
    case SC_ScrollBarGroove:
        return track;
    case SC_ScrollBarSlider:
        // With an empty range, such as 0 to 0, there is no thumb to grab.
        return bar->maximum > bar->minimum ? thumb : QRect();
    case SC_ScrollBarSubPage:
        // For a vertical track at y 16 with height 168 and a thumb at y 50 with height 30, this
        // area is 34 high and covers 16 to 49.
        return vertical ? QRect(track.x(), track.y(), track.width(), thumb.y() - track.y())
                        : QRect(track.x(), track.y(), thumb.x() - track.x(), track.height());
    case SC_ScrollBarAddPage:
        // QRect::bottom() is y + height - 1, hence the + 1. In the same example the thumb ends at
        // 79 and the track at 183, so this area starts at 80 and is 104 high; 34 + 30 + 104 gives
        // back the track's 168.
        return vertical ? QRect(track.x(), thumb.bottom() + 1, track.width(), track.bottom() - thumb.bottom())
                        : QRect(thumb.right() + 1, track.y(), track.right() - thumb.right(), track.height());
    default:
        return QRect();
    }
}

QStyle::SubControl AppSkinStyle::hitTestComplexControl(ComplexControl control, const QStyleOptionComplex *option,
                                                       const QPoint &pos, const QWidget *widget) const
{
    // Parts are tested in the order listed and the first hit wins, which settles points where
    // rectangles overlap, as they may on a very short bar. The rectangles come from
    // subControlRect, so a change there moves the hit areas too.
    if (const QStyleOptionSlider *bar = control == CC_ScrollBar ? scrollBarOption(option) : nullptr) {
        // Nothing to scroll: the arrows ignore presses.
        if (bar->maximum <= bar->minimum)
            return SC_None;
        // The arrows lie above the thumb, the thumb above the track.
        for (SubControl part : {SC_ScrollBarSubLine, SC_ScrollBarAddLine, SC_ScrollBarSlider, SC_ScrollBarSubPage,
                                SC_ScrollBarAddPage})
            if (subControlRect(control, option, part, widget).contains(pos))
                return part;
        // A point outside all five parts is no hit; the base style is not asked, since its
        // geometry differs from the skin's.
        return SC_None;
    }
    return QProxyStyle::hitTestComplexControl(control, option, pos, widget);
}

int AppSkinStyle::pixelMetric(PixelMetric metric, const QStyleOption *option, const QWidget *widget) const
{
    // Layout code may ask for the extent without an option, so the orientation comes from the
    // option, else from the widget if it is a scroll bar, else it is taken as vertical.
    if (metric == PM_ScrollBarExtent) {
        const auto *bar = qstyleoption_cast<const QStyleOptionSlider *>(option);
        const Qt::Orientation orientation =
            bar ? bar->orientation : (widget && qobject_cast<const QScrollBar *>(widget)
                                          ? static_cast<const QScrollBar *>(widget)->orientation()
                                          : Qt::Vertical);
        return QVScrollBarSkin::of(orientation).thickness();
    }
    if (metric == PM_ScrollBarSliderMin)
        return QVScrollBarSkin::vertical().thumbLength();
    return QProxyStyle::pixelMetric(metric, option, widget);
}

QPixmap AppSkinStyle::generatedIconPixmap(QIcon::Mode mode, const QPixmap &pixmap, const QStyleOption *option) const
{
    // The base style's disabled icon stays nearly as dark as the live one beside a caption that
    // has gone pale, so a disabled control would still look usable by its icon; a white picture
    // over a video would stay white if it were paled too.
    if (mode != QIcon::Disabled || pixmap.isNull())
        return QProxyStyle::generatedIconPixmap(mode, pixmap, option);
    // The choice of treatment is read from the control being drawn, not from the icon, so the
    // property has to be set on the control that shows the picture. Without an option or a style
    // object the picture is treated as a dark one.
    const QObject *control = option ? option->styleObject : nullptr;
    const bool light = control && control->property(kLightPicturesProperty).toBool();
    const QImage picture = pixmap.toImage();
    const QColor ink = AppStyleSheet::disabledInk();
    QPixmap grey = QPixmap::fromImage(light ? DisabledPicture::ofLight(picture, ink) : DisabledPicture::of(picture, ink));
    // The ratio is carried over so that the icon keeps its size on dense screens: 32 pixels at
    // ratio 2 show as 16, but at ratio 1 they would show as 32.
    grey.setDevicePixelRatio(pixmap.devicePixelRatio());
    return grey;
}
