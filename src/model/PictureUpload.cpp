/*
 * Takes a widget or an image through JPEG encoding, upload, registration and announcement as a
 * shared file. A successful upload builds a ShareFile record from the caller's order and the
 * server's answer, and the caller hands that same record to registerFile() and then to announce().
 * The pending call in m_picture marks the object as busy for the upload step only. Both steps
 * report through signals, with refusals and failures kept apart.
 */
#include "model/PictureUpload.h"

#include "common/RequestUtil.h"
#include "event/ShareFileEvent.h"
#include "model/QvliveModelLocator.h"
#include "model/WebReply.h"
#include "platform/events/EventDispatcher.h"
#include "platform/http/HttpClient.h"
#include "vo/Room.h"
#include "vo/ShareFile.h"
#include "vo/User.h"

#include <QBuffer>
#include <QImageWriter>
#include <QPainter>
#include <QUrlQuery>
#include <QWidget>

namespace {

QByteArray encodeJpeg(const QImage &picture)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter writer(&buffer, "jpeg");
    writer.setQuality(100);
    // An empty array stands for a failed encoding, which uploadPicture() treats like a missing
    // picture.
    if (!writer.write(picture))
        return {};
    return bytes;
}

PictureUpload::Outcome failed()
{
    return {PictureUpload::Outcome::Kind::Failed, QString(), nullptr};
}

} // namespace

PictureUpload::PictureUpload(QObject *parent) : QObject(parent) {}

PictureUpload::~PictureUpload() = default;

QImage PictureUpload::snapshot(QWidget *source, const QSize &size)
{
    if (!source || size.width() < 1 || size.height() < 1)
        return {};
    QImage picture(size, QImage::Format_ARGB32);
    // A new QImage holds undefined pixels, so the white must be laid down before anything is
    // drawn.
    picture.fill(0xFFFFFFFF);
    QPainter painter(&picture);
    // DrawChildren without DrawWindowBackground lets the white show wherever the widgets paint
    // nothing.
    source->render(&painter, QPoint(), QRegion(), QWidget::DrawChildren);
    return picture;
}

QUrl PictureUpload::pictureAddress(const QString &photographUrl, const Order &order)
{
    QUrl url(photographUrl);
    // Query variables already in the address are kept: one ending in "?a=1" becomes
    // "?a=1&prefix=vote_" for the prefix "vote_".
    if (!order.storedNamePrefix.isEmpty()) {
        QUrlQuery query(url);
        query.addQueryItem(QStringLiteral("prefix"), order.storedNamePrefix);
        url.setQuery(query);
    }
    return url;
}

void PictureUpload::uploadPicture(const QImage &picture, const Order &order)
{
    const qvlive::RoomPtr room = QvliveModelLocator::getInstance()->currentRoom();
    const QByteArray jpeg = picture.isNull() ? QByteArray() : encodeJpeg(picture);
    // A call turned down here leaves m_picture untouched, so an upload already under way keeps its
    // own answer.
    if (uploading() || !room || jpeg.isEmpty()) {
        // Reported from the event loop like every other end, so a caller sets its guard first.
        QMetaObject::invokeMethod(this, [this] { Q_EMIT pictureAnswered(failed()); }, Qt::QueuedConnection);
        return;
    }
    auto request = platform::http::HttpRequest::postBytes(pictureAddress(room->photographURL(), order), jpeg);
    request.timeoutMs = kPictureTimeoutMs;
    // The order is captured by value, because the caller's reference may be gone when the answer
    // arrives.
    m_picture = platform::http::HttpClient::instance().send(
        request, this, [this, order](const platform::http::HttpResult &result) { onPictureAnswer(result.text(), order); },
        [this](const platform::http::HttpFault &) { endPicture(failed()); });
}

void PictureUpload::onPictureAnswer(const QString &text, const Order &order)
{
    const WebReply answer(text);
    if (!answer.succeeded()) {
        // The reason here is the reply's `result`, whereas registerFile() passes on `resultInfo`.
        endPicture({Outcome::Kind::Refused, answer.result(), nullptr});
        return;
    }
    // Looked up again, since the current room may have changed while the request was under way.
    const qvlive::RoomPtr room = QvliveModelLocator::getInstance()->currentRoom();
    auto record = std::make_shared<ShareFile>();
    record->setId(QStringLiteral("0"));
    record->setUserID(order.ownerId);
    record->setFileName(order.fileName);
    record->setFileType(QStringLiteral("jpg"));
    // The stored name follows the path directly: the path carries its own separator.
    record->setUrl((room ? room->photographPath() : QString()) + answer.field("fileName"));
    record->setCount(1);
    record->setPublicFile(order.publicFile);
    record->setCurrentCount(1);
    endPicture({Outcome::Kind::Accepted, QString(), record});
}

void PictureUpload::endPicture(const Outcome &outcome)
{
    // Cleared before the signal, so that a slot answering it may start the next picture at once;
    // otherwise uploading() would still be true and the new one would fail.
    m_picture = nullptr;
    Q_EMIT pictureAnswered(outcome);
}

void PictureUpload::registerFile(const std::shared_ptr<ShareFile> &record, bool encodeTexts)
{
    QvliveModelLocator *model = QvliveModelLocator::getInstance();
    const qvlive::RoomPtr room = model->currentRoom();
    const qvlive::UserPtr user = model->currentUser();
    // Only the account and the file name pass through this; the remaining fields are sent
    // unchanged in either mode.
    const auto text = [&](const QString &value) { return encodeTexts ? model->encodeChinese(value) : value; };
    platform::Value params = model->webRequestForm(QStringLiteral("saveUploadFile"));
    params.set(QStringLiteral("roomID"), room ? room->id() : QString());
    params.set(QStringLiteral("userID"), record->userID());
    params.set(QStringLiteral("account"), text(user ? user->account() : QString()));
    params.set(QStringLiteral("password"), user ? user->password() : QString());
    params.set(QStringLiteral("fileName"), text(record->fileName()));
    params.set(QStringLiteral("fileType"), record->fileType());
    params.set(QStringLiteral("url"), record->url());
    params.set(QStringLiteral("count"), QString::number(record->count()));
    params.set(QStringLiteral("publicFile"), QString::number(record->publicFile()));
    // The password travels in a POST body only, never in an address.
    RequestUtil::httpLoader(
        model->httpUrl(), params,
        [this, record](const QString &reply) {
            // The reply goes through replaceXmlData before it is parsed, unlike the photograph
            // server's answer.
            const WebReply answer(QvliveModelLocator::getInstance()->replaceXmlData(reply));
            if (!answer.succeeded()) {
                Q_EMIT registered({Outcome::Kind::Refused, answer.resultInfo(), nullptr});
                return;
            }
            // Writes into the record the caller passed in, so its other holders see the new id
            // too. The capture keeps the record alive until the reply comes.
            record->setId(answer.field("id"));
            Q_EMIT registered({Outcome::Kind::Accepted, QString(), record});
        },
        [this](const platform::http::HttpFault &) { Q_EMIT registered(failed()); }, QStringLiteral("POST"), false, this);
}

void PictureUpload::announce(const std::shared_ptr<ShareFile> &record)
{
    // The event carries the record's value as it is now, so call this after registration has
    // succeeded; before that the id is still "0".
    auto event = std::make_shared<ShareFileEvent>(ShareFileEvent::SHARE_FILE_ADD_EVENT);
    event->shareFile = record->toValue();
    platform::events::EventDispatcher::instance().dispatchEvent(event);
}
