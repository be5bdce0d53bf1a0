#include "framework/ShareObjectListener.h"

void ShareObjectListener::addEventListenerFunction(Callback onComplete, Callback onChange)
{
    onCompleteHanderFun = std::move(onComplete);
    onChangHanderFun = std::move(onChange);
    // The registrations that belong to the remembered callbacks: none for a callback that was
    // only remembered because its notification had one already.
    m_completeId = onCompleteHanderFun && !hasEventListener(COMPLETE) ? addEventListener(COMPLETE, onCompleteHanderFun) : 0;
    m_changeId = onChangHanderFun && !hasEventListener(CHANGE) ? addEventListener(CHANGE, onChangHanderFun) : 0;
}

void ShareObjectListener::removeAllEventListener()
{
    // A pair of callbacks that was only remembered has nothing to remove: the first pair stays.
    removeEventListener(m_completeId);
    removeEventListener(m_changeId);
    m_completeId = m_changeId = 0;
}
