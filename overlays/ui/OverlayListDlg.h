// The overlays list dialog (dialog 3070): the overlay files of the program with their titles and
// levels (control 453: "Overlay", "Min Lvl", "Max Lvl", levels shown one higher than stored). It
// works on its own copy of the list, which the main frame takes back after OK. Add (274) and Edit
// (275, or a double click) open the overlay properties dialog (3071); Delete (276) asks first.
// A file that cannot be opened is not added; an edit that names another file moves the entry to
// the end of the list, so that each row always shows its own entry.
#pragma once

#include "ExternalFileList.h"

#include <QDialog>

#include <vector>

class CUpDown;
class QLineEdit;
class QTreeWidget;

class COverlayListDlg : public QDialog {
    Q_OBJECT
public:
    explicit COverlayListDlg(QWidget* parent = nullptr);

    std::vector<ExternalFileEntry> OverlayList;

    void OnAdd();
    void OnEdit();
    void OnDelete();
    QTreeWidget* List() const { return m_List; }

protected:
    void showEvent(QShowEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void FillList();
    void SetColumnWidths();
    int Selected() const;

    QTreeWidget* m_List = nullptr;
};

// The overlay properties dialog (dialog 3071): the overlay file's path (184, browse 461) and the
// levels from which to which it is shown (463, 464 with arrows 367, 368; 0 to 10, 0 never).
class COverlayPropertiesDlg : public QDialog {
    Q_OBJECT
public:
    COverlayPropertiesDlg(const QString& caption, QWidget* parent = nullptr);

    int exec() override;
    // Refuses, in this order, an empty path, a minimum or a maximum outside 0 to 10, a minimum
    // above the maximum; the dialog stays open.
    void accept() override;
    // The open-file dialog: the path and its folder ("Paths"/"Overlay") from the file chosen.
    void OnBrowse();

    std::string Path;
    int LevelLow = 1, LevelHigh = 10;

private:
    QLineEdit* m_Path = nullptr;
    QLineEdit* m_Low = nullptr;
    QLineEdit* m_High = nullptr;
    CUpDown* m_LowSpin = nullptr;
    CUpDown* m_HighSpin = nullptr;
};
