#pragma once

#include "platform/device/MemoryCredentialStore.h"

#include <QJsonObject>
#include <QObject>
#include <QProcessEnvironment>
#include <QString>

class QLocalServer;

// The keyring of the client processes a test starts: the secrets stay in the test's memory
// (the same store the unit tests use), and the clients reach them over a local socket. Give a
// client `environment()` and what one start remembers is there for the next; nothing is
// written to a file. The test's event loop must run (waitFor does) for the clients' questions
// to be answered. The protocol is the client's (src/testhook/ClientTestKeyring.h).
class TestKeyringHost : public QObject
{
    Q_OBJECT
public:
    // Listens on a socket in `folder`.
    explicit TestKeyringHost(const QString &folder);

    bool listening() const;
    // CLASSROOM_TEST_KEYRING naming this keyring's socket.
    QProcessEnvironment environment() const;
    platform::device::MemoryCredentialStore &store() { return m_store; }

private:
    QJsonObject answer(const QJsonObject &request);

    QLocalServer *m_server;
    platform::device::MemoryCredentialStore m_store;
};
