#pragma once

#include "platform/device/CredentialStore.h"

#include <QObject>

#include <deque>
#include <functional>

class QJsonObject;
class QLocalSocket;

// A keyring that lives in the end-to-end test, not in this process: the test keeps the secrets
// in memory and answers over a local socket, so a password remembered by one start of the
// client is there for the next start, and never in a file. Compiled only into development
// builds and used only when CLASSROOM_TEST_KEYRING names the test's socket.
//
// One JSON object per line each way, answered in order:
//   {"op":"read","key":k}             -> {"found":b,"secret":s}
//   {"op":"write","key":k,"secret":s} -> {"ok":b}
//   {"op":"remove","key":k}           -> {"ok":b}
// Without the test's socket it behaves as a machine without a keyring: reads find nothing,
// writes fail.
class ClientTestKeyring : public QObject, public platform::device::CredentialStore
{
    Q_OBJECT
public:
    explicit ClientTestKeyring(QObject *parent = nullptr);

    // Whether the environment names the test's socket; connects to it when it does (a socket
    // nobody answers on leaves a keyring that has nothing and keeps nothing).
    bool connectFromEnvironment();

    void read(const QString &key, QObject *context, ReadHandler onRead) override;
    void write(const QString &key, const QString &secret, QObject *context, DoneHandler onDone = {}) override;
    void remove(const QString &key, QObject *context, DoneHandler onDone = {}) override;

private:
    // Sends `request`; `onAnswer` gets the answer, or an empty object when there is none. Both
    // run later, on the UI thread, as the interface promises.
    void ask(const QJsonObject &request, std::function<void(const QJsonObject &)> onAnswer);
    // A write or a removal: `onDone` learns whether the test's keyring took it.
    void change(const QJsonObject &request, QObject *context, DoneHandler onDone);
    void onReadable();
    void failPending();

    QLocalSocket *m_socket;
    std::deque<std::function<void(const QJsonObject &)>> m_pending;
};
