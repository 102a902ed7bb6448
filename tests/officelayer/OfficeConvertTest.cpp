/*
 * Tests converting and printing office documents by way of an office program. Templates are built
 * through a shared office session, converted to the older format and back, and opened again to see
 * whether frames, tables, named ranges and properties survived. For failures, time limits and
 * printing, a shell script stands in for the office and notes its arguments. The choice of program
 * and the source of printers outlive a test, so the fixture resets them, and each test works in a
 * folder of its own name.
 */
#include "platform/office/OfficeConvert.h"
#include "tests/officelayer/SharedOffice.h"
#include "tests/support/OfficeProcesses.h"
#include "tests/support/QStringPrinter.h"
#include "tests/support/TestHome.h"

#include <com/sun/star/awt/Size.hpp>
#include <com/sun/star/beans/PropertyAttribute.hpp>
#include <com/sun/star/beans/XPropertyContainer.hpp>
#include <com/sun/star/beans/XPropertySet.hpp>
#include <com/sun/star/container/XIndexAccess.hpp>
#include <com/sun/star/document/XDocumentPropertiesSupplier.hpp>
#include <com/sun/star/drawing/XShape.hpp>
#include <com/sun/star/lang/XMultiServiceFactory.hpp>
#include <com/sun/star/sheet/XNamedRanges.hpp>
#include <com/sun/star/sheet/XSpreadsheetDocument.hpp>
#include <com/sun/star/table/CellAddress.hpp>
#include <com/sun/star/text/TextContentAnchorType.hpp>
#include <com/sun/star/text/XText.hpp>
#include <com/sun/star/text/XTextDocument.hpp>
#include <com/sun/star/text/XTextFrame.hpp>
#include <com/sun/star/text/XTextTable.hpp>

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>

#include <gtest/gtest.h>

using namespace com::sun::star;

namespace {

// The order counts: the template gives these properties the values 1 to 6 in turn, and the test
// expects the same row back.
const char *const kLabelProperties[] = { "cell_left",   "cell_top",       "cell_width",
                                         "cell_height", "cell_delta_hor", "cell_delta_ver" };

class OfficeConvertTest : public testing::Test
{
protected:
    void SetUp() override
    {
        // Back to the default program, both before and after a test: an ASSERT that ends a test
        // early would otherwise leave the script in use for the next one.
        SetOfficeProgram(QString());
        // The test's name makes the folder, which keeps files and process searches of different
        // tests apart.
        Folder = TestHomePath(QString::fromLatin1(testing::UnitTest::GetInstance()->current_test_info()->name()));
        QDir().mkpath(Folder);
    }
    void TearDown() override
    {
        SetOfficeProgram(QString());
        TOfficeConvert::SetPrinterSource(nullptr);
    }

    QString Path(const QString &name) const { return Folder + '/' + name; }

    // A template as the print job gets it: a marker in the body, one in a text frame and
    // a table.
    void MakeTextTemplate(const QString &path)
    {
        TOfficeSession &office = SharedOffice();
        const uno::Reference<lang::XComponent> document = office.NewDocument(TOfficeDocumentKind::Text, false);
        // A failed ASSERT leaves this helper, not the test that called it; the test then runs on
        // to its conversion.
        ASSERT_TRUE(document.is());
        uno::Reference<text::XTextDocument> textDocument(document, uno::UNO_QUERY_THROW);
        const uno::Reference<text::XText> body = textDocument->getText();
        // Done first, because it replaces the whole text of the body, including what had been
        // inserted before.
        body->setString(ToUno(QString::fromUtf8("Цена: <Цена>")));
        uno::Reference<lang::XMultiServiceFactory> factory(document, uno::UNO_QUERY_THROW);
        uno::Reference<text::XTextFrame> frame(factory->createInstance("com.sun.star.text.TextFrame"),
                                               uno::UNO_QUERY_THROW);
        // The size is in hundredths of a millimetre: 50 by 30 mm.
        uno::Reference<drawing::XShape>(frame, uno::UNO_QUERY_THROW)->setSize(awt::Size(5000, 3000));
        uno::Reference<beans::XPropertySet>(frame, uno::UNO_QUERY_THROW)
            ->setPropertyValue("AnchorType", uno::Any(text::TextContentAnchorType_AT_PARAGRAPH));
        body->insertTextContent(body->getEnd(), uno::Reference<text::XTextContent>(frame, uno::UNO_QUERY_THROW), false);
        frame->getText()->setString(ToUno(QString::fromUtf8("<Товар> ###f&")));
        uno::Reference<text::XTextTable> table(factory->createInstance("com.sun.star.text.TextTable"),
                                               uno::UNO_QUERY_THROW);
        // The rows and columns have to be set before the table is inserted.
        table->initialize(2, 2);
        body->insertTextContent(body->getEnd(), uno::Reference<text::XTextContent>(table, uno::UNO_QUERY_THROW), false);
        ASSERT_TRUE(office.StoreDocument(document, path));
        office.CloseDocument(document);
    }

    // A spreadsheet template: its label range and the six label properties.
    void MakeSheetTemplate(const QString &path)
    {
        TOfficeSession &office = SharedOffice();
        const uno::Reference<lang::XComponent> document = office.NewDocument(TOfficeDocumentKind::Spreadsheet, false);
        ASSERT_TRUE(document.is());
        uno::Reference<beans::XPropertySet> settings(document, uno::UNO_QUERY_THROW);
        uno::Reference<sheet::XNamedRanges> names(settings->getPropertyValue("NamedRanges"), uno::UNO_QUERY_THROW);
        // The address is sheet 0, column 1, row 1, that is B2, the base for relative references.
        // All parts of this range are absolute, so the base does not change what it covers.
        names->addNewByName("cell_0", "$Sheet1.$B$2:$C$4", table::CellAddress(0, 1, 1), 0);
        uno::Reference<document::XDocumentPropertiesSupplier> supplier(document, uno::UNO_QUERY_THROW);
        uno::Reference<beans::XPropertyContainer> properties =
            supplier->getDocumentProperties()->getUserDefinedProperties();
        // Counts up as the properties are added, so cell_left gets 1 and cell_delta_ver gets 6.
        // Different values would show two properties swapped.
        double value = 1;
        for (const char *name : kLabelProperties)
            properties->addProperty(rtl::OUString::createFromAscii(name), beans::PropertyAttribute::REMOVABLE,
                                    uno::Any(value++));
        ASSERT_TRUE(office.StoreDocument(document, path));
        office.CloseDocument(document);
    }

    QString Folder;
    // The fixture is built anew for each test, so a time limit set in one does not carry over.
    TOfficeConvert Convert { SharedOfficeRoot() };
};

TEST_F(OfficeConvertTest, TextTemplatesKeepTheirFrameTableAndMarkersBothWays)
{
    MakeTextTemplate(Path("template.docx"));
    ASSERT_TRUE(Convert.Convert(Path("template.docx"), Path("template.doc"))) << Convert.LastError().toStdString();
    // Starts from the result of the first conversion, so whatever the older format lost is missing
    // here as well.
    ASSERT_TRUE(Convert.Convert(Path("template.doc"), Path("again.docx"))) << Convert.LastError().toStdString();
    // The working folders of a conversion must be gone. Their names begin with a dot, so the
    // search has to ask for hidden entries.
    EXPECT_TRUE(QDir(Folder).entryList({ ".ornavik-convert-*" }, QDir::AllEntries | QDir::Hidden).isEmpty());
    for (const char *name : { "template.doc", "again.docx" }) {
        const uno::Reference<lang::XComponent> document = SharedOffice().OpenDocument(Path(name), false);
        ASSERT_TRUE(document.is()) << name;
        EXPECT_TRUE(BodyText(document).contains(QString::fromUtf8("Цена: <Цена>"))) << name;
        // The text must still be in a frame of its own, not merely somewhere in the document.
        EXPECT_EQ(FrameTexts(document), QStringList { QString::fromUtf8("<Товар> ###f&") }) << name;
        EXPECT_EQ(TableCount(document), 1) << name;
        SharedOffice().CloseDocument(document);
    }
}

TEST_F(OfficeConvertTest, WorkbooksKeepTheLabelRangeAndTheSixPropertiesBothWays)
{
    MakeSheetTemplate(Path("labels.xlsx"));
    ASSERT_TRUE(Convert.Convert(Path("labels.xlsx"), Path("labels.xls"))) << Convert.LastError().toStdString();
    ASSERT_TRUE(Convert.Convert(Path("labels.xls"), Path("again.xlsx"))) << Convert.LastError().toStdString();
    for (const char *name : { "labels.xls", "again.xlsx" }) {
        const uno::Reference<lang::XComponent> document = SharedOffice().OpenDocument(Path(name), false);
        ASSERT_TRUE(document.is()) << name;
        uno::Reference<beans::XPropertySet> settings(document, uno::UNO_QUERY_THROW);
        uno::Reference<sheet::XNamedRanges> names(settings->getPropertyValue("NamedRanges"), uno::UNO_QUERY_THROW);
        // The older format has to keep the range under its name.
        EXPECT_TRUE(names->hasByName("cell_0")) << name;
        uno::Reference<document::XDocumentPropertiesSupplier> supplier(document, uno::UNO_QUERY_THROW);
        uno::Reference<beans::XPropertySet> properties(supplier->getDocumentProperties()->getUserDefinedProperties(),
                                                       uno::UNO_QUERY_THROW);
        double expected = 1;
        for (const char *property : kLabelProperties) {
            // Reset for each property: extracting leaves the variable alone when the type does not
            // fit, and 0 is none of the expected values.
            double value = 0;
            properties->getPropertyValue(rtl::OUString::createFromAscii(property)) >>= value;
            EXPECT_EQ(value, expected++) << name << " " << property;
        }
        SharedOffice().CloseDocument(document);
    }
}

TEST_F(OfficeConvertTest, AnyFileNameConvertsAsItStands)
{
    MakeTextTemplate(Path("plain.docx"));
    // Names that would be taken for options, end a quoted string or run a command if they were
    // passed through a shell or not told apart from switches.
    for (const char *name : { "-p name with blanks", "quote ' and \" quote", "$(touch x) `y`", "--convert-to" }) {
        const QString source = Path(QString::fromUtf8(name) + ".docx");
        ASSERT_TRUE(QFile::copy(Path("plain.docx"), source));
        const QString target = Path(QString::fromUtf8(name) + ".doc");
        EXPECT_TRUE(Convert.Convert(source, target)) << name << ": " << Convert.LastError().toStdString();
        EXPECT_TRUE(QFileInfo(target).size() > 0) << name;
    }
    // A file of this name would mean that a shell had run the "touch x" in one of the names.
    EXPECT_FALSE(QFile::exists(Path("x")));
    // A relative name is taken in the current folder, never as an option.
    const QString current = QDir::currentPath();
    // The current folder belongs to the whole process. The conversion is checked with EXPECT,
    // which does not leave the test, so the line that sets the folder back runs even after a
    // failure.
    QDir::setCurrent(Folder);
    EXPECT_TRUE(Convert.Convert("-p name with blanks.docx", "-relative.pdf")) << Convert.LastError().toStdString();
    QDir::setCurrent(current);
    QFile pdf(Path("-relative.pdf"));
    ASSERT_TRUE(pdf.open(QIODevice::ReadOnly));
    // A PDF begins with these five bytes, so the file is the converted document and not just one
    // of that name.
    EXPECT_TRUE(pdf.read(5) == "%PDF-");
}

TEST_F(OfficeConvertTest, ConvertingADocumentRunsNoneOfItsMacros)
{
    const QString marker = Path("macro-ran.txt");
    MakeMacroDocument(SharedOffice(), Path("macro.odt"), marker);
    EXPECT_TRUE(Convert.Convert(Path("macro.odt"), Path("macro.docx"))) << Convert.LastError().toStdString();
    // The result has to exist, or a conversion that did nothing would pass as one that ran no
    // macro.
    EXPECT_TRUE(QFile::exists(Path("macro.docx")));
    EXPECT_FALSE(QFile::exists(marker));
}

// A stand-in office that notes its arguments, one a line, and then does what the
// script says.
QString FakeOffice(const QString &folder, const QByteArray &then)
{
    // The script adds to its list of arguments instead of starting it afresh, so several runs pile
    // up in one file. Quoting "$@" keeps an argument with blanks on one line.
    const QString path = folder + "/fake-office";
    WriteTestFile(path,
                  "#!/bin/sh\nfor a in \"$@\"; do printf '%s\\n' \"$a\"; done >> \"" + QFile::encodeName(folder) +
                      "/arguments\"\n" + then + "\n");
    // The script is started as a program, so it needs the right to run.
    QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    return path;
}

QStringList Lines(const QString &path)
{
    QFile file(path);
    // A missing file gives an empty list, the same as a file without lines.
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return QString::fromUtf8(file.readAll()).split('\n', Qt::SkipEmptyParts);
}

TEST_F(OfficeConvertTest, AFailedOrLateRunLeavesTheTargetAsItWasAndNoProcess)
{
    ASSERT_TRUE(WriteTestFile(Path("source.docx"), "not looked at"));
    // The old content shows later whether a failed run touched the target.
    ASSERT_TRUE(WriteTestFile(Path("target.pdf"), "old"));
    struct Case
    {
        // An exit code of 0 without a result file has to count as a failure too. The hanging
        // script starts a child and waits for it, so ending the run concerns more than one
        // process. The last script asks to be started again each time, so the repeats need an end.
        const char *name;
        const char *script;
    } cases[] = {
        { "fails", "exit 3" },
        { "gives no result", "exit 0" },
        { "hangs", "sleep 60 & wait" },
        { "asks again and again", "exit 81" },
    };
    for (const Case &c : cases) {
        SetOfficeProgram(FakeOffice(Folder, c.script));
        // The limit is in milliseconds. The bound of ten seconds below leaves room for stopping
        // the processes, yet is far below the sixty that the script sleeps.
        Convert.SetTimeLimit(1500);
        QElapsedTimer clock;
        clock.start();
        EXPECT_FALSE(Convert.Convert(Path("source.docx"), Path("target.pdf"))) << c.name;
        EXPECT_LT(clock.elapsed(), 10000) << c.name;
        EXPECT_FALSE(Convert.LastError().isEmpty()) << c.name;
        QFile target(Path("target.pdf"));
        ASSERT_TRUE(target.open(QIODevice::ReadOnly));
        // A result may replace the target only after a successful run.
        EXPECT_EQ(target.readAll(), "old") << c.name;
        EXPECT_TRUE(ProcessesNaming(Folder).isEmpty()) << c.name;
    }
    SetOfficeProgram(Path("missing-office"));
    EXPECT_FALSE(Convert.Convert(Path("source.docx"), Path("target.pdf")));
    // Back to the default program, so that the next two failures come from the missing source and
    // the unknown ending, not from the missing program.
    SetOfficeProgram(QString());
    EXPECT_FALSE(Convert.Convert(Path("missing.docx"), Path("target.pdf")));
    EXPECT_FALSE(Convert.Convert(Path("source.docx"), Path("target.unknown")));
}

TEST_F(OfficeConvertTest, PrintsOnlyOnAPrinterThatExists)
{
    ASSERT_TRUE(WriteTestFile(Path("-labels.docx"), "x"));
    // Printing leaves no file to look for, so an exit code of 0 is enough for success here.
    SetOfficeProgram(FakeOffice(Folder, "exit 0"));
    const QString arguments = Path("arguments");

    TOfficeConvert::SetPrinterSource([] { return QStringList(); });
    EXPECT_FALSE(Convert.Print(Path("-labels.docx")));
    EXPECT_FALSE(Convert.LastError().isEmpty());
    // The script writes this file whenever it runs. Its absence proves that the printers were
    // checked before any program was started.
    EXPECT_FALSE(QFile::exists(arguments));

    TOfficeConvert::SetPrinterSource([] { return QStringList { "Shop printer", "Office" }; });
    // A printer that is not in the list is refused; the job does not go to another one instead.
    EXPECT_FALSE(Convert.Print(Path("-labels.docx"), "Elsewhere"));
    EXPECT_FALSE(QFile::exists(arguments));

    const QString current = QDir::currentPath();
    // A relative name with a leading dash is the hard case: it must reach the program as a full
    // path, or it would read as an option.
    QDir::setCurrent(Folder);
    EXPECT_TRUE(Convert.Print("-labels.docx")) << Convert.LastError().toStdString();
    QDir::setCurrent(current);
    QStringList lines = Lines(arguments);
    ASSERT_GE(lines.size(), 2);
    // Looks at the end of the list, where the command and the file must stand next to each other.
    // Without a printer's name the job goes out with "-p".
    EXPECT_EQ(lines.mid(lines.size() - 2), QStringList({ "-p", Path("-labels.docx") }));
    EXPECT_TRUE(lines.contains("--headless"));
    // The script appends, so the lines of the first job are removed before the second.
    QFile::remove(arguments);

    EXPECT_TRUE(Convert.Print(Path("-labels.docx"), "Office")) << Convert.LastError().toStdString();
    lines = Lines(arguments);
    ASSERT_GE(lines.size(), 3);
    // With a name the switch is "--pt", followed by the printer and then the file; the order
    // matters to the program.
    EXPECT_EQ(lines.mid(lines.size() - 3), QStringList({ "--pt", "Office", Path("-labels.docx") }));
    // A known printer does not help when the document is missing.
    EXPECT_FALSE(Convert.Print(Path("missing.docx"), "Office"));
}

} // namespace
