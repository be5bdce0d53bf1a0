/*
 * Lets a permitted user change this client's capture settings from afar, or read them. A request
 * passes two gates, the addressee and then the sender's right, before its code picks a branch. A
 * numeric value is parsed once, and the branches that check a range refuse it before anything
 * changes; an accepted one goes to the model and, where it matters, on to the device in use and
 * the media settings record. In the other direction the current settings are gathered into one
 * record and dispatched as an event addressed to the requester.
 */
#include "command/handler/RemoteSettingHandlerCommand.h"

#include "command/handler/HandlerViews.h"
#include "common/UIAlert.h"
#include "event/PublishEvent.h"
#include "event/RemoteSettingEvent.h"
#include "framework/LocalVideoPublisher.h"
#include "model/ModelNeighbours.h"
#include "model/QvliveModelLocator.h"
#include "platform/events/EventDispatcher.h"
#include "platform/media/Camera.h"
#include "platform/media/MediaDevices.h"
#include "platform/media/Microphone.h"
#include "video/UIVideo.h"
#include "video/VideoView.h"
#include "view/right/UIRight.h"
#include "view/setting/ResolutionLadder.h"
#include "view/setting/UISettingWin.h"
#include "vo/Room.h"
#include "vo/User.h"

#include <QSize>

#include <cmath>
#include <limits>

namespace {

// A value read as a whole number; text that is no number reads as 0.
int intOf(const QString &text)
{
    bool ok = false;
    const double value = text.trimmed().toDouble(&ok);
    // The parser also accepts "inf" and "nan". A NaN would fail both comparisons below and reach
    // the cast, so it is turned into 0 here.
    if (!ok || !std::isfinite(value))
        return 0;
    // Clamped before the cast, because converting a double outside the range of int is undefined.
    // "1e12" becomes the largest int, which the range checks of the callers then refuse.
    if (value >= double(std::numeric_limits<int>::max()))
        return std::numeric_limits<int>::max();
    if (value <= double(std::numeric_limits<int>::min()))
        return std::numeric_limits<int>::min();
    // The fraction is cut off towards zero: "2.9" gives 2 and "-0.5" gives 0.
    return int(value);
}

bool within(int value, int min, int max)
{
    return value >= min && value <= max;
}

// The ranges of the numeric codes whose values are taken as they come. Buffer times are in
// tenths of a second.
constexpr int kMaxQuality = 100;
// Text that is no number is read as 0 and so falls below this minimum: an unreadable rate is
// refused.
constexpr int kMinAudioRate = 1;
constexpr int kMaxAudioRate = 44;
constexpr int kMaxEncodeQuality = 10;
constexpr int kMaxBufferTenths = 100;

// Writes the named values into the media settings record when there is one.
void store(const QList<std::pair<QString, platform::Value>> &values)
{
    QvliveModelLocator::getInstance()->writeMediaSettings(values);
}

// Pauses (false) or resumes (true) the own video or audio and tells the room.
void applyPublishing(bool video, bool on)
{
    auto *model = QvliveModelLocator::getInstance();
    // Read anew at each call, because the consent dialog may be answered long after the request,
    // when nobody may be signed in any more.
    const auto self = model->currentUser();
    if (!self)
        return;
    // The publish flag counts the other way round from the device flag: resuming the camera sets
    // publishVideoFlag to 0 and hasCamera to 1, pausing it sets 1 and 0.
    const double flag = on ? 0 : 1;
    if (video) {
        self->setPublishVideoFlag(flag);
        self->setHasCamera(on ? 1 : 0);
    } else {
        self->setPublishAudioFlag(flag);
        self->setHasMic(on ? 1 : 0);
    }
    store({{video ? QStringLiteral("publishVideoFlag") : QStringLiteral("publishAudioFlag"), flag}});
    // Only the kind of event is passed here, so the user's flags and the settings record must hold
    // the new state before this call.
    model->announcePublishing(video ? PublishEvent::PUBLISH_VIDEO_EVENT : PublishEvent::PUBLISH_AUDIO_EVENT);
}

QString numberText(double value)
{
    return platform::Value(value).toString();
}

} // namespace

QSize RemoteSettingHandlerCommand::resolution(int value)
{
    // A remote request reaches the ladder's rows up to 1280 x 720; the largest size stays the
    // participant's own choice. Any other value gives the ladder's fallback.
    constexpr int kRemoteRows = 7;
    // Row 6 is the last one a request can reach; 7 and -3 both turn into -1 and end at the
    // fallback size.
    return ResolutionLadder::at(value >= 0 && value < kRemoteRows ? value : -1);
}

qvlive::UserPtr RemoteSettingHandlerCommand::allowedSender(const platform::Value &record, const QString &senderID) const
{
    // The identity is settled first: a sender that neither the user list nor an administrator's
    // stamp vouches for is refused, whatever the microphone limit says.
    const auto asking = sender(record, senderID);
    if (!asking)
        return nullptr;
    // The presenter, administrators and assistants reach the cells' microphone switches; so
    // does the user at the own cell while the room limits microphones.
    if (manages(asking) || (senderID == selfId() && m_model->hugMicLimitAudio() != 0))
        return asking;
    // A known user without the right ends here, and so does this client's own user while the
    // microphone limit is 0.
    return nullptr;
}

void RemoteSettingHandlerCommand::execute(const platform::events::EventPtr &event)
{
    // The record's two identifiers have different roles: settingUserID is who asks, userID is
    // whose client must act. Missing text reads as empty, so a record without an addressee is
    // dropped.
    const platform::Value data = record(event);
    const QString code = text(data, QStringLiteral("settingCode"));
    const QString senderID = text(data, QStringLiteral("settingUserID"));
    const QString value = text(data, QStringLiteral("settingValue"));
    const QString userID = text(data, QStringLiteral("userID"));
    // Only a request for this client's user, from someone allowed to ask.
    if (userID.isEmpty() || userID != selfId())
        return;
    const auto asking = allowedSender(data, senderID);
    if (!asking)
        return;

    using platform::media::MediaDevices;
    // Parsed for every code, though the switches and the settings requests below use the text
    // itself.
    const int number = intOf(value);
    if (code == QLatin1String("camChange")) {
        // The bounds follow the devices present now: two cameras allow -1 to 1, and with none only
        // -1 passes.
        if (within(number, -1, int(MediaDevices::cameraNames().size()) - 1))
            m_model->chagePublishCamera(number);
    } else if (code == QLatin1String("micChange")) {
        if (!within(number, -1, int(MediaDevices::microphoneNames().size()) - 1))
            return;
        // The order matters: the microphone is fetched by the index the model holds, and the
        // stream is published again only after that, so that it goes out with the new device.
        // Publishing is skipped while the own stream is not needed.
        m_model->setMicIndex(number);
        m_model->getEnhancedMic(m_model->micIndex());
        if (m_model->checkNeedPublishMySelf())
            if (LocalVideoPublisher *publisher = HandlerViews::localVideo())
                publisher->publishStream();
        store({{QStringLiteral("micIndex"), m_model->micIndex()}});
    } else if (code == QLatin1String("videoResolution")) {
        changeResolution(number);
    } else if (code == QLatin1String("qChange")) {
        if (!within(number, 0, kMaxQuality))
            return;
        // The model is set first because the camera is given its bandwidth and quality together,
        // both read from there. Without a current camera the value is still kept in the model and
        // the record.
        m_model->setVideoQuality(number);
        if (const auto camera = m_model->currentCam())
            camera->setQuality(m_model->videoBandwidth(), m_model->videoQuality());
        store({{QStringLiteral("videoQuality"), m_model->videoQuality()}});
    } else if (code == QLatin1String("vsaChange")) {
        // Checked after the fraction is cut off, so "0.7" passes as 0 while "2" is refused.
        if (!within(number, 0, 1))
            return;
        m_model->setVsa(number);
        store({{QStringLiteral("vsa"), m_model->vsa()}});
    } else if (code == QLatin1String("arChange")) {
        if (!within(number, kMinAudioRate, kMaxAudioRate))
            return;
        // Kept in the model even when no microphone is in use; a current one takes the new rate at
        // once.
        m_model->setAudioRate(number);
        if (const auto mic = m_model->currentMic())
            mic->setRate(m_model->audioRate());
        store({{QStringLiteral("audioRate"), m_model->audioRate()}});
    } else if (code == QLatin1String("eqChange")) {
        if (!within(number, 0, kMaxEncodeQuality))
            return;
        m_model->setEncodeQuality(number);
        if (const auto mic = m_model->currentMic())
            mic->setEncodeQuality(m_model->encodeQuality());
        store({{QStringLiteral("encodeQuality"), m_model->encodeQuality()}});
    } else if (code == QLatin1String("btChange")) {
        if (!within(number, 0, kMaxBufferTenths))
            return;
        // The model keeps the tenths as sent, while the playing view is given the converted value.
        // With no panel or no small view, only the model changes.
        m_model->setBufferTime(number);
        if (UIRight *right = HandlerViews::right())
            if (VideoView *video = right->serverVideoView()->minVideo())
                video->setBufferTime(Room::bufferSeconds(m_model->bufferTime()));
    } else if (code == QLatin1String("pVideoChange") || code == QLatin1String("pAudioChange")) {
        // The answer to the dialog below captures just this flag, by value, so it may come after
        // this command is gone.
        const bool video = code == QLatin1String("pVideoChange");
        // Only the exact text "true" asks to switch on. Anything else, empty text included, pauses
        // at once without a question, since pausing needs no consent.
        if (value != QLatin1String("true")) {
            applyPublishing(video, false);
            return;
        }
        // Nobody switches this user's camera or microphone on from afar without the user's yes.
        UIAlert::showYesAndNo(
            ModelNeighbours::langs(video ? QStringLiteral("RemoteSettingHandlerCommand_AskOpenCamera")
                                         : QStringLiteral("RemoteSettingHandlerCommand_AskOpenMicrophone"),
                                   {asking->name()}),
            QString(), [video] { applyPublishing(video, true); }, {}, 0, true, false);
    } else if (code == QLatin1String("bandwidthModeChange")) {
        if (UIRight *right = HandlerViews::right())
            right->setBandwidthMode(value == QLatin1String("true"));
    } else if (code == QLatin1String("getSetting")) {
        // The value is not interpreted here; it goes back unchanged in the answer.
        getSetting(senderID, value, userID);
    } else if (code == QLatin1String("setDefault")) {
        // Defaults are applied by the settings window itself, so without one nothing is reset and
        // no answer is sent.
        if (auto *settings = qobject_cast<UISettingWin *>(m_model->uiSettingWin().data())) {
            settings->setDefault();
            // Sent after the reset, so the requester sees the settings the reset left behind.
            getSetting(senderID, value, userID);
        }
    }
}

void RemoteSettingHandlerCommand::changeResolution(int value)
{
    const QSize size = resolution(value);
    m_model->applyCaptureSize(size.width(), size.height());
    // Stores the size the model holds after applying it, not the size asked for.
    store({{QStringLiteral("videoModeWitdh"), m_model->videoModeWitdh()},
           {QStringLiteral("videoModeHeigth"), m_model->videoModeHeigth()}});
    // A settings window that exists is filled again, so that it does not go on showing the former
    // size.
    if (auto *settings = qobject_cast<UISettingWin *>(m_model->uiSettingWin().data()))
        settings->initValue();
}

void RemoteSettingHandlerCommand::getSetting(const QString &settingUserID, const QString &settingValue,
                                             const QString &userID)
{
    using platform::media::MediaDevices;
    // May be null, since this method is public and can be called without the checks in execute;
    // the user's flags are then sent as 0.
    const auto self = m_model->currentUser();

    QStringList cameras;
    const QStringList cameraNames = MediaDevices::cameraNames();
    // Each entry is "name|position". A camera that cannot be obtained is left out, but the others
    // keep their device positions: if the second of three fails, the list ends in 0 and 2, and
    // those numbers still fit a later "camChange".
    for (int position = 0; position < cameraNames.size(); ++position)
        if (const auto camera = MediaDevices::camera(position))
            cameras << camera->name() + QLatin1Char('|') + QString::number(position);
    // The system default leads the list as -1, the one negative index that "micChange" accepts.
    QStringList microphones{ModelNeighbours::lang(QStringLiteral("UISettingWin_SystemDefaultMicrophone"))
                            + QStringLiteral("|-1")};
    const QStringList microphoneNames = MediaDevices::microphoneNames();
    for (int position = 0; position < microphoneNames.size(); ++position)
        microphones << microphoneNames.at(position) + QLatin1Char('|') + QString::number(position);
    // Each line becomes "title|rtmp|userID|rtmptVideo"; the order of the four parts is part of the
    // format.
    QStringList lines;
    for (const platform::Value &line : m_model->lineList()->items())
        lines << QStringList{text(line, QStringLiteral("title")), text(line, QStringLiteral("rtmp")), userID,
                             m_model->rtmptVideo()}
                     .join(QLatin1Char('|'));

    // Some values are sent as text and others as numbers, so changing the form of a key changes
    // what the requester receives.
    platform::Value settings = platform::Value::object();
    settings.set(QStringLiteral("videoModeWitdh"), QString::number(m_model->videoModeWitdh()));
    settings.set(QStringLiteral("videoQuality"), QString::number(m_model->videoQuality()));
    settings.set(QStringLiteral("ssQuality"), QString::number(m_model->ssQuality()));
    settings.set(QStringLiteral("camHWQuality"), QString::number(m_model->camHWQuality()));
    settings.set(QStringLiteral("audioRate"), QString::number(m_model->audioRate()));
    settings.set(QStringLiteral("encodeQuality"), QString::number(m_model->encodeQuality()));
    settings.set(QStringLiteral("audioGain"), QString::number(m_model->audioGain()));
    settings.set(QStringLiteral("bufferTime"), numberText(m_model->bufferTime()));
    settings.set(QStringLiteral("soundVolume"), numberText(m_model->soundVolume()));
    settings.set(QStringLiteral("publishVideoFlag"), numberText(self ? self->publishVideoFlag() : 0));
    settings.set(QStringLiteral("publishAudioFlag"), numberText(self ? self->publishAudioFlag() : 0));
    // Written as the same words that the "bandwidthModeChange" branch compares with.
    settings.set(QStringLiteral("bandwidthMode"), m_model->cbBandwidthMode() ? QStringLiteral("true") : QStringLiteral("false"));
    settings.set(QStringLiteral("avHardwareDisable"), self ? self->avHardwareDisable() : 0.0);
    settings.set(QStringLiteral("pi"), m_model->pi());
    settings.set(QStringLiteral("vsa"), m_model->vsa());
    settings.set(QStringLiteral("camIndex"), m_model->camIndex());
    settings.set(QStringLiteral("micIndex"), m_model->micIndex());
    settings.set(QStringLiteral("micCodec"), m_model->micCodec());
    settings.set(QStringLiteral("muted"), m_model->judgeMuted() ? 1 : 0);
    settings.set(QStringLiteral("uid"), userID);
    settings.set(QStringLiteral("ssCameraFlag"), QStringLiteral("0"));
    // Three separators are nested: the bar inside an entry, the comma between devices and the at
    // sign between lines.
    settings.set(QStringLiteral("camNames"), cameras.join(QLatin1Char(',')));
    settings.set(QStringLiteral("micNames"), microphones.join(QLatin1Char(',')));
    settings.set(QStringLiteral("remoteLines"), lines.join(QLatin1Char('@')));

    auto answer = std::make_shared<RemoteSettingEvent>(RemoteSettingEvent::REMOTE_SETTING_EVENT);
    answer->settingCode = QStringLiteral("setSetting");
    // The two identifiers change places: a request from A to B is answered with settingUserID B
    // and userID A, because userID names the addressee.
    answer->settingUserID = userID;
    answer->settingValue = settingValue;
    answer->userID = settingUserID;
    answer->settingObject = settings;
    platform::events::EventDispatcher::instance().dispatchEvent(answer);
}
