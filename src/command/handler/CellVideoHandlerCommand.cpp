/*
 * Moves users into and out of the video cells of the stage or the wall as the server's
 * notifications tell. One code path serves both, since a CellSide holds the room mode, views,
 * event type and switches in which they differ, and an event is ignored unless the room is in that
 * side's mode. A single up or down updates the polling list, the user list, the cell and the open
 * windows, and for the own user the local stream as well. The handler for a whole set of users
 * replaces the model's video list, then adjusts the own stream and the marks before the area
 * changes its layout.
 */
#include "command/handler/CellVideoHandlerCommand.h"

#include "command/handler/HandlerViews.h"
#include "event/HoldVideoHandlerEvent.h"
#include "event/HugVideoHandlerEvent.h"
#include "event/PublishEvent.h"
#include "framework/LocalVideoPublisher.h"
#include "model/CellMarks.h"
#include "model/PollingTurns.h"
#include "model/QvliveModelLocator.h"
#include "platform/events/EventDispatcher.h"
#include "video/UIVideoWin.h"
#include "video/VideoView.h"
#include "video/layout/UIVideoLayoutArea.h"
#include "video/layout/UIVideosLayoutArea.h"
#include "video/layout/VideoLayoutArea.h"
#include "video/layout/VideoLayoutGrid.h"
#include "view/picker/UIPollingWin.h"
#include "view/picker/UIUserListWin.h"
#include "view/picker/UIUsersListWin.h"
#include "view/room/UIRoom.h"
#include "vo/Room.h"
#include "vo/User.h"

namespace {

// Gives null for a picker that is missing or hidden, so callers update only one that is on screen.
UserPickerWin *openPicker(const CellSide &side)
{
    UserPickerWin *picker = side.picker();
    return picker && picker->isVisible() ? picker : nullptr;
}

// The event's record is built from the user here, so callers set the audio flag before they call
// this.
void announceOwnAudio(const qvlive::UserPtr &self)
{
    auto announce = std::make_shared<PublishEvent>(PublishEvent::PUBLISH_AUDIO_EVENT);
    announce->user = self->toEventValue();
    platform::events::EventDispatcher::instance().dispatchEvent(announce);
}

// Without a current room no mode matches, and the handlers then do nothing.
bool inMode(const QvliveModelLocator &model, double mode)
{
    const auto room = model.currentRoom();
    return room && room->roomMode() == mode;
}

} // namespace

const CellSide &CellSide::stage()
{
    // The area and the picker are given as functions because this object lives until the program
    // ends; the views are looked up again at each use.
    static const CellSide side{double(QvliveModelLocator::ROOM_MODE_1()),
                               [] { return static_cast<VideoLayoutArea *>(HandlerViews::stage()); },
                               [] { return static_cast<UserPickerWin *>(UIUserListWin::win()); },
                               HugVideoHandlerEvent::HUG_UP_VIDEO_HANDLEREVENT, true, false, true};
    return side;
}

const CellSide &CellSide::wall()
{
    static const CellSide side{double(QvliveModelLocator::ROOM_MODE_2()),
                               [] { return static_cast<VideoLayoutArea *>(HandlerViews::wall()); },
                               [] { return static_cast<UserPickerWin *>(UIUsersListWin::win()); },
                               HoldVideoHandlerEvent::HOLD_UP_VIDEO_HANDLEREVENT, false, true, false};
    return side;
}

void CellVideoHandlerCommand::execute(const platform::events::EventPtr &event)
{
    if (!inMode(*m_model, m_side.mode))
        return;
    // Any type other than the side's up type is taken as down.
    if (event->type() == m_side.upType)
        up(record(event));
    else
        down(record(event));
}

void CellVideoHandlerCommand::up(const platform::Value &data)
{
    const platform::Value entry = data.get(QStringLiteral("user"));
    const QString limitPublishAudio = text(data, QStringLiteral("limitPublishAudio"));
    if (!isPresent(entry))
        return;
    const auto newcomer = User::parseObject(FieldSource(entry));
    if (m_side.endsShareScreen)
        m_model->setShareScreenFlag(false);
    const auto self = m_model->currentUser();
    if (self && newcomer->id() == self->id() && HandlerViews::room()) {
        // Put up by someone else in a room that says so, the own audio starts switched off.
        if (limitPublishAudio == QLatin1String("1") && m_model->hugMicLimitAudio() == 1) {
            self->setPublishAudioFlag(1);
            announceOwnAudio(self);
        }
        if (LocalVideoPublisher *publisher = HandlerViews::localVideo())
            publisher->publishStream();
        self->setVideoFlag(1);
        self->setOnMic(2);
    }
    // The mark "0" goes to the polling list, the picker and the polling window alike, while the
    // cell takes the polling time that came in the user's record.
    QvliveModelLocator::updateListUser(m_model->tmpPollingList(), newcomer->id(),
                                       [](User &user) { PollingTurns::markCell(user, QStringLiteral("0")); });
    m_model->updateUserListEntry(newcomer->id(), [](User &user) {
        user.setOnMic(0);
        user.setMicNO(QvliveModelLocator::MAX_INT());
        CellMarks::heldByHand().on(user);
    });
    // The lists are already marked at this point, so they stay right without an area; only the
    // cell and the windows are left out.
    VideoLayoutArea *area = m_side.area();
    if (!area)
        return;
    // A repeated up for a user who has a cell changes only the polling time, so nobody gets a
    // second cell.
    if (area->selectedLayout()->checkExistVideoUser(newcomer->id()))
        area->changePollingTime(newcomer->id(), newcomer->pollingTime());
    else
        area->addUser(newcomer->toEventValue());
    if (UserPickerWin *picker = openPicker(m_side))
        picker->changeSelectAndPollingTime(newcomer->id(), true, QStringLiteral("0"));
    tellPollingWin(newcomer->id(), QStringLiteral("0"));
}

// Takes back what up() did: the marks are cleared with an empty polling time, the cell is removed,
// and the windows are told. If the leaver is the own user, the local device is closed and the
// video and microphone states return to 0.
void CellVideoHandlerCommand::down(const platform::Value &data)
{
    const QString leaverID = text(data, QStringLiteral("userID"));
    QvliveModelLocator::updateListUser(m_model->tmpPollingList(), leaverID,
                                       [](User &user) { PollingTurns::markCell(user, QString()); });
    m_model->updateUserListEntry(leaverID, [](User &user) { CellMarks::none().on(user); });
    if (VideoLayoutArea *area = m_side.area()) {
        area->removeUser(leaverID);
        if (UserPickerWin *picker = openPicker(m_side))
            picker->changeSelectAndPollingTime(leaverID, false, QString());
        tellPollingWin(leaverID, QString());
    }
    const auto self = m_model->currentUser();
    if (self && self->id() == leaverID) {
        if (UIRoom *room = HandlerViews::room()) {
            room->closeLocalDevice();
            self->setVideoFlag(0);
            self->setOnMic(0);
            // The audio switched off on the way in is switched on again; the presenter's never was.
            if (self->publishAudioFlag() == 1 && self->userType() != QLatin1String("isServer")) {
                self->setPublishAudioFlag(0);
                announceOwnAudio(self);
            }
        }
    }
    // A zoomed picture of the leaver is separate from the cell and would stay open after it; both
    // kinds of zoom are checked by user id.
    if (VideoView *zoomed = VideoView::winVideoView(); zoomed && zoomed->user() && zoomed->user()->id() == leaverID)
        VideoView::closeZoomVideoView(zoomed);
    if (UIVideoWin *zoom = UIVideoWin::win(); zoom && zoom->user() && zoom->user()->id() == leaverID)
        UIVideoWin::close();
}

// Reaches the polling window only on a side that uses it, for a current user of type "isServer",
// and while the window is visible.
void CellVideoHandlerCommand::tellPollingWin(const QString &id, const QString &pollingTime) const
{
    if (!m_side.tellsPollingWin)
        return;
    const auto self = m_model->currentUser();
    if (!self || self->userType() != QLatin1String("isServer"))
        return;
    if (UIPollingWin *win = UIPollingWin::win(); win && win->isVisible())
        win->changePollingTime(id, pollingTime);
}

void CellVideosHandlerCommand::execute(const platform::events::EventPtr &event)
{
    if (!inMode(*m_model, m_side.mode))
        return;
    const platform::Value users = record(event).get(QStringLiteral("users"));
    // A `users` field that is not an array counts as an empty list, which then replaces the old
    // one like any other.
    auto videos = std::make_shared<qvlive::ValueList>(users.isArray() ? users.items() : QList<platform::Value>());
    m_model->setVideoList(videos);

    const auto self = m_model->currentUser();
    const QString selfID = self ? self->id() : QString();
    const auto listsSelf = [&selfID](const platform::Value &entry) {
        return FieldSource::toText(entry.get(QStringLiteral("id"))) == selfID;
    };
    // The own user is not in the new set, so the own stream stops. With ids 5 and 7 listed and the
    // own id 9, the search gives -1 and this branch runs.
    if (self && videos->indexWhere(listsSelf) < 0) {
        if (LocalVideoPublisher *publisher = HandlerViews::localVideo())
            publisher->stopPublishStream();
        self->setOnMic(0);
    }
    const bool marksUserList = m_side.setMarksUserList;
    // Everybody is cleared before the listed users are marked, so those left out lose their marks:
    // if 5 and 7 had cells and the new list is 7 and 9, user 5 ends with none.
    if (marksUserList)
        QvliveModelLocator::updateAllListUsers(m_model->userList(), [](User &user) {
            user.setOnMic(0);
            user.setMicNO(QvliveModelLocator::MAX_INT());
            CellMarks::none().on(user);
        });
    VideoLayoutArea *area = m_side.area();
    for (const platform::Value &entry : videos->items()) {
        const QString id = FieldSource::toText(entry.get(QStringLiteral("id")));
        if (marksUserList)
            m_model->updateUserListEntry(id, [&entry](User &user) { CellMarks::of(entry).on(user); });
        // The stream is published only if the own user has no cell yet, so one already shown is
        // not started again. This looks at the layout as it stands before changeLayout() below;
        // with no area the cell counts as absent.
        if (self && id == selfID && !(area && area->selectedLayout()->checkExistVideoUser(selfID))) {
            if (LocalVideoPublisher *publisher = HandlerViews::localVideo())
                publisher->publishStream();
            self->setOnMic(2);
        }
    }
    if (area)
        area->changeLayout();
    // The open picker comes last, when the video list and the user marks already hold the new set.
    if (UserPickerWin *picker = openPicker(m_side))
        picker->resetSelect();
}
