#pragma once

#include "interop/ExternalTool.h"

#include <QProcess>
#include <QString>
#include <QTemporaryDir>

#include <memory>

namespace interop {

// nginx with its RTMP module on a free loopback port, one "live" application, everything it
// writes kept in a temporary folder. It runs in the foreground as one process (no workers, so
// no user switch) and is killed when the object dies.
class NginxRtmpServer
{
public:
    static constexpr const char *kModulePath = "/usr/lib/nginx/modules/ngx_rtmp_module.so";

    NginxRtmpServer();
    ~NginxRtmpServer();

    // Why the server cannot run here (empty when it can): for GTEST_SKIP.
    QString missingReason() const;
    // Starts it and waits (bounded) until it accepts connections; false with error() set.
    bool start(int timeoutMs = 10000);
    QString error() const { return m_error; }

    quint16 port() const { return m_port; }
    // rtmp://127.0.0.1:<port>/live[/<stream>]
    QString url(const QString &stream = QString()) const;

private:
    bool waitUntilListening(int timeoutMs);
    QString errorLog() const;

    ExternalTool m_nginx;
    QTemporaryDir m_dir;
    quint16 m_port = 0;
    std::unique_ptr<QProcess, void (*)(QProcess *)> m_process;
    QString m_error;
};

} // namespace interop
