// The satellite list: the TLE file of the chart and its satellites. Open reads another file into
// the dialog's own copy; OK hands the path to CSatelliteManager::SetTleFile, which reads it again
// for the chart. A double-click shows a satellite's orbital elements.
#pragma once

#include "FontTables.h"
#include "SatelliteElements.h"

#include <QDialog>

#include <string>
#include <vector>

class QTreeWidget;

class CSatelliteListDlg : public QDialog {
    Q_OBJECT
public:
    CSatelliteListDlg(std::string path, std::vector<SatelliteElements> satellites, const LogFont& headingFont,
                      const LogFont& bodyFont, QWidget* parent = nullptr);

    const std::string& Path() const { return m_Path; }
    const std::vector<SatelliteElements>& Satellites() const { return m_Satellites; }
    QTreeWidget* List() const { return m_List; }

    void UpdateTitle();
    // Asks for a file (starting in "Paths" "SatelliteTLE") and reads it.
    void OnOpen();
    // Reads `path` into the dialog; a file that cannot be opened leaves the list as it was.
    bool ReadTleFile(const std::string& path);
    void ShowElements();

private:
    void FillList(const std::vector<std::string>& names);
    std::string m_Path;
    std::vector<SatelliteElements> m_Satellites;
    LogFont m_HeadingFont, m_BodyFont;
    QTreeWidget* m_List;
};
