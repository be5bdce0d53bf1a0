/*
 * Drives a slider: turns presses and drags on the skin's parts into values, and values back into a
 * thumb position. Pointer input is mapped to skin coordinates, converted by pointToValue, snapped
 * by nearestValidValue and then committed or held as the pending value, from which
 * updateSkinDisplayList places the thumb. Appearance settings take another path: they are marked,
 * collected into one queued pass and forwarded to the parts as styles or visibility. The widget
 * also grows beyond the geometry its view gave it when parts stick out of the skin, and masks off
 * the surplus.
 */
#include "skins/SliderBase.h"

#include "skins/QVHSliderSkinInnerClass0.h"
#include "skins/SkinButton.h"
#include "skins/SliderSkinBase.h"
#include "skins/StyleValue.h"

#include <QMouseEvent>
#include <QString>

#include <algorithm>
#include <cmath>

namespace {

// Where each appearance setting goes: the parts (or "skin") and the style, or the part's
// visibility when no style is named.
struct Forward {
    const char *property;
    QList<const char *> targets;
    const char *style;
};

const QList<Forward> &forwards()
{
    static const QList<Forward> table = {
        {"showTrackHighlight", {"trackHighLight"}, nullptr},
        {"showThumb", {"thumb"}, nullptr},
        {"trackColor", {"track"}, "themeColor"},
        {"trackBorderColor", {"track"}, "borderColor"},
        {"borderWeight", {"track"}, "borderWeight"},
        {"trackHighLightColor", {"trackHighLight"}, "themeColor"},
        {"cornerRadius", {"track", "trackHighLight"}, "cornerRadius"},
        {"thumbTop", {"thumb"}, "top"},
        {"thumbLeft", {"thumb"}, "left"},
        {"txtFontSize", {"skin"}, "txtFontSize"},
        {"txtColor", {"skin"}, "txtColor"},
        {"txt", {"skin"}, "txt"},
    };
    return table;
}

// Decimal places of a snap interval, so that snapping 0.1 steps gives 0.3 and not 0.30000000004.
int decimalsOf(double interval)
{
    // Finds the smallest power of ten that makes the interval whole: 0.25 gives 2.5, then 25, so
    // 2. The tolerance absorbs binary rounding, and the search gives up at 10 digits.
    for (int digits = 0; digits < 10; ++digits) {
        const double scaled = interval * std::pow(10.0, digits);
        if (std::abs(scaled - std::round(scaled)) < 1e-9 * std::max(1.0, scaled))
            return digits;
    }
    return 10;
}

} // namespace

SliderBase::SliderBase(Qt::Orientation orientation, QWidget *parent) : SkinWidget(parent), m_orientation(orientation)
{
    setFocusPolicy(Qt::NoFocus);
}

SliderBase::~SliderBase()
{
    // The tip is a child of the window, not of the slider, so it would outlive the slider if left
    // open.
    closeDataTip();
}

void SliderBase::attachSkin(SliderSkinBase *skin, const QString &className)
{
    setStyle(QStringLiteral("skinClass"), className);
    m_skin = skin;
    skin->setParent(this);
    skin->setHostComponent(this);
    skin->setCurrentState(isEnabled() ? QStringLiteral("normal") : QStringLiteral("disabled"));
    for (SkinButton *part : {skin->track(), skin->trackHighLight(), skin->thumb()})
        partAdded(part->objectName(), part);
    // Must come before syncGeometry: updateMask asks whether the thumb is visible to this widget,
    // and inside a hidden skin it is not.
    skin->show();
    syncGeometry();
}

SkinButton *SliderBase::track() const
{
    return m_skin ? m_skin->track() : nullptr;
}

SkinButton *SliderBase::thumb() const
{
    return m_skin ? m_skin->thumb() : nullptr;
}

SkinButton *SliderBase::trackHighLight() const
{
    return m_skin ? m_skin->trackHighLight() : nullptr;
}

void SliderBase::partAdded(const QString &name, SkinButton *part)
{
    // Qt runs slots in the order they were connected, so for the thumb click is emitted before
    // thumbReleased commits the value and ends the drag.
    connect(part, &SkinButton::released, this, &SliderBase::click);
    if (name == QLatin1String("track")) {
        connect(part, &SkinButton::pressed, this, &SliderBase::trackPressed);
        connect(part, &SkinButton::resized, this, &SliderBase::updateSkinDisplayList);
    } else if (name == QLatin1String("thumb")) {
        connect(part, &SkinButton::pressed, this, &SliderBase::thumbPressed);
        connect(part, &SkinButton::moved, this, &SliderBase::thumbMoved);
        connect(part, &SkinButton::released, this, &SliderBase::thumbReleased);
        connect(part, &SkinButton::resized, this, &SliderBase::updateSkinDisplayList);
    } else if (name == QLatin1String("trackHighLight")) {
        part->setFocusPolicy(Qt::NoFocus);
        connect(part, &SkinButton::resized, this, &SliderBase::updateSkinDisplayList);
        // A press on the highlight counts as a press on the track, in mouse interaction only.
        if (getStyle(QStringLiteral("interactionMode")).toString() == QLatin1String("mouse"))
            connect(part, &SkinButton::pressed, this, &SliderBase::trackPressed);
    }
}

void SliderBase::partRemoved(const QString &, SkinButton *part)
{
    disconnect(part, nullptr, this, nullptr);
}

void SliderBase::setValue(double value)
{
    commitValue(nearestValidValue(value));
}

void SliderBase::commitValue(double value)
{
    // The pending value is set first, so listeners of valueCommit find both values equal. The
    // thumb is placed even when the value stays the same, which brings it back from a differing
    // pending value.
    m_pendingValue = value;
    if (m_value != value) {
        m_value = value;
        emit valueCommit();
    }
    updateSkinDisplayList();
}

void SliderBase::setPendingValue(double value)
{
    // Moves the thumb without touching the committed value or emitting valueCommit; a drag without
    // live updates relies on this.
    m_pendingValue = value;
    updateSkinDisplayList();
}

void SliderBase::setMinimum(double value)
{
    m_minimum = value;
    // Fits the current value to the new limit: raising the minimum from 0 to 20 with a maximum of
    // 100 turns a value of 10 into 20 and emits valueCommit.
    setValue(m_value);
}

void SliderBase::setMaximum(double value)
{
    m_maximum = value;
    setValue(m_value);
}

void SliderBase::setSnapInterval(double value)
{
    m_snapInterval = value;
    setValue(m_value);
}

double SliderBase::nearestValidValue(double value) const
{
    if (std::isnan(value))
        value = m_minimum;
    const double span = m_maximum - m_minimum;
    // An empty or reversed range has one valid value. Returning here also keeps std::clamp from
    // getting a lower bound above its upper one.
    if (span <= 0)
        return m_minimum;
    value = std::clamp(value, m_minimum, m_maximum);
    if (m_snapInterval <= 0 || std::isnan(m_snapInterval))
        return value;
    // In whole units of the interval's last decimal, so that 0.35 on a 0.1 grid is 0.4.
    const double scale = std::pow(10.0, decimalsOf(m_snapInterval));
    const double offset = std::round((value - m_minimum) * scale);
    const double step = std::round(m_snapInterval * scale);
    // The upper limit keeps the maximum reachable off the grid: from 0 to 10 in steps of 4, a
    // value of 10 rounds up to 12 and is cut back to 10.
    const double snapped = std::min(std::floor(offset / step + 0.5) * step, std::round(span * scale));
    return snapped / scale + m_minimum;
}

double SliderBase::pointToValue(QPointF thumbTopLeft) const
{
    const SkinButton *t = track(), *th = thumb();
    if (!t || !th)
        return m_minimum;
    const double range = m_maximum - m_minimum;
    // Relative to the track, because the track need not start at the skin's origin.
    const QPointF p = thumbTopLeft - QPointF(t->pos());
    if (m_orientation == Qt::Horizontal) {
        const double span = t->width() - th->width();
        return span > 0 ? m_minimum + range * p.x() / span : m_minimum;
    }
    const double span = t->height() - th->height();
    // Vertical positions count down from the maximum: with a span of 80 and a range of 0 to 100,
    // 20 pixels below the track's top gives 75. The result can lie outside the range, so callers
    // pass it through nearestValidValue.
    return span > 0 ? m_minimum + range * (1.0 - p.y() / span) : m_minimum;
}

void SliderBase::updateSkinDisplayList()
{
    SkinButton *t = track(), *th = thumb();
    // The flag stops a nested call, such as one set off by a part's resized signal, while the
    // thumb is being moved.
    if (!t || !th || m_inDisplayList)
        return;
    m_inDisplayList = true;
    const double range = m_maximum - m_minimum;
    const double fraction = range > 0 ? (m_pendingValue - m_minimum) / range : 0.0;
    if (m_orientation == Qt::Horizontal) {
        const double position = (t->width() - th->width()) * fraction;
        th->move(t->x() + int(std::lround(position)), th->y());
    } else {
        // The minimum at the lower end; an empty range puts the thumb at the upper end.
        const double position = range > 0 ? (t->height() - th->height()) * (1.0 - fraction) : 0.0;
        th->move(th->x(), t->y() + int(std::lround(position)));
    }
    m_inDisplayList = false;
    updateMask();
    if (m_dataTip)
        placeDataTip();
}

void SliderBase::syncGeometry()
{
    // The setGeometry below triggers resizeEvent and moveEvent, which call this method again; the
    // flag ends that loop.
    if (m_syncing || !m_skin)
        return;
    m_syncing = true;
    // A geometry other than the one applied last time came from outside and becomes the new
    // nominal one. Otherwise the old nominal is kept, so the overflow is not added again on every
    // pass.
    if (geometry() != m_applied)
        m_nominal = geometry();     // placed by its view (or layout)
    m_skin->resize(m_nominal.size());
    m_skin->layoutParts();
    updateSkinDisplayList();
    QRect extent(QPoint(0, 0), m_skin->size());
    for (QWidget *part : {static_cast<QWidget *>(track()), static_cast<QWidget *>(trackHighLight()),
                          static_cast<QWidget *>(thumb())})
        if (part)
            extent |= part->geometry();
    // How far the parts reach past the skin on each side. With a skin 11 wide and a thumb 17 wide
    // at x = -3, the extent runs from -3 to 13, giving 3 on the left and 13 - 10 = 3 on the right.
    // The skin then moves right by 3, which leaves it where the view placed it.
    const QMargins overflow(-extent.left(), -extent.top(), extent.right() - (m_skin->width() - 1),
                            extent.bottom() - (m_skin->height() - 1));
    m_skin->move(overflow.left(), overflow.top());
    m_applied = m_nominal.marginsAdded(overflow);
    if (geometry() != m_applied)
        setGeometry(m_applied);
    m_syncing = false;
    updateMask();
}

void SliderBase::updateMask()
{
    if (!m_skin || m_applied.isNull())
        return;
    // The widened widget also covers empty strips beside the skin. Masking them out lets clicks
    // there reach whatever lies behind; a visible thumb stays clickable where it sticks out.
    QRegion region(m_skin->geometry());
    if (SkinButton *th = thumb(); th && th->isVisibleTo(this))
        region += th->geometry().translated(m_skin->pos());
    if (region != mask())
        setMask(region);
}

void SliderBase::styleChanged(const QString &name)
{
    // A change of "styleName" can affect any style, so it counts like the null name.
    const bool all = name.isNull() || name == QLatin1String("styleName");
    for (const char *setting : restyledSettings()) {
        if (all || name == QLatin1String(setting)) {
            markAppearanceChanged(setting);
            invalidateProperties();
        }
    }
    update();
}

void SliderBase::invalidateProperties()
{
    // Several setters in a row share one queued pass. Queuing also means that a call from a
    // constructor commits after construction, when the subclass's commitProperties is in effect.
    if (m_commitPending)
        return;
    m_commitPending = true;
    QMetaObject::invokeMethod(this, &SliderBase::validateNow, Qt::QueuedConnection);
}

void SliderBase::validateNow()
{
    if (!m_commitPending)
        return;
    // Cleared before committing, so a setting changed during the pass queues another one.
    m_commitPending = false;
    commitProperties();
}

void SliderBase::forwardAppearance(const char *property, const QVariant &value)
{
    for (const Forward &f : forwards()) {
        if (qstrcmp(f.property, property) != 0)
            continue;
        for (const char *target : f.targets) {
            SkinWidget *part = qstrcmp(target, "skin") == 0 ? static_cast<SkinWidget *>(m_skin)
                               : qstrcmp(target, "track") == 0 ? static_cast<SkinWidget *>(track())
                               : qstrcmp(target, "thumb") == 0 ? static_cast<SkinWidget *>(thumb())
                                                                : static_cast<SkinWidget *>(trackHighLight());
            if (!part)
                continue;
            if (f.style)
                part->setStyle(QString::fromLatin1(f.style), value);
            else
                part->setVisible(value.toBool());
        }
        // Visibility and the thumb's offsets change the area the parts cover, so extent and mask
        // have to be worked out again.
        if (!f.style || qstrcmp(f.style, "top") == 0 || qstrcmp(f.style, "left") == 0)
            syncGeometry();
        return;
    }
}

QString SliderBase::dataTipText(double value) const
{
    if (m_format)
        return m_format(value);
    return QString::number(value, 'f', m_dataTipPrecision);
}

void SliderBase::trackPressed(QMouseEvent *event)
{
    // The track and the highlight share this slot. The sender tells whose coordinates the event
    // uses, and mapping them to the skin makes both alike.
    auto *part = qobject_cast<QWidget *>(sender());
    SkinButton *th = thumb();
    if (!isEnabled() || !part || !th || !m_skin)
        return;
    const QPointF inSkin = part->mapTo(m_skin, event->position());
    // Centres the thumb on the pointer.
    const QPointF topLeft = inSkin - QPointF(th->width() / 2.0, th->height() / 2.0);
    const double newValue = nearestValidValue(pointToValue(topLeft));
    if (newValue == m_pendingValue)
        return;
    emit changeStart();
    commitValue(newValue);
    emit change();
    emit changeEnd();
}

void SliderBase::thumbPressed(QMouseEvent *event)
{
    if (!isEnabled())
        return;
    m_dragging = true;
    // Remembers where in the thumb it was grabbed, so that the thumb does not jump under the
    // pointer.
    m_dragOffset = event->position();
    emit changeStart();
    emit thumbPress();
    openDataTip();
}

void SliderBase::thumbMoved(QMouseEvent *event)
{
    SkinButton *th = thumb();
    if (!m_dragging || !th || !m_skin)
        return;
    // If the thumb was grabbed at y = 6 and the pointer is now at y = 50 in the skin, the thumb's
    // top belongs at 44.
    const QPointF topLeft = th->mapTo(m_skin, event->position()) - m_dragOffset;
    const double newValue = nearestValidValue(pointToValue(topLeft));
    if (newValue != m_pendingValue) {
        // Live dragging commits and announces each new value. Otherwise only the pending value
        // follows the pointer, and thumbReleased commits it.
        if (StyleValue::toBool(getStyle(QStringLiteral("liveDragging")))) {
            commitValue(newValue);
            emit change();
        } else {
            setPendingValue(newValue);
        }
        if (m_dataTip) {
            m_dataTip->setData(dataTipText(m_pendingValue));
            m_dataTip->resize(m_dataTip->sizeHint());
            placeDataTip();
        }
    }
    emit thumbDrag();
}

void SliderBase::thumbReleased(QMouseEvent *)
{
    if (!m_dragging)
        return;
    m_dragging = false;
    // After live dragging the two values already agree, so change is not emitted a second time.
    if (m_pendingValue != m_value) {
        commitValue(m_pendingValue);
        emit change();
    }
    emit thumbRelease();
    emit changeEnd();
    closeDataTip();
}

void SliderBase::openDataTip()
{
    if (!m_showDataTip || !isEnabled() || !m_skin)
        return;
    closeDataTip();
    QVHSliderSkinInnerClass0 *tip = m_skin->createDataTip();
    tip->setData(dataTipText(m_pendingValue));
    // Emitted before the tip is measured, so size changes a listener makes to its content are
    // taken into account.
    emit toolTipCreate(tip);
    // The top layer of the window: above every other view, taken away on release.
    tip->setParent(window());
    m_dataTip = tip;
    tip->resize(tip->sizeHint());
    placeDataTip();
    tip->show();
    tip->raise();
    emit toolTipShow(tip);
}

void SliderBase::placeDataTip()
{
    SkinButton *th = thumb();
    if (!m_dataTip || !th || !m_skin)
        return;
    const QPoint builtIn = m_dataTip->builtInPosition();
    const QSize size = m_dataTip->size();
    QPointF inSkin;
    if (m_orientation == Qt::Horizontal)
        inSkin = QPointF(th->x() + th->width() / 2.0 - size.width() / 2.0, builtIn.y());
    else
        inSkin = QPointF(builtIn.x(), th->y() + th->height() / 2.0 - size.height() / 2.0);
    QWidget *layer = m_dataTip->parentWidget();
    // The tip must already have its parent here, since the position is mapped into that widget's
    // coordinates.
    QPointF p = m_skin->mapTo(layer, inSkin);
    // Kept inside the visible window.
    p.setX(std::clamp(p.x(), 0.0, std::max(0.0, double(layer->width() - size.width()))));
    // The inner maximum keeps the upper bound at 0 or more when the tip is larger than the window,
    // as std::clamp requires.
    p.setY(std::clamp(p.y(), 0.0, std::max(0.0, double(layer->height() - size.height()))));
    m_dataTip->move(int(std::floor(p.x())), int(std::floor(p.y())));
}

void SliderBase::closeDataTip()
{
    if (m_dataTip) {
        m_dataTip->hide();
        // Deletion waits for the event loop, since this can run inside a signal or event handler
        // still in progress.
        m_dataTip->deleteLater();
    }
    m_dataTip = nullptr;
}

QSize SliderBase::sizeHint() const
{
    return m_skin ? m_skin->measure() : QSize();
}

void SliderBase::resizeEvent(QResizeEvent *event)
{
    syncGeometry();
    SkinWidget::resizeEvent(event);
}

void SliderBase::moveEvent(QMoveEvent *event)
{
    syncGeometry();
    SkinWidget::moveEvent(event);
}

void SliderBase::changeEvent(QEvent *event)
{
    if (event->type() == QEvent::EnabledChange) {
        if (m_skin)
            m_skin->setCurrentState(isEnabled() ? QStringLiteral("normal") : QStringLiteral("disabled"));
        if (!isEnabled()) {
            // With the flag cleared, thumbMoved and thumbReleased ignore the rest of the
            // interrupted drag.
            m_dragging = false;
            closeDataTip();
        }
    }
    SkinWidget::changeEvent(event);
}

