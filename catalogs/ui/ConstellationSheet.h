// The constellation options sheet (view command 10047), captioned "Constellations":
//   General (dialog 3072): the list 453 of names, figures and boundaries, each with its check box
//     (shown now) and level range from 1 ("Min Lvl", "Max Lvl"; 0 = never); a click on the check
//     box or Space toggles a row, Edit (275) or a double click opens the level range dialog;
//     check box 470 names abbreviated now, edit 416 with arrows 367 the level up to which names
//     are abbreviated.
//   Corner (dialog 3073): check box 878 corner names shown now; edits 463 and 464 with arrows 401
//     and 403 their level range; list box 880 the order in which the corners are labelled, with
//     Up (881) and Down (882); radio buttons 879 full names and 161 abbreviations.
// The sheet opens on the page that was active when a constellation sheet was last left in this
// run. OK takes every value back into the layer (a refused number shows its page and keeps the
// sheet open); Cancel changes nothing.
#pragma once

#include <QDialog>

#include <array>
#include <cstdint>
#include <functional>

class CConstellationLayer;
class CUpDown;
class QCheckBox;
class QLineEdit;
class QListWidget;
class QRadioButton;
class QTabWidget;
class QTreeWidget;
class QTreeWidgetItem;

class CConstellationGeneralPage : public QWidget {
    Q_OBJECT
public:
    explicit CConstellationGeneralPage(QWidget* parent = nullptr);

    // Rows in list order: names, figures, boundaries.
    struct Row {
        int32_t Shown = 0;
        int16_t Low = -1, High = -1;  // 0-based, -1 never
    };
    void Show(const CConstellationLayer& layer);
    // False, with the field refused, when the abbreviation level is not a number from 0 to 10.
    bool Take(CConstellationLayer& layer);
    // The Edit button: the level range dialog on the selected row, or a message when none is.
    void OnEdit();

    QTreeWidget* List() const { return m_List; }

private:
    void ShowLevels(QTreeWidgetItem* item, const Row& row);

    std::array<Row, 3> m_Rows{};
    QTreeWidget* m_List = nullptr;
    QCheckBox* m_Abbreviated = nullptr;
    QLineEdit* m_AbbrevLevel = nullptr;
    CUpDown* m_AbbrevSpin = nullptr;
};

class CConstellationCornerPage : public QWidget {
    Q_OBJECT
public:
    explicit CConstellationCornerPage(QWidget* parent = nullptr);

    void Show(const CConstellationLayer& layer);
    // False, with the field refused, when a level is not a number from 0 to 10.
    bool Take(CConstellationLayer& layer);
    // Up and Down move the selected corner; at the first or last place they only beep.
    void MoveSelected(int step);

    QListWidget* Corners() const { return m_Corners; }
    // The error sound; tests replace it.
    static std::function<void()> Beep;

private:
    QCheckBox* m_Shown = nullptr;
    QLineEdit* m_Low = nullptr;
    QLineEdit* m_High = nullptr;
    CUpDown* m_LowSpin = nullptr;
    CUpDown* m_HighSpin = nullptr;
    QListWidget* m_Corners = nullptr;
    QRadioButton* m_FullNames = nullptr;
    QRadioButton* m_Abbreviations = nullptr;
};

class CConstellationSheet : public QDialog {
    Q_OBJECT
public:
    CConstellationSheet(CConstellationLayer& layer, QWidget* parent = nullptr);

    int exec() override;
    void accept() override;

    QTabWidget* Tabs() const { return m_Tabs; }
    CConstellationGeneralPage* GeneralPage() const { return m_General; }
    CConstellationCornerPage* CornerPage() const { return m_Corner; }

private:
    CConstellationLayer& m_Layer;
    QTabWidget* m_Tabs = nullptr;
    CConstellationGeneralPage* m_General = nullptr;
    CConstellationCornerPage* m_Corner = nullptr;
    // The page that became active last in this run (0 General, 1 Corner).
    static int s_ActivePage;
};
