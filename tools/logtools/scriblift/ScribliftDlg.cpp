#include "ScribliftDlg.h"

#include "NotesImport.h"
#include "ToolAboutDlg.h"

CScribliftDlg::CScribliftDlg(QWidget* parent)
    : CImportToolDlg(tr("Import Object Notes"),
                     tr("This program imports the object notes database made by versions 6, 7 or 8 of "
                        "Corvex Pro into a notes database of the version 10 format."),
                     HomeFolderFile("CVPNotes.mdb"), CObjectNotes::DefaultPath(), parent) {
    setObjectName("ScribliftDlg");
}

void CScribliftDlg::RunImport(const std::string& oldPath, const std::string& newPath,
                              const OldDatabaseOpener& opener) {
    RunNotesImport(oldPath, newPath, opener, m_Notes, m_Rows);
}

void CScribliftDlg::ShowAbout() {
    CToolAboutDlg about(tr("About Scriblift"), tr("Scriblift Version 10.0"),
                        tr("Copyright \u00a9 Corvex Software"), this);
    about.exec();
}
