#include "VideoTestFixture.h"
#include "support/Pictures.h"
#include "support/ShippedLanguage.h"

#include "common/UIToolTip.h"
#include "common/VideoImageButton.h"
#include "video/UIVideo.h"
#include "video/UIVideoListItem.h"
#include "video/VideoView.h"
#include "view/setting/UISettingWin.h"
#include "viewkit/ToolTipHost.h"

#include <QCheckBox>
#include <QHelpEvent>
#include <QLabel>
#include <QPainter>
#include <QTest>
#include <QToolTip>
#include <QWindow>

#include <algorithm>

namespace {

using VideoTipsTest = VideoTest;

// The video panel, the cells and the player show the application's own tip: the buttons' tips
// open to the left of the pointer by their offset, the names' tips stay where tips go.
TEST_F(VideoTipsTest, ButtonsAndNamesShowTheApplicationsTipInTheirPlace)
{
    UIVideo panel;
    UIVideoListItem cell;
    VideoView player;
    struct Case { const char *name; QWidget *target; int dx; bool toLeft; int maxWidth; };
    const Case cases[] = {
        {"panel imgPublishVideo", panel.imgPublishVideo(), 20, true, 500},
        {"panel imgPublishAudio", panel.imgPublishAudio(), 20, true, 500},
        {"panel imgVideo", panel.imgVideo(), 20, true, 500},
        {"panel imgSound", panel.imgSound(), 20, true, 500},
        {"panel imgHide", panel.imgHide(), 50, true, 500},
        {"panel lblName", panel.lblName(), 0, false, 120},
        {"cell imgPublishVideo", cell.imgPublishVideo(), 20, true, 500},
        {"cell imgPublishAudio", cell.imgPublishAudio(), 20, true, 500},
        {"cell imgVideo", cell.imgVideo(), 20, true, 500},
        {"cell imgSound", cell.imgSound(), 20, true, 500},
        {"cell imgHide", cell.imgHide(), 50, true, 500},
        {"cell micPublishAudio", cell.micPublishAudio(), 20, true, 500},
        {"player lblName", player.lblName(), 0, false, 500},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        c.target->setToolTip(QStringLiteral("<b>Tip</b> of %1").arg(QLatin1String(c.name)));
        const QPoint pointer(300, 200);
        QHelpEvent request(QEvent::ToolTip, QPoint(1, 1), pointer);
        QCoreApplication::sendEvent(c.target, &request);
        auto *host = c.target->findChild<ToolTipHost *>();
        ASSERT_TRUE(host);
        auto *tip = qobject_cast<UIToolTip *>(host->tip());
        ASSERT_TRUE(tip);
        EXPECT_FALSE(QToolTip::isVisible());
        EXPECT_EQ(tip->text(), c.target->toolTip());
        EXPECT_EQ(tip->maxTextWidth(), c.maxWidth);
        const QPoint usual = pointer + QPoint(12, 16);
        EXPECT_EQ(tip->pos(), c.toLeft ? QPoint(usual.x() + c.dx - tip->width(), usual.y()) : usual);
        host->hideTip();
    }
}

// The microphone switch's tip names what the next click does as soon as the switch turns, while
// the pointer still rests on it.
TEST_F(VideoTipsTest, TheMicrophoneSwitchsShownTipFollowsTheSwitch)
{
    ASSERT_TRUE(testsupport::useShippedLanguage(QStringLiteral("en_US")));
    UIVideoListItem cell;
    self->setPublishAudioFlag(0);
    cell.setUser(self);
    VideoImageButton *mic = cell.micPublishAudio();
    const QString muteTip = mic->toolTip();
    ASSERT_FALSE(muteTip.isEmpty());
    auto *host = mic->findChild<ToolTipHost *>();
    ASSERT_TRUE(host);
    host->showAt(QPoint(300, 200));
    self->setPublishAudioFlag(1);
    ASSERT_NE(mic->toolTip(), muteTip);
    auto *tip = qobject_cast<UIToolTip *>(host->tip());
    ASSERT_TRUE(tip);
    EXPECT_TRUE(tip->isVisible());
    EXPECT_EQ(tip->text(), mic->toolTip());
    host->hideTip();
}

// The views that hold the signed-in user's own camera and microphone switches, each shown in a
// window of its own: the speaker panel, her stage and wall cells, and the media settings window.
class OwnSwitchesTest : public VideoTest
{
protected:
    struct View {
        const char *name;
        QWidget *window;
        QWidget *camera;
        QWidget *microphone;
        // The tips of the live switches while the server holds both devices paused.
        QString cameraTip;
        QString microphoneTip;
    };

    void SetUp() override
    {
        VideoTest::SetUp();
        ASSERT_TRUE(testsupport::useShippedLanguage(QStringLiteral("en_US")));
        // As the server leaves a covered participant: both devices paused.
        self->setPublishVideoFlag(1);
        self->setPublishAudioFlag(1);
        panel = std::make_unique<UIVideo>();
        panel->resize(240, 180);
        panel->setUser(self);
        for (auto *cell : {&stage, &wall}) {
            *cell = std::make_unique<UIVideoListItem>(cell == &stage ? VideoCellKind::Stage : VideoCellKind::Wall);
            (*cell)->resize(160, 120);
            (*cell)->setUser(self);
        }
        UISettingWin *settings = UISettingWin::show();
        const QString cameraOn = QStringLiteral("Turn my camera on"), unmute = QStringLiteral("Unmute my microphone");
        views = {
            {"speaker panel", panel.get(), panel->imgPublishVideo(), panel->imgPublishAudio(), cameraOn, unmute},
            {"stage cell", stage.get(), stage->imgPublishVideo(), stage->imgPublishAudio(), cameraOn, unmute},
            {"wall cell", wall.get(), wall->imgPublishVideo(), wall->imgPublishAudio(), cameraOn, unmute},
            {"settings window", settings, settings->pVideo(), settings->pAudio(), QString(), QString()},
        };
    }
    void TearDown() override
    {
        delete UISettingWin::win();
        panel.reset();
        stage.reset();
        wall.reset();
        VideoTest::TearDown();
    }

    // Shows the view's window in front (the tests leave the windows shown: the offscreen
    // platform does not activate again a window that was hidden while active) and rests the pointer on `control` as a user does (the
    // panel and the cells show their switches once the pointer is over them); the tip that
    // shows, or null.
    static UIToolTip *restPointerOn(QWidget *control)
    {
        QWidget *window = control->window();
        window->show();
        window->activateWindow();
        if (!QTest::qWaitForWindowActive(window))
            return nullptr;
        auto *host = control->findChild<ToolTipHost *>(QString(), Qt::FindDirectChildrenOnly);
        const QPoint at = control->mapTo(window, control->rect().center());
        QTest::mouseMove(window->windowHandle(), at - QPoint(2, 0));
        QTest::mouseMove(window->windowHandle(), at);
        if (!host || !testsupport::waitUntil([&] { return host->tip() && host->tip()->isVisible(); }, 5000))
            return nullptr;
        return qobject_cast<UIToolTip *>(host->tip());
    }

    // The lightest of the opaque pixels `control` paints itself (no background): a video
    // switch's symbol.
    static int lightestInk(QWidget *control)
    {
        QImage shown(control->size(), QImage::Format_ARGB32);
        shown.fill(Qt::transparent);
        control->render(&shown, QPoint(), QRegion(), QWidget::DrawChildren);
        int lightest = 0;
        for (int y = 0; y < shown.height(); ++y)
            for (int x = 0; x < shown.width(); ++x)
                if (const QRgb pixel = shown.pixel(x, y); qAlpha(pixel) == 255)
                    lightest = std::max(lightest, qGray(pixel));
        return lightest;
    }

    // A left click on `control` through its window, as a user's.
    static void clickOn(QWidget *control)
    {
        QWidget *window = control->window();
        QTest::mouseClick(window->windowHandle(), Qt::LeftButton, Qt::NoModifier,
                          control->mapTo(window, control->rect().center()));
    }

    // A picture of `window` with the tip shown over it, where the user sees it.
    static void savePictureWithTip(QWidget *window, const QWidget *tip, const QString &name)
    {
        testsupport::settleLayouts();
        const QRect windowArea(window->mapToGlobal(QPoint(0, 0)), window->size());
        const QRect tipArea(tip->pos(), tip->size());
        const QRect whole = windowArea | tipArea;
        QImage picture(whole.size(), QImage::Format_ARGB32);
        picture.fill(Qt::white);
        QPainter painter(&picture);
        painter.drawPixmap(windowArea.topLeft() - whole.topLeft(), window->grab());
        painter.drawPixmap(tipArea.topLeft() - whole.topLeft(), const_cast<QWidget *>(tip)->grab());
        painter.end();
        picture.save(testsupport::picturesDir() + QLatin1Char('/') + name + QStringLiteral(".png"));
    }

    std::unique_ptr<UIVideo> panel;
    std::unique_ptr<UIVideoListItem> stage;
    std::unique_ptr<UIVideoListItem> wall;
    QList<View> views;
};

// While "No videos" ("No sound") covers the signed-in user, her own camera (microphone) switch
// in every view is greyed, takes no click and says why in the tip a resting pointer shows; the
// other device's switch stays live. Lifted, the switch is live with its ordinary tip; the
// presenter, an administrator and an assistant (whom the ban does not cover) keep theirs live,
// until an assistant loses the management right.
TEST_F(OwnSwitchesTest, ARoomWideBanLocksTheOwnSwitchOfItsDeviceInEveryView)
{
    struct Ban {
        const char *name;
        void (Room::*set)(const double &);
        QWidget *View::*locked;
        QWidget *View::*live;
        QString View::*ordinaryTip;
        double (User::*flag)() const;
        QString tip;
    };
    const Ban bans[] = {
        {"No videos", &Room::setLimitAllVideoFlag, &View::camera, &View::microphone, &View::cameraTip,
         &User::publishVideoFlag, QStringLiteral("The room's manager turned cameras off for everyone")},
        {"No sound", &Room::setLimitAllAudioFlag, &View::microphone, &View::camera, &View::microphoneTip,
         &User::publishAudioFlag, QStringLiteral("The room's manager turned microphones off for everyone")},
    };
    struct Manager { const char *name; const char *userType; double roomAdmin; };
    // The room data gives the presenter and an administrator the `roomAdmin` of their account.
    const Manager managers[] = {{"presenter", "isServer", 0}, {"administrator", "isAdmin", 0}, {"assistant", "isUser", 1}};
    const auto room = model->currentRoom();
    for (const View &view : views)
    for (const Ban &ban : bans) {
        SCOPED_TRACE(testing::Message() << view.name << ", " << ban.name);
        QWidget *locked = view.*ban.locked;
        (*room.*ban.set)(1);
        EXPECT_FALSE(locked->isEnabled());
        EXPECT_EQ(locked->toolTip().toStdString(), ban.tip.toStdString());
        EXPECT_TRUE((view.*ban.live)->isEnabled());
        // A video switch's white symbol turns the disabled grey (the settings window's box has
        // its own disabled skin).
        if (qobject_cast<VideoImageButton *>(locked)) {
            const int ink = qGray(AppStyleSheet::disabledInk().rgb());
            EXPECT_LE(lightestInk(locked), ink);
            EXPECT_GT(lightestInk(view.*ban.live), ink + 30);
        }
        const UIToolTip *tip = restPointerOn(locked);
        ASSERT_TRUE(tip);
        EXPECT_EQ(tip->text().toStdString(), ban.tip.toStdString());
        const double before = (*self.*ban.flag)();
        clickOn(locked);
        EXPECT_EQ((*self.*ban.flag)(), before) << "the click switched the device";
        EXPECT_EQ(locked->toolTip().toStdString(), ban.tip.toStdString());

        (*room.*ban.set)(0);
        EXPECT_TRUE(locked->isEnabled());
        EXPECT_EQ(locked->toolTip().toStdString(), (view.*ban.ordinaryTip).toStdString());

        (*room.*ban.set)(1);
        for (const Manager &manager : managers) {
            self->setUserType(QString::fromLatin1(manager.userType));
            self->setRoomAdmin(manager.roomAdmin);
            EXPECT_TRUE(locked->isEnabled()) << manager.name;
            EXPECT_EQ(locked->toolTip().toStdString(), (view.*ban.ordinaryTip).toStdString()) << manager.name;
        }
        self->setRoomAdmin(0);                              // the assistant's right taken away
        EXPECT_FALSE(locked->isEnabled());
        self->setUserType(QStringLiteral("isUser"));
        (*room.*ban.set)(0);
    }
}

// The locked switches with their tips beside the live switch of the other device, in English
// and Chinese: the speaker panel's microphone, the stage cell's camera and the settings window's
// microphone box.
TEST_F(OwnSwitchesTest, PicturesOfTheLockedSwitchesWithTheirTips)
{
    struct Shot { QWidget *control; bool camera; const char *tipKey; const char *name; };
    const Shot shots[] = {
        {views[0].microphone, false, "UIUserListItem_MicrophoneBannedForAll", "UIVideo_own_microphone_locked"},
        {views[1].camera, true, "UIUserListItem_CameraBannedForAll", "UIVideoListItem_own_camera_locked"},
        {views[3].microphone, false, "UIUserListItem_MicrophoneBannedForAll", "UISettingWin_microphone_locked"},
    };
    for (const QString &language : {QStringLiteral("en_US"), QStringLiteral("zh_CN")}) {
        ASSERT_TRUE(testsupport::useShippedLanguage(language));
        for (const Shot &shot : shots) {
            SCOPED_TRACE(testing::Message() << shot.name << " " << language.toStdString());
            model->currentRoom()->setLimitAllVideoFlag(shot.camera ? 1 : 0);
            model->currentRoom()->setLimitAllAudioFlag(shot.camera ? 0 : 1);
            const UIToolTip *tip = restPointerOn(shot.control);
            ASSERT_TRUE(tip);
            EXPECT_FALSE(shot.control->isEnabled());
            EXPECT_EQ(tip->text().toStdString(),
                      Lang::getInstance()->getStrings(QString::fromLatin1(shot.tipKey)).toStdString());
            savePictureWithTip(shot.control->window(), tip, QStringLiteral("%1_%2").arg(QLatin1String(shot.name), language));
        }
    }
}

} // namespace
