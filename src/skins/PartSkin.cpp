/*
 * Holds a part's state and host button, asks for a repaint when either changes, and answers style
 * fallbacks from the host while there is one.
 */
#include "skins/PartSkin.h"

#include "skins/SkinButton.h"

PartSkin::PartSkin(const QString &initialState, QWidget *parent) : SkinWidget(parent), m_state(initialState)
{
    setAttribute(Qt::WA_TransparentForMouseEvents);
}

void PartSkin::setHostComponent(SkinButton *host)
{
    if (assign(m_host, host, "hostComponent"))
        update();
}

void PartSkin::setCurrentState(const QString &state)
{
    if (m_state == state)
        return;
    m_state = state;
    // Runs after the new state is stored, so an override already reads it, and before the layout
    // and paint requests.
    stateChanged();
    updateGeometry();
    update();
}

QVariant PartSkin::styleFallback(const QString &name) const
{
    return m_host ? m_host->getStyle(name) : SkinWidget::styleFallback(name);
}
