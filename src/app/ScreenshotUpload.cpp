#include "app/ScreenshotUpload.h"
#include "platform/http/HttpRequest.h"

#include "app/DOZoriDidiro.h"
#include "common/RequestUtil.h"
#include "common/UIAlert.h"
#include "common/UIText.h"
#include "event/ShareFileEvent.h"
#include "model/QvliveModelLocator.h"
#include "platform/device/Clock.h"
#include "platform/events/EventDispatcher.h"
#include "platform/http/HttpClient.h"
#include "vo/Room.h"
#include "vo/ShareFile.h"
#include "vo/User.h"

#include <QBuffer>
#include <QImageWriter>

#include <pugixml.hpp>

namespace {
// The text of a child element of the reply's root; empty when the reply is not XML.
QString replyField(const QString &reply, const char *name, bool *wellFormed = nullptr)
{
    pugi::xml_document doc;
    const QByteArray bytes = reply.toUtf8();
    const bool ok = doc.load_buffer(bytes.constData(), size_t(bytes.size()));
    if (wellFormed)
        *wellFormed = bool(ok);
    if (!ok)
        return {};
    return QString::fromUtf8(doc.document_element().child(name).text().as_string()).trimmed();
}
} // namespace

ScreenshotUpload::ScreenshotUpload(DOZoriDidiro &app) : m_app(app) {}

void ScreenshotUpload::onKDown(int key, Qt::KeyboardModifiers modifiers)
{
    if (key == Qt::Key_X && modifiers.testFlag(Qt::ControlModifier) && modifiers.testFlag(Qt::AltModifier))
        m_app.screenShot();
}

QByteArray ScreenshotUpload::encodeJpeg(const QImage &picture)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter writer(&buffer, "jpeg");
    writer.setQuality(100);
    if (!writer.write(picture))
        return {};
    return bytes;
}

QString ScreenshotUpload::stamp(const QDateTime &time)
{
    return time.toString(QStringLiteral("yyMMddHHmmss"));
}

void ScreenshotUpload::onShotComplete(const QImage &picture)
{
    QvliveModelLocator *model = QvliveModelLocator::getInstance();
    const qvlive::RoomPtr room = model->currentRoom();
    if (!room)
        return;
    m_app.maximizeWindow(true);
    const QByteArray jpeg = encodeJpeg(picture);
    if (jpeg.isEmpty())
        return;
    const auto request = platform::http::HttpRequest::postBytes(QUrl(room->photographURL()), jpeg);
    platform::http::HttpClient::instance().send(
        request, this, [this](const platform::http::HttpResult &result) { shotCompleteHandler(result.text()); },
        [](const platform::http::HttpFault &) { showTransportFault(); });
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

void ScreenshotUpload::shotCompleteHandler(const QString &replyText)
{
    QvliveModelLocator *model = QvliveModelLocator::getInstance();
    const QString result = replyField(replyText, "result");
    if (result != QLatin1String("Success")) {
        showRefusal(result);
        return;
    }
    const qvlive::RoomPtr room = model->currentRoom();
    const qvlive::UserPtr user = model->currentUser();
    auto record = std::make_shared<ShareFile>();
    record->setId(QStringLiteral("0"));
    record->setFileType(QStringLiteral("jpg"));
    record->setUrl((room ? room->photographPath() : QString()) + replyField(replyText, "fileName"));
    record->setCount(1);
    record->setPublicFile(1);
    record->setCurrentCount(1);
    const QDateTime now = QDateTime::fromMSecsSinceEpoch(platform::device::Clock::instance().currentTimeMs());
    record->setFileName(UIText::get(QStringLiteral("ScreenShot_Title")) + stamp(now));
    record->setUserID(user ? user->id() : QString());
    saveUploadFile(record);
}

void ScreenshotUpload::saveUploadFile(const std::shared_ptr<ShareFile> &record)
{
    QvliveModelLocator *model = QvliveModelLocator::getInstance();
    const qvlive::RoomPtr room = model->currentRoom();
    const qvlive::UserPtr user = model->currentUser();
    platform::Value params = model->webRequestForm(QStringLiteral("saveUploadFile"));
    params.set(QStringLiteral("roomID"), room ? room->id() : QString());
    params.set(QStringLiteral("account"), user ? user->account() : QString());
    params.set(QStringLiteral("password"), user ? user->password() : QString());
    params.set(QStringLiteral("userID"), record->userID());
    params.set(QStringLiteral("fileName"), record->fileName());
    params.set(QStringLiteral("fileType"), record->fileType());
    params.set(QStringLiteral("url"), record->url());
    params.set(QStringLiteral("count"), QString::number(record->count()));
    params.set(QStringLiteral("publicFile"), QString::number(record->publicFile()));
    // The request carries the user's password, so it goes as a POST form, never in the address.
    RequestUtil::httpLoader(
        model->httpUrl(), params,
        [record](const QString &reply) {
            bool wellFormed = false;
            const QString result = replyField(reply, "result", &wellFormed);
            if (!wellFormed) {
                showRefusal(QString());
                return;
            }
            if (result == QLatin1String("Success")) {
                record->setId(replyField(reply, "id"));
                auto event = std::make_shared<ShareFileEvent>(ShareFileEvent::SHARE_FILE_ADD_EVENT);
                event->shareFile = record->toValue();
                platform::events::EventDispatcher::instance().dispatchEvent(event);
                UIAlert::showAlert(UIText::get(QStringLiteral("UIRoom_ScreenShotSuccess")), 2, true, false);
            } else {
                showRefusal(replyField(reply, "resultInfo"));
            }
        },
        [](const platform::http::HttpFault &) { showTransportFault(); }, QStringLiteral("POST"), false, this);
}
