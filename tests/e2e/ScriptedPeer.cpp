/*
 * Plays a room client without a window: it signs in over HTTP, joins the room on the media server
 * and exchanges records there. signIn keeps the room's id and the user record, and join sends both
 * as connection arguments, so a successful signIn has to come first. From then on the connection's
 * callbacks fill the received notifications and the last status while the event loop runs, and
 * tests poll these through receivedOf and the status.
 */
#include "ScriptedPeer.h"

#include "support/WaitUntil.h"

#include <QNetworkReply>
#include <QNetworkRequest>

#include <pugixml.hpp>

using platform::Value;

ScriptedPeer::ScriptedPeer(const QString &webUrl, QObject *parent)
    : QObject(parent), m_webUrl(webUrl), m_chat(new platform::net::NetConnection(this))
{
    m_chat->setObjectEncoding(platform::amf::ObjectEncoding::Amf3);
    auto client = std::make_shared<platform::net::FunctionClient>();
    // The returned object is the answer to the server's call: a "messageEvent" gets its own
    // messageSID back, and other types get an empty object.
    client->on(QStringLiteral("onRed5EventListener"), [this](const QList<Value> &arguments) {
        const Value notification = arguments.value(0);
        m_received.append(notification);
        Value receipt = Value::object();
        if (notification.get(QStringLiteral("red5Type")).stringOr() == QLatin1String("messageEvent"))
            receipt.set(QStringLiteral("messageSID"), notification.get(QStringLiteral("message")).get(QStringLiteral("messageSID")));
        return receipt;
    });
    m_chat->setClient(client);
    QObject::connect(m_chat, &platform::net::NetConnection::netStatus, this, [this](const Value &info) {
        const QString code = info.get(QStringLiteral("code")).stringOr();
        // A rejection is followed by the closing of the connection: the rejection is the answer.
        if (m_lastStatus == QLatin1String("NetConnection.Connect.Rejected") && code == QLatin1String("NetConnection.Connect.Closed"))
            return;
        m_lastInfo = info;
        m_lastStatus = code;
    });
}

QByteArray httpExchange(QNetworkAccessManager &http, const QString &address, const QUrlQuery &form, bool post)
{
    QUrl url(address);
    QNetworkReply *reply = nullptr;
    if (post) {
        QNetworkRequest request(url);
        request.setHeader(QNetworkRequest::ContentTypeHeader, QByteArrayLiteral("application/x-www-form-urlencoded"));
        reply = http.post(request, form.toString(QUrl::FullyEncoded).toUtf8());
    } else {
        url.setQuery(form);
        reply = http.get(QNetworkRequest(url));
    }
    // The reply arrives through the event loop, so the exchange waits here before reading. Callers
    // get only the body, with no HTTP status or network error, and must judge success from its
    // text.
    testsupport::waitUntil([reply] { return reply->isFinished(); });
    const QByteArray body = reply->readAll();
    reply->deleteLater();
    return body;
}

bool ScriptedPeer::signIn(const QString &roomId, const QString &account, const QString &password,
                          const QString &roomPassword)
{
    m_roomId = roomId;
    QUrlQuery login;
    login.addQueryItem(QStringLiteral("action"), QStringLiteral("login"));
    login.addQueryItem(QStringLiteral("roomID"), roomId);
    login.addQueryItem(QStringLiteral("account"), account);
    login.addQueryItem(QStringLiteral("password"), password);
    login.addQueryItem(QStringLiteral("visitorFlag"), account.isEmpty() ? QStringLiteral("1") : QStringLiteral("0"));
    const QByteArray reply = request(login, true);
    pugi::xml_document document;
    if (!document.load_buffer(reply.constData(), size_t(reply.size())))
        return false;
    const pugi::xml_node root = document.document_element();
    if (QString::fromUtf8(root.child("result").text().get()) != QLatin1String("Success"))
        return false;
    m_user = Value::object();
    for (pugi::xml_node field : root.child("user").children())
        m_user.set(QString::fromUtf8(field.name()), QString::fromUtf8(field.text().get()));
    // Set after the server's fields are copied, so it replaces a videoID among them: account
    // "alice" gives "valice".
    m_user.set(QStringLiteral("videoID"), QStringLiteral("v") + account);
    if (roomPassword.isEmpty())
        return true;
    QUrlQuery check;
    check.addQueryItem(QStringLiteral("action"), QStringLiteral("checkRoomPassword"));
    check.addQueryItem(QStringLiteral("roomID"), roomId);
    check.addQueryItem(QStringLiteral("roomPassword"), roomPassword);
    // This answer is matched as text, not parsed, so whitespace inside the element would count as
    // a refusal.
    return request(check, true).contains("<result>Success</result>");
}

void ScriptedPeer::join(const QString &mediaAddress)
{
    // A "Rejected" left from an earlier attempt would make the status handler drop the next
    // "Closed".
    m_lastStatus.clear();
    Value room = Value::object();
    room.set(QStringLiteral("id"), m_roomId);
    Value parameters = Value::object();
    parameters.set(QStringLiteral("domain"), QStringLiteral("127.0.0.1"));
    parameters.set(QStringLiteral("proxyUrl"), m_webUrl);
    // The parts are joined as they stand, so room 1001 gives an address ending in "room_1001" and
    // any slash before it must come from mediaAddress.
    m_chat->connect(mediaAddress + QStringLiteral("room_") + m_roomId, {m_user, room, parameters});
}

void ScriptedPeer::send(const Value &record)
{
    m_chat->call(QStringLiteral("onAs3EventListener"), platform::net::Responder(), {record});
}

QList<Value> ScriptedPeer::receivedOf(const QString &type) const
{
    // Matches keep their order of arrival, so first() is the oldest. Joining again does not empty
    // the list behind them.
    QList<Value> out;
    for (const Value &notification : m_received)
        if (notification.get(QStringLiteral("red5Type")).stringOr() == type)
            out.append(notification);
    return out;
}
