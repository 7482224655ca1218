#pragma once

#include <QtCore/QByteArray>
#include <QtCore/QString>

#include <cairo.h>

#include <map>
#include <memory>
#include <vector>

class QRawFont;
struct ReportPage;

// A face of a font file: as cairo draws it, and where the file holds it (none for a face
// made of the tables Qt read).
struct PdfFontFace {
    cairo_font_face_t* cairo = nullptr;
    QByteArray file;
    int index = 0;
};

// The face of the font Qt laid a run out in, so that the run's glyph numbers are the face's
// own: a file of its family and style that is proven to be the one Qt read (the same header
// table and count of glyphs; for a font of no such tables, the same glyphs for a sample of
// characters), fontconfig's choice tried first; where none is (a family in two files, a
// file replaced since Qt read it), a face of the tables Qt itself reads, which is not cut
// (`file` empty) and so drawn whole. Made once for each of Qt's faces for the life of the
// program; null when neither can be had.
const PdfFontFace* PdfFaceOf(const QRawFont& font);

// For tests: PdfFaceOf finds no face for this family; an empty family ends it.
void SetPdfFacelessFamily(const QString& family);

// The faces one PDF file embeds its fonts from: each font file's face cut down to the
// characters of the file's texts, with every subroutine of its outlines written out in
// full.
//
// cairo's PDF surface cuts an embedded CFF font down to the glyphs shown, and with them
// the subroutines those glyphs call. It reads a subroutine shared by two glyphs of a CID
// font only for the first, miscounts the second, and then embeds every subroutine of the
// font: some 1 MB for the CJK fonts, compressed again for every file, whatever the page.
// A face already cut to the document's glyphs, with no subroutines left to count, is
// embedded as the glyphs it shows; the cut costs well under a millisecond.
//
// Glyphs the shaper took from outside the characters' own (a ligature, a local form) are
// not in the cut face: a run of them is shown in the whole face, as before.
class PdfDocumentFaces final
{
public:
    explicit PdfDocumentFaces(const std::vector<ReportPage>& pages);
    ~PdfDocumentFaces();
    PdfDocumentFaces(const PdfDocumentFaces&) = delete;
    PdfDocumentFaces& operator=(const PdfDocumentFaces&) = delete;

    // The face to show glyphs of `face` in: its cut face, with `glyphs` renumbered for it,
    // or the whole face, with `glyphs` as they were, where the cut lacks one of them.
    cairo_font_face_t* faceFor(const PdfFontFace& face, cairo_glyph_t* glyphs, std::size_t count);

private:
    struct Cut;
    const Cut* cutOf(const PdfFontFace& face);

    std::vector<char32_t> m_characters; // of every text, each once
    std::map<const PdfFontFace*, std::unique_ptr<Cut>> m_cuts;
};

// For tests: the cut faces leave out this character's glyphs, as they would a glyph the
// shaper made of it; 0 ends it.
void SetPdfCutLeavesOut(char32_t character);
