#include "viewkit/PressOutside.h"

#include <QApplication>
#include <QMouseEvent>

PressOutside::PressOutside(QWidget *menu, std::function<void()> onPress)
    : QObject(menu), m_menu(menu), m_onPress(std::move(onPress))
{
    qApp->installEventFilter(this);
}

bool PressOutside::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::MouseButtonPress && m_menu && m_menu->isVisible()) {
        auto *widget = qobject_cast<QWidget *>(watched);
        if (widget && widget != m_menu && !m_menu->isAncestorOf(widget) && m_onPress)
            m_onPress();
    }
    return false;
}
