// The list windows of the stars visible on the chart: all stars (dialog 3043, command 33068),
// variable stars (dialog 268, command 33007) and double stars (dialog 269, command 33009). One
// family over the rows the star layer fills, differing in their rows, columns, order, copy
// heading and profile keys (section "Stars"; StarListTables.h). Information opens the star
// information window through the chart (the "not found" message when the star's record cannot
// be filled); Go To and Target List close the window with their result (ObjectListDlg.h), the
// target list getting each star's designation with the star type.
#pragma once

#include "ObjectListDlg.h"
#include "StarListRows.h"
#include "StarListTables.h"

#include <vector>

class CChartHost;

class CStarFamilyListDlg : public CObjectListDlg {
    Q_OBJECT
protected:
    CStarFamilyListDlg(StarListKind kind, CChartHost* chart, const LogFont& listFont, QWidget* parent);
    // The StarObjectId of a row.
    virtual int ObjectIdOf(int row) const = 0;
    TargetListRequest TargetOf(int row) const override;
    void ShowInformation(int row) override;
    virtual const std::string& DesignationOf(int row) const = 0;

private:
    CChartHost* m_Chart = nullptr;
};

class CStarListDlg : public CStarFamilyListDlg {
    Q_OBJECT
public:
    CStarListDlg(std::vector<StarListRow> rows, CChartHost* chart, const LogFont& listFont,
                 QWidget* parent = nullptr);
    const std::vector<StarListRow>& Rows() const { return m_Rows; }

protected:
    int RowCount() const override { return static_cast<int>(m_Rows.size()); }
    std::vector<std::string> Cells(int row) const override;
    int CompareRows(int a, int b, int column) const override;
    int ObjectIdOf(int row) const override { return m_Rows[static_cast<size_t>(row)].ObjectId; }
    const std::string& DesignationOf(int row) const override {
        return m_Rows[static_cast<size_t>(row)].Designation;
    }

private:
    std::vector<StarListRow> m_Rows;
};

class CVariableStarListDlg : public CStarFamilyListDlg {
    Q_OBJECT
public:
    CVariableStarListDlg(std::vector<VariableStarSummary> rows, CChartHost* chart, const LogFont& listFont,
                         QWidget* parent = nullptr);
    const std::vector<VariableStarSummary>& Rows() const { return m_Rows; }

protected:
    int RowCount() const override { return static_cast<int>(m_Rows.size()); }
    std::vector<std::string> Cells(int row) const override;
    int CompareRows(int a, int b, int column) const override;
    int ObjectIdOf(int row) const override { return m_Rows[static_cast<size_t>(row)].ObjectId; }
    const std::string& DesignationOf(int row) const override {
        return m_Rows[static_cast<size_t>(row)].Designation;
    }

private:
    std::vector<VariableStarSummary> m_Rows;
};

class CDoubleStarListDlg : public CStarFamilyListDlg {
    Q_OBJECT
public:
    CDoubleStarListDlg(std::vector<DoubleStarListRow> rows, CChartHost* chart, const LogFont& listFont,
                       QWidget* parent = nullptr);
    const std::vector<DoubleStarListRow>& Rows() const { return m_Rows; }

protected:
    int RowCount() const override { return static_cast<int>(m_Rows.size()); }
    std::vector<std::string> Cells(int row) const override;
    int CompareRows(int a, int b, int column) const override;
    int ObjectIdOf(int row) const override { return m_Rows[static_cast<size_t>(row)].ObjectId; }
    const std::string& DesignationOf(int row) const override {
        return m_Rows[static_cast<size_t>(row)].Designation;
    }

private:
    std::vector<DoubleStarListRow> m_Rows;
};
