#include "ClientProcess.h"

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <csignal>
#include <sys/prctl.h>
#include <unistd.h>

namespace {

constexpr int kStartMs = 30000;

// Where the client's test socket goes: in its own temporary folder, as a relative name would.
QString socketIn(const QString &profileDir)
{
    return QDir(profileDir).filePath(QStringLiteral("tmp/classroom-test-hook"));
}

// The offscreen platform's description of one screen of that size, written into the profile;
// the platform's option that names it.
QString offscreenOn(const QString &profileDir, QSize screen)
{
    const QString path = QDir(profileDir).filePath(QStringLiteral("screen.json"));
    const QJsonObject only{{QStringLiteral("name"), QStringLiteral("screen")}, {QStringLiteral("x"), 0}, {QStringLiteral("y"), 0},
                           {QStringLiteral("width"), screen.width()}, {QStringLiteral("height"), screen.height()},
                           {QStringLiteral("logicalDpi"), 96}, {QStringLiteral("logicalBaseDpi"), 96}, {QStringLiteral("dpr"), 1}};
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return QStringLiteral("offscreen");
    file.write(QJsonDocument(QJsonObject{{QStringLiteral("screens"), QJsonArray{only}}}).toJson());
    return QStringLiteral("offscreen:configfile=") + path;
}

} // namespace

ClientProcess::ClientProcess(const QString &profileDir, const QString &assetsDir)
    : ClientTestSocket(socketIn(profileDir)), m_profileDir(profileDir), m_assetsDir(assetsDir)
{
    const QDir profile(profileDir);
    for (const char *folder : {"home", "tmp", "config", "data", "run"})
        profile.mkpath(QString::fromLatin1(folder));
    QFile::setPermissions(profile.filePath(QStringLiteral("run")), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    // A file, not a pipe: a client that prints much never waits for the test to read.
    m_process.setStandardOutputFile(profile.filePath(QStringLiteral("client.log")), QIODevice::Append);
    m_process.setStandardErrorFile(profile.filePath(QStringLiteral("client.log")), QIODevice::Append);
    // The client leads a process group of its own, tied to the runner (its parent) for as long
    // as the runner lives. In the runner's group it was at the mercy of whatever started the
    // runner: once that shell or job ends, the group is orphaned, and the kernel hangs up
    // (SIGHUP, then SIGCONT) a group that becomes orphaned while a member is stopped, so a
    // client frozen by a test died where a user's program stopped by job control or a debugger
    // goes on. A Ctrl-C at the terminal no longer reaches it there, so it ends when the runner's
    // thread that started it ends.
    m_process.setChildProcessModifier([runner = ::getpid()] {
        ::setpgid(0, 0);
        ::prctl(PR_SET_PDEATHSIG, SIGKILL);
        if (::getppid() != runner)
            ::_exit(127);
    });
}

ClientProcess::~ClientProcess()
{
    kill();
}

QProcessEnvironment ClientProcess::environment(const QProcessEnvironment &extra) const
{
    const QDir profile(m_profileDir);
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("HOME"), profile.filePath(QStringLiteral("home")));
    env.insert(QStringLiteral("TMPDIR"), profile.filePath(QStringLiteral("tmp")));
    env.insert(QStringLiteral("XDG_RUNTIME_DIR"), profile.filePath(QStringLiteral("run")));
    env.insert(QStringLiteral("XDG_CONFIG_HOME"), profile.filePath(QStringLiteral("config")));
    env.insert(QStringLiteral("XDG_DATA_HOME"), profile.filePath(QStringLiteral("data")));
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), offscreenOn(m_profileDir, m_screen));
    env.insert(QStringLiteral("CLASSROOM_MEDIA_DEVICES"), QStringLiteral("synthetic"));
    env.insert(QStringLiteral("CLASSROOM_TEST_HOOK"), socketPath());
    // What the client prints is its own choice (--verbose), not the test runner's; a run that
    // follows the clients' records gives them rules of their own (CLASSROOM_CLIENT_LOGGING_RULES,
    // e.g. "classroom.*.debug=true").
    env.remove(QStringLiteral("QT_LOGGING_RULES"));
    if (const QString rules = env.value(QStringLiteral("CLASSROOM_CLIENT_LOGGING_RULES")); !rules.isEmpty())
        env.insert(QStringLiteral("QT_LOGGING_RULES"), rules);
    env.insert(extra);
    return env;
}

bool ClientProcess::start(const QString &link, const QStringList &arguments, const QProcessEnvironment &extra)
{
    m_process.setProcessEnvironment(environment(extra));
    m_process.setProgram(QStringLiteral(CLASSROOM_CLIENT_BINARY));
    m_process.setArguments(QStringList{QStringLiteral("--assets"), m_assetsDir, QStringLiteral("--link"), QStringLiteral("-")}
                           + arguments);
    m_process.start();
    m_started = true;
    if (!m_process.waitForStarted(kStartMs))
        return false;
    m_process.write(link.toUtf8() + '\n');
    m_process.closeWriteChannel();
    return waitFor([](const QJsonObject &answer) { return !answer.isEmpty(); }, kStartMs);
}

int ClientProcess::startAgain(const QString &link, const QProcessEnvironment &extra)
{
    QProcessEnvironment env = environment(extra);
    // Should it not hand over, it must not take the running client's test socket.
    env.insert(QStringLiteral("CLASSROOM_TEST_HOOK"), socketPath() + QStringLiteral("-again"));
    QProcess again;
    again.setProcessEnvironment(env);
    again.setStandardOutputFile(QDir(m_profileDir).filePath(QStringLiteral("client.log")), QIODevice::Append);
    again.setStandardErrorFile(QDir(m_profileDir).filePath(QStringLiteral("client.log")), QIODevice::Append);
    again.start(QStringLiteral(CLASSROOM_CLIENT_BINARY),
                {QStringLiteral("--assets"), m_assetsDir, QStringLiteral("--link"), QStringLiteral("-")});
    if (!again.waitForStarted(kStartMs))
        return -1;
    again.write(link.toUtf8() + '\n');
    again.closeWriteChannel();
    if (!again.waitForFinished(kStartMs)) {
        again.kill();
        again.waitForFinished(10000);
        return -1;
    }
    return again.exitStatus() == QProcess::NormalExit ? again.exitCode() : -1;
}

void ClientProcess::close()
{
    disconnect();
    if (!running())
        return;
    m_process.terminate();
    if (!m_process.waitForFinished(10000))
        kill();
}

void ClientProcess::kill()
{
    disconnect();
    if (!running())
        return;
    m_process.kill();
    m_process.waitForFinished(10000);
}

QString ClientProcess::ending() const
{
    if (!m_started || running())
        return {};
    // A crash's exit code is the signal that ended it.
    return m_process.exitStatus() == QProcess::CrashExit ? QStringLiteral("killed by signal %1").arg(m_process.exitCode())
                                                         : QStringLiteral("ended with code %1").arg(m_process.exitCode());
}

QByteArray ClientProcess::output() const
{
    QFile file(QDir(m_profileDir).filePath(QStringLiteral("client.log")));
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}
