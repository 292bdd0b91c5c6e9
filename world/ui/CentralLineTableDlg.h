// Dialog 300: the eclipse's central line as a table (list 182, the shared list table): one row per
// point of the central line in order, with its time (UT), longitude, latitude, the duration of
// the central phase, the path's width and the Sun's altitude. The columns start as wide as their
// sample texts in the font given (the font table's entry 25); their layout is kept under
// "SolarEclipse" / "CentralLineCol%1d" by OK (Escape keeps the old one). Copy (307) puts the
// table on the clipboard in fixed columns of 13, 8, 12, 11, 7 and 7 characters.
#pragma once

#include "FontTables.h"
#include "SolarEclipse.h"

#include <QDialog>
#include <QStringList>

#include <vector>

class CListTable;
class QTreeWidget;

class CCentralLineTableDlg : public QDialog {
    Q_OBJECT
public:
    // points: the eclipse's curve points (only those of the central line are shown); deltaT in
    // seconds turns their dynamical time into UT.
    CCentralLineTableDlg(const std::vector<EclipseCurvePoint>& points, double deltaT, const LogFont& font,
                         QWidget* parent = nullptr);
    int exec() override;
    void accept() override;
    void OnCopy();

    // The six cells of a point of the central line.
    static QStringList Cells(const EclipseCurvePoint& point, double deltaT);
    // The table in fixed columns, rows in the list's order, each line ending with lineEnd.
    QString CopyText(const QString& lineEnd) const;
    QTreeWidget* List() const;
    CListTable* Table() const { return m_Table; }

private:
    int Compare(int a, int b, int column) const;

    std::vector<EclipseCurvePoint> m_Points;
    double m_DeltaT;
    LogFont m_Font;
    CListTable* m_Table = nullptr;
};
