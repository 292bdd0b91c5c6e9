// The finder list (dialog 3065) and a finder's details (dialog 340): finder and binocular fields
// of up to three circles, largest first, kept in "Finder.dat" (InstrumentFiles.h). The list hands
// the chosen finder and the circles' line style to the placing of a mark; OK saves a changed list
// (SaveInstrumentList, which takes in what another copy of the program saved meanwhile), then
// writes the choice and the style to the profile (section "Annotation"). A change that no file took
// keeps the dialog open with it.
#pragma once

#include "ColourTables.h"
#include "InstrumentFiles.h"

#include <QDialog>

#include <array>
#include <vector>

class CInstrumentStyleBox;
class CUpDown;
class QLineEdit;
class QListWidget;
class QRadioButton;

class CFinderDetailsDlg : public QDialog {
    Q_OBJECT
public:
    explicit CFinderDetailsDlg(QWidget* parent = nullptr);
    int exec() override;
    // Refuses an empty name, a used circle of no size and circles that grow, in that order.
    void accept() override;

    FinderRecord Record;

private:
    void EnableCircles();

    QLineEdit* m_Name;
    std::array<QRadioButton*, 3> m_Count;
    std::array<QLineEdit*, 3> m_Degrees, m_Minutes;
    std::array<CUpDown*, 3> m_DegreeSpins, m_MinuteSpins;
};

class CFinderListDlg : public QDialog {
    Q_OBJECT
public:
    explicit CFinderListDlg(QWidget* parent = nullptr);
    // LoadList, then the dialog.
    int exec() override;
    // What the dialog does as it opens: reads the list (a file that could not be read is said, and
    // the list is empty) and selects the finder chosen last.
    void LoadList();
    void accept() override;

    // In and out: the circles' line style; in: the sky's colour.
    int Thickness = 0;
    ColourRef ScreenColour = 0, PrinterColour = 0, SkyColour = 0;
    // Out: the chosen finder.
    FinderRecord Result;

    const std::vector<FinderRecord>& Records() const { return m_Records; }

private:
    void Fill(int selectIndex);
    void Add();
    void Edit();
    void Delete();

    std::vector<FinderRecord> m_Records;
    FileLoad m_Load;
    bool m_Changed = false;
    QListWidget* m_List;
    CInstrumentStyleBox* m_Style;
};
