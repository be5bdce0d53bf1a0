#pragma once

#include "platform/events/Command.h"
#include "platform/net/ClientObject.h"
#include "platform/value/Value.h"

#include <memory>

class ConnectSharedObjectDelegate;
class ConnectSharedObjectEvent;
class ShareObjectListener;

// The reusable layer's generic shared-object command: opens the shared object named by the
// request and, on each synchronisation with changes, dispatches "complete" (the first change
// is a "clear") or "change" on the listener registered under the request's id.
class ConnectSharedObjectCommand : public platform::events::Command, public platform::net::ClientObject
{
public:
    void execute(const platform::events::EventPtr &event) override;
    // `changes` is the sync event's change list.
    void onResult(const platform::Value &changes);
    void onFault(const platform::Value &info);

    // Broadcast calls land here; the layer defines none.
    bool invoke(const QString &, const QList<platform::Value> &, platform::Value &) override { return false; }

    std::shared_ptr<ConnectSharedObjectEvent> connectShareObjectEvent;
    std::shared_ptr<ConnectSharedObjectDelegate> delegate;
    std::shared_ptr<ShareObjectListener> shareObjectListener;
};
