// The real OrnavikLibKivo.so, loaded afresh for each test with its plug-ins taken from
// a temporary folder of recording stubs, and a watcher that answers and records every
// message box the library shows.
#pragma once

#include "foundation/ModuleExports.h"
#include "tests/support/QStringPrinter.h"

#include <gtest/gtest.h>

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>
#include <QTimer>
#include <QUrl>

#include <initializer_list>
#include <memory>
#include <utility>

// One call a stub recorded: "SyncApp" (First: the handle), "InputOutputStr" (First:
// the command, Second: the value string), "Import", "ImportTune" or "GetSource".
struct TStubCall
{
    QString Call;
    QByteArray First;
    QByteArray Second;
};

struct TReply
{
    int Number = 0;
    QByteArray Result;
    // False when the library left the caller's result pointer as it was.
    bool Touched = false;
};

struct TShownBox
{
    QString Caption;
    QString Text;
};

// Takes every "file" URL the process hands to the desktop while it lives, so that the
// library's own launcher can be watched from outside it.
class TUrlRecorder : public QObject
{
    Q_OBJECT
public:
    TUrlRecorder();
    ~TUrlRecorder() override;
    QList<QUrl> Opened;

public slots:
    void Open(const QUrl &url) { Opened.append(url); }
};

// A value string of the given fields, in order.
QByteArray Params(std::initializer_list<std::pair<QString, QString>> fields);
// The value of name in a value string; empty when it is missing.
QString Value(const QByteArray &valueString, const QString &name);
bool HasKey(const QByteArray &valueString, const QString &name);

// The file's bytes; "<unreadable>" when it cannot be read.
QByteArray ReadFile(const QString &path);
void WriteFile(const QString &path, const QByteArray &bytes);

// The five plug-in file names.
QStringList AllStubs();

class MainLibraryTest : public testing::Test
{
protected:
    void SetUp() override;
    void TearDown() override;

    // The temporary plug-in folder holds the stubs of these file names (all five at
    // first); a stub can be put in place under another plug-in's name.
    void UseStubs(const QStringList &files);
    void PutStub(const QString &stubFile, const QString &asFile);
    // The real plug-in of the build in place of its stub.
    void PutRealPlugin(const QString &file);
    QString PluginFolder() const { return FPlugins->path(); }

    template<typename T> T Export(const char *name)
    {
        void *symbol = FLibrary ? dlsymOf(name) : nullptr;
        EXPECT_NE(symbol, nullptr) << name;
        return reinterpret_cast<T>(symbol);
    }

    TReply Command(const char *command, const QByteArray &params = {});

    // Whether the library holds the stub loaded now.
    bool StubLoaded(const QString &file) const;
    // The stub's journal (empty when it is not loaded).
    QList<TStubCall> Journal(const QString &file) const;
    // Its InputOutputStr calls only.
    QList<TStubCall> Commands(const QString &file) const;
    // The table files its commands named by "fileNameTxt", as they were at the call
    // (First: the path, Second: the bytes).
    QList<TStubCall> TableFiles(const QString &file) const;
    // The loaded stub's answer to command from now on; result nullptr leaves the
    // caller's result text untouched. The stub is loaded for it when it is not.
    void StubAnswer(const QString &file, const char *command, int number, const char *result);

    // Runs the event loop for ms milliseconds; boxes shown meanwhile are answered.
    void Wait(int ms);
    const QList<TShownBox> &Boxes() const { return FBoxes; }
    // Runs the event loop past the deferred box's delay; the texts of the boxes shown
    // so far.
    QStringList BoxTextsAfterDelay();
    // The library's report of a plug-in missing from the plug-in folder.
    QString MissingPluginReport(const QString &file) const;

    void LoadLibrary();
    void UnloadLibrary();
    void *LibraryHandle() const { return FLibrary; }

private:
    void *dlsymOf(const char *name) const;
    void *StubHandle(const QString &file, bool load) const;
    void WatchBoxes();

    std::unique_ptr<QTemporaryDir> FPlugins;
    void *FLibrary = nullptr;
    mutable QList<void *> FStubHandles;
    QTimer FBoxWatcher;
    QList<TShownBox> FBoxes;
};
