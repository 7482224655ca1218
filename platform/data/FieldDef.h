#pragma once

#include <QtCore/QString>

#include <vector>

// The column types of the database.
enum class FieldType {
    AutoNumber, // id: assigned by the database, never written by code
    Text,       // at most 50 characters, never NULL ('' when absent)
    Money,      // fixed point, stored as an integer count of ten-thousandths
    Real,       // double
    Integer,    // signed 32-bit
};

struct FieldDef {
    QString name;
    FieldType type = FieldType::Text;
};

using FieldDefs = std::vector<FieldDef>;

// Longest text a text column takes.
inline constexpr int MaxTextLength = 50;
