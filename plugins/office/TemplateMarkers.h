// What the office plug-ins answer about their templates: the field markers of a
// label's text, as the template checks also read them, and the templates of a folder.
#pragma once

#include <QString>
#include <QStringList>

#include <cstdint>

struct TPluginCall;

// Each "<...>" of the text in its order, brackets kept, each followed by ";", blanks
// at both ends removed ("<Цена>;<Товар>;"). A "<" without a ">" after it ends the scan.
QString FieldMarkersOfText(const QString &text);

// "GetListLabelTemplateLast": the files of the folder "source" (its trailing "/"
// dropped) whose extension is one of extensions in any letter case, one name a line in
// name order. An empty folder name fails the command with an empty result.
int32_t ListLabelTemplates(TPluginCall &call, const QStringList &extensions);
