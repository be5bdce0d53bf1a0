#include "command/ActionCommand.h"

#include "app/Lang.h"
#include "common/UIAlert.h"
#include "framework/RoomLogging.h"
#include "model/QvliveModelLocator.h"
#include "platform/net/NetConnection.h"

ActionCommand::ActionCommand() : m_qvliveModelLocator(QvliveModelLocator::getInstance()) {}

void ActionCommand::execute(const platform::events::EventPtr &event)
{
    // By default only the connection object's presence is tested: a call on a connection that
    // is not up is the connection's affair, and the action is simply lost.
    const auto connection = m_qvliveModelLocator->red5NetConnection();
    if (reportsLostConnection() && (!connection || !connection->isConnected())) {
        UIAlert::showAlert(Lang::getInstance()->getStrings(QStringLiteral("UIConnectError_Disconnected"), QList<platform::Value>{}), 0, true, false);
        return;
    }
    qCDebug(lcRoomEvents).noquote() << "action" << event->type()
                                    << (connection && connection->isConnected() ? "sent" : "lost: no connection up");
    if (!connection)
        return;
    connection->call(m_qvliveModelLocator->red5Method(), responder(), {argumentFor(event)});
}
