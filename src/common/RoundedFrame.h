#pragma once

#include <QColor>
#include <QPainter>
#include <QWidget>

// The rounded frame that the message box and the common button draw under their content: a
// 1-pixel outline, corners of radius 4, filled. Its colours come from the widget's class in the
// style sheet ("qproperty-frameColor", "qproperty-fillColor"); without them nothing is drawn.
namespace RoundedFrame {

inline void paint(QWidget *widget, const QColor &frame, const QColor &fill)
{
    if (!frame.isValid() && !fill.isValid())
        return;
    QPainter p(widget);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(frame.isValid() ? QPen(frame, 1) : QPen(Qt::NoPen));
    p.setBrush(fill.isValid() ? QBrush(fill) : QBrush(Qt::NoBrush));
    p.drawRoundedRect(QRectF(widget->rect()).adjusted(0.5, 0.5, -0.5, -0.5), 4, 4);
}

} // namespace RoundedFrame
