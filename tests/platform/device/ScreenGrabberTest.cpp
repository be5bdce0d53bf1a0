/*
 * Exercises taking a picture of the screen by two routes: reading it directly, and asking the
 * desktop portal over D-Bus. The portal cases start a private dbus-daemon and connect to it twice,
 * once as the service and once as the program, so a request and its Response signal cross a real
 * bus within one process and one event loop. A shot arrives later through a callback, and
 * grabOnce() turns that into a plain return value. A portal has to be offered before a grab that
 * is expected to succeed.
 */
#include "platform/device/DesktopScreenGrabber.h"
#include "platform/device/FakeScreenGrabber.h"

#include <QCoreApplication>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusObjectPath>
#include <QElapsedTimer>
#include <QGuiApplication>
#include <QProcess>
#include <QScreen>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QUrl>
#include <QWidget>
#include <gtest/gtest.h>

#include <memory>
#include <optional>

using platform::device::DesktopScreenGrabber;
using platform::device::FakeScreenGrabber;
using platform::device::ScreenGrabber;

namespace {

// Turns the event loop until the callback has stored a shot, and gives up after ten seconds with
// an empty optional, so that a grabber that stays silent fails the test instead of hanging it.
// Callers assert on the optional before reading it.
std::optional<ScreenGrabber::Shot> grabOnce(ScreenGrabber &grabber, QObject *context)
{
    std::optional<ScreenGrabber::Shot> result;
    grabber.grab(context, [&](const ScreenGrabber::Shot &shot) { result = shot; });
    QElapsedTimer waited;
    waited.start();
    while (!result && waited.elapsed() < 10000)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
    return result;
}

} // namespace

TEST(ScreenGrabberTest, TheWaylandSessionsGoThroughThePortalAndTheOthersReadTheScreen)
{
    // The wayland-egl row keeps the choice from being an exact comparison with "wayland", which
    // would send that platform down the direct route.
    const struct { const char *platform; DesktopScreenGrabber::Route route; } cases[] = {
        {"xcb", DesktopScreenGrabber::Route::Direct},
        {"offscreen", DesktopScreenGrabber::Route::Direct},
        {"wayland", DesktopScreenGrabber::Route::Portal},
        {"wayland-egl", DesktopScreenGrabber::Route::Portal},
    };
    for (const auto &c : cases)
        EXPECT_EQ(DesktopScreenGrabber::routeFor(QString::fromLatin1(c.platform)), c.route) << c.platform;
}

// Read directly, the picture is the whole primary screen with the windows on it, and it comes
// after the call returns (a window hidden just before is gone by then).
TEST(ScreenGrabberTest, TheDirectRouteReadsTheWholeScreenLater)
{
    QWidget window;
    window.setStyleSheet(QStringLiteral("background: rgb(200, 30, 30)"));
    window.setAttribute(Qt::WA_StyledBackground);
    // Covers x 10 to 129 and y 10 to 99, so the pixel read below at (60, 50) lies inside. On a
    // screen with a ratio of 2 that pixel is logical (30, 25), which is still inside.
    window.setGeometry(10, 10, 120, 90);
    window.show();
    QCoreApplication::processEvents();

    DesktopScreenGrabber grabber;
    grabber.setRoute(DesktopScreenGrabber::Route::Direct);
    // This flag and the context stay alive to the end of the test, because the first grab's answer
    // may arrive while grabOnce() turns the loop for the second.
    bool answered = false;
    QObject context;
    grabber.grab(&context, [&](const ScreenGrabber::Shot &) { answered = true; });
    EXPECT_FALSE(answered);

    const auto shot = grabOnce(grabber, &context);
    ASSERT_TRUE(shot);
    ASSERT_EQ(shot->outcome, ScreenGrabber::Outcome::Taken);
    // QScreen::size() counts logical pixels and the picture device pixels: a 1920x1080 screen with
    // a ratio of 2 must give 3840x2160.
    EXPECT_EQ(shot->picture.size(), QGuiApplication::primaryScreen()->size() * QGuiApplication::primaryScreen()->devicePixelRatio());
    EXPECT_EQ(QColor(shot->picture.pixel(60, 50)), QColor(200, 30, 30));
}

TEST(ScreenGrabberTest, AnAnswerGoesNowhereOnceItsContextHasGone)
{
    DesktopScreenGrabber grabber;
    grabber.setRoute(DesktopScreenGrabber::Route::Direct);
    bool answered = false;
    auto context = std::make_unique<QObject>();
    grabber.grab(context.get(), [&](const ScreenGrabber::Shot &) { answered = true; });
    // The context ends between the request and the turn of the event loop that would have
    // delivered the answer.
    context.reset();
    QCoreApplication::processEvents();
    EXPECT_FALSE(answered);

    FakeScreenGrabber fake;
    context = std::make_unique<QObject>();
    fake.grab(context.get(), [&](const ScreenGrabber::Shot &) { answered = true; });
    context.reset();
    // answer() returns true although the callback does not run, so its result says nothing about
    // delivery.
    EXPECT_TRUE(fake.answer({}));
    EXPECT_FALSE(answered);
}

namespace {

// A private message bus with a stand-in for the desktop portal's screenshot service on it: it
// answers each request through the request object the caller listens on, with a saved picture,
// the user's refusal, or a failure.
class FakePortal : public QObject
{
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.freedesktop.portal.Screenshot")
public:
    enum class Answer { Picture, Refusal, Failure };
    Answer answer = Answer::Picture;
    QString picturePath;
    QVariantMap lastOptions;

    explicit FakePortal(QDBusConnection bus) : m_bus(std::move(bus)) {}

public Q_SLOTS:
    // QtDBus matches the call by slot name and the first two argument types. The trailing
    // QDBusMessage is not part of the D-Bus signature; QtDBus fills it with the incoming call,
    // which is how the caller's bus name is known.
    QDBusObjectPath Screenshot(const QString &, const QVariantMap &options, const QDBusMessage &message)
    {
        lastOptions = options;
        // Builds the path the caller listens on from its unique bus name and its token: ":1.42"
        // loses the colon, the dot becomes an underscore, and a token "t1" gives
        // .../request/1_42/t1. A path that differed from the caller's would lose the answer.
        QString sender = message.service().mid(1);
        sender.replace(QLatin1Char('.'), QLatin1Char('_'));
        const QString path = QStringLiteral("/org/freedesktop/portal/desktop/request/%1/%2")
                                 .arg(sender, options.value(QStringLiteral("handle_token")).toString());
        // The answer follows the reply, as the portal's does.
        QMetaObject::invokeMethod(this, [this, path] {
            // Runs on a later turn of the event loop, when Screenshot() has returned, so the path
            // is captured by copy. The answer and the picture path are read now, not when the
            // request came in.
            QDBusMessage signal = QDBusMessage::createSignal(path, QStringLiteral("org.freedesktop.portal.Request"),
                                                             QStringLiteral("Response"));
            // In the portal's protocol 0 is success, 1 a cancel by the user and 2 an end for
            // another reason. The uri goes out with all three, so the grabber has to go by the
            // code.
            const uint code = answer == Answer::Picture ? 0 : answer == Answer::Refusal ? 1 : 2;
            signal << code << QVariantMap{{QStringLiteral("uri"), QUrl::fromLocalFile(picturePath).toString()}};
            m_bus.send(signal);
        }, Qt::QueuedConnection);
        return QDBusObjectPath(path);
    }

private:
    QDBusConnection m_bus;
};

// Gives each test a message bus of its own, so that a portal running in the user's session is not
// reached and one test's services are not seen by the next.
class PortalScreenGrabberTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        const QString daemon = QStandardPaths::findExecutable(QStringLiteral("dbus-daemon"));
        if (daemon.isEmpty())
            GTEST_SKIP() << "no dbus-daemon to run a private message bus";
        // The daemon prints its address on standard output, so the first line gives both the sign
        // that it is up and the address to connect to. With --nofork it stays the direct child
        // that TearDown() can kill.
        bus.start(daemon, {QStringLiteral("--session"), QStringLiteral("--nofork"), QStringLiteral("--print-address=1")});
        ASSERT_TRUE(bus.waitForReadyRead(10000)) << bus.readAllStandardError().constData();
        address = QString::fromLatin1(bus.readLine().trimmed());
        ASSERT_FALSE(address.isEmpty());
        ASSERT_TRUE(picture.isValid());
    }
    void TearDown() override
    {
        // Connections are kept by name, and connectToBus() with a known name returns the existing
        // one. Without this the next test would be handed a connection to the bus killed below.
        QDBusConnection::disconnectFromBus(QStringLiteral("portal-side"));
        QDBusConnection::disconnectFromBus(QStringLiteral("program-side"));
        // TearDown() also runs when SetUp() skipped before starting the daemon, hence the check of
        // the state.
        if (bus.state() != QProcess::NotRunning) {
            bus.kill();
            bus.waitForFinished();
        }
    }
    // Registers the object before claiming the service name, so whoever sees the name finds the
    // object behind it. The caller has to keep the returned pointer, since a destroyed object
    // leaves the bus.
    std::unique_ptr<FakePortal> offerPortal()
    {
        QDBusConnection side = QDBusConnection::connectToBus(address, QStringLiteral("portal-side"));
        auto portal = std::make_unique<FakePortal>(side);
        EXPECT_TRUE(side.registerObject(QStringLiteral("/org/freedesktop/portal/desktop"), portal.get(),
                                        QDBusConnection::ExportAllSlots));
        EXPECT_TRUE(side.registerService(QStringLiteral("org.freedesktop.portal.Desktop")));
        return portal;
    }
    DesktopScreenGrabber programGrabber()
    {
        DesktopScreenGrabber grabber(QDBusConnection::connectToBus(address, QStringLiteral("program-side")));
        // Set by hand, because the platform the tests run on may be one that routeFor() sends to
        // the direct route.
        grabber.setRoute(DesktopScreenGrabber::Route::Portal);
        return grabber;
    }

    QProcess bus;
    QString address;
    QTemporaryDir picture;
};

} // namespace

TEST_F(PortalScreenGrabberTest, ThePortalsPictureIsTheShotAndARefusalIsTheUsers)
{
    auto portal = offerPortal();
    // An RGB32 image saved as PNG comes back with exact colours, which lets the pixel be compared
    // for equality below.
    QImage screen(40, 30, QImage::Format_RGB32);
    screen.fill(QColor(10, 120, 200));
    portal->picturePath = picture.filePath(QStringLiteral("Screenshot.png"));
    ASSERT_TRUE(screen.save(portal->picturePath));
    DesktopScreenGrabber grabber = programGrabber();
    QObject context;

    auto shot = grabOnce(grabber, &context);
    ASSERT_TRUE(shot);
    ASSERT_EQ(shot->outcome, ScreenGrabber::Outcome::Taken);
    EXPECT_EQ(shot->picture.size(), screen.size());
    EXPECT_EQ(QColor(shot->picture.pixel(5, 5)), QColor(10, 120, 200));
    EXPECT_EQ(portal->lastOptions.value(QStringLiteral("interactive")).toBool(), false);

    const struct { FakePortal::Answer answer; ScreenGrabber::Outcome outcome; } cases[] = {
        {FakePortal::Answer::Refusal, ScreenGrabber::Outcome::Cancelled},
        {FakePortal::Answer::Failure, ScreenGrabber::Outcome::Unavailable},
    };
    // The same grabber serves these rounds too, so an answered request must leave it ready for the
    // next one.
    for (const auto &c : cases) {
        portal->answer = c.answer;
        shot = grabOnce(grabber, &context);
        ASSERT_TRUE(shot);
        EXPECT_EQ(shot->outcome, c.outcome);
    }
}

// A session without the portal, and a picture the portal names but that cannot be read.
TEST_F(PortalScreenGrabberTest, WithoutThePortalOrItsPictureTheShotIsUnavailable)
{
    DesktopScreenGrabber grabber = programGrabber();
    QObject context;
    // Nobody has claimed the portal's name on this bus yet. The grabber still has to answer, or
    // the caller would wait for nothing.
    auto shot = grabOnce(grabber, &context);
    ASSERT_TRUE(shot);
    EXPECT_EQ(shot->outcome, ScreenGrabber::Outcome::Unavailable);

    auto portal = offerPortal();
    // The portal reports success here, but the file is not created, so it is the loading of the
    // picture that fails.
    portal->picturePath = picture.filePath(QStringLiteral("gone.png"));
    shot = grabOnce(grabber, &context);
    ASSERT_TRUE(shot);
    EXPECT_EQ(shot->outcome, ScreenGrabber::Outcome::Unavailable);
}

#include "ScreenGrabberTest.moc"
