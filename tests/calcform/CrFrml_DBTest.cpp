// The formula editor: its check, its menus and buttons, and the statement it gives.
#include <gtest/gtest.h>

#include "tests/support/QStringPrinter.h"

#include "plugins/calcform/CrFrml_DB.h"
#include "tests/support/ScriptedMessageBoxes.h"

#include <QAction>
#include <QComboBox>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>

namespace {

QStringList MenuEntries(const QMenu *menu)
{
    QStringList entries;
    for (const QAction *action : menu->actions())
        entries.append(action->text());
    // The tests compare the whole list, so the order counts as well as the column left out.
    return entries;
}

} // namespace

TEST(CrFrml_DB, CheckRewritesMarkersAndEndsAtOnce)
{
    const struct
    {
        const char *expression;
        bool right;
    } cases[] = {
        { "<Цена> * <Кол>", true },
        { "<Цена> * 1,2 + <Кол> / 3", true },
        { "(<Цена> + 2) * <Кол>", true },
        { "<Цена> * 20 / 100", true },
        { "(<Цена> + 2", false }, // unbalanced parenthesis
        { "<Цена> * x", false }, // a stray letter
        { "<A> + <B", false }, // a "<" after the last ">"
        { "5 > <A", false },
        { "<<A>", false },
        { ") (", false },
        { "", false },
    };
    // A marker in angle brackets stands for a number in the check, so the column names themselves
    // don't matter, while a letter outside the brackets makes the formula wrong.
    for (const auto &c : cases)
        EXPECT_EQ(FormulaIsRight(QString::fromUtf8(c.expression)), c.right) << c.expression;

    EXPECT_EQ(FormulaCheckText("<Цена> * <Кол>"), "1,13 * 1,13");
    // The marker begins at the nearest "<" before the ">", so the first "<" is left over and the
    // formula is refused.
    EXPECT_EQ(FormulaCheckText("<<A>"), "<1,13");
    // A "<" with no ">" after it gives no text at all, so the search for markers ends instead of
    // going round again.
    EXPECT_EQ(FormulaCheckText("<A> + <B"), std::nullopt);
    EXPECT_EQ(FormulaCheckText("5 > <A"), std::nullopt);
}

TEST(CrFrml_DB, MenusOfferTheOtherColumnsAndButtonsAppend)
{
    TCrFrml_DB_ editor(nullptr, { "Цена", "Кол", "Сумма" });
    EXPECT_EQ(editor.windowTitle(), "Определение функции для столбца");
    EXPECT_EQ(editor.Pfield->currentText(), "Цена");
    EXPECT_EQ(MenuEntries(editor.FieldMenu), QStringList({ "Кол", "Сумма" }));

    // Choosing another column fills both menus anew: the column being defined is left out, and the
    // one left out before comes back.
    editor.Pfield->setCurrentIndex(2);
    EXPECT_EQ(MenuEntries(editor.FieldMenu), QStringList({ "Цена", "Кол" }));
    EXPECT_EQ(MenuEntries(editor.PercentMenu), QStringList({ "Цена", "Кол" }));

    // The menus now hold "Цена" and "Кол", so index 0 here adds "Цена" and index 1 of the percent
    // menu adds 20 percent of "Кол".
    editor.FieldMenu->actions().at(0)->trigger();
    editor.OperatorBtns.at(0)->click(); // "X"
    editor.PercentMenu->actions().at(1)->trigger();
    for (QPushButton *button : editor.OperatorBtns.mid(1))
        button->click();
    // Each piece brings a blank on both sides, hence the double blanks where two meet; the
    // statement keeps them untrimmed.
    EXPECT_EQ(editor.mformula->toPlainText(), " <Цена>  *  20 * <Кол> / 100  /  +  -  (  ) ");
    EXPECT_EQ(editor.Statement(), "<Сумма> :=  <Цена>  *  20 * <Кол> / 100  /  +  -  (  ) ;");

    editor.ClearBtn->click();
    EXPECT_EQ(editor.mformula->toPlainText(), "");
    EXPECT_EQ(editor.Statement(), "<Сумма> := ;");
}

TEST(CrFrml_DB, CheckIsToldInTheEditorsBox)
{
    // Must exist before the first click, so that the boxes are recorded and don't wait for a user.
    TScriptedMessageBoxes boxes;
    TCrFrml_DB_ editor(nullptr, { "Цена", "Кол", "Сумма" });
    editor.mformula->setPlainText("<Цена> * <Кол>");
    editor.CheckBtn->click();
    // The marker becomes a number, but the multiplication has nothing on its right, so the check
    // fails.
    editor.mformula->setPlainText("<Цена> * ");
    editor.CheckBtn->click();
    // Both boxes must be there before they are read by index.
    ASSERT_EQ(boxes.Shown.size(), 2);
    EXPECT_EQ(boxes.Shown.at(0).Text, "Все правильно!");
    EXPECT_EQ(boxes.Shown.at(1).Text, "Ощибка в функции!");
    for (const TMessageBoxRequest &box : boxes.Shown) {
        EXPECT_EQ(box.Caption, "Внимание!");
        EXPECT_EQ(box.Flags, MbOk);
        EXPECT_EQ(box.Owner, &editor);
    }
}
