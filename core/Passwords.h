#pragma once

#include <QtCore/QString>

// How yhsz.mm keeps an operator's password: Argon2id with a fresh random salt, written
// as the prefix and the unpadded base64 of salt and digest, 47 characters in all, so it
// fits the 50-character column. A stored value without the prefix is an older plain
// password, valid until the user's next successful login replaces it by a hash.

// Marks a stored hash and names its parameters; another parameter set gets another prefix.
inline constexpr char PasswordHashPrefix[] = "$q1$";

// The stored form of a password, hashed exactly as typed (no trimming; an empty text
// is hashed too). Throws std::runtime_error when the hash cannot be made (out of memory).
QString PasswordHash(const QString& plain);

// How a stored plain value is compared with the typed text (the typed text is never trimmed).
enum class PlainPasswordRule {
    Trimmed, // the login: the stored value without leading and trailing blanks and control
             // characters
    Exact,   // the password change: the stored value unchanged
};

// True when the typed text is the password the stored value keeps. A hash is checked
// by hashing the typed text with its salt and comparing in constant time; a damaged
// hash never matches, and typing the stored hash itself is wrong. An empty stored
// value is an empty plain password.
bool PasswordCheck(const QString& typed, const QString& stored,
                   PlainPasswordRule rule = PlainPasswordRule::Trimmed);

// True when the stored value is a hash; false for an older plain value, which the login
// replaces by PasswordHash after the next right password.
bool PasswordIsHashed(const QString& stored);
