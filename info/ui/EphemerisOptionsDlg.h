// The options of an ephemeris table (dialog 270): title, start moment, interval, number of
// entries, time base, epoch of the coordinates and the columns, chosen from the list of the 32
// items into the list of selected items. Column selections are stored in and loaded from
// ephemeris item files (the combo box lists the item files of the user's data folder).
//
// The dialog works on a copy of the table's settings and writes them back on OK only.
#pragma once

#include "DateEntry.h"
#include "NamedListSave.h"

#include <QDialog>

#include <functional>
#include <string>
#include <vector>

class CEphemerisTable;
class QComboBox;
class QLineEdit;
class QListWidget;
class QPushButton;
class QRadioButton;

// Control ids of dialog 270 (object names as DialogControls.h gives them: "edit293", "button506").
enum EphemerisOptionsControl {
    IDC_EPH_TITLE = 293,
    IDC_EPH_DAY = 131,
    IDC_EPH_MONTH = 498,
    IDC_EPH_MONTH_SPIN = 499,
    IDC_EPH_YEAR = 134,
    IDC_EPH_ERA = 122,
    IDC_EPH_ERA_SPIN = 501,
    IDC_EPH_HOUR = 130,
    IDC_EPH_MINUTE = 133,
    IDC_EPH_SECOND = 135,
    IDC_EPH_INTERVAL_DAYS = 132,
    IDC_EPH_INTERVAL_HOURS = 128,
    IDC_EPH_INTERVAL_MINUTES = 129,
    IDC_EPH_INTERVAL_SECONDS = 136,
    IDC_EPH_LMT = 493,
    IDC_EPH_UT = 494,
    IDC_EPH_TDT = 495,
    IDC_EPH_OF_DATE = 496,
    IDC_EPH_J2000 = 497,
    IDC_EPH_ENTRIES = 492,
    IDC_EPH_SELECTION = 505,
    IDC_EPH_SAVE = 506,
    IDC_EPH_AVAILABLE = 183,
    IDC_EPH_SELECTED = 184,
    IDC_EPH_ADD = 502,
    IDC_EPH_REMOVE = 503,
    IDC_EPH_UP = 504,
    IDC_EPH_DOWN = 507,
    IDC_EPH_LIST_NAME = 253,
};

// The name of a new item selection (dialog 272): one edit and OK.
class CEphemerisListNameDlg : public QDialog {
    Q_OBJECT
public:
    explicit CEphemerisListNameDlg(QWidget* parent = nullptr);
    QLineEdit* NameEdit() const { return m_Name; }
    QString Name() const;

private:
    QLineEdit* m_Name;
};

class CEphemerisOptionsDlg : public QDialog {
    Q_OBJECT
public:
    CEphemerisOptionsDlg(CEphemerisTable& table, QWidget* parent = nullptr);

    // The ids of the selected list, in order.
    std::vector<int16_t> SelectedIds() const;
    bool Changed() const { return m_Changed; }
    const std::string& CurrentName() const { return m_CurrentName; }

    // >> (or a double click in the available list), << (or one in the selected list), move up,
    // move down: without a selection, or with nowhere to move, the dialog only beeps.
    void OnAdd();
    void OnRemove();
    void OnMoveUp();
    void OnMoveDown();
    // Save (506) under the combo box's text.
    void OnSave();
    // A stored selection chosen in the combo box.
    void OnSelectionChosen(const QString& name);

    // What a beep does (tests count them).
    static std::function<void()> Beep;

    QComboBox* SelectionCombo() const { return m_Selection; }
    QListWidget* AvailableList() const { return m_Available; }
    QListWidget* SelectedList() const { return m_Selected; }
    CDateEntry* DateEntry() const { return m_Date; }

public slots:
    void accept() override;

private:
    void SetSelected(const std::vector<int16_t>& ids, int current);
    void Touch();
    // Writes the selected ids under a name; an existing file is replaced only after Yes to a
    // question that says so of a file this dialog could not read, and one that refuses the save is
    // offered a new file beside it (SaveNamedListFile). False when the selection is in no file:
    // reported when it could not be saved, `declined` after No.
    bool WriteSelection(const std::string& name, bool& declined);
    void AddName(const std::string& name);

    CEphemerisTable& m_Table;
    bool m_Changed = false;
    std::string m_CurrentName;
    // The item files this dialog, or the table as it was built, could not read.
    CFilesRead m_FilesRead;

    QLineEdit* m_Title;
    CDateEntry* m_Date;
    CTimeEntry* m_Time;
    QLineEdit* m_Interval[4];
    QLineEdit* m_Entries;
    QRadioButton* m_Base[3];
    QRadioButton* m_OfDate;
    QRadioButton* m_J2000;
    QComboBox* m_Selection;
    QListWidget* m_Available;
    QListWidget* m_Selected;
};
