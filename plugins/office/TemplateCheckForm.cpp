/*
 * Shows a TTemplateFieldCheck and turns clicks into its plans. Run scans the template first and
 * opens the dialog only on a mismatch. Each button passes the current rows to the check, and when
 * the check accepts them ShowLists copies its lists back into the widgets. Rows serve as indexes
 * into the check's lists, so the widgets must be refilled after every change. Nothing is sent to
 * the template until Save.
 */
#include "plugins/office/TemplateCheckForm.h"

#include "foundation/LibSetCaptions.h"
#include "foundation/LibTextiStrok.h"

#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>

namespace {

QLabel *Caption(const QString &text, QWidget *parent)
{
    auto *label = new QLabel(parent);
    SetControlCaption(label, text);
    return label;
}

QListWidget *List(const char *name, QWidget *parent)
{
    auto *list = new QListWidget(parent);
    list->setObjectName(name);
    return list;
}

// The lines of a list, the chosen one kept at its place (the last when past the end).
void ShowLines(QListWidget *list, const QStringList &lines)
{
    // The row is read first because clear() resets it to -1.
    const int row = list->currentRow();
    list->clear();
    list->addItems(lines);
    // With three lines, row 3 becomes 2, and -1 (nothing chosen) becomes 0, so a filled list
    // always has a current line. The empty case must stay outside: std::clamp needs a lower bound
    // not above the upper one, and here the upper would be -1.
    if (!lines.isEmpty())
        list->setCurrentRow(std::clamp(row, 0, int(lines.size()) - 1));
}

} // namespace

// Builds the dialog without reading the template: the check's marker lists are empty until
// ScanTemplate runs, so only the captions are there to show. The check keeps a reference to the
// office, which therefore has to outlive the dialog.
TTemplateCheckForm::TTemplateCheckForm(TTemplateLabelOffice &office, const QString &templateFile,
                                       const QStringList &captions, QWidget *owner)
    : QDialog(owner, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint)
    , StaticText1(new QLabel(this))
    , fieldsh(List("fieldsh", this))
    , fieldst(new QComboBox(this))
    , BitBZamenit(new QPushButton(this))
    , fieldsnh(List("fieldsnh", this))
    , fieldsnt(List("fieldsnt", this))
    , SB_del(new QToolButton(this))
    , fieldshd(List("fieldshd", this))
    , SB_vostan(new QToolButton(this))
    , BitBCleare(new QPushButton(this))
    , BitBSave(new QPushButton(this))
    , BitBClose(new QPushButton(this))
    , FCheck(office, templateFile, captions)
{
    setObjectName("ImpCNN");
    fieldst->setObjectName("fieldst");
    BitBZamenit->setObjectName("BitBZamenit");
    SB_del->setObjectName("SB_del");
    SB_vostan->setObjectName("SB_vostan");
    BitBCleare->setObjectName("BitBCleare");
    BitBSave->setObjectName("BitBSave");
    BitBClose->setObjectName("BitBClose");

    SetControlCaption(StaticText1,
                      TxtTemplateFieldsMismatch() + QStringLiteral(" ") + TxtReplaceWithTableFieldNames());
    StaticText1->setAlignment(Qt::AlignCenter);
    StaticText1->setWordWrap(true);
    // A label does not paint its own background by default; without this the yellow set in the
    // palette below would not show.
    StaticText1->setAutoFillBackground(true);
    StaticText1->setMargin(6);
    QPalette notice = StaticText1->palette();
    notice.setColor(QPalette::Window, Qt::yellow);
    notice.setColor(QPalette::WindowText, Qt::red);
    StaticText1->setPalette(notice);
    QFont bold = StaticText1->font();
    bold.setBold(true);
    StaticText1->setFont(bold);

    fieldsh->setToolTip(QStringLiteral("Список некорректных полей"));
    fieldshd->setToolTip(QStringLiteral("Список полей для удаления"));
    QPalette maroon = fieldshd->palette();
    maroon.setColor(QPalette::Text, QColor(0x80, 0, 0));
    fieldshd->setPalette(maroon);
    SetControlText(BitBZamenit, TxtReplace(), QString());
    QPalette blue = BitBZamenit->palette();
    blue.setColor(QPalette::ButtonText, Qt::blue);
    BitBZamenit->setPalette(blue);
    BitBZamenit->setFont(bold);
    SetControlText(SB_del, TxtDeleteArrow(), TxtDeleteFromTemplate());
    SetControlText(SB_vostan, TxtRestoreArrow(), TxtUndoDelete());
    // A horizontal policy of Preferred lets both arrows stretch to the width of their column, so
    // they come out equally wide whatever their texts.
    for (QToolButton *button : { SB_del, SB_vostan })
        button->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    SetControlCaption(BitBCleare, TxtClear());
    SetControlCaption(BitBSave, TxtSave());
    SetControlCaption(BitBClose, TxtClose());
    fieldst->addItems(FCheck.Captions());
    // The entries stand in the order of the check's captions, so the box's index is the caption's
    // index. With no captions it is -1, which the check's Replace refuses.
    fieldst->setCurrentIndex(FCheck.Captions().isEmpty() ? -1 : 0);

    auto *grid = new QGridLayout;
    grid->addWidget(Caption(TxtBadTemplateFieldName(), this), 0, 2);
    grid->addWidget(Caption(TxtToTableFieldName(), this), 0, 3);
    // The row reads from left to right: markers to delete, the two arrows, the bad markers, then
    // the replacement. The arrows thus stand between the two lists they move markers between.
    grid->addWidget(fieldshd, 1, 0);
    auto *moves = new QVBoxLayout;
    moves->addWidget(SB_del);
    moves->addWidget(SB_vostan);
    moves->addStretch();
    grid->addLayout(moves, 1, 1);
    grid->addWidget(fieldsh, 1, 2);
    auto *replace = new QVBoxLayout;
    replace->addWidget(fieldst);
    replace->addWidget(BitBZamenit);
    replace->addStretch();
    grid->addLayout(replace, 1, 3);

    QLabel *proposed = Caption(TxtProposedChangesList(), this);
    QFont underlined = proposed->font();
    underlined.setUnderline(true);
    proposed->setFont(underlined);
    auto *changes = new QGridLayout;
    changes->addWidget(proposed, 0, 0, 1, 2);
    changes->addWidget(Caption(TxtInTemplate(), this), 1, 0);
    changes->addWidget(Caption(TxtTableField(), this), 1, 1);
    // The two lists stand side by side because they are read in pairs: a line on the left is
    // replaced by the caption on the same line on the right.
    changes->addWidget(fieldsnh, 2, 0);
    changes->addWidget(fieldsnt, 2, 1);

    auto *buttons = new QHBoxLayout;
    buttons->addWidget(BitBCleare);
    buttons->addWidget(BitBSave);
    buttons->addStretch();
    buttons->addWidget(BitBClose);

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(StaticText1);
    layout->addLayout(grid);
    layout->addLayout(changes);
    layout->addLayout(buttons);
    resize(640, 520);

    connect(BitBZamenit, &QPushButton::clicked, this, &TTemplateCheckForm::Replace);
    connect(SB_del, &QToolButton::clicked, this, &TTemplateCheckForm::Delete);
    connect(SB_vostan, &QToolButton::clicked, this, &TTemplateCheckForm::Restore);
    connect(BitBCleare, &QPushButton::clicked, this, &TTemplateCheckForm::Clear);
    connect(BitBSave, &QPushButton::clicked, this, &TTemplateCheckForm::Save);
    connect(BitBClose, &QPushButton::clicked, this, &QDialog::reject);
    // Nothing is planned yet, so this mainly leaves the clear and save buttons disabled.
    ShowLists();
}

TTemplateFieldCheck::TScan TTemplateCheckForm::ScanTemplate()
{
    setWindowTitle(FCheck.Caption());
    // Scan may put up a box before the dialog has been shown, as it does when called from Run. A
    // hidden dialog is no use as the owner then, so the parent takes its place.
    const TTemplateFieldCheck::TScan scan = FCheck.Scan(isVisible() ? this : parentWidget());
    // Dropping the row makes ShowLines start at the first bad marker; otherwise the place from
    // before the scan would be kept in a list that is new.
    fieldsh->setCurrentRow(-1);
    ShowLists();
    return scan;
}

bool TTemplateCheckForm::Run()
{
    switch (ScanTemplate()) {
    case TTemplateFieldCheck::TScan::NoOffice:
        return false;
    case TTemplateFieldCheck::TScan::Mismatch:
        // The result of exec() is not passed on: the caller learns only that the office could be
        // run, not whether changes were saved.
        exec();
        return true;
    // A template that matches or could not be read needs no dialog, since the user has already
    // been told by a box.
    default:
        return true;
    }
}

void TTemplateCheckForm::ShowLists()
{
    ShowLines(fieldsh, FCheck.BadMarkers());
    ShowLines(fieldshd, FCheck.DeletedMarkers());
    ShowLines(fieldsnh, FCheck.ReplacedMarkers());
    ShowLines(fieldsnt, FCheck.ReplacingCaptions());
    // Asked anew on each showing, because Restore can take back the last plan and leave nothing to
    // clear or save.
    BitBCleare->setEnabled(FCheck.HasPlans());
    BitBSave->setEnabled(FCheck.HasPlans());
}

// On false the check has shown its box and changed nothing, so the lists stay as they are. On
// success the chosen marker leaves the list and its row passes to the next: with three markers and
// row 1 chosen, the former third becomes current. Repeated clicks thus work down the list.
void TTemplateCheckForm::Replace()
{
    if (FCheck.Replace(fieldsh->currentRow(), fieldst->currentIndex(), this))
        ShowLists();
}

void TTemplateCheckForm::Delete()
{
    if (FCheck.Delete(fieldsh->currentRow(), this))
        ShowLists();
}

// Takes its row from the list of deletions, not from the bad markers. A planned replacement has no
// such way back; only Clear undoes it, together with all other plans.
void TTemplateCheckForm::Restore()
{
    if (FCheck.Restore(fieldshd->currentRow(), this))
        ShowLists();
}

// Reads the file again instead of moving the plans back, so it can also end in one of the scan's
// boxes. The dialog stays open whatever the result, and after a failed reading its marker lists
// are empty.
void TTemplateCheckForm::Clear()
{
    ScanTemplate();
}

void TTemplateCheckForm::Save()
{
    // The dialog closes only on success. After a failure it stays open with the plans, so the user
    // can try again.
    if (FCheck.Save(this))
        accept();
}
