// The check of a price-tag template's field markers against the goods table's column
// captions: which markers name no column, and the user's plans to replace or delete
// them, kept apart from the dialogs of the two office plug-ins that show them.
#pragma once

#include "foundation/ModuleExports.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <utility>

class QWidget;

// The name a marker stands for: the text between its first "<" and its first ">"
// ("<a<b>" names "a<b").
QString MarkerFieldName(const QString &marker);

// The markers of a label's text in their order, brackets kept, as the plug-ins' field
// commands find them.
QStringList LabelMarkers(const QString &text);

// The markers whose name is none of the captions, letter case ignored (Cyrillic too);
// a marker that stands twice is kept twice.
QStringList MarkersNamingNoCaption(const QStringList &markers, const QStringList &captions);

// The captions a check offers: the host's (when given), replaced by the lines of the
// list text when it has any.
QStringList CheckCaptions(const TMassProc *host, const QString &fields);

// What the office made of a template.
enum class TTemplateAccess {
    Done,
    // The office program cannot be run.
    NoOffice,
    NotOpened,
    // The label could not be read; the reader has said so.
    ReadFailed,
    NotSaved,
};

// A marker to replace and the marker that takes its place.
using TMarkerReplacement = std::pair<QString, QString>;

// Reading and changing the label of one kind of template through our office.
class TTemplateLabelOffice
{
public:
    virtual ~TTemplateLabelOffice() = default;
    // The label's text; empty for a template without a label.
    virtual TTemplateAccess ReadLabel(const QString &file, QString &text) = 0;
    // Deletes the markers, then makes the replacements, in the label, and saves the
    // template under its own name.
    virtual TTemplateAccess ChangeLabel(const QString &file, const QStringList &deleted,
                                        const QList<TMarkerReplacement> &replaced) = 0;
    // The box that asks for the office program.
    virtual void ShowNoOffice(QWidget *owner) = 0;
};

class TTemplateFieldCheck
{
public:
    enum class TScan {
        // The template could not be read; a box has said so.
        Failed,
        // The office program cannot be run; the box has asked for it.
        NoOffice,
        // Every marker names a caption (or there is none): the box has said so.
        Matching,
        // Markers name no caption: the dialog is wanted.
        Mismatch,
    };

    TTemplateFieldCheck(TTemplateLabelOffice &office, const QString &templateFile, const QStringList &captions);

    // "Настройка полей шаблона ценника - " and the template file.
    QString Caption() const;

    // Reads the template and starts over: plans dropped, the markers that name no
    // caption listed. Shows the box of a template that did not open, of one whose
    // markers all match and of a missing office.
    TScan Scan(QWidget *owner);

    // The lists of the dialog, in its terms.
    const QStringList &BadMarkers() const { return FBad; }
    const QStringList &Captions() const { return FCaptions; }
    const QStringList &ReplacedMarkers() const { return FReplaced; }
    const QStringList &ReplacingCaptions() const { return FReplacing; }
    const QStringList &DeletedMarkers() const { return FDeleted; }

    // Each takes the chosen line (from 0) of its list, and answers false with the box
    // "Выберите необходимую строку!" when none is chosen.
    bool Replace(int bad, int caption, QWidget *owner);
    bool Delete(int bad, QWidget *owner);
    bool Restore(int deleted, QWidget *owner);

    // Whether any replacement or deletion is planned: "Очистить" and "Сохранить" are
    // enabled while it is.
    bool HasPlans() const;

    // Applies the plans to the template. True when it was saved or nothing was
    // planned; false, with a box and the plans kept, when it was not.
    bool Save(QWidget *owner);

private:
    TTemplateLabelOffice &FOffice;
    QString FFile;
    QStringList FBad;
    QStringList FCaptions;
    QStringList FReplaced;
    QStringList FReplacing;
    QStringList FDeleted;
};
