// The room model's microphone queue: hands up, giving and taking the floor, the automatic
// microphone switch, and the list update every handler of a participant's state uses.

#include "model/QvliveModelLocator.h"

#include "common/UIAlert.h"
#include "event/AutoMicEvent.h"
#include "event/OnMicEvent.h"
#include "event/QueueMicEvent.h"
#include "model/ModelNeighbours.h"
#include "platform/device/Clock.h"
#include "platform/events/EventDispatcher.h"
#include "vo/Room.h"
#include "vo/User.h"

#include <algorithm>

namespace {

// Sends microphone requests as events: the raised hand, giving and taking the floor and the
// automatic switch each build their event and hand it to one dispatcher. The handlers that take a
// user id check the room or ask first, and then call the plain senders. The list helpers parse an
// entry into a User, let the caller change it and put it back as a value.
constexpr qint64 kQueueMicInterval = 3000;

void dispatchMicEvent(const platform::events::EventPtr &event)
{
    platform::events::EventDispatcher::instance().dispatchEvent(event);
}

} // namespace

// A missing list and an unknown id both give -1, so callers need only one test; with duplicate ids
// the first entry wins.
int QvliveModelLocator::listIndexOf(const qvlive::ListPtr &list, const QString &id)
{
    if (!list)
        return -1;
    return list->indexWhere([&id](const platform::Value &entry) {
        return FieldSource::toText(entry.get(QStringLiteral("id"))) == id;
    });
}

// Runs the change on the first entry with this id and returns true; when there is none, the change
// is not called and the result is false.
bool QvliveModelLocator::updateListUser(const qvlive::ListPtr &list, const QString &id,
                                        const std::function<void(User &)> &change)
{
    const int index = listIndexOf(list, id);
    if (index < 0)
        return false;
    const auto user = User::parseObject(FieldSource(list->at(index)));
    change(*user);
    // List entries are read by views and sent nowhere; they carry no password.
    list->replace(index, user->toEventValue());
    return true;
}

void QvliveModelLocator::updateAllListUsers(const qvlive::ListPtr &list, const std::function<void(User &)> &change)
{
    if (!list)
        return;
    // The changes are made on a local copy and set in one step, so the list never holds a mix of
    // changed and unchanged entries.
    QList<platform::Value> items = list->sourceItems();
    for (platform::Value &entry : items) {
        const auto user = User::parseObject(FieldSource(entry));
        change(*user);
        entry = user->toEventValue();
    }
    list->setItems(items);
}

void QvliveModelLocator::queueMic()
{
    // The throttle runs on the monotonic clock, so a changed wall clock neither blocks nor
    // repeats a request; 0 means no request yet.
    const qint64 now = std::max<qint64>(platform::device::Clock::instance().monotonicMs(), 1);
    // With a request accepted at 10000, one at 12500 is dropped (2500 is below 3000) and one at
    // 13000 passes. A dropped request does not store its time, so pressing repeatedly does not
    // lengthen the wait.
    if (queueMicTime() > 0 && now - qint64(queueMicTime()) < kQueueMicInterval)
        return;
    setQueueMicTime(double(now));
    const auto self = currentUser();
    auto event = std::make_shared<QueueMicEvent>(QueueMicEvent::QUEUE_MIC_EVENT);
    event->user = self ? self->toEventValue() : platform::Value::null();
    dispatchMicEvent(event);
    // Marked only after the dispatch, so a handler that runs within it still finds the earlier
    // state on the current user.
    if (self)
        self->setOnMic(1);
}

void QvliveModelLocator::onMic(const qvlive::UserPtr &user)
{
    auto event = std::make_shared<OnMicEvent>(OnMicEvent::ON_MIC_UP_EVENT);
    event->user = user ? user->toEventValue() : platform::Value::null();
    dispatchMicEvent(event);
}

void QvliveModelLocator::downMic(const QString &userID)
{
    auto event = std::make_shared<OnMicEvent>(OnMicEvent::ON_MIC_DOWN_EVENT);
    event->userID = userID;
    dispatchMicEvent(event);
}

void QvliveModelLocator::onMicHandle(const QString &userID)
{
    const auto user = getUser(userID);
    if (!user)
        return;
    const auto room = currentRoom();
    // Only this mode lets a user be given the floor directly; any other mode, or no room at all,
    // shows the notice and sends nothing.
    if (room && room->roomMode() == ROOM_MODE_0())
        onMic(user);
    else
        UIAlert::showAlert(ModelNeighbours::lang(QStringLiteral("UIUserListItem_OnlyTrainAllowPrecedence")), 2, true, false);
}

void QvliveModelLocator::downMicHandle(const QString &userID, bool confirm)
{
    if (!confirm) {
        downMic(userID);
        return;
    }
    // The id is captured by value because the answer may come after this method has returned. The
    // model is captured as a bare pointer and must outlive the question.
    UIAlert::showYesAndNo(ModelNeighbours::lang(QStringLiteral("UIUserListItem_SureStopSpeech")), QString(),
                          [this, userID] { downMic(userID); }, {}, 0, true, false);
}

void QvliveModelLocator::setAutoMic()
{
    const auto room = currentRoom();
    if (!room)
        return;
    // 0 becomes 1 and any other value becomes 0. The room is changed first because the event reads
    // the new state back from it.
    room->setAutoMic(room->autoMic() == 0 ? 1 : 0);
    auto event = std::make_shared<AutoMicEvent>(AutoMicEvent::Auto_MIC_EVENT);
    event->autoMic = room->autoMic();
    dispatchMicEvent(event);
}
