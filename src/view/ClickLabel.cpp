/*
 * Styles a label as a link and turns a left-button release inside its bounds into the clicked
 * signal.
 */
#include "view/ClickLabel.h"

#include "skins/StyleClass.h"

#include <QMouseEvent>

ClickLabel::ClickLabel(const char *colour, bool bold, QWidget *parent) : QLabel(parent)
{
    setTextFormat(Qt::PlainText);
    StyleClass::set(this, QStringLiteral("lw"));
    setCursor(Qt::PointingHandCursor);
    setStyleSheet(QStringLiteral("color: %1; text-decoration: underline;%2")
                      .arg(QLatin1String(colour), bold ? QStringLiteral(" font-weight: bold;") : QString()));
}

void ClickLabel::mouseReleaseEvent(QMouseEvent *event)
{
    // The release can come after the pointer was dragged away; the bounds test keeps that from
    // counting.
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()))
        Q_EMIT clicked();
    QLabel::mouseReleaseEvent(event);
}
