/*
 * Lays out plain text itself, so that measuring and painting break lines alike. fittedSize() picks
 * a width and takes the height from heightForWidth(); both, like paintEvent(), go through layOut()
 * with the same text, font and wrap rule.
 */
#include "common/UIToolTipText.h"

#include <QPainter>
#include <QTextLayout>

#include <cmath>

UIToolTipText::UIToolTipText(QWidget *parent) : QLabel(parent)
{
    setTextFormat(Qt::PlainText);
    setWordWrap(true);
}

QString UIToolTipText::layoutText() const
{
    // A text layout breaks lines only at the Unicode line separator.
    QString lines = text();
    lines.replace(QLatin1Char('\n'), QChar::LineSeparator);
    return lines;
}

// Fills the caller's layout, which paintEvent() then draws, and returns the widest line's text
// width and the sum of the line heights.
QSizeF UIToolTipText::layOut(QTextLayout &layout, int width) const
{
    QTextOption option(Qt::AlignLeft);
    option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    layout.setTextOption(option);
    qreal widest = 0;
    qreal y = 0;
    layout.beginLayout();
    for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
        line.setLineWidth(std::max(1, width));
        line.setPosition(QPointF(0, y));
        widest = std::max(widest, line.naturalTextWidth());
        y += line.height();
    }
    layout.endLayout();
    return {widest, y};
}

QSize UIToolTipText::fittedSize(int maxWidth) const
{
    if (text().isEmpty())
        return {0, 0};
    // At so great a width only the text's own newlines break lines in practice, so this measures
    // its longest line.
    QTextLayout oneLine(layoutText(), font(), this);
    // Whole pixels that hold the fractional width: a box rounded down wraps the last word.
    const int natural = int(std::ceil(layOut(oneLine, QWIDGETSIZE_MAX).width()));
    // With maxWidth 500, a natural width of 120 is kept, while 620 becomes 500 and wraps.
    const int width = std::max(1, std::min(natural, maxWidth));
    return {width, heightForWidth(width)};
}

int UIToolTipText::heightForWidth(int width) const
{
    if (text().isEmpty())
        return 0;
    QTextLayout layout(layoutText(), font(), this);
    return int(std::ceil(layOut(layout, width).height()));
}

void UIToolTipText::paintEvent(QPaintEvent *)
{
    if (text().isEmpty())
        return;
    QPainter painter(this);
    painter.setPen(palette().color(foregroundRole()));
    QTextLayout layout(layoutText(), font(), this);
    const QSizeF taken = layOut(layout, width());
    // Centred vertically in whatever height the box gives it.
    layout.draw(&painter, QPointF(0, std::max<qreal>(0, (height() - taken.height()) / 2)));
}
