#pragma once

#include <QByteArray>
#include <QProcess>
#include <QString>
#include <QStringList>

#include <memory>

namespace interop {

// A program of the system (nginx, ffmpeg, ffprobe) that the interop tests drive.
class ExternalTool
{
public:
    explicit ExternalTool(const QString &name);

    bool isAvailable() const { return !m_path.isEmpty(); }
    QString path() const { return m_path; }
    QString name() const { return m_name; }

    struct Result
    {
        bool finished = false;      // false: it did not end within the time allowed (it was killed)
        int exitCode = -1;
        QByteArray output;
        QByteArray errors;
        bool ok() const { return finished && exitCode == 0; }
    };
    // Runs the program to its end, for at most `timeoutMs`.
    Result run(const QStringList &arguments, int timeoutMs = 60000) const;
    // Starts the program and returns at once; the process is killed when the pointer dies.
    std::unique_ptr<QProcess, void (*)(QProcess *)> start(const QStringList &arguments) const;

private:
    QString m_name;
    QString m_path;
};

} // namespace interop
