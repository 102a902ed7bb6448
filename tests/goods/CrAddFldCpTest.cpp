/*
 * Checks the dialog for adding a column: which captions it accepts, when OK works and what the
 * caller gets back. The caption rule is tested alone first, then through the buttons and keys of a
 * dialog shown directly, and last through ShowAddColumnDialog, which fills a TTypeSizeCaption from
 * the chosen entries.
 */
#include "goods/CrAddFldCp.h"

#include "foundation/LibTextiStrok.h"
#include "tests/support/ModalDialog.h"
#include "tests/support/QStringPrinter.h"
#include "tests/support/ScriptedMessageBoxes.h"

#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTest>

#include <gtest/gtest.h>

// Commas and parentheses are allowed; angle brackets, semicolons, tabs and line breaks are not,
// even at the very end of the caption.
TEST(CrAddFldCp, CaptionsThatWouldBreakFormulasOrTextTablesAreRefused)
{
    struct Case
    {
        const char *caption;
        bool allowed;
    } cases[] = {
        { "Цена, руб.", true }, { "Цена (опт)", true }, { "a<b", false },  { "a>b", false },
        { "a;b", false },       { "a\tb", false },      { "a\nb", false }, { "a\r", false },
    };
    for (const Case &c : cases)
        EXPECT_EQ(IsAllowedFieldCaption(QString::fromUtf8(c.caption)), c.allowed) << c.caption;
    // The Unicode line separator is not an ASCII line break, so it needs its own check.
    EXPECT_FALSE(IsAllowedFieldCaption(QString("a") + QChar::LineSeparator));
}

TEST(CrAddFldCp, OkWaitsForANameAndRefusesAForbiddenOne)
{
    TScriptedMessageBoxes boxes;
    TAddFldCp_ dialog({ "Целое число", "Строка", "Деньги", "Дата/Время" });
    dialog.show();
    EXPECT_EQ(dialog.CDataType->currentText(), "Строка");
    EXPECT_EQ(dialog.FieldSize->value(), 100);
    EXPECT_EQ(dialog.FieldSize->minimum(), 1);
    EXPECT_EQ(dialog.FieldSize->maximum(), 255);
    EXPECT_FALSE(dialog.OKBtn->isEnabled());
    // With an empty name OK is disabled, and Return must not get around that by closing the
    // dialog.
    QTest::keyClick(dialog.FieldName, Qt::Key_Return);
    EXPECT_TRUE(dialog.isVisible());

    // Any text enables OK, even a forbidden one. The characters are checked only on pressing it,
    // and the dialog then stays open so the name can be corrected.
    QTest::keyClicks(dialog.FieldName, "a;b");
    EXPECT_TRUE(dialog.OKBtn->isEnabled());
    dialog.OKBtn->click();
    EXPECT_TRUE(dialog.isVisible());
    ASSERT_EQ(boxes.Shown.size(), 1);
    EXPECT_EQ(boxes.Shown[0].Text, TxtFieldNameForbiddenChars());

    dialog.FieldName->setText("Price");
    QTest::keyClick(dialog.FieldName, Qt::Key_Return);
    EXPECT_FALSE(dialog.isVisible());
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
}

// The type index counts within the offered entries, so the four kinds are set first; index 2 then
// means Currency.
TEST(CrAddFldCp, OpenerFillsTheRecordFromTheOfferedKinds)
{
    for (TFieldKind kind : { TFieldKind::Integer, TFieldKind::WideString, TFieldKind::Currency, TFieldKind::DateTime })
        SetFieldTypeOffered(kind, true);
    struct Case
    {
        const char *name;
        int type;
        bool ok;
        TFieldKind kind;
        QString caption;
    } cases[] = {
        { "money", 2, true, TFieldKind::Currency, "Цена опт" },
        { "string", 1, true, TFieldKind::WideString, "Цена опт" },
        { "cancelled", 0, false, TFieldKind::Unknown, "" },
    };
    for (const Case &c : cases) {
        OnNextModalDialog([&](QDialog *dialog) {
            auto *d = static_cast<TAddFldCp_ *>(dialog);
            EXPECT_EQ(d->CDataType->count(), 4) << c.name;
            d->CDataType->setCurrentIndex(c.type);
            d->FieldName->setText("Цена опт");
            d->FieldSize->setValue(40);
            c.ok ? d->OKBtn->click() : d->CancelBtn->click();
        });
        TTypeSizeCaption column;
        // A leftover caption shows that the record is reset: after Cancel it must be empty, not
        // "before".
        column.Caption = "before";
        EXPECT_EQ(ShowAddColumnDialog(nullptr, column), c.ok) << c.name;
        EXPECT_EQ(column.Caption, c.caption) << c.name;
        if (c.ok) {
            EXPECT_EQ(column.Kind, c.kind) << c.name;
            // The size is passed on as entered, for money too, although that type has no length.
            EXPECT_EQ(column.Size, 40) << c.name;
        }
    }
}
