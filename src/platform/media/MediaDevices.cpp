/*
 * Lists cameras and microphones and hands them out by index as shared objects. The chosen backend
 * decides whether names and sources come from Qt, from synthetic devices or from nowhere. A
 * request checks the index against the current names, looks in the cache, and only then builds a
 * source and wraps it. Backend, synthetic names and caches sit in one process-wide state, and
 * changing the backend empties the caches.
 */
#include "platform/media/MediaDevices.h"

#include "platform/media/Camera.h"
#include "platform/media/MediaThreads.h"
#include "platform/media/Microphone.h"
#include "platform/media/QtAudioSource.h"
#include "platform/media/QtVideoSource.h"
#include "platform/media/SyntheticAudioSource.h"
#include "platform/media/SyntheticVideoSource.h"

#include <QHash>
#include <QMediaDevices>

namespace platform::media {

namespace {

// Nothing here locks this state, so calls must not overlap between threads. The cached pointers
// keep devices alive after their last outside user has gone.
struct State
{
    MediaDevices::Backend backend = MediaDevices::Backend::System;
    QStringList syntheticCameras{QStringLiteral("Synthetic camera")};
    QStringList syntheticMicrophones{QStringLiteral("Synthetic microphone")};
    QHash<int, std::shared_ptr<Camera>> cameras;
    QHash<int, std::shared_ptr<Microphone>> microphones;
};

// Case and surrounding spaces do not matter; an unset or unknown value gives System.
MediaDevices::Backend backendFromEnvironment()
{
    const QByteArray chosen = qgetenv("CLASSROOM_MEDIA_DEVICES").trimmed().toLower();
    if (chosen == "synthetic")
        return MediaDevices::Backend::Synthetic;
    if (chosen == "refused")
        return MediaDevices::Backend::Refused;
    if (chosen == "none")
        return MediaDevices::Backend::None;
    return MediaDevices::Backend::System;
}

State &state()
{
    // The environment is read once, on first use; later changes go through setBackend().
    static State s = [] {
        State fresh;
        fresh.backend = backendFromEnvironment();
        return fresh;
    }();
    return s;
}

// Refused counts as synthetic too: its devices are listed by name, but their sources are built as
// refused.
bool synthetic()
{
    return state().backend == MediaDevices::Backend::Synthetic || state().backend == MediaDevices::Backend::Refused;
}

} // namespace

MediaDevices::Backend MediaDevices::backend()
{
    return state().backend;
}

void MediaDevices::setBackend(Backend backend)
{
    // Clearing drops only the cache's references. A caller still holding a device keeps it, while
    // the next request builds a new one for the new backend.
    state().backend = backend;
    state().cameras.clear();
    state().microphones.clear();
}

void MediaDevices::setSyntheticDevices(const QStringList &cameras, const QStringList &microphones, bool refused)
{
    setBackend(refused ? Backend::Refused : Backend::Synthetic);
    state().syntheticCameras = cameras;
    state().syntheticMicrophones = microphones;
}

QStringList MediaDevices::cameraNames()
{
    if (synthetic())
        return state().syntheticCameras;
    // With the None backend the list stays empty, which makes camera() return null.
    QStringList names;
    if (state().backend == Backend::System)
        for (const QCameraDevice &device : QMediaDevices::videoInputs())
            names.append(device.description());
    return names;
}

QStringList MediaDevices::microphoneNames()
{
    if (synthetic())
        return state().syntheticMicrophones;
    QStringList names;
    if (state().backend == Backend::System)
        for (const QAudioDevice &device : QMediaDevices::audioInputs())
            names.append(device.description());
    return names;
}

std::shared_ptr<Camera> MediaDevices::camera(int index)
{
    const QStringList names = cameraNames();
    // -1 asks for the default device; anything lower, or past the list, gives null.
    if (names.isEmpty() || index >= names.size() || index < -1)
        return nullptr;
    const int position = index < 0 ? 0 : index;
    auto &cached = state().cameras[position];
    if (cached)
        return cached;
    VideoSource *source = nullptr;
    if (synthetic()) {
        source = new SyntheticVideoSource(state().backend == Backend::Refused);
        // Moved before the Camera is built, which expects a source already on its capture thread.
        source->moveToThread(MediaThreads::next());
    } else {
        const auto devices = QMediaDevices::videoInputs();
        const QCameraDevice device = index < 0 ? QMediaDevices::defaultVideoInput() : devices.value(position);
        source = new QtVideoSource(device);     // Qt's capture session stays on this thread
    }
    cached = std::make_shared<Camera>(names[position], position, source);
    return cached;
}

std::shared_ptr<Microphone> MediaDevices::microphone(int index, bool enhanced)
{
    const QStringList names = microphoneNames();
    if (names.isEmpty() || index >= names.size() || index < -1)
        return nullptr;
    // Keeps plain and enhanced variants apart, and the default microphone apart from the first:
    // index -1 gives -2 or -1, index 0 gives 0 or 1, and index 3 gives 6 or 7.
    const int key = index * 2 + (enhanced ? 1 : 0);
    auto &cached = state().microphones[key];
    if (cached)
        return cached;
    const int position = index < 0 ? 0 : index;
    AudioSource *source = nullptr;
    if (synthetic()) {
        source = new SyntheticAudioSource(state().backend == Backend::Refused);
    } else {
        const auto devices = QMediaDevices::audioInputs();
        // The list is read again after the names, so a device may have vanished; value() then
        // gives a null device instead of reading out of range.
        source = new QtAudioSource(index < 0 ? QMediaDevices::defaultAudioInput() : devices.value(position));
    }
    // Unlike cameras, system and synthetic microphones both move to the sound thread.
    source->moveToThread(MediaThreads::sound());
    cached = std::make_shared<Microphone>(names[position], position, enhanced, source);
    return cached;
}

} // namespace platform::media
