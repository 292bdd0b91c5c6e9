#include "DeepSkyListDlg.h"

#include "ChartHost.h"
#include "VisibleObjectList.h"

#include <QApplication>

namespace {

CObjectListDlg::Layout DeepSkyListLayout() {
    CObjectListDlg::Layout layout;
    layout.Caption = "Objects Visible on the Map";
    layout.Titles.assign(kVisibleObjectTitles.begin(), kVisibleObjectTitles.end());
    layout.Samples.assign(kVisibleObjectSamples.begin(), kVisibleObjectSamples.end());
    layout.Section = "DeepSky";
    layout.KeyFormat = "DeepSkyListCol%1d";
    layout.CopyHeading = kVisibleObjectCopyHeading;
    return layout;
}

}  // namespace

CDeepSkyListDlg::CDeepSkyListDlg(std::vector<VisibleObjectRow> rows, CChartHost* chart,
                                 const LogFont& listFont, QWidget* parent)
    : CObjectListDlg(DeepSkyListLayout(), listFont, parent), m_Rows(std::move(rows)), m_Chart(chart) {
    setObjectName("DeepSkyListDlg");
}

std::vector<std::string> CDeepSkyListDlg::Cells(int row) const {
    const auto cells = VisibleObjectCells(m_Rows[static_cast<size_t>(row)]);
    return {cells.begin(), cells.end()};
}

int CDeepSkyListDlg::CompareRows(int a, int b, int column) const {
    return CompareVisibleObjects(m_Rows[static_cast<size_t>(a)], m_Rows[static_cast<size_t>(b)], column);
}

TargetListRequest CDeepSkyListDlg::TargetOf(int row) const {
    const VisibleObjectRow& r = m_Rows[static_cast<size_t>(row)];
    return {r.Name, static_cast<int16_t>(r.Type)};
}

void CDeepSkyListDlg::ShowInformation(int row) {
    if (!m_Chart) return;
    const VisibleObjectRow& r = m_Rows[static_cast<size_t>(row)];
    m_Chart->FindAndShowObject(r.Name, 1, r.Type, 1);
}
