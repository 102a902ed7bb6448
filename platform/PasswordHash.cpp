/*
 * Makes and checks yescrypt password hashes through libxcrypt. HashPassword has the library build
 * a setting with a new salt and hashes the password with it. PasswordMatchesHash hashes the
 * offered password with the setting held in the stored text, then compares both texts with
 * ConstantTimeEqual. Each hashing call gets its own work area, so nothing is shared between calls.
 */
#include "platform/PasswordHash.h"

#include <crypt.h>

#include <cstring>
#include <memory>

namespace {

constexpr char kYescryptPrefix[] = "$y$";

// The library's work area is large (about 32 KB) and must start zeroed.
std::unique_ptr<crypt_data> NewWorkArea()
{
    return std::make_unique<crypt_data>();
}

} // namespace

QString HashPassword(const QString &password)
{
    char setting[CRYPT_GENSALT_OUTPUT_SIZE];
    // No random bytes passed: the library takes them from the operating system.
    if (!crypt_gensalt_rn(kYescryptPrefix, 0, nullptr, 0, setting, sizeof setting))
        return {};
    const auto work = NewWorkArea();
    const QByteArray phrase = password.toUtf8();
    const char *hash = crypt_r(phrase.constData(), setting, work.get());
    // The library reports failure as null or as a text starting with "*". The prefix length leaves
    // out the closing zero.
    if (!hash || hash[0] == '*' || std::strncmp(hash, kYescryptPrefix, sizeof kYescryptPrefix - 1) != 0)
        return {};
    return QString::fromLatin1(hash);
}

bool IsPasswordHash(const QString &stored)
{
    return stored.startsWith(QLatin1String(kYescryptPrefix)) &&
        crypt_checksalt(stored.toLatin1().constData()) == CRYPT_SALT_OK;
}

bool PasswordMatchesHash(const QString &password, const QString &hash)
{
    if (!IsPasswordHash(hash))
        return false;
    const auto work = NewWorkArea();
    const QByteArray phrase = password.toUtf8();
    const QByteArray stored = hash.toLatin1();
    // The stored hash serves as the setting, since it begins with its own parameters and salt.
    const char *computed = crypt_r(phrase.constData(), stored.constData(), work.get());
    if (!computed || computed[0] == '*')
        return false;
    return ConstantTimeEqual(QByteArrayView(computed, static_cast<qsizetype>(std::strlen(computed))), stored);
}

bool ConstantTimeEqual(QByteArrayView a, QByteArrayView b)
{
    // Only the lengths may show in the time taken.
    unsigned char difference = a.size() == b.size() ? 0 : 1;
    const qsizetype size = std::min(a.size(), b.size());
    for (qsizetype i = 0; i < size; ++i)
        difference |= static_cast<unsigned char>(a[i] ^ b[i]);
    // Differences are only gathered, with no early exit; unequal lengths start at 1, which no
    // later byte can clear.
    return difference == 0;
}
