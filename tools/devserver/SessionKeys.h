#pragma once

#include <QByteArray>
#include <QDateTime>
#include <QString>

#include <optional>

namespace devserver {

// Session keys the server checks without remembering them: a key names the account, the room
// and the moment it runs out, with a random number that makes each login's key its own, signed with the server's secret (HMAC-SHA-256). Whoever holds the
// same secret accepts the key, so the web application that hands it out and the media server
// that checks it need to share nothing else, and a server that starts again with the secret of
// its state folder accepts the keys it handed out before.
class SessionKeys
{
public:
    static constexpr qint64 kLifetimeSeconds = 12 * 60 * 60;

    // What a key vouches for. A visitor's account exists only as long as the server runs, so
    // the key carries what is needed to know him again.
    struct Claims
    {
        QString account;
        QString roomId;
        QDateTime expiry;
        bool visitor = false;
        QString visitorId;
        QString visitorName;
        // The number that makes this login's key its own: it names the login in what the
        // server keeps about it (an accepted room password) without being a key itself.
        QString login;
    };

    // A random secret held in memory only: its keys die with the server.
    SessionKeys();

    // Takes the secret from `folder`, creating the folder and the secret file (readable by the
    // owner only) on first use. False when it can be neither read nor made.
    bool useStateFolder(const QString &folder, QString *error = nullptr);
    static QString secretFileName() { return QStringLiteral("session-secret"); }

    QString issue(const Claims &claims) const;
    // The claims of a key this secret signed and that has not run out at `now`.
    std::optional<Claims> check(const QString &key, const QDateTime &now = QDateTime::currentDateTimeUtc()) const;

private:
    QByteArray signature(const QByteArray &payload) const;

    QByteArray m_secret;
};

} // namespace devserver
