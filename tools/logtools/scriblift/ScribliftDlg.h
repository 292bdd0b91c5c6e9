// Scriblift's window: imports the notes database of versions 6 to 8 into a notes database of the
// current format.
#pragma once

#include "ImportToolDlg.h"
#include "ObjectNotes.h"

class CScribliftDlg : public CImportToolDlg {
    Q_OBJECT
public:
    explicit CScribliftDlg(QWidget* parent = nullptr);

    int RowCount() const { return m_Rows; }

protected:
    void RunImport(const std::string& oldPath, const std::string& newPath,
                   const OldDatabaseOpener& opener) override;
    void ShowAbout() override;

private:
    CObjectNotes m_Notes;
    int m_Rows = 0;
};
