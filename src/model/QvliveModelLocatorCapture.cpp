// The room model's fixed table of capture sizes, the H.264 settings of each connection and
// the rule that says whether this client has to publish its own camera.

#include "model/QvliveModelLocator.h"

#include "framework/LocalVideoPublisher.h"
#include "model/VideoAreaView.h"
#include "model/ViewRoles.h"
#include "platform/media/Camera.h"
#include "platform/media/H264Settings.h"
#include "vo/Room.h"
#include "vo/User.h"

#include <array>

namespace {

// Finds a capture width by exact match in a fixed table and takes height, neighbouring widths and
// bandwidth factor from that row. applyCaptureSize stores the requested size first, then derives
// the bandwidth from it and configures the camera if there is one. In a cluster it also asks for a
// delayed republish, which goes ahead only when checkNeedPublishMySelf finds that this client
// should be sending.
struct CaptureSize
{
    double width;
    double height;
    double bandwidthFactor;
    double up;
    double down;
};

// Rows rise by width, and up and down name the neighbouring rows: 352 steps to 640 or 320. The end
// rows point to themselves, so a new row also means changing its neighbours.
constexpr std::array<CaptureSize, 8> kCaptureSizes{{
    {160, 120, 0.5, 176, 160},
    {176, 144, 0.75, 320, 160},
    {320, 240, 1, 352, 176},
    {352, 288, 1.25, 640, 320},
    {640, 480, 2, 800, 352},
    {800, 600, 2.25, 1280, 640},
    {1280, 720, 3, 1920, 800},
    {1920, 1080, 3, 1920, 1280},
}};

// Any width outside the table.
constexpr CaptureSize kOtherSize{320, 240, 0, 320, 320};

// A null result lets the bandwidth rule tell an unknown width from a known one, which sizeOf hides
// behind its fallback row.
const CaptureSize *findSize(double width)
{
    for (const CaptureSize &size : kCaptureSizes)
        if (size.width == width)
            return &size;
    return nullptr;
}

const CaptureSize &sizeOf(double width)
{
    const CaptureSize *size = findSize(width);
    return size ? *size : kOtherSize;
}

} // namespace

int QvliveModelLocator::getDefaultVideoBandwidth(double width) const
{
    const CaptureSize *size = findSize(width);
    if (pi() != 0 || !size)
        return 0;
    // A default of 75 at width 176 gives 56.25, cut to 56. NaN and infinity become 0 because
    // converting them to int is undefined.
    const double bandwidth = defaultVideoBandwidth() * size->bandwidthFactor;
    return std::isfinite(bandwidth) ? int(bandwidth) : 0;
}

double QvliveModelLocator::getDefaultVideoModeHeight(double width)
{
    return sizeOf(width).height;
}

double QvliveModelLocator::getUpVideoModeWidth(double width)
{
    return sizeOf(width).up;
}

double QvliveModelLocator::getDownVideoModeWidth(double width)
{
    return sizeOf(width).down;
}

double QvliveModelLocator::getDefaultVideoModeWidth(double width)
{
    return sizeOf(width).width;
}

void QvliveModelLocator::renewH264Settings()
{
    setH264Settings(std::make_shared<platform::media::H264Settings>());
}

bool QvliveModelLocator::checkNeedPublishMySelf() const
{
    const auto user = currentUser();
    const auto room = currentRoom();
    if (!user || !room)
        return false;
    const double mode = room->roomMode();
    if (mode == ROOM_MODE_0()) {
        if (user->userType() == QLatin1String("isServer"))
            return true;
        // Anyone but an "isServer" user publishes only while holding the microphone.
        const auto speaker = currentMicUser();
        return speaker && speaker->id() == user->id();
    }
    if (mode == ROOM_MODE_1()) {
        const auto *area = viewRole<VideoAreaView>(uiVideoLayoutArea());
        return area && area->showsVideoUser(user->id());
    }
    return false;
}

void QvliveModelLocator::applyCaptureSize(int width, int height)
{
    setVideoModeWitdh(width);
    setVideoModeHeigth(height);
    if (const auto camera = currentCam()) {
        // The bandwidth must be renewed before setQuality reads it back.
        setVideoBandwidth(getDefaultVideoBandwidth(videoModeWitdh()));
        camera->setMode(videoModeWitdh(), videoModeHeigth(), videoModeFPS(), true);
        camera->setQuality(videoBandwidth(), videoQuality());
    }
    if (isCluster())
        republishOwnVideo();
}

void QvliveModelLocator::republishOwnVideo()
{
    LocalVideoPublisher *publisher = LocalVideoPublisher::current();
    if (!publisher || !checkNeedPublishMySelf())
        return;
    publisher->republishAfter(kRepublishDelayMs);
}
