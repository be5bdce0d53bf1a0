#pragma once

#include "platform/net/NetConnection.h"
#include "platform/value/Value.h"

#include <QNetworkAccessManager>
#include <QObject>
#include <QUrlQuery>

#include <functional>

// One HTTP exchange with the web application at `url`, waited for (POST form or GET query);
// the reply body, empty when it failed.
QByteArray httpExchange(QNetworkAccessManager &http, const QString &url, const QUrlQuery &form, bool post);

// A participant scripted on the platform's connection classes, for the end-to-end tests: it
// signs in over HTTP as the client does (its own cookie jar), opens the room's chat connection
// with the client's connect arguments, answers notifications with the client's receipts and
// keeps every notification it received.
class ScriptedPeer : public QObject
{
    Q_OBJECT
public:
    ScriptedPeer(const QString &webUrl, QObject *parent = nullptr);

    // "login" (and "checkRoomPassword" when a room password is given); true when granted. No
    // account: a visitor's login.
    bool signIn(const QString &roomId, const QString &account, const QString &password,
                const QString &roomPassword = QString());
    // The connect's user record: what the login reply said, as the client sends it.
    platform::Value userRecord() const { return m_user; }
    void setUserField(const QString &name, const platform::Value &value) { m_user.set(name, value); }

    // Opens the chat connection to `mediaAddress` + "room_" + the room; the final status code
    // arrives in `lastStatus`.
    void join(const QString &mediaAddress);
    platform::net::NetConnection &chat() { return *m_chat; }
    QString lastStatus() const { return m_lastStatus; }
    platform::Value lastStatusInfo() const { return m_lastInfo; }

    // Sends one classroom event record ("onAs3EventListener").
    void send(const platform::Value &record);

    // Notifications received, in order, and those of one type ("red5Type").
    const QList<platform::Value> &received() const { return m_received; }
    QList<platform::Value> receivedOf(const QString &type) const;

    // An HTTP exchange on this peer's own cookie jar.
    QByteArray request(const QUrlQuery &form, bool post) { return httpExchange(m_http, m_webUrl, form, post); }
    // A GET of another address of the web application (`path` under it) on that cookie jar.
    QByteArray fetch(const QString &path, const QUrlQuery &query) { return httpExchange(m_http, m_webUrl + path, query, false); }

private:
    QString m_webUrl;
    QString m_roomId;
    QNetworkAccessManager m_http;
    platform::Value m_user = platform::Value::object();
    platform::net::NetConnection *m_chat;
    QString m_lastStatus;
    platform::Value m_lastInfo;
    QList<platform::Value> m_received;
};
