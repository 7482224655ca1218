#pragma once

#include <QtCore/QLatin1String>
#include <QtCore/QString>

// A column's name written as a literal: line.text(col("ch")).
inline QString col(const char* name)
{
    return QLatin1String(name);
}
