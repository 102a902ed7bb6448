// The check and the adding of workbook templates through the real Sheetbridge.so and our
// office.
#include "plugins/office/ImpCNNMSExcel.h"

#include "foundation/LibMessageBox.h"
#include "foundation/LibPathsFiles.h"
#include "platform/PathTools.h"
#include "platform/office/OfficeConvert.h"
#include "platform/office/XlsxWorkbook.h"
#include "tests/office/OfficePluginDriver.h"
#include "tests/support/RecordingHost.h"
#include "tests/support/OoxmlFixtures.h"
#include "tests/support/QStringPrinter.h"
#include "tests/support/TestHome.h"

#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QListWidget>
#include <QPushButton>
#include <QToolButton>

#include <gtest/gtest.h>

namespace {

// One field name to a line, parted by CRLF. A marker such as <Цена> matches when the name between
// its brackets is in this list, whatever its letter case.
const QString Fields = QStringLiteral("Товар\r\nЦена\r\nСтрана\r\n");
const QString MatchBox = QStringLiteral("Внимание!: Поля шаблона ценника соответствуют полям таблицы!");

// A label "cell_0" over the cells given (address, text), and a cell outside it.
bool WriteTemplate(const QString &path, const QString &label, const QList<std::pair<QString, QString>> &cells)
{
    OoxmlFixture::TXlsx book;
    QString rows;
    int row = 0;
    // Cells are grouped into rows by the digits after a one-letter column, so they must come in
    // row order: a changed number closes the open row and starts the next. For B2, C2, B3, C3, E5
    // this gives row 2 with two cells, row 3 with two and row 5 with one.
    for (const auto &[address, text] : cells) {
        const int number = address.mid(1).toInt();
        if (number != row) {
            if (row)
                rows += "</row>";
            rows += QString("<row r=\"%1\">").arg(number);
            row = number;
        }
        QString escaped = text;
        // The ampersand goes first, or the one in a fresh &lt; would be escaped again.
        escaped.replace('&', "&amp;").replace('<', "&lt;").replace('>', "&gt;");
        // The cell stores an index into the shared strings, not its text. The size before the
        // append is the index the string gets on the next line: 0 for the first cell, 1 for the
        // second.
        rows += QString("<c r=\"%1\" t=\"s\"><v>%2</v></c>").arg(address).arg(book.Strings.size());
        book.Strings.append("<t xml:space=\"preserve\">" + escaped + "</t>");
    }
    // With no cells, row is still 0 and there is no open row to close.
    book.SheetData = rows + (row ? "</row>" : "");
    // The defined name cell_0 bounds the label: markers outside its range are neither listed nor
    // changed by the check.
    book.DefinedNames = "<definedName name=\"cell_0\">'Лист1'!" + label + "</definedName>";
    return OoxmlFixture::WriteXlsx(path, book);
}

// With Fields as the known names, <Товар> and <Цена> match, while <Вес>, <Сорт> and <вес> do not.
// B3 holds two markers in one cell, the second differing from C2 only in letter case, and E5
// repeats <Вес> outside $B$2:$C$3.
const QList<std::pair<QString, QString>> Cells = {
    { "B2", "<Товар>" }, { "C2", "<Вес>" }, { "B3", "<Сорт> и <вес>" }, { "C3", "<Цена>" }, { "E5", "<Вес>" }
};

// The texts of the label's cells, row by row, and of the cell outside (a .xls read
// through a conversion).
std::pair<QStringList, QString> Texts(const QString &path)
{
    QString xlsx = path;
    if (HasExtension(path, "xls")) {
        xlsx = TestHomePath("readback.xlsx");
        // The name is the same for each readback, so the previous one is removed; a failed
        // conversion then cannot pass off old cells as the new result.
        QFile::remove(xlsx);
        TOfficeConvert office(OfficeProfilesRoot());
        EXPECT_TRUE(office.Convert(path, xlsx)) << office.LastError().toStdString();
    }
    TXlsxWorkbook book;
    EXPECT_TRUE(book.Open(xlsx));
    TXlsxSheet *sheet = book.Sheet(0);
    if (!sheet)
        return {};
    QStringList label;
    // Rows and columns count from 1, so 2 to 3 both ways is B2, C2, B3, C3, and the (5, 5)
    // returned beside them is E5.
    for (int row = 2; row <= 3; ++row)
        for (int column = 2; column <= 3; ++column)
            label.append(sheet->CellText(row, column));
    return { label, sheet->CellText(5, 5) };
}

QByteArray Bytes(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

class ImpCNNMSExcelTest : public TOfficePluginTest
{
protected:
    ImpCNNMSExcelTest()
        : TOfficePluginTest("Sheetbridge.so")
    {
    }

    // The field names travel with the command as text. The code is 1 even for a template that
    // cannot be opened, so the tests tell outcomes apart by the boxes and dialogs seen.
    int32_t Check(const QString &file)
    {
        return Plugin.Command("CheckLabelTemplateMSExcelFileLast", { { "fileName", file }, { "fields", Fields } }).Code;
    }
};

} // namespace

TEST_F(ImpCNNMSExcelTest, AReplacementAndADeletionLeaveTheNewMarkerAndNoneOfTheOld)
{
    // The same cells go through the whole cycle twice, once as .xlsx and once as an .xls that the
    // office converts from it, so both formats must give the same lists and texts.
    const QString xlsx = Folder + "/Ценник.xlsx";
    ASSERT_TRUE(WriteTemplate(xlsx, "$B$2:$C$3", Cells));
    const QString xls = Folder + "/Ценник.xls";
    TOfficeConvert office(OfficeProfilesRoot());
    ASSERT_TRUE(office.Convert(xlsx, xls)) << office.LastError().toStdString();

    for (const QString &file : { xlsx, xls }) {
        QStringList listed;
        // The script has to be in place before Check, because the command returns only after its
        // modal dialog has ended.
        TModalScript script;
        script.Dialogs["ImpCNNMSExcel_"] = [&](QDialog *dialog) {
            EXPECT_EQ(dialog->windowTitle(), "Настройка полей шаблона ценника - " + file);
            auto *bad = Child<QListWidget>(dialog, "fieldsh");
            listed = ListItems(bad);
            auto *captions = Child<QComboBox>(dialog, "fieldst");
            captions->setCurrentIndex(captions->findText("Страна"));
            // The search is case sensitive because the list holds both <вес> and <Вес>; a looser
            // match could pick the wrong row.
            const auto choose = [bad](const QString &marker) {
                bad->setCurrentRow(bad->row(bad->findItems(marker, Qt::MatchExactly | Qt::MatchCaseSensitive).value(0)));
            };
            // Choosing <Вес> alone also changes the <вес> of B3, as replacing ignores letter case.
            choose("<Вес>");
            Child<QPushButton>(dialog, "BitBZamenit")->click();
            choose("<Сорт>");
            Child<QToolButton>(dialog, "SB_del")->click();
            // A deleted marker moves to a list of its own; nothing has been written to the
            // workbook before the save below.
            EXPECT_EQ(ListItems(Child<QListWidget>(dialog, "fieldshd")), QStringList({ "<Сорт>" }));
            Child<QPushButton>(dialog, "BitBSave")->click();
        };
        EXPECT_EQ(Check(file), 1) << file.toStdString();
        EXPECT_EQ(script.DialogsSeen, QStringList({ "ImpCNNMSExcel_" }));
        // Read column by column; every occurrence of a replaced marker is replaced.
        EXPECT_EQ(listed, QStringList({ "<Сорт>", "<вес>", "<Вес>" })) << file.toStdString();
        EXPECT_TRUE(script.Boxes.isEmpty()) << script.BoxTexts().join('\n').toStdString();

        const auto [label, outside] = Texts(file);
        // C2 goes from <Вес> to <Страна>. B3 goes from "<Сорт> и <вес>" to " и <Страна>": deletion
        // takes out the marker alone and leaves the space that followed it.
        EXPECT_EQ(label, QStringList({ "<Товар>", "<Страна>", " и <Страна>", "<Цена>" })) << file.toStdString();
        EXPECT_EQ(outside, "<Вес>") << "outside the label";

        // All markers left in the label now name fields, so a second check shows the match box
        // instead of the dialog.
        TModalScript again;
        EXPECT_EQ(Check(file), 1);
        EXPECT_EQ(again.BoxTexts(), QStringList({ MatchBox })) << file.toStdString();
    }
}

TEST_F(ImpCNNMSExcelTest, CloseLeavesTheWorkbookByteForByte)
{
    const QString xlsx = Folder + "/t.xlsx";
    ASSERT_TRUE(WriteTemplate(xlsx, "$B$2:$C$3", Cells));
    // Comparing raw bytes also catches a save that would leave the cell texts equal but rewrite
    // the package.
    const QByteArray before = Bytes(xlsx);
    TModalScript script;
    script.Dialogs["ImpCNNMSExcel_"] = [](QDialog *dialog) {
        // A replacement is made first, so that closing has a pending change to drop.
        Child<QPushButton>(dialog, "BitBZamenit")->click();
        Child<QPushButton>(dialog, "BitBClose")->click();
    };
    // This form of the command gets no field text: it takes the names from the host behind the
    // MassProc address, which must be set up before the call.
    TRecordingHost::Reset({ "Товар", "Цена" });
    EXPECT_EQ(Plugin.Command("CheckLabelTemplateMSExcelLast",
                             { { "fileName", xlsx }, { "MassProc", RecordingHostAddress() } }).Code,
              1);
    EXPECT_EQ(script.DialogsSeen, QStringList({ "ImpCNNMSExcel_" }));
    EXPECT_EQ(Bytes(xlsx), before);
}

// One script serves all three checks, so its lists add up: the first check adds a dialog and no
// box, the second and third one box each, in the order of the calls.
TEST_F(ImpCNNMSExcelTest, OneCellLabelsOtherLetterCaseAndMissingFilesGiveOneBoxEach)
{
    const QString oneCell = Folder + "/one.xlsx";
    ASSERT_TRUE(WriteTemplate(oneCell, "$B$2", { { "B2", "<Вес>" } }));
    const QString cased = Folder + "/cased.xlsx";
    // Each marker here differs from its field in letter case only, and C2 holds two of them; that
    // counts as a match.
    ASSERT_TRUE(WriteTemplate(cased, "$B$2:$C$2", { { "B2", "<товар>" }, { "C2", "<СТРАНА> <цена>" } }));
    const QString missing = Folder + "/missing.xlsx";

    QStringList listed;
    TModalScript script;
    script.Dialogs["ImpCNNMSExcel_"] = [&](QDialog *dialog) {
        listed = ListItems(Child<QListWidget>(dialog, "fieldsh"));
        // Ending the dialog by reject still makes the command answer 1.
        dialog->reject();
    };
    EXPECT_EQ(Check(oneCell), 1);
    EXPECT_EQ(listed, QStringList({ "<Вес>" }));
    EXPECT_EQ(Check(cased), 1);
    EXPECT_EQ(Check(missing), 1);
    EXPECT_EQ(script.DialogsSeen, QStringList({ "ImpCNNMSExcel_" }));
    EXPECT_EQ(script.BoxTexts(),
              QStringList({ MatchBox, "Внимание!: Не удалось открыть шаблон ценника: " + missing }));
}

TEST_F(ImpCNNMSExcelTest, WithoutTheOfficeProgramTheInstallBoxIsShownAndTheCommandAnswers0)
{
    const QString xlsx = Folder + "/t.xlsx";
    ASSERT_TRUE(WriteTemplate(xlsx, "$B$2:$C$3", Cells));
    // The variable names an office program that does not exist, so the command cannot start one.
    qputenv("ORNAVIK_OFFICE_PROGRAM", QFile::encodeName(Folder + "/no-such-office"));
    TModalScript script;
    const int32_t answer = Check(xlsx);
    // The variable belongs to the whole process. The answer is kept aside and the variable cleared
    // before any expectation, so later tests find the office again.
    qunsetenv("ORNAVIK_OFFICE_PROGRAM");
    // A missing office answers 0, unlike a missing template, which answers 1 with a box.
    EXPECT_EQ(answer, 0);
    EXPECT_EQ(script.BoxTexts(),
              QStringList({ "Внимание!: Для работы программы установите MS Excel версии не раньше 97." }));
    EXPECT_TRUE(script.DialogsSeen.isEmpty());
}

TEST_F(ImpCNNMSExcelTest, AnAddedWorkbookKeepsItsNameAndIsCheckedOnYes)
{
    const QString waiting = Folder + "/NEWCNN", templates = Folder + "/CNN";
    QDir().mkpath(waiting);
    QDir().mkpath(templates);
    ASSERT_TRUE(WriteTemplate(waiting + "/Ценник.Xls", "$B$2:$C$3", Cells)); // an .xlsx under a .Xls name
    ASSERT_TRUE(WriteTemplate(waiting + "/Новый.xlsx", "$B$2:$C$3", Cells));
    TModalScript script;
    // The answers are used up in the order the questions come, the same order as in BoxTexts
    // below.
    script.Answers = { IdYes, IdYes }; // check it, edit it
    QStringList listed;
    script.Dialogs["ImpCenMSExcel_"] = [&](QDialog *dialog) {
        auto *names = Child<QListWidget>(dialog, "CBNewCNN");
        listed = ListItems(names);
        EXPECT_TRUE(Child<QToolButton>(dialog, "SBExcel")->isEnabled());
        // Row 1 is Новый.xlsx. Adding it takes it off the list at once, which leaves only the .Xls
        // name.
        names->setCurrentRow(1);
        Child<QPushButton>(dialog, "BitBAdd")->click();
        EXPECT_EQ(ListItems(names), QStringList({ "Ценник.Xls" }));
        Child<QPushButton>(dialog, "BitBClose")->click();
    };
    // The check offered after the adding does find bad markers, so its dialog opens; it is closed
    // without a change.
    script.Dialogs["ImpCNNMSExcel_"] = [&](QDialog *dialog) { Child<QPushButton>(dialog, "BitBClose")->click(); };
    EXPECT_EQ(Plugin.Command("ImportLabelTemplateMSExcelFileLast",
                             { { "directorynew", waiting }, { "directory", templates }, { "fields", Fields } }).Code,
              1);
    // The .Xls name comes first although Н sorts before Ц, so the list is not in one alphabetical
    // order. The row chosen above depends on this.
    EXPECT_EQ(listed, QStringList({ "Ценник.Xls", "Новый.xlsx" }));
    // Yes to editing opens the editor on the added workbook.
    EXPECT_EQ(script.DialogsSeen, QStringList({ "ImpCenMSExcel_", "ImpCNNMSExcel_", "NewExel" }));
    EXPECT_EQ(script.BoxTexts(), QStringList({ "Внимание!: Проверить соответствие полей ценника и таблицы?",
                                               "Внимание!: Редактировать этот шаблон ценника?" }));
    // Only the chosen workbook reaches the template folder, under its own name.
    EXPECT_EQ(QDir(templates).entryList(QDir::Files), QStringList({ "Новый.xlsx" }));

    // Without either folder the current one would stand in for it: nothing is offered.
    for (const auto &[from, to] : { std::pair { QString(), templates }, std::pair { waiting, QString() } }) {
        // The first round leaves out the source folder and the second the target; each answers 0
        // before a dialog opens.
        TModalScript none;
        EXPECT_EQ(Plugin.Command("ImportLabelTemplateMSExcelFileLast",
                                 { { "directorynew", from }, { "directory", to }, { "fields", Fields } }).Code,
                  0);
        EXPECT_TRUE(none.DialogsSeen.isEmpty());
    }
}
