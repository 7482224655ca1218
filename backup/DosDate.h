#pragma once

#include <QtCore/QtGlobal>

class QDateTime;
class QString;

// File dates in archives are in DOS form, in local time: the date in the high 16 bits
// (years since 1980, month, day), the time in the low 16 bits (hours, minutes, seconds
// halved). Dates outside 1980..2107 are clamped to the nearest end.
qint32 toDosDate(const QDateTime& local);
// An invalid QDateTime when the fields are not a date and time.
QDateTime fromDosDate(qint32 value);

// The modification date of a file in DOS form; 0 when it cannot be read.
qint32 fileDosDate(const QString& path);
