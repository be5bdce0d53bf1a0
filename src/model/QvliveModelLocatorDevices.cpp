// The room model's choice of the camera and the set-up of the microphone it publishes with.

#include "model/QvliveModelLocator.h"

#include "platform/media/Camera.h"
#include "platform/media/MediaDevices.h"
#include "platform/media/Microphone.h"

using platform::media::MediaDevices;

bool QvliveModelLocator::judgeVideoCamera(const QString &name) const
{
    return name != camSSName();
}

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
    if (names.isEmpty()) {
        chosenIndex = -1;
    } else if (index >= 0 && index < names.size()) {
        chosen = MediaDevices::camera(index);
        if (chosen && !judgeVideoCamera(chosen->name())) {
            chosen = nullptr;
            if (const auto [position, camera] = scan(); camera) {
                chosenIndex = position;
                chosen = camera;
            }
        }
    } else if (index == -1 || index >= names.size()) {
        if (const auto [position, camera] = scan(); camera) {
            chosenIndex = position;
            chosen = camera;
        }
    }
    setCamIndex(chosenIndex);
    setCurrentCam(chosen);
    return chosen;
}

qvlive::MicrophonePtr QvliveModelLocator::getEnhancedMic(int index)
{
    const int count = int(MediaDevices::microphoneNames().size());
    // One past the last position falls back to the default microphone; beyond that, nothing.
    if (count == 0 || index < -1 || index > count)
        return nullptr;
    qvlive::MicrophonePtr mic = MediaDevices::microphone(index < count ? index : -1, true);
    if (!mic)
        mic = MediaDevices::microphone(-1, true);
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
    if (mic->enhanced()) {
        platform::media::Microphone::EnhancedOptions options;
        options.mode = QStringLiteral("fullDuplex");
        options.autoGain = false;
        options.echoPath = 128;
        options.nonLinearProcessing = false;
        mic->setEnhancedOptions(options);
    }
    setMicIndex(index);
    setCurrentMic(mic);
    return mic;
}
