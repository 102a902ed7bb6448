// The barcode dialog: the prefix of each choice, and the font variant, asked about
// and written only on OK.
#include <gtest/gtest.h>

#include "tests/support/QStringPrinter.h"

#include "foundation/LibPathsFiles.h"
#include "foundation/LibTextiStrok.h"
#include "foundation/OvOldTune.h"
#include "plugins/calcform/CrSHK.h"
#include "tests/calcform/CalcformModule.h"
#include "tests/calcform/DialogControls.h"
#include "tests/calcform/FakeGridRecord.h"
#include "foundation/LibValuesInString.h"

#include <QComboBox>
#include <QFile>
#include <QRadioButton>
#include <QSpinBox>
#include <QTest>

TEST(CrSHK, EachChoiceGivesItsPrefix)
{
    TCrSHK_ dialog;
    EXPECT_EQ(dialog.windowTitle(), "Выбор штрихкода при использовании шрифта EAN13");
    EXPECT_TRUE(dialog.RadioButton1->isChecked());
    EXPECT_EQ(dialog.SpinEdit1->minimum(), 1);
    EXPECT_EQ(dialog.SpinEdit1->maximum(), 13);
    // A child widget counts as visible only when its window is shown, so the panel checks need the
    // dialog open.
    dialog.show();
    // The cases run in order on one dialog. The last one returns from the fourth choice with 13
    // still in the spin box: the number must drop out of the prefix and the panel must hide again.
    const struct
    {
        QRadioButton *radio;
        int spin;
        const char *prefix;
        bool panel;
    } cases[] = {
        { dialog.RadioButton1, 1, "EAN13()[0000000000000]", false },
        { dialog.RadioButton2, 1, "EAN13(12+1)[000000000000]", false },
        { dialog.RadioButton3, 1, "EAN13(1+12)[000000000000]", false },
        { dialog.RadioButton4, 7, "EAN13(13,7)[000000000000]", true },
        { dialog.RadioButton4, 13, "EAN13(13,13)[000000000000]", true },
        { dialog.RadioButton2, 13, "EAN13(12+1)[000000000000]", false },
    };
    for (const auto &c : cases) {
        c.radio->click();
        // The number is set after the choice is clicked, so the prefix has to be made from the
        // value at the time it is asked for.
        dialog.SpinEdit1->setValue(c.spin);
        EXPECT_EQ(dialog.Prefix(), c.prefix);
        EXPECT_EQ(dialog.Panel1->isVisible(), c.panel) << c.prefix;
    }
}

// Goes through three dialogs, each opened from the one before, with the settings and the format
// list starting empty.
class CrSHKModule : public testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(FModule.Loaded());
        // Without this a variant written by an earlier test would be the starting choice, and the
        // question would not come as expected.
        QFile::remove(SettingsIniFile());
        QFile::remove(FormatsFile());
    }

    // The list's "Добавить", the editor's "Штрихкод", the barcode dialog handled by the
    // action; the editor's statement is inserted and the list kept with OK.
    QString ThroughTheEditor(const std::function<void(QDialog *)> &barcode)
    {
        QString memo;
        // Each handler is set inside the dialog that opens the next one, just before the click
        // that does so. Those clicks return only when the inner dialog has closed, which is why
        // the memo can be read right after "Штрихкод".
        OnNextModalDialog([&](QDialog *list) {
            OnNextModalDialog([&](QDialog *editor) {
                OnNextModalDialog(barcode);
                Click(editor, "BarcodeBtn");
                memo = MemoText(editor, "mformat");
                Click(editor, "InsertBtn");
            });
            Click(list, "AddBtn");
            // Keeps the list, so that the inserted statement can be asked for later with another
            // command.
            Click(list, "OKBtn");
        });
        TFieldStr address;
        address.SetValueObject(FGrid.Record());
        FModule.Command("SetFormatsCNN", { { "DBGrid", address.GetValue() } });
        return memo;
    }

    TCalcformModule FModule;
    TFakeGridRecord FGrid { { "NAME", "FIELD1" }, { "NAME", "Код" }, 0 };
};

TEST_F(CrSHKModule, AVariantRefusedStaysAndOkWritesIt)
{
    // No setting yet: the default variant 2.
    ASSERT_FALSE(SettingExists(TxtEan13FontVariant()));
    TShownBox question;
    QString shown;
    const QString memo = ThroughTheEditor([&](QDialog *dialog) {
        auto *variant = Control<QComboBox>(dialog, "CEAN13");
        ASSERT_NE(variant, nullptr);
        EXPECT_EQ(variant->currentText(), "Вариант №2");
        // The question comes up inside the key press, so its answer has to be ready before the key
        // is sent.
        AnswerNextBox(question, QMessageBox::No);
        QTest::keyClick(variant, Qt::Key_Up); // "Вариант №1"
        // Read after the refusal: the box must have gone back from the first variant to the
        // second.
        shown = variant->currentText();
        Click(dialog, "RadioButton2");
        Click(dialog, "OKBtn");
    });
    EXPECT_TRUE(question.Shown);
    EXPECT_EQ(question.Caption, "Внимание!");
    EXPECT_EQ(question.Text, "Вариант использования шрифта будет изменен для всех полей! Изменить?");
    EXPECT_EQ(question.Icon, QMessageBox::Question);
    EXPECT_EQ(shown, "Вариант №2");
    EXPECT_EQ(memo, "EAN13(12+1)[000000000000]");
    EXPECT_TRUE(SettingExists(TxtEan13FontVariant()));
    // The fallback is 0, so a 2 can only come from the file: OK writes the variant even when it
    // was not changed.
    EXPECT_EQ(ReadSettingIntDef(TxtEan13FontVariant(), 0), 2);
    EXPECT_EQ(FModule.Command("GetFormatsCNN").Key("Value"), "<Код> := EAN13(12+1)[000000000000];\r\n\r\n\r\n");
}

TEST_F(CrSHKModule, AVariantAcceptedIsWrittenOnOkOnly)
{
    // Yes, then closed without OK: nothing written, and the memo emptied.
    TShownBox question;
    const QString closed = ThroughTheEditor([&](QDialog *dialog) {
        AnswerNextBox(question, QMessageBox::Yes);
        // Yes changes the choice only in the dialog; it is lost when the dialog is closed without
        // OK.
        QTest::keyClick(Control<QComboBox>(dialog, "CEAN13"), Qt::Key_Up);
        dialog->reject();
    });
    EXPECT_TRUE(question.Shown);
    EXPECT_EQ(closed, "");
    EXPECT_FALSE(SettingExists(TxtEan13FontVariant()));

    // Yes, then OK: the variant is written.
    const QString chosen = ThroughTheEditor([&](QDialog *dialog) {
        // Nothing was written the first time, so the dialog opens with the second variant again
        // and the same key brings the same question.
        AnswerNextBox(question, QMessageBox::Yes);
        QTest::keyClick(Control<QComboBox>(dialog, "CEAN13"), Qt::Key_Up);
        Click(dialog, "RadioButton4");
        // The number goes into the prefix after the comma: 7 gives EAN13(13,7).
        Control<QSpinBox>(dialog, "SpinEdit1")->setValue(7);
        Click(dialog, "OKBtn");
    });
    EXPECT_EQ(chosen, "EAN13(13,7)[000000000000]");
    // Again the fallback 0 differs from the expected 1, so a setting that was not written would
    // fail here.
    EXPECT_EQ(ReadSettingIntDef(TxtEan13FontVariant(), 0), 1);
}
