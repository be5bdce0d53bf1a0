/*
 * Leaves the room through the model first, then shows the connection-error view; the event's
 * content is not read.
 */
#include "rpc/DisconnectCommand.h"

#include "model/QvliveModelLocator.h"
#include "rpc/ConnectionSupport.h"

void DisconnectCommand::execute(const platform::events::EventPtr &)
{
    QvliveModelLocator *model = QvliveModelLocator::getInstance();
    ConnectionSupport::disconnect(model);
    ConnectionSupport::showConnectErrorView(model);
}
