// Corvex32: the planetarium's main program.
#include "ProgramStrings.h"
#include "QtMessageBoxes.h"
#include "StringTable.h"
#include "Utility.h"

#include <QApplication>
#include <QMainWindow>
#include <QMdiArea>

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    QApplication::setApplicationName("Corvex32");
    QApplication::setOrganizationName("Corvex Software");
    AddStringTable(ProgramStringTable());
    InstallQtMessageBoxes();
    StoreDataPath(QApplication::applicationFilePath().toUtf8().constData());

    QMainWindow frame;
    frame.setWindowTitle("Corvex Pro");
    frame.setCentralWidget(new QMdiArea(&frame));
    frame.resize(1024, 768);
    frame.show();
    return QApplication::exec();
}
