#pragma once

#include <QString>
#include <QStringList>

class Room;
class User;

// The room-wide "No videos" and "No sound" of the room's managers (the room's
// `limitAllVideoFlag` / `limitAllAudioFlag` at 1): the server then pauses the camera (the
// microphone) of everyone without the management right and refuses to resume it. For such a
// signed-in user her own switch of that device is locked while the ban holds, so that her click
// is not met with silence; the views show it greyed with a tip that says why.
class DeviceBanLock
{
public:
    DeviceBanLock() = delete;

    enum class Device { Camera, Microphone };

    // Whether the ban on `device` in `room` covers `self`, so that her own switch is locked.
    // False with no user or no room.
    static bool locks(const User *self, const Room *room, Device device);
    // The language key of the locked switch's tip.
    static QString tipKey(Device device);
    // What the rule reads, for the views that follow it: the signed-in user's fields, and the
    // room's field of the ban on `device`.
    static QStringList userFields();
    static QString roomField(Device device);
};
