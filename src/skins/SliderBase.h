#pragma once

#include "skins/QVHSliderSkinInnerClass0.h"
#include "skins/SkinWidget.h"

#include <QPointer>

#include <functional>

class QMouseEvent;
class SkinButton;
class SliderSkinBase;

// The slider of the look: a value between `minimum` and `maximum`, snapped to `snapInterval`,
// shown by a skin with the parts `track`, `trackHighLight` and `thumb` and a value-tip factory.
//
// Dragging the thumb moves `pendingValue`; with the style "liveDragging" true each step also
// sets `value` and announces "change", otherwise the value is set on release. A press on the
// track (or on the highlight, see partAdded) moves the value to the pressed point at once and
// announces "change". A value set by the program announces only valueCommit. While the thumb is
// pressed, and only when value tips are shown and the slider is enabled, a value tip from the
// skin's factory floats in the window's top layer beside the thumb.
//
// Appearance settings are forwarded to the parts in a commit pass that runs once after any
// number of writes (invalidateProperties, or validateNow to run it at once).
class SliderBase : public SkinWidget
{
    Q_OBJECT
public:
    ~SliderBase() override;

    double value() const { return m_value; }
    void setValue(double value);
    double pendingValue() const { return m_pendingValue; }
    double minimum() const { return m_minimum; }
    void setMinimum(double value);
    double maximum() const { return m_maximum; }
    void setMaximum(double value);
    double snapInterval() const { return m_snapInterval; }
    void setSnapInterval(double value);
    // `value` brought into the range and onto the nearest multiple of the snap interval.
    double nearestValidValue(double value) const;

    bool showDataTip() const { return m_showDataTip; }
    void setShowDataTip(bool show) { m_showDataTip = show; }
    int dataTipPrecision() const { return m_dataTipPrecision; }
    void setDataTipPrecision(int digits) { m_dataTipPrecision = digits; }
    void setDataTipFormatFunction(std::function<QString(double)> format) { m_format = std::move(format); }
    // The text a value tip shows for `value`.
    QString dataTipText(double value) const;
    // The value tip while the thumb is pressed, else null.
    QVHSliderSkinInnerClass0 *dataTipInstance() const { return m_dataTip; }

    SliderSkinBase *skin() const { return m_skin; }
    SkinButton *track() const;
    SkinButton *thumb() const;
    SkinButton *trackHighLight() const;

    // Runs a pending commit pass now.
    void validateNow();
    // The value at a point of the skin where the thumb's top-left corner would lie.
    double pointToValue(QPointF thumbTopLeft) const;

    QSize sizeHint() const override;

    // A change of the style "showTrackHighlight", "showThumb" (and, where restyledSettings lists
    // it, "trackHighLightColor"), of the style name or of all styles only makes the next commit
    // pass forward the setting's current value again; the style's own value is never read.
    void styleChanged(const QString &name) override;

    // Where the view placed the slider. The thumb may reach beyond it (a negative "top" or
    // "left"), so the widget itself grows by that much around it and takes input only where
    // the skin and the thumb are.
    QRect nominalGeometry() const { return m_nominal; }

signals:
    void change();
    void changeStart();
    void changeEnd();
    void valueCommit();
    void thumbPress();
    void thumbDrag();
    void thumbRelease();
    void toolTipCreate(QVHSliderSkinInnerClass0 *tip);
    void toolTipShow(QVHSliderSkinInnerClass0 *tip);
    void click();

protected:
    SliderBase(Qt::Orientation orientation, QWidget *parent);
    // Takes the skin: it fills the slider, and partAdded runs for each of its parts.
    void attachSkin(SliderSkinBase *skin, const QString &className);

    virtual void partAdded(const QString &name, SkinButton *part);
    virtual void partRemoved(const QString &name, SkinButton *part);
    virtual void commitProperties() {}
    virtual QList<const char *> restyledSettings() const = 0;
    virtual void markAppearanceChanged(const char *property) = 0;
    // Places the thumb at the pending value along the track; sliders add the highlight.
    virtual void updateSkinDisplayList();

    void invalidateProperties();
    // Forwards one appearance setting to its parts: a style on a part or on the skin, or a
    // part's visibility.
    virtual void forwardAppearance(const char *property, const QVariant &value);

    void resizeEvent(QResizeEvent *event) override;
    void moveEvent(QMoveEvent *event) override;
    void changeEvent(QEvent *event) override;
    // Lays the skin out at the placed size and grows the widget around the thumb's overflow.
    void syncGeometry();

    Qt::Orientation m_orientation;

private:
    void trackPressed(QMouseEvent *event);
    void thumbPressed(QMouseEvent *event);
    void thumbMoved(QMouseEvent *event);
    void thumbReleased(QMouseEvent *event);
    void setPendingValue(double value);
    void commitValue(double value);
    void openDataTip();
    void placeDataTip();
    void closeDataTip();

    void updateMask();

    SliderSkinBase *m_skin = nullptr;
    QRect m_nominal;
    QRect m_applied;
    bool m_syncing = false;
    double m_value = 0;
    double m_pendingValue = 0;
    double m_minimum = 0;
    double m_maximum = 10;
    double m_snapInterval = 1;
    bool m_showDataTip = true;
    int m_dataTipPrecision = 2;
    std::function<QString(double)> m_format;
    QPointer<QVHSliderSkinInnerClass0> m_dataTip;
    QPointF m_dragOffset;
    bool m_dragging = false;
    bool m_commitPending = false;
    bool m_inDisplayList = false;
};
