// The main program: the goods table, its folders and the price-tag printing.
#include "foundation/CrParol.h"
#include "foundation/LibErrorLog.h"
#include "foundation/LibImportKivo.h"
#include "mainwin/MainOrnavikKivo.h"
#include "mainwin/ProgramStart.h"

#include <QGuiApplication>

int main(int argc, char *argv[])
{
    BindMainLibrary();
    tapp application(argc, argv);
    if (!DataFolderReady())
        return 1;
    WriteErrorLog(QString());
    WriteErrorLog(QString());
    WriteErrorLog(ErrorLogStartText());
    QGuiApplication::setApplicationDisplayName(QString());
    UsePasswordDialogs();

    int result = 0;
    {
        TMainOrnavikKivo_ window;
        window.SetStartParam(StartParameter(QCoreApplication::arguments()));
        window.show();
        result = tapp::exec();
    }
    if (!ProgramEndedAtOnce())
        WriteErrorLog(ErrorLogStopText());
    return result;
}
