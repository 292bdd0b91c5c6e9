// The catalogue page of the "Asteroids" sheet (dialog 3003): which element file the chart reads
// (radios 1029 the program's own catalogue, 1030 astorb.dat, 1031 mpcorb.dat) and an editor of the
// own catalogue: Edit catalogue (1027) shows its asteroids in list 1000 (Name, Number; a check box
// per asteroid is its selection flag; a click on a column header sorts by it), with Open (1004),
// Edit (1002, or a double click), Add (1001), Delete (1003), All (1005), None (1006) and Find (1026)
// of the text in edit 1025.
//
// The page edits its own copy of the file's records. On the sheet's OK the records are saved over
// the file when they changed (atomically), and a new catalogue type or file goes to the profile at
// once; a save that did not happen (it failed and was reported, or the user did not want the
// records where they could go) keeps the sheet open with the changes. A save goes only to the file
// the records were read from or chosen with Open; when that file held lines other than records and
// comments, the user is asked first. A file that could not be read is said when the list is
// loaded, with the reason, and never saved over; neither is one that refuses the save: the records
// go to a new file beside it when the user wants them there, and from then on, for the rest of the
// run, the catalogue is that file, for this page and for the chart (RecordListEditor.h).
#pragma once

#include "CatalogFileSupport.h"
#include "RecordListEditor.h"
#include "SmallBodyElements.h"

#include <QWidget>

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

class CAsteroidOrbitDlg;
class CElementCheckList;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QTreeWidgetItem;

// The records of asteroid.cat as the page edits them.
struct AsteroidRecords {
    using Record = AsteroidElements;
    using OrbitDialog = CAsteroidOrbitDlg;
    static constexpr const char* kWhat = "asteroid";
    static constexpr const char* kPathsKey = "AsteroidCat";
    static constexpr const char* kSaveFirst =
        "The current asteroid catalog has been changed.\nDo you want to save these changes before\nopening a "
        "different catalog?";
    static constexpr bool kWaitWhileDeleting = true;
    static void Read(const std::string& path, std::vector<Record>& records, ElementFileSummary& summary);
    static bool Write(const std::string& path, const std::vector<Record>& records, FileSaveError* error);
    // The records of a file's bytes, every one (as Read takes them), and the line a file holds for
    // one record.
    static void Parse(const std::vector<uint8_t>& bytes, std::vector<Record>& records,
                      ElementFileSummary& summary);
    static std::string Line(const Record& r);
    static QStringList Row(const Record& r);  // name, number
    static std::string DeleteQuestion(const Record& r);
    static std::string OpenTitle();
};

class CAsterPageCatalog : public QWidget {
    Q_OBJECT
public:
    explicit CAsterPageCatalog(QWidget* parent = nullptr);

    // The values the page starts from: the catalogue type and the own catalogue's file ("" the
    // default per-user file).
    void Show(int catalogType, const std::string& catalog);
    // On the sheet's OK: saves what changed; false when a save did not happen (the sheet stays
    // open with the changes).
    bool Take();
    int CatalogType() const;
    const std::string& Catalog() const { return m_Catalog; }
    // The catalogue type, the modified records or the file changed.
    bool Changed() const { return m_Changed; }
    bool Modified() const { return m_Editor.Modified; }
    bool PathChanged() const { return m_Editor.PathChanged; }
    bool ListShown() const { return m_ListShown; }

    // The buttons.
    void OnEditCatalog();
    void OnOpen();
    void OnAdd();
    void OnEdit();
    void OnDelete();
    void OnAll(bool selected);
    void OnFind();
    // A click on the header of a column.
    void OnSort(int column);

    CElementCheckList* List() const { return m_List; }
    const std::vector<AsteroidElements>& Records() const { return m_Editor.Records(); }
    // The file dialog of Open and the error sound; tests replace them.
    catalogfile::OpenFunction AskOpenPath = catalogfile::RunOpenDialog;
    static std::function<void()> Beep;

private:
    void OnTypeChosen();
    void EnableEditing(bool on);
    void LoadList();
    std::string FilePath() const;

    std::string m_Catalog;
    int m_InitialType = 0;
    int m_SortColumn = 1;
    bool m_Ascending = true;
    bool m_ListShown = false, m_Changed = false;

    CElementCheckList* m_List = nullptr;
    catalogfile::CRecordListEditor<AsteroidRecords> m_Editor;
    QRadioButton* m_Own = nullptr;
    QRadioButton* m_Astorb = nullptr;
    QRadioButton* m_Mpcorb = nullptr;
    QPushButton* m_Open = nullptr;
    QPushButton* m_Edit = nullptr;
    QPushButton* m_Add = nullptr;
    QPushButton* m_Delete = nullptr;
    QPushButton* m_All = nullptr;
    QPushButton* m_None = nullptr;
    QPushButton* m_Find = nullptr;
    QPushButton* m_EditCatalog = nullptr;
    QLineEdit* m_FindText = nullptr;
};
