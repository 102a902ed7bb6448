/*
 * Runs the main library as a host program would: it is opened with dlopen, pointed at a temporary
 * plug-in folder and driven through its exports. The folder is filled with stub plug-ins whose
 * answers a test can set and whose journals it can read back. Both work because dlopen gives the
 * test the same loaded copy that the library uses. Meanwhile a timer records and closes message
 * boxes, and TUrlRecorder catches files meant for the desktop. The helpers build and read value
 * strings.
 */
#include "tests/mainlib/MainLibraryFixture.h"

#include "foundation/LibValuesInString.h"
#include "foundation/OvDeferredMessage.h"
#include "tests/support/TestHome.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDesktopServices>
#include <QFile>
#include <QMessageBox>
#include <QTest>

#include <dlfcn.h>

TUrlRecorder::TUrlRecorder()
{
    // Qt finds the slot by its name at run time, so renaming Open would break this without a
    // compile error. There is one handler per scheme, and a second recorder would take the place
    // of the first.
    QDesktopServices::setUrlHandler(QStringLiteral("file"), this, "Open");
}

TUrlRecorder::~TUrlRecorder()
{
    // Qt keeps a plain pointer to the handler and must drop it before the object is gone.
    QDesktopServices::unsetUrlHandler(QStringLiteral("file"));
}

QByteArray Params(std::initializer_list<std::pair<QString, QString>> fields)
{
    TStringSet set;
    for (const auto &[name, value] : fields) {
        set.FindOrAdd(name)->SetValue(value);
    }
    return set.GetTextUtf8();
}

QString Value(const QByteArray &valueString, const QString &name)
{
    TStringSet set;
    set.SetTextUtf8(valueString);
    const TFieldStr *field = set.Find(name);
    // A missing name gives a null string, which compares equal to an empty one; HasKey tells the
    // two apart.
    return field ? field->GetValue() : QString();
}

bool HasKey(const QByteArray &valueString, const QString &name)
{
    TStringSet set;
    set.SetTextUtf8(valueString);
    return set.Find(name) != nullptr;
}

QByteArray ReadFile(const QString &path)
{
    QFile file(path);
    // The marker text keeps a file that cannot be opened from passing for an empty one.
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<unreadable>");
}

void WriteFile(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    // A failed ASSERT leaves only this function; the calling test runs on.
    ASSERT_TRUE(file.open(QIODevice::WriteOnly)) << qPrintable(path);
    file.write(bytes);
}

QStringList AllStubs()
{
    return { kDocbridgeFile, kSheetbridgeFile, kCalcformFile, kTabsourceFile, kTextsourceFile };
}

void MainLibraryTest::SetUp()
{
    ClearTestDataFolders();
    FPlugins = std::make_unique<QTemporaryDir>();
    ASSERT_TRUE(FPlugins->isValid());
    // The stubs have to be in the folder before LoadLibrary hands that folder to the library.
    UseStubs(AllStubs());
    FBoxWatcher.setInterval(20);
    QObject::connect(&FBoxWatcher, &QTimer::timeout, [this] { WatchBoxes(); });
    FBoxWatcher.start();
    LoadLibrary();
}

void MainLibraryTest::TearDown()
{
    UnloadLibrary();
    // StubAnswer adds a handle on every call, so one stub may be listed several times. dlopen
    // counts its references, and each needs its own dlclose.
    for (void *handle : std::as_const(FStubHandles))
        dlclose(handle);
    FStubHandles.clear();
    FBoxWatcher.stop();
}

void MainLibraryTest::LoadLibrary()
{
    const QByteArray path = QByteArrayLiteral(ORNAVIK_BIN_DIR "/") + kMainLibraryFile;
    FLibrary = dlopen(path.constData(), RTLD_NOW | RTLD_LOCAL);
    // Stops before Export would look up a symbol through a null handle.
    ASSERT_NE(FLibrary, nullptr) << dlerror();
    Export<TInitPathDllProc>("InitPathDll")(QFile::encodeName(PluginFolder()).constData());
}

void MainLibraryTest::UnloadLibrary()
{
    if (FLibrary)
        dlclose(FLibrary);
    // Clearing the handle lets TearDown call this again after a test has unloaded the library
    // itself.
    FLibrary = nullptr;
}

void MainLibraryTest::UseStubs(const QStringList &files)
{
    for (const QString &file : AllStubs())
        QFile::remove(FPlugins->filePath(file));
    for (const QString &file : files)
        PutStub(file, file);
}

void MainLibraryTest::PutStub(const QString &stubFile, const QString &asFile)
{
    // QFile::copy does not overwrite, so an older file of that name has to go first. The target
    // name may differ from the stub's, which lets one stub stand in another's place.
    QFile::remove(FPlugins->filePath(asFile));
    ASSERT_TRUE(QFile::copy(QStringLiteral(ORNAVIK_STUB_DIR "/") + stubFile, FPlugins->filePath(asFile)));
}

void MainLibraryTest::PutRealPlugin(const QString &file)
{
    QFile::remove(FPlugins->filePath(file));
    ASSERT_TRUE(QFile::copy(QStringLiteral(ORNAVIK_BIN_DIR "/") + file, FPlugins->filePath(file)));
}

TReply MainLibraryTest::Command(const char *command, const QByteArray &params)
{
    static const char kPreset[] = "";
    const char *result = kPreset;
    TReply reply;
    reply.Number = Export<TInputOutputStrProc>("InputOutputStr")(command, params.constData(), &result);
    // Compares addresses, not text: an empty string set by the library counts as touched, although
    // it reads the same as the preset. The text itself is copied, so the reply outlives later
    // commands.
    reply.Touched = result != kPreset;
    reply.Result = QByteArray(result ? result : "");
    return reply;
}

void *MainLibraryTest::dlsymOf(const char *name) const
{
    return dlsym(FLibrary, name);
}

void *MainLibraryTest::StubHandle(const QString &file, bool load) const
{
    const QByteArray path = QFile::encodeName(FPlugins->filePath(file));
    // With RTLD_NOLOAD the handle comes back only if the file is already loaded. It still adds a
    // reference, so the caller has to close it in both modes.
    return dlopen(path.constData(), RTLD_NOW | RTLD_LOCAL | (load ? 0 : RTLD_NOLOAD));
}

bool MainLibraryTest::StubLoaded(const QString &file) const
{
    void *handle = StubHandle(file, false);
    if (handle)
        dlclose(handle);
    return handle != nullptr;
}

QList<TStubCall> MainLibraryTest::Journal(const QString &file) const
{
    QList<TStubCall> calls;
    void *handle = StubHandle(file, false);
    if (!handle)
        return calls;
    auto journal = reinterpret_cast<const char *(*)()>(dlsym(handle, "StubJournal"));
    // Copied before dlclose, which may unmap the stub together with its text.
    const QByteArray text = journal ? QByteArray(journal()) : QByteArray();
    dlclose(handle);
    if (text.isEmpty())
        return calls;
    // Entries are parted by 0x1e and their fields by 0x1f. A short entry such as SyncApp with
    // "4711" gets an empty Second, because value() returns an empty array beyond the end.
    for (const QByteArray &entry : text.split('\x1e')) {
        const QList<QByteArray> parts = entry.split('\x1f');
        calls.append({ QString::fromUtf8(parts.value(0)), parts.value(1), parts.value(2) });
    }
    return calls;
}

QList<TStubCall> MainLibraryTest::TableFiles(const QString &file) const
{
    QList<TStubCall> tables;
    void *handle = StubHandle(file, false);
    if (!handle)
        return tables;
    auto list = reinterpret_cast<const char *(*)()>(dlsym(handle, "StubTableFiles"));
    const QByteArray text = list ? QByteArray(list()) : QByteArray();
    dlclose(handle);
    if (text.isEmpty())
        return tables;
    for (const QByteArray &entry : text.split('\x1e')) {
        // Splits at the first separator only, so everything after it stays together as the
        // content.
        const qsizetype split = entry.indexOf('\x1f');
        tables.append({ QStringLiteral("TableFile"), entry.left(split), entry.mid(split + 1) });
    }
    return tables;
}

QList<TStubCall> MainLibraryTest::Commands(const QString &file) const
{
    QList<TStubCall> commands;
    for (const TStubCall &call : Journal(file)) {
        if (call.Call == QStringLiteral("InputOutputStr"))
            commands.append(call);
    }
    return commands;
}

void MainLibraryTest::StubAnswer(const QString &file, const char *command, int number, const char *result)
{
    void *handle = StubHandle(file, true);
    ASSERT_NE(handle, nullptr) << dlerror();
    // The open handle keeps the stub in memory until TearDown, so the answer set below is still
    // there when the library opens the same file.
    FStubHandles.append(handle);
    auto setAnswer = reinterpret_cast<void (*)(const char *, int32_t, const char *)>(dlsym(handle, "StubSetAnswer"));
    ASSERT_NE(setAnswer, nullptr);
    setAnswer(command, number, result);
}

void MainLibraryTest::Wait(int ms)
{
    QTest::qWait(ms);
}

QStringList MainLibraryTest::BoxTextsAfterDelay()
{
    // qWait keeps the event loop running, so the delayed message can appear and WatchBoxes can
    // record it. The extra 400 ms leave room for several of its 20 ms ticks.
    Wait(TDeferredMessage::kDelay + 400);
    QStringList texts;
    for (const TShownBox &box : std::as_const(FBoxes))
        texts.append(box.Text);
    return texts;
}

QString MainLibraryTest::MissingPluginReport(const QString &file) const
{
    return QString::fromUtf8("Проверьте наличие библиотеки \"") + FPlugins->filePath(file) + QStringLiteral("\"!");
}

void MainLibraryTest::WatchBoxes()
{
    // Other modal dialogs give null here and are left for the test's own handler.
    auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
    if (!box)
        return;
    // Recorded before the click, since closing may destroy the box. It has to be closed in any
    // case, or the call that shows it would block the test.
    FBoxes.append({ box->windowTitle(), box->text() });
    const QList<QAbstractButton *> buttons = box->buttons();
    if (!buttons.isEmpty())
        buttons.first()->click();
    else
        box->reject();
}
