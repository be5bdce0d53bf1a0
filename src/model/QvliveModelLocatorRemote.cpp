// The room model's remote-setting request: a presenter or administrator changes another
// participant's capture settings or asks for them.

#include "model/QvliveModelLocator.h"

#include "event/RemoteSettingEvent.h"
#include "platform/events/EventDispatcher.h"
#include "vo/User.h"

void QvliveModelLocator::sendRemoteCMD(const platform::Value &user, const QString &settingCode, const QString &settingValue)
{
    // A request names the user it is for; without one there is nobody to ask.
    const QString target = FieldSource::toText(user.get(QStringLiteral("id")));
    if (target.isEmpty())
        return;
    const auto self = currentUser();
    auto event = std::make_shared<RemoteSettingEvent>(RemoteSettingEvent::REMOTE_SETTING_EVENT);
    event->settingCode = settingCode;
    event->settingValue = settingValue;
    event->settingUserID = self ? self->id() : QString();
    event->userID = target;
    event->settingObject = platform::Value::null();
    platform::events::EventDispatcher::instance().dispatchEvent(event);
}
