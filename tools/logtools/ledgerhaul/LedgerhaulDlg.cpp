#include "LedgerhaulDlg.h"

#include "ToolAboutDlg.h"

CLedgerhaulDlg::CLedgerhaulDlg(QWidget* parent)
    : CImportToolDlg(tr("Observing Log Import"),
                     tr("This program imports the observing log made by versions 6, 7 or 8 of Corvex Pro "
                        "into the database format of version 10."),
                     HomeFolderFile("CVPLog.mdb"), CObservingLog::DefaultPath(), parent) {
    setObjectName("LedgerhaulDlg");
}

void CLedgerhaulDlg::RunImport(const std::string& oldPath, const std::string& newPath,
                               const OldDatabaseOpener& opener) {
    RunLogImport(oldPath, newPath, opener, m_Log, m_Counts);
}

void CLedgerhaulDlg::ShowAbout() {
    CToolAboutDlg about(tr("About Ledgerhaul"), tr("Ledgerhaul"), tr("Version 1.0"), this);
    about.exec();
}
