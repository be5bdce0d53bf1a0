/*
 * Keeps secrets in another process, reached over a local socket with one JSON object per line each
 * way. Reads, writes and removals all go through one queue of handlers, and answers carry no id,
 * so the oldest handler takes the next line. A lost connection ends in an empty answer, which
 * callers see as "not found" or "not done".
 */
#include "testhook/ClientTestKeyring.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QLocalSocket>
#include <QPointer>

namespace {

constexpr int kConnectMs = 5000;
constexpr qint64 kMaxAnswerBytes = 64 * 1024;

// `handle`, run only while `context` lives (always when there is none).
std::function<void(const QJsonObject &)> whileAlive(QObject *context, std::function<void(const QJsonObject &)> handle)
{
    // A null QPointer alone can't tell "no context given" from "context destroyed", hence the
    // separate flag.
    return [guard = QPointer<QObject>(context), guarded = context != nullptr, handle](const QJsonObject &answer) {
        if (!guarded || guard)
            handle(answer);
    };
}

} // namespace

ClientTestKeyring::ClientTestKeyring(QObject *parent) : QObject(parent), m_socket(new QLocalSocket(this))
{
    connect(m_socket, &QLocalSocket::readyRead, this, &ClientTestKeyring::onReadable);
    connect(m_socket, &QLocalSocket::disconnected, this, &ClientTestKeyring::failPending);
}

// True means that the environment names a socket, not that the connection succeeded; without one,
// requests get empty answers.
bool ClientTestKeyring::connectFromEnvironment()
{
    const QString name = qEnvironmentVariable("CLASSROOM_TEST_KEYRING");
    if (name.isEmpty())
        return false;
    m_socket->connectToServer(name);
    m_socket->waitForConnected(kConnectMs);
    return true;
}

void ClientTestKeyring::ask(const QJsonObject &request, std::function<void(const QJsonObject &)> onAnswer)
{
    if (m_socket->state() != QLocalSocket::ConnectedState) {
        // Queued, so that the handler runs after ask() has returned, as it does with a real
        // answer.
        QMetaObject::invokeMethod(this, [onAnswer] { onAnswer({}); }, Qt::QueuedConnection);
        return;
    }
    m_pending.push_back(std::move(onAnswer));
    // Compact JSON escapes line breaks inside strings, so the newline ends exactly one request.
    m_socket->write(QJsonDocument(request).toJson(QJsonDocument::Compact) + '\n');
}

void ClientTestKeyring::onReadable()
{
    while (m_socket->canReadLine() && !m_pending.empty()) {
        const QJsonObject answer = QJsonDocument::fromJson(m_socket->readLine(kMaxAnswerBytes)).object();
        auto handler = std::move(m_pending.front());
        // Taken off before the call, since a handler may itself ask again.
        m_pending.pop_front();
        handler(answer);
    }
}

void ClientTestKeyring::failPending()
{
    // Moved out first: a handler that asks again must not alter the list being walked.
    auto pending = std::move(m_pending);
    m_pending.clear();
    for (auto &handler : pending)
        handler({});
}

void ClientTestKeyring::read(const QString &key, QObject *context, ReadHandler onRead)
{
    ask({{QStringLiteral("op"), QStringLiteral("read")}, {QStringLiteral("key"), key}},
        whileAlive(context, [onRead](const QJsonObject &answer) {
            if (!onRead)
                return;
            // A stored empty secret arrives as an empty string, a missing key as nullopt.
            if (answer.value(QStringLiteral("found")).toBool())
                onRead(answer.value(QStringLiteral("secret")).toString());
            else
                onRead(std::nullopt);
        }));
}

void ClientTestKeyring::write(const QString &key, const QString &secret, QObject *context, DoneHandler onDone)
{
    change({{QStringLiteral("op"), QStringLiteral("write")}, {QStringLiteral("key"), key}, {QStringLiteral("secret"), secret}},
           context, std::move(onDone));
}

void ClientTestKeyring::remove(const QString &key, QObject *context, DoneHandler onDone)
{
    change({{QStringLiteral("op"), QStringLiteral("remove")}, {QStringLiteral("key"), key}}, context, std::move(onDone));
}

void ClientTestKeyring::change(const QJsonObject &request, QObject *context, DoneHandler onDone)
{
    // An empty answer has no "ok", so onDone gets false.
    ask(request, whileAlive(context, [onDone](const QJsonObject &answer) {
            if (onDone)
                onDone(answer.value(QStringLiteral("ok")).toBool());
        }));
}
