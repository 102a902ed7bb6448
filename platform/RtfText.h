// The plain text of a rich-text (.rtf) file, as a rich-text control shows it: enough
// for the lists of earlier versions, which were kept as rich text.
#pragma once

#include <QByteArray>
#include <QString>

// Lines end with "\n". Font, colour and style tables and "{\*...}" groups are skipped;
// \par and \line end a line, \tab gives a TAB, \'hh a byte of the document's code page
// (Windows-1251 unless \ansicpg names 1252 or 866), \uN a Unicode character.
QString RtfToPlainText(const QByteArray &rtf);
