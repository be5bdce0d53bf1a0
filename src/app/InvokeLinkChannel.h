#pragma once

#include <QObject>
#include <QString>

class QLocalServer;

// The desktop's one client per user: a second start hands its link (empty: it had none) over
// this machine-local socket, which only the same user can reach, and ends; the running client
// comes to the front and reads the link as an opening link. A link may carry a password here, since no other
// user can read it on the way (unlike a command line).
class InvokeLinkChannel : public QObject
{
    Q_OBJECT
public:
    explicit InvokeLinkChannel(QObject *parent = nullptr);
    ~InvokeLinkChannel() override;

    // The socket name of this user's client.
    static QString defaultName();

    // Hands `link` (may be empty) to the client listening under `name`; false when none listens
    // (or the hand-over failed), so the caller starts a client of its own.
    static bool forward(const QString &name, const QString &link, int timeoutMs = 2000);

    // Listens under `name` for links of later starts; false when that fails.
    bool listen(const QString &name);

    // The longest link accepted over the socket.
    static constexpr qint64 kMaxLinkBytes = 64 * 1024;

Q_SIGNALS:
    // A later start, with its link (empty where it had none).
    void linkReceived(const QString &link);

private:
    void onConnection();

    QLocalServer *m_server;
};
