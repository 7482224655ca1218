#pragma once

#include <QtCore/QString>
#include <QtGui/QPageLayout>

class QPrinterInfo;

// What the print system says, asked in a bounded time: a print system that takes the
// connection but never answers (a scheduler hung or stopped) holds the desk a few seconds
// at most, and is told as such.
enum class PrintSystemAnswer {
    Answers, // it answered
    Absent,  // nothing listens: no print system runs (its clients fail at once)
    Silent,  // it took the question and gave no answer within the bound
};

// Whether the print system answers now.
PrintSystemAnswer AskPrintSystem();

// The sentence told to the operator when the print system does not answer.
QString PrintSystemSilentText();

// The paper a report laid out on `wanted` prints on at a queue: its own where the queue has
// it (or takes a paper of any size that holds it), else the queue's default paper, in the
// report's margins. A ticket printer's narrow roll prints its lines across the roll
// (upright); another paper keeps the report's orientation. A null queue (a PDF file) takes
// any paper.
struct QueuePaper {
    QPageLayout layout;
    bool replaced = false; // the queue lacks the report's paper: layout is one it has
};
QueuePaper PaperOnQueue(const QPrinterInfo& queue, const QPageLayout& wanted);

// A paper's name as the operator reads it: its own name and its size in millimetres.
QString PaperName(const QPageSize& paper);

// Why the queue did not take the job, in the operator's words, from the print system's
// last answer on this thread: the usual causes in Chinese, with the queue's own state
// message where it has one (e.g. "缺纸"); the queue is asked (in a bounded time) for its
// state where the answer leaves the cause open.
QString RefusalCause(const QString& queue);
