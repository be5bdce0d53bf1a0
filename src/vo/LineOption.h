/*
 * Declares an observable record whose fields all come from LINE_OPTION_PROPERTIES, the list that
 * the class and its property table both expand.
 */
#pragma once

#include "vo/ObservableRecord.h"

// One media-server line the client may use for video, with the speed test's result.
#define LINE_OPTION_PROPERTIES(P)                                                                  \
    P(QString, title, setTitle, QStringLiteral(""))                                                \
    P(QString, rtmp, setRtmp, QStringLiteral(""))                                                  \
    P(QString, speed, setSpeed, QStringLiteral(""))                                                \
    P(double, bytesLoaded, setBytesLoaded, 0)                                                      \
    P(double, flag, setFlag, 0)

class LineOption : public ObservableRecord
{
    Q_OBJECT
    CLASSROOM_PROPERTIES(LineOption, LINE_OPTION_PROPERTIES)

public:
    LineOption() = default;

    // A missing source gives back the initial values: empty but non-null texts, and 0 for both
    // numbers.
    static std::shared_ptr<LineOption> parseObject(const FieldSource &source);
};
