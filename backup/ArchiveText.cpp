/*
 * Converts between QString and the archive's 8-bit text with Qt's encoder and decoder, and lowers
 * ASCII letters alone.
 */
#include "backup/ArchiveText.h"

#include <QtCore/QStringConverter>

namespace
{

constexpr const char* kCodePage = "windows-936";

} // namespace

QByteArray toArchiveText(const QString& text)
{
    QStringEncoder encoder(kCodePage);
    return encoder.encode(text);
}

QString fromArchiveText(const QByteArray& bytes)
{
    QStringDecoder decoder(kCodePage);
    return decoder.decode(bytes);
}

QString lowerAscii(const QString& text)
{
    QString result = text;
    for (QChar& c : result) {
        if (c >= u'A' && c <= u'Z') {
            // Adding 32 moves 'A'..'Z' onto 'a'..'z', so 'Q' (81) becomes 'q' (113).
            c = QChar(c.unicode() + 32);
        }
    }
    return result;
}
