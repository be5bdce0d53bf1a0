#include "DevServerProcess.h"

#include "support/SourceTree.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QRegularExpression>
#include <QUrl>

DevServerProcess::DevServerProcess(const QString &stateDir) : m_stateDir(stateDir)
{
    const QDir state(stateDir);
    state.mkpath(QStringLiteral("assets"));
    for (const QString &shipped : {QStringLiteral("images"), QStringLiteral("lang")})
        QFile::link(testsupport::assetsDir() + QLatin1Char('/') + shipped, state.filePath(QStringLiteral("assets/") + shipped));
    m_process.setProgram(QStringLiteral(CLASSROOM_DEVSERVER_BINARY));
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
                          QDir(m_stateDir).filePath(QStringLiteral("state"))};
    if (!m_roomsFile.isEmpty())
        arguments << QStringLiteral("--rooms") << m_roomsFile;
    if (m_relayAsSent)
        arguments << QStringLiteral("--relay-as-sent");
    m_process.setArguments(arguments);
    m_process.start();
    if (!m_process.waitForStarted(timeoutMs))
        return false;
    // The two address lines come last, once both servers listen and the configuration is written.
    QByteArray printed;
    QElapsedTimer elapsed;
    elapsed.start();
    static const QRegularExpression media(QStringLiteral("^media (\\S+)$"), QRegularExpression::MultilineOption);
    static const QRegularExpression web(QStringLiteral("^web (\\S+)$"), QRegularExpression::MultilineOption);
    while (!media.match(QString::fromUtf8(printed)).hasMatch()) {
        const qint64 left = timeoutMs - elapsed.elapsed();
        if (left <= 0 || !running())
            return false;
        m_process.waitForReadyRead(int(left));
        printed += m_process.readAllStandardOutput();
    }
    m_webUrl = web.match(QString::fromUtf8(printed)).captured(1);
    m_mediaUrl = media.match(QString::fromUtf8(printed)).captured(1);
    m_httpPort = quint16(QUrl(m_webUrl).port());
    m_mediaPort = quint16(QUrl(m_mediaUrl).port());
    return m_httpPort != 0 && m_mediaPort != 0;
}

void DevServerProcess::kill()
{
    if (!running())
        return;
    m_process.kill();
    m_process.waitForFinished(10000);
}
