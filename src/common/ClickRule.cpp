#include "common/ClickRule.h"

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

bool ClickRule::eventFilter(QObject *watched, QEvent *event)
{
    if (watched != m_control)
        return false;
    switch (event->type()) {
    // The second press of a double click comes as a double-click event: it starts a click too.
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonDblClick:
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
        if (!click)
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
