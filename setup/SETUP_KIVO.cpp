// The set-up program: installs the program and its data files for this user (for the
// whole system when run as root).
#include "foundation/LibMessageBox.h"
#include "setup/usetupKivo.h"

#include <QApplication>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>

#include <cstdio>

namespace {

// For scripts: every box goes to standard error and answers as an installing user would.
class TStandardErrorBoxes : public TMessageBoxService
{
public:
    int Show(const TMessageBoxRequest &request) override
    {
        std::fprintf(stderr, "%s: %s\n", request.Caption.toLocal8Bit().constData(),
                     request.Text.toLocal8Bit().constData());
        const int buttons = request.Flags & MbButtonsMask;
        return buttons == MbYesNo || buttons == MbYesNoCancel ? IdYes : IdOk;
    }
};

} // namespace

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    QTranslator qtTexts;
    if (qtTexts.load(QLocale(QLocale::Russian, QLocale::Russia), QStringLiteral("qtbase"), QStringLiteral("_"),
                     QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
        QCoreApplication::installTranslator(&qtTexts);
    // No application title: Qt would append it to every window caption.

    const QString source = QCoreApplication::applicationDirPath();
    const TSetupPlaces places = SetupPlaces();
    if (QCoreApplication::arguments().contains(QStringLiteral("--unattended"))) {
        TStandardErrorBoxes boxes;
        SetMessageBoxService(&boxes);
        TSetupInstaller installer(places, source);
        installer.Unattended = true;
        const bool installed = installer.Install(places.ProgramFilesDir);
        SetMessageBoxService(nullptr);
        return installed ? 0 : 1;
    }
    TMainForm window(places, source);
    window.exec();
    return window.Installed() ? 0 : 1;
}
