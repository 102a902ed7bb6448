/*
 * Walks a query of its own to find a text in one column, so the goods table moves only when a
 * search ends. Bind comes before showing, since showEvent notes the table's row and opens the
 * query from the bound table. Typing searches from the first row, and the find button goes on from
 * the query's current row in the chosen direction; both end in Search, which places the goods
 * table by the key i1. Closing with OK keeps the row reached, while reject goes back to the noted
 * one.
 */
#include "goods/CrFindFld.h"

#include "foundation/ClipboardText.h"
#include "foundation/LibSetCaptions.h"
#include "foundation/LibTextiStrok.h"
#include "goods/MemInput.h"
#include "goods/TTabs.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QCursor>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QToolButton>
#include <QVBoxLayout>

// An empty text would match every value, so Search refuses it beforehand. Without case, "мол" is
// found in "Молоко" because "МОЛОКО" contains "МОЛ".
bool FindTextMatches(const QString &value, const QString &text, bool caseSensitive)
{
    if (caseSensitive)
        return value.contains(text);
    return value.toUpper().contains(text.toUpper());
}

TFindFld_::TFindFld_(QWidget *owner)
    : QDialog(owner)
    , LabelPoColumn(new QLabel(this))
    , LabelNameCol(new QLabel(this))
    , CBVal(new QComboBox(this))
    , SpeedButton1(new QToolButton(this))
    , ChRegistr(new QCheckBox(this))
    , ChAllPapki(new QCheckBox(this))
    , GroupBoxNapravlenie(new QGroupBox(this))
    , RadioVverx(new QRadioButton(GroupBoxNapravlenie))
    , RadioVniz(new QRadioButton(GroupBoxNapravlenie))
    , SB_Find(new QPushButton(this))
    , OKBtn(new QPushButton(this))
    , EditPaste1(new QAction(this))
{
    setObjectName("FindFld_");
    setWindowTitle(TxtSearchInTable());
    SetControlCaption(LabelPoColumn, TxtByColumn() + u':');
    SetControlCaption(SpeedButton1, "...");
    SetControlCaption(ChRegistr, TxtCaseSensitive());
    SetControlCaption(ChAllPapki, TxtInAllFolders());
    SetControlCaption(GroupBoxNapravlenie, u' ' + TxtDirection() + u' ');
    SetControlCaption(RadioVverx, TxtUp());
    SetControlCaption(RadioVniz, TxtDown());
    SetControlCaption(SB_Find, TxtFindNext());
    SetControlCaption(OKBtn, "OK");
    QFont bold = LabelNameCol->font();
    bold.setBold(true);
    LabelNameCol->setFont(bold);
    LabelNameCol->setTextFormat(Qt::PlainText);
    CBVal->setEditable(true);
    // The drop-down list is the user's own list, edited with "...", not a history.
    CBVal->setInsertPolicy(QComboBox::NoInsert);
    CBVal->setMinimumContentsLength(24);
    // The line edit handles the paste key itself, so the key has to be caught before it arrives
    // there.
    CBVal->lineEdit()->installEventFilter(this);
    RadioVniz->setChecked(true);
    EditPaste1->setText("&Paste");
    EditPaste1->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_V));
    EditPaste1->setShortcutContext(Qt::WidgetWithChildrenShortcut);
    addAction(EditPaste1);
    // An auto-default button takes over Enter when it has the focus; switched off, Enter stays
    // with OK.
    SB_Find->setAutoDefault(false);
    OKBtn->setDefault(true);

    // This fires for typed text and for text set by code alike, so a paste starts a search too.
    connect(CBVal, &QComboBox::editTextChanged, this, &TFindFld_::TextTyped);
    connect(SpeedButton1, &QToolButton::clicked, this, &TFindFld_::EditSearchList);
    connect(ChAllPapki, &QCheckBox::toggled, this, [this] {
        ReopenFindQuery();
        FFindQuery.First();
    });
    connect(SB_Find, &QPushButton::clicked, this, [this] { RadioVniz->isChecked() ? FindForward() : FindBackward(); });
    connect(OKBtn, &QPushButton::clicked, this, &QDialog::accept);
    connect(EditPaste1, &QAction::triggered, this, &TFindFld_::PasteSearchText);

    auto *column = new QHBoxLayout;
    column->addWidget(LabelPoColumn);
    column->addWidget(LabelNameCol, 1);
    auto *value = new QHBoxLayout;
    value->addWidget(CBVal, 1);
    value->addWidget(SpeedButton1);
    auto *direction = new QHBoxLayout(GroupBoxNapravlenie);
    direction->addWidget(RadioVverx);
    direction->addWidget(RadioVniz);
    auto *checks = new QVBoxLayout;
    checks->addWidget(ChRegistr);
    checks->addWidget(ChAllPapki);
    auto *options = new QHBoxLayout;
    options->addLayout(checks);
    options->addStretch();
    options->addWidget(GroupBoxNapravlenie);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(SB_Find);
    buttons->addWidget(OKBtn);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(column);
    layout->addLayout(value);
    layout->addLayout(options);
    layout->addLayout(buttons);
}

// Only stores the binding. The query still holds the rows of the earlier one until showEvent or
// ReopenFindQuery runs.
void TFindFld_::Bind(TMyTab *table, const QString &column, const QString &caption, TSelectFolder selectFolder)
{
    FTable = table;
    FColumn = column;
    FSelectFolder = std::move(selectFolder);
    LabelNameCol->setText(caption);
}

void TFindFld_::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    // Zero means that there is no row to go back to; reject tests for it.
    FShownRecNo = FTable ? FTable->RecNo() : 0;
    ReopenFindQuery();
    CBVal->setFocus();
    // Clearing the text reaches TextTyped with an empty string, which returns at once, so showing
    // the dialog does not move the goods table.
    CBVal->clearEditText();
}

void TFindFld_::ReopenFindQuery()
{
    // Closed even when there is no table or connection to reopen it with, so that Search finds it
    // closed and does not walk old rows.
    FFindQuery.Close();
    if (!FTable || !FTable->Connection())
        return;
    TSqlConnection *connection = FTable->Connection();
    FFindQuery.SetConnection(connection);
    FFindQuery.SetTextConverter(std::make_shared<TGoodsFieldText>());
    // The search over all folders reads the table directly, leaving out rows without a folder (i2
    // is NULL) and keeping the rows of one folder together. Otherwise the goods table's own
    // statement is repeated with its parameter values. The filter is applied in both cases.
    if (ChAllPapki->isChecked()) {
        const QString table = connection->TableName(FTable->TableName());
        FFindQuery.SetSql(QStringLiteral("select * from ") + TSqlConnection::QuoteIdentifier(table) +
                          QStringLiteral(" where i2 is not NULL order by i2"));
    } else {
        FFindQuery.SetSql(FTable->Sql(), FTable->SqlValues());
    }
    FFindQuery.SetFilter(FTable->Filter());
    FFindQuery.SetFiltered(FTable->Filtered());
    FFindQuery.Open();
}

bool TFindFld_::CurrentRowMatches()
{
    // A column that the query lacks gives a negative index and counts as no match.
    const int field = FFindQuery.FieldIndex(FColumn);
    return field >= 0 && FindTextMatches(FFindQuery.AsString(field), CBVal->currentText(), ChRegistr->isChecked());
}

bool TFindFld_::Search(bool down, bool includeCurrent)
{
    if (!FTable)
        return false;
    bool found = false;
    if (FFindQuery.IsOpen() && !FFindQuery.IsEmpty() && !CBVal->currentText().isEmpty()) {
        // Without includeCurrent the query steps before the first test. From row 3 of 10 a search
        // down tests rows 4 to 10, a search up rows 2 and 1; it does not wrap round.
        bool more = includeCurrent || (down ? FFindQuery.Next() : FFindQuery.Prior());
        // The assignment inside the condition is intended: the loop stops on a match with found
        // true, or at the end of the rows with found false.
        while (more && !(found = CurrentRowMatches()))
            more = down ? FFindQuery.Next() : FFindQuery.Prior();
    }
    if (found) {
        // Key and folder are read before the callback runs, as its code may affect the table or
        // this query.
        const QVariant key = FFindQuery.FieldValue(QStringLiteral("i1"));
        const QVariant folder = FFindQuery.FieldValue(QStringLiteral("i2"));
        // The folder is selected before Locate, which needs the found row to be among those the
        // goods table shows.
        if (ChAllPapki->isChecked() && FSelectFolder && !folder.isNull())
            FSelectFolder(folder.toInt());
        // Tested again because the callback may have destroyed the table.
        if (FTable && FTable->Locate(QStringLiteral("i1"), key))
            return true;
    }
    // Reached without a match, and also when Locate fails on a row that did match; in that case
    // the result is still true.
    if (FTable)
        down ? FTable->Last() : FTable->First();
    return found;
}

bool TFindFld_::FindForward()
{
    return Search(true, false);
}

bool TFindFld_::FindBackward()
{
    return Search(false, false);
}

void TFindFld_::TextTyped(const QString &text)
{
    if (text.isEmpty() || !FFindQuery.IsOpen())
        return;
    // Each change of the text starts again from the top with the first row included, so
    // lengthening "мо" to "мол" finds the first row for the longer text.
    FFindQuery.First();
    Search(true, true);
}

void TFindFld_::reject()
{
    // The row is remembered by number. If it was 40 and the table now has 25 rows, the table stays
    // where it is.
    if (FTable && FShownRecNo > 0 && FTable->RecordCount() >= FShownRecNo)
        FTable->SetRecNo(FShownRecNo);
    QDialog::reject();
}

bool TFindFld_::eventFilter(QObject *watched, QEvent *event)
{
    // The paste key takes the clipboard text as the whole search text.
    if (watched == CBVal->lineEdit() && event->type() == QEvent::KeyPress &&
        static_cast<QKeyEvent *>(event)->matches(QKeySequence::Paste)) {
        // The event ends here, otherwise the line edit would also insert the clipboard text at the
        // cursor.
        EditPaste1->trigger();
        return true;
    }
    return QDialog::eventFilter(watched, event);
}

void TFindFld_::EditSearchList()
{
    QStringList items;
    for (int i = 0; i < CBVal->count(); ++i)
        items.append(CBVal->itemText(i));
    // The list is edited as plain text with one entry on each line; cancelling leaves the box
    // untouched.
    QString text = items.join(u'\n');
    const QPoint at = QCursor::pos();
    if (!ShowListInput(this, TxtEnterSearchList(), at.x(), at.y(), text))
        return;
    const QString typed = CBVal->currentText();
    // Clearing and refilling changes the edit text, and each change would start a search. Signals
    // stay blocked until the typed text is back.
    const QSignalBlocker blocker(CBVal);
    CBVal->clear();
    // Splitting an empty text gives one empty string, which would become a blank entry in the
    // list.
    if (!text.isEmpty())
        CBVal->addItems(text.split(u'\n'));
    CBVal->setEditText(typed);
}

void TFindFld_::PasteSearchText()
{
    const QString text = ClipboardText();
    // An empty clipboard text keeps what was typed.
    if (!text.isEmpty())
        CBVal->setEditText(text);
}
