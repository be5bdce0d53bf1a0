#pragma once

#include "platform/value/Value.h"

#include <QString>

// The live stream name of a participant and the microphone-level message inside the stream.
// The publisher writes both and every player reads them: they must agree byte for byte.
class StreamName
{
public:
    // prefix + id + "_" + videoID, nothing between the prefix and the identifier.
    static QString of(const QString &webName, const QString &id, const QString &videoID);
    static QString screenShare(const QString &userStreamName) { return QStringLiteral("ss_") + userStreamName; }
    static QString handwriting(const QString &userStreamName) { return QStringLiteral("hw_") + userStreamName; }

    // The publisher's level message fields: hasCamera, hasMic, micActivityLevel (the
    // microphone's 0..100 activity halved).
    static void fillLevelMessage(platform::Value &message, bool hasCamera, bool hasMic, double micLevel);
    // A player's reading of a level message: the level truncated towards zero and held to
    // 0..50 (a peer may send anything); a missing field reads 0; a null message changes
    // nothing and gives `current`.
    static int levelFrom(const platform::Value &message, int current);
};
