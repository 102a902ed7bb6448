// The plug-in's one EAN-13 encoder, made and destroyed by the string commands and
// used by the number formats, and the barcode dialog that writes a format's prefix.
#pragma once

#include <QString>

#include <optional>

class QWidget;

// Makes a new encoder with empty tables, replacing a held one.
void CreateEncoder();
void DestroyEncoder();
bool EncoderHeld();
// Loads the settings of a variant (0 reloads the current tables) into the held
// encoder; an unknown variant or no encoder leaves everything as it is.
void LoadEncoderVariant(int variant);
// Empty when no encoder is held.
QString EncodeEAN13(const QString &code);
// Empty when no encoder is held; none when a character is not a digit.
std::optional<QString> InsertEAN13CheckDigit(const QString &digits, int position);

// Shows the barcode dialog over owner. On OK the font variant goes to the settings
// and the format prefix it chose comes back; closed otherwise, nothing is written and
// the prefix is empty.
QString ChooseEAN13Prefix(QWidget *owner);
