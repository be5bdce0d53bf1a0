// The media settings window and its resolution menu: the size ladder, what the confirm button
// keeps, the publishing boxes and their confirmation by the room, and their pictures.

#include "command/handler/RoomLogicViewsFixture.h"
#include "support/Pictures.h"
#include "support/ShippedLanguage.h"

#include "common/PopUpManager.h"
#include "common/ShareObjUtil.h"
#include "common/UIButton.h"
#include "event/BaseRed5Event.h"
#include "event/PublishEvent.h"
#include "event/PublishHandlerEvent.h"
#include "platform/media/Camera.h"
#include "platform/net/NetConnection.h"
#include "skins/AppStyleSheet.h"
#include "skins/QVHSlider.h"
#include "skins/StyleClass.h"
#include "view/setting/PublishEcho.h"
#include "view/setting/UIResolutionMenu.h"
#include "view/setting/UISettingWin.h"

#include <QApplication>
#include <QCheckBox>
#include <QLabel>
#include <QMouseEvent>
#include <QRadioButton>
#include <QScrollArea>
#include <QScrollBar>

using platform::Value;

namespace {

// The press and the release go straight to the widget through sendEvent(), so its handlers have
// run by the time this returns and a test can check the outcome on its next line. The tests use it
// for the resolution box, the menu rows and the confirm button; check boxes and radio buttons are
// switched with Qt's own click().
void click(QWidget *target)
{
    const QPoint at = target->rect().center();
    for (QEvent::Type type : {QEvent::MouseButtonPress, QEvent::MouseButtonRelease}) {
        // Qt reports the buttons still held after the event, so the release names the left button
        // as its cause but lists none as down.
        QMouseEvent event(type, at, target->mapToGlobal(at), Qt::LeftButton,
                          type == QEvent::MouseButtonPress ? Qt::LeftButton : Qt::NoButton, Qt::NoModifier);
        QApplication::sendEvent(target, &event);
    }
}

// Adds a stage to the room fixture, a plain widget that PopUpManager takes as the application, so
// that the window and its menu open as they do in the room. The settings window and the menu
// outlive the calls that open them, and TearDown() has to delete them so that each test starts
// with neither.
class SettingWinTest : public RoomViewsTest
{
protected:
    void SetUp() override
    {
        RoomViewsTest::SetUp();
        AppStyleSheet::registerOnce(*qApp);
        stage = std::make_unique<QWidget>();
        stage->setObjectName(QString::fromLatin1(AppStyleSheet::kApplicationRoot));
        stage->resize(1025, 700);
        PopUpManager::setApplication(stage.get());
        // The publishing test looks for the first of these in the chat line as
        // "<UISettingWin_PublishUndone>".
        loadTexts(textEntries({"UISettingWin_PublishUndone", "Public_System"}));
    }
    void TearDown() override
    {
        // The menu is reached through the model and so has to go while the model is still set up.
        // Both pointers may be null when a test opened neither, and deleting null does nothing.
        // win() is static and show() reuses a living window, so one left behind would carry its
        // state into the next test.
        delete model->uiResolutionMenu().data();
        delete UISettingWin::win();
        // Cleared before the stage is destroyed, so that PopUpManager is not left pointing at a
        // dead widget.
        PopUpManager::setApplication(nullptr);
        stage.reset();
        RoomViewsTest::TearDown();
    }
    // Null until the resolution box has been clicked, which is why tests assert it before using
    // it.
    UIResolutionMenu *menu() const { return qobject_cast<UIResolutionMenu *>(model->uiResolutionMenu().data()); }
    // The room's answer to the own announcement.
    void echo(const QString &type, const QString &field, double flag, const QString &id = QStringLiteral("u1"))
    {
        // The event data becomes {"user": {"id": "u1", "publishVideoFlag": 0}} for a video echo
        // with flag 0. The id tells the own echo from another user's: "u1" is the own user, and a
        // test passes another id to play someone else.
        Value user = Value::object();
        user.set(QStringLiteral("id"), id);
        user.set(field, flag);
        Value data = Value::object();
        data.set(QStringLiteral("user"), user);
        platform::events::EventDispatcher::instance().dispatchEvent(std::make_shared<BaseRed5Event>(type, data));
    }
    // Reset by hand in TearDown(), because as a member it would otherwise live on until after the
    // base class has torn down.
    std::unique_ptr<QWidget> stage;
};

} // namespace

TEST_F(SettingWinTest, RowsOfTheLadderGiveTheirSizeAndAnyOtherRowGives320By240)
{
    devices.set({"cam"});
    // Opens the camera, since the loop below reads currentCam() after every change.
    model->getCamera(0);
    UISettingWin *window = UISettingWin::show();
    // Row 2 is the true 320*240 row; 8 and -1 lie just outside the ladder on either side and must
    // land on the same size.
    struct Case { int row; int width; int height; QString label; };
    const Case cases[] = {
        {0, 160, 120, "160*120"}, {1, 176, 144, "176*144"},  {3, 352, 288, "352*288"},   {4, 640, 480, "640*480"},
        {5, 800, 600, "800*600"}, {6, 1280, 720, "1280*720"}, {7, 1920, 1080, "1920*1080"}, {2, 320, 240, "320*240"},
        {8, 320, 240, "320*240"}, {-1, 320, 240, "320*240"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.row);
        // The last three rows all give 320, so without this reset a row that set nothing would
        // still pass on the width left by the row before it.
        model->setVideoModeWitdh(0);
        window->whChange(c.row);
        EXPECT_EQ(model->videoModeWitdh(), c.width);
        EXPECT_EQ(model->videoModeHeigth(), c.height);
        EXPECT_EQ(window->resolutionLabel()->text(), c.label);
        EXPECT_EQ(model->currentCam()->width(), c.width);
        // The bandwidth follows the width at once. The expected number is asked of the model, so
        // the test holds the rule and not a table of rates.
        EXPECT_EQ(model->videoBandwidth(), model->getDefaultVideoBandwidth(c.width));
    }
    // Not stored until the confirm button; never republished off a cluster.
    EXPECT_FALSE(ShareObjUtil::getLocalShareObj(model->settingLocalSOName()).isObject());
    EXPECT_EQ(publisher.stopped, 0);
}

TEST_F(SettingWinTest, OnAClusterTheRepublishComesThreeSecondsAfterTheLastChangeOnce)
{
    self->setUserType(QStringLiteral("isServer"));          // must publish
    model->setIsCluster(true);
    UISettingWin *window = UISettingWin::show();
    // Later counts are compared with this one, so whatever was published during set-up does not
    // matter.
    const int before = publisher.published;
    window->whChange(4);
    clock.advance(2000);
    // Each change stops the publishing at once and starts the wait anew. With changes at 0 and
    // 2000 ms the republish is due at 5000 ms, not at 3000.
    window->whChange(5);
    EXPECT_EQ(publisher.stopped, 2);
    // This reaches 4999 ms, well past the 3000 at which the first change alone would have
    // republished, and nothing may have happened yet.
    clock.advance(2999);
    EXPECT_EQ(publisher.published, before);
    clock.advance(1);
    EXPECT_EQ(publisher.published, before + 1);
    // A wait left over from the first change, or one that repeats, would show up here as a second
    // publish.
    clock.advance(10000);
    EXPECT_EQ(publisher.published, before + 1);

    // Hidden window or not, leaving the room drops the wait.
    window->whChange(6);
    UISettingWin::close();
    model->disconnect(QString());
    clock.advance(10000);
    EXPECT_EQ(publisher.published, before + 1);
}

TEST_F(SettingWinTest, ConfirmKeepsTheElevenKeysAndEveryOtherKeyThenHides)
{
    Value stored = Value::object();
    // The volume is not among the window's keys and has to survive the save, while the old quality
    // of 10 has to give way to 70.
    stored.set(QStringLiteral("soundVolume"), 0.4);
    stored.set(QStringLiteral("videoQuality"), 10);
    ShareObjUtil::setLocalShareObj(model->settingLocalSOName(), stored);
    // No two values are equal, so a key saved from the wrong property would be noticed.
    const QList<std::pair<QString, int>> values{
        {"camIndex", 1},       {"micIndex", -1},     {"videoModeWitdh", 640}, {"videoModeHeigth", 480},
        {"videoModeFPS", 15},  {"videoQuality", 70}, {"videoKeyFrame", 30},   {"audioRate", 22},
        {"encodeQuality", 8},  {"silenceLevel", 5},  {"ssQuality", 60},
    };
    for (const auto &[key, value] : values)
        model->setPropertyValue(key, value);
    UISettingWin *window = UISettingWin::show();
    // The position serves the end of this part: showing again must bring back the same window
    // where the user left it.
    window->move(10, 20);

    click(window->confirmButton());
    const Value after = ShareObjUtil::getLocalShareObj(model->settingLocalSOName());
    // Ties the table above to the window's own list: a key added there fails here until the table
    // has it too.
    ASSERT_EQ(UISettingWin::storedKeys().size(), 11);
    for (const auto &[key, value] : values)
        EXPECT_EQ(after.get(key).toInt(), value) << key.toStdString();
    EXPECT_EQ(after.get(QStringLiteral("soundVolume")).toNumber(), 0.4);
    EXPECT_TRUE(window->isHidden());
    EXPECT_EQ(UISettingWin::show(), window);
    EXPECT_EQ(window->pos(), QPoint(10, 20));

    // No record: nothing is written, and the window still hides.
    ShareObjUtil::setLocalShareObj(model->settingLocalSOName(), Value::null());
    window->setting(true);
    EXPECT_FALSE(ShareObjUtil::getLocalShareObj(model->settingLocalSOName()).isObject());
    EXPECT_TRUE(window->isHidden());
}

TEST_F(SettingWinTest, DefaultsComeFromTheConfigurationAndTheBoxesKeepFollowingTheFlags)
{
    // The record exists but is empty, so the 80 read back from it below can only have been put
    // there by setDefault().
    ShareObjUtil::setLocalShareObj(model->settingLocalSOName(), Value::object());
    config.insert(QStringLiteral("defaultQuality"), QStringLiteral("80"));
    config.insert(QStringLiteral("defaultAudioRate"), QStringLiteral("22"));
    // The flags run opposite to the boxes: 1 leaves the box empty and 0 ticks it.
    self->setPublishVideoFlag(1);
    self->setPublishAudioFlag(0);
    UISettingWin *window = UISettingWin::show();
    // Capturing starts after the window is shown, so only what setDefault() announces would be
    // counted.
    const auto sent = capture(PublishEvent::PUBLISH_VIDEO_EVENT);

    window->setDefault();
    EXPECT_EQ(model->videoQuality(), 80);
    EXPECT_EQ(model->audioRate(), 22);
    EXPECT_EQ(model->encodeQuality(), 0);               // absent key
    EXPECT_EQ(ShareObjUtil::getLocalShareObj(model->settingLocalSOName()).get(QStringLiteral("videoQuality")).toInt(), 80);
    EXPECT_EQ(window->qHSlider()->value(), 80);
    // The video box shows the user's flag, not a tick the flag does not have.
    EXPECT_FALSE(window->pVideo()->isChecked());
    EXPECT_TRUE(window->pAudio()->isChecked());
    EXPECT_EQ(self->publishVideoFlag(), 1);
    EXPECT_TRUE(sent->isEmpty());
    EXPECT_FALSE(window->isHidden());
}

TEST_F(SettingWinTest, CameraButtonsFollowTheCameraPosition)
{
    devices.set({"front", "back"});
    UISettingWin *window = UISettingWin::show();
    struct Case { int camIndex; bool front; bool back; };
    // The position alone decides: 1 marks the front button and 0 the back one, whatever the device
    // there is called. With -1 or with 3, which is beyond the two cameras, neither button is
    // marked.
    for (const Case &c : {Case{1, true, false}, Case{0, false, true}, Case{-1, false, false}, Case{3, false, false}}) {
        model->setCamIndex(c.camIndex);
        EXPECT_EQ(window->frontCamera()->isChecked(), c.front) << c.camIndex;
        EXPECT_EQ(window->backCamera()->isChecked(), c.back) << c.camIndex;
    }
    // A click on the marked button leaves it marked; a click on the other moves the camera.
    model->setCamIndex(0);
    window->backCamera()->click();
    EXPECT_TRUE(window->backCamera()->isChecked());
    window->frontCamera()->click();
    EXPECT_EQ(model->camIndex(), 1);
    EXPECT_EQ(model->currentCam()->name(), QStringLiteral("back"));
    EXPECT_TRUE(window->frontCamera()->isChecked());
    EXPECT_FALSE(window->backCamera()->isChecked());
    // The buttons and the publishing boxes wear the application's skins.
    for (QAbstractButton *button : {static_cast<QAbstractButton *>(window->frontCamera()),
                                    static_cast<QAbstractButton *>(window->backCamera())})
        EXPECT_EQ(button->property("skinClass").toString(), QStringLiteral("QVRadioButtonSkin"));
    // The boxes are found by object name, so renaming either of them breaks this lookup.
    for (const char *box : {"pVideo", "pAudio"})
        EXPECT_EQ(window->findChild<QCheckBox *>(QLatin1String(box))->property("skinClass").toString(),
                  QStringLiteral("QVCheckBoxSkin"));
}

// A stored device position the lists no longer have (the device unplugged since) means the
// first usable camera and the default microphone, so the room is entered with both.
TEST_F(SettingWinTest, AStoredDevicePositionOutsideTheDeviceListMeansTheFirstDevice)
{
    // With one camera and one microphone, 0 is the only position within the lists.
    devices.set({"only"}, {"m0"});
    struct Case { int stored; int read; };
    // 0 and -1 are read as they are stored. 1 is the first position past the end, and it reads as
    // -1, as do 7 and -5.
    for (const Case &c : {Case{0, 0}, Case{-1, -1}, Case{1, -1}, Case{7, -1}, Case{-5, -1}}) {
        ShareObjUtil::setLocalShareObj(model->settingLocalSOName(),
                                       record({{"camIndex", c.stored}, {"micIndex", c.stored}}));
        model->getSettingLSO();
        EXPECT_EQ(model->camIndex(), c.read) << c.stored;
        EXPECT_EQ(model->micIndex(), c.read) << c.stored;
        // A position of -1 still has to yield a device; it does not mean going without one.
        EXPECT_TRUE(model->getCamera(model->camIndex())) << c.stored;
        EXPECT_TRUE(model->getEnhancedMic(model->micIndex())) << c.stored;
    }
}

TEST_F(SettingWinTest, QualityReleaseStoresTheQualityAloneAndSetsTheCamera)
{
    ShareObjUtil::setLocalShareObj(model->settingLocalSOName(), record({{"videoQuality", 90}, {"audioRate", 11}}));
    devices.set({"cam"});
    model->getCamera(0);
    // Differs from the stored 11 on purpose: a release that saved every setting, as the confirm
    // button does, would write 44 over it.
    model->setAudioRate(44);
    // An arbitrary figure, there to show that the camera is given the model's bandwidth together
    // with the new quality.
    model->setVideoBandwidth(12345);
    UISettingWin *window = UISettingWin::show();
    window->qHSliderRelease(70);
    const Value stored = ShareObjUtil::getLocalShareObj(model->settingLocalSOName());
    EXPECT_EQ(stored.get(QStringLiteral("videoQuality")).toInt(), 70);
    EXPECT_EQ(stored.get(QStringLiteral("audioRate")).toInt(), 11);
    EXPECT_EQ(model->currentCam()->quality(), 70);
    EXPECT_EQ(model->currentCam()->bandwidth(), 12345);
    EXPECT_EQ(UISettingWin::setHSliderFormatFunction(70), QStringLiteral("70"));
    // The fraction is cut off, not rounded: 69.9 shows as 69.
    EXPECT_EQ(UISettingWin::setHSliderFormatFunction(69.9), QStringLiteral("69"));
}

TEST_F(SettingWinTest, APublishingSwitchTheRoomConfirmsStaysAndOneItDoesNotIsUndone)
{
    // A switch waits for an echo only with both a connection and the chat flag. The last part of
    // this test takes away the connection, and the next test clears the flag.
    model->setRed5NetConnection(std::make_shared<platform::net::NetConnection>());
    model->setChatConnectOK(true);
    self->setPublishVideoFlag(1);
    UISettingWin *window = UISettingWin::show();
    const auto video = capture(PublishEvent::PUBLISH_VIDEO_EVENT);
    const auto audio = capture(PublishEvent::PUBLISH_AUDIO_EVENT);
    ASSERT_FALSE(window->pVideo()->isChecked());

    // Confirmed: the room hands the own flag back.
    window->pVideo()->click();
    // The own flag changes at the click, before the room has answered; the echo only decides
    // whether the change stays.
    EXPECT_EQ(self->publishVideoFlag(), 0);
    ASSERT_EQ(video->size(), 1);
    EXPECT_EQ(std::static_pointer_cast<PublishEvent>(video->first())->user.get(QStringLiteral("publishVideoFlag")).toNumber(), 0);
    echo(PublishHandlerEvent::PUBLISH_VIDEO_HANDLEREVENT, QStringLiteral("publishVideoFlag"), 0, QStringLiteral("u2"));
    EXPECT_TRUE(window->videoEcho()->waiting());        // someone else's
    echo(PublishHandlerEvent::PUBLISH_VIDEO_HANDLEREVENT, QStringLiteral("publishVideoFlag"), 0);
    EXPECT_FALSE(window->videoEcho()->waiting());
    // Running out the full wait shows that the echo really ended it; a timer still alive would
    // turn the flag back to 1 here.
    clock.advance(PublishEcho::kWaitMs);
    EXPECT_EQ(self->publishVideoFlag(), 0);
    EXPECT_TRUE(window->pVideo()->isChecked());

    // Never echoed: undone when the wait ends, and the user is told. The others may have
    // heard the switch whose echo was lost: they hear the flag as it is again.
    window->pAudio()->click();
    EXPECT_EQ(self->publishAudioFlag(), 1);
    EXPECT_FALSE(window->pAudio()->isChecked());
    EXPECT_EQ(audio->size(), 1);
    // Pins the edge: one millisecond before the end the switch still stands, and at kWaitMs
    // exactly it is undone.
    clock.advance(PublishEcho::kWaitMs - 1);
    EXPECT_EQ(self->publishAudioFlag(), 1);
    clock.advance(1);
    EXPECT_EQ(self->publishAudioFlag(), 0);
    EXPECT_TRUE(window->pAudio()->isChecked());
    EXPECT_TRUE(lastLine().contains(QStringLiteral("<UISettingWin_PublishUndone>"))) << lastLine().toStdString();
    // The first event announced the switch to 1, the second the return to 0.
    ASSERT_EQ(audio->size(), 2);
    EXPECT_EQ(std::static_pointer_cast<PublishEvent>(audio->last())->user.get(QStringLiteral("publishAudioFlag")).toNumber(), 0);
    // If the undo waited for an echo too, it would itself be undone here, and the flag would swing
    // back to 1.
    clock.advance(PublishEcho::kWaitMs);
    EXPECT_EQ(self->publishAudioFlag(), 0);     // the undo waits for no echo of its own

    // Refused by the room: its notice of the flag it keeps ends the wait; no undo follows,
    // which would turn the room's word round and announce it.
    window->pVideo()->click();
    EXPECT_EQ(self->publishVideoFlag(), 1);
    // Taken after the click, so the switch's own announcement is already counted and any further
    // event would be an undo.
    const qsizetype announced = video->size();
    self->setPublishVideoFlag(0);       // what the notice's handler does
    // The switch asked for 1 and this notice carries 0. An own echo ends the wait whichever flag
    // it brings.
    echo(PublishHandlerEvent::PUBLISH_VIDEO_HANDLEREVENT, QStringLiteral("publishVideoFlag"), 0);
    EXPECT_FALSE(window->videoEcho()->waiting());
    clock.advance(PublishEcho::kWaitMs);
    EXPECT_EQ(self->publishVideoFlag(), 0);
    EXPECT_EQ(video->size(), announced);

    // Refused: without a chat connection nothing leaves, and the box goes back at once.
    model->setRed5NetConnection(nullptr);
    const qsizetype sent = video->size();
    window->pVideo()->click();
    EXPECT_EQ(self->publishVideoFlag(), 0);
    EXPECT_TRUE(window->pVideo()->isChecked());
    EXPECT_FALSE(window->videoEcho()->waiting());
    EXPECT_EQ(video->size(), sent + 1);     // the switch itself, dropped before it leaves; no undo announced
}

TEST_F(SettingWinTest, ASwitchWhoseEchoTheLostRoomConnectionTookStays)
{
    // The connection that comes back enters with the own record, switch and all: the room takes
    // it from there, and an undo would turn it back.
    model->setRed5NetConnection(std::make_shared<platform::net::NetConnection>());
    model->setChatConnectOK(true);
    self->setPublishVideoFlag(1);
    UISettingWin *window = UISettingWin::show();
    const auto video = capture(PublishEvent::PUBLISH_VIDEO_EVENT);
    window->pVideo()->click();
    EXPECT_TRUE(window->videoEcho()->waiting());
    // Losing the chat connection ends the wait without undoing the switch, unlike a wait that runs
    // out.
    model->setChatConnectOK(false);
    EXPECT_FALSE(window->videoEcho()->waiting());
    model->setChatConnectOK(true);
    // The connection is back for a whole wait, so a timer that had merely been paused would fire
    // here.
    clock.advance(PublishEcho::kWaitMs);
    EXPECT_EQ(self->publishVideoFlag(), 0);
    EXPECT_TRUE(window->pVideo()->isChecked());
    EXPECT_EQ(video->size(), 1);

    // A switch while the connection is down waits for no echo either.
    model->setChatConnectOK(false);
    // The connection object is still there and only the chat flag is down, so the switch is kept.
    // With no connection object at all, as at the end of the test before, the box goes back at
    // once.
    window->pVideo()->click();
    EXPECT_FALSE(window->videoEcho()->waiting());
    model->setChatConnectOK(true);
    clock.advance(PublishEcho::kWaitMs);
    EXPECT_EQ(self->publishVideoFlag(), 1);
    EXPECT_FALSE(window->pVideo()->isChecked());
    // One event for each click; an undo would have added a third.
    EXPECT_EQ(video->size(), 2);
}

TEST_F(SettingWinTest, SwitchesRepublishOnlyForAUserWhoPublishesButAudioAlwaysReplays)
{
    // Without a connection object each click would be taken back at once, and the switches could
    // not be judged.
    model->setRed5NetConnection(std::make_shared<platform::net::NetConnection>());
    UISettingWin *window = UISettingWin::show();
    const int before = publisher.published;
    window->pVideo()->click();
    window->pAudio()->click();
    EXPECT_EQ(publisher.published, before);
    // From here on the user has to publish, so the same click on the video box that republished
    // nothing above now does so once.
    self->setUserType(QStringLiteral("isServer"));
    window->pVideo()->click();
    EXPECT_EQ(publisher.published, before + 1);
}

TEST_F(SettingWinTest, TheMenuMarksTheRowOfTheCaptureWidthWhateverTheHeight)
{
    UISettingWin *window = UISettingWin::show();
    click(window->wbBox());
    // The click on the box is what creates the menu, and everything below dereferences it.
    ASSERT_TRUE(menu());
    EXPECT_EQ(menu()->rowCount(), 8);
    struct Case { int width; int height; int marked; };
    // The marked rows are those of the size ladder. 320 by 180 still marks row 2 because only the
    // width counts, while 0 and 1024 are on no row and mark none.
    const Case cases[] = {{0, 0, -1},    {160, 120, 0},  {176, 144, 1},  {320, 180, 2},    {352, 288, 3},
                          {640, 480, 4}, {800, 600, 5},  {1280, 720, 6}, {1920, 1080, 7},  {1024, 768, -1}};
    for (const Case &c : cases) {
        model->setVideoModeWitdh(c.width);
        model->setVideoModeHeigth(c.height);
        // Every row is looked at for each width, so a mark left behind by the width before is
        // caught as well.
        for (int row = 0; row < 8; ++row) {
            const bool marked = row == c.marked;
            SCOPED_TRACE(testing::Message() << c.width << " row " << row);
            EXPECT_EQ(menu()->isRowMarked(row), marked);
            // Box and label change class together. The class names are compared letter for letter,
            // so their spelling here has to stay the one the menu uses.
            EXPECT_EQ(StyleClass::get(menu()->rowBox(row)), marked ? QStringLiteral("memuBoxHover") : QStringLiteral("memuBox"));
            EXPECT_EQ(StyleClass::get(menu()->rowLabel(row)), marked ? QStringLiteral("memuLabelHover") : QStringLiteral("memuLabel"));
        }
    }
}

TEST_F(SettingWinTest, TheMenuOpensOnTheBoxsBottomRowAsWideAsItAndAChoiceHidesIt)
{
    UISettingWin *window = UISettingWin::show();
    click(window->wbBox());
    UIResolutionMenu *opened = menu();
    ASSERT_TRUE(opened);
    EXPECT_FALSE(opened->isHidden());
    EXPECT_EQ(opened->width(), window->wbBox()->width());
    // The menu's top edge lies on the last pixel row of the box, hence height() - 1, so the two
    // overlap by one pixel and leave no gap.
    EXPECT_EQ(opened->mapToGlobal(QPoint(0, 0)), window->wbBox()->mapToGlobal(QPoint(0, window->wbBox()->height() - 1)));
    // Five rows show in a list 200 high; the rest scroll.
    EXPECT_EQ(opened->height(), 202);

    // Setting the width alone already marks row 2. The height of 240 checked below can then only
    // come from the click on that row.
    model->setVideoModeWitdh(320);
    click(opened->rowBox(2));                               // the marked row still applies
    EXPECT_TRUE(opened->isHidden());
    EXPECT_EQ(model->videoModeHeigth(), 240);
    click(window->wbBox());
    // Opening again reuses the hidden menu instead of building another.
    EXPECT_EQ(menu(), opened);
    opened->setV(7);
    EXPECT_EQ(model->videoModeWitdh(), 1920);
    EXPECT_EQ(model->videoModeHeigth(), 1080);
    EXPECT_TRUE(opened->isHidden());

    // Without the settings window a choice only hides the menu.
    click(window->wbBox());
    // The menu reaches the window through the model. With that pointer gone, row 0 cannot set its
    // 160, and the width stays at 1920.
    model->setUiSettingWin(nullptr);
    opened->setV(0);
    EXPECT_EQ(model->videoModeWitdh(), 1920);
    EXPECT_TRUE(opened->isHidden());
}

TEST_F(SettingWinTest, Pictures)
{
    // These values give the pictures something to show: an empty audio box, the front camera
    // marked, and the menu's 640*480 row lit.
    self->setPublishAudioFlag(1);
    model->setCamIndex(1);
    model->setVideoQuality(70);
    model->setVideoModeWitdh(640);
    model->setVideoModeHeigth(480);
    for (const QString &language : {QStringLiteral("en_US"), QStringLiteral("zh_CN")}) {
        // The language is switched before the window is shown, so the widths measured below are
        // those of that language's texts.
        ASSERT_TRUE(testsupport::useShippedLanguage(language));
        UISettingWin *window = UISettingWin::show();
        // No label is cut: each fits its cell.
        for (QLabel *label : window->findChildren<QLabel *>())
            if (label->objectName().startsWith(QLatin1String("UISettingWin_"))) {
                EXPECT_LE(label->sizeHint().width(), label->width()) << label->text().toStdString();
            }
        for (QAbstractButton *button : window->findChildren<QAbstractButton *>())
            EXPECT_LE(button->sizeHint().width(), button->width()) << button->text().toStdString();
        testsupport::savePicture(window, QStringLiteral("setting_window_%1").arg(language));
        click(window->wbBox());
        // The stage is pictured here instead of the window, so that the open menu is seen in its
        // place under the box.
        testsupport::savePicture(stage.get(), QStringLiteral("setting_resolution_menu_%1").arg(language));
        // Closed so that the next language's first picture is taken without an open menu.
        menu()->close();
    }
}

TEST_F(SettingWinTest, TheRightPanelsSettingsBoxTogglesTheWindow)
{
    // Builds the right panel that the calls below go through.
    withRight();
    right->showAdvSetting();
    ASSERT_TRUE(UISettingWin::win());
    EXPECT_TRUE(UISettingWin::isShown());
    right->showAdvSetting();
    EXPECT_FALSE(UISettingWin::isShown());
    // The third call shows that a hidden window comes back, so the toggle follows whether the
    // window is shown and not whether it exists.
    right->showAdvSetting();
    EXPECT_TRUE(UISettingWin::isShown());
}
