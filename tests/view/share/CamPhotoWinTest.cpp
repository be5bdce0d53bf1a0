// The camera photo window: the preview and the camera choice, the checks before a photo, the
// photo's way to the room's shared files, and every failure freeing the photograph button.

#include "votes/ToolWindowFixture.h"
#include "support/PictureRoom.h"
#include "support/Pictures.h"
#include "support/TextFit.h"
#include "support/ShippedLanguage.h"
#include "support/WaitUntil.h"

#include "common/UIButton.h"
#include "common/VideoImageButton.h"
#include "event/ShareFileEvent.h"
#include "model/RoomFrameView.h"
#include "platform/media/Camera.h"
#include "platform/media/MediaDevices.h"
#include "platform/media/SyntheticVideoSource.h"
#include "platform/media/VideoSurface.h"
#include "viewkit/CameraChoice.h"
#include "viewkit/ViewSupport.h"
#include "view/picker/UIPollingWin.h"
#include "view/share/UICamPhotoWin.h"

#include <QLineEdit>
#include <QRadioButton>
#include <QTest>
#include <QUrlQuery>

namespace {

using platform::media::MediaDevices;
using testsupport::waitUntil;

// The room window as far as a photo needs it: the whiteboard is brought forward.
class RoomStandIn : public QWidget, public RoomFrameView
{
public:
    void showWhiteboardPanel() override { ++whiteboardShown; }
    void closeShareFileWindow() override {}
    int whiteboardShown = 0;
};

// A 1025 x 700 room whose photograph address and web application are a loopback server, two
// synthetic cameras, photos of 320 x 240 in a window 300 high.
class CamPhotoWinTest : public ToolWindowTest
{
protected:
    void SetUp() override
    {
        ToolWindowTest::SetUp();
        MediaDevices::setSyntheticDevices({"Back cam", "Front cam"}, {"Mic"});
        ASSERT_TRUE(server.listen());
        enterPictureRoom(*model, server);
        model->setRoomWidth(1025);
        model->setRoomHeight(700);
        model->setCamPhotoWidth(320);
        model->setCamPhotoHeight(240);
        model->setCamPhotoWinHeight(300);
        model->setVideoModeWitdh(160);
        model->setVideoModeHeigth(120);
        model->setVideoModeFPS(15);
        model->setVideoQuality(90);
        model->setUiRoom(&roomView);
        loadTexts(textEntries({"UICamPhotoWin_InputHeader", "UICamPhotoWin_SavePhotographFail",
                               "UICamPhotoWin_SavePhotographSuccess", "UISettingWin_ShareScreenCamera"}));
    }
    void TearDown() override
    {
        delete UIPollingWin::win();
        delete UICamPhotoWin::win();
        MediaDevices::setBackend(MediaDevices::Backend::System);
        ToolWindowTest::TearDown();
    }

    // The window open with the camera's picture in its preview.
    UICamPhotoWin *openWithPicture()
    {
        stage->show();
        const int before = UICamPhotoWin::win() && UICamPhotoWin::win()->videoCP() ? UICamPhotoWin::win()->videoCP()->picturesShown() : 0;
        UICamPhotoWin *window = UICamPhotoWin::show();
        EXPECT_TRUE(window->videoCP());
        EXPECT_TRUE(waitUntil([&] { return window->videoCP() && window->videoCP()->picturesShown() > before; }));
        return window;
    }
    // Types `name`, presses the button and lets the half second before the picture pass.
    void takePhoto(UICamPhotoWin *window, const QString &name)
    {
        window->tiName()->setText(name);
        window->btnDefault()->clicked();
        clock.advance(UICamPhotoWin::kDrawDelayMs);
    }
    QList<LoopbackHttpServer::Request> requestsTo(const QByteArray &path) const
    {
        QList<LoopbackHttpServer::Request> out;
        for (const auto &request : server.requests())
            if (request.target == path)
                out << request;
        return out;
    }
    void answerPhotoWith(const char *storedName = "c1.jpg")
    {
        server.respond("/photo", 200, QByteArray("<root><result>Success</result><fileName>") + storedName + "</fileName></root>");
    }

    LoopbackHttpServer server;
    RoomStandIn roomView;
};

} // namespace

// The photo is the camera's picture as captured, named as typed at the click (the field may change
// while the picture travels), registered as a public file of the user and announced; the
// window hides and says so. A second press while the picture travels takes no second photo.
TEST_F(CamPhotoWinTest, APhotoOfThePreviewIsSharedUnderTheNameOfTheClick)
{
    const auto announced = capture(ShareFileEvent::SHARE_FILE_ADD_EVENT);
    answerPhotoWith();
    server.respond("/app", 200, "<root><result>Success</result><resultInfo/><id>88</id></root>");
    UICamPhotoWin *window = openWithPicture();
    window->tiName()->setText(QStringLiteral("Board 1"));
    window->btnDefault()->clicked();
    EXPECT_TRUE(model->photographingFlag());
    EXPECT_FALSE(window->btnDefault()->e());
    EXPECT_TRUE(window->loading()->isVisibleTo(window));
    EXPECT_TRUE(window->photographTip()->isVisibleTo(window));
    window->tiName()->setText(QStringLiteral("Renamed"));
    window->btnDefault()->clicked();
    clock.advance(UICamPhotoWin::kDrawDelayMs - 1);
    EXPECT_TRUE(server.requests().isEmpty());                    // half a second after the click
    clock.advance(1);

    ASSERT_TRUE(waitUntil([&] { return announced->size() == 1; }));
    ASSERT_EQ(requestsTo("/photo").size(), 1);
    const QImage photo = QImage::fromData(requestsTo("/photo").first().body, "JPEG");
    ASSERT_EQ(photo.size(), QSize(320, 240));
    photo.save(testsupport::picturesDir() + QStringLiteral("/cam_photo_stored.png"));
    // The camera's test pattern to the edges, no white band: its first bar at the top left and
    // its grey floor at the bottom right.
    const auto expectNear = [](const QColor &seen, const QColor &wanted) {
        EXPECT_NEAR(seen.red(), wanted.red(), 24);
        EXPECT_NEAR(seen.green(), wanted.green(), 24);
        EXPECT_NEAR(seen.blue(), wanted.blue(), 24);
    };
    expectNear(photo.pixelColor(4, 4), QColor::fromRgb(platform::media::SyntheticVideoSource::barColours().first()));
    expectNear(photo.pixelColor(photo.width() - 3, photo.height() - 3), QColor(48, 48, 48));

    const auto &event = static_cast<const ShareFileEvent &>(*announced->first());
    EXPECT_EQ(event.shareFile.get(QStringLiteral("fileName")).toString(), QStringLiteral("Board 1"));
    EXPECT_EQ(event.shareFile.get(QStringLiteral("id")).toString(), QStringLiteral("88"));
    EXPECT_EQ(event.shareFile.get(QStringLiteral("userID")).toString(), QStringLiteral("u1"));
    EXPECT_EQ(event.shareFile.get(QStringLiteral("publicFile")).toInt(), 1);
    EXPECT_EQ(event.shareFile.get(QStringLiteral("url")).toString(), QStringLiteral("http://files.example/p/c1.jpg"));
    const QUrlQuery saved(QString::fromUtf8(requestsTo("/app").first().body));
    EXPECT_EQ(saved.queryItemValue(QStringLiteral("fileName")), QStringLiteral("Board 1"));
    EXPECT_EQ(roomView.whiteboardShown, 1);
    EXPECT_TRUE(window->isHidden());
    EXPECT_FALSE(window->videoCP()->hasSource());                // the preview stopped with it
    EXPECT_EQ(alertText(), QStringLiteral("<UICamPhotoWin_SavePhotographSuccess>"));
    EXPECT_FALSE(model->photographingFlag());
    EXPECT_TRUE(window->btnDefault()->e());
    EXPECT_FALSE(window->loading()->isVisibleTo(window));
}

// Whatever becomes of the picture or its registration, the button is free again and the user
// is told: in the server's words when it gave some, else in the window's own.
TEST_F(CamPhotoWinTest, EveryFailureFreesTheButtonAndIsSaid)
{
    struct Case { const char *what; int photoStatus; QByteArray photoBody; int appStatus; QByteArray appBody; QString message; };
    const QByteArray stored = "<root><result>Success</result><fileName>c1.jpg</fileName></root>";
    const Case cases[] = {
        {"picture refused", 200, "<root><result>Too big</result></root>", 0, "", "Too big"},
        {"picture not answered", 500, "", 0, "", "<UICamPhotoWin_SavePhotographFail>"},
        {"registration refused", 200, stored, 200, "<root><result>Fail</result><resultInfo>No room</resultInfo></root>", "No room"},
        {"registration not answered", 200, stored, 503, "", "<UICamPhotoWin_SavePhotographFail>"},
    };
    const auto announced = capture(ShareFileEvent::SHARE_FILE_ADD_EVENT);
    UICamPhotoWin *window = openWithPicture();
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        UIAlert::destroyForTesting();
        server.respond("/photo", c.photoStatus, c.photoBody);
        if (c.appStatus)
            server.respond("/app", c.appStatus, c.appBody);
        takePhoto(window, QStringLiteral("Desk"));
        ASSERT_TRUE(waitUntil([&] { return alertText() == c.message; }));
        EXPECT_FALSE(model->photographingFlag());
        EXPECT_TRUE(window->btnDefault()->e());
        EXPECT_FALSE(window->isHidden());
    }
    EXPECT_TRUE(announced->isEmpty());
    EXPECT_EQ(requestsTo("/app").size(), 2);                     // only accepted pictures are registered
}

// Closing the window or choosing the other camera in the half second before the picture is
// taken does not cancel the photo: it is the preview's last picture, stored and announced.
TEST_F(CamPhotoWinTest, APhotoOnItsWaySurvivesClosingOrSwitchingTheCamera)
{
    const auto announced = capture(ShareFileEvent::SHARE_FILE_ADD_EVENT);
    answerPhotoWith();
    server.respond("/app", 200, "<root><result>Success</result><resultInfo/><id>88</id></root>");
    const std::pair<const char *, std::function<void()>> cases[] = {
        {"closed", [] { UICamPhotoWin::close(); }},
        {"other camera", [this] { UICamPhotoWin::win()->chooseCamera(model->camIndex() == 0 ? 1 : 0); }},
    };
    for (const auto &[what, interrupt] : cases) {
        SCOPED_TRACE(what);
        UIAlert::destroyForTesting();
        const qsizetype photosBefore = requestsTo("/photo").size();
        UICamPhotoWin *window = openWithPicture();
        window->tiName()->setText(QStringLiteral("Board"));
        window->btnDefault()->clicked();
        interrupt();
        clock.advance(UICamPhotoWin::kDrawDelayMs);
        ASSERT_TRUE(waitUntil([&] { return alertText() == QStringLiteral("<UICamPhotoWin_SavePhotographSuccess>"); }))
            << qPrintable(alertText());
        ASSERT_EQ(requestsTo("/photo").size(), photosBefore + 1);
        EXPECT_EQ(QImage::fromData(requestsTo("/photo").last().body, "JPEG").size(), QSize(320, 240));
        EXPECT_TRUE(window->isHidden());
        EXPECT_FALSE(model->photographingFlag());
    }
    EXPECT_EQ(announced->size(), 2);
}

// Nothing is sent without a name, without a camera, or from the screen-capture camera.
TEST_F(CamPhotoWinTest, APhotoNeedsANameAndARealCamera)
{
    struct Case { const char *what; QStringList cameras; QString screenCamera; QString name; QString message; };
    const Case cases[] = {
        {"no name", {"Back cam"}, "", "", "<UICamPhotoWin_InputHeader>"},
        {"the prompt as name", {"Back cam"}, "", "<UICamPhotoWin_InputHeader>", "<UICamPhotoWin_InputHeader>"},
        {"screen-capture camera", {"Screen grabber 2"}, "Screen grabber", "Desk", "<UISettingWin_ShareScreenCamera>"},
        {"no camera", {}, "", "Desk", ""},
    };
    stage->show();
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        UIAlert::destroyForTesting();
        UICamPhotoWin::close();
        MediaDevices::setSyntheticDevices(c.cameras, {"Mic"});
        model->setCamSSName(c.screenCamera);
        UICamPhotoWin *window = UICamPhotoWin::show();
        EXPECT_EQ(bool(window->camCP()), !c.cameras.isEmpty());
        takePhoto(window, c.name);
        EXPECT_EQ(alertText(), c.message);
        EXPECT_FALSE(model->photographingFlag());
        EXPECT_TRUE(window->photographTip()->isHidden());
    }
    QCoreApplication::processEvents();
    EXPECT_TRUE(server.requests().isEmpty());
}

// The camera choice shows the room model's camera, corrected to one that exists; the caption
// only with more than one camera. While the window is open the camera captures at the photo's
// size; closing it gives the camera the publishing size and quality back.
TEST_F(CamPhotoWinTest, CameraChoiceAndCaptureSettings)
{
    stage->show();
    UICamPhotoWin *window = UICamPhotoWin::show();
    EXPECT_TRUE(window->caption()->isVisibleTo(window));
    EXPECT_TRUE(window->cameraChoice()->back()->isChecked());
    EXPECT_FALSE(window->cameraChoice()->front()->isChecked());
    QTest::mouseClick(window->cameraChoice()->front(), Qt::LeftButton);
    EXPECT_EQ(model->camIndex(), 1);
    EXPECT_TRUE(window->cameraChoice()->front()->isChecked());
    EXPECT_FALSE(window->cameraChoice()->back()->isChecked());
    const auto front = MediaDevices::camera(1);
    EXPECT_EQ(window->camCP(), front);
    EXPECT_EQ(window->videoCP()->camera(), front);
    EXPECT_EQ(QSize(front->width(), front->height()), QSize(320, 240));
    EXPECT_EQ(front->quality(), 70);

    UICamPhotoWin::close();
    EXPECT_EQ(QSize(front->width(), front->height()), QSize(160, 120));
    EXPECT_EQ(front->quality(), 90);
    EXPECT_FALSE(window->videoCP()->hasSource());

    // One camera: no caption, both buttons; the front one finds only the back camera.
    MediaDevices::setSyntheticDevices({"Only cam"}, {"Mic"});
    UICamPhotoWin::show();
    EXPECT_FALSE(window->caption()->isVisibleTo(window));
    EXPECT_TRUE(window->cameraChoice()->front()->isVisibleTo(window) && window->cameraChoice()->back()->isVisibleTo(window));
    QTest::mouseClick(window->cameraChoice()->front(), Qt::LeftButton);
    EXPECT_EQ(model->camIndex(), 0);
    EXPECT_TRUE(window->cameraChoice()->back()->isChecked());
    EXPECT_FALSE(window->cameraChoice()->front()->isChecked());
    EXPECT_EQ(window->camCP(), MediaDevices::camera(0));
}

// The window opens centred, shrinks to a bar at the room's bottom-left corner and comes back
// where it was; reopened it is the same window, at normal size where it was first placed or
// last minimised (not where it was dragged), with the name, tip and guard cleared.
TEST_F(CamPhotoWinTest, MinimisingAndReopening)
{
    stage->show();
    UICamPhotoWin *window = UICamPhotoWin::show();
    EXPECT_EQ(window->geometry(), QRect((1025 - 320) / 2, (700 - 300) / 2, 320, 300));
    window->move(100, 50);
    QTest::mouseClick(window->resetBox(), Qt::LeftButton);
    EXPECT_EQ(window->winMode(), 0);
    EXPECT_EQ(window->geometry(), QRect(0, 700 - 31, 180, 31));
    QTest::mouseClick(window->resetBox(), Qt::LeftButton);
    EXPECT_EQ(window->geometry(), QRect(100, 50, 320, 300));

    window->move(300, 200);
    window->tiName()->setText(QStringLiteral("Left over"));
    ViewSupport::setShownInLayout(window->photographTip(), true, true);
    model->setPhotographingFlag(true);
    window->resetWin(0);
    UICamPhotoWin::close();
    EXPECT_EQ(UICamPhotoWin::show(), window);
    EXPECT_EQ(window->geometry(), QRect(300, 200, 320, 300));     // where it was minimised
    EXPECT_TRUE(window->tiName()->text().isEmpty());
    EXPECT_TRUE(window->photographTip()->isHidden());
    EXPECT_FALSE(model->photographingFlag());
    EXPECT_TRUE(window->btnDefault()->e());
}

// Two windows minimised at once: their bars stack up from the room's bottom-left corner, apart
// and with their titles whole in both languages; they keep their places as the room changes
// height; a bar restored, or moved away by the user, leaves its place to the next bar.
TEST_F(CamPhotoWinTest, TwoBarsStackUpFromTheRoomsCorner)
{
    UICamPhotoWin *photo = openWithPicture();
    UIPollingWin *polling = UIPollingWin::show();
    QTest::mouseClick(photo->resetBox(), Qt::LeftButton);
    QTest::mouseClick(polling->resetBox(), Qt::LeftButton);
    const auto stacked = [&](int roomHeight) {
        EXPECT_EQ(photo->geometry(), QRect(0, roomHeight - 31, 180, 31)) << roomHeight;
        EXPECT_EQ(polling->geometry(), QRect(0, roomHeight - 62, 180, 31)) << roomHeight;
    };
    stacked(700);
    for (const QString &language : {QStringLiteral("en_US"), QStringLiteral("zh_CN")}) {
        SCOPED_TRACE(language.toStdString());
        ASSERT_TRUE(testsupport::useShippedLanguage(language));
        testsupport::settleLayouts();
        for (ToolWindow *bar : {static_cast<ToolWindow *>(photo), static_cast<ToolWindow *>(polling)})
            EXPECT_GE(bar->ssLabel()->width(), bar->ssLabel()->fontMetrics().horizontalAdvance(bar->ssLabel()->text()))
                << qPrintable(bar->ssLabel()->text());
        stage->grab(QRect(0, 700 - 100, 400, 100))
            .save(testsupport::picturesDir() + QStringLiteral("/tool_window_two_bars_%1.png").arg(language));
    }
    // (The stage is shown: the pop-up layer keeps windows whole on the screen, which is not
    // much higher than the room.)
    for (const int height : {600, 650, 700}) {
        stage->resize(1025, height);
        model->setRoomHeight(height);
        stacked(height);
    }

    QTest::mouseClick(photo->resetBox(), Qt::LeftButton);
    EXPECT_EQ(photo->winMode(), 1);
    EXPECT_EQ(polling->pos(), QPoint(0, 700 - 62));
    QTest::mouseClick(photo->resetBox(), Qt::LeftButton);
    stacked(700);
    polling->move(300, 300);
    QTest::mouseClick(photo->resetBox(), Qt::LeftButton);
    QTest::mouseClick(polling->resetBox(), Qt::LeftButton);
    QTest::mouseClick(polling->resetBox(), Qt::LeftButton);
    EXPECT_EQ(polling->pos(), QPoint(0, 700 - 31));
}

TEST_F(CamPhotoWinTest, Pictures)
{
    model->setCamPhotoWidth(640);
    model->setCamPhotoHeight(480);
    model->setCamPhotoWinHeight(525);
    for (const QString &language : {QStringLiteral("en_US"), QStringLiteral("zh_CN")}) {
        ASSERT_TRUE(testsupport::useShippedLanguage(language));
        MediaDevices::setSyntheticDevices({"Back cam", "Front cam"}, {"Mic"});
        UICamPhotoWin::close();
        UICamPhotoWin *window = openWithPicture();
        testsupport::savePicture(window, QStringLiteral("cam_photo_win_%1").arg(language));
        window->tiName()->setText(QStringLiteral("Board 1"));
        model->setPhotographingFlag(true);
        ViewSupport::setShownInLayout(window->photographTip(), true, true);
        // The camera choice, the name, the button and the tip share one row in every language:
        // the tip gives way before a camera's name is cut.
        EXPECT_EQ(testsupport::cutTexts(window).join(u", ").toStdString(), "") << language.toStdString();
        testsupport::savePicture(window, QStringLiteral("cam_photo_win_photographing_%1").arg(language));
        model->setPhotographingFlag(false);
        window->resetWin(0);
        testsupport::savePicture(window, QStringLiteral("cam_photo_win_bar_%1").arg(language));
        window->resetWin(1);
        UICamPhotoWin::close();
        MediaDevices::setSyntheticDevices({"Only cam"}, {"Mic"});
        openWithPicture();
        testsupport::savePicture(window, QStringLiteral("cam_photo_win_one_camera_%1").arg(language));
    }
}
