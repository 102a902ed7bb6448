// What the office plug-ins answer about their templates: the field markers of a
// label's text, as the template checks also read them, the templates of a folder, and
// an edit's end.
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

// The edit commands: "-1" once the editor has been shown and closed (the template was
// handled); 0 and no answer when it could not be shown.
int32_t EditTemplateAnswer(TPluginCall &call, bool edited);
