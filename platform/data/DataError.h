#pragma once

#include <QtCore/QString>

#include <stdexcept>

// A failure of the database layer. what() is UTF-8; message() is the operator's text.
class DataError : public std::runtime_error
{
public:
    explicit DataError(const QString& message)
        : std::runtime_error(message.toStdString()), m_message(message)
    {
    }
    const QString& message() const { return m_message; }

private:
    QString m_message;
};

// A failure the database engine reported. message() says in words what happened (the
// file held by another program, a full disk, a damaged file); the statement and the
// engine's own text went to the log when the error was made, and are never shown.
class EngineError final : public DataError
{
public:
    // Logs the statement (or file) and the engine's text; `code` is the engine's result.
    // `inTransaction`: the statement ran inside an open transaction, which its guard
    // rolls back.
    EngineError(int code, const QString& statement, const QString& engineText,
                bool inTransaction = false);

    // The engine's primary result code.
    int code() const { return m_code; }
    // Whether the statement would have written (or began or ended a write).
    bool writing() const { return m_writing; }
    // Another program held the file for longer than the connection waits.
    bool fileBusy() const;
    // Whether the statement failed inside a transaction (then rolled back), not on its
    // own or at the transaction's begin, where nothing had been written.
    bool inTransaction() const { return m_inTransaction; }

private:
    int m_code;
    bool m_writing;
    bool m_inTransaction;
};

// The file is held alone by the backup tool, which is backing it up or restoring it: the
// connection did not open it. message() says so.
class DatabaseInUse final : public DataError
{
public:
    using DataError::DataError;
};

// A number that its column cannot hold: money beyond the fixed-point range, or an integer
// beyond the signed 32 bits of the integer columns. Thrown before anything is stored.
class NumberRangeError final : public DataError
{
public:
    using DataError::DataError;
};
