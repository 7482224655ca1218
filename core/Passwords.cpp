/*
 * Hashes passwords with libsodium's Argon2id and checks typed text against such a hash or against
 * an older plain value. A hash packs a random salt and a 16-byte digest into one buffer, salt
 * first, written as unpadded base64 behind the prefix. Checking decodes that buffer, derives the
 * digest again from the typed text with the stored salt, and compares in constant time. Sodium is
 * initialised once, on the first hash or check.
 */
#include "core/Passwords.h"

#include <sodium.h>

#include <QtCore/QByteArray>

#include <array>
#include <cstring>
#include <stdexcept>

namespace
{

constexpr std::size_t SaltBytes = crypto_pwhash_SALTBYTES; // 16
constexpr std::size_t DigestBytes = 16;
constexpr std::size_t PackedBytes = SaltBytes + DigestBytes;
constexpr int Base64Variant = sodium_base64_VARIANT_ORIGINAL_NO_PADDING;
// The parameters of "$q1$". Changing them needs a new prefix, or old hashes stop matching.
// Interactive limits: a login takes a fraction of a second.
constexpr unsigned long long OpsLimit = crypto_pwhash_OPSLIMIT_INTERACTIVE;
constexpr std::size_t MemLimit = crypto_pwhash_MEMLIMIT_INTERACTIVE;

static_assert(DigestBytes >= crypto_pwhash_BYTES_MIN);
// ENCODED_LEN counts the closing null, and sizeof counts the prefix's null, hence the two -1: 4
// prefix characters and 43 for 32 bytes make 47.
static_assert(sizeof(PasswordHashPrefix) - 1 +
                      sodium_base64_ENCODED_LEN(PackedBytes, Base64Variant) - 1 <=
                  50,
              "a stored hash must fit the 50-character column");

void requireSodium()
{
    // sodium_init runs only once and its result is kept, so after a failure every later call
    // throws again.
    static const bool ready = sodium_init() >= 0;
    if (!ready) {
        throw std::runtime_error("libsodium could not be initialised");
    }
}

bool derive(const QByteArray& password, const unsigned char* salt, unsigned char* digest)
{
    return crypto_pwhash(digest, DigestBytes, password.constData(), std::size_t(password.size()),
                         salt, OpsLimit, MemLimit, crypto_pwhash_ALG_ARGON2ID13) == 0;
}

// Leading and trailing blanks and control characters, as the login has always trimmed.
QString trimmedPlain(const QString& text)
{
    qsizetype begin = 0;
    qsizetype end = text.size();
    // Everything at or below U+0020 is cut, so spaces, tabs and line breaks go, and an all-blank
    // value becomes empty.
    while (begin < end && text.at(begin).unicode() <= 0x20) {
        ++begin;
    }
    while (end > begin && text.at(end - 1).unicode() <= 0x20) {
        --end;
    }
    return text.mid(begin, end - begin);
}

} // namespace

QString PasswordHash(const QString& plain)
{
    requireSodium();
    std::array<unsigned char, PackedBytes> packed{};
    // The salt fills the front of the buffer and the digest is written straight after it, which is
    // the layout PasswordCheck splits.
    randombytes_buf(packed.data(), SaltBytes);
    if (!derive(plain.toUtf8(), packed.data(), packed.data() + SaltBytes)) {
        throw std::runtime_error("the password hash could not be computed (out of memory)");
    }
    std::array<char, sodium_base64_ENCODED_LEN(PackedBytes, Base64Variant)> text{};
    sodium_bin2base64(text.data(), text.size(), packed.data(), packed.size(), Base64Variant);
    sodium_memzero(packed.data(), packed.size());
    return QLatin1String(PasswordHashPrefix) + QLatin1String(text.data());
}

bool PasswordIsHashed(const QString& stored)
{
    return stored.startsWith(QLatin1String(PasswordHashPrefix));
}

bool PasswordCheck(const QString& typed, const QString& stored, PlainPasswordRule rule)
{
    if (!PasswordIsHashed(stored)) {
        // A value without the prefix is plain text, trimmed only under the Trimmed rule.
        const QString plain = rule == PlainPasswordRule::Trimmed ? trimmedPlain(stored) : stored;
        return typed == plain;
    }
    requireSodium();
    const QByteArray encoded = stored.mid(qsizetype(std::strlen(PasswordHashPrefix))).toLatin1();
    std::array<unsigned char, PackedBytes> packed{};
    std::size_t length = 0;
    const char* end = nullptr;
    // The decode must give exactly 32 bytes and use up every character; with no characters to
    // ignore, a stray one ends the decode early and the end test rejects it.
    if (sodium_base642bin(packed.data(), packed.size(), encoded.constData(),
                          std::size_t(encoded.size()), nullptr, &length, &end,
                          Base64Variant) != 0 ||
        length != PackedBytes || end != encoded.constData() + encoded.size()) {
        return false; // a damaged hash matches nothing
    }
    std::array<unsigned char, DigestBytes> digest{};
    if (!derive(typed.toUtf8(), packed.data(), digest.data())) {
        throw std::runtime_error("the password hash could not be computed (out of memory)");
    }
    // The first SaltBytes of the buffer are the salt, so the stored digest starts right after
    // them.
    const bool same = sodium_memcmp(digest.data(), packed.data() + SaltBytes, DigestBytes) == 0;
    sodium_memzero(digest.data(), digest.size());
    return same;
}
