// The "Satellite Ground Track" sheet: the select page (satellite, start, length), the table of
// the sub-satellite points (Copy and Save as fixed-column text, one revolution later or earlier),
// and a small world map with the coastlines, the track (sunlit solid, in the shadow dotted) and
// local time marks.
#pragma once

#include "FontTables.h"
#include "GroundTrack.h"
#include "SatelliteElements.h"
#include "SatelliteManager.h"
#include "SatelliteTables.h"
#include "WorldSmall.h"

#include <QDialog>
#include <QWidget>

#include <memory>
#include <vector>

class CListTable;
class CObserverDoc;
class CSatelliteGndTrkSheet;
class CSatelliteReportTable;
class QCheckBox;
class QDateTimeEdit;
class QRadioButton;
class QSpinBox;
class QTabWidget;
class QTreeWidget;

// The map page: a cylindrical equal-area map turned by 30 degrees at a time.
class CSatelliteGndTrkMapPage : public QWidget {
    Q_OBJECT
public:
    CSatelliteGndTrkMapPage(CSatelliteGndTrkSheet& sheet, int colourMode, QWidget* parent);

    // Draws the map into an image of the map area's size.
    QImage DrawMap() const;
    void Turn(int direction);
    double CentralLongitude() const { return m_Frame.centre; }
    QWidget* MapArea() const { return m_Map; }
    QCheckBox* MarksBox() const { return m_Marks; }
    QSpinBox* MarkInterval() const { return m_Interval; }
    const std::vector<WorldSmallPoint>& Coastlines() const { return m_Coast; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void DrawTrack(QPainter& dc, const WorldMapFrame& frame) const;
    void DrawTimeMarks(QPainter& dc, const WorldMapFrame& frame) const;
    CSatelliteGndTrkSheet& m_Sheet;
    int m_ColourMode;
    std::vector<WorldSmallPoint> m_Coast;
    WorldMapFrame m_Frame;
    QWidget* m_Map;
    QCheckBox* m_Marks;
    QSpinBox* m_Interval;
};

class CSatelliteGndTrkSheet : public QDialog {
    Q_OBJECT
public:
    CSatelliteGndTrkSheet(const std::vector<SatelliteElements>& satellites, CObserverDoc& observer,
                          const SatelliteSettings& settings, int selection, int year, int month, int day,
                          int hour, int minute, const FontTable& fonts, int colourMode,
                          QWidget* parent = nullptr);
    ~CSatelliteGndTrkSheet() override;

    // Computes the points unless they are computed; always updates the title first.
    void ComputeTrack();
    void UpdateTitle();
    // One revolution later (+1) or earlier (-1).
    void StepRevolution(int direction);
    bool LeaveSelectPage();
    void done(int result) override;

    const std::vector<GroundTrackPoint>& Points() const { return m_Points; }
    const SatelliteSettings& Settings() const { return m_Settings; }
    int Selection() const { return m_Selection; }
    double StartLocal() const { return m_StartLocal; }
    double TimeDifference() const;
    QTabWidget* Tabs() const { return m_Tabs; }
    CSatelliteGndTrkMapPage* MapPage() const { return m_MapPage; }

    // ---- The table page ----
    void FillTable();
    QString TableText(const QString& lineEnd) const;
    void CopyToClipboard() const;
    bool SaveToFile(const std::string& path) const;
    CListTable* Table() const;

    // ---- The select page's controls ----
    QTreeWidget* SatelliteList() const { return m_List; }
    QDateTimeEdit* StartTime() const { return m_Start; }
    QRadioButton* OneRevolution() const { return m_OneRevolution; }
    QRadioButton* GivenLength() const { return m_GivenLength; }
    QSpinBox* LengthBox() const { return m_Length; }
    QSpinBox* StepBox() const { return m_Step; }

private:
    QWidget* MakeSelectPage();
    QWidget* MakeTablePage();
    void OnPageChange(int index);

    const std::vector<SatelliteElements>& m_Satellites;
    CObserverDoc& m_Observer;
    SatelliteSettings m_Settings;
    int m_Selection;
    // Local start, as a Julian date: revolution steps keep their seconds, so that a step later
    // and one back return to the same start.
    double m_StartLocal = 0;
    double m_Period = 0;
    bool m_Computed = false;
    std::vector<GroundTrackPoint> m_Points;
    FontTable m_Fonts;
    int m_Page = 0;
    bool m_TableShown = false;

    QTabWidget* m_Tabs = nullptr;
    QTreeWidget* m_List = nullptr;
    QDateTimeEdit* m_Start = nullptr;
    QRadioButton* m_OneRevolution = nullptr;
    QRadioButton* m_GivenLength = nullptr;
    QSpinBox* m_Length = nullptr;
    QSpinBox* m_Step = nullptr;
    std::unique_ptr<CSatelliteReportTable> m_Table;
    CSatelliteGndTrkMapPage* m_MapPage = nullptr;
};
