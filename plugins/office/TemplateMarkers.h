// The field markers of a template's label text, as the plug-ins answer them and the
// template checks read them.
#pragma once

#include <QString>

// Each "<...>" of the text in its order, brackets kept, each followed by ";", blanks
// at both ends removed ("<Цена>;<Товар>;"). A "<" without a ">" after it ends the scan.
QString FieldMarkersOfText(const QString &text);
