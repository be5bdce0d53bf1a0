// Publishing toggles and their announcement, the camera and microphone choice, and the
// remote settings with their sender check, value ranges and the user's consent.
#include "command/handler/RoomLogicViewsFixture.h"

#include "command/handler/PublishHandlerCommand.h"
#include "command/handler/RemoteSettingHandlerCommand.h"
#include "common/ShareObjUtil.h"
#include "event/PublishEvent.h"
#include "event/RemoteSettingEvent.h"
#include "platform/media/Camera.h"
#include "platform/media/Microphone.h"
#include <QStackedWidget>
#include "video/UIVideo.h"
#include "video/UIVideoListItem.h"
#include "video/layout/UIVideoLayoutArea.h"
#include "video/layout/UIVideosLayoutArea.h"
#include "video/layout/VideoLayoutGrid.h"
#include "video/VideoView.h"
#include "view/setting/UISettingWin.h"

using platform::Value;
using platform::media::AudioCodec;

// Drives the model's publishing methods and the two handler commands in a test room, then checks
// the user records, the event payloads, the number of publisher calls and the players. The publish
// flags run against intuition throughout: 0 means the camera or microphone is sending, 1 means it
// is paused. Events are checked through lists that capture() hands back before the action and that
// fill as events arrive. RemoteSettingTest builds on PublishingTest, so both work with the same
// user list and differ in the stored settings and the request helpers.
class PublishingTest : public RoomViewsTest
{
protected:
    void SetUp() override
    {
        RoomViewsTest::SetUp();
        // Administrators are in no user list; an assistant is a listed participant with
        // management rights.
        Value assistant = userRecord("asst", "cs");
        assistant.set(QStringLiteral("roomAdmin"), 1);
        // The sender checks further down depend on exactly who is listed here: u1 is the own user,
        // u2 a plain participant, p the presenter and asst the assistant. Ids such as "adm",
        // "ghost" and "u3" have to stay out of this list, or the cases that use them would no
        // longer test an unlisted user.
        setUsers({userRecord("u1", "c1"), userRecord("u2", "c2"), userRecord("p", "cp", "isServer"), assistant});
    }
};

TEST_F(PublishingTest, TogglesEndAtZeroOrOneAndAnnounceTheOwnRecord)
{
    withRoomView();
    room->setRoomMode(0);
    // The capture covers video announcements only, so the audio toggle at the end of the test
    // doesn't count towards the three expected events.
    const auto sent = capture(PublishEvent::PUBLISH_VIDEO_EVENT);
    struct Case { double before; double after; };
    // NaN stands for a flag that was never set. It has to end at 0 like a paused camera, because a
    // plain 1 - flag would leave it NaN and the comparison with 0 would fail.
    for (const Case &c : {Case{1, 0}, Case{0, 1}, Case{qvlive::nan(), 0}}) {
        self->setPublishVideoFlag(c.before);
        model->setPublishVideo();
        EXPECT_EQ(self->publishVideoFlag(), c.after) << c.before;
        // The event has to carry the flag as it is after the toggle. With a start value of 1 both
        // the own record and the announced copy read 0.
        EXPECT_EQ(std::static_pointer_cast<PublishEvent>(sent->last())->user.get(QStringLiteral("publishVideoFlag")).toNumber(), c.after);
    }
    EXPECT_EQ(sent->size(), 3);
    // A participant who is not on stage announces without publishing; the presenter publishes.
    EXPECT_EQ(publisher.published, 0);
    // Only the role changes here, and the next toggle moves the publisher's count from 0 to 1. The
    // three video toggles before it announced themselves but left the count at 0.
    self->setUserType(QStringLiteral("isServer"));
    model->setPublishAudio();
    EXPECT_EQ(self->publishAudioFlag(), 1);
    EXPECT_EQ(publisher.published, 1);
}

TEST_F(PublishingTest, AnnouncementsUpdateThePresenterOrTheSpeakerWithoutRestartingTheirStreams)
{
    withRight();
    withStage();
    const auto presenter = userOf(userRecord("p", "cp", "isServer"));
    const auto speaker = userOf(userRecord("u2", "c2"));
    model->setCurrentServerUser(presenter);
    model->setCurrentMicUser(speaker);
    right->serverVideoView()->setUser(presenter);
    // The baseline is read after setUser(), which already starts the player. Counting from zero
    // instead would take that start for a restart caused by the announcement.
    const int panelPlays = right->serverVideoView()->minVideo()->playCount();    // the panel's own start
    room->setRoomMode(0);

    Value announced = userRecord("p", "cp", "isServer");
    announced.set(QStringLiteral("publishAudioFlag"), 1);
    runHandler<PublishHandlerCommand>(QStringLiteral("publishAudioHandlerEvent"), record({{"user", announced}}));
    // The announcement names "p", so the presenter's record and the list entry of the same id
    // follow it, while the speaker's flag stays 0. A change of both would mean that the record is
    // no longer chosen by id.
    EXPECT_EQ(presenter->publishAudioFlag(), 1);
    EXPECT_EQ(speaker->publishAudioFlag(), 0);
    EXPECT_EQ(listed("p").get(QStringLiteral("publishAudioFlag")).toNumber(), 1);
    EXPECT_EQ(right->serverVideoView()->minVideo()->playCount(), panelPlays);

    room->setRoomMode(1);
    // The user is put into cell 1 before the announcement, so that the stage's own copy of the
    // record can be checked next to the speaker's record. Both have to show the new flag.
    stage->addVideoUser(record({{"id", "u2"}, {"videoIndex", 1}}));
    Value other = userRecord("u2", "c2");
    other.set(QStringLiteral("publishVideoFlag"), 1);
    runHandler<PublishHandlerCommand>(QStringLiteral("publishVideoHandlerEvent"), record({{"user", other}}));
    EXPECT_EQ(speaker->publishVideoFlag(), 1);
    EXPECT_EQ(presenter->publishVideoFlag(), 0);
    EXPECT_EQ(cellRecord(*stage, 1)->publishVideoFlag(), 1);
    // True goes with a flag of 1 here, so it tells that the camera is paused and not that there is
    // a picture. For "u3", who is neither listed nor on the stage, the answer is false.
    EXPECT_TRUE(model->getVideoFlag(QStringLiteral("u2")));
    EXPECT_FALSE(model->getVideoFlag(QStringLiteral("u3")));
}

// A participant's camera paused and resumed (a room-wide ban and its lift, or her own switch) and
// her microphone switched: the cell that shows her on the stage or the wall follows the camera's
// flag (no picture while it is paused, the picture again once it is back) and never starts her
// stream again, so her sound and her picture play on through every switch.
TEST_F(PublishingTest, ASwitchNeverRestartsTheParticipantsCellOnTheStageAndTheWall)
{
    withStage();
    withWall();
    struct Step { const char *type; const char *flag; double value; bool picture; };
    // The order matters, since each step starts from the state the last one left. The second step
    // repeats the first and must change nothing; the microphone steps come once with the picture
    // off and once with it on, and must leave it as it is both times.
    const Step steps[] = {{"publishVideoHandlerEvent", "publishVideoFlag", 1, false},
                          {"publishVideoHandlerEvent", "publishVideoFlag", 1, false},
                          {"publishAudioHandlerEvent", "publishAudioFlag", 1, false},
                          {"publishVideoHandlerEvent", "publishVideoFlag", 0, true},
                          {"publishAudioHandlerEvent", "publishAudioFlag", 0, true},
                          {"publishAudioHandlerEvent", "publishAudioFlag", 1, true}};
    // Mode 1 is checked on the stage and mode 2 on the wall, with the same steps and the same
    // expectations.
    for (const double mode : {1.0, 2.0}) {
        room->setRoomMode(mode);
        VideoLayoutArea &area = mode == 1 ? static_cast<VideoLayoutArea &>(*stage) : *wall;
        area.addUser(record({{"id", "u2"}, {"videoIndex", 1}}));
        // The player is fetched once and used through all the steps, so the test also relies on
        // the cell keeping its player while announcements come in.
        const VideoView *player = area.selectedLayout()->getUIVideoListItem(1)->minVideo();
        // This record lives outside the step loop and gathers the flags: when the fourth step sets
        // video back to 0, audio is still 1 from the third. Each announcement therefore carries
        // both switches as they stand.
        Value announced = userRecord("u2", "c2");
        for (const Step &step : steps) {
            // The count is read again before each step, so a failure points to the very switch
            // that restarted the stream.
            const int plays = player->playCount();
            announced.set(QString::fromLatin1(step.flag), step.value);
            runHandler<PublishHandlerCommand>(QString::fromLatin1(step.type), record({{"user", announced}}));
            const auto shown = cellRecord(area, 1);
            const bool video = QLatin1String(step.flag) == QLatin1String("publishVideoFlag");
            EXPECT_EQ(video ? shown->publishVideoFlag() : shown->publishAudioFlag(), step.value);
            EXPECT_EQ(player->playCount(), plays) << step.flag << " " << step.value << " in mode " << mode;
            EXPECT_EQ(player->showVideo(), step.picture) << step.flag << " " << step.value << " in mode " << mode;
        }
        EXPECT_EQ(area.selectedLayout()->getUIVideoListItem(1)->bgVideoStack()->currentIndex(), 0);
        // Empties the area before the next mode places the same user at the same index.
        area.removeAllUsers();
    }
}

TEST_F(PublishingTest, AnAnnouncementOfTheOwnRecordByTheServerIsTakenInAndPublished)
{
    // The server pauses the own camera (a room-wide ban): the record follows and the publisher
    // sends without it; the echo of the user's own click publishes nothing more.
    withRoomView();
    room->setRoomMode(0);
    self->setUserType(QStringLiteral("isServer"));
    // Starting from the own record keeps every other field equal, so the flag set below is the
    // only difference the handler can react to.
    Value paused = self->toEventValue();
    paused.set(QStringLiteral("publishVideoFlag"), 1);
    runHandler<PublishHandlerCommand>(QStringLiteral("publishVideoHandlerEvent"), record({{"user", paused}}));
    EXPECT_EQ(self->publishVideoFlag(), 1);
    EXPECT_EQ(publisher.published, 1);
    // The same record again differs in nothing from what the first notice left behind, so the
    // publisher's count has to stay at 1.
    runHandler<PublishHandlerCommand>(QStringLiteral("publishVideoHandlerEvent"), record({{"user", paused}}));
    EXPECT_EQ(publisher.published, 1);
    // Taken from the record after the pause, so it still holds a video flag of 1 until that is set
    // to 0 below. One announcement that sets both flags publishes once, which brings the count
    // from 1 to 2.
    Value resumed = self->toEventValue();
    resumed.set(QStringLiteral("publishAudioFlag"), 0);
    resumed.set(QStringLiteral("publishVideoFlag"), 0);
    runHandler<PublishHandlerCommand>(QStringLiteral("publishVideoHandlerEvent"), record({{"user", resumed}}));
    EXPECT_EQ(self->publishVideoFlag(), 0);
    EXPECT_EQ(publisher.published, 2);
}

TEST_F(PublishingTest, TheAnswerToAnEarlierOwnSwitchLeavesALaterOneAlone)
{
    // Off and on again before the room answers: the echo of the switch off comes while the one
    // on is still on its way, and the own camera stays on, in the own record and in every copy
    // of it here (the own list entry, the own cell). A room-wide ban that comes when nothing is
    // awaited is taken in, and so is the room's answer after one that crossed a switch.
    withRoomView();
    room->setRoomMode(2);
    room->setVideosLayout(QStringLiteral("4"));
    withWall();
    setUsers({self->toEventValue(), userRecord("u2", "c2")});
    Value ownCell = self->toEventValue();
    ownCell.set(QStringLiteral("videoIndex"), 1);
    // The wall's cells are filled from this list, so the item with its videoIndex has to be in
    // place before changeVideosLayout() runs.
    model->videoList()->setItems({ownCell});
    wall->changeVideosLayout();
    // Stops the test here if the own cell is missing, because ownCopies below dereferences its
    // record without a check.
    ASSERT_TRUE(cellRecord(*wall, 1));
    model->setRed5NetConnection(std::make_shared<platform::net::NetConnection>());
    self->setPublishVideoFlag(0);
    // Plays a notice from the room about the own user. It is built from the current record with
    // only the video flag replaced, so audio and the other fields never differ by accident.
    const auto notice = [this](double flag) {
        Value user = self->toEventValue();
        user.set(QStringLiteral("publishVideoFlag"), flag);
        runHandler<PublishHandlerCommand>(QStringLiteral("publishVideoHandlerEvent"), record({{"user", user}}));
    };
    // Reads the flag afresh from the two copies outside the own record, the list entry first and
    // the wall cell second. They could be overwritten by a late echo even when the own record is
    // protected.
    const auto ownCopies = [&] {
        return QList<double>{listed(self->id()).get(QStringLiteral("publishVideoFlag")).toNumber(),
                             cellRecord(*wall, 1)->publishVideoFlag()};
    };
    // The flag goes 0, 1, 0 and two answers are now owed. The notice of 1 answers the first switch
    // and is passed over, since another answer is still to come; the notice of 0 answers the
    // second. After that nothing is owed, so the next notice of 1 counts as a decision of the room
    // and is taken in.
    model->setPublishVideo();
    model->setPublishVideo();
    notice(1);
    EXPECT_EQ(self->publishVideoFlag(), 0);
    EXPECT_EQ(ownCopies(), (QList<double>{0, 0}));
    notice(0);
    EXPECT_EQ(self->publishVideoFlag(), 0);
    EXPECT_EQ(ownCopies(), (QList<double>{0, 0}));
    notice(1);      // the ban
    EXPECT_EQ(self->publishVideoFlag(), 1);

    // The ban crosses a switch on, which the room then refuses with the flag it keeps.
    model->setPublishVideo();
    // The switch has put the flag back to 0 with a single answer owed, and this notice of 1 takes
    // effect at once. That differs from the first sequence, where the same notice left a second
    // answer outstanding. The room's real answer, which comes next with the same value, must not
    // disturb the result.
    notice(1);
    EXPECT_EQ(self->publishVideoFlag(), 1);
    notice(1);
    EXPECT_EQ(self->publishVideoFlag(), 1);

    // Answers lost with a connection are owed no longer once the next one is up.
    model->setPublishVideo();
    model->setPublishVideo();
    // The two switches took the flag from 1 to 0 and back to 1, with two answers owed. Without
    // forget() the notice of 0 would pass for the first of them and be skipped, and the flag would
    // stay 1.
    model->ownSwitchAnswers().forget();
    notice(0);
    EXPECT_EQ(self->publishVideoFlag(), 0);
}

TEST_F(PublishingTest, CameraChoiceSkipsTheScreenCaptureCamera)
{
    model->setCamSSName(QStringLiteral("screen"));
    struct Case { QStringList cameras; int index; QString chosen; int camIndex; };
    // The expected index is a position in the full device list, with the screen camera counted: in
    // {"screen", "cam"} the request for 5 ends at "cam" with index 1. When only the screen camera
    // is there no camera is chosen, and the index stays at the requested 0 or -1; with no device
    // at all it becomes -1.
    const Case cases[] = {
        {{"cam", "screen"}, 1, "cam", 0},
        {{"cam", "screen"}, -1, "cam", 0},
        {{"screen", "cam"}, 5, "cam", 1},
        {{"screen"}, 0, QString(), 0},
        {{"screen"}, -1, QString(), -1},
        {{}, 3, QString(), -1},
        {{"a", "b"}, 1, "b", 1},
    };
    for (const Case &c : cases) {
        devices.set(c.cameras);
        const auto camera = model->getCamera(c.index);
        // A null camera is a valid outcome and is compared as an empty name, which matches the
        // cases that expect no choice.
        EXPECT_EQ(camera ? camera->name() : QString(), c.chosen) << c.cameras.join(',').toStdString() << c.index;
        EXPECT_EQ(model->camIndex(), c.camIndex) << c.cameras.join(',').toStdString() << c.index;
        EXPECT_EQ(model->currentCam(), camera);
    }
}

TEST_F(PublishingTest, MicrophoneSetUpWithItsCodecAndBounds)
{
    devices.set({}, {"m0", "m1"});
    struct Case { QString codec; AudioCodec expected; };
    // An empty codec name has to give Speex, the same as "SPEEX". The packet and noise settings
    // are checked for Speex alone, while echo suppression and the silence timeout must hold for
    // each codec.
    for (const Case &c : {Case{"", AudioCodec::Speex}, Case{"SPEEX", AudioCodec::Speex}, Case{"NELLYMOSER", AudioCodec::Nellymoser},
                          Case{"PCMA", AudioCodec::G711ALaw}, Case{"PCMU", AudioCodec::G711MuLaw}}) {
        model->setMicCodec(c.codec);
        const auto mic = model->getEnhancedMic(1);
        ASSERT_TRUE(mic);
        EXPECT_EQ(mic->codec(), c.expected) << c.codec.toStdString();
        EXPECT_TRUE(mic->useEchoSuppression());
        EXPECT_EQ(mic->silenceTimeout(), 2000);
        if (c.expected == AudioCodec::Speex) {
            EXPECT_EQ(mic->framesPerPacket(), 2);
            EXPECT_EQ(mic->noiseSuppressionLevel(), -30);
        }
    }
    EXPECT_EQ(model->micIndex(), 1);
    ASSERT_TRUE(model->currentMic()->enhanced());
    EXPECT_EQ(model->currentMic()->enhancedOptions().echoPath, 128);
    EXPECT_EQ(model->currentMic()->enhancedOptions().mode, QStringLiteral("fullDuplex"));

    // Beyond one past the last position is refused: nothing changes.
    const auto kept = model->currentMic();
    // With two microphones the accepted indexes run from -1 to 2, so 3 and -2 lie just outside on
    // either side. A refused index returns null and must leave both the current microphone and its
    // index untouched.
    for (int index : {3, -2}) {
        EXPECT_FALSE(model->getEnhancedMic(index)) << index;
        EXPECT_EQ(model->currentMic(), kept);
        EXPECT_EQ(model->micIndex(), 1);
    }
    // One past the last (the last microphone, unplugged since) falls back to the default one.
    const auto fallback = model->getEnhancedMic(2);
    ASSERT_TRUE(fallback);
    // Compares the pointers: the fallback has to be the very object the device layer gives for -1.
    // The model's index still stays at the requested 2 and isn't rewritten to -1.
    EXPECT_EQ(fallback, platform::media::MediaDevices::microphone(-1, true));
    EXPECT_EQ(model->currentMic(), fallback);
    EXPECT_EQ(model->micIndex(), 2);
    EXPECT_TRUE(model->getEnhancedMic(-1));
    EXPECT_EQ(model->micIndex(), -1);
    // Without any microphone there is no default to fall back on, so even -1 returns null.
    devices.set({}, {});
    EXPECT_FALSE(model->getEnhancedMic(-1));
}

TEST_F(PublishingTest, DoubleClickSwitchesBetweenTwoCamerasAndStoresTheChoice)
{
    // Puts a stored choice of 0 in place first, so the 1 read back after the double click can only
    // come from the switch itself.
    ShareObjUtil::setLocalShareObj(model->settingLocalSOName(), record({{"camIndex", 0}}));
    devices.set({"front", "back"});
    model->setCamIndex(0);
    model->doubleClickSelfVideo();
    EXPECT_EQ(model->camIndex(), 1);
    EXPECT_EQ(model->currentCam()->name(), QStringLiteral("back"));
    EXPECT_EQ(ShareObjUtil::getLocalShareObj(model->settingLocalSOName()).get(QStringLiteral("camIndex")).toInt(), 1);
    model->doubleClickSelfVideo();
    EXPECT_EQ(model->camIndex(), 0);
    // With a single camera there is nothing to switch to, and the index has to stay 0 instead of
    // moving past the end of the list.
    devices.set({"only"});
    model->doubleClickSelfVideo();
    EXPECT_EQ(model->camIndex(), 0);
}

TEST_F(PublishingTest, TheGainSliderReachesTheLiveMicrophone)
{
    devices.set({}, {"m0"});
    ASSERT_TRUE(model->getEnhancedMic(0));
    // The slider's fraction is cut off, not rounded: 35.7 becomes 35 and not 36. The microphone
    // was opened beforehand, so the check covers the live device as well as the model's value.
    model->gainHSliderRelease(35.7);
    EXPECT_EQ(model->audioGain(), 35);
    EXPECT_EQ(model->currentMic()->gain(), 35);
}

// Adds a known stored setting and two helpers to the publishing set-up: remote() plays a relayed
// request into the handler, and stored() reads back what was saved. Tests compare the model, the
// store and the captured events after each request.
class RemoteSettingTest : public PublishingTest
{
protected:
    void SetUp() override
    {
        PublishingTest::SetUp();
        ShareObjUtil::setLocalShareObj(model->settingLocalSOName(), record({{"audioRate", 11}}));
    }

    // A request as the server relays it: the sender it stamped from the connection's account,
    // and beside it that account's role.
    void remote(const char *code, const QString &value, const char *sender = "p", const char *target = "u1",
                const char *stampedType = nullptr)
    {
        Value request = record({{"settingCode", code}, {"settingUserID", sender}, {"settingValue", value}, {"userID", target}});
        // Without a role the three operator fields are left out altogether, which is how a request
        // without a stamp is played. The stamped name differs from the id, so a test can tell
        // which of the two a prompt shows.
        if (stampedType) {
            request.set(QStringLiteral("operatorID"), QString::fromLatin1(sender));
            request.set(QStringLiteral("operatorType"), QString::fromLatin1(stampedType));
            request.set(QStringLiteral("operatorName"), QStringLiteral("Admin ") + QString::fromLatin1(sender));
        }
        runHandler<RemoteSettingHandlerCommand>(QStringLiteral("remoteSettingHandlerEvent"), request);
    }
    Value stored(const char *key) const
    {
        // Loads the store anew at each call, so it shows what was really saved and not what the
        // model holds in memory.
        return ShareObjUtil::getLocalShareObj(model->settingLocalSOName()).get(QString::fromLatin1(key));
    }
};

TEST_F(RemoteSettingTest, ThoseWhoSeeTheCellsSwitchesMayChangeThisUser)
{
    struct Case { const char *sender; const char *target; const char *stampedType; double micLimit; bool applied; };
    const Case cases[] = {
        {"p", "u1", "isServer", 0, true},     // the presenter
        {"p", "u1", nullptr, 0, true},        // listed: no stamp needed
        {"adm", "u1", "isAdmin", 0, true},    // an administrator, in no user list
        {"asst", "u1", "isUser", 0, true},    // an assistant
        {"u1", "u1", "isUser", 1, true},      // the own cell's switch while microphones are limited
        {"u1", "u1", "isUser", 0, false},     // ... and while they are not
        {"u2", "u1", "isUser", 0, false},     // a participant
        {"u2", "u1", "isAdmin", 0, false},    // a listed participant stays one, whatever the stamp says
        {"adm", "u1", nullptr, 0, false},     // nobody vouches for an unlisted sender
        {"ghost", "u1", "isUser", 0, false},  // nobody in the room
        {"", "u1", "isAdmin", 0, false},
        {"p", "u2", "isServer", 0, false},    // a request for somebody else
    };
    for (const Case &c : cases) {
        // Each case starts again from 11, because an applied request leaves 22 behind and would
        // make a refused one after it look applied. The value 22 is itself accepted, so a refusal
        // can only come from the sender, the stamp, the limit or the target.
        model->setAudioRate(11);
        model->setHugMicLimitAudio(c.micLimit);
        remote("arChange", QStringLiteral("22"), c.sender, c.target, c.stampedType);
        EXPECT_EQ(model->audioRate(), c.applied ? 22 : 11)
            << c.sender << "->" << c.target << " stamped " << (c.stampedType ? c.stampedType : "-") << " limit " << c.micLimit;
    }
}

TEST_F(RemoteSettingTest, ARequestForNobodyIsNotSent)
{
    const auto sent = capture(RemoteSettingEvent::REMOTE_SETTING_EVENT);
    // Four forms of a missing recipient: a null value, a default one, an object without an id and
    // one whose id is empty. The request for "u2" afterwards shows that the capture works and that
    // the empty list above means something.
    for (const Value &user : {Value::null(), Value(), Value::object(), record({{"id", ""}})})
        model->sendRemoteCMD(user, QStringLiteral("pAudioChange"), QStringLiteral("true"));
    EXPECT_TRUE(sent->isEmpty());
    model->sendRemoteCMD(record({{"id", "u2"}}), QStringLiteral("pAudioChange"), QStringLiteral("true"));
    ASSERT_EQ(sent->size(), 1);
    EXPECT_EQ(std::static_pointer_cast<RemoteSettingEvent>(sent->first())->userID, QStringLiteral("u2"));
}

TEST_F(RemoteSettingTest, ValuesOutsideTheirRangesAreRefused)
{
    devices.set({"c0", "c1"}, {"m0"});
    struct Case { const char *code; QString value; std::function<double()> read; double expected; };
    // The cases run in order and build on each other: after 44 is accepted, 100000 has to leave 44
    // and not the first 11. The microphone is stricter here than in getEnhancedMic(): with one
    // device, index 1 is one past the last, which that method would accept, yet the request leaves
    // the index at 0. The default device, -1, stays allowed.
    const Case cases[] = {
        {"arChange", "0", [&] { return model->audioRate(); }, 11},
        {"arChange", "44", [&] { return model->audioRate(); }, 44},
        {"arChange", "100000", [&] { return model->audioRate(); }, 44},
        {"eqChange", "8", [&] { return model->encodeQuality(); }, 8},
        {"eqChange", "-3", [&] { return model->encodeQuality(); }, 8},
        {"qChange", "90", [&] { return model->videoQuality(); }, 90},
        {"qChange", "101", [&] { return model->videoQuality(); }, 90},
        {"vsaChange", "1", [&] { return model->vsa(); }, 1},
        {"vsaChange", "7", [&] { return model->vsa(); }, 1},
        {"btChange", "5", [&] { return model->bufferTime(); }, 5},
        {"btChange", "1e9", [&] { return model->bufferTime(); }, 5},
        {"camChange", "1", [&] { return model->camIndex(); }, 1},
        {"camChange", "9", [&] { return model->camIndex(); }, 1},
        {"micChange", "1", [&] { return model->micIndex(); }, 0},
        {"micChange", "-1", [&] { return model->micIndex(); }, -1},
    };
    for (const Case &c : cases) {
        remote(c.code, c.value);
        EXPECT_EQ(c.read(), c.expected) << c.code << " " << c.value.toStdString();
    }
    // The store has to hold the last accepted values, 44 in place of the initial 11 and camera 1,
    // and none of the refused ones.
    EXPECT_EQ(stored("audioRate").toInt(), 44);
    EXPECT_EQ(stored("camIndex").toInt(), 1);
}

TEST_F(RemoteSettingTest, ResolutionTableAndTheCamerasNewMode)
{
    struct Case { QString value; int width; int height; };
    // Numbers outside the table, 7 and -1, give 320 by 240, whereas text that is no number gives
    // 160 by 120. The value 4 comes last because the check of the stored width after the loop
    // expects its 640.
    for (const Case &c : {Case{"6", 1280, 720}, Case{"7", 320, 240}, Case{"-1", 320, 240}, Case{"abc", 160, 120},
                          Case{"4", 640, 480}}) {
        remote("videoResolution", c.value);
        EXPECT_EQ(model->videoModeWitdh(), c.width) << c.value.toStdString();
        EXPECT_EQ(model->videoModeHeigth(), c.height) << c.value.toStdString();
    }
    EXPECT_EQ(stored("videoModeWitdh").toInt(), 640);

    devices.set({"cam"});
    // Makes the camera current before the request, since the new size and bandwidth are expected
    // on the device too and not only in the model.
    model->getCamera(0);
    model->setDefaultVideoBandwidth(60000);
    model->setPi(0);
    // The loop already left the model at this resolution, so the request must reach the camera
    // even though the size doesn't change. With a default of 60000 the bandwidth for 640 by 480
    // comes out doubled, at 120000.
    remote("videoResolution", QStringLiteral("4"));
    EXPECT_EQ(model->videoBandwidth(), 120000);
    EXPECT_EQ(model->currentCam()->width(), 640);
    EXPECT_EQ(model->currentCam()->bandwidth(), 120000);
}

TEST_F(RemoteSettingTest, SwitchingOnAsksTheUserAndSwitchingOffApplies)
{
    const auto announced = capture(PublishEvent::PUBLISH_AUDIO_EVENT);
    // The request's value and the flag run opposite ways: "false" switches the microphone off,
    // which is a flag of 1 with hasMic at 0. It takes effect and is announced without a question.
    remote("pAudioChange", QStringLiteral("false"));
    EXPECT_EQ(self->publishAudioFlag(), 1);
    EXPECT_EQ(self->hasMic(), 0);
    EXPECT_EQ(stored("publishAudioFlag").toNumber(), 1);
    EXPECT_EQ(announced->size(), 1);

    remote("pAudioChange", QStringLiteral("true"));
    ASSERT_TRUE(UIAlert::isShowing());
    EXPECT_EQ(UIAlert::msg(), QStringLiteral("<RemoteSettingHandlerCommand_AskOpenMicrophone>p"));
    EXPECT_EQ(self->publishAudioFlag(), 1);
    // Closing the question without agreeing must leave everything as it was: the flag stays 1 and
    // the count of announcements stays at 1.
    UIAlert::close();
    EXPECT_EQ(self->publishAudioFlag(), 1);
    EXPECT_EQ(announced->size(), 1);

    remote("pAudioChange", QStringLiteral("true"));
    UIAlert::ok();
    EXPECT_EQ(self->publishAudioFlag(), 0);
    EXPECT_EQ(self->hasMic(), 1);
    EXPECT_EQ(stored("publishAudioFlag").toNumber(), 0);
    EXPECT_EQ(announced->size(), 2);

    const auto video = capture(PublishEvent::PUBLISH_VIDEO_EVENT);
    // This sender is in no user list, so the name in the question comes from the stamped
    // operatorName. For the listed presenter above it was plain "p".
    remote("pVideoChange", QStringLiteral("true"), "adm", "u1", "isAdmin");
    EXPECT_EQ(UIAlert::msg(), QStringLiteral("<RemoteSettingHandlerCommand_AskOpenCamera>Admin adm"));
    UIAlert::ok();
    EXPECT_EQ(self->publishVideoFlag(), 0);
    EXPECT_EQ(self->hasCamera(), 1);
    EXPECT_EQ(video->size(), 1);
}

TEST_F(RemoteSettingTest, BufferAndBandwidthReachTheRightHandPanel)
{
    withRight();
    remote("btChange", QStringLiteral("5"));
    // The request counts in tenths of a second: 5 reaches the player as 0.5, while the model
    // itself keeps the 5.
    EXPECT_DOUBLE_EQ(right->serverVideoView()->minVideo()->bufferTime(), 0.5);
    remote("bandwidthModeChange", QStringLiteral("true"));
    EXPECT_TRUE(model->cbBandwidthMode());
    // A word other than "true" isn't refused as out of range here; "yes" is read as false and
    // switches the mode off again.
    remote("bandwidthModeChange", QStringLiteral("yes"));
    EXPECT_FALSE(model->cbBandwidthMode());
}

TEST_F(RemoteSettingTest, TheAnswerCarriesThisClientsSettings)
{
    devices.set({"C1", "C2"}, {});
    model->lineList()->setItems({record({{"title", "Line A"}, {"rtmp", "rtmp://a/x"}})});
    model->setRtmptVideo(QStringLiteral("rtmp://v/x"));
    model->setSoundVolume(0.8);
    const auto sent = capture(RemoteSettingEvent::REMOTE_SETTING_EVENT);

    remote("getSetting", QStringLiteral("v"));
    ASSERT_EQ(sent->size(), 1);
    const auto answer = std::static_pointer_cast<RemoteSettingEvent>(sent->first());
    EXPECT_EQ(answer->settingCode, QStringLiteral("setSetting"));
    // Sender and recipient change places in the answer: the request went from p to u1, so the
    // answer names u1 as its sender and p as its target. The request's value "v" comes back
    // unchanged.
    EXPECT_EQ(answer->settingUserID, QStringLiteral("u1"));
    EXPECT_EQ(answer->userID, QStringLiteral("p"));
    EXPECT_EQ(answer->settingValue, QStringLiteral("v"));
    const Value &settings = answer->settingObject;
    EXPECT_EQ(settings.get(QStringLiteral("uid")).toString(), QStringLiteral("u1"));
    // Lists travel as text, with name and index joined by a bar and entries by commas. With no
    // microphone connected the list still holds the default entry at -1, and numbers and switches
    // are sent as strings too.
    EXPECT_EQ(settings.get(QStringLiteral("camNames")).toString(), QStringLiteral("C1|0,C2|1"));
    EXPECT_EQ(settings.get(QStringLiteral("micNames")).toString(), QStringLiteral("<UISettingWin_SystemDefaultMicrophone>{0}|-1"));
    EXPECT_EQ(settings.get(QStringLiteral("remoteLines")).toString(), QStringLiteral("Line A|rtmp://a/x|u1|rtmp://v/x"));
    EXPECT_EQ(settings.get(QStringLiteral("soundVolume")).toString(), QStringLiteral("0.8"));
    EXPECT_EQ(settings.get(QStringLiteral("bandwidthMode")).toString(), QStringLiteral("false"));
    EXPECT_EQ(settings.get(QStringLiteral("ssCameraFlag")).toString(), QStringLiteral("0"));

    // A participant's request is not answered; "setDefault" answers only with the window made.
    remote("getSetting", QStringLiteral("v"), "u2");
    remote("setDefault", QString());
    EXPECT_EQ(sent->size(), 1);
    // The default is set only after the first "setDefault", so the quality of 60 has to come from
    // the second one. That one is also answered, because the settings window now exists, and the
    // count goes from 1 to 2.
    config.insert(QStringLiteral("defaultQuality"), QStringLiteral("60"));
    // The test owns the window through this pointer, and it is destroyed when the test ends, so
    // later tests start without it.
    std::unique_ptr<UISettingWin> settingsWin(UISettingWin::show());
    remote("setDefault", QString());
    EXPECT_EQ(model->videoQuality(), 60);
    EXPECT_EQ(sent->size(), 2);
}
