#pragma once

#include <QtCore/QProcess>
#include <QtCore/QRectF>
#include <QtCore/QStandardPaths>
#include <QtCore/QString>
#include <QtCore/QXmlStreamReader>

#include <optional>
#include <vector>

// How pdftotext gives a page's text: laid out as the page stands, or in the order drawn.
enum class PdfTextOrder { Layout, Drawn };

// The text pdftotext reads out of a PDF file: nullopt when pdftotext is not installed,
// empty when it cannot read the file within a minute.
inline std::optional<QString> PdfTextOf(const QString& path, PdfTextOrder order)
{
    const QString extractor = QStandardPaths::findExecutable(QStringLiteral("pdftotext"));
    if (extractor.isEmpty()) {
        return std::nullopt;
    }
    QProcess process;
    process.start(extractor, {order == PdfTextOrder::Layout ? QStringLiteral("-layout")
                                                            : QStringLiteral("-raw"),
                              path, QStringLiteral("-")});
    if (!process.waitForFinished(60000)) {
        return QString();
    }
    return QString::fromUtf8(process.readAllStandardOutput());
}

// What qpdf --check finds wrong in a PDF file, warnings included: empty for a sound file,
// nullopt when qpdf is not installed.
inline std::optional<QString> PdfProblemsOf(const QString& path)
{
    const QString checker = QStandardPaths::findExecutable(QStringLiteral("qpdf"));
    if (checker.isEmpty()) {
        return std::nullopt;
    }
    QProcess process;
    process.start(checker, {QStringLiteral("--check"), path});
    if (!process.waitForFinished(60000)) {
        return QStringLiteral("qpdf did not finish");
    }
    if (process.exitStatus() == QProcess::NormalExit && process.exitCode() == 0) {
        return QString();
    }
    return QString::fromUtf8(process.readAllStandardOutput() + process.readAllStandardError());
}

// A word pdftotext finds on a page, with its box in points from the page's top-left corner.
struct PdfWord {
    QString text;
    QRectF box;
};

// The words of each page of a PDF file: nullopt when pdftotext is not installed, no pages
// when it cannot read the file within a minute.
inline std::optional<std::vector<std::vector<PdfWord>>> PdfWordsOf(const QString& path)
{
    const QString extractor = QStandardPaths::findExecutable(QStringLiteral("pdftotext"));
    if (extractor.isEmpty()) {
        return std::nullopt;
    }
    QProcess process;
    process.start(extractor, {QStringLiteral("-bbox"), path, QStringLiteral("-")});
    std::vector<std::vector<PdfWord>> pages;
    if (!process.waitForFinished(60000)) {
        return pages;
    }
    QXmlStreamReader xml(process.readAllStandardOutput());
    while (!xml.atEnd()) {
        if (xml.readNext() != QXmlStreamReader::StartElement) {
            continue;
        }
        if (xml.name() == QStringLiteral("page")) {
            pages.emplace_back();
        } else if (xml.name() == QStringLiteral("word") && !pages.empty()) {
            const auto at = [&xml](const char* name) {
                return xml.attributes().value(QLatin1String(name)).toDouble();
            };
            const QRectF box(QPointF(at("xMin"), at("yMin")), QPointF(at("xMax"), at("yMax")));
            pages.back().push_back(PdfWord{xml.readElementText(), box});
        }
    }
    return pages;
}
