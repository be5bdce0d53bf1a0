/*
 * Removes one connection, not one user, from the list, and resets the presenter's state if a
 * presenter left. The user id and the connection id are compared together, because the same user
 * can be listed under more than one connection.
 */
#include "command/handler/LeaveNotifyHanderCommand.h"

#include "framework/RoomLogging.h"
#include "model/QvliveModelLocator.h"
#include "vo/Room.h"
#include "vo/User.h"

void LeaveNotifyHanderCommand::execute(const platform::events::EventPtr &event)
{
    const platform::Value user = record(event).get(QStringLiteral("user"));
    if (!isPresent(user))
        return;
    const auto leaving = User::parseObject(FieldSource(user));
    const auto self = m_model->currentUser();
    // A report about the own user is ignored whatever its connection, so an older connection of
    // this user that ends does not disturb the present stay.
    if (self && leaving->id() == self->id())
        return;

    // The leaving connection is the entry with the same user and the same connection; its
    // microphone state may have moved on since the server composed the report.
    const auto list = m_model->userList();
    // If user 7 is listed with connections A and B and the report names B, only the entry with B
    // matches and A stays.
    const int index = list->indexWhere([&leaving](const platform::Value &entry) {
        return FieldSource::toText(entry.get(QStringLiteral("id"))) == leaving->id()
               && FieldSource::toText(entry.get(QStringLiteral("clientID"))) == leaving->clientID();
    });
    if (index >= 0 && (!self || leaving->clientID() != self->clientID()))
        list->removeAt(index);

    if (leaving->userType() == QLatin1String("isServer")) {
        // The synchronisation ends for any leaving presenter connection, even one that is not the
        // presenter shown now.
        if (const auto room = m_model->currentRoom())
            room->setSynch(0);
        const auto presenter = m_model->currentServerUser();
        qCDebug(lcRoomVideo).noquote() << "the presenter's client" << leaving->clientID() << "leaves; shown"
                                       << (presenter ? presenter->clientID() : QStringLiteral("none"));
        // The shown presenter is forgotten only if the same connection left. One who has already
        // come back under a new connection stays when the report about the old one arrives late.
        if (presenter && presenter->clientID() == leaving->clientID())
            m_model->setCurrentServerUser(nullptr);
    }
}
