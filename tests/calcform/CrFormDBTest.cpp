// The format editor and its picker: samples, the barcode prefix, the check line and
// the statement it gives.
#include <gtest/gtest.h>

#include "tests/support/QStringPrinter.h"

#include "foundation/Bcompon.h"
#include "plugins/calcform/CrFormDB.h"
#include "plugins/calcform/CrFormati.h"
#include "plugins/calcform/LibFormFormt.h"
#include "tests/calcform/DialogControls.h"

#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QTest>

TEST(CrFormDB, ExampleLineShowsTheNumberAndItsPrintedForm)
{
    // In the first case the mask has room for twelve digits, but 1234250 prints with no blanks in
    // front, and 45 goes into the second part. In the second case 12 is filled up to 0012 and 3 to
    // 30. A text without brackets leaves the number as it was.
    const struct
    {
        const char *body;
        const char *number;
        const char *line;
    } cases[] = {
        { "[### ### ### ### руб.][ ][00 коп.]", "1234250,45", "Пример: 1234250,45 → 1 234 250 руб. 45 коп." },
        { "[0000][,][00]", "12,3", "Пример: 12,3 → 0012,30" },
        { "без скобок", "7,5", "Пример: 7,5 → 7,5" },
        // No encoder outside a print: a barcode prints nothing here.
        { "EAN13(12+1)[000000000000]", "40063813,339", "Пример: 40063813,339 → " },
    };
    for (const auto &c : cases)
        EXPECT_EQ(FormatExampleLine(QString::fromUtf8(c.body), c.number), QString::fromUtf8(c.line)) << c.body;

    const QRegularExpression shape(QStringLiteral("^[0-9]{1,8},[0-9]{1,3}$"));
    // The numbers are random, so twenty are drawn; each must have 1 to 8 digits, a comma and 1 to
    // 3 digits.
    for (int i = 0; i < 20; ++i)
        EXPECT_TRUE(shape.match(RandomSampleNumber()).hasMatch());
}

TEST(CrFormDB, PickerChoosesBySampleOrByItsPanel)
{
    TCrFormati_ picker;
    const std::vector<TFormatSample> samples = FormatSamples();
    // Stops on a wrong count, because the loop below reads four entries by index.
    ASSERT_EQ(picker.Samples.size(), 4);
    EXPECT_EQ(picker.RadioGroup1->title(), " Форматы / Примеры их использования ");
    EXPECT_EQ(picker.Sample(), samples.at(0).Sample);
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(picker.Samples.at(i)->text(), samples.at(std::size_t(i)).Sample);
        EXPECT_EQ(picker.Examples.at(i)->Caption(), "   " + samples.at(std::size_t(i)).Example);
    }
    picker.show();
    // The click goes to the example's panel and not to the radio button, which must become checked
    // all the same.
    QTest::mouseClick(picker.Examples.at(2), Qt::LeftButton);
    EXPECT_TRUE(picker.Samples.at(2)->isChecked());
    EXPECT_EQ(picker.Sample(), "[$### ### ### ###][=][00]");
}

TEST(CrFormDB, ButtonsFillTheMemoAndInsertGivesTheStatement)
{
    TCrFormDB_ editor(nullptr, { "Цена", "Код" });
    EXPECT_EQ(editor.windowTitle(), "Определение числового формата столбца");
    EXPECT_EQ(editor.Pfield->currentText(), "Цена");

    // "Формат": the picker's choice replaces the memo.
    editor.mformat->setPlainText("old");
    // The handler has to be set before the click: the picker is modal, so the click returns only
    // after the picker has closed.
    OnNextModalDialog([](QDialog *picker) {
        auto *formati = qobject_cast<TCrFormati_ *>(picker);
        // A failed ASSERT leaves only this lambda, but that is enough to keep the null pointer
        // from being used below.
        ASSERT_NE(formati, nullptr);
        formati->Samples.at(1)->setChecked(true);
        Click(picker, "OKBtn");
    });
    editor.FormatBtn->click();
    EXPECT_EQ(editor.mformat->toPlainText(), "[### ### ### ### руб.][ ][00 коп.]");

    // Closed without OK the picker leaves the memo.
    OnNextModalDialog([](QDialog *picker) { picker->reject(); });
    editor.FormatBtn->click();
    EXPECT_EQ(editor.mformat->toPlainText(), "[### ### ### ### руб.][ ][00 коп.]");

    editor.CheckBtn->click();
    // The sample number differs from run to run, so only the parts that come from the wording and
    // the format are compared.
    EXPECT_TRUE(editor.LabelExample->text().startsWith("Пример: ")) << editor.LabelExample->text().toStdString();
    EXPECT_TRUE(editor.LabelExample->text().contains(" руб. ")) << editor.LabelExample->text().toStdString();

    // The barcode dialog closed without OK empties the memo.
    OnNextModalDialog([](QDialog *barcode) { barcode->reject(); });
    editor.BarcodeBtn->click();
    EXPECT_EQ(editor.mformat->toPlainText(), "");

    // The second column is chosen, so the statement must follow the box and not the column it
    // opened with.
    editor.Pfield->setCurrentIndex(1);
    editor.mformat->setPlainText("[0]");
    EXPECT_EQ(editor.Statement(), "<Код> := [0];");
    editor.ClearBtn->click();
    // An empty memo still gives a whole statement, with nothing between the sign and the
    // semicolon.
    EXPECT_EQ(editor.Statement(), "<Код> := ;");
}
