#pragma once

#include <QByteArray>
#include <QString>


namespace devserver {

// Whole files of the state folder, written so that a crash at any moment leaves the old file or
// the new one, and read no larger than their owner takes them.
class StateFile
{
public:
    // Writes `bytes` as `path` or leaves the file as it was: a temporary file beside it (mode
    // 0600), synced, renamed over it, and the folder synced.
    static bool writeWhole(const QString &path, const QByteArray &bytes, QString *error = nullptr);
    // A file as read: missing, its bytes, or why it was not read.
    struct Contents
    {
        enum class Outcome { Missing, Read, Unreadable, TooLarge };
        Outcome outcome = Outcome::Missing;
        QByteArray bytes;
        QString error;
    };
    // Reads `path`, never more than `maxBytes` of it.
    static Contents read(const QString &path, qint64 maxBytes);
    static bool syncFolder(const QString &folder);
};

} // namespace devserver
