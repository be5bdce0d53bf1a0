#include "common/ClickRule.h"

#include <QMetaMethod>
#include <QMouseEvent>
#include <QWidget>

ClickRule::ClickRule(QWidget *control) : QObject(control), m_control(control)
{
    control->installEventFilter(this);
}

ClickRule *ClickRule::on(QWidget *control)
{
    if (auto *rule = control->findChild<ClickRule *>(QString(), Qt::FindDirectChildrenOnly))
        return rule;
    return new ClickRule(control);
}

bool ClickRule::takesClicks() const
{
    return isSignalConnected(QMetaMethod::fromSignal(&ClickRule::clicked));
}

bool ClickRule::takesDoubleClicks() const
{
    return isSignalConnected(QMetaMethod::fromSignal(&ClickRule::doubleClicked));
}

bool ClickRule::eventFilter(QObject *watched, QEvent *event)
{
    if (watched != m_control)
        return false;
    switch (event->type()) {
    case QEvent::MouseButtonDblClick:
        if (static_cast<QMouseEvent *>(event)->button() != Qt::LeftButton)
            return false;
        if (takesDoubleClicks()) {
            m_pressed = false;
            if (!m_control->isEnabled())
                return false;
            event->accept();
            Q_EMIT doubleClicked();
            return true;
        }
        // Nobody takes the double click: the second press starts a click like the first.
        m_pressed = m_control->isEnabled();
        return false;
    case QEvent::MouseButtonPress:
        if (static_cast<QMouseEvent *>(event)->button() == Qt::LeftButton)
            m_pressed = m_control->isEnabled();
        return false;
    case QEvent::MouseButtonRelease: {
        const auto *mouse = static_cast<QMouseEvent *>(event);
        if (mouse->button() != Qt::LeftButton)
            return false;
        const bool click = m_pressed && m_control->isEnabled()
            && m_control->rect().contains(mouse->position().toPoint());
        m_pressed = false;
        // A click nobody takes is no act of the control: the release goes on to the views below,
        // where a window dragged by its picture ends its drag.
        if (!click || !takesClicks())
            return false;
        event->accept();
        Q_EMIT clicked();
        return true;
    }
    case QEvent::Hide:
    case QEvent::EnabledChange:
        // A control that goes away or is switched off under a held button loses the press.
        m_pressed = false;
        return false;
    default:
        return false;
    }
}
