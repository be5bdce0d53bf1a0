/*
 * Drives the participant panel UIVideo through the shared model, its buttons and synthetic mouse
 * events, and reads the result from its stacked pages, pictures and player. Giving the panel a
 * user selects the own or the remote set of controls; room and user flags then decide whether the
 * video or a picture page shows and whether a stream is played at all. Tests with a real stream
 * set the connection first, then the user, and move the fixture's clock before they look for a
 * player. The last test sends real window clicks to a panel at its small size.
 */
#include "VideoTestFixture.h"

#include "app/Lang.h"
#include "assets/EmbedUtil.h"
#include "common/VideoImageButton.h"
#include "platform/media/StreamPlayer.h"
#include "platform/media/VideoSurface.h"
#include "support/ClickGestures.h"
#include "support/Pictures.h"
#include "support/SourceTree.h"
#include "video/CameraVideo.h"
#include "video/UIVideo.h"
#include "video/UIVideoWin.h"
#include "video/VideoView.h"

#include <QCoreApplication>
#include <QEnterEvent>
#include <QFile>
#include <QLabel>
#include <QMouseEvent>
#include <QStackedWidget>
#include <QTest>
#include <QWindow>

#include <functional>

using testsupport::waitUntil;

namespace {

class UIVideoTest : public VideoTest
{
protected:
    // The English texts are loaded before the panel is built, because the tests compare tool tips
    // with them. If an assertion fails here the test body is skipped but TearDown still runs, with
    // panel still null.
    void SetUp() override
    {
        VideoTest::SetUp();
        QFile english(testsupport::sourceDir() + QStringLiteral("/assets/lang/en_US/en_US.xml"));
        ASSERT_TRUE(english.open(QIODevice::ReadOnly));
        ASSERT_TRUE(Lang::getInstance()->addLang(english.readAll()));
        other = makeUser("9", "Ann");
        panel = std::make_unique<UIVideo>();
        panel->resize(300, 240);
        panel->show();
    }
    // The panel goes first, while the model and the texts it uses still exist; the base fixture
    // goes last. A test that opened no zoom window is fine here too, since deleting a null pointer
    // does nothing.
    void TearDown() override
    {
        panel.reset();
        delete UIVideoWin::win();
        Lang::getInstance()->clearForTesting();
        VideoTest::TearDown();
    }
    // Sends the enter or leave event straight to the widget that holds the video stack. sendEvent
    // returns after the handlers have run, so the caller can check the controls at once.
    void hover(bool in)
    {
        QWidget *canvas = panel->videoStack()->parentWidget();
        if (in) {
            QEnterEvent enter(QPointF(5, 5), QPointF(5, 5), QPointF(5, 5));
            QCoreApplication::sendEvent(canvas, &enter);
        } else {
            QEvent leave(QEvent::Leave);
            QCoreApplication::sendEvent(canvas, &leave);
        }
    }
    qvlive::UserPtr other;
    std::unique_ptr<UIVideo> panel;
};

// One combination of room, user and viewer settings with the page it must give: 0 is the video, 1
// the picture. The flags do not point the same way: 1 in limitVideo or publishVideo takes the
// video away, while 1 in ssVideoFlag or hwVideoFlag keeps it during a share or handwriting.
struct PageCase
{
    const char *name;
    bool bandwidthMode;
    double limitVideo;
    double publishVideo;
    bool openVideo;
    bool shareScreen;
    double ssVideoFlag;
    bool handwrite;
    double hwVideoFlag;
    int page;
};

TEST_F(UIVideoTest, PicturePageStandsInForTheVideoWhenTheRoomOrViewerHidesIt)
{
    EXPECT_EQ(model->uiVideo(), panel.get());
    EXPECT_EQ(panel->videoStack()->currentIndex(), 1);      // nobody to show
    EXPECT_FALSE(panel->overlayBox()->isVisibleTo(panel.get()));
    // The first row shows the video, and the rows after it add one reason to hide it or the flag
    // that cancels that reason. In the last row both activities run and the flags disagree: the
    // screen share's 1 wins over the handwriting's 0.
    const PageCase cases[] = {
        {"plain", false, 0, 0, true, false, 0, false, 0, 0},
        {"bandwidth mode", true, 0, 0, true, false, 0, false, 0, 1},
        {"video barred", false, 1, 0, true, false, 0, false, 0, 1},
        {"camera off", false, 0, 1, true, false, 0, false, 0, 1},
        {"hidden by viewer", false, 0, 0, false, false, 0, false, 0, 1},
        {"screen share without videos", false, 0, 0, true, true, 0, false, 0, 1},
        {"screen share with videos", false, 0, 0, true, true, 1, false, 0, 0},
        {"handwriting without videos", false, 0, 0, true, false, 0, true, 0, 1},
        {"handwriting with videos", false, 0, 0, true, false, 0, true, 1, 0},
        {"share with videos beats handwriting", false, 0, 0, true, true, 1, true, 0, 0},
    };
    panel->setUser(other);
    // Each pass sets every field again, so no row inherits a setting from the one before. The call
    // to setVideo comes last, when the model already holds the whole row.
    for (const PageCase &c : cases) {
        model->setCbBandwidthMode(c.bandwidthMode);
        other->setLimitVideoFlag(c.limitVideo);
        other->setPublishVideoFlag(c.publishVideo);
        model->currentRoom()->setSsVideoFlag(c.ssVideoFlag);
        model->currentRoom()->setHwVideoFlag(c.hwVideoFlag);
        model->setCurrentShareScreenUser(c.shareScreen ? makeUser("3", "Sharer") : nullptr);
        model->setCurrentServerHandwrite(c.handwrite ? makeUser("4", "Writer") : nullptr);
        panel->setVideo(c.openVideo, false);
        EXPECT_EQ(panel->videoStack()->currentIndex(), c.page) << c.name;
        // isHidden asks about the widget's own state, so it also gives the right answer while the
        // picture page lies behind the video page.
        EXPECT_EQ(!panel->bgAudio()->isHidden(), c.bandwidthMode) << c.name;
        EXPECT_EQ(panel->bgVideo()->isHidden(), c.bandwidthMode) << c.name;
    }
    // The side of the picture and the choice of image change at different sizes. At 240 by 240 the
    // large image is already drawn at 80 pixels; narrowing the panel to 180 at the same height
    // switches to the small image and leaves the side at 80.
    struct SizeCase { QSize panel; int side; bool largePicture; };
    for (const SizeCase &c : {SizeCase{{300, 300}, 200, true}, SizeCase{{240, 240}, 80, true},
                              SizeCase{{260, 220}, 80, true}, SizeCase{{180, 240}, 80, false}}) {
        panel->resize(c.panel);
        EXPECT_EQ(panel->bgVideo()->size(), QSize(c.side, c.side)) << c.panel.width();
        const AssetImage &picture = c.largePicture ? EmbedUtil::maxVideoBgImage : EmbedUtil::minVideoBgImage;
        EXPECT_EQ(panel->bgVideo()->pixmap().size(), picture.pixmap().size()) << c.panel.width();
    }
}

TEST_F(UIVideoTest, OwnPanelSwitchesPublishingOtherPanelsTheViewersChoices)
{
    panel->setUser(self);
    EXPECT_EQ(panel->vsStack()->currentIndex(), 0);
    EXPECT_EQ(panel->imgPublishVideo()->picture(), &EmbedUtil::CONTROL_VIDEO);
    EXPECT_EQ(panel->imgPublishVideo()->toolTip(), "Turn my camera off");
    // The flag is set on the user, not through the panel, so this also checks that the panel
    // follows its user. Here 1 means that the microphone is off.
    self->setPublishAudioFlag(1);
    EXPECT_EQ(panel->imgPublishAudio()->picture(), &EmbedUtil::CONTROL_MIC_CLOSE);
    EXPECT_EQ(panel->imgPublishAudio()->toolTip(), "Unmute my microphone");
    // Emitting the signal runs the connected slots directly, without any mouse handling; real
    // clicks are tested at the end of the file.
    emit panel->imgPublishVideo()->clicked();               // the own camera goes off
    EXPECT_EQ(self->publishVideoFlag(), 1);
    EXPECT_EQ(panel->imgPublishVideo()->picture(), &EmbedUtil::CONTROL_VIDEO_CLOSE);
    emit panel->imgPublishAudio()->clicked();               // and the microphone back on
    EXPECT_EQ(self->publishAudioFlag(), 0);
    // A double click switches between exactly two cameras.
    platform::media::MediaDevices::setSyntheticDevices({"Front", "Back"}, {"Synthetic microphone"});
    // The device list is replaced first so that there are two cameras to switch between; the index
    // then goes from 0 to 1 on the left button's double click.
    testsupport::sendMouse(panel->boxMe(), panel->boxMe(), QEvent::MouseButtonDblClick, {5, 5}, Qt::RightButton);
    EXPECT_EQ(model->camIndex(), 0) << "the right button's double click switches nothing";
    testsupport::sendMouse(panel->boxMe(), panel->boxMe(), QEvent::MouseButtonDblClick, {5, 5}, Qt::LeftButton);
    EXPECT_EQ(model->camIndex(), 1);
    model->setLocalMicActivityLevel(50);                   // fills past the 48-pixel track
    EXPECT_EQ(panel->micLevelBar()->width(), 50);
    // A level that is not a number must not reach the width calculation; the bar goes back to 0.
    model->setLocalMicActivityLevel(std::nan(""));
    EXPECT_EQ(panel->micLevelBar()->width(), 0);

    panel->setUser(other);
    EXPECT_EQ(panel->vsStack()->currentIndex(), 1);
    EXPECT_EQ(panel->lblName()->text(), "Ann");
    // The hide button is absent at first and shows once it has been allowed and the pointer is
    // over the panel.
    EXPECT_FALSE(panel->imgHide()->isVisibleTo(panel.get()));
    panel->setIsHideButton(true);
    hover(true);
    EXPECT_EQ(panel->boxStack()->currentIndex(), 1);
    EXPECT_TRUE(panel->imgHide()->isVisibleTo(panel.get()));
    emit panel->imgHide()->clicked();
    EXPECT_FALSE(model->minVideoFlag());
    emit panel->imgSound()->clicked();
    EXPECT_FALSE(panel->isOpenSound());
    EXPECT_EQ(panel->imgSound()->picture(), &EmbedUtil::CONTROL_SOUND_CLOSE);
    EXPECT_EQ(panel->imgSound()->toolTip(), "Hear this participant again");
    emit panel->imgVideo()->clicked();
    EXPECT_FALSE(panel->isOpenVideo());
    EXPECT_EQ(panel->imgVideo()->picture(), &EmbedUtil::CONTROL_VIDEO_CLOSE);
    QMouseEvent doubleClick(QEvent::MouseButtonDblClick, QPointF(5, 5), QPointF(5, 5), Qt::LeftButton,
                            Qt::LeftButton, Qt::NoModifier);
    // Sound was switched off by the button above, so finding it on again shows that the double
    // click on a remote panel did it.
    QCoreApplication::sendEvent(panel->boxMe(), &doubleClick);
    EXPECT_TRUE(panel->isOpenSound());
    hover(false);
    EXPECT_EQ(panel->boxStack()->currentIndex(), 0);
    // A panel without a user drops its toolbar and name, so nothing of the last participant stays
    // on screen.
    panel->setUser(nullptr);
    EXPECT_FALSE(panel->toolbarRow()->isVisibleTo(panel.get()));
    EXPECT_EQ(panel->lblName()->text(), "");
}

TEST_F(UIVideoTest, PlaysOnlyWhereTheRoomShowsTheParticipantHere)
{
    panel->setUser(other);
    // Counts the plays so far, including whatever setUser started. The five calls that follow must
    // each leave the count alone, and each obstacle is removed before the next is set up, so that
    // one cannot cover for another.
    const int plays = panel->minVideo()->playCount();
    model->currentRoom()->setRoomMode(1);
    panel->playVideo(false);
    model->currentRoom()->setRoomMode(2);
    panel->rePlayVideo("9");
    model->currentRoom()->setRoomMode(0);
    model->setCurrentShareScreenUser(other);
    panel->playVideo(false);
    model->setCurrentShareScreenUser(nullptr);
    model->setCurrentMicHandwrite(other);
    panel->playVideo(false);
    model->setCurrentMicHandwrite(nullptr);
    // All the obstacles are gone by now; what stops this call is the identifier, 8 on a panel that
    // shows 9.
    panel->rePlayVideo("8");
    EXPECT_EQ(panel->minVideo()->playCount(), plays);

    // The zoom window shows the participant: the panel keeps its picture page and its video
    // button does nothing.
    UIVideoWin::show(other);
    panel->rePlayVideo("9");
    // The stream is played even though the picture is off, so the count goes up by one.
    EXPECT_EQ(panel->minVideo()->playCount(), plays + 1);
    EXPECT_TRUE(panel->isZoomVideo());
    EXPECT_FALSE(panel->minVideo()->showVideo());
    EXPECT_EQ(panel->videoStack()->currentIndex(), 1);
    panel->setVideo(false, true);
    EXPECT_TRUE(panel->isOpenVideo());
    // Hiding the zoom window is enough, it need not be deleted. The panel takes its picture back
    // with the next playVideo.
    UIVideoWin::win()->hide();
    panel->playVideo(false);
    EXPECT_FALSE(panel->isZoomVideo());
    EXPECT_TRUE(panel->minVideo()->showVideo());

    model->setBufferTime(20);                               // the room's buffer counts tenths
    panel->playVideo(false);
    EXPECT_DOUBLE_EQ(panel->minVideo()->bufferTime(), 0);  // only the presenter's stream buffers
    // With this user type the 20 tenths become a buffer of 2 seconds at the next playVideo; for
    // the same user it was 0 a moment ago.
    other->setUserType("isServer");
    panel->playVideo(false);
    EXPECT_DOUBLE_EQ(panel->minVideo()->bufferTime(), 2);
}

TEST_F(UIVideoTest, SoundFollowsTheRoomVolumeAndANewParticipantIsHeard)
{
    model->setVideoNetConnection(connect());
    panel->setUser(other);
    // The player is looked up after the clock has moved on, and checked for null before its volume
    // is read.
    clock.advance(1000);
    ASSERT_NE(panel->minVideo()->player(), nullptr);
    EXPECT_DOUBLE_EQ(panel->minVideo()->player()->volume(), 0.6);
    model->setSoundVolume(0.3);                             // the sound menu, while playing
    EXPECT_DOUBLE_EQ(panel->minVideo()->player()->volume(), 0.3);

    panel->setSound(false);
    EXPECT_DOUBLE_EQ(panel->minVideo()->player()->volume(), 0);
    EXPECT_FALSE(panel->minVideo()->showAudio());
    // The new volume is not lost while muted: the next participant's player below starts at 0.5.
    model->setSoundVolume(0.5);                             // a muted stream stays silent
    EXPECT_DOUBLE_EQ(panel->minVideo()->player()->volume(), 0);

    // Another participant: the button says sound on and the player plays sound again.
    panel->setUser(makeUser("11", "Bob"));
    EXPECT_TRUE(panel->isOpenSound());
    EXPECT_EQ(panel->imgSound()->picture(), &EmbedUtil::CONTROL_SOUND);
    EXPECT_TRUE(panel->minVideo()->showAudio());
    clock.advance(1000);
    // The player is fetched again and not kept from before, since a change of participant may
    // replace it.
    ASSERT_NE(panel->minVideo()->player(), nullptr);
    EXPECT_DOUBLE_EQ(panel->minVideo()->player()->volume(), 0.5);
}

TEST_F(UIVideoTest, PicturesOfTheOwnAndARemotePanel)
{
    testsupport::savePicture(panel.get(), "UIVideo_empty");
    panel->setUser(self);                                   // the own panel shows the camera
    // Pictures arrive in real time, so this waits for them. The surface may not exist yet, hence
    // the null check on each try.
    ASSERT_TRUE(waitUntil([&] {
        const auto *surface = panel->minVideo()->videoSurface();
        return surface && surface->picturesShown() >= 2;
    }, 10000));
    model->setLocalMicActivityLevel(30);
    hover(false);
    testsupport::savePicture(panel.get(), "UIVideo_own");
    hover(true);
    testsupport::savePicture(panel.get(), "UIVideo_own_buttons");
    hover(false);

    // Publishes a stream as Ann before the panel is given her as its user, so there is something
    // to play when the clock moves on.
    CameraVideo publisher;
    publishAs(publisher, other);
    model->setVideoNetConnection(connect());
    panel->setIsHideButton(true);
    panel->setUser(other);
    clock.advance(1000);
    ASSERT_TRUE(waitUntil([&] {
        const auto *surface = panel->minVideo()->videoSurface();
        return surface && surface->picturesShown() >= 3;
    }, 15000));
    hover(false);
    testsupport::savePicture(panel.get(), "UIVideo_remote");
    hover(true);
    testsupport::savePicture(panel.get(), "UIVideo_remote_buttons");
    // The pointer is still over the panel, so this last picture shows the buttons in their
    // switched-off state.
    panel->setSound(false);
    panel->setVideo(false, true);
    testsupport::savePicture(panel.get(), "UIVideo_remote_hidden");
    publisher.stopPublishStream();
}

} // namespace

// Every control of the small speaker picture (120 by 90 in the right-hand panel, with its hide
// button) takes a click anywhere in its picture: the pointer comes over the panel, which shows
// the controls, and presses the centre and each corner 1 pixel in, through the window as a user
// does. The name label ends where the first control begins.
TEST_F(UIVideoTest, EachControlOfTheSmallPictureTakesClicksOverItsWholeArea)
{
    QWidget holder;
    holder.resize(120, 90);
    // The holder owns this panel as its Qt parent and deletes it when the test ends, before
    // TearDown runs.
    auto *small = new UIVideo(&holder);
    small->setGeometry(0, 0, 120, 90);
    small->setIsHideButton(true);
    holder.show();
    // The clicks go through the native window, so it has to be on screen before its handle is
    // used.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&holder));
    QWindow *window = holder.windowHandle();

    // Pairs a control, given as a pointer to its getter, with a function that reads what a click
    // on it should change. This lets one loop test all the controls in the same way.
    struct ControlCase
    {
        const char *name;
        bool ownPanel;
        VideoImageButton *(UIVideo::*control)() const;
        std::function<bool()> state;       // what the click switches
    };
    const ControlCase cases[] = {
        {"own camera", true, &UIVideo::imgPublishVideo, [&] { return self->publishVideoFlag() == 0; }},
        {"own microphone", true, &UIVideo::imgPublishAudio, [&] { return self->publishAudioFlag() == 0; }},
        {"own hide", true, &UIVideo::imgHide, [&] { return model->minVideoFlag(); }},
        {"remote video", false, &UIVideo::imgVideo, [&] { return small->isOpenVideo(); }},
        {"remote sound", false, &UIVideo::imgSound, [&] { return small->isOpenSound(); }},
        {"remote hide", false, &UIVideo::imgHide, [&] { return model->minVideoFlag(); }},
    };
    for (const ControlCase &c : cases) {
        small->setUser(c.ownPanel ? self : other);
        // Brings the pointer back to the middle after the last case, which ended on a corner of
        // another control. Without the controls page the positions measured below would mean
        // nothing, so the test stops there.
        QTest::mouseMove(window, QPoint(60, 60));          // over the panel: the controls show
        ASSERT_EQ(small->boxStack()->currentIndex(), 1) << c.name;
        QWidget *control = (small->*c.control)();
        ASSERT_TRUE(control->isVisible()) << c.name;
        // The holder is the top-level widget, so its coordinates are those of the window that
        // receives the clicks.
        const QRect area(control->mapTo(&holder, QPoint(0, 0)), control->size());
        EXPECT_LE(small->lblName()->mapTo(&holder, QPoint(small->lblName()->width(), 0)).x(), area.left()) << c.name;
        // The right and bottom edges of a QRect are its last pixels: with left 10 and width 20 the
        // right edge is 29, so the point tested is 28, one pixel in.
        for (const QPoint &point : {area.center(), area.topLeft() + QPoint(1, 1), area.topRight() + QPoint(-1, 1),
                                    area.bottomLeft() + QPoint(1, -1), area.bottomRight() + QPoint(-1, -1)}) {
            // The hide button clears this flag, so it is set again for each point; otherwise the
            // second click would have nothing left to change. The other controls switch back and
            // forth, which is why the state is read afresh before each click.
            model->setMinVideoFlag(true);
            const bool before = c.state();
            QTest::mouseMove(window, point);
            QTest::mouseClick(window, Qt::LeftButton, Qt::NoModifier, point);
            // The message is built just on failure. The panel fills the holder, so childAt finds a
            // widget at each point and names the one that took the press.
            EXPECT_NE(c.state(), before) << c.name << " at " << point.x() << "," << point.y() << " (the press lands on "
                                         << holder.childAt(point)->metaObject()->className() << ")";
        }
    }
    testsupport::savePicture(&holder, "UIVideo_small_remote_buttons");
}
