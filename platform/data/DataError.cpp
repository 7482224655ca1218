/*
 * Turns a result code reported by the database engine into a fixed message for the operator, and
 * sorts a statement as writing or reading by its first word. EngineError keeps the primary code,
 * whether the statement writes and whether it ran inside a transaction. It writes the full code,
 * the statement and the engine's text to standard error once, when it is constructed.
 */
#include "data/DataError.h"

#include "data/Engine.h"

#include <cstdio>

namespace
{

// What the operator reads for an engine result: what happened, never the engine's text.
QString EngineErrorText(int code)
{
    switch (code) {
    case SQLITE_BUSY:
    case SQLITE_LOCKED:
        return QStringLiteral("数据库文件正被其他程序使用，请稍后再试！");
    case SQLITE_FULL:
        return QStringLiteral("磁盘空间不足，数据库文件无法写入！");
    case SQLITE_READONLY:
    case SQLITE_PERM:
    case SQLITE_CANTOPEN:
        return QStringLiteral("数据库文件无法打开或写入！");
    case SQLITE_IOERR:
        return QStringLiteral("读写数据库文件时出错！");
    case SQLITE_CORRUPT:
    case SQLITE_NOTADB:
        return QStringLiteral("数据库文件已损坏！");
    case SQLITE_CONSTRAINT:
        return QStringLiteral("数据库拒绝了这次写入！");
    default:
        return QStringLiteral("数据库读写出错！");
    }
}

// Statements that write, or begin or end a write; every other one only reads.
bool WritingStatement(const QString& statement)
{
    static const QLatin1String writers[] = {
        QLatin1String("INSERT"),   QLatin1String("UPDATE"),    QLatin1String("DELETE"),
        QLatin1String("REPLACE"),  QLatin1String("BEGIN"),     QLatin1String("COMMIT"),
        QLatin1String("END"),      QLatin1String("SAVEPOINT"), QLatin1String("RELEASE"),
        QLatin1String("ROLLBACK"), QLatin1String("CREATE"),    QLatin1String("DROP"),
        QLatin1String("ALTER"),
    };
    // Only the leading run of letters counts. For "  insert into t" the word is "insert", which
    // matches case-insensitively. An empty or all-blank statement gives an empty word and counts
    // as reading.
    const QString text = statement.trimmed();
    qsizetype length = 0;
    while (length < text.size() && text.at(length).isLetter()) {
        ++length;
    }
    const QStringView word = QStringView(text).left(length);
    for (const QLatin1String writer : writers) {
        if (word.compare(writer, Qt::CaseInsensitive) == 0) {
            return true;
        }
    }
    return false;
}

} // namespace

// code & 0xff keeps the primary code of an extended one, so an extended busy code still picks the
// busy message and makes fileBusy() true. The log line still prints the unmasked code.
EngineError::EngineError(int code, const QString& statement, const QString& engineText,
                         bool inTransaction)
    : DataError(EngineErrorText(code & 0xff)), m_code(code & 0xff),
      m_writing(WritingStatement(statement)), m_inTransaction(inTransaction)
{
    // Logged plainly, once, where it arose: the operator's message says only what happened.
    std::fprintf(stderr, "Database error %d: %s: %s\n", code, statement.toUtf8().constData(),
                 engineText.toUtf8().constData());
    std::fflush(stderr);
}

bool EngineError::fileBusy() const
{
    return m_code == SQLITE_BUSY || m_code == SQLITE_LOCKED;
}
