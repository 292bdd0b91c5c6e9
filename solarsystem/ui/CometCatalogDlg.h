// The comet catalogue dialog (dialog 3000, command 10018): the comets of the catalogue file in a
// list whose check boxes are their selection flags (list 1000), with Open (1004), Add (1001), Edit
// (1002, or a double click), Delete (1003), All (1005) and None (1006); the selection (radios 1007
// flagged comets / 1008 comets within the days of edit 1009 of perihelion), the layer's display
// (check 1016 shown, radios 1011 all / 1012 brighter than edit 1010, checks 1018 names and 1019
// magnitudes) and its level range (edits 1013 and 1015 with arrows 1014 and 1017, shown 1 to 10,
// 0 never).
//
// The dialog edits its own copy of the file's records. OK saves them over the file when they
// changed (atomically), writes a newly chosen file to the profile at once and takes the values; a
// save that did not happen (it failed and was reported, or the user did not want the records where
// they could go) keeps the dialog open with the changes. A save goes only to the file the records
// were read from or chosen with Open; when that file held lines other than records and comments,
// the user is asked first. A file that could not be read is said as the dialog opens, with the
// reason, and never saved over; neither is one that refuses the save: the records go to a new file
// beside it when the user wants them there, and from then on, for the rest of the run, the
// catalogue is that file, for this dialog and for the chart (RecordListEditor.h).
#pragma once

#include "CatalogFileSupport.h"
#include "RecordListEditor.h"
#include "SmallBodyElements.h"

#include <QDialog>

#include <cstdint>
#include <string>
#include <vector>

class CElementCheckList;
class CUpDown;
class QCheckBox;
class QLineEdit;
class QRadioButton;
class QTreeWidgetItem;

class CCometOrbitDlg;

// The records of comet.cat as the dialog edits them.
struct CometRecords {
    using Record = CometElements;
    using OrbitDialog = CCometOrbitDlg;
    static constexpr const char* kWhat = "comet";
    static constexpr const char* kPathsKey = "CometCat";
    static constexpr const char* kSaveFirst =
        "The current comet catalog has been changed.\nDo you want to save these changes before\nopening a "
        "different catalog?";
    static constexpr bool kWaitWhileDeleting = false;
    static void Read(const std::string& path, std::vector<Record>& records, ElementFileSummary& summary);
    static bool Write(const std::string& path, const std::vector<Record>& records, FileSaveError* error);
    // The records of a file's bytes, every one (as Read takes them), and the line a file holds for
    // one record.
    static void Parse(const std::vector<uint8_t>& bytes, std::vector<Record>& records,
                      ElementFileSummary& summary);
    static std::string Line(const Record& r);
    static QStringList Row(const Record& c);  // the name
    static std::string DeleteQuestion(const Record& c);
    static std::string OpenTitle();
};

class CCometCatalogDlg : public QDialog {
    Q_OBJECT
public:
    explicit CCometCatalogDlg(QWidget* parent = nullptr);

    // ---- Values (filled by the caller, taken back after OK) ----
    std::string Catalog;  // the file, as the file system spells it
    int32_t SelectionMethod = 1;
    int32_t SelectionInterval = 180;
    int LevelLow = 1, LevelHigh = 5;  // as shown: 1 to 10, 0 never
    int32_t Visible = 1, MagFilter = 1, LabelName = 1, LabelMag = 1;
    double MagLimit = 13.0;

    // ---- State the caller reads afterwards ----
    bool Modified() const { return m_Editor.Modified; }
    bool SelectionChanged() const { return m_Editor.SelectionChanged; }
    bool PathChanged() const { return m_Editor.PathChanged; }

    // The values shown and the catalogue read into the list; exec does this first.
    void OnInitDialog();
    int exec() override;
    void accept() override;

    // The buttons.
    void OnOpen();
    void OnAdd();
    void OnEdit();
    void OnDelete();
    void OnAll(bool selected);

    // The file dialog of Open; tests replace it.
    catalogfile::OpenFunction AskOpenPath = catalogfile::RunOpenDialog;
    CElementCheckList* List() const { return m_List; }
    const std::vector<CometElements>& Records() const { return m_Editor.Records(); }

private:
    void LoadList();

    CElementCheckList* m_List = nullptr;
    catalogfile::CRecordListEditor<CometRecords> m_Editor;
    QRadioButton* m_Flagged = nullptr;
    QRadioButton* m_Interval = nullptr;
    QLineEdit* m_Days = nullptr;
    QCheckBox* m_Visible = nullptr;
    QRadioButton* m_AllComets = nullptr;
    QRadioButton* m_Brighter = nullptr;
    QLineEdit* m_MagLimit = nullptr;
    QCheckBox* m_LabelName = nullptr;
    QCheckBox* m_LabelMag = nullptr;
    QLineEdit* m_Low = nullptr;
    QLineEdit* m_High = nullptr;
    CUpDown* m_LowSpin = nullptr;
    CUpDown* m_HighSpin = nullptr;
};
