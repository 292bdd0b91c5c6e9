// The chart's catalogue levels dialog (dialog 256, chart command 10048): one row per catalogue of
// the chart (the star catalogue's extras, the deep-sky database, every user data catalog, the
// quick catalog, the target list, the overlays) with a check box that switches it on and its
// activation levels (list 453, columns "Catalog", "Min Lvl", "Max Lvl", shown from 1). A click on
// a row's check box or the space key toggles the row; Edit (275) or a double click opens the level
// range dialog on the selected row (the target-list row's own options dialog when the chart view
// hands one in). The rows and the target-list option are handed back after OK; Cancel leaves them
// as they were.
#pragma once

#include "CatalogLevelRow.h"

#include <QDialog>

#include <cstdint>
#include <functional>
#include <vector>

class QTreeWidget;
class QTreeWidgetItem;

class CDataCatalogLevelDlg : public QDialog {
    Q_OBJECT
public:
    explicit CDataCatalogLevelDlg(QWidget* parent = nullptr);

    int exec() override;
    void accept() override;
    void OnEdit();

    std::vector<CatalogLevelRow> Rows;
    // The target-list row's option (only objects not yet observed): filled and read by the target
    // list; the level range dialog edits that row's levels and keeps the option.
    uint8_t TargetListOption = 0;
    // Opens the target-list row's own options dialog on the row's levels and the option; true when
    // it was accepted and both were changed. Set by the chart view; without it the row gets the
    // level range dialog as the other rows do.
    std::function<bool(QWidget* parent, CatalogLevelRow& row, uint8_t& option)> EditTargetListRow;

    QTreeWidget* List() const { return m_List; }

private:
    void ShowLevels(QTreeWidgetItem* row, const CatalogLevelRow& level);

    QTreeWidget* m_List = nullptr;
    std::vector<CatalogLevelRow> m_Working;
    uint8_t m_WorkingOption = 0;
};
