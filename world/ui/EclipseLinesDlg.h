// Dialog 297: which curves of the solar eclipse are traced on the world map. The seven kinds of
// line on the left (list 184, "Available Lines"), the eclipse's lines on the right (list 594,
// "Selected Lines"); ">>" (502, or a double click on the left) adds a line, asking for the
// magnitude of a line of equal magnitude (dialog 298) or the interval of the outline curves
// (dialog 3011); "<<" (503, or a double click on the right) removes one. Stored lists are the
// files "<name>.EclipseLine" of the user data folder, listed by name in the combo box 505; Save
// (506) stores the list under the combo box's text, and choosing a name loads that list (after
// offering to save a changed one). OK gives the selected lines in their order; nothing reaches
// the eclipse before.
#pragma once

#include "EclipseLineList.h"
#include "NamedListSave.h"

#include <QDialog>
#include <QString>

#include <functional>
#include <string>
#include <vector>

class QComboBox;
class QTreeWidget;

class CEclipseLinesDlg : public QDialog {
    Q_OBJECT
public:
    explicit CEclipseLinesDlg(QWidget* parent = nullptr);
    int exec() override;
    void accept() override;

    void OnAdd();
    void OnRemove();
    void OnSave();
    // A stored list chosen in the combo box.
    void OnChooseList(const QString& name);

    QTreeWidget* Available() const { return m_Available; }
    QTreeWidget* Selected() const { return m_Selected; }
    QComboBox* Names() const { return m_Names; }
    bool IsChanged() const { return m_Changed; }
    const QString& CurrentName() const { return m_CurrentName; }

    // The eclipse's lines in, the selected lines out (after OK).
    std::vector<EclipseLineEntry> Lines;
    // The folder of the stored lists, ending with '/' (the user data folder unless set).
    std::string Folder;
    // What a refused click does (a beep; tests count them).
    static std::function<void()> Beep;

private:
    enum class WriteResult { Written, Declined, Failed };
    std::string PathOf(const QString& name) const;
    // Writes the selected lines under the name. askOverwrite (a name the user typed): an existing
    // file needs a Yes to a question that says so of a file this dialog could not read, and one
    // that refuses the save is offered a new file beside it (SaveNamedListFile). Otherwise the
    // list's own name, asked nothing (SaveUserList). A failure has been reported.
    WriteResult WriteList(const QString& name, bool askOverwrite);
    // The save before another list is loaded; false when the user gave up.
    bool SaveBeforeLoad();
    void FillSelected(const std::vector<EclipseLineEntry>& lines);
    std::vector<EclipseLineEntry> SelectedLines() const;
    void Stored(const QString& name);

    QTreeWidget* m_Available = nullptr;
    QTreeWidget* m_Selected = nullptr;
    QComboBox* m_Names = nullptr;
    QString m_CurrentName;
    bool m_Changed = false;
    // The stored lists this dialog could not read.
    CFilesRead m_FilesRead;
};
