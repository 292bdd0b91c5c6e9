#include "ToolApp.h"

#include "QtBusyCursor.h"
#include "QtMessageBoxes.h"
#include "ToolIcon.h"

#include <QApplication>
#include <QDialog>

int CToolApp::Run(int& argc, char** argv) {
    QApplication app(argc, argv);
    QApplication::setApplicationName(m_Name);
    QApplication::setApplicationDisplayName(m_Name);
    QApplication::setOrganizationName(QStringLiteral("Corvex Software"));
    QApplication::setWindowIcon(ToolIcon());
    InstallQtMessageBoxes();
    InstallQtBusyCursor();
    std::unique_ptr<QDialog> dialog = CreateMainDialog();
    dialog->exec();
    return 0;
}
