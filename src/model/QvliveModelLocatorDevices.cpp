// The room model's choice and set-up of the camera and the microphone it publishes with, the
// privacy check of the browser page and the switch of the published camera.

#include "model/QvliveModelLocator.h"

#include "framework/LocalVideoPublisher.h"
#include "model/ModelNeighbours.h"
#include "platform/media/Camera.h"
#include "platform/media/MediaDevices.h"
#include "platform/media/Microphone.h"
#include "vo/User.h"

using platform::media::MediaDevices;

qvlive::CameraPtr QvliveModelLocator::getCamera(int index)
{
    const QStringList names = MediaDevices::cameraNames();
    // The first camera of the list that is not the screen-capture camera.
    const auto scan = [&]() -> std::pair<int, qvlive::CameraPtr> {
        for (int position = 0; position < names.size(); ++position)
            if (judgeVideoCamera(names.at(position)))
                return {position, MediaDevices::camera(position)};
        return {-1, nullptr};
    };

    int chosenIndex = index;
    qvlive::CameraPtr chosen;
    if (index == -1 || (index >= 0 && index < names.size()) || (index >= names.size() && !names.isEmpty())) {
        bool wantScan = index == -1 || index >= names.size();
        if (!wantScan) {
            chosen = MediaDevices::camera(index);
            // A camera the platform cannot give ends the choice; the screen-capture camera
            // sends it on to the scan.
            wantScan = chosen && !judgeVideoCamera(chosen->name());
            if (wantScan)
                chosen = nullptr;
        }
        if (wantScan) {
            const auto [position, camera] = scan();
            if (camera) {
                chosenIndex = position;
                chosen = camera;
            }
        }
    } else {
        // No camera at all (or a negative position other than -1).
        chosenIndex = names.isEmpty() ? -1 : index;
    }
    setCamIndex(chosenIndex);
    setCurrentCam(chosen);
    return chosen;
}

bool QvliveModelLocator::judgeVideoCamera(const QString &name) const
{
    return name != camSSName();
}

QString QvliveModelLocator::selectOtherCamera(const QString &name) const
{
    return ModelNeighbours::langs(name == camSSName() ? QStringLiteral("UISettingWin_ShareScreenCamera")
                                                      : QStringLiteral("UISettingWin_HandwriteCamera"),
                                  {name});
}

qvlive::MicrophonePtr QvliveModelLocator::getEnhancedMic(int index)
{
    const int count = int(MediaDevices::microphoneNames().size());
    // Positions run from -1 (the system default) to count - 1. One past the last (the last
    // microphone, since unplugged) takes the default one below; anything else is refused here
    // rather than being handed to the platform.
    if (count == 0 || index < -1 || index > count)
        return nullptr;
    qvlive::MicrophonePtr mic = MediaDevices::microphone(-1, true);
    if (mic) {
        if (index != -1) {
            mic = MediaDevices::microphone(index, true);
            if (!mic)
                mic = MediaDevices::microphone(-1, true);
        }
    } else {
        mic = MediaDevices::microphone(index, false);
        if (!mic)
            mic = MediaDevices::microphone(-1, false);
    }
    if (!mic)
        return nullptr;

    mic->setUseEchoSuppression(true);
    using platform::media::AudioCodec;
    const AudioCodec codec = platform::media::AudioCodecInfo::fromName(micCodec());
    mic->setCodec(codec);
    if (codec == AudioCodec::Nellymoser) {
        mic->setRate(audioRate());
    } else if (codec == AudioCodec::Speex) {
        mic->setEncodeQuality(encodeQuality());
        mic->setFramesPerPacket(2);
        mic->setNoiseSuppressionLevel(DEFAULT_NOISE_SUPPRESSION_LEVEL());
    }
    mic->setSilenceLevel(silenceLevel(), 2000);
    mic->setGain(audioGain());
    if (mic->enhanced())
        mic->setEnhancedOptions(platform::media::Microphone::EnhancedOptions{});
    setMicIndex(index);
    setCurrentMic(mic);
    return mic;
}

bool QvliveModelLocator::judgeMuted() const
{
    if (currentPlatform() != QLatin1String("0"))
        return false;
    const bool cameraRefused = [] {
        if (MediaDevices::cameraNames().isEmpty())
            return false;
        const auto camera = MediaDevices::camera(0);
        return camera && camera->muted();
    }();
    const bool micRefused = [] {
        if (MediaDevices::microphoneNames().isEmpty())
            return false;
        const auto mic = MediaDevices::microphone(-1, true);
        return mic && mic->muted();
    }();
    return cameraRefused || micRefused;
}

void QvliveModelLocator::chagePublishCamera(int index)
{
    setCamIndex(index);
    getCamera(camIndex());
    if (checkNeedPublishMySelf()) {
        if (LocalVideoPublisher *publisher = LocalVideoPublisher::current())
            publisher->publishStream();
        if (const auto self = currentUser())
            rePlayVideo(self->id());
    }
    writeMediaSettings({{QStringLiteral("camIndex"), camIndex()}});
}
