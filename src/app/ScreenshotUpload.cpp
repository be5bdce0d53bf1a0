#include "app/ScreenshotUpload.h"

#include "app/DOZoriDidiro.h"
#include "common/UIAlert.h"
#include "common/UIText.h"
#include "model/PictureUpload.h"
#include "model/QvliveModelLocator.h"
#include "platform/device/Clock.h"
#include "platform/device/ScreenGrabber.h"
#include "platform/device/Timer.h"
#include "vo/User.h"

#include <QWindow>

namespace {

// How long a hidden window is given to leave the screen before it is read: the window system
// and a compositor repaint what lay under it.
constexpr int kScreenshotWindowGoneMs = 300;

} // namespace

ScreenshotUpload::ScreenshotUpload(DOZoriDidiro &app) : m_app(app), m_upload(new PictureUpload(this))
{
    connect(m_upload, &PictureUpload::pictureAnswered, this, [this](const PictureUpload::Outcome &outcome) {
        if (outcome.accepted())
            m_upload->registerFile(outcome.record, false);
        else if (outcome.kind == PictureUpload::Outcome::Kind::Refused)
            showRefusal(outcome.reason);
        else
            showTransportFault();
    });
    connect(m_upload, &PictureUpload::registered, this, [](const PictureUpload::Outcome &outcome) {
        if (outcome.accepted()) {
            PictureUpload::announce(outcome.record);
            // News for the presenter, not a warning.
            UIAlert::showSuccess(UIText::get(QStringLiteral("UIRoom_ScreenShotSuccess")), 2, true, false);
        } else if (outcome.kind == PictureUpload::Outcome::Kind::Refused) {
            showRefusal(outcome.reason);
        } else {
            showTransportFault();
        }
    });
}

ScreenshotUpload::~ScreenshotUpload() = default;

void ScreenshotUpload::onKDown(int key, Qt::KeyboardModifiers modifiers)
{
    if (key == Qt::Key_X && modifiers.testFlag(Qt::ControlModifier) && modifiers.testFlag(Qt::AltModifier))
        m_app.screenShot();
}

void ScreenshotUpload::capture()
{
    if (m_capturing)
        return;
    m_capturing = true;
    QWidget *window = m_app.window();
    m_windowHidden = QvliveModelLocator::getInstance()->screenShotHideFlag() && window && window->isVisible();
    if (!m_windowHidden) {
        readScreen();
        return;
    }
    // A window the user placed comes back there: mapped anew, a window that names no place of its
    // own is placed by the window manager as a new one (openbox puts it elsewhere). Maximised and
    // full-screen windows get their state back from the window manager instead.
    const bool placed = !(window->windowState() & (Qt::WindowMaximized | Qt::WindowFullScreen)) && window->windowHandle();
    m_placeBeforeHiding = placed ? window->windowHandle()->geometry() : QRect();
    window->hide();
    platform::device::Timer::singleShot(kScreenshotWindowGoneMs, this, [this] { readScreen(); });
}

void ScreenshotUpload::readScreen()
{
    using platform::device::ScreenGrabber;
    ScreenGrabber::instance().grab(this, [this](const ScreenGrabber::Shot &shot) {
        m_capturing = false;
        bringWindowBack();
        switch (shot.outcome) {
        case ScreenGrabber::Outcome::Taken:
            onShotComplete(shot.picture);
            break;
        case ScreenGrabber::Outcome::Cancelled:
            break;
        case ScreenGrabber::Outcome::Unavailable:
            UIAlert::showAlert(UIText::get(QStringLiteral("ScreenShot_Unavailable")), 0, true, false);
            break;
        }
    });
}

void ScreenshotUpload::bringWindowBack()
{
    if (!m_windowHidden)
        return;
    m_windowHidden = false;
    if (QWidget *window = m_app.window()) {
        // The window's own geometry call names its place to the window manager (the widget's
        // would be dropped as unchanged).
        if (m_placeBeforeHiding.isValid() && window->windowHandle())
            window->windowHandle()->setGeometry(m_placeBeforeHiding);
        window->show();
        window->raise();
        window->activateWindow();
    }
}

QString ScreenshotUpload::stamp(const QDateTime &time)
{
    return time.toString(QStringLiteral("yyMMddHHmmss"));
}

void ScreenshotUpload::onShotComplete(const QImage &picture)
{
    QvliveModelLocator *model = QvliveModelLocator::getInstance();
    if (!model->currentRoom())
        return;
    m_app.maximizeWindow(true);
    const qvlive::UserPtr user = model->currentUser();
    PictureUpload::Order order;
    const QDateTime now = QDateTime::fromMSecsSinceEpoch(platform::device::Clock::instance().currentTimeMs());
    order.fileName = UIText::get(QStringLiteral("ScreenShot_Title")) + stamp(now);
    order.ownerId = user ? user->id() : QString();
    order.publicFile = 1;
    m_upload->uploadPicture(picture, order);
}

void ScreenshotUpload::showTransportFault()
{
    // Until the user closes it: the picture did not reach the server.
    UIAlert::showAlert(UIText::get(QStringLiteral("Public_RequestFails")), 0, true, false);
}

void ScreenshotUpload::showRefusal(const QString &reason)
{
    // A reply without a reason (or no reply document at all) still says that it failed.
    UIAlert::showAlert(reason.isEmpty() ? UIText::get(QStringLiteral("Public_RequestFault")) : reason, 2, true, false);
}
