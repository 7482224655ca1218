#pragma once

#include <QtCore/QByteArray>
#include <QtCore/QString>

// The name of the built-in administrator, whose rows come with a fresh database.
inline constexpr char AdministratorName[] = "系统管理员";

// Makes a new encrypted database file at path with every table of the schema, all
// empty except the administrator's row in each of the six rights tables: every flag
// "1", and in yhsz the password given by the person installing it, hashed.
// Written in one transaction, journal mode DELETE.
// Throws DataError with the reason: the file already exists (it is left untouched),
// an empty key or administrator password, or a failure while writing, in which case
// the half-made file is removed.
void CreateFreshDatabase(const QString& path, const QByteArray& key, const QString& adminPassword);
