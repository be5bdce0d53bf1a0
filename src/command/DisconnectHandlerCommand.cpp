/*
 * Reads the reason from the event and ends the connection in a fixed order: reconnecting is
 * switched off first where needed, then the connection is closed, and only then is the error text
 * set and the view shown.
 */
#include "command/DisconnectHandlerCommand.h"

#include "event/BaseRed5Event.h"
#include "model/QvliveModelLocator.h"
#include "rpc/ConnectionSupport.h"

DisconnectHandlerCommand::DisconnectHandlerCommand() : m_model(QvliveModelLocator::getInstance()) {}

void DisconnectHandlerCommand::execute(const platform::events::EventPtr &event)
{
    const auto notification = std::dynamic_pointer_cast<BaseRed5Event>(event);
    // An event of another class, or a record without `errorClass`, gives an empty reason and takes
    // the general path.
    const platform::Value field =
        notification ? notification->serverRecord.get(QStringLiteral("errorClass")) : platform::Value();
    const QString errorClass = field.isNullish() ? QString() : field.toString();
    const bool repeatLogin = errorClass == QLatin1String("repeatLogin");

    if (repeatLogin)
        m_model->setReconnectFlag(false);
    ConnectionSupport::disconnect(m_model);
    if (repeatLogin) {
        m_model->setRed5ConnectError(ConnectionSupport::langText(QStringLiteral("DisconnectHandlerCommand_AccountRepeatLogin")));
        m_model->setRed5ConnectNotice(true);
    }
    if (errorClass == QLatin1String("killUser"))
        return;
    ConnectionSupport::showConnectErrorView(m_model);
}
