#include "AppTestSupport.h"

#include "app/AppWindow.h"
#include "app/DOZoriDidiro.h"
#include "app/Lang.h"
#include "app/ProgramLocation.h"
#include "app/ScreenshotUpload.h"
#include "app/WebConfig.h"
#include "common/IcoTool.h"
#include "common/UIAlert.h"
#include "common/UIText.h"
#include "event/ShareFileEvent.h"
#include "support/PictureRoom.h"
#include "support/Pictures.h"
#include "support/ShippedLanguage.h"
#include "model/QvliveModelLocator.h"
#include "platform/device/FakeScreenGrabber.h"
#include "platform/events/EventDispatcher.h"
#include "vo/Room.h"
#include "vo/User.h"

#include <QApplication>
#include <QCoreApplication>
#include <QKeyEvent>
#include <QWindow>
#include <QtGui/private/qwindow_p.h>
#include <qpa/qwindowsysteminterface.h>
#include <QLabel>
#include <QSignalSpy>
#include <QRegularExpression>
#include <gtest/gtest.h>

namespace {

class ScreenshotUploadTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        resetApplicationState();
        ASSERT_TRUE(server.listen());
        app = std::make_unique<DOZoriDidiro>(platform);
        ASSERT_NO_FATAL_FAILURE(startProgram());
        UIText::setLookup([](const QString &key, const QStringList &) { return "[" + key + "]"; });
        QvliveModelLocator *model = QvliveModelLocator::getInstance();
        model->setCurrentPlatform("1");
        enterPictureRoom(*model, server);
        listener = platform::events::EventDispatcher::instance().addEventListener(
            ShareFileEvent::SHARE_FILE_ADD_EVENT, [this](const platform::events::EventPtr &e) { events.append(e); });
    }
    void TearDown() override
    {
        platform::events::EventDispatcher::instance().removeEventListener(listener);
        app.reset();
        UIText::setLookup({});
        resetApplicationState();
    }
    // The upload alone needs no started program.
    virtual void startProgram() {}

    LoopbackHttpServer server;
    FakePlatform platform;
    std::unique_ptr<DOZoriDidiro> app;
    QList<platform::events::EventPtr> events;
    platform::events::EventDispatcher::ListenerId listener = 0;
};

TEST_F(ScreenshotUploadTest, UploadsRegistersAndAnnouncesThePicture)
{
    server.respond("/photo", 200, "<r><result>Success</result><fileName>a.jpg</fileName></r>");
    server.respond("/app", 200, "<r><result>Success</result><id>57</id></r>");
    QImage picture(32, 24, QImage::Format_RGB32);
    picture.fill(Qt::blue);
    app->screenshotUpload()->onShotComplete(picture);
    ASSERT_TRUE(waitUntil([&] { return !events.isEmpty(); }));

    ASSERT_EQ(server.requests().size(), 2);
    const auto &upload = server.requests().at(0);
    EXPECT_EQ(upload.method, "POST");
    EXPECT_EQ(upload.headers.value("content-type"), "application/octet-stream");
    EXPECT_TRUE(upload.body.startsWith("\xFF\xD8"));       // a JPEG
    const auto &save = server.requests().at(1);
    EXPECT_EQ(save.method, "POST");                        // it carries the password
    EXPECT_FALSE(save.target.contains("secret"));
    EXPECT_TRUE(save.body.contains("password=secret"));
    EXPECT_TRUE(save.body.contains("action=saveUploadFile"));

    auto event = std::dynamic_pointer_cast<ShareFileEvent>(events.first());
    ASSERT_TRUE(event);
    EXPECT_EQ(event->shareFile["id"].stringOr(), "57");
    EXPECT_EQ(event->shareFile["url"].stringOr(), "http://files.example/p/a.jpg");
    EXPECT_EQ(event->shareFile["fileType"].stringOr(), "jpg");
    EXPECT_EQ(event->shareFile["userID"].stringOr(), "u1");
    EXPECT_TRUE(QRegularExpression("^\\[ScreenShot_Title\\]\\d{12}$").match(event->shareFile["fileName"].stringOr()).hasMatch());
    ASSERT_TRUE(UIAlert::isShowing());
    EXPECT_EQ(UIAlert::win()->message()->text(), "[UIRoom_ScreenShotSuccess]");
    EXPECT_EQ(UIAlert::ico(), &IcoTool::ICO_INFO_SUCC());     // news, not a warning

    UIText::setLookup([](const QString &key, const QStringList &) { return Lang::getInstance()->getStrings(key, {}); });
    for (const QString &code : {QStringLiteral("en_US"), QStringLiteral("zh_CN")}) {
        UIAlert::close();
        events.clear();
        ASSERT_TRUE(testsupport::useShippedLanguage(code));
        app->screenshotUpload()->onShotComplete(picture);
        ASSERT_TRUE(waitUntil([&] { return !events.isEmpty() && UIAlert::isShowing(); }));
        testsupport::savePicture(UIAlert::win(), "ScreenshotShared-" + code);
    }
}

TEST_F(ScreenshotUploadTest, RefusalsAreShownAndNothingIsAnnounced)
{
    server.respond("/photo", 200, "<r><result>Too large</result></r>");
    app->screenshotUpload()->onShotComplete(QImage(8, 8, QImage::Format_RGB32));
    ASSERT_TRUE(waitUntil([] { return UIAlert::isShowing(); }));
    EXPECT_EQ(UIAlert::win()->message()->text(), "Too large");
    EXPECT_EQ(server.requests().size(), 1);

    UIAlert::close();
    server.respond("/photo", 200, "<r><result>Success</result><fileName>b.jpg</fileName></r>");
    server.respond("/app", 200, "<r><result>Fail</result><resultInfo>No room</resultInfo></r>");
    app->screenshotUpload()->onShotComplete(QImage(8, 8, QImage::Format_RGB32));
    ASSERT_TRUE(waitUntil([] { return UIAlert::isShowing(); }));
    EXPECT_EQ(UIAlert::win()->message()->text(), "No room");
    EXPECT_TRUE(events.isEmpty());
}

// Every failure says so: a transport fault with the transport text until the user closes it,
// a reply that is no reply document (upload or registration) with the general request text.
TEST_F(ScreenshotUploadTest, TransportFaultsAndBrokenRepliesAreShown)
{
    struct Case { int status; const char *photo; const char *app; const char *shown; };
    const Case cases[] = {
        {500, "", "", "[Public_RequestFails]"},                                              // upload fails
        {200, "<html>oops</html>", "", "[Public_RequestFault]"},                          // upload reply not ours
        {200, "<r><result>Success</result><fileName>c.jpg</fileName></r>", "not xml", "[Public_RequestFault]"},
        {200, "<r><result>Success</result><fileName>c.jpg</fileName></r>", "<r><result>Fail</result></r>",
         "[Public_RequestFault]"},                                                          // no reason given
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.photo);
        UIAlert::close();
        server.respond("/photo", c.status, c.photo);
        server.respond("/app", 200, c.app);
        app->screenshotUpload()->onShotComplete(QImage(8, 8, QImage::Format_RGB32));
        ASSERT_TRUE(waitUntil([] { return UIAlert::isShowing(); }));
        EXPECT_EQ(UIAlert::win()->message()->text(), c.shown);
    }
    // The registration's own transport failure.
    UIAlert::close();
    server.respond("/photo", 200, "<r><result>Success</result><fileName>d.jpg</fileName></r>");
    server.respond("/app", 503, "");
    app->screenshotUpload()->onShotComplete(QImage(8, 8, QImage::Format_RGB32));
    ASSERT_TRUE(waitUntil([] { return UIAlert::isShowing(); }));
    EXPECT_EQ(UIAlert::win()->message()->text(), "[Public_RequestFails]");
    EXPECT_TRUE(events.isEmpty());
}

TEST_F(ScreenshotUploadTest, NoRoomSendsNothingAndTheStampHasTwelveDigits)
{
    QvliveModelLocator::getInstance()->setCurrentRoom(nullptr);
    app->screenshotUpload()->onShotComplete(QImage(8, 8, QImage::Format_RGB32));
    QCoreApplication::processEvents();
    EXPECT_TRUE(server.requests().isEmpty());
    EXPECT_EQ(ScreenshotUpload::stamp(QDateTime(QDate(2015, 3, 5), QTime(14, 7, 9))), "150305140709");
}

using platform::device::FakeScreenGrabber;
using platform::device::ScreenGrabber;

// The capture in a started program with its main window: Ctrl+Alt+X and the whiteboard's
// scissors button reach the screen grabber, and its picture goes up as a shared file.
class ScreenshotCaptureTest : public ScreenshotUploadTest
{
protected:
    void SetUp() override
    {
        ScreenshotUploadTest::SetUp();
        app->window()->show();
    }
    void startProgram() override
    {
        ProgramLocation::setBase(QUrl::fromLocalFile(site.path() + "/"));
        QSignalSpy finished(app.get(), &DOZoriDidiro::startupFinished);
        app->start();
        ASSERT_TRUE(finished.wait(5000));
    }
    QvliveModelLocator *model() { return QvliveModelLocator::getInstance(); }
    void pressCtrlAltX() { app->screenshotUpload()->onKDown(Qt::Key_X, Qt::ControlModifier | Qt::AltModifier); }
    // Ctrl+Alt+X and the grabber's picture of the screen; true once the picture is shared.
    bool shareAShot()
    {
        pressCtrlAltX();
        if (!waitUntil([&] { return grabber.pending() == 1; }))
            return false;
        QImage screen(64, 48, QImage::Format_RGB32);
        screen.fill(Qt::darkGreen);
        return grabber.answer({ScreenGrabber::Outcome::Taken, screen}) && waitUntil([&] { return !events.isEmpty(); });
    }

    SampleSite site{"<tipSize>0</tipSize>"};
    FakeScreenGrabber grabber;
    platform::device::ScreenGrabberScope scope{&grabber};
};

// With "hide on grab" set, the window is out of the picture while the screen is read, comes back
// after, and the picture becomes the room's shared file; one grab at a time.
TEST_F(ScreenshotCaptureTest, HidesTheWindowWhileTheScreenIsReadAndSharesThePicture)
{
    server.respond("/photo", 200, "<r><result>Success</result><fileName>s.jpg</fileName></r>");
    server.respond("/app", 200, "<r><result>Success</result><id>58</id></r>");
    ASSERT_TRUE(model()->screenShotHideFlag());
    pressCtrlAltX();
    ASSERT_TRUE(waitUntil([&] { return grabber.pending() == 1; }));
    EXPECT_TRUE(app->window()->isHidden());
    pressCtrlAltX();                    // while one is being taken
    QImage screen(64, 48, QImage::Format_RGB32);
    screen.fill(Qt::darkGreen);
    ASSERT_TRUE(grabber.answer({ScreenGrabber::Outcome::Taken, screen}));
    EXPECT_TRUE(app->window()->isVisible());
    ASSERT_TRUE(waitUntil([&] { return !events.isEmpty(); }));
    EXPECT_EQ(grabber.asked(), 1);
    ASSERT_EQ(server.requests().size(), 2);
    const QImage uploaded = QImage::fromData(server.requests().at(0).body, "JPEG");
    EXPECT_EQ(uploaded.size(), screen.size());
    auto event = std::dynamic_pointer_cast<ShareFileEvent>(events.first());
    ASSERT_TRUE(event);
    EXPECT_EQ(event->shareFile["url"].stringOr(), "http://files.example/p/s.jpg");
}

// Ctrl+Alt+X held down: the key's repeats, which reach the window again once it is back, are
// not new presses and take no second picture: those Qt marks, and the release-and-press pairs
// of one moment it leaves unmarked on a busy turn. A release and a later press are a new press.
TEST_F(ScreenshotCaptureTest, AHeldScreenshotKeyCapturesOnce)
{
    server.respond("/photo", 200, "<r><result>Success</result><fileName>s.jpg</fileName></r>");
    server.respond("/app", 200, "<r><result>Success</result><id>58</id></r>");
    const auto keyOnWindow = [&](QEvent::Type type, ulong moment, bool marked = false) {
        QKeyEvent key(type, Qt::Key_X, Qt::ControlModifier | Qt::AltModifier, QStringLiteral("x"), marked);
        key.setTimestamp(moment);
        QApplication::sendEvent(app->window(), &key);
    };
    keyOnWindow(QEvent::KeyPress, 1000);
    ASSERT_TRUE(waitUntil([&] { return grabber.pending() == 1; }));
    QImage screen(64, 48, QImage::Format_RGB32);
    screen.fill(Qt::darkGreen);
    ASSERT_TRUE(grabber.answer({ScreenGrabber::Outcome::Taken, screen}));
    ASSERT_TRUE(app->window()->isVisible());
    keyOnWindow(QEvent::KeyRelease, 1700, true);
    keyOnWindow(QEvent::KeyPress, 1700, true);
    keyOnWindow(QEvent::KeyRelease, 1740);
    keyOnWindow(QEvent::KeyPress, 1740);
    QCoreApplication::processEvents();
    EXPECT_FALSE(app->screenshotUpload()->capturing());
    EXPECT_TRUE(app->window()->isVisible());
    keyOnWindow(QEvent::KeyRelease, 1760);
    keyOnWindow(QEvent::KeyPress, 2300);   // pressed anew
    EXPECT_TRUE(waitUntil([&] { return grabber.pending() == 1; }));
}

// A window the user sized comes back from the grab as she left it: not maximised, at its size
// and place.
TEST_F(ScreenshotCaptureTest, AWindowTheUserSizedComesBackAsSheLeftIt)
{
    server.respond("/photo", 200, "<r><result>Success</result><fileName>s.jpg</fileName></r>");
    server.respond("/app", 200, "<r><result>Success</result><id>58</id></r>");
    QWidget *window = app->window();
    window->showMaximized();
    window->showNormal();
    const QRect sized(40, 30, AppWindow::kSmallestSize.width(), 700);
    window->setGeometry(sized);
    ASSERT_TRUE(shareAShot());
    EXPECT_TRUE(window->isVisible());
    EXPECT_FALSE(window->isMaximized());
    EXPECT_EQ(window->geometry(), sized);
}

// A window the user dragged elsewhere comes back there: mapped anew, a window that names no
// place of its own is placed by the window manager as a new one (openbox moved 99,20 to 250,107).
TEST_F(ScreenshotCaptureTest, AWindowTheUserMovedNamesItsPlaceWhenItComesBack)
{
    server.respond("/photo", 200, "<r><result>Success</result><fileName>s.jpg</fileName></r>");
    server.respond("/app", 200, "<r><result>Success</result><id>58</id></r>");
    QWidget *window = app->window();
    window->showNormal();
    QWindow *handle = window->windowHandle();
    ASSERT_TRUE(handle);
    // Placed by the window manager, never by the program; then moved by the window manager.
    qt_window_private(handle)->positionAutomatic = true;
    const QRect moved(99, 20, AppWindow::kSmallestSize.width(), 700);
    QWindowSystemInterface::handleGeometryChange<QWindowSystemInterface::SynchronousDelivery>(handle, moved);
    ASSERT_EQ(handle->geometry(), moved);
    ASSERT_TRUE(shareAShot());
    EXPECT_TRUE(window->isVisible());
    EXPECT_EQ(handle->geometry(), moved);
    EXPECT_FALSE(qt_window_private(handle)->positionAutomatic);   // its place goes to the window manager
}

// Without it the window stays where it is; the whiteboard's button takes the same path.
TEST_F(ScreenshotCaptureTest, WithoutHidingTheWindowStaysShown)
{
    model()->setScreenShotHideFlag(false);
    app->screenShot();
    ASSERT_TRUE(waitUntil([&] { return grabber.pending() == 1; }));
    EXPECT_TRUE(app->window()->isVisible());
    grabber.answer({ScreenGrabber::Outcome::Cancelled, {}});
    QCoreApplication::processEvents();
    EXPECT_TRUE(server.requests().isEmpty());
    EXPECT_FALSE(UIAlert::isShowing());         // the user's own choice needs no message
}

// A desktop that offers no way to read the screen says so, and the window comes back.
TEST_F(ScreenshotCaptureTest, ADesktopWithoutAScreenshotServiceSaysSo)
{
    pressCtrlAltX();
    ASSERT_TRUE(waitUntil([&] { return grabber.pending() == 1; }));
    grabber.answer({ScreenGrabber::Outcome::Unavailable, {}});
    EXPECT_TRUE(app->window()->isVisible());
    ASSERT_TRUE(UIAlert::isShowing());
    EXPECT_EQ(UIAlert::win()->message()->text(), "[ScreenShot_Unavailable]");
    EXPECT_TRUE(server.requests().isEmpty());
    // The next press asks again.
    pressCtrlAltX();
    EXPECT_TRUE(waitUntil([&] { return grabber.pending() == 1; }));
    grabber.answer({ScreenGrabber::Outcome::Unavailable, {}});

    // In the shipped languages.
    UIText::setLookup([](const QString &key, const QStringList &) { return Lang::getInstance()->getStrings(key, {}); });
    for (const QString code : {"en_US", "zh_CN"}) {
        UIAlert::close();
        ASSERT_TRUE(testsupport::useShippedLanguage(code));
        pressCtrlAltX();
        ASSERT_TRUE(waitUntil([&] { return grabber.pending() == 1; }));
        grabber.answer({ScreenGrabber::Outcome::Unavailable, {}});
        ASSERT_TRUE(UIAlert::isShowing());
        EXPECT_FALSE(UIAlert::win()->message()->text().isEmpty()) << code.toStdString();
        testsupport::savePicture(UIAlert::win(), "ScreenshotUnavailable-" + code);
    }
}

} // namespace
