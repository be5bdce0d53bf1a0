#include "app/ScreenshotUpload.h"

#include "app/DOZoriDidiro.h"
#include "common/UIAlert.h"
#include "common/UIText.h"
#include "model/PictureUpload.h"
#include "model/QvliveModelLocator.h"
#include "platform/device/Clock.h"
#include "vo/User.h"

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
            UIAlert::showAlert(UIText::get(QStringLiteral("UIRoom_ScreenShotSuccess")), 2, true, false);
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
