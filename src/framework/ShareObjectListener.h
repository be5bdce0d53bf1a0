#pragma once

#include "framework/IListener.h"

#include <memory>

class ConnectSharedObjectDelegate;

// The callbacks of one remote shared object opened by the reusable layer.
class ShareObjectListener : public IListener
{
public:
    static inline const QString COMPLETE = QStringLiteral("complete");
    static inline const QString CHANGE = QStringLiteral("change");

    explicit ShareObjectListener(QString listenerId) : id(std::move(listenerId)) {}

    const QString id;
    std::shared_ptr<ConnectSharedObjectDelegate> shareObjectDelegate;
    // The callbacks last given to addEventListenerFunction. (The names are the layer's own.)
    Callback onCompleteHanderFun;
    Callback onChangHanderFun;

    // Remembers both callbacks and registers each for its notification only when that
    // notification has no callback yet; a second call therefore leaves the first ones in place.
    void addEventListenerFunction(Callback onComplete, Callback onChange);
    // Removes the remembered callbacks from the two notifications (only those that were
    // registered: after a second call, the first pair stays).
    void removeAllEventListener();

private:
    ListenerId m_completeId = 0;
    ListenerId m_changeId = 0;
};
