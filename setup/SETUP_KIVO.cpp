// The set-up program: installs the program and its data files for this user.
#include "foundation/LibTextiStrok.h"

#include <QApplication>
#include <QDialog>

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    QDialog dialog;
    dialog.setWindowTitle(TxtProgramSetup());
    dialog.resize(480, 320);
    dialog.show();
    return app.exec();
}
