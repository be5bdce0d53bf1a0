/*
 * Splits on the lock value and on the own user type: a lock of 1 ends the stay of everyone but an
 * administrator, who gets a notice and an alert instead. Any other lock value skips both branches
 * and is only stored in the room.
 */
#include "command/handler/DissolveHandlerCommand.h"

#include "common/UIAlert.h"
#include "model/ModelNeighbours.h"
#include "model/QvliveModelLocator.h"
#include "vo/Room.h"
#include "vo/User.h"

#include <QStringList>

void DissolveHandlerCommand::execute(const platform::events::EventPtr &event)
{
    const platform::Value data = record(event);
    const double lock = number(data, QStringLiteral("lock"));
    const QString msg = text(data, QStringLiteral("msg"));
    const auto self = m_model->currentUser();
    // A client without a current user does not count as an administrator, so a lock of 1
    // disconnects it too.
    const bool admin = self && self->userType() == QLatin1String("isAdmin");
    if (!admin && lock == 1) {
        // Reconnecting is switched off before the connection closes, or the close could lead
        // straight back into the room.
        m_model->setReconnectFlag(false);
        m_model->disconnect(QString());
        // Everyone hears that the room was dissolved, and then what the administrator wrote.
        const QString dissolved = ModelNeighbours::lang(QStringLiteral("DissolveHandlerCommand_RoomDissolved"));
        // Empty parts are taken out before joining, so without a message from the administrator
        // the reason is one line with no line break after it.
        QStringList reason{dissolved, msg};
        reason.removeAll(QString());
        showConnectError(reason.join(QLatin1Char('\n')));
    } else if (lock == 1) {
        // The administrator stays, in an empty room: he hears why it emptied.
        const QString dissolved = ModelNeighbours::lang(QStringLiteral("DissolveHandlerCommand_Dissolved"));
        notice(dissolved);
        UIAlert::showAlert(dissolved, 0, true, false);
    }
    if (const auto room = m_model->currentRoom())
        room->setLock(lock);
}
