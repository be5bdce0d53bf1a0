/*
 * Paints the tip's box itself and leaves the text to a child label, which resizeEvent keeps within
 * the padding. The size hint follows the label's, but setData does not resize the tip, so its
 * owner has to do that when the text changes.
 */
#include "skins/QVHSliderSkinInnerClass0.h"

#include <QLabel>
#include <QPainter>

namespace {
constexpr int kPadding = 5;
constexpr QRgb kBackground = 0xC8F0FD;
} // namespace

// The other constructor does the whole set-up, so a derived tip can differ in its position alone.
QVHSliderSkinInnerClass0::QVHSliderSkinInnerClass0(QWidget *parent)
    : QVHSliderSkinInnerClass0(QPoint(0, -34), parent)
{
}

QVHSliderSkinInnerClass0::QVHSliderSkinInnerClass0(QPoint position, QWidget *parent)
    : SkinWidget(parent), m_position(position), m_labelDisplay(new QLabel(this))
{
    setAttribute(Qt::WA_TransparentForMouseEvents);
    m_labelDisplay->setObjectName(QStringLiteral("labelDisplay"));
    m_labelDisplay->setTextFormat(Qt::PlainText);
    m_labelDisplay->setAlignment(Qt::AlignCenter);
    // Its own sheet, so that the application's label type size does not apply to the tip.
    m_labelDisplay->setStyleSheet(QStringLiteral("font-size: 12px; font-weight: normal; color: #000000; background: transparent;"));
    setMinimumSize(0, 0);
    move(m_position);
}

void QVHSliderSkinInnerClass0::setData(const QString &data)
{
    // The text and the label change before the signal goes out, so a slot finds the new value in
    // both.
    m_data = data;
    m_labelDisplay->setText(data);
    emit dataChange();
}

void QVHSliderSkinInnerClass0::setOuterDocument(QWidget *skin)
{
    assign(m_outerDocument, skin, "outerDocument");
}

QSize QVHSliderSkinInnerClass0::sizeHint() const
{
    // Padding counts on both sides: a label of 20 by 15 makes a tip of 30 by 25.
    return m_labelDisplay->sizeHint() + QSize(2 * kPadding, 2 * kPadding);
}

void QVHSliderSkinInnerClass0::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor(kBackground));
    painter.drawRoundedRect(QRectF(rect()), 4, 4);
}

void QVHSliderSkinInnerClass0::resizeEvent(QResizeEvent *event)
{
    // Centred horizontally; its middle one pixel below the tip's middle.
    m_labelDisplay->setGeometry(kPadding, kPadding + 1, width() - 2 * kPadding, height() - 2 * kPadding);
    SkinWidget::resizeEvent(event);
}
