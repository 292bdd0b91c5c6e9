// The list window of the objects visible on the chart (dialog 250, command 32997): the deep-sky
// objects and the other catalogues' visible objects, with name, type, magnitude, size and
// constellation (profile section "DeepSky", keys "DeepSkyListCol0" .. "DeepSkyListCol4").
// Information opens the object's information window through the chart (the window stays open);
// Go To and Target List close it with their result (ObjectListDlg.h).
#pragma once

#include "ObjectListDlg.h"
#include "VisibleObjectRow.h"

#include <vector>

class CChartHost;

class CDeepSkyListDlg : public CObjectListDlg {
    Q_OBJECT
public:
    CDeepSkyListDlg(std::vector<VisibleObjectRow> rows, CChartHost* chart, const LogFont& listFont,
                    QWidget* parent = nullptr);

    const std::vector<VisibleObjectRow>& Rows() const { return m_Rows; }

protected:
    int RowCount() const override { return static_cast<int>(m_Rows.size()); }
    std::vector<std::string> Cells(int row) const override;
    int CompareRows(int a, int b, int column) const override;
    TargetListRequest TargetOf(int row) const override;
    void ShowInformation(int row) override;

private:
    std::vector<VisibleObjectRow> m_Rows;
    CChartHost* m_Chart = nullptr;
};
