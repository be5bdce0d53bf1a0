/*
 * Answers keyring requests over a local socket, one JSON object per line in each direction, out of
 * a store in this process's memory. The constructor opens the socket and passes each connection's
 * incoming lines to answer, whose result goes back on the same connection. The connections share
 * one store, so what one client writes another can read.
 */
#include "TestKeyringHost.h"

#include <QDir>
#include <QJsonDocument>
#include <QLocalServer>
#include <QLocalSocket>
#include <QPointer>

TestKeyringHost::TestKeyringHost(const QString &folder) : m_server(new QLocalServer(this))
{
    QDir().mkpath(folder);
    // Set before listen, because the option applies when the socket is created; it limits access
    // to the user who runs the test.
    m_server->setSocketOptions(QLocalServer::UserAccessOption);
    m_server->listen(QDir(folder).filePath(QStringLiteral("keyring")));
    connect(m_server, &QLocalServer::newConnection, this, [this] {
        while (QLocalSocket *socket = m_server->nextPendingConnection()) {
            connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
            QPointer<QLocalSocket> guard(socket);
            connect(socket, &QLocalSocket::readyRead, this, [this, guard] {
                // A request without its newline yet stays buffered until more arrives, and several
                // that came together are answered in this one pass.
                while (guard && guard->canReadLine()) {
                    const QJsonObject reply = answer(QJsonDocument::fromJson(guard->readLine()).object());
                    guard->write(QJsonDocument(reply).toJson(QJsonDocument::Compact) + '\n');
                }
            });
        }
    });
}

bool TestKeyringHost::listening() const
{
    return m_server->isListening();
}

QProcessEnvironment TestKeyringHost::environment() const
{
    QProcessEnvironment env;
    env.insert(QStringLiteral("CLASSROOM_TEST_KEYRING"), m_server->fullServerName());
    return env;
}

QJsonObject TestKeyringHost::answer(const QJsonObject &request)
{
    const QString op = request.value(QStringLiteral("op")).toString();
    const QString key = request.value(QStringLiteral("key")).toString();
    QJsonObject reply;
    // The memory store answers at once.
    if (op == QLatin1String("read")) {
        // The callbacks fill a local by reference, so they must have run before this method
        // returns.
        m_store.read(key, nullptr, [&reply](std::optional<QString> secret) {
            reply.insert(QStringLiteral("found"), secret.has_value());
            reply.insert(QStringLiteral("secret"), secret.value_or(QString()));
        });
    } else if (op == QLatin1String("write")) {
        m_store.write(key, request.value(QStringLiteral("secret")).toString(), nullptr,
                      [&reply](bool ok) { reply.insert(QStringLiteral("ok"), ok); });
    } else if (op == QLatin1String("remove")) {
        m_store.remove(key, nullptr, [&reply](bool ok) { reply.insert(QStringLiteral("ok"), ok); });
    } else {
        // A line that isn't a JSON object ends here too, its op being empty, so the client still
        // gets a reply.
        reply.insert(QStringLiteral("ok"), false);
    }
    return reply;
}
