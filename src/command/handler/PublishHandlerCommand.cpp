#include "command/handler/PublishHandlerCommand.h"

#include "command/handler/CellOccupantRecords.h"
#include "event/PublishHandlerEvent.h"
#include "framework/RoomLogging.h"
#include "model/QvliveModelLocator.h"
#include "vo/Room.h"
#include "vo/User.h"

void PublishHandlerCommand::execute(const platform::events::EventPtr &event)
{
    const platform::Value entry = record(event).get(QStringLiteral("user"));
    if (!isPresent(entry))
        return;
    const auto sender = User::parseObject(FieldSource(entry));
    const bool video = event->type() == PublishHandlerEvent::PUBLISH_VIDEO_HANDLEREVENT;
    const QString field = video ? QStringLiteral("publishVideoFlag") : QStringLiteral("publishAudioFlag");
    const double flag = video ? sender->publishVideoFlag() : sender->publishAudioFlag();
    const auto setFlag = [video, flag](User &user) {
        if (video)
            user.setPublishVideoFlag(flag);
        else
            user.setPublishAudioFlag(flag);
    };

    // The answer to an earlier own switch, while a later one is on its way, would put back what
    // the user has just switched, in the own record and in every copy of it here (the own
    // entry, cell and panel): they all wait for the room's word on the latest.
    const auto self = m_model->currentUser();
    const bool own = self && self->id() == sender->id();
    if (own && !m_model->ownSwitchAnswers().answered(video))
        return;
    // The own record: the server may pause the own camera or microphone (a room-wide ban), and
    // the publisher then sends what the record says.
    if (own) {
        const double before = video ? self->publishVideoFlag() : self->publishAudioFlag();
        setFlag(*self);
        if (before != flag)
            m_model->followOwnDeviceSwitch();
    }

    // The presenter's announcement changes the presenter's record; anybody else's the speaker's.
    const auto shown = sender->userType() == QLatin1String("isServer") ? m_model->currentServerUser()
                                                                       : m_model->currentMicUser();
    if (shown && shown->id() == sender->id())
        setFlag(*shown);
    qCDebug(lcRoomEvents).noquote() << field << flag << "of" << sender->account() << "client" << sender->clientID()
                                    << "own" << own << "shown"
                                    << (shown ? shown->account() + QStringLiteral(" client ") + shown->clientID() : QStringLiteral("nobody"))
                                    << "follows" << (shown && shown->id() == sender->id());

    // The list entry keeps everything else it holds; only the flag changes.
    const auto list = m_model->userList();
    const int index = list->indexWhere([&sender](const platform::Value &user) { return idOf(user) == sender->id(); });
    if (index >= 0) {
        platform::Value changed = list->at(index);
        changed.set(field, flag);
        list->replace(index, changed);
    }

    // The stage's or the wall's cell of the sender takes the flag. Her stream plays on wherever
    // it shows: her publisher takes only the switched device out or back in, and every view of
    // her follows the flag itself (a camera that stops shows the camera-off picture, one that
    // comes back its next picture), so nobody's sound or picture pauses for a switch. Only a
    // cell that plays another stream of hers than she publishes now plays the new one.
    platform::Value announced = entry;
    announced.set(field, flag);
    CellOccupantRecords::follow(announced, QStringList{field} + CellOccupantRecords::streamFields());
}
