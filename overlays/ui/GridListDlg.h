// The grids list dialog (dialog 263): the display switches and level ranges of the chart's four
// coordinate grids, the scale bar, the solid horizon and the horizon profile in one list (453),
// each item opening its own options dialog.
//
// Each row shows a state image (hidden, the reference circle only, the whole grid; or off and on),
// the item's name and its level ranges as the user sees them (stored + 1). A click on the state
// image, or Space on the selected row, steps a grid hidden -> reduced -> full -> hidden and turns
// the other items off and on. Edit (275) or a double click opens the selected item's dialog:
// the grid dialogs, the level range dialog (scale bar, solid horizon) or the horizon editor.
//
// The command 10046 (RegisterGridListCommand) runs it on the chart's parts and, on OK, stores
// everything, computes the grids again, chooses the scale bar's length again while it is shown and
// rebuilds the horizon line when the editor was confirmed or the horizon is shown.
#pragma once

#include "GridCommands.h"
#include "HorizonProfile.h"

#include <QDialog>
#include <QIcon>
#include <QRect>

#include <array>
#include <cstdint>
#include <string>

class CChartHost;
class CHorizonLayer;
class CScaleLineLayer;
class QTreeWidget;
class QTreeWidgetItem;

struct GridListItem {
    int Value = 0;                            // grids: 0 hidden, 1 reduced, 2 full; the others 0 off, 1 on
    int16_t LevelLow = -1, LevelHigh = -1;    // 0-based, -1 never
    int16_t LevelLow2 = -1, LevelHigh2 = -1;  // grids only
};

// A grid's own settings, edited in its options dialog.
struct GridListSettings {
    int LabelVisible = 1;
    int Method = 0;
    int Interval1 = 10, Interval2 = 10;
};

class CGridListDlg : public QDialog {
    Q_OBJECT
public:
    enum Row : int {
        kAltAzGrid,
        kRADecGrid,
        kEclipticGrid,
        kGalacticGrid,
        kScaleBar,
        kSolidHorizon,
        kHorizonProfile,
        kRowCount
    };
    // State images.
    enum Image : int { kImageHidden = 1, kImageReduced = 2, kImageFull = 3, kImageOn = 4 };

    explicit CGridListDlg(QWidget* parent = nullptr);

    int exec() override;
    void accept() override;

    // Steps the row's state as a click on its state image does.
    void Toggle(int row);
    // The Edit button: the selected row's dialog, or a message when none is selected.
    void OnEdit();
    // The row's state image (kImage...) and where it stands in the list's viewport.
    int StateImage(int row) const;
    QRect StateImageRect(int row) const;
    QTreeWidget* List() const { return m_List; }
    // A state image as drawn.
    static QIcon ImageIcon(int image);

    // In and out.
    std::array<GridListItem, kRowCount> Items;
    std::array<GridListSettings, 4> Grids;  // rows 0 to 3
    HorizonAltitudes Altitudes{};
    std::string HorizonFile;
    FileLoad HorizonFileRead;     // how the horizon file was last read (CHorizonProfile::FileRead)
    bool HorizonChanged = false;  // the horizon editor was closed with OK
    bool NightColours = false;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void ShowRow(int row);
    // The name takes half the list's width, the first range a fifth, the second a quarter.
    void SizeColumns();

    QTreeWidget* m_List = nullptr;
    std::array<GridListItem, kRowCount> m_Items;
    std::array<GridListSettings, 4> m_Grids;
    HorizonAltitudes m_Altitudes{};
    std::string m_HorizonFile;
    FileLoad m_HorizonFileRead;
    bool m_HorizonChanged = false;
};

// What the grids list works on: the four grids with their layers, the scale bar, the horizon
// line and the horizon profile of one chart.
struct GridListParts {
    ChartGridParts grids;
    CScaleLineLayer& scaleLine;
    CHorizonLayer& horizonLayer;
    CHorizonProfile& profile;
};

// Adds the grids list command (10046) to the chart.
void RegisterGridListCommand(CChartHost& chart, const GridListParts& parts);
// The command's work: the dialog on the chart's parts, and what OK brings about.
void RunGridList(CChartHost& chart, const GridListParts& parts);
