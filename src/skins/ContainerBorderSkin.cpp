/*
 * Paints a container's background and border from an event filter: each paint event of the
 * container places the picture, draws fill, border and picture, then goes on to the container's
 * own painting. Styles are looked up again at each use, so a changed property shows at the next
 * repaint without being pushed here. Subclasses replace the layout step, the drawing step or both.
 * Layout has to come first, because drawing uses the position and visibility it leaves behind.
 */
#include "skins/ContainerBorderSkin.h"

#include "assets/EmbedUtil.h"
#include "skins/AppStyleSheet.h"
#include "skins/StyleClass.h"
#include "skins/StyleValue.h"

#include <QEvent>
#include <QPainter>
#include <QPainterPath>
#include <QPixmap>
#include <QWidget>

#include <algorithm>
#include <cmath>

namespace {

// Turns sheet text into a typed value. Empty text gives an invalid QVariant, which callers read as
// "style not set" and answer with their own default.
QVariant typedSheetValue(const QString &text)
{
    if (text.isEmpty())
        return {};
    // Commas are tested before words and numbers, so each item is typed by itself: "true,,false"
    // becomes true, an invalid entry and false, and the empty place keeps its index.
    if (text.contains(QLatin1Char(','))) {
        QVariantList items;
        for (const QString &item : text.split(QLatin1Char(',')))
            items << typedSheetValue(item.trimmed());
        return items;
    }
    if (text == QLatin1String("true") || text == QLatin1String("false"))
        return text == QLatin1String("true");
    double number = 0;
    if (StyleValue::toNumber(text, number))
        return number;
    return text;
}

// The kinds a container's class derives from, most derived first, as the sheet names them.
QStringList kindsOf(const QWidget *widget)
{
    QStringList kinds;
    for (const QMetaObject *meta = widget->metaObject(); meta; meta = meta->superClass())
        kinds << QString::fromLatin1(meta->className());
    return kinds;
}

} // namespace

ContainerBorderSkin::ContainerBorderSkin(QWidget *container) : QObject(container), m_container(container)
{
    // The container is also the QObject parent, so the skin is destroyed with it and m_container
    // needs no null check.
    container->installEventFilter(this);
    container->update();
}

QVariant ContainerBorderSkin::getStyle(const QString &name) const
{
    return styleOf(m_container, name);
}

QVariant ContainerBorderSkin::styleOf(const QWidget *widget, const QString &name)
{
    // Any valid property wins, even false or an empty string; the sheet is asked only when the
    // property doesn't exist or holds an invalid value.
    const QVariant own = widget->property(name.toLatin1().constData());
    if (own.isValid())
        return own;
    return typedSheetValue(AppStyleSheet::resolve(StyleClass::get(widget), kindsOf(widget), name));
}

QString ContainerBorderSkin::skinClassOf(const QWidget *container)
{
    const QVariant own = container->property("borderSkin");
    if (own.isValid())
        return own.toString();
    return AppStyleSheet::resolve(StyleClass::get(container), kindsOf(container), QStringLiteral("borderSkin"));
}

// A style other than "solid" gives zero margins even when a thickness is set. With "solid" and a
// thickness of 3, a 100 by 50 container has an inner area of 94 by 44 at (3, 3).
QMargins ContainerBorderSkin::borderMetrics() const
{
    if (getStyle(QStringLiteral("borderStyle")).toString() != QLatin1String("solid"))
        return {};
    const QVariant thickness = getStyle(QStringLiteral("borderThickness"));
    const int t = thickness.isValid() ? StyleValue::toInt(thickness) : 1;
    return QMargins(t, t, t, t);
}

QRect ContainerBorderSkin::innerArea() const
{
    return m_container->rect().marginsRemoved(borderMetrics());
}

QImage ContainerBorderSkin::backgroundImage() const
{
    const QVariant value = getStyle(QStringLiteral("backgroundImage"));
    if (value.metaType().id() == QMetaType::QImage)
        return value.value<QImage>();
    if (value.metaType().id() == QMetaType::QPixmap)
        return value.value<QPixmap>().toImage();
    if (value.metaType().id() == QMetaType::QString) {
        const AssetImage *image = EmbedUtil::find(value.toString());
        if (image && !image->isMovie())
            return image->image();
    }
    return {};
}

// Tells only that the style is set. backgroundImage() can still be null then, for example for a
// name that isn't found or names a movie.
bool ContainerBorderSkin::hasBackgroundImage() const
{
    return getStyle(QStringLiteral("backgroundImage")).isValid();
}

void ContainerBorderSkin::layoutBackgroundImage()
{
    const QImage image = backgroundImage();
    const QRect inner = innerArea();
    // Halves round away from zero: a 31 pixel picture in a 100 pixel area leaves 69, so it starts
    // 35 pixels in. A larger picture gets a negative offset and loses both sides to the clip.
    m_imagePosition = QPoint(inner.x() + int(std::lround((inner.width() - image.width()) / 2.0)),
                             inner.y() + int(std::lround((inner.height() - image.height()) / 2.0)));
    // Set again at each layout, because a subclass may have hidden the picture while drawing the
    // previous time.
    m_imageVisible = true;
}

void ContainerBorderSkin::drawBaseBorder(QPainter &painter, QSize size) const
{
    const QRectF area(QPointF(0, 0), QSizeF(size));
    const double radius = std::max(0, StyleValue::toInt(getStyle(QStringLiteral("cornerRadius"))));
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    const QVariant colour = getStyle(QStringLiteral("backgroundColor"));
    if (colour.isValid()) {
        // The mask drops the top byte, so the fill starts opaque and only "backgroundAlpha" can
        // make it translucent; an alpha that isn't a number leaves it opaque.
        QColor fill(QRgb(StyleValue::toUint(colour) & 0xFFFFFF));
        const QVariant alpha = getStyle(QStringLiteral("backgroundAlpha"));
        double a = 1;
        if (alpha.isValid() && StyleValue::toNumber(alpha, a))
            fill.setAlphaF(float(std::clamp(a, 0.0, 1.0)));
        painter.setPen(Qt::NoPen);
        painter.setBrush(fill);
        painter.drawRoundedRect(area, radius, radius);
    }
    const QMargins m = borderMetrics();
    // An unset "borderVisible" is not equal to false, so the border shows by default. A hidden
    // border still keeps its room, since borderMetrics doesn't look at this style.
    if (m.left() > 0 && getStyle(QStringLiteral("borderVisible")) != QVariant(false)) {
        const QVariant borderColour = getStyle(QStringLiteral("borderColor"));
        QPen pen(QColor(QRgb((borderColour.isValid() ? StyleValue::toUint(borderColour) : 0xB7BABCu) & 0xFFFFFF)), m.left());
        pen.setJoinStyle(Qt::MiterJoin);
        painter.setPen(pen);
        painter.setBrush(Qt::NoBrush);
        // The pen is centred on its path, so the path moves in by half the thickness: at 3 it lies
        // 1.5 inside and the stroke covers 0 to 3.
        const double half = m.left() / 2.0;
        painter.drawRoundedRect(area.adjusted(half, half, -half, -half), radius, radius);
    }
    painter.restore();
}

void ContainerBorderSkin::drawSingleImage(QPainter &painter) const
{
    if (!m_imageVisible || !hasBackgroundImage())
        return;
    painter.save();
    painter.setClipRect(innerArea());       // the image's mask
    painter.drawImage(m_imagePosition, backgroundImage());
    painter.restore();
}

void ContainerBorderSkin::updateDisplayList(QPainter &painter, QSize size)
{
    drawBaseBorder(painter, size);
    drawSingleImage(painter);
}

void ContainerBorderSkin::redraw(QPainter &painter)
{
    layoutBackgroundImage();
    updateDisplayList(painter, m_container->size());
}

bool ContainerBorderSkin::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_container && event->type() == QEvent::Paint) {
        // The painter must end with this block, before the container's paint handler opens its own
        // on the same widget. Returning false below lets that handler run, on top of the skin.
        QPainter painter(m_container);
        redraw(painter);
    }
    return false;
}
