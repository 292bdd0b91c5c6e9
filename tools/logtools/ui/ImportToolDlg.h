// The window the two import tools share: a line saying what the tool imports, the old database
// and the new database each with a Browse button, Import, About and Close.
#pragma once

#include "OldDatabase.h"
#include "ToolFileChooser.h"

#include <QDialog>

class CToolPathGroup;
class QPushButton;

class CImportToolDlg : public QDialog {
    Q_OBJECT
public:
    CImportToolDlg(const QString& title, const QString& intro, const std::string& oldPath,
                   const std::string& newPath, QWidget* parent = nullptr);

    // Replace the file dialogs and the way the old database is opened (tests).
    void SetFileChooser(ToolFileChooser chooser) { m_Chooser = std::move(chooser); }
    void SetOldDatabaseOpener(OldDatabaseOpener opener) { m_Opener = std::move(opener); }

    CToolPathGroup* OldGroup() const { return m_Old; }
    CToolPathGroup* NewGroup() const { return m_New; }
    QPushButton* ImportButton() const { return m_Import; }
    QPushButton* AboutButton() const { return m_About; }
    QPushButton* CloseButton() const { return m_Close; }

    void OnImport();
    void OnAbout();

protected:
    // Runs the import with the paths the fields hold.
    virtual void RunImport(const std::string& oldPath, const std::string& newPath,
                           const OldDatabaseOpener& opener) = 0;
    virtual void ShowAbout() = 0;

private:
    void Browse(CToolPathGroup* group, const char* filters, const char* extension);

    CToolPathGroup* m_Old = nullptr;
    CToolPathGroup* m_New = nullptr;
    QPushButton* m_Import = nullptr;
    QPushButton* m_About = nullptr;
    QPushButton* m_Close = nullptr;
    ToolFileChooser m_Chooser = ChooseFileWithQt;
    OldDatabaseOpener m_Opener;
};

// The old database's default place: the user's home folder (no older version ran here; the user
// copies the file over and browses to it).
std::string HomeFolderFile(const char* name);
