#pragma once

#include <QtCore/QByteArray>
#include <QtCore/QStringList>

#include <vector>

// The PDF writer builds a font's text map from the font's character map alone, so a
// glyph that shaping put in place of the mapped one (the figures after Latin letters
// take their own forms in the report font) has no entry, and a reader drops it:
// "XSCK20261216-1" reads "XSCK  -". Fills those entries from the texts that were
// drawn. drawnPages holds, per report page, the lines in the order they were painted;
// a page of the file that shows exactly their glyphs, one per character, with every
// mapped code agreeing, names its unmapped codes (and the radicals that stand for
// ideographs). A code that two pages name differently stays as it was. The maps are
// written again as an incremental update at the end of the file, so the bytes before
// stay as they are. A file whose structure it does not follow is left alone.
void completePdfTextMaps(QByteArray& pdf, const std::vector<QStringList>& drawnPages);

namespace pdftext
{
// The value of a PDF hex digit, -1 for any other byte.
int hexDigit(char c);
} // namespace pdftext
