#pragma once

#include "documents/DocumentProtocol.h"

#include <QtCore/QLatin1String>
#include <QtCore/QString>

// A line's text in a column written as a literal: text(line, "ch").
inline QString text(const DocumentLine& line, const char* column)
{
    return line.text(QLatin1String(column));
}
