#include "common/ElidedLabel.h"

#include <QPainter>
#include <QPainterPath>
#include <QPixmapCache>

#include <algorithm>
#include <QStyle>

ElidedLabel::ElidedLabel(QWidget *parent) : QLabel(parent)
{
    setTextFormat(Qt::PlainText);
    setWordWrap(false);
}

void ElidedLabel::setElideMode(Qt::TextElideMode mode)
{
    m_elideMode = mode;
    updateGeometry();
    update();
}

void ElidedLabel::setSideRoom(int pixels)
{
    m_sideRoom = std::max(0, pixels);
    updateGeometry();
    update();
}

void ElidedLabel::setGlow(const QColor &colour, int penWidth)
{
    m_glow = colour;
    m_glowPen = std::max(1, penWidth);
    update();
}

int ElidedLabel::textRoom() const
{
    return std::max(0, contentsRect().width() - 2 * m_sideRoom);
}

bool ElidedLabel::isElided() const
{
    return m_elideMode != Qt::ElideNone && fontMetrics().horizontalAdvance(text()) > textRoom();
}

QString ElidedLabel::shownText() const
{
    return isElided() ? fontMetrics().elidedText(text(), m_elideMode, textRoom()) : text();
}

QSize ElidedLabel::sizeHint() const
{
    const QSize whole = QLabel::sizeHint();
    return {whole.width() + 2 * m_sideRoom, whole.height()};
}

QSize ElidedLabel::minimumSizeHint() const
{
    if (m_elideMode == Qt::ElideNone)
        return sizeHint();
    const QMargins margins = contentsMargins();
    const int ellipsis = fontMetrics().horizontalAdvance(QString(QChar(0x2026)));
    return {ellipsis + 2 * m_sideRoom + margins.left() + margins.right(), QLabel::minimumSizeHint().height()};
}

void ElidedLabel::paintEvent(QPaintEvent *event)
{
    if (!m_glow.isValid() && !isElided()) {
        QLabel::paintEvent(event);
        return;
    }
    QPainter painter(this);
    drawFrame(&painter);
    const QRect room = contentsRect().adjusted(m_sideRoom, 0, -m_sideRoom, 0);
    if (m_glow.isValid()) {
        paintGlowing(painter, room);
        return;
    }
    // The cut text starts where the whole text would: at the left edge of its room.
    const Qt::Alignment vertical = alignment() & Qt::AlignVertical_Mask;
    style()->drawItemText(&painter, room, int(Qt::AlignLeft | vertical), palette(), isEnabled(), shownText(),
                          foregroundRole());
}

void ElidedLabel::paintGlowing(QPainter &painter, const QRect &room)
{
    // A label over a played picture is repainted with every picture, and outlining the glyphs
    // (stroking their curves) costs far more than copying them: the outlined text is drawn once
    // per text, font, colours and size and kept in the pixmap cache.
    const QColor ink = palette().color(isEnabled() ? QPalette::Active : QPalette::Disabled, foregroundRole());
    const qreal ratio = devicePixelRatioF();
    // The whole text goes last: what it holds cannot be taken for another field.
    const QString key = QStringLiteral("ElidedLabel glow|") + font().key() + QLatin1Char('|')
                        + m_glow.name(QColor::HexArgb) + ink.name(QColor::HexArgb)
                        + QString::asprintf("|%d|%d,%d,%d,%d|%d|%dx%d@%g|", m_glowPen, room.x(), room.y(), room.width(),
                                            room.height(), int(alignment()), width(), height(), ratio)
                        + text();
    QPixmap glowing;
    if (!QPixmapCache::find(key, &glowing)) {
        glowing = QPixmap((QSizeF(size()) * ratio).toSize());
        glowing.setDevicePixelRatio(ratio);
        glowing.fill(Qt::transparent);
        QPainter cached(&glowing);
        const QString shown = shownText();
        const QFontMetrics metrics(font());
        const int textWidth = metrics.horizontalAdvance(shown);
        int x = room.x();
        if (alignment() & Qt::AlignHCenter)
            x += (room.width() - textWidth) / 2;
        else if (alignment() & Qt::AlignRight)
            x += room.width() - textWidth;
        const int y = room.y() + (room.height() + metrics.ascent() - metrics.descent()) / 2;
        QPainterPath path;
        path.addText(x, y, font(), shown);
        cached.setRenderHint(QPainter::Antialiasing);
        cached.strokePath(path, QPen(m_glow, m_glowPen, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        cached.fillPath(path, ink);
        cached.end();
        QPixmapCache::insert(key, glowing);
    }
    painter.drawPixmap(0, 0, glowing);
}
