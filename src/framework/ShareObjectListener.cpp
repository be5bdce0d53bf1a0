#include "framework/ShareObjectListener.h"

void ShareObjectListener::addEventListenerFunction(Callback onComplete, Callback onChange)
{
    onCompleteHanderFun = std::move(onComplete);
    onChangHanderFun = std::move(onChange);
    if (onCompleteHanderFun && !hasEventListener(COMPLETE))
        m_completeId = addEventListener(COMPLETE, onCompleteHanderFun);
    if (onChangHanderFun && !hasEventListener(CHANGE))
        m_changeId = addEventListener(CHANGE, onChangHanderFun);
}

void ShareObjectListener::removeAllEventListener()
{
    // Callbacks are compared by the registration they made: a later pair of callbacks that was
    // only remembered has nothing to remove.
    removeEventListener(m_completeId);
    removeEventListener(m_changeId);
    m_completeId = m_changeId = 0;
}
