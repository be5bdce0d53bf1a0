#include "command/handler/MessageHandlerCommand.h"

#include "common/PropertyUtil.h"
#include "model/ModelNeighbours.h"
#include "model/QvliveModelLocator.h"
#include "vo/Message.h"

void MessageHandlerCommand::execute(const platform::events::EventPtr &event)
{
    const platform::Value wire = record(event).get(QStringLiteral("message"));
    // A notification without a message has nothing to show.
    if (!wire.isObject())
        return;
    Message message;
    PropertyUtil::copy(message, wire);
    if (message.sendUserID == selfId())
        return;
    if (message.sendUserID == Message::SEND_USER_ID_SYS)
        m_model->setSystemItemRenderer(message.content, 0xFF0000, QStringLiteral("[System]"));
    else
        m_model->setMessageItemRenderer(message);
    // A line addressed to this user calls for the user's attention.
    if (message.sendUserID != Message::SEND_USER_ID_SYS && !message.acceptUserID.isEmpty()
        && message.acceptUserID == selfId())
        ModelNeighbours::drawAttention();
}
