#include "command/handler/OnlineNotifyHanderCommand.h"

#include "command/handler/CellOccupantRecords.h"
#include "command/handler/HandlerViews.h"
#include "framework/RoomLogging.h"

#include "model/CellMarks.h"
#include "model/QvliveListSorts.h"
#include "model/QvliveModelLocator.h"
#include "player/PlayerWindowLayout.h"
#include "vo/Room.h"
#include "vo/User.h"

void OnlineNotifyHanderCommand::execute(const platform::events::EventPtr &event)
{
    const platform::Value data = record(event);
    const platform::Value user = data.get(QStringLiteral("user"));
    if (!isPresent(user))
        return;
    const auto arriving = User::parseObject(FieldSource(user));

    if (arriving->userType() != QLatin1String("isUser")) {
        if (const auto room = m_model->currentRoom()) {
            // A presenter or administrator brings the room's current settings along.
            const QString note = text(data, QStringLiteral("note"));
            if (room->note() != note)
                room->setNote(note);
            for (const char *name : {"roomMaxUsers", "discussFlag", "videosFlag", "dibbling", "callFlag"}) {
                const QString field = QString::fromLatin1(name);
                const double value = number(data, field);
                const double current = room->propertyValue(field).toDouble();
                if (!(current == value || (std::isnan(current) && std::isnan(value))))
                    room->setPropertyValue(field, value);
            }
        }
    }
    if (arriving->userType() == QLatin1String("isAdmin"))
        return;

    const auto list = m_model->userList();
    const QString id = arriving->id();
    for (int i = list->size() - 1; i >= 0; --i)
        if (idOf(list->at(i)) == id)
            list->removeAt(i);
    list->setSort(QvliveListSorts::userList());

    const auto self = m_model->currentUser();
    if (self && id == self->id())
        self->setClientID(text(user, QStringLiteral("clientID")));
    // Her marks come from the cells the room shows, as the room data's do, whatever her record
    // says: it need not say that she keeps a cell (back into the room she never left for the
    // server, after its restart), and it is her client's copy of herself, which still names the
    // cell she lost with her last connection.
    list->append(CellMarks::of(m_model->gridVideoUser(id).get()).on(user));
    // A cell of hers kept from before her entry (the server's, through its restart) plays her
    // stream of this login, with her switches as she brings them, on every client that shows
    // it. The own cell shows the own camera, with the own switches.
    if (!self || id != self->id()) {
        CellOccupantRecords::follow(user);
        // She opens the room's shared file from its start; the leader's player tells her where
        // the room is in it.
        if (PlayerWindowLayout *player = HandlerViews::player())
            player->tellPlace();
    }

    if (self && self->userType() == QLatin1String("isServer")) {
        if (!m_model->shieldEnterSoundFlag() && id != self->id())
            m_model->loadSound(m_model->ringUrl(), 1);
    } else if (arriving->userType() == QLatin1String("isServer")) {
        qCDebug(lcRoomVideo).noquote() << "the presenter arrives: client" << arriving->clientID() << "video"
                                       << arriving->publishVideoFlag();
        m_model->setCurrentServerUser(arriving);
    }
}
