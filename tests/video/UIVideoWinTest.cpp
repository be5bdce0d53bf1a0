#include "VideoTestFixture.h"

#include "app/LoaderSwf.h"
#include "assets/EmbedUtil.h"
#include "common/PopUpManager.h"
#include "common/VideoImageButton.h"
#include "event/SynchOperateEvent.h"
#include "platform/events/EventDispatcher.h"
#include "platform/media/VideoSurface.h"
#include "support/ClickGestures.h"
#include "support/Pictures.h"
#include "video/CameraVideo.h"
#include "video/UIVideoWin.h"
#include "video/VideoView.h"

#include <QCoreApplication>
#include <QLabel>
#include <QMouseEvent>
#include <QStackedWidget>

using testsupport::waitUntil;

namespace {

class UIVideoWinTest : public VideoTest
{
protected:
    void SetUp() override
    {
        VideoTest::SetUp();
        other = makeUser("9", "Ann");
        app.resize(1024, 768);
        PopUpManager::setApplication(&app);
        model->setRoomWidth(1000);
        model->setRoomHeight(600);
        platform::events::EventDispatcher::instance().addEventListener(
            SynchOperateEvent::SYNCH_OPERATE_EVENT,
            [this](const platform::events::EventPtr &event) {
                const auto *operation = static_cast<const SynchOperateEvent *>(event.get());
                synchSent << operation->operateCode + ':' + operation->operateObj.get("userID").toString();
            },
            0, &app);
    }
    void TearDown() override
    {
        delete UIVideoWin::win();
        PopUpManager::setApplication(nullptr);
        VideoTest::TearDown();
    }
    // The opener's side: listens on the window for its close notification and takes it away.
    void listen(UIVideoWin *window)
    {
        QObject::connect(window, &UIVideoWin::closeVideoWinEvent, &app, [this](const QString &userID) {
            closedIds << userID;
            if (UIVideoWin *shown = UIVideoWin::win(); shown && shown->isVisible())
                shown->takeDown();
        });
    }
    static void press(QWidget *target, QEvent::Type type, QPoint at)
    {
        QMouseEvent event(type, at, target->mapToGlobal(at), Qt::LeftButton,
                          type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(target, &event);
    }
    static void click(QWidget *target)
    {
        press(target, QEvent::MouseButtonPress, {5, 5});
        press(target, QEvent::MouseButtonRelease, {5, 5});
    }

    QWidget app;
    qvlive::UserPtr other;
    QStringList closedIds;
    QStringList synchSent;
};

TEST_F(UIVideoWinTest, SizeFollowsTheRoomHeightAndTheWindowIsCentredOnTheStage)
{
    struct Case { double roomHeight; QSize stage; QRect expected; };
    const Case cases[] = {
        {600, {1024, 768}, {192, 144, 640, 480}},
        {480, {1024, 768}, {192, 144, 640, 480}},
        {479, {1024, 768}, {226, 169, 572, 429}},
        {300, {1024, 768}, {345, 259, 333, 250}},
        {600, {1024, 300}, {192, 0, 640, 480}},     // taller than the stage: top edge
        {600, {500, 768}, {-70, 144, 640, 480}},    // wider: stays off the left edge
    };
    for (const Case &c : cases) {
        model->setRoomHeight(c.roomHeight);
        app.resize(c.stage);
        UIVideoWin *window = UIVideoWin::show(other);
        EXPECT_EQ(window->geometry(), c.expected) << c.roomHeight << " " << c.stage.width();
        EXPECT_EQ(window->vvVideo()->size(), QSize(c.expected.width(), c.expected.height() - 38));
        EXPECT_EQ(window->headBox()->width(), c.expected.width() - 75);
        EXPECT_EQ(QPoint(int(window->tmpX()), int(window->tmpY())), c.expected.topLeft());
    }
    // Without a stage the room's own size centres it.
    PopUpManager::setApplication(nullptr);
    model->setRoomHeight(600);
    UIVideoWin *window = UIVideoWin::show(other);
    EXPECT_EQ(QPoint(int(window->tmpX()), int(window->tmpY())), QPoint(180, 60));
}

TEST_F(UIVideoWinTest, ClosingTellsTheOpenerAndTheOtherClients)
{
    model->setCbSynchOperate(true);
    UIVideoWin *first = UIVideoWin::show(other);
    listen(first);
    EXPECT_EQ(first->ssLabel()->text(), "Ann");
    EXPECT_EQ(first->videoStack()->currentIndex(), 0);
    EXPECT_EQ(first->vvVideo()->user(), other);
    EXPECT_FALSE(first->vvVideo()->showAudio());          // the zoomed video plays without sound

    UIVideoWin *second = UIVideoWin::show(other);         // the same user again: a new window
    EXPECT_NE(second, first);
    EXPECT_EQ(UIVideoWin::win(), second);
    EXPECT_EQ(closedIds, QStringList{"9"});
    EXPECT_EQ(synchSent, QStringList{"closeZoomVideos:9"});
    EXPECT_FALSE(first->isVisible());

    listen(second);
    UIVideoWin::close();
    UIVideoWin::close();                                  // only stops the player again
    EXPECT_EQ(closedIds, (QStringList{"9", "9"}));
    EXPECT_EQ(synchSent.size(), 2);
    EXPECT_EQ(second->user(), nullptr);
    EXPECT_EQ(second->ssLabel()->text(), "");
    EXPECT_EQ(second->videoStack()->currentIndex(), 1);
    EXPECT_EQ(UIVideoWin::win(), second);                 // kept until the next show

    model->setCbSynchOperate(false);
    listen(UIVideoWin::show(other));
    UIVideoWin::close();
    EXPECT_EQ(closedIds.last(), "9");
    EXPECT_EQ(synchSent.size(), 2);

    // A user without an identifier is not played, and closing sends nothing with its id.
    model->setCbSynchOperate(true);
    UIVideoWin *nameless = UIVideoWin::show(makeUser("", "Nobody"));
    listen(nameless);
    EXPECT_FALSE(nameless->vvVideo()->playing());
    EXPECT_FALSE(nameless->vvVideo()->startPending());
    UIVideoWin::close();
    EXPECT_EQ(closedIds.last(), "");
    EXPECT_EQ(synchSent.size(), 2);

    // Nobody listening: the window takes itself off the screen. The close button and a double
    // click on the video close it too.
    UIVideoWin *unheard = UIVideoWin::show(other);
    click(unheard->closeBox());
    EXPECT_FALSE(unheard->isVisible());
    UIVideoWin *doubleClicked = UIVideoWin::show(other);
    testsupport::sendMouse(doubleClicked->boxUser(), doubleClicked->boxUser(), QEvent::MouseButtonDblClick, {20, 20},
                           Qt::RightButton);
    EXPECT_EQ(doubleClicked->user(), other) << "a right double click closes nothing";
    press(doubleClicked->boxUser(), QEvent::MouseButtonDblClick, {20, 20});
    EXPECT_EQ(doubleClicked->user(), nullptr);
    EXPECT_FALSE(doubleClicked->isVisible());
}

TEST_F(UIVideoWinTest, MinimisedBarRestoresToItsPlaceAtTheCurrentRoomSize)
{
    UIVideoWin *window = UIVideoWin::show(other);
    EXPECT_EQ(window->imgReset()->picture(), &EmbedUtil::BTN_MIN);
    click(window->resetBox());
    EXPECT_EQ(window->winMode(), 0);
    EXPECT_EQ(window->geometry(), QRect(0, 569, 180, 31));
    EXPECT_EQ(window->imgReset()->picture(), &EmbedUtil::BTN_MAX);

    // Dragging the bar past the right edge brings it back to end at that edge; the drop leaves
    // the remembered full-size place alone.
    press(window, QEvent::MouseButtonPress, {100, 10});
    EXPECT_TRUE(window->isDragging());
    press(window, QEvent::MouseMove, {1100, -300});
    press(window, QEvent::MouseButtonRelease, {1100, -300});
    EXPECT_FALSE(window->isDragging());
    EXPECT_EQ(window->geometry(), QRect(1024 - 180, 259, 180, 31));

    model->setRoomHeight(300);
    click(window->resetBox());
    EXPECT_EQ(window->winMode(), 1);
    EXPECT_EQ(window->geometry(), QRect(192, 144, 333, 250));
}

// The picture is part of the drag handle: a drag begun on it ends when the button comes up
// there, its shadow goes and the window comes back inside the application.
TEST_F(UIVideoWinTest, ADragBegunOnThePictureEndsWhereTheButtonComesUp)
{
    UIVideoWin *window = UIVideoWin::show(other);
    QWidget *picture = window->boxUser();
    const QPoint start = window->geometry().topLeft();
    press(picture, QEvent::MouseButtonPress, {20, 20});
    ASSERT_TRUE(window->isDragging());
    EXPECT_TRUE(window->graphicsEffect());
    // The picture follows the pointer, so the button comes up over the point it went down on.
    press(picture, QEvent::MouseMove, {-1000, 20});
    press(picture, QEvent::MouseButtonRelease, {20, 20});
    EXPECT_FALSE(window->isDragging());
    EXPECT_FALSE(window->graphicsEffect()) << "the drop shadow goes with the drag";
    EXPECT_EQ(window->geometry().topLeft(), QPoint(0, start.y()));
}

TEST_F(UIVideoWinTest, BackgroundPictureFollowsTheWindowHeight)
{
    UIVideoWin *window = UIVideoWin::show(other);
    EXPECT_TRUE(window->bgImage()->pixmap().isNull());    // no resource loader yet
    EXPECT_EQ(window->bgImage()->size(), QSize(200, 200));
    model->setResSwf(std::make_shared<LoaderSwf>());
    EXPECT_FALSE(window->bgImage()->pixmap().isNull());
    struct Case { double roomHeight; double mode; int side; };
    for (const Case &c : {Case{300, 1, 200}, Case{200, 1, 80}, Case{130, 1, 80}, Case{600, 0, 31}}) {
        model->setRoomHeight(c.roomHeight);
        window->resetWin(c.mode);
        EXPECT_EQ(window->bgImage()->size(), QSize(c.side, c.side)) << c.roomHeight;
    }
}

TEST_F(UIVideoWinTest, PicturesOfTheWindowPlayingAndMinimised)
{
    CameraVideo publisher;
    publishAs(publisher, other);
    model->setResSwf(std::make_shared<LoaderSwf>());
    model->setVideoNetConnection(connect());
    app.show();

    UIVideoWin *window = UIVideoWin::show(other);
    clock.advance(1000);
    ASSERT_TRUE(waitUntil([&] {
        const auto *surface = window->vvVideo()->videoSurface();
        return surface && surface->picturesShown() >= 3;
    }, 15000));
    EXPECT_EQ(relay.players().size(), 1);
    testsupport::savePicture(&app, "UIVideoWin_playing");
    window->resetWin(0);
    testsupport::savePicture(&app, "UIVideoWin_minimised");
    UIVideoWin::close();
    window->resetWin(1);
    testsupport::savePicture(window, "UIVideoWin_closed");
    publisher.stopPublishStream();
}

} // namespace
