// The "Pass Prediction" sheet: the select page (which satellite, from when, how long, which
// passes) and the table page (the passes found, in a summary or in full, with Copy and Save as
// fixed-column text and steps of the period forward and back).
#pragma once

#include "FontTables.h"
#include "SatelliteElements.h"
#include "SatelliteManager.h"
#include "SatellitePasses.h"

#include <QDialog>

#include <memory>
#include <string>
#include <vector>

class CListTable;
class CSatelliteReportTable;
class CObserverDoc;
class CSolarSystem;
class QCheckBox;
class QDateEdit;
class QRadioButton;
class QSpinBox;
class QTabWidget;
class QTreeWidget;

class CSatellitePassSheet : public QDialog {
    Q_OBJECT
public:
    CSatellitePassSheet(const std::vector<SatelliteElements>& satellites, CObserverDoc& observer,
                        CSolarSystem& solarSystem, const SatelliteSettings& settings, int selection, int year,
                        int month, int day, const FontTable& fonts, QWidget* parent = nullptr);
    ~CSatellitePassSheet() override;

    // ---- The sheet ----
    void ComputePasses();
    void StepForward();
    void StepBack();
    void UpdateTitle();
    // Leaves the select page: validates, stores the values and computes. False when the page stays.
    bool LeaveSelectPage();
    void accept() override;
    void reject() override;

    SatellitePassList& Passes() { return m_Passes; }
    const SatelliteSettings& Settings() const { return m_Settings; }
    int Selection() const { return m_Selection; }
    int StartYear() const { return m_Year; }
    int StartMonth() const { return m_Month; }
    int StartDay() const { return m_Day; }
    QTabWidget* Tabs() const { return m_Tabs; }

    // ---- The table page ----
    void FillTable();
    QString TableText(const QString& lineEnd) const;
    void CopyToClipboard() const;
    // Writes the table's text to `path`; the message "Unable to create file" when it cannot.
    bool SaveToFile(const std::string& path) const;
    void SaveColumns() const;
    CListTable* Table() const;

    // ---- The select page's controls ----
    QTreeWidget* SatelliteList() const { return m_List; }
    QDateEdit* StartDate() const { return m_Date; }
    QSpinBox* IntervalBox() const { return m_Interval; }
    QRadioButton* OneSatellite() const { return m_OneSatellite; }
    QRadioButton* AllSatellites() const { return m_AllSatellites; }
    QSpinBox* DaysBox() const { return m_Days; }
    QCheckBox* VisibleBox() const { return m_Visible; }
    QCheckBox* MinAltitudeFlag() const { return m_MinAltFlag; }
    QSpinBox* MinAltitudeBox() const { return m_MinAlt; }
    QRadioButton* SummaryButton() const { return m_Summary; }
    QRadioButton* AllPositionsButton() const { return m_AllPositions; }

private:
    QWidget* MakeSelectPage();
    QWidget* MakeTablePage();
    void OnPageChange(int index);
    void MoveStart(int days);

    const std::vector<SatelliteElements>& m_Satellites;
    CObserverDoc& m_Observer;
    CSolarSystem& m_SolarSystem;
    SatelliteSettings m_Settings;
    int m_Selection;
    int m_Year, m_Month, m_Day;
    FontTable m_Fonts;
    SatellitePassList m_Passes;
    bool m_TableShown = false;
    int m_Page = 0;

    QTabWidget* m_Tabs = nullptr;
    QTreeWidget* m_List = nullptr;
    QDateEdit* m_Date = nullptr;
    QSpinBox* m_Interval = nullptr;
    QRadioButton* m_OneSatellite = nullptr;
    QRadioButton* m_AllSatellites = nullptr;
    QSpinBox* m_Days = nullptr;
    QCheckBox* m_Visible = nullptr;
    QCheckBox* m_MinAltFlag = nullptr;
    QSpinBox* m_MinAlt = nullptr;
    std::unique_ptr<CSatelliteReportTable> m_Table;
    QRadioButton* m_Summary = nullptr;
    QRadioButton* m_AllPositions = nullptr;
};
