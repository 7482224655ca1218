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

// A number that its column cannot hold: money beyond the fixed-point range, or an integer
// beyond the signed 32 bits of the integer columns. Thrown before anything is stored.
class NumberRangeError final : public DataError
{
public:
    using DataError::DataError;
};
