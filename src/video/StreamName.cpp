/*
 * Builds stream names and moves the microphone level through a message: fillLevelMessage() writes
 * the fields and levelFrom() turns a received value into a meter reading.
 */
#include "video/StreamName.h"

#include <algorithm>
#include <cmath>

QString StreamName::of(const QString &webName, const QString &id, const QString &videoID)
{
    return webName + id + QLatin1Char('_') + videoID;
}

void StreamName::fillLevelMessage(platform::Value &message, bool hasCamera, bool hasMic, double micLevel)
{
    message.set(QStringLiteral("hasCamera"), hasCamera);
    message.set(QStringLiteral("hasMic"), hasMic);
    message.set(QStringLiteral("micActivityLevel"), micLevel);
}

int StreamName::levelFrom(const platform::Value &message, int current)
{
    if (message.isNullish())
        return current;
    const platform::Value field = message.get(QStringLiteral("micActivityLevel"));
    if (field.isUndefined())
        return 0;
    const double level = field.toNumber();
    if (!std::isfinite(level))
        return 0;
    // The inner clamp keeps the number small enough for the int conversion, which is undefined for
    // a double beyond int's range: 1e12 becomes 51, then 50.
    return std::clamp(int(std::trunc(std::clamp(level, -1.0, 51.0))), 0, 50);
}
