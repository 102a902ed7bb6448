// The main program: the goods table, its folders and the price-tag printing.
#include "foundation/CrParol.h"
#include "foundation/LibErrorLog.h"
#include "foundation/LibImportKivo.h"
#include "foundation/LibMessageBox.h"
#include "foundation/LibPathsFiles.h"
#include "mainwin/MainOrnavikKivo.h"
#include "mainwin/ProgramStart.h"

#include <QGuiApplication>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>

int main(int argc, char *argv[])
{
    BindMainLibrary();
    tapp application(argc, argv);
    // The program speaks Russian whatever the desktop's language: Qt's own dialogs and
    // edit menus too.
    QTranslator qtTexts;
    if (qtTexts.load(QLocale(QLocale::Russian, QLocale::Russia), QStringLiteral("qtbase"), QStringLiteral("_"),
                     QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
        QCoreApplication::installTranslator(&qtTexts);
    if (!DataFolderReady())
        return 1;
    // Before anything is logged or read: a second copy leaves every file to the first.
    TProgramInstance instance(SettingsFolder());
    if (!instance.Acquire()) {
        ReportProgramAlreadyRunning(instance);
        return 0;
    }
    WriteErrorLog(QString());
    WriteErrorLog(QString());
    WriteErrorLog(ErrorLogStartText());
    SetApplicationTitle(QString());
    UsePasswordDialogs();

    int result = 0;
    {
        TMainOrnavikKivo_ window;
        instance.OnShowWanted = [&window] { BringWindowToFront(&window); };
        window.SetStartParam(StartParameter(QCoreApplication::arguments()));
        window.show();
        result = tapp::exec();
        instance.OnShowWanted = nullptr;
    }
    if (!ProgramEndedAtOnce())
        WriteErrorLog(ErrorLogStopText());
    return result;
}
