// The room model's remote-setting request: a presenter or administrator changes another
// participant's capture settings or asks for them.

#include "model/QvliveModelLocator.h"

#include "event/RemoteSettingEvent.h"
#include "platform/events/EventDispatcher.h"
#include "vo/User.h"

void QvliveModelLocator::sendRemoteCMD(const platform::Value &user, const QString &settingCode, const QString &settingValue)
{
    const auto self = currentUser();
    auto event = std::make_shared<RemoteSettingEvent>(RemoteSettingEvent::REMOTE_SETTING_EVENT);
    event->settingCode = settingCode;
    event->settingValue = settingValue;
    event->settingUserID = self ? self->id() : QString();
    event->userID = FieldSource::toText(user.get(QStringLiteral("id")));
    event->settingObject = platform::Value::null();
    platform::events::EventDispatcher::instance().dispatchEvent(event);
}
