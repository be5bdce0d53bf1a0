#include "command/handler/DissolveHandlerCommand.h"

#include "model/QvliveModelLocator.h"
#include "vo/Room.h"
#include "vo/User.h"

void DissolveHandlerCommand::execute(const platform::events::EventPtr &event)
{
    const platform::Value data = record(event);
    const double lock = number(data, QStringLiteral("lock"));
    const QString msg = text(data, QStringLiteral("msg"));
    const auto self = m_model->currentUser();
    if ((!self || self->userType() != QLatin1String("isAdmin")) && lock == 1) {
        m_model->setReconnectFlag(false);
        m_model->disconnect(QString());
        showConnectError(msg);
    }
    if (const auto room = m_model->currentRoom())
        room->setLock(lock);
}
