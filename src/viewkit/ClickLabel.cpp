#include "viewkit/ClickLabel.h"

#include "skins/StyleClass.h"

#include <QMouseEvent>

ClickLabel::ClickLabel(const QString &linkClass, QWidget *parent) : QLabel(parent)
{
    setTextFormat(Qt::PlainText);
    StyleClass::set(this, QStringLiteral("lw ") + linkClass);
    setCursor(Qt::PointingHandCursor);
}

void ClickLabel::mouseReleaseEvent(QMouseEvent *event)
{
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()))
        Q_EMIT clicked();
    QLabel::mouseReleaseEvent(event);
}
