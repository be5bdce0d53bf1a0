/*
 * Runs the development server as a child process in a folder of its own, and talks to it in lines
 * over standard input and output. A start passes the settings as arguments, then reads the two
 * addresses the server prints and keeps their ports, so that a start after kill() asks for the
 * same ones. Each command writes one line and waits for the line that answers it. All this reading
 * goes through waitForPrinted(), which uses up what it reads, so commands run one after another.
 */
#include "DevServerProcess.h"

#include "support/SourceTree.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QJsonDocument>
#include <QRegularExpression>
#include <QUrl>

DevServerProcess::DevServerProcess(const QString &stateDir) : m_stateDir(stateDir)
{
    const QDir state(stateDir);
    state.mkpath(QStringLiteral("assets"));
    // The server writes its configuration into this assets folder, so only the shipped subfolders
    // are linked from the source tree. A link that already exists stays as it is.
    for (const QString &shipped : {QStringLiteral("images"), QStringLiteral("lang")})
        QFile::link(testsupport::assetsDir() + QLatin1Char('/') + shipped, state.filePath(QStringLiteral("assets/") + shipped));
    m_process.setProgram(QStringLiteral(CLASSROOM_DEVSERVER_BINARY));
    // Append keeps the log of earlier runs when the server is started again.
    m_process.setStandardErrorFile(state.filePath(QStringLiteral("server.log")), QIODevice::Append);
}

DevServerProcess::~DevServerProcess()
{
    kill();
}

QString DevServerProcess::clientAssets() const
{
    return QDir(m_stateDir).filePath(QStringLiteral("assets"));
}

QByteArray DevServerProcess::log() const
{
    QFile file(QDir(m_stateDir).filePath(QStringLiteral("server.log")));
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

bool DevServerProcess::start(int timeoutMs)
{
    if (running())
        return false;
    QStringList arguments{QStringLiteral("--assets"), testsupport::assetsDir(), QStringLiteral("--write-config"),
                          clientAssets(), QStringLiteral("--http-port"), QString::number(m_httpPort),
                          QStringLiteral("--media-port"), QString::number(m_mediaPort), QStringLiteral("--state"),
                          QDir(m_stateDir).filePath(QStringLiteral("state")), QStringLiteral("--test-control")};
    // With a silence of 0 neither option is passed, and m_answerMs has no effect.
    if (m_silenceMs > 0)
        arguments << QStringLiteral("--ping-after") << QString::number(m_silenceMs) << QStringLiteral("--ping-timeout")
                  << QString::number(m_answerMs);
    if (!m_roomsFile.isEmpty())
        arguments << QStringLiteral("--rooms") << m_roomsFile;
    if (m_relayAsSent)
        arguments << QStringLiteral("--relay-as-sent");
    m_process.setArguments(arguments);
    m_process.start();
    if (!m_process.waitForStarted(timeoutMs))
        return false;
    // The two address lines come last, once both servers listen and the configuration is written.
    static const QRegularExpression media(QStringLiteral("^media (\\S+)$"), QRegularExpression::MultilineOption);
    static const QRegularExpression web(QStringLiteral("^web (\\S+)$"), QRegularExpression::MultilineOption);
    // Only the media line is waited for. The web address is taken from the same text, so the
    // server must print it first.
    const QByteArray printed = waitForPrinted(media, timeoutMs);
    if (printed.isEmpty())
        return false;
    m_webUrl = web.match(QString::fromUtf8(printed)).captured(1);
    m_mediaUrl = media.match(QString::fromUtf8(printed)).captured(1);
    // A web address ending in port 43210 makes the next start() pass --http-port 43210, so clients
    // find the restarted server where it was.
    m_httpPort = quint16(QUrl(m_webUrl).port());
    m_mediaPort = quint16(QUrl(m_mediaUrl).port());
    return m_httpPort != 0 && m_mediaPort != 0;
}

// Gives the number in the server's answer, 2 for "dropped alice 2", or -1 when the server is not
// running or does not answer in time.
int DevServerProcess::dropConnections(const QString &account, int timeoutMs)
{
    if (!running())
        return -1;
    m_process.write(QStringLiteral("drop %1\n").arg(account).toUtf8());
    const QRegularExpression answer(QStringLiteral("^dropped %1 (\\d+)$").arg(QRegularExpression::escape(account)),
                                    QRegularExpression::MultilineOption);
    const QByteArray printed = waitForPrinted(answer, timeoutMs);
    return printed.isEmpty() ? -1 : answer.match(QString::fromUtf8(printed)).captured(1).toInt();
}

int DevServerProcess::limitChat(const QString &roomId, const QString &account, bool banned, int timeoutMs)
{
    if (!running())
        return -1;
    m_process.write(QStringLiteral("chatBan %1 %2 %3\n").arg(roomId, account).arg(int(banned)).toUtf8());
    // The answer names the account but not the room.
    const QRegularExpression answer(QStringLiteral("^chatBan %1 (\\d+)$").arg(QRegularExpression::escape(account)),
                                    QRegularExpression::MultilineOption);
    const QByteArray printed = waitForPrinted(answer, timeoutMs);
    return printed.isEmpty() ? -1 : answer.match(QString::fromUtf8(printed)).captured(1).toInt();
}

QJsonObject DevServerProcess::roomState(const QString &roomId, int timeoutMs)
{
    if (!running())
        return {};
    m_process.write(QStringLiteral("state %1\n").arg(roomId).toUtf8());
    static const QRegularExpression answer(QStringLiteral("^state (\\{.*\\})$"), QRegularExpression::MultilineOption);
    const QByteArray printed = waitForPrinted(answer, timeoutMs);
    // Without an answer the capture is empty and parses to an empty object, the same result as for
    // a stopped server.
    return QJsonDocument::fromJson(answer.match(QString::fromUtf8(printed)).captured(1).toUtf8()).object();
}

QByteArray DevServerProcess::waitForPrinted(const QRegularExpression &line, int timeoutMs)
{
    QByteArray printed;
    QElapsedTimer elapsed;
    elapsed.start();
    while (!line.match(QString::fromUtf8(printed)).hasMatch()) {
        // The limit covers the whole wait, not each read: after 15000 of 20000 ms, the next read
        // may take 5000.
        const qint64 left = timeoutMs - elapsed.elapsed();
        if (left <= 0 || !running())
            return {};
        m_process.waitForReadyRead(int(left));
        printed += m_process.readAllStandardOutput();
    }
    return printed;
}

void DevServerProcess::kill()
{
    if (!running())
        return;
    m_process.kill();
    // Waiting for the end matters because start() refuses while the process still runs.
    m_process.waitForFinished(10000);
}

QString DevServerProcess::roomStateFile() const
{
    return QDir(m_stateDir).filePath(QStringLiteral("state/room-state"));
}
