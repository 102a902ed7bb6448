// Salted one-way password hashes made by the system's password-hashing library
// (libxcrypt, yescrypt), and comparisons that take the same time wherever two texts
// differ.
#pragma once

#include <QByteArrayView>
#include <QString>

// A fresh random salt each call, so one password hashed twice gives two texts. Empty
// when the library fails (no randomness, a password over 511 bytes).
QString HashPassword(const QString &password);
// True for a text of the form HashPassword makes.
bool IsPasswordHash(const QString &stored);
bool PasswordMatchesHash(const QString &password, const QString &hash);
bool ConstantTimeEqual(QByteArrayView a, QByteArrayView b);
