/*
 * Shows whiteboard text in one of two forms fixed at construction. The editable form takes
 * keyboard input and has a framed field behind its text; the other is bare text without
 * interaction. Both share font and colour handling.
 */
#include "whiteboard/TextFieldItem.h"

#include <QFont>
#include <QPainter>
#include <QTextDocument>

TextFieldItem::TextFieldItem(bool editable, quint32 color, QGraphicsItem *parent)
    : QGraphicsTextItem(parent), m_editable(editable)
{
    QFont font = this->font();
    font.setPixelSize(12);
    setFont(font);
    setDefaultTextColor(QColor(QRgb(color & 0xFFFFFFu)));
    // A width of -1 turns wrapping off, so lines break just where the text has a break.
    setTextWidth(-1);
    setTextInteractionFlags(editable ? Qt::TextEditorInteraction : Qt::NoTextInteraction);
}

QRectF TextFieldItem::boundingRect() const
{
    const QRectF text = QGraphicsTextItem::boundingRect();
    // The box is at least the field and grows with the text: a text of 200 x 30 gives 200 x 80.
    return m_editable ? text.united(QRectF(QPointF(0, 0), kFieldSize)) : text;
}

void TextFieldItem::paint(QPainter *painter, const QStyleOptionGraphicsItem *option, QWidget *widget)
{
    if (m_editable) {
        painter->setPen(QPen(QColor(0x999999), 1, Qt::DashLine));
        painter->setBrush(QColor(255, 255, 255, 200));
        // The half-pixel inset keeps the 1-pixel frame inside the bounds, at 0.5..179.5 across.
        painter->drawRect(QRectF(QPointF(0, 0), kFieldSize).adjusted(0.5, 0.5, -0.5, -0.5));
    }
    QGraphicsTextItem::paint(painter, option, widget);
}
