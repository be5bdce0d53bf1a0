/*
 * Decides from the user's right and the room's flag whether her switch is locked. userFields and
 * roomField name what locks() reads, so a change to the rule has to be made in them too.
 */
#include "model/DeviceBanLock.h"

#include "model/ManagementRight.h"
#include "vo/Room.h"

bool DeviceBanLock::locks(const User *self, const Room *room, Device device)
{
    // A holder of the management right is exempt whatever the flag says.
    if (!self || !room || ManagementRight::holds(self))
        return false;
    // Only the value 1 counts as a ban.
    return (device == Device::Camera ? room->limitAllVideoFlag() : room->limitAllAudioFlag()) == 1;
}

QString DeviceBanLock::tipKey(Device device)
{
    return device == Device::Camera ? QStringLiteral("UIUserListItem_CameraBannedForAll")
                                    : QStringLiteral("UIUserListItem_MicrophoneBannedForAll");
}

QStringList DeviceBanLock::userFields()
{
    return ManagementRight::fields();
}

QString DeviceBanLock::roomField(Device device)
{
    return device == Device::Camera ? QStringLiteral("limitAllVideoFlag") : QStringLiteral("limitAllAudioFlag");
}
