/*
 * Turns a request for a shared object into an open object, and its later reports into plain
 * events. execute gives a delegate two callbacks that lead back to onResult and onFault, lets it
 * open the object, and registers a listener under the request's id. onResult looks that listener
 * up in the manager on each report, so removing or replacing the entry takes effect from the next
 * one.
 */
#include "framework/ConnectSharedObjectCommand.h"

#include "framework/ConnectSharedObjectDelegate.h"
#include "framework/ConnectSharedObjectEvent.h"
#include "framework/ShareObjectListenerManager.h"

#include <QDebug>

#include <exception>

using platform::Value;

void ConnectSharedObjectCommand::execute(const platform::events::EventPtr &event)
{
    try {
        connectShareObjectEvent = std::dynamic_pointer_cast<ConnectSharedObjectEvent>(event);
        if (!connectShareObjectEvent)
            return;
        auto self = std::static_pointer_cast<ConnectSharedObjectCommand>(shared_from_this());
        std::weak_ptr<ConnectSharedObjectCommand> weak = self;
        // The callbacks are copied into the shared-object service, which can outlive this command;
        // holding the command weakly keeps the service from extending its life.
        delegate = std::make_shared<ConnectSharedObjectDelegate>(
            [weak](const Value &changes) { if (auto c = weak.lock()) c->onResult(changes); },
            [weak](const Value &info) { if (auto c = weak.lock()) c->onFault(info); }, self);
        qInfo() << "opening shared object" << connectShareObjectEvent->id << connectShareObjectEvent->name
                << connectShareObjectEvent->connID;
        delegate->connectShareObject(*connectShareObjectEvent);
        shareObjectListener = std::make_shared<ShareObjectListener>(connectShareObjectEvent->id);
        shareObjectListener->shareObjectDelegate = delegate;
        ShareObjectListenerManager::getInstance()->addListener(connectShareObjectEvent->id, shareObjectListener);
    } catch (const std::exception &e) {
        qWarning() << "shared object not opened:" << e.what();
    }
}

void ConnectSharedObjectCommand::onResult(const Value &changes)
{
    if (!changes.isArray() || changes.size() == 0 || !connectShareObjectEvent)
        return;
    const auto listener = ShareObjectListenerManager::getInstance()->getListener(connectShareObjectEvent->id);
    if (!listener)
        return;
    // The first entry alone decides: codes "clear", "change" give COMPLETE, while "change",
    // "clear" give CHANGE.
    const bool cleared = changes.at(0).get(QStringLiteral("code")).toString() == QLatin1String("clear");
    listener->dispatchEvent(std::make_shared<platform::events::Event>(cleared ? ShareObjectListener::COMPLETE
                                                                              : ShareObjectListener::CHANGE));
}

void ConnectSharedObjectCommand::onFault(const Value &info)
{
    qWarning() << "shared object error:" << info.toString();
}
