/*
 * Tests the column format dialog: the list of formats it offers, the link between its money box
 * and the format text, and what ShowFormatDialog hands back. The offered formats depend on the
 * kind of field, and only the currency kind enables the money box. ShowFormatDialog changes its
 * flag and format arguments on acceptance alone.
 */
#include "goods/CrOvSetFrmt.h"

#include "goods/DisplayFormat.h"
#include "tests/support/ModalDialog.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

TEST(CrOvSetFrmt, FormatsInUseComeFirstOnceEachThenTheStandardOnes)
{
    // "0.00 р." occurs twice but is expected once, at its first place and ahead of the standard
    // formats.
    const QStringList inUse = { "0.00 р.", "", "# ##0", "0.00 р." };
    struct Case
    {
        const char *name;
        TFormatKind kind;
        QStringList expected;
    };
    const Case cases[] = {
        { "currency", TFormatKind::Currency, QStringList { "0.00 р.", "# ##0" } + NumberFormatList() },
        { "date-time", TFormatKind::DateTime, QStringList { "0.00 р.", "# ##0" } + DateFormatList() },
        { "other kinds", TFormatKind::Other, {} },
    };
    // The list is checked twice, as returned by FormatChoices and as filled into the combo box, so
    // the two can't drift apart. For other kinds it stays empty even though formats are in use.
    for (const Case &c : cases) {
        EXPECT_EQ(FormatChoices(c.kind, inUse), c.expected) << c.name;
        TOvSetFrmt_ dialog(nullptr, "FIELD3", c.kind, inUse);
        QStringList shown;
        for (int i = 0; i < dialog.CFormat->count(); ++i)
            shown.append(dialog.CFormat->itemText(i));
        EXPECT_EQ(shown, c.expected) << c.name;
    }
    EXPECT_EQ(FormatChoices(TFormatKind::DateTime, {}), DateFormatList());
}

TEST(CrOvSetFrmt, MoneyBoxOnlyForCurrencyAndTickingEmptiesTheFormat)
{
    TOvSetFrmt_ date(nullptr, "FIELD5", TFormatKind::DateTime, {});
    date.SetValues("Дата", "dd.mm.yyyy", true);
    EXPECT_FALSE(date.ChCurrency->isEnabled());
    // The flag was passed as true but is ignored for a date column, and the format is kept.
    EXPECT_FALSE(date.ChCurrency->isChecked());
    EXPECT_EQ(date.Format(), "dd.mm.yyyy");

    TOvSetFrmt_ money(nullptr, "FIELD3", TFormatKind::Currency, { "0.00 р." });
    money.SetValues("Цена", "0.00 р.", true);
    EXPECT_TRUE(money.ChCurrency->isEnabled());
    EXPECT_TRUE(money.ChCurrency->isChecked());
    EXPECT_EQ(money.Format(), "0.00 р.") << "the given flag does not empty the given format";
    EXPECT_EQ(money.Lstolb->text(), "Цена");

    // The box was ticked by SetValues, so this click clears it.
    money.ChCurrency->click();
    EXPECT_EQ(money.Format(), "0.00 р.") << "clearing puts the selected entry back";
    money.CFormat->setCurrentIndex(2);
    const QString third = money.CFormat->itemText(2);
    money.ChCurrency->click();
    // Ticking by hand empties the format, but the combo box remembers its selected entry and the
    // next click brings that entry back.
    EXPECT_EQ(money.Format(), "");
    money.ChCurrency->click();
    EXPECT_EQ(money.Format(), third);

    // Typed text with no selected entry is the exception: ticking drops "typed" and clearing has
    // nothing to restore.
    money.CFormat->setCurrentIndex(-1);
    money.CFormat->setEditText("typed");
    money.ChCurrency->click();
    money.ChCurrency->click();
    EXPECT_EQ(money.Format(), "") << "nothing selected, nothing to put back";
}

TEST(CrOvSetFrmt, OkGivesTypedFormatAndFlagEscGivesNothing)
{
    bool money = false;
    QString format = "0.00";
    OnNextModalDialog([](QDialog *dialog) {
        auto *form = static_cast<TOvSetFrmt_ *>(dialog);
        EXPECT_EQ(form->windowTitle(), "Установить формат столбца");
        EXPECT_EQ(form->Format(), "0.00");
        form->CFormat->lineEdit()->selectAll();
        QTest::keyClicks(form->CFormat->lineEdit(), "#0.0");
        QTest::keyClick(form->CFormat->lineEdit(), Qt::Key_Return);
    });
    ASSERT_TRUE(ShowFormatDialog(nullptr, "FIELD3", TFormatKind::Currency, money, format, "Цена", {}));
    EXPECT_EQ(format, "#0.0");
    EXPECT_FALSE(money);

    OnNextModalDialog([](QDialog *dialog) {
        // The tick is made and then abandoned with Escape, so both the flag and the format must
        // keep the values from the accepted run.
        static_cast<TOvSetFrmt_ *>(dialog)->ChCurrency->click();
        QTest::keyClick(dialog, Qt::Key_Escape);
    });
    EXPECT_FALSE(ShowFormatDialog(nullptr, "FIELD3", TFormatKind::Currency, money, format, "Цена", {}));
    EXPECT_EQ(format, "#0.0");
    EXPECT_FALSE(money);
}
