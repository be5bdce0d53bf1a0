#pragma once

#include "ClientTestSocket.h"

#include <QProcess>
#include <QProcessEnvironment>
#include <QSize>

// One classroom client as a process of its own, offscreen on a screen of a user's size (1280 by
// 800 unless the test picks another), in its own profile folders (home, temporary, runtime,
// configuration, data) like one account of the demo, with the synthetic camera and microphone. The test watches and drives it through its test socket (see
// ProcessHarness.h).
class ClientProcess : public ClientTestSocket
{
public:
    // The profile lives in `profileDir`; the client reads its configuration from `assetsDir`.
    ClientProcess(const QString &profileDir, const QString &assetsDir);
    ~ClientProcess() override;

    // A screen as common laptops have; the client's window fills what the screen leaves it.
    static constexpr QSize kUserScreen{1280, 800};
    // The screen the next start runs on.
    void setScreen(QSize screen) { m_screen = screen; }

    // Starts the client with `link` on standard input (`--link -`, as the demo hands it over)
    // and waits until its test socket answers. `extra` is added to its environment.
    bool start(const QString &link, const QStringList &arguments = {},
               const QProcessEnvironment &extra = QProcessEnvironment());
    // Starts the program once more in the same profile, as a user starts it again while it runs,
    // with `link` (may be empty) on standard input; waits for that start to end and gives its
    // exit code (-1 when it did not end within the start time).
    int startAgain(const QString &link, const QProcessEnvironment &extra = QProcessEnvironment());
    // Ends the client as the desktop ends a program (SIGTERM) and waits for it.
    void close();
    // Ends it at once (SIGKILL).
    void kill();
    bool running() const override { return m_process.state() != QProcess::NotRunning; }
    // How the program ended ("ended with code 0", "killed by signal 11"); empty while it runs
    // or before it started.
    QString ending() const;
    // The client's process id (0 when it does not run), for benchmarks that read its usage.
    qint64 processId() const { return m_process.processId(); }
    // What the client printed (standard output and error) so far.
    QByteArray output() const;
    QString profileDir() const { return m_profileDir; }

private:
    QProcessEnvironment environment(const QProcessEnvironment &extra) const;

    QString m_profileDir;
    QString m_assetsDir;
    QSize m_screen = kUserScreen;
    QProcess m_process;
    bool m_started = false;
};
