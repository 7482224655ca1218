#pragma once

#include <QtCore/QByteArray>
#include <QtCore/QString>

// Names and the title inside an archive are 8-bit text in code page 936 (GBK), the
// code page of the shop's machines, so that archives written there read here and back.
// A character the code page lacks is written as '?'. Needs Qt built with ICU, as
// Debian's is.
QByteArray toArchiveText(const QString& text);
QString fromArchiveText(const QByteArray& bytes);

// ASCII letters lowered, every other character kept: stored names are in lower case.
QString lowerAscii(const QString& text);
