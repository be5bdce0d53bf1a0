/*
 * Turns pointer events into a button state and into signals that the owning slider acts on.
 * Pointer, press and enabled changes update the flags and then push the resulting state to the
 * part skin, which does the drawing. Style changes and resizes are passed on to that skin too.
 */
#include "skins/SkinButton.h"

#include "skins/PartSkin.h"
#include "skins/StyleValue.h"

#include <QMouseEvent>

#include <limits>

SkinButton::SkinButton(const QString &id, QWidget *parent) : SkinWidget(parent)
{
    setObjectName(id);
    setFocusPolicy(Qt::NoFocus);
    setAttribute(Qt::WA_Hover);
}

void SkinButton::attachSkin(PartSkin *skin, const QString &className)
{
    setStyle(QStringLiteral("skinClass"), className);
    delete m_skin;
    m_skin = skin;
    // Parent, size, host and state are in place before initializationComplete, so the skin
    // finishes its setup with them known.
    skin->setParent(this);
    skin->setGeometry(rect());
    skin->setHostComponent(this);
    skin->setCurrentState(currentState());
    skin->initializationComplete();
    skin->show();
}

QString SkinButton::currentState() const
{
    if (!isEnabled())
        return QStringLiteral("disabled");
    if (m_pressed)
        return QStringLiteral("down");
    return m_over ? QStringLiteral("over") : QStringLiteral("up");
}

double SkinButton::constraint(const char *name) const
{
    double n = 0;
    if (StyleValue::toNumber(getStyle(QString::fromLatin1(name)), n))
        return n;
    // NaN keeps an unset constraint distinct from a constraint of 0.
    return std::numeric_limits<double>::quiet_NaN();
}

QSize SkinButton::measuredSize() const
{
    return m_skin ? m_skin->measuredSize() : QSize();
}

void SkinButton::styleChanged(const QString &name)
{
    if (m_skin)
        m_skin->styleChanged(name);
}

void SkinButton::refreshState()
{
    if (m_skin)
        m_skin->setCurrentState(currentState());
}

void SkinButton::enterEvent(QEnterEvent *event)
{
    m_over = true;
    refreshState();
    SkinWidget::enterEvent(event);
}

void SkinButton::leaveEvent(QEvent *event)
{
    m_over = false;
    refreshState();
    SkinWidget::leaveEvent(event);
}

void SkinButton::mousePressEvent(QMouseEvent *event)
{
    if (event->button() != Qt::LeftButton) {
        event->ignore();
        return;
    }
    // Qt sends moves and the release to the pressed widget even outside its bounds, so a drag goes
    // on beyond the button.
    m_pressed = true;
    refreshState();
    emit pressed(event);
}

void SkinButton::mouseMoveEvent(QMouseEvent *event)
{
    if (m_pressed)
        emit moved(event);
}

void SkinButton::mouseReleaseEvent(QMouseEvent *event)
{
    if (!m_pressed || event->button() != Qt::LeftButton)
        return;
    m_pressed = false;
    // The pointer may have left during the drag, so hovering is judged by where the release
    // happened.
    m_over = rect().contains(event->position().toPoint());
    refreshState();
    emit released(event);
}

void SkinButton::resizeEvent(QResizeEvent *event)
{
    if (m_skin)
        m_skin->setGeometry(rect());
    SkinWidget::resizeEvent(event);
    emit resized();
}

void SkinButton::changeEvent(QEvent *event)
{
    if (event->type() == QEvent::EnabledChange) {
        // Dropping the press keeps a later release from emitting released.
        if (!isEnabled())
            m_pressed = false;
        refreshState();
    }
    SkinWidget::changeEvent(event);
}
