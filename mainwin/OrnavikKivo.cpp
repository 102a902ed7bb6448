// The main program: the goods table, its folders and the price-tag printing.
#include "foundation/LibTextiStrok.h"

#include <QApplication>
#include <QMainWindow>

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    QMainWindow window;
    window.setWindowTitle(TxtProgramPurpose());
    window.resize(900, 600);
    window.show();
    return app.exec();
}
