// The table page the pass and ground-track sheets share: a list whose rows keep the order they
// were made in (no column sorts them), column widths from sample texts in the report font with the
// layout kept under "EarthSat", and the fixed-column text that Copy and Save write: the sheet's
// caption, an empty line, the titles, a line of dashes and the rows.
#pragma once

#include "FontTables.h"

#include <QStringList>

#include <string>
#include <vector>

class CListTable;
class QHBoxLayout;
class QTreeWidget;
class QWidget;

class CSatelliteReportTable {
public:
    // Makes the list on `page` (object name `name`); keyFormat names the profile keys of the layout
    // ("PassCol%1d").
    CSatelliteReportTable(QWidget* page, const char* name, const QStringList& titles,
                          const QStringList& samples, const FontTable& fonts, int dpiY,
                          std::string keyFormat);

    QTreeWidget* List() const { return m_List; }
    CListTable* Table() const { return m_Table; }

    // Replaces the rows, in the order given.
    void SetRows(std::vector<QStringList> rows);
    QString Text(const QString& caption, const QString& lineEnd) const;
    void CopyToClipboard(const QString& caption) const;
    // Reports a file that cannot be made or written.
    bool SaveToFile(const std::string& path, const QString& caption) const;
    // Asks for a report file and saves to it; nothing on Cancel.
    void AskAndSave(QWidget* parent, const QString& caption) const;
    void SaveLayout() const;
    // The Copy and Save buttons ("copy", "save") at the end of the page's row, captioned with the
    // sheet's title.
    void AddCopyAndSave(QHBoxLayout* row, QWidget* page, QWidget* sheet) const;

private:
    QTreeWidget* m_List;
    CListTable* m_Table;
    std::string m_KeyFormat;
    std::vector<QStringList> m_Rows;
};

// Writes fixed-column text to a file in text mode, replacing it whole; shows "Unable to create
// file\n\"%s\"" when it cannot be made, "Unable to write the file" with the reason when writing
// fails (the old file is kept), and returns false.
bool WriteReportFile(const std::string& path, const QString& text);
// Asks for a report file name in "Paths" "Reports" (the chosen folder written back); a name typed
// without an extension gets ".txt" before the dialog asks whether to replace an existing file;
// empty when cancelled.
std::string AskReportFile(QWidget* parent);
