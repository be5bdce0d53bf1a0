/*
 * Acts differently on the removed client and on all others. The others just take the user out of
 * their list; the removed one writes its lock-out record, disconnects, shows who removed it and
 * asks the page to close.
 */
#include "command/handler/KickHandlerCommand.h"

#include "common/ShareObjUtil.h"
#include "model/ModelNeighbours.h"
#include "model/QvliveModelLocator.h"
#include "platform/device/Clock.h"

void KickHandlerCommand::execute(const platform::events::EventPtr &event)
{
    const platform::Value data = record(event);
    const QString userID = text(data, QStringLiteral("userID"));
    if (userID.isEmpty() || !fromManager(event))
        return;
    if (userID != selfId()) {
        const auto list = m_model->userList();
        // A user who is not in the list gives a negative index, and then nothing is removed.
        const int index = list->indexWhere([&userID](const platform::Value &entry) { return idOf(entry) == userID; });
        if (index >= 0)
            list->removeAt(index);
        return;
    }
    // The lock-out record comes first and reconnecting stops before the connection closes, so
    // that nothing brings this client back into the room.
    platform::Value lockOut = platform::Value::object();
    lockOut.set(QStringLiteral("userID"), userID);
    // The record holds the moment of the removal in milliseconds, from which the time passed since
    // can be worked out on a later entry.
    lockOut.set(QStringLiteral("time"), double(platform::device::Clock::instance().currentTimeMs()));
    ShareObjUtil::setLocalShareObj(m_model->kickLocalSOName(), lockOut);
    m_model->setReconnectFlag(false);
    m_model->disconnect(QString());
    // The reason is shown after the disconnect and before the page is asked to close.
    showConnectError(ModelNeighbours::langs(QStringLiteral("KickHandlerCommand_KickOut"), {operatorTitle(data)}));
    ModelNeighbours::callPage(QStringLiteral("closePage"));
}
