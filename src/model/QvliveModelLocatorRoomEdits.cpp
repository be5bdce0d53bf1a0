// The room model's requests that end or change a stay: removing a user, dissolving the room
// and editing the room's name or password.

#include "model/QvliveModelLocator.h"

#include "common/UIAlert.h"
#include "event/DissolveEvent.h"
#include "event/EditRoomEvent.h"
#include "event/KickEvent.h"
#include "model/ModelNeighbours.h"
#include "platform/http/HttpOutcome.h"
#include "model/WebReply.h"
#include "platform/events/EventDispatcher.h"
#include "vo/Room.h"
#include "vo/User.h"


namespace {

void dispatch(const platform::events::EventPtr &event)
{
    platform::events::EventDispatcher::instance().dispatchEvent(event);
}


} // namespace

QString QvliveModelLocator::kickLocalSOName() const
{
    return LOCAL_SO_KICK_NAME() + QLatin1Char('-') + ModelNeighbours::config(QStringLiteral("domain")) + QLatin1Char('-')
           + roomID();
}

void QvliveModelLocator::kickHandle(const QString &userID)
{
    UIAlert::showYesAndNo(ModelNeighbours::lang(QStringLiteral("UIUserListItem_SureKickOut")), QString(), [this, userID] {
        auto event = std::make_shared<KickEvent>(KickEvent::KICK_EVENT);
        const auto self = currentUser();
        event->operatorType = self ? self->userType() : QString();
        event->userID = userID;
        dispatch(event);
    });
}

namespace {

// A refusal shows the web application's reason; a reply without one, or a request that failed
// on the way, shows the general text, so no answer leaves the user with an empty box.
void showRequestRefused(const QString &reason, int seconds)
{
    UIAlert::showAlert(reason.isEmpty() ? ModelNeighbours::lang(QStringLiteral("Public_RequestFault")) : reason, seconds);
}

} // namespace

void QvliveModelLocator::httpDissolveProxy(double lock, const QString &msg)
{
    const auto room = currentRoom();
    const auto user = currentUser();
    platform::Value params = webRequestForm(QStringLiteral("dissolveRoom"));
    params.set(QStringLiteral("roomID"), room ? room->id() : QString());
    params.set(QStringLiteral("userID"), user ? user->id() : QString());
    params.set(QStringLiteral("account"), encodeChinese(user ? user->account() : QString()));
    params.set(QStringLiteral("password"), user ? user->password() : QString());
    params.set(QStringLiteral("msg"), encodeChinese(msg));
    // The request carries the user's password, so it always goes as a POST form.
    ModelNeighbours::httpLoader(
        httpUrl(), params,
        [this, lock, msg](const QString &data) {
            const WebReply reply(replaceXmlData(data));
            if (reply.succeeded()) {
                auto event = std::make_shared<DissolveEvent>(DissolveEvent::DISSOLVE_EVENT);
                event->lock = lock;
                event->msg = msg;
                dispatch(event);
            } else {
                showRequestRefused(reply.resultInfo(), 3);
            }
        },
        [](const platform::http::HttpFault &) { showRequestRefused(QString(), 3); }, QStringLiteral("POST"), true, this);
}

void QvliveModelLocator::httpEditRoom(const QString &editType, const QString &editData)
{
    const auto user = currentUser();
    platform::Value params = webRequestForm(QStringLiteral("editRoom"));
    params.set(QStringLiteral("roomID"), roomID());
    params.set(QStringLiteral("userID"), user ? user->id() : QString());
    params.set(QStringLiteral("account"), user ? user->account() : QString());
    params.set(QStringLiteral("password"), user ? user->password() : QString());
    params.set(QStringLiteral("editType"), editType);
    params.set(QStringLiteral("editData"), editData);
    // The request carries the user's password (and may carry the new room password): a POST form.
    ModelNeighbours::httpLoader(
        httpUrl(), params,
        [editType, editData](const QString &data) {
            const WebReply reply(data);
            if (reply.succeeded()) {
                auto event = std::make_shared<EditRoomEvent>(EditRoomEvent::EDIT_ROOM_EVENT);
                event->editType = editType;
                event->editData = editData;
                dispatch(event);
                if (!reply.resultInfo().isEmpty())
                    UIAlert::showSuccess(reply.resultInfo(), 2);
            } else {
                showRequestRefused(reply.resultInfo(), 2);
            }
        },
        [](const platform::http::HttpFault &) { showRequestRefused(QString(), 2); }, QStringLiteral("POST"), false, this);
}
