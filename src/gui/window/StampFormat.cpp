/*
 * Turns file times into text: stamps for new file names in a chosen Qt date format, and fixed
 * forms for tooltips and zone offsets. It also checks whether a stamp can stand in a file name.
 * WriteStamp works on the stamp's own wall clock and never converts it through this computer's
 * zone; StampWriterFor wraps it in the form the renaming code calls.
 */
#include "gui/window/StampFormat.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QLocale>
#include <QTimeZone>

namespace quorvane {

QStringList TimeFormatChoices()
{
    return {QStringLiteral("yyyyMMdd_HHmmss"), QStringLiteral("yyyy-MM-dd HH.mm.ss"),
            QStringLiteral("yyyyMMdd"),
            QCoreApplication::translate("StampFormat", "yyyy年MM月dd日_HH时mm分ss秒")};
}

QString WriteStamp(const FileStamp& time, const QString& format)
{
    using namespace std::chrono;
    // floor, not a cast, so a time before the epoch still splits into its day and a non-negative
    // time of day: one second before the epoch gives the day before at 23:59:59.
    const auto day = floor<days>(time.wallClock);
    const year_month_day date{day};
    const hh_mm_ss clock{floor<milliseconds>(time.wallClock - day)};
    const QDate qDate(int(date.year()), int(unsigned(date.month())), int(unsigned(date.day())));
    const QTime qTime(int(clock.hours().count()), int(clock.minutes().count()),
                      int(clock.seconds().count()), int(clock.subseconds().count()));
    // A wall clock as it was read: no zone of this computer's may move it across a change of
    // summer time.
    const QDateTime moment =
        time.zone ? QDateTime(qDate, qTime, QTimeZone(int(seconds(*time.zone).count())))
                  : QDateTime(qDate, qTime, Qt::UTC);
    // A zone offset turns into a fixed-offset QTimeZone; with no zone, UTC is used only as a clock
    // that never shifts, so the wall clock is written as it was read.
    return QLocale::c().toString(moment, format);
}

StampWriter StampWriterFor(const QString& format)
{
    // The format is captured by value, so the writer does not depend on the caller's string living
    // on.
    return [format](const FileStamp& time) {
        return WriteStamp(time, format).toStdU16String();
    };
}

QString StampProblem(const QString& stamp, bool windowsNames)
{
    if (stamp.isEmpty())
        return QCoreApplication::translate("StampFormat", "按此时间格式得到的文字为空");
    // NUL is refused on both kinds of folder below; on POSIX the slash is the only other character
    // refused.
    const QString forbidden = windowsNames ? QStringLiteral("\\/:*?\"<>|") : QStringLiteral("/");
    QString found;
    for (const QChar unit : stamp) {
        // Each forbidden character is listed once, in the order it first appears: "12:30:45?" on a
        // Windows folder gives ":?".
        if ((forbidden.contains(unit) || unit == QChar(0)) && !found.contains(unit))
            found += unit;
    }
    if (found.isEmpty())
        return {};
    return QCoreApplication::translate("StampFormat", "时间格式含有文件名中不允许的字符：%1")
        .arg(found);
}

QString WallClockText(WallClockTime wallClock)
{
    using namespace std::chrono;
    const auto day = floor<days>(wallClock);
    const year_month_day date{day};
    const hh_mm_ss time{floor<seconds>(wallClock - day)};
    return QStringLiteral("%1-%2-%3 %4:%5:%6")
        .arg(int(date.year()), 4, 10, QLatin1Char('0'))
        .arg(unsigned(date.month()), 2, 10, QLatin1Char('0'))
        .arg(unsigned(date.day()), 2, 10, QLatin1Char('0'))
        .arg(time.hours().count(), 2, 10, QLatin1Char('0'))
        .arg(time.minutes().count(), 2, 10, QLatin1Char('0'))
        .arg(time.seconds().count(), 2, 10, QLatin1Char('0'));
}

QString ZoneText(ZoneOffset zone)
{
    const auto offset = zone.count();
    // The offset is written as hours and minutes of its count: -330 gives UTC-05:30.
    const auto magnitude = offset < 0 ? -offset : offset;
    return QStringLiteral("UTC%1%2:%3")
        .arg(offset < 0 ? QLatin1Char('-') : QLatin1Char('+'))
        .arg(magnitude / 60, 2, 10, QLatin1Char('0'))
        .arg(magnitude % 60, 2, 10, QLatin1Char('0'));
}

} // namespace quorvane
