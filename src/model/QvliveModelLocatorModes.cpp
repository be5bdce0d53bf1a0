// Room logic: the stage's cell count and the user list's renewal after the grid changed.

#include "model/QvliveModelLocator.h"

#include "framework/LocalVideoPublisher.h"
#include "model/CellMarks.h"
#include "model/PickerView.h"
#include "model/PollingTurns.h"
#include "model/VideoAreaView.h"
#include "model/ViewRoles.h"
#include "vo/Room.h"
#include "vo/User.h"

namespace {

// A picker registered on the model and open on screen.
PickerView *shownPicker(const qvlive::ViewRef &view)
{
    // An unregistered view, a hidden one and one without the picker role all give null, so callers
    // need only one test.
    return view && !view->isHidden() ? viewRole<PickerView>(view) : nullptr;
}

} // namespace

int QvliveModelLocator::getLayoutNum() const
{
    const auto room = currentRoom();
    const QString layout = room ? room->roomLayout() : QString();
    // No room and a room without a layout both fall back to the minimum; any other layout text is
    // converted to a number as it stands.
    if (layout.isEmpty())
        return LAYOUT_MIN_NUM();
    return platform::Value(layout).toInt();
}

qvlive::UserPtr QvliveModelLocator::gridVideoUser(const QString &userID) const
{
    const auto room = currentRoom();
    // Only modes 1 and 2 are looked up here, each in its own area; any other mode gives null
    // without asking a view.
    if (!room || (room->roomMode() != ROOM_MODE_1() && room->roomMode() != ROOM_MODE_2()))
        return nullptr;
    const auto *area = viewRole<VideoAreaView>(room->roomMode() == ROOM_MODE_2() ? uiVideosLayoutArea() : uiVideoLayoutArea());
    return area ? area->shownVideoUser(userID) : nullptr;
}

// Rebuilds every user entry from what the cells show now: the copy is first reset to off the
// microphone, then marked from its cell. The list itself is replaced only at the end, so its
// readers do not meet entries that are reset but not yet marked.
void QvliveModelLocator::refreshGridUserList(bool publishOwn, bool refreshWindows)
{
    const auto room = currentRoom();
    const bool wall = room && room->roomMode() == ROOM_MODE_2();
    const auto *area = viewRole<VideoAreaView>(wall ? uiVideosLayoutArea() : uiVideoLayoutArea());
    const auto self = currentUser();
    const bool presenter = self && self->userType() == QLatin1String("isServer");

    QList<platform::Value> copies;
    for (const platform::Value &entry : userList()->items()) {
        const auto copy = User::parseObject(FieldSource(entry));
        copy->setOnMic(0);
        copy->setMicNO(MAX_INT());
        const qvlive::UserPtr shown = area ? area->shownVideoUser(copy->id()) : nullptr;
        if (shown && publishOwn && self && copy->id() == self->id() && uiRoom()) {
            if (LocalVideoPublisher *publisher = LocalVideoPublisher::current())
                publisher->publishStream();
            // The current user is held apart from the list copies, so it gets its own marks here;
            // the cell marks below go to the copy alone.
            self->setVideoFlag(1);
            self->setOnMic(2);
        }
        // Has to come before the polling list and the windows are updated, since they take the
        // polling time from the copy. A user in no cell is passed as null.
        CellMarks::of(shown.get()).on(*copy);
        // The running polling list follows the cells as well, whether its window is open or not.
        updateListUser(tmpPollingList(), copy->id(),
                       [&copy](User &candidate) { PollingTurns::markCell(candidate, copy->pollingTime()); });
        copies << copy->toEventValue();
        // Without window refresh the user list and the polling list are still renewed; only the
        // open pickers are left alone.
        if (!refreshWindows)
            continue;
        if (auto *picker = shownPicker(wall ? uiUsersListWin() : uiUserListWin()))
            picker->showPollingTime(copy->id(), copy->pollingTime());
        // The polling window is updated only for an "isServer" user, while the user picker above
        // is updated for anyone.
        if (auto *polling = shownPicker(uiPollingWin()); presenter && polling)
            polling->showPollingTime(copy->id(), copy->pollingTime());
    }
    userList()->setItems(copies);
}
