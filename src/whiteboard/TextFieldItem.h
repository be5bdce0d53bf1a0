#pragma once

#include <QGraphicsTextItem>

// A text on the whiteboard: an input field (180 x 80, no word wrap, framed) while it is typed,
// or a read-only label once committed. Always plain text.
class TextFieldItem : public QGraphicsTextItem
{
    Q_OBJECT
public:
    static constexpr QSizeF kFieldSize{180, 80};

    TextFieldItem(bool editable, quint32 color, QGraphicsItem *parent = nullptr);

    bool isEditable() const { return m_editable; }
    QRectF boundingRect() const override;
    void paint(QPainter *painter, const QStyleOptionGraphicsItem *option, QWidget *widget) override;

private:
    bool m_editable;
};
