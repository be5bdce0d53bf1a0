#pragma once

#include "command/handler/RoomHandlerCommand.h"

#include <QSize>

// A presenter's or administrator's change of this client's capture settings, or a request for
// them ("remoteSettingHandlerEvent"). A request is applied only when it names this client's
// user and its sender is the presenter, an administrator, an assistant, or this user at the own
// cell while the room limits microphones; a value outside its range is refused; the camera and
// the microphone are switched on only with the user's consent.
class RemoteSettingHandlerCommand : public RoomHandlerCommand
{
public:
    void execute(const platform::events::EventPtr &event) override;

    // Sends this client's settings back to the requester: `settingUserID` and `userID` are
    // the request's.
    void getSetting(const QString &settingUserID, const QString &settingValue, const QString &userID);

    // The capture size of a "videoResolution" value (320 x 240 for any value not listed).
    static QSize resolution(int value);

private:
    // The sender when it may ask this client: null otherwise.
    qvlive::UserPtr allowedSender(const platform::Value &record, const QString &senderID) const;
    void changeResolution(int value);
};
