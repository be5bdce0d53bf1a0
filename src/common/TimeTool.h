#pragma once

#include <QString>

// Clock texts ("hh:mm:ss") from seconds or minutes, and stepping a clock text by one second.
// Hours are never wrapped at 24. Negative inputs count as 0.
class TimeTool
{
public:
    static QString getTimeBySecond(int seconds);          // 3725 -> "01:02:05"
    static QString getTimeBySecond2(int seconds);         // as above, without "00:" hours: 125 -> "02:05"
    static QString getMinuteTimeBySecond(int seconds);    // 3725 -> "62:05"
    static QString getWordTimeBySecond(int seconds);      // 3725 -> "1时2分5秒"
    static int getIntOfMinute(const QString &clock);      // "01:30:45" -> 90
    static QString getTimeByMinute(int minutes);          // 75 -> "01:15:00"
    static QString getFallTime(const QString &clock);     // one second earlier, not below 00:00:00
    static QString getOnlineTime(const QString &clock);   // one second later
    // The local time of day now on the program's clock, "HH:mm:ss", as chat lines show it.
    static QString timeOfDayNow();

private:
    struct Clock { int hours = 0; int minutes = 0; int seconds = 0; };
    // Hours at characters 0-1, minutes at 3-4, seconds at 6-8; a part that is not a number is 0.
    static Clock read(const QString &clock);
    static QString twoDigits(int n);
    static QString join(const Clock &c);
};
