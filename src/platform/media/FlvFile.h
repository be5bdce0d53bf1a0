#pragma once

#include "platform/media/FlvTag.h"

#include <QList>
#include <QString>

namespace platform::media {

// An FLV file in memory: the header's audio/video flags and the tags in file order.
// Parsing never throws: a damaged file gives the tags that were whole before the damage and
// an error text saying what was wrong.
class FlvFile
{
public:
    bool hasAudio = false;
    bool hasVideo = false;
    QList<FlvTag> tags;

    struct ParseResult;
    static ParseResult parse(const QByteArray &bytes);
    // The tags of a run of FLV tags, each followed by its back pointer, from `from` on: a file's
    // body after its header, or an RTMP aggregate message. The header flags stay false.
    static ParseResult parseTags(const QByteArray &bytes, qsizetype from = 0);
    QByteArray serialize() const;

    static ParseResult load(const QString &path);
    bool save(const QString &path, QString *error = nullptr) const;
};

struct FlvFile::ParseResult
{
    FlvFile file;
    QString error;          // empty when the whole input was read
    bool ok() const { return error.isEmpty(); }
};

} // namespace platform::media
