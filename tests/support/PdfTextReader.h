#pragma once

#include <QtCore/QProcess>
#include <QtCore/QStandardPaths>
#include <QtCore/QString>

#include <optional>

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
