// The room model's requests that put a participant's video into a cell of the stage (hug) or
// the video wall (hold) and take it out again, the stage's cell count, and the double click on
// the own video that switches between two cameras.

#include "model/QvliveModelLocator.h"

#include "common/UIAlert.h"
#include "event/HoldVideoEvent.h"
#include "event/HugVideoEvent.h"
#include "model/ModelNeighbours.h"
#include "model/VideoAreaView.h"
#include "model/ViewRoles.h"
#include "platform/events/EventDispatcher.h"
#include "platform/media/MediaDevices.h"
#include "vo/FieldSource.h"
#include "vo/Room.h"
#include "vo/User.h"

namespace {

// The stage and the wall differ in their mode, area, capacity, texts and events.
struct RequestSide
{
    // Compared with the current room's mode before anything else; a mismatch ends the request as
    // OtherMode.
    double mode;
    // May be null. The capacity check and the check for a video that is already fixed are then
    // both skipped.
    const VideoAreaView *area;
    // Number of videos at which a user who is not yet shown is refused. At 0 that refuses each
    // such user, since 0 >= 0.
    int capacity;
    // The capacity as it appears in the refusal text, so it must state the same number as
    // capacity.
    QString capacityText;
    // Language key of the refusal. Being a bare pointer, it has to point at text that outlives the
    // request, such as a string literal.
    const char *refusalKey;
    // When true, a request that went out is also reported in a system line with the user's name.
    bool notice;
};

// Gives an empty type when no user is set, so the events below can still be filled in and
// dispatched.
QString ownType(const QvliveModelLocator &model)
{
    const auto self = model.currentUser();
    return self ? self->userType() : QString();
}

// Shared path of both "up" requests. The checks run from room to capacity to user, and the first
// that fails decides the result: an unknown ID on a full area gives Full, not NoUser. No refusal
// changes the user or dispatches an event.
template <typename Event>
QvliveModelLocator::CellRequest requestUp(QvliveModelLocator &model, const RequestSide &side, const QString &type, const QString &userID,
               const QString &limitPublishAudio)
{
    using CellRequest = QvliveModelLocator::CellRequest;
    const auto room = model.currentRoom();
    if (!room || room->roomMode() != side.mode)
        return CellRequest::OtherMode;
    // A user who is already shown takes no further cell and passes even a full area. With capacity
    // 4 and 4 videos shown, a fifth user is refused, while one of the four can still go from
    // polled to fixed.
    const VideoAreaView *area = side.area;
    if (area && area->shownVideoCount() >= side.capacity && !area->showsVideoUser(userID)) {
        UIAlert::showAlert(ModelNeighbours::langs(QString::fromLatin1(side.refusalKey), {side.capacityText}), 2, true, false);
        return CellRequest::Full;
    }
    const auto user = model.getUser(userID);
    if (!user)
        return CellRequest::NoUser;
    // A video fixed in its cell already stays; one shown by polling becomes fixed.
    if (area) {
        // A polling time of "0" marks a video as fixed. Stopping here keeps a repeated request
        // from dispatching a second event.
        const auto shown = area->shownVideoUser(userID);
        if (shown && shown->pollingTime() == QLatin1String("0"))
            return CellRequest::AlreadyHeld;
    }
    // Has to come before toEventValue() below, so that the event's value is built from a user
    // already marked as fixed.
    user->setPollingTime(QStringLiteral("0"));
    auto event = std::make_shared<Event>(type);
    event->operatorType = ownType(model);
    event->user = user->toEventValue();
    // The presenter's audio is never switched off by being put into a cell.
    event->limitPublishAudio = user->userType() == QLatin1String("isServer") ? QString() : limitPublishAudio;
    // Sent, returned below, means that the event was dispatched; it does not confirm that the
    // video has reached its cell.
    platform::events::EventDispatcher::instance().dispatchEvent(event);
    if (side.notice)
        model.setSystemItemRenderer(ModelNeighbours::langs(QStringLiteral("UIUserListItem_YouHoldOnDiscuss"), {user->name()}));
    return CellRequest::Sent;
}

// Checks neither mode nor area and does not look the user up. The name comes from the caller, so a
// request can also go out for an ID that getUser() would not find.
template <typename Event>
void requestDown(QvliveModelLocator &model, const QString &type, const QString &userID, const QString &userName)
{
    auto event = std::make_shared<Event>(type);
    event->operatorType = ownType(model);
    event->userID = userID;
    event->userName = userName;
    platform::events::EventDispatcher::instance().dispatchEvent(event);
}

} // namespace

// Stage version of the request: needs room mode 1 and takes its capacity from the layout's cell
// count.
QvliveModelLocator::CellRequest QvliveModelLocator::hugUpVideoHandle(const QString &userID, const QString &limitPublishAudio)
{
    // Read once, so the number tested and the number shown in the refusal cannot differ.
    const int capacity = getLayoutNum();
    const RequestSide stage{double(ROOM_MODE_1()), viewRole<VideoAreaView>(uiVideoLayoutArea()), capacity,
                         QString::number(capacity), "UIUserListWin_OverMaxVideos", true};
    return requestUp<HugVideoEvent>(*this, stage, HugVideoEvent::HUG_UP_VIDEO_EVENT, userID, limitPublishAudio);
}

// Sets the system line after each dispatch, whereas the wall's counterpart reports nothing.
void QvliveModelLocator::hugDownVideoHandle(const QString &userID, const QString &userName)
{
    requestDown<HugVideoEvent>(*this, HugVideoEvent::HUG_DOWN_VIDEO_EVENT, userID, userName);
    setSystemItemRenderer(ModelNeighbours::langs(QStringLiteral("UIUserListItem_YouHoldDownDiscuss"), {userName}));
}

// Wall version of the request: needs room mode 2 and sets no system line.
QvliveModelLocator::CellRequest QvliveModelLocator::holdUpVideosHandle(const QString &userID, const QString &limitPublishAudio)
{
    // Without a room the layout stays empty, which does no harm because requestUp() returns
    // OtherMode before it reads the capacity.
    const auto room = currentRoom();
    const QString layout = room ? room->videosLayout() : QString();
    // The layout text serves twice: parsed, it is the capacity, and unparsed, it goes into the
    // refusal. A layout of "9" allows 9 videos and is shown as "9".
    const RequestSide wall{double(ROOM_MODE_2()), viewRole<VideoAreaView>(uiVideosLayoutArea()),
                        platform::Value(layout).toInt(), layout, "UIUsersListWin_OverMaxVideos", false};
    return requestUp<HoldVideoEvent>(*this, wall, HoldVideoEvent::HOLD_UP_VIDEO_EVENT, userID, limitPublishAudio);
}

void QvliveModelLocator::holdDownVideosHandle(const QString &userID, const QString &userName)
{
    requestDown<HoldVideoEvent>(*this, HoldVideoEvent::HOLD_DOWN_VIDEO_EVENT, userID, userName);
}

// The new index is stored first and then read back for publishing, so the model and the published
// camera use the same number.
void QvliveModelLocator::doubleClickSelfVideo()
{
    // With no camera, one, or more than two, a double click has no effect.
    if (platform::media::MediaDevices::cameraNames().size() != 2)
        return;
    // Toggles between 0 and 1. Another stored index, such as 2, goes to 0 first and from there to
    // 1.
    setCamIndex(camIndex() != 0 ? 0 : 1);
    chagePublishCamera(camIndex());
}
