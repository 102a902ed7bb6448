// The formula editor of the formula list.
#include "plugins/calcform/CrFrml_DB.h"

#include "foundation/LibMessageBox.h"
#include "foundation/LibSetCaptions.h"
#include "foundation/LibTextiStrok.h"
#include "goods/LibFormuli.h"
#include "plugins/calcform/ProcsCalcform.h"

#include <QComboBox>
#include <QCursor>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

// Works from the last marker back to the first: "<A> + <B>" becomes "<A> + 1,13" and then "1,13 +
// 1,13". Each pass takes away at least one "<" and one ">", and the number put in holds neither,
// so the loop ends.
std::optional<QString> FormulaCheckText(const QString &expression)
{
    QString text = expression;
    for (;;) {
        const qsizetype open = text.lastIndexOf(QLatin1Char('<'));
        const qsizetype close = text.lastIndexOf(QLatin1Char('>'));
        // With either bracket absent there is no marker left to replace. A lone "<" or ">" stays
        // in the text for the evaluator to judge.
        if (open < 0 || close < 0)
            return text;
        if (open > close)
            return std::nullopt;
        // The length counts both brackets: "<A>" at 0 to 2 takes out 3 characters.
        text.replace(open, close - open + 1, QStringLiteral("1,13"));
    }
}

// The names inside the markers are not compared with the column list, since FormulaCheckText
// replaces them unseen. Only the form of the expression is tested, on one sample value per field.
bool FormulaIsRight(const QString &expression)
{
    const std::optional<QString> text = FormulaCheckText(expression);
    if (!text)
        return false;
    try {
        // An empty result counts as wrong just as a TFormulaError does. Other exceptions are not
        // caught here.
        return !EvalExpression(*text).isEmpty();
    } catch (const TFormulaError &) {
        return false;
    }
}

// The comparison is exact, case included, and the order is kept. A caption that occurs twice drops
// out twice: A, B, A with A chosen leaves B.
QStringList FormulaMenuColumns(const QStringList &columns, const QString &chosen)
{
    QStringList others;
    for (const QString &column : columns) {
        if (column != chosen)
            others.append(column);
    }
    return others;
}

// The widgets are children of the dialog, so Qt deletes them with it. FColumns has to be set
// before the body runs, because the body calls ColumnChosen, which reads it.
TCrFrml_DB_::TCrFrml_DB_(QWidget *owner, const QStringList &columns)
    : QDialog(owner)
    , Pfield(new QComboBox(this))
    , LabelAdd(new QLabel(this))
    , LabelEquals(new QLabel(this))
    , mformula(new QPlainTextEdit(this))
    , FieldBtn(new QPushButton(this))
    , PercentBtn(new QPushButton(this))
    , ClearBtn(new QPushButton(this))
    , CheckBtn(new QPushButton(this))
    , InsertBtn(new QPushButton(this))
    , CloseBtn(new QPushButton(this))
    , FieldMenu(new QMenu(this))
    , PercentMenu(new QMenu(this))
    , FColumns(columns)
{
    setObjectName("CrFrml_DB_");
    setWindowTitle(TxtColumnFunctionDefinition());
    Pfield->setObjectName("Pfield");
    mformula->setObjectName("mformula");
    FieldBtn->setObjectName("FieldBtn");
    PercentBtn->setObjectName("PercentBtn");
    ClearBtn->setObjectName("ClearBtn");
    CheckBtn->setObjectName("CheckBtn");
    InsertBtn->setObjectName("InsertBtn");
    CloseBtn->setObjectName("CloseBtn");
    FieldMenu->setObjectName("FieldMenu");
    PercentMenu->setObjectName("PercentMenu");

    SetControlCaption(LabelAdd, QLatin1Char(' ') + TxtAdd());
    SetControlCaption(LabelEquals, "=");
    SetControlCaption(FieldBtn, TxtField());
    SetControlCaption(PercentBtn, "20%");
    SetControlCaption(ClearBtn, TxtClear());
    SetControlCaption(CheckBtn, TxtCheck());
    SetControlCaption(InsertBtn, TxtInsert());
    SetControlCaption(CloseBtn, TxtClose());
    Pfield->addItems(columns);
    // Without columns nothing is selected, and currentText, which Statement uses as the column
    // name, is empty.
    Pfield->setCurrentIndex(columns.isEmpty() ? -1 : 0);
    Pfield->setMinimumContentsLength(20);
    // Tab leaves the field instead of putting a tab character into the formula.
    mformula->setTabChangesFocus(true);
    mformula->setMinimumSize(420, 90);

    auto *operators = new QHBoxLayout;
    // The caption is what the button shows, the text what it appends: "X" stands for " * ". The
    // blanks keep an operator apart from whatever is appended next to it.
    const struct
    {
        const char *Caption;
        const char *Text;
    } kOperators[] = { { "X", " * " }, { "/", " / " }, { "+", " + " }, { "-", " - " }, { "(", " ( " }, { ")", " ) " } };
    for (const auto &op : kOperators) {
        auto *button = new QPushButton(this);
        SetControlCaption(button, QString::fromLatin1(op.Caption));
        button->setFixedWidth(32);
        const QString text = QString::fromLatin1(op.Text);
        // The text is captured by value, because the loop's local variable is gone by the time the
        // button is clicked.
        connect(button, &QPushButton::clicked, this, [this, text] { Append(text); });
        operators->addWidget(button);
        OperatorBtns.append(button);
    }
    // Push buttons in a QDialog are auto-default, so Enter in the column box could press one of
    // them. Turning this off keeps Enter from inserting, clearing or closing by accident.
    for (QPushButton *button : { FieldBtn, PercentBtn, ClearBtn, CheckBtn, InsertBtn, CloseBtn })
        button->setAutoDefault(false);
    for (QPushButton *button : std::as_const(OperatorBtns))
        button->setAutoDefault(false);

    // Connected only after the box has been filled, so filling it does not call ColumnChosen. That
    // is why the constructor calls it once itself, below.
    connect(Pfield, &QComboBox::currentIndexChanged, this, &TCrFrml_DB_::ColumnChosen);
    connect(FieldBtn, &QPushButton::clicked, this, [this] { FieldMenu->popup(QCursor::pos()); });
    connect(PercentBtn, &QPushButton::clicked, this, [this] { PercentMenu->popup(QCursor::pos()); });
    // In QPlainTextEdit, clear also empties the undo history, unlike the insertions made by
    // Append.
    connect(ClearBtn, &QPushButton::clicked, mformula, &QPlainTextEdit::clear);
    connect(CheckBtn, &QPushButton::clicked, this, &TCrFrml_DB_::CheckFormula);
    // Accepting does not depend on the check: the text is taken as it stands.
    connect(InsertBtn, &QPushButton::clicked, this, &QDialog::accept);
    connect(CloseBtn, &QPushButton::clicked, this, &QDialog::reject);
    // Fills both menus for the column selected at the start; until this call they are empty.
    ColumnChosen();

    auto *field = new QHBoxLayout;
    field->addWidget(Pfield, 1);
    field->addWidget(LabelEquals);
    auto *tools = new QHBoxLayout;
    tools->addWidget(LabelAdd);
    tools->addWidget(FieldBtn);
    tools->addWidget(PercentBtn);
    tools->addSpacing(12);
    tools->addLayout(operators);
    tools->addStretch();
    auto *buttons = new QHBoxLayout;
    buttons->addWidget(ClearBtn);
    buttons->addWidget(CheckBtn);
    buttons->addStretch();
    buttons->addWidget(InsertBtn);
    buttons->addWidget(CloseBtn);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(field);
    layout->addLayout(tools);
    layout->addWidget(mformula, 1);
    layout->addLayout(buttons);
    mformula->setFocus();
}

// Reads the widgets as they are at the moment of the call, so it also works after exec has
// returned. With column "Sum" and text "5 * 2" it gives "<Sum> := 5 * 2;".
QString TCrFrml_DB_::Statement() const
{
    return ListStatement(Pfield->currentText(), mformula->toPlainText());
}

void TCrFrml_DB_::ColumnChosen()
{
    // Clearing deletes the menu's own actions and their connections with them, so entries for the
    // previous column do not pile up.
    FieldMenu->clear();
    PercentMenu->clear();
    for (const QString &column : FormulaMenuColumns(FColumns, Pfield->currentText())) {
        // The marker keeps the caption unchanged, since it goes into the formula; only the copy
        // shown in the menu is altered.
        const QString marker = QLatin1Char('<') + column + QLatin1Char('>');
        // Captions are shown as they are: "&" is no accelerator here.
        QString shown = column;
        shown.replace(QLatin1Char('&'), QLatin1String("&&"));
        FieldMenu->addAction(shown, this, [this, marker] { Append(QLatin1Char(' ') + marker + QLatin1Char(' ')); });
        PercentMenu->addAction(shown, this,
                               [this, marker] { Append(QStringLiteral(" 20 * ") + marker + QStringLiteral(" / 100 ")); });
    }
}

void TCrFrml_DB_::Append(const QString &text)
{
    // At the end whatever the cursor, as typing would, so that undo takes it back.
    mformula->moveCursor(QTextCursor::End);
    mformula->insertPlainText(text);
}

// Reports and nothing more: the text stays as it is and the dialog stays open.
void TCrFrml_DB_::CheckFormula()
{
    if (FormulaIsRight(mformula->toPlainText()))
        ShowFormulaRight(this);
    else
        ShowFormulaWrong(this);
}

std::optional<QString> EditFormulaStatement(QWidget *owner, const QStringList &columns)
{
    TCrFrml_DB_ dialog(owner, columns);
    if (dialog.exec() != QDialog::Accepted)
        return std::nullopt;
    // The statement is built while the dialog still exists; its widgets go away when this function
    // returns.
    return dialog.Statement();
}
