// The exports and string commands of the real Calcform.so, with its data folder in
// the test's temporary home.
#include <gtest/gtest.h>

#include "tests/support/QStringPrinter.h"

#include "foundation/LibPathsFiles.h"
#include "foundation/LibValuesInString.h"
#include "platform/Cp1251Codec.h"
#include "plugins/calcform/ProcsCalcform.h"
#include "tests/calcform/CalcformModule.h"
#include "tests/calcform/DialogControls.h"
#include "tests/calcform/FakeGridRecord.h"

#include <QComboBox>
#include <QFile>

namespace {

// "12+1" takes a text of 12 digits and puts the check digit last: 400638133393 is encoded as
// 4006381333931.
const QString kBarcodeFormats = QStringLiteral("<Код> := EAN13(12+1)[000000000000];");

// Runs commands against the loaded module, with a fake grid for those that want one. Dialogs are
// driven from handlers set before the call that opens them, because the command comes back only
// after its dialog is closed.
class ProcsCalcform : public testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(FModule.Loaded());
        // Each test starts with no encoder and no list files, whatever ran before it.
        FModule.Command("DestroyEAN13");
        QFile::remove(FormatsFile());
        QFile::remove(FormulasFile());
    }

    // Serves as a probe of the encoder's state: the text is empty without an encoder or with empty
    // tables, and otherwise differs between variants 1 and 2.
    QString Barcode() { return FModule.FormatCell(kBarcodeFormats, "Код", "400638133393"); }

    static void WriteFile(const QString &path, const QByteArray &bytes)
    {
        QFile file(path);
        // A fatal assertion leaves only this helper; the calling test goes on.
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
    }

    static QByteArray FileBytes(const QString &path)
    {
        QFile file(path);
        // The marker keeps a file that cannot be opened apart from an empty one.
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("(missing)");
    }

    static QString Address(const void *object)
    {
        // Command parameters are text, so a pointer travels in the text form that TFieldStr gives
        // to an object.
        TFieldStr field;
        field.SetValueObject(object);
        return field.GetValue();
    }

    // The columns that the list's editor offers, opened with "Добавить" and closed.
    static QStringList OfferedColumns(QDialog *list)
    {
        // The placeholder goes away only when the editor really opens, so an editor that offers no
        // columns differs from one that was not shown.
        QStringList offered { "(not opened)" };
        OnNextModalDialog([&](QDialog *editor) {
            offered.clear();
            auto *field = Control<QComboBox>(editor, "Pfield");
            // Control has already reported a missing combo box; the test of field only keeps the
            // loop from using a null pointer.
            for (int i = 0; field && i < field->count(); ++i)
                offered.append(field->itemText(i));
            Click(editor, "CloseBtn");
        });
        // The editor opens and closes within this click, so offered is filled when it returns and
        // the handler's reference to it is still valid.
        Click(list, "AddBtn");
        return offered;
    }

    // A list command over the fake grid, its dialog handled by the action.
    TCommandAnswer RunList(const char *command, const std::function<void(QDialog *)> &action)
    {
        OnNextModalDialog(action);
        // This command takes its column names as text, the others take the address of a grid
        // record. The comparison ignores letter case because tests may spell the command in any
        // case.
        if (QString::fromLatin1(command).compare("SetFormatsCNNFile", Qt::CaseInsensitive) == 0)
            return FModule.Command(command, { { "fields", "A\r\nB\r\nC\r\n" } });
        return FModule.Command(command, { { "DBGrid", Address(FGrid.Record()) },
                                          { "ProcFormuli", Address(reinterpret_cast<const void *>(
                                                               TFakeGridRecord::Procedure())) } });
    }

    TCalcformModule FModule;
    // The first column's field is NAME, the mark column, so the lists offer only "Цена" and "Кол".
    TFakeGridRecord FGrid { { "NAME", "FIELD1", "FIELD2" }, { "NAME", "Цена", "Кол" }, 3 };
};

} // namespace

TEST_F(ProcsCalcform, ExportsTheCommonPluginCalls)
{
    ASSERT_NE(FModule.GetVersia, nullptr);
    ASSERT_NE(FModule.SyncApp, nullptr);
    EXPECT_STREQ(FModule.GetVersia(), "Calcform.dll - 18.03.2012");
    FModule.SyncApp(0);
    FModule.SyncApp(12345); // a handle of no window is harmless
    // The module still carries out commands after both handles.
    EXPECT_EQ(FModule.Command("CreateEAN13").Code, 1);
}

TEST_F(ProcsCalcform, CommandNamesMatchWholeInAnyLetterCase)
{
    const struct
    {
        const char *name;
        int32_t code;
        bool answered;
    } cases[] = {
        { "GetFormatsCNN", 1, true },   { "getformatscnn", 1, true },   { "GETFORMULSCNN", 1, true },
        { "GetFormats", 0, false }, // only the beginning of a name
        { "GetFormatsCNN ", 0, false }, { "GetFormatsCNNX", 0, false }, { "", 0, false },
        { "PrintPriceList", 0, false },
    };
    for (const auto &c : cases) {
        // Code and Answered are checked apart because a command may succeed without an answer
        // text, as "CreateEAN13" does, or answer with code 0, as "GetFieldOfFormat" does.
        const TCommandAnswer answer = FModule.Command(c.name);
        EXPECT_EQ(answer.Code, c.code) << '"' << c.name << '"';
        EXPECT_EQ(answer.Answered, c.answered) << '"' << c.name << '"';
    }
    EXPECT_EQ(FModule.RawCommand(nullptr, nullptr).Code, 0);
}

TEST_F(ProcsCalcform, ListsWithoutTheirFiles)
{
    for (const char *name : { "GetFormatsCNN", "GetFormulsCNN" }) {
        // A "Value" sent along must not come back as the answer.
        const TCommandAnswer answer = FModule.Command(name, { { "Value", "ignored" } });
        EXPECT_EQ(answer.Code, 1) << name;
        // The keys are compared as a list, so their order counts too.
        EXPECT_EQ(answer.Keys(), QStringList({ "Value", "result" })) << name;
        EXPECT_EQ(answer.Key("Value"), "") << name;
        EXPECT_EQ(answer.Key("result"), "0") << name;
    }
}

TEST_F(ProcsCalcform, ListsAreReadFromTheDataFolder)
{
    // Windows-1251 on disk; every line comes back ended by CR LF, whatever ended it.
    WriteFile(FormatsFile(), EncodeCp1251(u"<Цена> := [0][,][00];\n\n<Вес> := [0];\r\n\r<Код> := [0]"));
    WriteFile(FormulasFile(), EncodeCp1251(u"<Сумма> := <Цена> * 2;\r\n"));

    const TCommandAnswer formats = FModule.Command("GetFormatsCNN");
    EXPECT_EQ(formats.Code, 1);
    // "-1" stands for a list that was read, "0" for one without a file.
    EXPECT_EQ(formats.Key("result"), "-1");
    EXPECT_EQ(formats.Key("Value"), "<Цена> := [0][,][00];\r\n\r\n<Вес> := [0];\r\n\r\n<Код> := [0]\r\n");

    const TCommandAnswer formulas = FModule.Command("GetFormulsCNN");
    EXPECT_EQ(formulas.Key("result"), "-1");
    EXPECT_EQ(formulas.Key("Value"), "<Сумма> := <Цена> * 2;\r\n");

    // An empty file still counts as read: the result is "-1" although the value is as empty as for
    // a missing file.
    WriteFile(FormatsFile(), "");
    const TCommandAnswer empty = FModule.Command("GetFormatsCNN");
    EXPECT_EQ(empty.Key("result"), "-1");
    EXPECT_EQ(empty.Key("Value"), "");
}

TEST_F(ProcsCalcform, FieldOfFormatAnswersOnlyItsResult)
{
    const TCommandAnswer answer = FModule.Command(
        "GetFieldOfFormat", { { "value", "12,5" }, { "field", "Цена" }, { "formats", "<Цена> := [#0][,][00];" } });
    // The code is 0, the same as for an unknown command; only the answer text tells the two apart.
    EXPECT_EQ(answer.Code, 0);
    EXPECT_EQ(answer.Keys(), QStringList({ "result" }));
    // "[#0]" prints 12 and "[00]" fills the fraction 5 up to 50.
    EXPECT_EQ(answer.Key("result"), "12,50");

    // Without any parameters there is still an answer, with an empty result.
    const TCommandAnswer missing = FModule.Command("GetFieldOfFormat");
    EXPECT_EQ(missing.Code, 0);
    EXPECT_TRUE(missing.Answered);
    EXPECT_EQ(missing.Keys(), QStringList({ "result" }));
    EXPECT_EQ(missing.Key("result"), "");
}

TEST_F(ProcsCalcform, EncoderLifecycle)
{
    EXPECT_EQ(Barcode(), ""); // before "CreateEAN13"

    // The "value" given here loads nothing: the barcode below stays empty until
    // "LoadDefaultEAN13".
    const TCommandAnswer created = FModule.Command("CreateEAN13", { { "value", "1" } });
    EXPECT_EQ(created.Code, 1);
    EXPECT_FALSE(created.Answered);
    EXPECT_EQ(Barcode(), ""); // right after it, with empty tables

    const TCommandAnswer loaded = FModule.Command("LoadDefaultEAN13", { { "value", "1" } });
    EXPECT_EQ(loaded.Code, 1);
    EXPECT_TRUE(loaded.Answered);
    // Answered but empty, unlike "CreateEAN13", which gives no answer at all.
    EXPECT_EQ(loaded.Text, "");
    EXPECT_EQ(Barcode(), "%|0@63HA|SSSYSQ|");

    // Variants other than 1 and 2 leave the tables as they are.
    for (const char *variant : { "0", "3", "-1", "abc", "" })
        EXPECT_EQ(FModule.Command("LoadDefaultEAN13", { { "value", variant } }).Code, 1) << variant;
    EXPECT_EQ(FModule.Command("LoadDefaultEAN13").Code, 1);
    EXPECT_EQ(Barcode(), "%|0@63HA|SSSYSQ|");

    // The parameter's name matches in any letter case as well: the barcode changes to that of
    // variant 2.
    FModule.Command("LoadDefaultEAN13", { { "VALUE", "2" } });
    EXPECT_EQ(Barcode(), "%`@63HA|SSSYSq");

    // A second "CreateEAN13" replaces the encoder with an empty one.
    FModule.Command("CreateEAN13");
    EXPECT_EQ(Barcode(), "");

    // Tables are loaded again, so that the empty barcode after "DestroyEAN13" comes from the
    // destruction and not from tables that were empty anyway.
    FModule.Command("LoadDefaultEAN13", { { "value", "2" } });
    const TCommandAnswer destroyed = FModule.Command("DestroyEAN13");
    EXPECT_EQ(destroyed.Code, 1);
    EXPECT_FALSE(destroyed.Answered);
    EXPECT_EQ(Barcode(), "");
    EXPECT_EQ(FModule.Command("DestroyEAN13").Code, 1); // none held: nothing happens
    // Loading without an encoder reports 1 too but creates none, so the barcode stays empty.
    EXPECT_EQ(FModule.Command("LoadDefaultEAN13", { { "value", "1" } }).Code, 1);
    EXPECT_EQ(Barcode(), "");
}

TEST_F(ProcsCalcform, MalformedParametersReadAsMissing)
{
    // Variant 1 is loaded first: if one of the texts below were read as "value=2", the barcode
    // would change.
    FModule.UseEncoderVariant(1);
    for (const char *params : { "", "\x01", "value=2", "\x01\x04name=value\x05value=2\x02" })
        EXPECT_EQ(FModule.RawCommand("LoadDefaultEAN13", params).Code, 1);
    EXPECT_EQ(Barcode(), "%|0@63HA|SSSYSQ|");
    // Here \x06 stands before the closing \x02 and the text is read. No format is given, so the
    // value 1 comes back as it was sent.
    EXPECT_EQ(FModule.RawCommand("GetFieldOfFormat", "\x01\x04name=value\x05value=1\x06\x02").Key("result"), "1");
}

TEST(ProcsCalcformLists, StatementsAndAppends)
{
    EXPECT_EQ(ListStatement("Цена", "[0][,][00]"), "<Цена> := [0][,][00];");
    EXPECT_EQ(ListStatement("Сумма", "<Цена> * <Кол>"), "<Сумма> := <Цена> * <Кол>;");
    const struct
    {
        const char *name;
        QString memo;
        QString appended;
    } cases[] = {
        { "empty memo", "", "<A> := 1;\n\n\n" },
        { "ends with a line break", "<B> := 2;\n", "<B> := 2;\n<A> := 1;\n\n\n" },
        // The statement never joins the last line.
        { "no final line break", "<B> := 2;", "<B> := 2;\n<A> := 1;\n\n\n" },
        { "after an added one", "<B> := 2;\n\n\n", "<B> := 2;\n\n\n<A> := 1;\n\n\n" },
    };
    // The memo's line breaks are plain "\n". One is put before the statement only if the memo is
    // not empty and does not end with one; three follow it, which leaves two blank lines.
    for (const auto &c : cases)
        EXPECT_EQ(AppendStatementLine(c.memo, "<A> := 1;"), c.appended) << c.name;
}

TEST(ProcsCalcformLists, ColumnListLeavesOutTheMarkColumn)
{
    for (const char *mark : { "NAME", "name", "Name" }) {
        // The mark column stands in the middle, so the test also shows that the columns after it
        // keep their order. Having 0 rows does not matter to a list of columns.
        TFakeGridRecord grid({ "FIELD1", mark, "FIELD2", "FIELD3" }, { "Товар", "NAME", "Цена", "Цена за кг" }, 0);
        EXPECT_EQ(GridColumnList(grid.Record()), QStringList({ "Товар", "Цена", "Цена за кг" })) << mark;
    }
    // Only the field name counts: a column titled NAME over another field stays.
    TFakeGridRecord titled({ "FIELD1", "NAMES" }, { "NAME", "Имена" }, 0);
    EXPECT_EQ(GridColumnList(titled.Record()), QStringList({ "NAME", "Имена" }));
    EXPECT_EQ(GridColumnList(nullptr), QStringList());
}

TEST_F(ProcsCalcform, FormulaListIsWrittenOnOkInWindows1251)
{
    WriteFile(FormulasFile(), EncodeCp1251(u"<Сумма> := <Цена> * <Кол>;\r\n"));
    QString title;
    QString shown;
    // The handler runs while the command waits, so title and shown are filled by the time the
    // answer is there.
    const TCommandAnswer answer = RunList("setformulscnn", [&](QDialog *dialog) {
        title = dialog->windowTitle();
        shown = MemoText(dialog, "mformuli");
        // The code page has the euro sign; it lacks the ideograph, which becomes "?".
        SetMemoText(dialog, "mformuli", "<Сумма> := <Цена> * <Кол>;\n<Евро> := <Цена> / 90; € 日");
        Click(dialog, "OKBtn");
    });
    EXPECT_EQ(title, "Формулы для расчета столбцов");
    EXPECT_EQ(shown, "<Сумма> := <Цена> * <Кол>;\n");
    EXPECT_EQ(answer.Code, 1);
    EXPECT_EQ(answer.Keys(), QStringList({ "Value", "result" }));
    EXPECT_EQ(answer.Key("result"), "-1");
    // What the memo holds with "\n" is written with CR LF, and the last line gets an ending that
    // it lacked in the memo.
    const QString written = "<Сумма> := <Цена> * <Кол>;\r\n<Евро> := <Цена> / 90; € ?\r\n";
    EXPECT_EQ(answer.Key("Value"), written);
    EXPECT_EQ(FileBytes(FormulasFile()), EncodeCp1251(written));
    // Checks the raw bytes without help from EncodeCp1251, on which the line above relies: the
    // euro sign is 0x88 in Windows-1251, then a space, "?", CR and LF make five bytes.
    EXPECT_EQ(FileBytes(FormulasFile()).right(5), QByteArray("\x88 ?\r\n"));
    EXPECT_EQ(FModule.Command("GetFormulsCNN").Key("Value"), written);
}

TEST_F(ProcsCalcform, ListClosedWithoutOkLeavesTheFile)
{
    const QByteArray bytes = EncodeCp1251(u"<Цена> := [0];\r\n");
    WriteFile(FormatsFile(), bytes);
    WriteFile(FormulasFile(), bytes);
    const struct
    {
        const char *command;
        QStringList keys;
    } cases[] = {
        { "SetFormatsCNN", { "Value", "result" } },
        { "SetFormatsCNNFile", { "result", "Value" } },
        { "SetFormulsCNN", { "Value", "result" } },
    };
    for (const auto &c : cases) {
        const TCommandAnswer answer = RunList(c.command, [](QDialog *dialog) {
            // findChild returns null quietly when the dialog has no "mformati"; Control would
            // report a failure for the formula list, which has "mformuli" instead.
            SetMemoText(dialog, dialog->findChild<QPlainTextEdit *>("mformati") ? "mformati" : "mformuli", "changed");
            Click(dialog, "CancelBtn");
        });
        EXPECT_EQ(answer.Code, 1) << c.command;
        EXPECT_EQ(answer.Keys(), c.keys) << c.command;
        // Cancelling is still an answered command with code 1; only the result "0" tells it from a
        // saved list.
        EXPECT_EQ(answer.Key("result"), "0") << c.command;
        EXPECT_EQ(answer.Key("Value"), "") << c.command;
    }
    EXPECT_EQ(FileBytes(FormatsFile()), bytes);
    EXPECT_EQ(FileBytes(FormulasFile()), bytes);
}

TEST_F(ProcsCalcform, SavedListsAnswerInTheirKeyOrder)
{
    for (const char *command : { "SetFormatsCNN", "SetFormatsCNNFile" }) {
        const TCommandAnswer answer = RunList(command, [](QDialog *dialog) {
            SetMemoText(dialog, "mformati", "<A> := [0];");
            Click(dialog, "OKBtn");
        });
        EXPECT_EQ(answer.Code, 1) << command;
        // "SetFormatsCNNFile" answers the same two keys as "SetFormatsCNN" but in the opposite
        // order.
        EXPECT_EQ(answer.Keys(), QStringList(command == QStringLiteral("SetFormatsCNN")
                                                 ? QStringList { "Value", "result" }
                                                 : QStringList { "result", "Value" }))
            << command;
        EXPECT_EQ(answer.Key("result"), "-1") << command;
        EXPECT_EQ(answer.Key("Value"), "<A> := [0];\r\n") << command;
    }
    EXPECT_EQ(FileBytes(FormatsFile()), "<A> := [0];\r\n");
}

TEST_F(ProcsCalcform, UnwritableListAnswersNothing)
{
    const QByteArray bytes = EncodeCp1251(u"<Цена> := [0];\r\n");
    WriteFile(FormatsFile(), bytes);
    // Read-only permissions let the list be read into the dialog but make saving it fail.
    ASSERT_TRUE(QFile::setPermissions(FormatsFile(), QFile::ReadOwner | QFile::ReadGroup | QFile::ReadOther));
    TShownBox box;
    const TCommandAnswer answer = RunList("SetFormatsCNN", [&](QDialog *dialog) {
        SetMemoText(dialog, "mformati", "<Цена> := [00];");
        // Set just before the click, because the message box opens while "OKBtn" is being handled,
        // inside the list's own dialog.
        AnswerNextBox(box);
        Click(dialog, "OKBtn");
    });
    // Made writable again so that later tests can write their own list.
    QFile::setPermissions(FormatsFile(), QFile::ReadOwner | QFile::WriteOwner);
    // A failed save gives code 0 and no answer, unlike cancelling, which gives code 1 and the
    // result "0".
    EXPECT_EQ(answer.Code, 0);
    EXPECT_FALSE(answer.Answered);
    EXPECT_EQ(FileBytes(FormatsFile()), bytes);
    // The user is told that the list was not kept.
    EXPECT_TRUE(box.Shown);
    EXPECT_EQ(box.Caption, "Внимание!");
    EXPECT_EQ(box.Text, "Не удалось сохранить изменения!");
}

TEST_F(ProcsCalcform, FieldListOffersExactlyItsNamesAndNoOwner)
{
    QWidget host;
    host.show();
    FModule.SyncApp(intptr_t(host.winId()));
    QStringList offered;
    // Starts as the host, so the null expected below can only come from the dialog's own parent.
    QWidget *owner = &host;
    const TCommandAnswer answer = RunList("SetFormatsCNNFile", [&](QDialog *dialog) {
        owner = dialog->parentWidget();
        offered = OfferedColumns(dialog);
        Click(dialog, "CancelBtn");
    });
    EXPECT_EQ(answer.Code, 1);
    // A final line break adds no name.
    EXPECT_EQ(offered, QStringList({ "A", "B", "C" }));
    EXPECT_EQ(owner, nullptr);

    // The grid's list has the host's window as owner and its columns but the mark.
    FModule.SyncApp(intptr_t(host.winId()));
    // Emptied so that the names from the first list cannot pass for those of the second.
    offered.clear();
    RunList("SetFormatsCNN", [&](QDialog *dialog) {
        owner = dialog->parentWidget();
        offered = OfferedColumns(dialog);
        Click(dialog, "CancelBtn");
    });
    EXPECT_EQ(offered, QStringList({ "Цена", "Кол" }));
    EXPECT_EQ(owner, &host);
    // Takes the handle back before host is destroyed at the end of the test.
    FModule.SyncApp(0);
}

TEST_F(ProcsCalcform, GridAddressIsCheckedBeforeUse)
{
    TFakeGridRecord wrongMagic({ "NAME" }, { "NAME" }, 1);
    // Flipping one bit is enough to make the mark differ from kDBGridRecordMagic.
    wrongMagic.MutableRecord().Magic ^= 1;
    TFakeGridRecord tooSmall({ "NAME" }, { "NAME" }, 1);
    // 8 bytes cannot hold the record with its context and callbacks, so the size alone must have
    // it refused.
    tooSmall.MutableRecord().Size = 8;
    for (const char *command : { "SetFormatsCNN", "SetFormulsCNN" }) {
        for (const TFakeGridRecord *grid : { &wrongMagic, &tooSmall }) {
            // If a dialog did open, the guard would reject it, so the command could return and the
            // test fail instead of waiting for a user.
            TNoDialogGuard guard;
            const TCommandAnswer answer = FModule.Command(command, { { "DBGrid", Address(grid->Record()) } });
            EXPECT_EQ(answer.Code, 0) << command;
            EXPECT_FALSE(answer.Answered) << command;
            EXPECT_FALSE(guard.Opened) << command;
            // No callback that logs was reached; the column callbacks leave no entry in Calls.
            EXPECT_TRUE(grid->Calls.isEmpty()) << command;
        }
    }
    // No grid at all (0, missing, not a number): the lists open with no columns.
    for (const char *none : { "0", "", "abc" }) {
        QStringList offered { "(not opened)" };
        OnNextModalDialog([&](QDialog *dialog) {
            offered = OfferedColumns(dialog);
            Click(dialog, "CancelBtn");
        });
        const TCommandAnswer answer = FModule.Command("SetFormulsCNN", { { "DBGrid", none } });
        EXPECT_EQ(answer.Code, 1) << none;
        // An empty list means that the editor opened and offered nothing; had it not opened, the
        // placeholder would still be there.
        EXPECT_EQ(offered, QStringList()) << none;
    }
}
