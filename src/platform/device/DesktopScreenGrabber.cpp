/*
 * Takes one picture of the screen and hands it to a callback, by a route that was set or is chosen
 * from the Qt platform name. The direct route grabs the primary screen on a later event-loop turn;
 * the portal route sends a D-Bus call and waits for the Response signal. Both answer through a
 * ShotDelivery, which drops the handler if its context has died. On the portal route an answer, a
 * call error, a missing bus and the time limit all end in finish().
 */
#include "platform/device/DesktopScreenGrabber.h"

#include "platform/device/Timer.h"

#include <QCoreApplication>
#include <QDBusMessage>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>
#include <QDBusObjectPath>
#include <QGuiApplication>
#include <QPixmap>
#include <QPointer>
#include <QRandomGenerator>
#include <QScreen>
#include <QUrl>

namespace platform::device {

namespace {

const QString kPortalService = QStringLiteral("org.freedesktop.portal.Desktop");
const QString kPortalPath = QStringLiteral("/org/freedesktop/portal/desktop");
const QString kScreenshotInterface = QStringLiteral("org.freedesktop.portal.Screenshot");
const QString kRequestInterface = QStringLiteral("org.freedesktop.portal.Request");
// The portal may put a question to the user first; a request nobody answers ends after this.
constexpr int kPortalAnswerLimitMs = 120'000;

// Answers once, on the UI thread, while the caller's context lives.
class ShotDelivery
{
public:
    ShotDelivery(QObject *context, ScreenGrabber::Handler onShot)
        : m_context(context), m_hadContext(context != nullptr), m_onShot(std::move(onShot))
    {
    }
    void deliver(const ScreenGrabber::Shot &shot)
    {
        // The handler leaves the member before it is called, and the explicit reset is needed
        // because a moved-from std::function has an unspecified state. A repeated or nested
        // deliver() then finds it empty and does nothing.
        ScreenGrabber::Handler handler = std::move(m_onShot);
        m_onShot = {};
        if (handler && (!m_hadContext || m_context))
            handler(shot);
    }

private:
    QPointer<QObject> m_context;
    // A null QPointer alone cannot tell "no context was given" from "the context was destroyed";
    // the first still gets its answer, the second must not.
    bool m_hadContext;
    ScreenGrabber::Handler m_onShot;
};

} // namespace

// One screenshot request to the portal: the call, then the request object's "Response" signal
// with the address of the saved picture. It deletes itself once it has answered.
class PortalScreenshotRequest : public QObject
{
    Q_OBJECT
public:
    PortalScreenshotRequest(QDBusConnection bus, QObject *context, ScreenGrabber::Handler onShot)
        : m_bus(std::move(bus)), m_delivery(context, std::move(onShot)), m_limit(kPortalAnswerLimitMs, true, this)
    {
        connect(&m_limit, &Timer::timeout, this, [this] { finish({ScreenGrabber::Outcome::Unavailable, {}}); });
    }

    void start()
    {
        if (!m_bus.isConnected()) {
            // Queued, so the handler does not run while the caller is still inside grab().
            finishLater({ScreenGrabber::Outcome::Unavailable, {}});
            return;
        }
        // The request object's path is known before the call (the sender's name and our
        // token), so its answer cannot arrive before we listen for it.
        const QString token = QStringLiteral("classroom%1").arg(QRandomGenerator::global()->generate());
        // A bus name of ":1.42" becomes "1_42", so with token "classroom7" the path ends in
        // "/request/1_42/classroom7".
        QString sender = m_bus.baseService().mid(1);
        sender.replace(QLatin1Char('.'), QLatin1Char('_'));
        listenOn(kPortalPath + QStringLiteral("/request/") + sender + QLatin1Char('/') + token);

        QDBusMessage call = QDBusMessage::createMethodCall(kPortalService, kPortalPath, kScreenshotInterface,
                                                           QStringLiteral("Screenshot"));
        // The token must be the one used in the path above, since the portal builds the request
        // object's path from it.
        const QVariantMap options{{QStringLiteral("handle_token"), token},
                                  {QStringLiteral("modal"), true},
                                  {QStringLiteral("interactive"), false}};
        call << QString() << options;
        auto *watcher = new QDBusPendingCallWatcher(m_bus.asyncCall(call), this);
        connect(watcher, &QDBusPendingCallWatcher::finished, this, [this](QDBusPendingCallWatcher *done) {
            done->deleteLater();
            // A good reply only says that the request exists; the picture comes later with
            // Response, so success does not finish anything here.
            const QDBusPendingReply<QDBusObjectPath> reply = *done;
            if (reply.isError()) {
                finish({ScreenGrabber::Outcome::Unavailable, {}});
                return;
            }
            // An older portal names a request object of its own.
            if (reply.value().path() != m_path)
                listenOn(reply.value().path());
        });
        // One limit spans both the wait for the call's reply and the wait for the user's answer.
        m_limit.start();
    }

public Q_SLOTS:
    void onResponse(uint response, const QVariantMap &results)
    {
        // Response 1 means the user cancelled. Only 0 can give a picture, and a non-local address
        // or an unreadable file leaves the image null, which is reported as Unavailable.
        if (response == 1) {
            finish({ScreenGrabber::Outcome::Cancelled, {}});
            return;
        }
        const QUrl address(results.value(QStringLiteral("uri")).toString());
        QImage picture;
        if (response == 0 && address.isLocalFile())
            picture.load(address.toLocalFile());
        finish(picture.isNull() ? ScreenGrabber::Shot{ScreenGrabber::Outcome::Unavailable, {}}
                                : ScreenGrabber::Shot{ScreenGrabber::Outcome::Taken, picture});
    }

private:
    void listenOn(const QString &path)
    {
        // Only one path is listened on at a time, and m_path must name it, because stopListening()
        // disconnects by that path.
        stopListening();
        m_path = path;
        m_bus.connect(kPortalService, m_path, kRequestInterface, QStringLiteral("Response"), this,
                      SLOT(onResponse(uint,QVariantMap)));
    }
    void stopListening()
    {
        if (!m_path.isEmpty())
            m_bus.disconnect(kPortalService, m_path, kRequestInterface, QStringLiteral("Response"), this,
                             SLOT(onResponse(uint,QVariantMap)));
        m_path.clear();
    }
    void finishLater(const ScreenGrabber::Shot &shot)
    {
        QMetaObject::invokeMethod(this, [this, shot] { finish(shot); }, Qt::QueuedConnection);
    }
    void finish(const ScreenGrabber::Shot &shot)
    {
        // The first ending wins: a timeout that fires after an answer, for example, is ignored
        // while the object waits for deletion.
        if (m_finished)
            return;
        m_finished = true;
        // The timer and the subscription are shut down before the handler runs, as the handler may
        // spin an event loop of its own. Deletion is deferred because finish() is reached from
        // slots and lambdas still running on this object.
        m_limit.stop();
        stopListening();
        m_delivery.deliver(shot);
        deleteLater();
    }

    QDBusConnection m_bus;
    ShotDelivery m_delivery;
    Timer m_limit;
    QString m_path;
    bool m_finished = false;
};

DesktopScreenGrabber::Route DesktopScreenGrabber::routeFor(const QString &platformName)
{
    // A prefix match, so "wayland-egl" also takes the portal, while "xcb" is grabbed directly.
    return platformName.startsWith(QLatin1String("wayland"), Qt::CaseInsensitive) ? Route::Portal : Route::Direct;
}

DesktopScreenGrabber::DesktopScreenGrabber(std::optional<QDBusConnection> bus) : m_bus(std::move(bus)) {}

void DesktopScreenGrabber::grab(QObject *context, Handler onShot)
{
    const Route route = m_routeSet ? m_route : routeFor(QGuiApplication::platformName());
    if (route == Route::Portal)
        grabThroughPortal(context, std::move(onShot));
    else
        grabDirectly(context, std::move(onShot));
}

void DesktopScreenGrabber::grabDirectly(QObject *context, Handler onShot)
{
    // Read on the next turn of the event loop: a window hidden just before is gone by then.
    QObject *receiver = context ? context : QCoreApplication::instance();
    // Copies of the queued lambda share this one delivery, so the handler stays single-use. If the
    // context dies first, Qt discards the queued call; without a context the application object
    // receives it.
    auto delivery = std::make_shared<ShotDelivery>(context, std::move(onShot));
    QMetaObject::invokeMethod(receiver, [delivery] {
        // Without a primary screen the pixmap stays null and the outcome is Unavailable. Window id
        // 0 stands for the whole screen.
        QScreen *screen = QGuiApplication::primaryScreen();
        const QPixmap picture = screen ? screen->grabWindow(0) : QPixmap();
        if (picture.isNull())
            delivery->deliver({Outcome::Unavailable, {}});
        else
            delivery->deliver({Outcome::Taken, picture.toImage()});
    }, Qt::QueuedConnection);
}

// The request has no parent and is not kept here; it lives until finish() schedules its deletion.
// The session bus is used unless the constructor was given another connection.
void DesktopScreenGrabber::grabThroughPortal(QObject *context, Handler onShot)
{
    (new PortalScreenshotRequest(m_bus ? *m_bus : QDBusConnection::sessionBus(), context, std::move(onShot)))->start();
}

} // namespace platform::device

#include "DesktopScreenGrabber.moc"
