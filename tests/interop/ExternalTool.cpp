/*
 * Finds a system program by name and runs it, either to its end within a time limit or in the
 * background under a pointer whose deleter kills it.
 */
#include "interop/ExternalTool.h"

#include <QStandardPaths>

namespace interop {

namespace {

void killProcess(QProcess *process)
{
    if (!process)
        return;
    if (process->state() != QProcess::NotRunning) {
        process->kill();
        process->waitForFinished(5000);
    }
    delete process;
}

} // namespace

ExternalTool::ExternalTool(const QString &name)
    : m_name(name), m_path(QStandardPaths::findExecutable(name))
{
    // A search path without the sbin directory would miss servers such as nginx. If this fails
    // too, the path stays empty and isAvailable() is false.
    if (m_path.isEmpty())
        m_path = QStandardPaths::findExecutable(name, {QStringLiteral("/usr/sbin"), QStringLiteral("/usr/bin")});
}

ExternalTool::Result ExternalTool::run(const QStringList &arguments, int timeoutMs) const
{
    Result result;
    QProcess process;
    process.start(m_path, arguments);
    if (!process.waitForStarted(10000)) {
        result.errors = process.errorString().toUtf8();
        return result;
    }
    result.finished = process.waitForFinished(timeoutMs);
    if (!result.finished) {
        process.kill();
        process.waitForFinished(5000);
    }
    // A process that crashed or was killed has no meaningful exit code, so it gets -1 and ok() is
    // false.
    result.exitCode = process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
    result.output = process.readAllStandardOutput();
    result.errors = process.readAllStandardError();
    return result;
}

std::unique_ptr<QProcess, void (*)(QProcess *)> ExternalTool::start(const QStringList &arguments) const
{
    std::unique_ptr<QProcess, void (*)(QProcess *)> process(new QProcess, &killProcess);
    process->start(m_path, arguments);
    return process;
}

} // namespace interop
