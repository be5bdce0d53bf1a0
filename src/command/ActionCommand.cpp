#include "command/ActionCommand.h"

#include "model/QvliveModelLocator.h"
#include "platform/net/NetConnection.h"

ActionCommand::ActionCommand() : m_qvliveModelLocator(QvliveModelLocator::getInstance()) {}

void ActionCommand::execute(const platform::events::EventPtr &event)
{
    // Only the connection object's presence is tested: a call on a connection that is not up
    // is the connection's affair, and the action is simply lost.
    const auto connection = m_qvliveModelLocator->red5NetConnection();
    if (!connection)
        return;
    connection->call(m_qvliveModelLocator->red5Method(), responder(), {argumentFor(event)});
}
