// The passes to show on the chart: one row per pass (satellite, local start time) with a check
// box, sorting by a click on a column title, select all and none, and the interval of the time
// marks.
#pragma once

#include "FontTables.h"
#include "SatelliteElements.h"
#include "SatellitePasses.h"

#include <QDialog>

#include <vector>

class CListTable;
class QSpinBox;
class QTreeWidget;

class CSatellitePassDisplayDlg : public QDialog {
    Q_OBJECT
public:
    CSatellitePassDisplayDlg(const std::vector<SatelliteElements>& satellites, SatellitePassList passes,
                             int markInterval, double timeDifference, const LogFont& listFont,
                             QWidget* parent = nullptr);

    // The passes with the user's check marks, and the mark interval (after OK).
    const SatellitePassList& Passes() const { return m_Passes; }
    int MarkInterval() const;

    // Sorting: names without regard to case, start times by time.
    int ComparePasses(int a, int b, int column) const;
    // Flips the check mark of a row and its pass's selected flag.
    void ToggleItem(int row);
    void SelectAll(bool on);

    QTreeWidget* List() const { return m_List; }
    CListTable* Table() const { return m_Table; }
    QSpinBox* IntervalBox() const { return m_Interval; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void SetChecks();
    const std::vector<SatelliteElements>& m_Satellites;
    SatellitePassList m_Passes;
    std::vector<size_t> m_Headers;  // row -> header index
    QTreeWidget* m_List;
    CListTable* m_Table;
    QSpinBox* m_Interval;
    bool m_Filling = false;
};
