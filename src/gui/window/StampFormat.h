#pragma once

#include "core/renaming/TimeStamps.h"
#include "core/state/RenameState.h"

#include <QString>
#include <QStringList>

namespace quorvane {

// The time formats 时间格式 offers, the first its default, in Qt's date format letters.
QStringList TimeFormatChoices();

// A time written in `format`, on the clock where it was taken; month and day names in English
// whatever the desktop's language, so that a name does not change with it.
QString WriteStamp(const FileStamp& time, const QString& format);
StampWriter StampWriterFor(const QString& format);

// A time as the lists' tooltips and the clock dialog write it: "2024-05-01 18:10:00".
QString WallClockText(WallClockTime wallClock);
// A zone's offset: "UTC+09:00".
QString ZoneText(ZoneOffset zone);

// Why a stamp cannot stand in a file name of a folder (whose names follow Windows' rules, or
// only the POSIX ones): it is empty, or it holds a character such a name may not; empty when it
// can.
QString StampProblem(const QString& stamp, bool windowsNames);

} // namespace quorvane
