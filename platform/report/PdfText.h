#pragma once

#include <QtCore/QByteArray>
#include <QtCore/QStringList>

#include <vector>

// The PDF writer builds a font's text map by looking up the characters of the basic
// plane alone, so a glyph drawn for a character beyond it (an ideograph of the
// extensions, an emoji) has no entry, and a reader drops it. Fills those entries from the
// texts that were drawn. drawnPages holds, per report page, the lines in the order they
// were painted; each page of the file is walked glyph by glyph beside the characters of
// its report page (the page of its number, or the one that agrees best), the codes the
// maps name keeping the two in step, so that every unnamed code learns its character. A
// code that two pages name differently stays as it was. The maps are written again as
// an incremental update at the end of the file, so the bytes before stay as they are. A
// file whose structure it does not follow is left alone.
void completePdfTextMaps(QByteArray& pdf, const std::vector<QStringList>& drawnPages);

namespace pdftext
{
// The value of a PDF hex digit, -1 for any other byte.
int hexDigit(char c);
} // namespace pdftext
