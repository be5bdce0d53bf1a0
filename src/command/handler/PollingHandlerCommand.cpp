/*
 * Runs the room's polling, in which the occupants of the video cells are exchanged in turns. Start
 * and end switch the room's polling flag and tell the chat; a step compares each cell of the
 * current layout with the users sent, keeps an occupant who is still due there, removes another
 * and seats the user whose `videoIndex` is the cell's number. The own camera and `onMic` value
 * change along with the own cell. A step and the end both finish by refreshing the grid's user
 * list.
 */
#include "command/handler/PollingHandlerCommand.h"

#include "command/handler/HandlerViews.h"
#include "event/PollingHandlerEvent.h"
#include "model/ModelNeighbours.h"
#include "model/QvliveModelLocator.h"
#include "platform/amf/ExternalizableClasses.h"
#include "video/UIVideoListItem.h"
#include "video/layout/VideoLayoutArea.h"
#include "video/layout/VideoLayoutGrid.h"
#include "vo/Room.h"
#include "vo/User.h"

namespace {

double videoIndexOf(const platform::Value &user)
{
    return user.get(QStringLiteral("videoIndex")).toNumber();
}

} // namespace

// Builds a new User from the first record with that index; null means that nobody is due in the
// cell.
qvlive::UserPtr PollingHandlerCommand::getUserByVideoIndex(int index, const QList<platform::Value> &users)
{
    for (const platform::Value &user : users)
        if (videoIndexOf(user) == index)
            return User::parseObject(FieldSource(user));
    return nullptr;
}

// Id and index must both agree. An occupant with `videoIndex` 2 whose new record says 3 does not
// count as existing, so `step` frees the cell she is in.
bool PollingHandlerCommand::checkExistUser(const User &user, const QList<platform::Value> &users)
{
    for (const platform::Value &entry : users)
        if (idOf(entry) == user.id() && videoIndexOf(entry) == user.videoIndex())
            return true;
    return false;
}

void PollingHandlerCommand::execute(const platform::events::EventPtr &event)
{
    const platform::Value data = record(event);
    const auto room = m_model->currentRoom();
    if (!room)
        return;
    const QString type = event->type();
    if (type == PollingHandlerEvent::POLLING_HANDLEREVENT) {
        step(data);
    } else if (type == PollingHandlerEvent::START_POLLING_HANDLEREVENT) {
        room->setPollingLength(number(data, QStringLiteral("pollingLength")));
        room->setPollingFlag(1);
        notice(ModelNeighbours::lang(QStringLiteral("PollingHandlerCommand_StartPolling")));
    } else if (type == PollingHandlerEvent::END_POLLING_HANDLEREVENT) {
        room->setPollingFlag(0);
        notice(ModelNeighbours::lang(QStringLiteral("PollingHandlerCommand_EndPolling")));
        // Either area may be absent in the current mode, yet the list is refreshed all the same.
        if (VideoLayoutArea *area = HandlerViews::areaOfMode())
            area->removeAllPollingVideos();
        m_model->refreshGridUserList(false, true);
    }
}

void PollingHandlerCommand::step(const platform::Value &data)
{
    // `execute` returns early without a room, so it is used below untested; a new caller has to
    // keep to that.
    const auto room = m_model->currentRoom();
    // A plain array, or the list collection the presenter's client sent as the server relays it.
    const QList<platform::Value> users = platform::amf::collectionItems(data.get(QStringLiteral("users")));
    // The stage in discussion mode, the wall in wall mode: their cells are exchanged alike.
    VideoLayoutArea *area = HandlerViews::areaOfMode();
    const auto self = m_model->currentUser();
    const QString ownId = selfId();
    if (area) {
        const bool stage = room->roomMode() == QvliveModelLocator::ROOM_MODE_1();
        // The layout value serves as the number of cells, which are counted from 1: a value of 4
        // visits cells 1 to 4.
        const int cells = platform::Value(stage ? room->roomLayout() : room->videosLayout()).toInt();
        // Whether the own camera goes with the own cell: on the stage the room's rule says, on
        // the wall a user shown there publishes.
        const auto ownCellPublishes = [&] {
            return stage ? m_model->checkNeedPublishMySelf() : area->showsVideoUser(ownId);
        };
        for (int i = 1; i <= cells; ++i) {
            UIVideoListItem *cell = area->selectedLayout()->getUIVideoListItem(i);
            if (!cell)
                continue;
            bool fill = true;
            if (!cell->isEmpty()) {
                const auto shown = cell->user();
                // An occupant who stays is not touched, so the video is not interrupted by a
                // remove and add.
                if (checkExistUser(*shown, users)) {
                    fill = false;
                } else {
                    // Asked before `removeUser`, because on the wall the answer depends on the own
                    // user still being shown in the area.
                    if (self && shown->id() == ownId && ownCellPublishes() && HandlerViews::room()) {
                        stopOwnCamera();
                        self->setOnMic(0);
                    }
                    area->removeUser(shown->id());
                }
            }
            // With no user for this number the cell stays empty, even if its occupant was just
            // removed.
            const auto next = getUserByVideoIndex(i, users);
            if (!fill || !next)
                continue;
            area->addUser(next->toEventValue());
            // Asked after `addUser`, since on the wall the own user has to be shown first. An own
            // record whose `pollingTime` is "0" takes the cell without starting the camera here.
            if (self && next->id() == ownId && next->pollingTime() != QLatin1String("0") && ownCellPublishes()
                && HandlerViews::room()) {
                publishOwnCamera();
                self->setOnMic(2);
            }
        }
    }
    // Reached without an area too, so the list follows the step even when no cells are on view.
    m_model->refreshGridUserList(false, true);
}
