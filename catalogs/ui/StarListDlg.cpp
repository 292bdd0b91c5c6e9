/*
 * Turns three kinds of star rows into list windows that differ only in their data. A constructor
 * picks the kind, whose table entry becomes the base dialog's layout, and takes over the rows. The
 * base then asks for cell texts and comparisons by row index, and overloads chosen by the row type
 * answer. Information and target requests go through the shared family class, which reaches the
 * row by its object id or designation.
 */
#include "StarListDlg.h"

#include "ChartHost.h"
#include "MessageBox.h"
#include "ObjectTypes.h"
#include "ProgramStrings.h"
#include "StringTable.h"

#include <QApplication>

namespace {

CObjectListDlg::Layout LayoutOf(StarListKind kind) {
    const StarListLayout& s = StarListLayoutOf(kind);
    CObjectListDlg::Layout layout;
    layout.Caption = s.Caption;
    layout.Titles.assign(s.Titles.begin(), s.Titles.end());
    layout.Samples.assign(s.Samples.begin(), s.Samples.end());
    // The star layer keeps its settings in this section too, so KeyFormat must give keys that
    // differ from those and between the lists.
    layout.Section = "Stars";
    layout.KeyFormat = s.KeyFormat;
    layout.CopyHeading = s.CopyHeading;
    return layout;
}

}  // namespace

CStarFamilyListDlg::CStarFamilyListDlg(StarListKind kind, CChartHost* chart, const LogFont& listFont,
                                       QWidget* parent)
    : CObjectListDlg(LayoutOf(kind), listFont, parent), m_Chart(chart) {}

TargetListRequest CStarFamilyListDlg::TargetOf(int row) const {
    return {DesignationOf(row), static_cast<int16_t>(kObjectStar)};
}

void CStarFamilyListDlg::ShowInformation(int row) {
    QApplication::setOverrideCursor(Qt::WaitCursor);
    // Without a chart the call is skipped and the row counts as not found.
    const bool shown = m_Chart && m_Chart->ShowStarInformation(ObjectIdOf(row));
    // Restored before the message below, which would otherwise appear under the wait cursor.
    QApplication::restoreOverrideCursor();
    if (!shown) ShowMessage(LoadResString(IDS_OBJECT_NOT_FOUND), MsgIcon::Information);
}

// The base is built before m_Rows is filled, so its constructor cannot ask for rows.
CStarListDlg::CStarListDlg(std::vector<StarListRow> rows, CChartHost* chart, const LogFont& listFont,
                           QWidget* parent)
    : CStarFamilyListDlg(StarListKind::Stars, chart, listFont, parent), m_Rows(std::move(rows)) {
    setObjectName("StarListDlg");
}

std::vector<std::string> CStarListDlg::Cells(int row) const {
    // The index is not checked: row must lie in 0..RowCount() - 1.
    return StarListCells(m_Rows[static_cast<size_t>(row)]);
}

int CStarListDlg::CompareRows(int a, int b, int column) const {
    return CompareStarListRows(m_Rows[static_cast<size_t>(a)], m_Rows[static_cast<size_t>(b)], column);
}

CVariableStarListDlg::CVariableStarListDlg(std::vector<VariableStarSummary> rows, CChartHost* chart,
                                           const LogFont& listFont, QWidget* parent)
    : CStarFamilyListDlg(StarListKind::Variables, chart, listFont, parent), m_Rows(std::move(rows)) {
    setObjectName("VariableStarListDlg");
}

std::vector<std::string> CVariableStarListDlg::Cells(int row) const {
    return StarListCells(m_Rows[static_cast<size_t>(row)]);
}

int CVariableStarListDlg::CompareRows(int a, int b, int column) const {
    // Both indices address m_Rows directly, which is never reordered here.
    return CompareStarListRows(m_Rows[static_cast<size_t>(a)], m_Rows[static_cast<size_t>(b)], column);
}

CDoubleStarListDlg::CDoubleStarListDlg(std::vector<DoubleStarListRow> rows, CChartHost* chart,
                                       const LogFont& listFont, QWidget* parent)
    : CStarFamilyListDlg(StarListKind::Doubles, chart, listFont, parent), m_Rows(std::move(rows)) {
    setObjectName("DoubleStarListDlg");
}

std::vector<std::string> CDoubleStarListDlg::Cells(int row) const {
    return StarListCells(m_Rows[static_cast<size_t>(row)]);
}

int CDoubleStarListDlg::CompareRows(int a, int b, int column) const {
    return CompareStarListRows(m_Rows[static_cast<size_t>(a)], m_Rows[static_cast<size_t>(b)], column);
}
