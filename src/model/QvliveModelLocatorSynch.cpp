// Room logic: the synchronisation switch, the send gate of synchronised operations and the
// video wall's display mode.

#include "model/QvliveModelLocator.h"

#include "event/SynchEvent.h"
#include "event/SynchOperateEvent.h"
#include "platform/events/EventDispatcher.h"
#include "vo/User.h"

void QvliveModelLocator::setSynchOperate(bool on)
{
    auto event = std::make_shared<SynchEvent>(SynchEvent::SYNCH_EVENT);
    setCbSynchOperate(on);
    event->synch = on ? 1 : 0;
    platform::events::EventDispatcher::instance().dispatchEvent(event);
}

void QvliveModelLocator::dispatcherSynchOperateEvent(const QString &operateUserID, const QString &operateCode,
                                                     const platform::Value &operateObj)
{
    // Closed only while a received operation is applied: what the applied views send then is
    // the echo of that operation.
    if (!synchOperateContinue())
        return;
    auto event = std::make_shared<SynchOperateEvent>(SynchOperateEvent::SYNCH_OPERATE_EVENT);
    event->operateUserID = operateUserID;
    event->operateCode = operateCode;
    event->operateObj = operateObj;
    platform::events::EventDispatcher::instance().dispatchEvent(event);
}

void QvliveModelLocator::setVideoDisplayModeHandle(int mode)
{
    setVideosTile(mode);
    if (!cbSynchOperate())
        return;
    platform::Value operation = platform::Value::object();
    operation.set(QStringLiteral("videosTile"), mode);
    const auto self = currentUser();
    dispatcherSynchOperateEvent(self ? self->id() : QString(), QStringLiteral("setVideoDisplayMode"), operation);
}
