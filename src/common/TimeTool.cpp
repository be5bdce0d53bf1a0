/*
 * Converts between counts of seconds or minutes and clock texts, and steps a clock text by one
 * second. Texts are split by read() into three numbers at fixed character positions, changed as
 * numbers, and put together again by join(). Nothing is kept between calls, so a running countdown
 * has to pass in the text it got last.
 */
#include "common/TimeTool.h"

#include "platform/device/Clock.h"

#include <QDateTime>
#include <QStringList>

#include <algorithm>
#include <cmath>

namespace {

int partOf(const QString &clock, qsizetype from, qsizetype length)
{
    // A text too short to hold this part gives an empty piece here, so "01:30" reads as 01:30:00.
    const QString part = clock.mid(from, length).trimmed();
    if (part.isEmpty())
        return 0;
    bool ok = false;
    const double value = part.toDouble(&ok);
    if (!ok || !std::isfinite(value) || std::fabs(value) > 1e9)
        return 0;
    return int(value);
}

} // namespace

QString TimeTool::timeOfDayNow()
{
    return QDateTime::fromMSecsSinceEpoch(platform::device::Clock::instance().currentTimeMs())
        .toLocalTime()
        .toString(QStringLiteral("HH:mm:ss"));
}

TimeTool::Clock TimeTool::read(const QString &clock)
{
    return Clock{partOf(clock, 0, 2), partOf(clock, 3, 2), partOf(clock, 6, 3)};
}

QString TimeTool::twoDigits(int n)
{
    return n >= 0 && n <= 9 ? QLatin1Char('0') + QString::number(n) : QString::number(n);
}

QString TimeTool::join(const Clock &c)
{
    return twoDigits(c.hours) + QLatin1Char(':') + twoDigits(c.minutes) + QLatin1Char(':') + twoDigits(c.seconds);
}

QString TimeTool::getTimeBySecond(int seconds)
{
    seconds = std::max(seconds, 0);
    const int hours = seconds / 3600;
    const int rest = seconds - hours * 3600;
    return join(Clock{hours, rest / 60, rest % 60});
}

QString TimeTool::getTimeBySecond2(int seconds)
{
    const QString full = getTimeBySecond(seconds);
    // Only a leading zero hour is dropped: 3725 keeps its full "01:02:05".
    return full.startsWith(QLatin1String("00:")) ? full.mid(3) : full;
}

QString TimeTool::getMinuteTimeBySecond(int seconds)
{
    seconds = std::max(seconds, 0);
    return twoDigits(seconds / 60) + QLatin1Char(':') + twoDigits(seconds % 60);
}

QString TimeTool::getWordTimeBySecond(int seconds)
{
    seconds = std::max(seconds, 0);
    const int hours = seconds / 3600;
    const int rest = seconds - hours * 3600;
    const int minutes = rest / 60;
    QString out;
    if (hours > 0)
        out += QString::number(hours) + QStringLiteral("时");
    // Once there are hours the minutes are written even when zero, so 3605 gives "1时0分5秒", while 5
    // gives just "5秒".
    if (hours > 0 || minutes > 0)
        out += QString::number(minutes) + QStringLiteral("分");
    return out + QString::number(rest % 60) + QStringLiteral("秒");
}

int TimeTool::getIntOfMinute(const QString &clock)
{
    if (clock.isNull())
        return 0;
    const Clock c = read(clock);
    return c.hours * 60 + c.minutes;
}

QString TimeTool::getTimeByMinute(int minutes)
{
    minutes = std::max(minutes, 0);
    return twoDigits(minutes / 60) + QLatin1Char(':') + twoDigits(minutes % 60) + QStringLiteral(":00");
}

// Borrows from right to left. With minutes and seconds at most 59 on entry, a 59 left after a step
// can only come from a borrow, and that is what the next step tests. "01:00:00" sets seconds to
// 59, then minutes to 59, then takes the hour to 0, giving "00:59:59". At "00:00:00" no branch
// applies and the text stays.
QString TimeTool::getFallTime(const QString &clock)
{
    Clock c = read(clock);
    if (c.seconds > 0)
        --c.seconds;
    else if (c.hours > 0 || c.minutes > 0)
        c.seconds = 59;
    if (c.seconds == 59) {
        if (c.minutes > 0)
            --c.minutes;
        else if (c.hours > 0)
            c.minutes = 59;
    }
    if (c.minutes == 59 && c.seconds == 59)
        c.hours = std::max(c.hours - 1, 0);
    return join(c);
}

QString TimeTool::getOnlineTime(const QString &clock)
{
    Clock c = read(clock);
    // Seconds must carry before minutes are tested, so that "23:59:59" carries twice and gives
    // "24:00:00".
    if (++c.seconds > 59) {
        c.seconds = 0;
        ++c.minutes;
    }
    if (c.minutes > 59) {
        c.minutes = 0;
        ++c.hours;
    }
    return join(c);
}
