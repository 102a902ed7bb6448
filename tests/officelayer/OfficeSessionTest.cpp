#include "platform/office/OfficeSession.h"
#include "platform/office/OfficeProfile.h"
#include "tests/officelayer/SharedOffice.h"
#include "tests/support/OfficeProcesses.h"
#include "tests/support/QStringPrinter.h"
#include "tests/support/RecordingLauncher.h"
#include "tests/support/TestHome.h"

#include <com/sun/star/text/XTextDocument.hpp>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QThread>

#include <gtest/gtest.h>

#include <dlfcn.h>
#include <signal.h>

using namespace com::sun::star;

namespace {

void SetDocumentText(const uno::Reference<lang::XComponent> &document, const QString &value)
{
    uno::Reference<text::XTextDocument>(document, uno::UNO_QUERY_THROW)->getText()->setString(ToUno(value));
}

// The program's one office: every test works in its own folder.
class OfficeSessionTest : public testing::Test
{
protected:
    void SetUp() override
    {
        SetOfficeProgram(QString());
        Folder = TestHomePath(QString::fromLatin1(testing::UnitTest::GetInstance()->current_test_info()->name()));
        QDir().mkpath(Folder);
        ASSERT_TRUE(Session->Start());
    }

    QString Path(const QString &name) const { return Folder + '/' + name; }

    TOfficeSession *Session = &SharedOffice();
    const QString Root = SharedOfficeRoot();
    QString Folder;
};

TEST_F(OfficeSessionTest, RunsOurOwnOfficeOnASeededPrivateProfile)
{
    EXPECT_TRUE(Session->IsRunning());
    EXPECT_TRUE(Session->IsHeadless());
    EXPECT_GT(Session->ProcessId(), 0);
    EXPECT_EQ(QFileInfo(Session->ProfileFolder()).absolutePath(), QFileInfo(Root).canonicalFilePath());
    QFile settings(Session->ProfileFolder() + "/user/registrymodifications.xcu");
    ASSERT_TRUE(settings.open(QIODevice::ReadOnly));
    const QByteArray text = settings.readAll();
    EXPECT_TRUE(text.contains("<prop oor:name=\"MacroSecurityLevel\" oor:op=\"fuse\"><value>3</value>"));
    EXPECT_TRUE(text.contains("<prop oor:name=\"DisableMacrosExecution\" oor:op=\"fuse\"><value>true</value>"));
    EXPECT_EQ(ProcessesNaming(Root), QList<qint64>({ Session->ProcessId() }));
}

TEST_F(OfficeSessionTest, StoresInTheFormatOfTheExtensionAndReadsItBack)
{
    const uno::Reference<lang::XComponent> document = Session->NewDocument(TOfficeDocumentKind::Text, false);
    ASSERT_TRUE(document.is());
    SetDocumentText(document, QString::fromUtf8("Цена <Цена>"));
    EXPECT_EQ(Session->Documents().size(), 1);
    for (const char *name : { "tag.docx", "tag.DOC", "tag.odt", "name with blanks 'and' quotes.docx" })
        EXPECT_TRUE(Session->StoreDocument(document, Path(name))) << name;
    EXPECT_TRUE(Session->StoreDocument(document, Path("tag.pdf")));
    EXPECT_FALSE(Session->StoreDocument(document, Path("tag.unknown")));
    EXPECT_FALSE(QFile::exists(Path("tag.unknown")));
    EXPECT_TRUE(Session->CloseDocument(document));
    EXPECT_TRUE(Session->Documents().isEmpty());

    QFile pdf(Path("tag.pdf"));
    ASSERT_TRUE(pdf.open(QIODevice::ReadOnly));
    EXPECT_TRUE(pdf.read(5) == "%PDF-");
    for (const char *name : { "tag.docx", "tag.DOC", "tag.odt", "name with blanks 'and' quotes.docx" }) {
        const uno::Reference<lang::XComponent> again = Session->OpenDocument(Path(name), false);
        ASSERT_TRUE(again.is()) << name;
        EXPECT_EQ(BodyText(again), QString::fromUtf8("Цена <Цена>")) << name;
        EXPECT_TRUE(Session->CloseDocument(again));
    }
    EXPECT_FALSE(Session->OpenDocument(Path("missing.docx"), false).is());
}

TEST_F(OfficeSessionTest, KnowsSpreadsheetsFromTextDocuments)
{
    const uno::Reference<lang::XComponent> workbook = Session->NewDocument(TOfficeDocumentKind::Spreadsheet, false);
    ASSERT_TRUE(workbook.is());
    EXPECT_EQ(TOfficeSession::DocumentKind(workbook), TOfficeDocumentKind::Spreadsheet);
    EXPECT_TRUE(Session->StoreDocument(workbook, Path("book.xlsx")));
    EXPECT_TRUE(Session->StoreDocument(workbook, Path("book.xls")));
    EXPECT_FALSE(Session->StoreDocument(workbook, Path("book.docx")));
    // Headless: there is no window to show.
    EXPECT_FALSE(Session->ShowDocument(workbook, true));
    Session->CloseDocument(workbook);
}

TEST_F(OfficeSessionTest, ADocumentsOwnMacroNeverRuns)
{
    const QString marker = Path("macro-ran.txt");
    MakeMacroDocument(*Session, Path("macro.odt"), marker);
    ASSERT_TRUE(QFile::exists(Path("macro.odt")));
    for (bool asTemplate : { false, true }) {
        const uno::Reference<lang::XComponent> document = Session->OpenDocument(Path("macro.odt"), false, asTemplate);
        ASSERT_TRUE(document.is());
        Session->CloseDocument(document);
    }
    EXPECT_FALSE(QFile::exists(marker));

    // The same document does run its macro in an office that allows it, so the check
    // above is not empty.
    const QString allowing = TestHomePath("allowing-office");
    QDir().mkpath(allowing + "/user");
    ASSERT_TRUE(WriteTestFile(allowing + "/user/registrymodifications.xcu",
                              "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<oor:items "
                              "xmlns:oor=\"http://openoffice.org/2001/registry\" "
                              "xmlns:xs=\"http://www.w3.org/2001/XMLSchema\">\n<item "
                              "oor:path=\"/org.openoffice.Office.Common/Security/Scripting\"><prop "
                              "oor:name=\"MacroSecurityLevel\" oor:op=\"fuse\"><value>0</value></prop></item>\n"
                              "</oor:items>\n"));
    // The office's own starter, which starts it again after it made the new profile.
    QProcess office;
    office.setChildProcessModifier([] { setpgid(0, 0); });
    office.start(QFileInfo(OfficeProgram()).absolutePath() + "/soffice",
                 { "--headless", "--norestore", "--nolockcheck",
                   "-env:UserInstallation=" + QUrl::fromLocalFile(allowing).toString(), Path("macro.odt") });
    for (int i = 0; i < 600 && !QFile::exists(marker); ++i)
        QThread::msleep(100);
    EXPECT_TRUE(QFile::exists(marker));
    kill(-static_cast<pid_t>(office.processId()), SIGKILL);
    office.waitForFinished(10000);
    EXPECT_TRUE(ProcessesNaming(allowing).isEmpty());
}

TEST_F(OfficeSessionTest, AStoreGoesOverTheLockOfAKilledOfficeOfOursOnly)
{
    const uno::Reference<lang::XComponent> first = Session->NewDocument(TOfficeDocumentKind::Text, false);
    SetDocumentText(first, "first");
    ASSERT_TRUE(Session->StoreDocument(first, Path("labels.docx")));
    Session->CloseDocument(first);
    const QString lock = Path(".~lock.labels.docx#");
    ASSERT_FALSE(QFile::exists(lock));
    const uno::Reference<lang::XComponent> document = Session->NewDocument(TOfficeDocumentKind::Text, false);

    // A second office of ours holds the file open: its lock stays and the store fails.
    TOfficeSession other(Root, TOfficeSession::TWindows::None);
    ASSERT_TRUE(other.Start());
    EXPECT_NE(other.ProfileFolder(), Session->ProfileFolder());
    ASSERT_TRUE(other.OpenDocument(Path("labels.docx"), false).is());
    ASSERT_TRUE(QFile::exists(lock));
    SetDocumentText(document, "second");
    EXPECT_FALSE(Session->StoreDocument(document, Path("labels.docx")));
    EXPECT_TRUE(QFile::exists(lock));

    // Killed, it leaves its lock behind; the next store removes it.
    kill(static_cast<pid_t>(other.ProcessId()), SIGKILL);
    other.Quit();
    ASSERT_TRUE(QFile::exists(lock));
    EXPECT_TRUE(Session->StoreDocument(document, Path("labels.docx")));
    Session->CloseDocument(document);
    const uno::Reference<lang::XComponent> stored = Session->OpenDocument(Path("labels.docx"), false);
    EXPECT_EQ(BodyText(stored), "second");
    Session->CloseDocument(stored);

    // The lock of an office that is not ours stays, whatever it says.
    ASSERT_TRUE(WriteTestFile(Path(".~lock.foreign.docx#"),
                              ",user,host,01.01.2024 10:00,file:///home/user/.config/libreoffice/4;"));
    ASSERT_TRUE(WriteTestFile(Path("foreign.docx"), "x"));
    EXPECT_FALSE(RemoveStaleDocumentLock(Path("foreign.docx"), Root));
    EXPECT_TRUE(QFile::exists(Path(".~lock.foreign.docx#")));
    EXPECT_TRUE(RemoveStaleDocumentLock(Path("nolock.docx"), Root));
}

TEST_F(OfficeSessionTest, QuitEndsTheOfficeEvenWithAChangedDocumentAndTheSessionStartsAgain)
{
    TOfficeSession session(TestHomePath("office-quit"), TOfficeSession::TWindows::None);
    EXPECT_EQ(session.ProcessId(), 0);
    ASSERT_TRUE(session.Desktop().is()); // started at first need
    const uno::Reference<lang::XComponent> document = session.NewDocument(TOfficeDocumentKind::Text, false);
    SetDocumentText(document, "changed, never saved");
    session.Quit();
    EXPECT_FALSE(session.IsRunning());
    EXPECT_EQ(session.ProcessId(), 0);
    EXPECT_TRUE(session.ProfileFolder().isEmpty());
    EXPECT_TRUE(ProcessesNaming(TestHomePath("office-quit")).isEmpty());
    EXPECT_FALSE(session.StoreDocument(document, Path("after-quit.docx")));

    ASSERT_TRUE(session.Start());
    EXPECT_TRUE(session.NewDocument(TOfficeDocumentKind::Text, false).is());
    session.Quit();
    session.Quit(); // a second quit is harmless
    EXPECT_TRUE(ProcessesNaming(TestHomePath("office-quit")).isEmpty());
}

TEST_F(OfficeSessionTest, AnOfficeThatDiedAnswersNothingAndIsStartedAnew)
{
    TOfficeSession session(TestHomePath("office-died"), TOfficeSession::TWindows::None);
    ASSERT_TRUE(session.Start());
    kill(static_cast<pid_t>(session.ProcessId()), SIGKILL);
    for (int i = 0; i < 500 && session.IsRunning(); ++i)
        QThread::msleep(10);
    EXPECT_FALSE(session.IsRunning());
    EXPECT_TRUE(session.Documents().isEmpty());
    EXPECT_TRUE(session.NewDocument(TOfficeDocumentKind::Text, false).is());
    session.Quit();
    EXPECT_TRUE(ProcessesNaming(TestHomePath("office-died")).isEmpty());
}

TEST_F(OfficeSessionTest, WithoutAnOfficeProgramNothingStarts)
{
    SetOfficeProgram(TestHomePath("no-office/soffice.bin"));
    TOfficeSession session(TestHomePath("office-missing"), TOfficeSession::TWindows::None);
    EXPECT_FALSE(session.Start());
    EXPECT_FALSE(session.Desktop().is());
    EXPECT_FALSE(session.NewDocument(TOfficeDocumentKind::Text, false).is());
    SetOfficeProgram(QString());
}

TEST(UserOffice, ShowsAFileAsANewDocumentThroughTheOfficesStartProgramOnly)
{
    const QString file = TestHomePath("shown/export 1.xlsx");
    QDir().mkpath(TestHomePath("shown"));
    QFile(file).open(QIODevice::WriteOnly);
    EXPECT_EQ(UserOfficeProgram(), QStringLiteral(ORNAVIK_OFFICE_PROGRAM_DIR "/soffice"));
    TRecordingLauncher launcher;
    EXPECT_TRUE(OpenAsNewDocumentInUserOffice(file));
    EXPECT_FALSE(OpenAsNewDocumentInUserOffice(TestHomePath("shown/missing.xlsx")));
    SetOfficeProgram(TestHomePath("no-office/soffice.bin"));
    EXPECT_FALSE(OpenAsNewDocumentInUserOffice(file)) << "no office program";
    SetOfficeProgram(QString());
    EXPECT_EQ(launcher.Started, QList<QStringList>({ { UserOfficeProgram(), "-n", file } }));
}

TEST(OfficeFilter, FollowsTheExtensionAndTheKindOfDocument)
{
    EXPECT_EQ(OfficeFilterForFile("/t/a.DOCX", TOfficeDocumentKind::Text), "MS Word 2007 XML");
    EXPECT_EQ(OfficeFilterForFile("/t/a.doc", TOfficeDocumentKind::Text), "MS Word 97");
    EXPECT_EQ(OfficeFilterForFile("/t/a.xlsx", TOfficeDocumentKind::Spreadsheet), "Calc MS Excel 2007 XML");
    EXPECT_EQ(OfficeFilterForFile("/t/a.Xls", TOfficeDocumentKind::Spreadsheet), "MS Excel 97");
    EXPECT_EQ(OfficeFilterForFile("/t/a.pdf", TOfficeDocumentKind::Spreadsheet), "calc_pdf_Export");
    EXPECT_EQ(OfficeFilterForFile("/t/a.pdf", TOfficeDocumentKind::Text), "writer_pdf_Export");
    EXPECT_EQ(OfficeFilterForFile("/t/a.xlsx", TOfficeDocumentKind::Text), "");
    EXPECT_EQ(OfficeFilterForFile("/t/docx", TOfficeDocumentKind::Text), "");
}

} // namespace

namespace {

TEST(OfficeSessionUnload, UnloadingTheModuleEndsItsOfficeAndLeavesNothingOfItsRunning)
{
    typedef int64_t (*TStartProc)(const char *);
    const QString root = TestHomePath("office-unload");
    for (int round = 0; round < 2; ++round) {
        void *module = dlopen(ORNAVIK_OFFICE_SESSION_MODULE, RTLD_NOW | RTLD_LOCAL);
        ASSERT_NE(module, nullptr) << dlerror();
        const auto start = reinterpret_cast<TStartProc>(dlsym(module, "StartOfficeWithChangedDocument"));
        ASSERT_NE(start, nullptr);
        const int64_t pid = start(root.toUtf8().constData());
        ASSERT_GT(pid, 0);
        EXPECT_EQ(ProcessesNaming(root), QList<qint64>({ pid }));
        ASSERT_EQ(dlclose(module), 0);
        EXPECT_TRUE(ProcessesNaming(root).isEmpty()) << "round " << round;
        EXPECT_NE(kill(static_cast<pid_t>(pid), 0), 0);
    }
    // This process's own office still works after the unloads.
    TOfficeSession &office = SharedOffice();
    ASSERT_TRUE(office.Start());
    const uno::Reference<lang::XComponent> document = office.NewDocument(TOfficeDocumentKind::Text, false);
    EXPECT_TRUE(document.is());
    office.CloseDocument(document);
    QThread::msleep(200);
}

} // namespace
