/*
 * Takes one file through three requests: the upload, repeated status checks and the registration.
 * Each step starts from the previous one's answer: upload() leads to uploadCompleteDataHandler(),
 * which starts the timer behind checkShareFileStatus(), and a "done" status leads to
 * saveUploadFile(). m_running spans the whole chain and keeps a second upload out. Failures meet
 * in fail(), which reports only while a run is on.
 */
#include "view/share/ShareFileUpload.h"

#include "common/RequestUtil.h"
#include "model/PictureUpload.h"
#include "model/WebReply.h"
#include "platform/device/Timer.h"
#include "platform/http/HttpClient.h"
#include "viewkit/ViewSupport.h"
#include "vo/Room.h"
#include "vo/ShareFile.h"
#include "vo/User.h"

#include <QFileInfo>
#include <QRegularExpression>
#include <QUrlQuery>

namespace {
using ViewSupport::model;
using ViewSupport::text;

} // namespace

ShareFileUpload::ShareFileUpload(QObject *parent) : QObject(parent) {}

ShareFileUpload::~ShareFileUpload() = default;

// The text is trimmed, then must match as a whole: a name of 1 to 32 characters, "=", and a value
// of 1 to 256. ";sid=ab12" gives "sid=ab12"; "sid=a;b" and "sid=" give nothing. Neither part can
// hold a second "=", "&", "/" or "?", so the pair cannot alter the rest of an address.
std::optional<QString> ShareFileUpload::validSession(const QString &text)
{
    static const QRegularExpression pair(QStringLiteral("^;?([A-Za-z_][A-Za-z0-9_]{0,31}=[A-Za-z0-9._~-]{1,256})$"));
    const auto match = pair.match(text.trimmed());
    if (!match.hasMatch())
        return std::nullopt;
    return match.captured(1);
}

// Expects a pair that validSession() accepted, as it splits at the "=". With "sid=7", a server
// path "/up" becomes "/up?sid=7", while "/up?k=1" becomes "/up;sid=7?k=1".
QUrl ShareFileUpload::statusAddress(const QString &fileServer, const QString &session)
{
    QUrl url(fileServer);
    if (!url.hasQuery()) {
        const int equals = int(session.indexOf(QLatin1Char('=')));
        QUrlQuery query;
        query.addQueryItem(session.left(equals), session.mid(equals + 1));
        url.setQuery(query);
    } else {
        url.setPath(url.path() + QLatin1Char(';') + session);
    }
    return url;
}

bool ShareFileUpload::upload(const QString &path)
{
    if (m_running)
        return false;
    const auto room = model()->currentRoom();
    const QFileInfo info(path);
    // A file of exactly 104857600 bytes still passes. A refusal emits `finished` before this
    // method returns, and the result is still true, so false means only that another run is on.
    if (!room || !info.isFile() || !info.isReadable() || info.size() > kMaxFileBytes) {
        Q_EMIT finished(false, text(QStringLiteral("UIFileUploadWin_UploadFailed")));
        return true;
    }
    setRunning(true);
    m_polls = 0;
    m_fileName = info.fileName();
    QUrl url(room->fileServer());
    // Starts from the server address's own query, so variables already in it are kept beside the
    // file name.
    QUrlQuery query(url);
    query.addQueryItem(QStringLiteral("fileName"), m_fileName);
    url.setQuery(query);
    const auto request = platform::http::HttpRequest::postFile(url, path);
    // An answer to a run that was cancelled meanwhile is dropped, also when a new run started.
    const int run = ++m_run;
    // The success path checks m_running as well as the run number; the fault path needs only the
    // number, because fail() itself does nothing when no run is on.
    platform::http::HttpClient::instance().send(
        request, this, [this, run](const platform::http::HttpResult &result) {
            if (m_running && run == m_run)
                uploadCompleteDataHandler(result.text());
        },
        [this, run](const platform::http::HttpFault &) {
            if (run == m_run)
                fail();
        });
    return true;
}

// Raising m_run outdates the callbacks of a transfer still under way, and removing the timer makes
// polling() false, which drops late status answers.
void ShareFileUpload::cancel()
{
    ++m_run;
    stopCheckTimer();
    setRunning(false);
}

void ShareFileUpload::setRunning(bool running)
{
    if (m_running == running)
        return;
    m_running = running;
    Q_EMIT runningChanged(running);
}

void ShareFileUpload::uploadCompleteDataHandler(const QString &answer)
{
    // Changes nothing after upload(), which has already set it. It matters when the handler is
    // called directly, since fail() would otherwise stay silent.
    setRunning(true);
    // The session text goes into an address: anything but a plain name=value pair is refused.
    const auto session = validSession(answer);
    if (!session) {
        fail();
        return;
    }
    m_session = *session;
    startCheckTimer();
}

bool ShareFileUpload::polling() const
{
    return m_timer && m_timer->isActive();
}

// Restarts the count and keeps an existing timer, so the signal is connected once per timer. The
// first check comes one interval after the start, not at once.
void ShareFileUpload::startCheckTimer()
{
    if (!m_timer) {
        m_timer = new platform::device::Timer(kPollMs, false, this);
        connect(m_timer, &platform::device::Timer::timeout, this, &ShareFileUpload::checkShareFileStatus);
    }
    m_polls = 0;
    m_timer->start();
}

void ShareFileUpload::stopCheckTimer()
{
    if (!m_timer)
        return;
    delete m_timer;
    m_timer = nullptr;
}

void ShareFileUpload::checkShareFileStatus()
{
    const auto room = model()->currentRoom();
    const auto user = model()->currentUser();
    // The count rises before it is compared: checks 1 to 30 are sent, and the 31st tick, about 62
    // s after the start, fails the run instead.
    if (!room || ++m_polls > kMaxPolls) {
        fail();
        return;
    }
    platform::Value params = platform::Value::object();
    params.set(model()->actionName().isEmpty() ? QStringLiteral("action") : model()->actionName(),
               QStringLiteral("checkShareFileStatus"));
    params.set(QStringLiteral("lang"), model()->currentLang());
    params.set(QStringLiteral("userID"), user ? user->id() : QString());
    params.set(QStringLiteral("rand"), platform::http::HttpRequest::randomValue());
    RequestUtil::httpLoader(
        statusAddress(room->fileServer(), m_session).toString(QUrl::FullyEncoded), params,
        [this](const QString &reply) {
            // Checks can overlap when the server is slow. Once one answer has stopped the timer, a
            // second "done" still on its way is ignored, so the file is not registered twice.
            if (!polling())
                return;         // an answer after the poll ended
            const WebReply answer(model()->replaceXmlData(reply));
            const QString status = answer.field("status");
            if (!answer.succeeded() || status == QLatin1String("error")) {
                fail(answer.resultInfo());
                return;
            }
            // Any other status means the file is still being prepared; the next tick asks again.
            if (status != QLatin1String("done"))
                return;
            // Only the polling ends here. m_running stays true until the registration is answered,
            // so upload() still refuses a new file.
            stopCheckTimer();
            auto record = std::make_shared<ShareFile>();
            // A provisional id, replaced by the one in the registration's answer.
            record->setId(QStringLiteral("0"));
            record->setUserID(model()->currentUser() ? model()->currentUser()->id() : QString());
            record->setFileName(answer.field("fileName").isEmpty() ? m_fileName : answer.field("fileName"));
            record->setFileType(answer.field("fileType"));
            record->setUrl(answer.field("url"));
            // At least one page-like unit is recorded: "12" gives 12 and "0" gives 1. The argument
            // order matters, since std::max(1.0, NaN) returns 1.0, while the reverse order would
            // return NaN.
            record->setCount(std::max(1.0, platform::Value(answer.field("count")).toNumber()));
            record->setPublicFile(1);
            record->setCurrentCount(1);
            saveUploadFile(record);
        },
        [this](const platform::http::HttpFault &) { fail(); }, QStringLiteral("GET"), false, this);
}

// With no room or user the fields are still present, but empty.
platform::Value ShareFileUpload::userForm(const QString &action)
{
    const auto room = model()->currentRoom();
    const auto user = model()->currentUser();
    platform::Value params = model()->webRequestForm(action);
    params.set(QStringLiteral("roomID"), room ? room->id() : QString());
    params.set(QStringLiteral("userID"), user ? user->id() : QString());
    params.set(QStringLiteral("account"), model()->encodeChinese(user ? user->account() : QString()));
    params.set(QStringLiteral("password"), user ? user->password() : QString());
    return params;
}

void ShareFileUpload::saveUploadFile(const std::shared_ptr<ShareFile> &record)
{
    platform::Value params = userForm(QStringLiteral("saveUploadFile"));
    // Sends the setting without its first character.
    params.set(QStringLiteral("converType"), model()->converType().mid(1));
    params.set(QStringLiteral("fileName"), model()->encodeChinese(record->fileName()));
    params.set(QStringLiteral("fileType"), record->fileType());
    params.set(QStringLiteral("url"), record->url());
    params.set(QStringLiteral("count"), QString::number(record->count()));
    params.set(QStringLiteral("publicFile"), QString::number(record->publicFile()));
    // It carries the password: a POST form.
    RequestUtil::httpLoader(
        model()->httpUrl(), params,
        [this, record](const QString &reply) {
            const WebReply answer(model()->replaceXmlData(reply));
            if (!answer.succeeded()) {
                fail(answer.resultInfo());
                return;
            }
            // The id must be set before the announcement, so that the record announced carries the
            // web application's id.
            record->setId(answer.field("id"));
            PictureUpload::announce(record);
            // The run ends before `finished` goes out, so a slot connected to it can start the
            // next upload straight away.
            setRunning(false);
            Q_EMIT finished(true, text(QStringLiteral("UIFileUploadWin_UploadComplete")));
        },
        [this](const platform::http::HttpFault &) { fail(); }, QStringLiteral("POST"), false, this);
}

// The timer is stopped even when no run is on. After the first failure m_running is false, so
// further faults of the same run are not reported again. An empty message, as on a transport
// fault, becomes the general failure text.
void ShareFileUpload::fail(const QString &message)
{
    stopCheckTimer();
    if (!m_running)
        return;
    setRunning(false);
    Q_EMIT finished(false, message.isEmpty() ? text(QStringLiteral("UIFileUploadWin_UploadFailed")) : message);
}
