// The spreadsheet plug-in loaded as the main library loads it, its commands called as
// the library calls them.
#include "foundation/LibValuesInString.h"
#include "foundation/ModuleExports.h"
#include "tests/support/ModalDialog.h"
#include "tests/support/QStringPrinter.h"
#include "tests/support/TestHome.h"

#include <QDir>
#include <QFile>
#include <QMessageBox>
#include <QTest>

#include <gtest/gtest.h>

#include <dlfcn.h>

namespace {

// Loads the plug-in with dlopen for each test and calls its commands through the one export
// "InputOutputStr". Command() packs the keys into a UTF-8 text set, makes the call and keeps the
// result both as raw text and as a parsed set, which Result() then reads by key. A later Command()
// replaces both. The tests cover the listing of template workbooks and the warning shown when a
// workbook to import does not exist.
class SheetbridgeTest : public testing::Test
{
protected:
    void SetUp() override
    {
        // RTLD_NOW resolves the symbols here, so an unresolved one fails the load with a dlerror
        // text instead of breaking a later call. RTLD_LOCAL keeps the plug-in's symbols from
        // serving other modules.
        FHandle = dlopen(ORNAVIK_BIN_DIR "/Sheetbridge.so", RTLD_NOW | RTLD_LOCAL);
        ASSERT_NE(FHandle, nullptr) << dlerror();
        FInputOutputStr = reinterpret_cast<TInputOutputStrProc>(dlsym(FHandle, "InputOutputStr"));
        ASSERT_NE(FInputOutputStr, nullptr);
    }
    void TearDown() override
    {
        // TearDown also runs after a failed SetUp, when the handle may be null.
        if (FHandle)
            dlclose(FHandle);
    }

    // The answer; the result text is kept (empty when untouched).
    int32_t Command(const char *name, std::initializer_list<std::pair<const char *, QString>> keys)
    {
        TStringSet set;
        for (const auto &[key, value] : keys)
            set.FindOrAdd(QString::fromLatin1(key))->SetValue(value);
        // Preset because a command may leave the pointer untouched; the conversions below then
        // read an empty text.
        const char *result = "";
        const int32_t answer = FInputOutputStr(name, set.GetTextUtf8().constData(), &result);
        LastResultText = QString::fromUtf8(result);
        LastResult.SetTextUtf8(result);
        return answer;
    }

    // A key of the last result text.
    QString Result(const char *key) const
    {
        const TFieldStr *field = LastResult.Find(QString::fromLatin1(key));
        // The marker tells an absent key from one that holds an empty value.
        return field ? field->GetValue() : QStringLiteral("<missing>");
    }

    QString LastResultText;
    TStringSet LastResult;
    // A member, so the address handed over as text stays valid for the whole test.
    TMassProc Host {};

private:
    void *FHandle = nullptr;
    TInputOutputStrProc FInputOutputStr = nullptr;
};

TEST_F(SheetbridgeTest, TheTemplateListHoldsTheWorkbooksOfTheFolderByName)
{
    const QString folder = TestHomePath("templates");
    // A folder with a workbook's name, which the list must leave out.
    QDir().mkpath(folder + "/folder.xlsx");
    for (const char *name : { "b.xlsx", "A.XLS", "c.xlsm", "d.docx", "e.Xlsx", "f.xls.txt" }) {
        QFile file(folder + "/" + name);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    }
    for (const QString &source : { folder, folder + "/", folder + "///" }) {
        EXPECT_EQ(Command("GetListLabelTemplateLast", { { "source", source } }), 1) << qPrintable(source);
        // The extension matches in any letter case. "c.xlsm", "d.docx" and "f.xls.txt" are left
        // out, the last because only its final extension counts.
        EXPECT_EQ(Result("result"), "A.XLS\nb.xlsx\ne.Xlsx") << qPrintable(source);
    }
    // The command name is accepted in lower case too. A folder that does not exist is answered
    // with 1 and an empty list, an empty source with 0 and no result text.
    EXPECT_EQ(Command("getlistlabeltemplatelast", { { "source", TestHomePath("no such folder") } }), 1);
    EXPECT_EQ(Result("result"), "");
    EXPECT_EQ(Command("GetListLabelTemplateLast", { { "source", "" } }), 0);
    EXPECT_EQ(LastResultText, "");
}

TEST_F(SheetbridgeTest, AnImportOfAMissingWorkbookWarnsAndEnds)
{
    const QString missing = TestHomePath("no such book.xlsx");
    // The record's address travels as a decimal number in a text key.
    const QString host = QString::number(reinterpret_cast<intptr_t>(&Host));
    struct
    {
        const char *Command;
        std::initializer_list<std::pair<const char *, QString>> Keys;
        bool KeyedAnswer; // else an empty result text
    } cases[] = {
        { "ImportXlsEx", { { "filename", missing }, { "MassProc", host } }, false },
        { "ImportXlsExString", { { "filename", missing }, { "fieldsName", "Товар" } }, true },
    };
    for (const auto &c : cases) {
        QString text, caption;
        QMessageBox::Icon icon = QMessageBox::NoIcon;
        // Registered before the command, since the modal box holds the command up until accept()
        // closes it. The texts are copied out here because the box is checked after the call.
        OnNextModalDialog([&](QDialog *dialog) {
            auto *box = qobject_cast<QMessageBox *>(dialog);
            ASSERT_NE(box, nullptr);
            text = box->text();
            caption = box->windowTitle();
            icon = box->icon();
            box->accept();
        });
        EXPECT_EQ(Command(c.Command, c.Keys), 1) << c.Command;
        EXPECT_EQ(text, QString::fromUtf8("Файл не найден (") + missing + ")") << c.Command;
        EXPECT_EQ(caption, QString::fromUtf8("Внимание!"));
        EXPECT_EQ(icon, QMessageBox::Warning);
        if (c.KeyedAnswer) {
            EXPECT_EQ(Result("OutPutText"), "");
            // The failure shows in the "result" key; the command's own answer is 1 in both cases.
            EXPECT_EQ(Result("result"), "-1");
        } else {
            EXPECT_EQ(LastResultText, "");
        }
    }
}

} // namespace
