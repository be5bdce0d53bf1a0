#include "viewkit/PressOutside.h"

#include "common/PopUpManager.h"

#include <QApplication>
#include <QMouseEvent>

PressOutside::PressOutside(QWidget *menu, std::function<void()> onPress)
    : QObject(menu), m_menu(menu), m_onPress(std::move(onPress))
{
    qApp->installEventFilter(this);
    // A menu that closes on a press outside closes on Escape too.
    PopUpManager::closeOnEscape(menu, m_onPress);
}

bool PressOutside::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() != QEvent::MouseButtonPress || !m_menu || !m_menu->isVisible() || !m_onPress)
        return false;
    // A press that a row of the menu leaves to its parents reaches the widgets around the menu
    // too: where it went down decides, not which widget hears it.
    auto *widget = qobject_cast<QWidget *>(watched);
    const QPointF global = static_cast<QMouseEvent *>(event)->globalPosition();
    const bool inside = widget && (widget == m_menu || m_menu->isAncestorOf(widget)
                                   || m_menu->rect().contains(m_menu->mapFromGlobal(global).toPoint()));
    if (widget && !inside)
        m_onPress();
    return false;
}
