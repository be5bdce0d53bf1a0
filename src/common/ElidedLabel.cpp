/*
 * Shows a text whole, cut with an ellipsis or replaced by a short wording, optionally with
 * outlined letters. fit() measures the text for the present room and caches the result, which
 * isElided(), shownText() and the painting read. Changes that the cache cannot detect reset its
 * room to -1, a value textRoom() does not return. QLabel paints a whole text without glow; a cut
 * text is drawn here, and a glowing one comes from a cached pixmap.
 */
#include "common/ElidedLabel.h"

#include <QEvent>
#include <QPainter>
#include <QPainterPath>
#include <QStyle>

#include <algorithm>

ElidedLabel::ElidedLabel(QWidget *parent) : QLabel(parent)
{
    setTextFormat(Qt::PlainText);
    setWordWrap(false);
}

void ElidedLabel::setElideMode(Qt::TextElideMode mode)
{
    m_elideMode = mode;
    m_fit.room = -1;
    // The glow cache compares the whole text but not the elide mode, so a changed mode has to drop
    // the pixmap itself.
    m_glowing.pixmap = QPixmap();
    updateGeometry();
    update();
}

void ElidedLabel::setShortText(const QString &text)
{
    m_shortText = text;
    m_fit.room = -1;
    m_glowing.pixmap = QPixmap();
    updateGeometry();
    update();
}

// No cache is reset here: the side room changes textRoom(), which fit() compares, and the
// rectangle that sameLook() compares.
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
    // A contents width of 100 with a side room of 10 leaves 80; the floor of 0 covers labels
    // narrower than their side room.
    return std::max(0, contentsRect().width() - 2 * m_sideRoom);
}

const ElidedLabel::Fit &ElidedLabel::fit() const
{
    const int room = textRoom();
    if (m_fit.room != room || m_fit.text != text()) {
        m_fit.text = text();
        m_fit.room = room;
        m_fit.elided = m_elideMode != Qt::ElideNone && fontMetrics().horizontalAdvance(m_fit.text) > room;
        m_fit.shown = m_fit.elided ? fontMetrics().elidedText(m_fit.text, m_elideMode, room) : m_fit.text;
        m_fit.shortOnly = m_fit.elided && !m_shortText.isEmpty();
        // The short text is elided in turn, so it too is cut where even it does not fit.
        if (m_fit.shortOnly)
            m_fit.shown = fontMetrics().elidedText(m_shortText, m_elideMode, room);
    }
    return m_fit;
}

void ElidedLabel::changeEvent(QEvent *event)
{
    // Fit does not record the font, so old measurements would otherwise survive a font change. The
    // glow pixmap needs no reset, as its key holds the font.
    if (event->type() == QEvent::FontChange || event->type() == QEvent::StyleChange)
        m_fit.room = -1;
    QLabel::changeEvent(event);
}

bool ElidedLabel::isElided() const
{
    return fit().elided;
}

QString ElidedLabel::shownText() const
{
    return fit().shown;
}

QSize ElidedLabel::sizeHint() const
{
    // QLabel measures text(), the whole text, so the hint does not shrink when the label is
    // elided.
    const QSize whole = QLabel::sizeHint();
    return {whole.width() + 2 * m_sideRoom, whole.height()};
}

QSize ElidedLabel::minimumSizeHint() const
{
    if (m_elideMode == Qt::ElideNone)
        return sizeHint();
    const QMargins margins = contentsMargins();
    const int least = fontMetrics().horizontalAdvance(m_shortText.isEmpty() ? QString(QChar(0x2026)) : m_shortText);
    return {least + 2 * m_sideRoom + margins.left() + margins.right(), QLabel::minimumSizeHint().height()};
}

void ElidedLabel::paintEvent(QPaintEvent *event)
{
    // A disabled label goes without its glow: the glow would keep a greyed caption looking live.
    const bool glowing = m_glow.isValid() && isEnabled();
    if (!glowing && !isElided()) {
        QLabel::paintEvent(event);
        return;
    }
    QPainter painter(this);
    drawFrame(&painter);
    const QRect room = contentsRect().adjusted(m_sideRoom, 0, -m_sideRoom, 0);
    if (glowing) {
        paintGlowing(painter, room);
        return;
    }
    // The cut text starts where the whole text would: at the left edge of its room. The short
    // text alone stands where the label's alignment puts it.
    const Qt::Alignment vertical = alignment() & Qt::AlignVertical_Mask;
    const Qt::Alignment placed = fit().shortOnly ? alignment() : Qt::AlignLeft | vertical;
    style()->drawItemText(&painter, room, int(placed), palette(), isEnabled(), shownText(), foregroundRole());
}

void ElidedLabel::paintGlowing(QPainter &painter, const QRect &room)
{
    // A label over a played picture is repainted with every picture, and outlining the glyphs
    // (stroking their curves) costs far more than copying them: the outlined text is drawn once
    // per text, font, colours and size and kept.
    const QColor ink = palette().color(isEnabled() ? QPalette::Active : QPalette::Disabled, foregroundRole());
    const qreal ratio = devicePixelRatioF();
    // The key of the cached drawing; whatever changes the outlined picture must be in it or reset
    // the pixmap, or a stale picture is painted.
    Glowing drawn{font(), m_glow, ink, m_glowPen, room, int(alignment()), size(), ratio, text(), {}};
    if (m_glowing.pixmap.isNull() || !m_glowing.sameLook(drawn)) {
        // Sized in device pixels: a 200 x 30 label at ratio 1.5 gets 300 x 45. With the ratio set
        // on the pixmap, the drawing below still uses label coordinates.
        QPixmap glowing((QSizeF(size()) * ratio).toSize());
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
        // Baseline that centres the line's height whatever the vertical alignment: room height 30,
        // ascent 12 and descent 4 give 19, so the line spans 7 to 23.
        const int y = room.y() + (room.height() + metrics.ascent() - metrics.descent()) / 2;
        QPainterPath path;
        path.addText(x, y, font(), shown);
        cached.setRenderHint(QPainter::Antialiasing);
        // The outline goes first, so that the fill covers the half of the pen that falls inside
        // the letters.
        cached.strokePath(path, QPen(m_glow, m_glowPen, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        cached.fillPath(path, ink);
        cached.end();
        drawn.pixmap = glowing;
        m_glowing = std::move(drawn);
    }
    painter.drawPixmap(0, 0, m_glowing.pixmap);
}

bool ElidedLabel::Glowing::sameLook(const Glowing &other) const
{
    return font == other.font && glow == other.glow && ink == other.ink && pen == other.pen && room == other.room
        && alignment == other.alignment && size == other.size && ratio == other.ratio && text == other.text;
}
