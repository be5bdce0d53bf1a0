#pragma once

#include <QStringList>

#include <memory>

namespace platform::media {

class Camera;
class Microphone;

// The cameras and microphones the client can use, by position in their lists, from one of
// these backends:
//   system     the machine's devices through Qt Multimedia (the default);
//   synthetic  one test-pattern camera and one tone microphone, for tests and for the demo on
//              machines without devices;
//   refused    the synthetic devices, refused by the user (muted, they never give anything);
//   none       no devices at all.
// The environment variable CLASSROOM_MEDIA_DEVICES picks the backend at start; tests pick it
// (and the device names) in code. A device asked for twice is the same object.
class MediaDevices
{
public:
    enum class Backend { System, Synthetic, Refused, None };

    static Backend backend();
    static void setBackend(Backend backend);
    // Synthetic devices under these names (tests of device choice).
    static void setSyntheticDevices(const QStringList &cameras, const QStringList &microphones, bool refused = false);

    static QStringList cameraNames();
    static QStringList microphoneNames();
    // The device at `index` (-1: the default one); null when there is none.
    static std::shared_ptr<Camera> camera(int index);
    static std::shared_ptr<Microphone> microphone(int index, bool enhanced);
};

} // namespace platform::media
