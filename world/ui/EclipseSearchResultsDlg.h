// The eclipse search's results (dialog 3075): one row per eclipse in a sortable list (453; the
// shared list table, layout under "EclipseSearch" / "ResultCol%1d"), Save (506) and Copy (307)
// of the list as fixed-column text, Local (308, also a double click) that shows the local
// circumstances and stays open, Goto (455) and Map (572) that end the dialog with the chosen
// record. OK, Goto and Map keep the column layout; Escape and the close box do not.
#pragma once

#include "EclipseSearch.h"
#include "FontTables.h"

#include <QDialog>

#include <functional>
#include <string>
#include <vector>

class CListTable;
class QTreeWidget;

enum EclipseSearchResultAction : int { kResultsClosed = 0, kResultsGoto = 1, kResultsMap = 2 };

class CEclipseSearchResultsDlg : public QDialog {
    Q_OBJECT
public:
    // listFont: the font table's entry 22.
    CEclipseSearchResultsDlg(int startYear, int endYear, std::vector<EclipseSearchResult> results,
                             const LogFont& listFont, QWidget* parent = nullptr);
    int exec() override;
    void accept() override;

    void OnSave();
    void OnCopy();
    void OnLocal();
    void OnGoto();
    void OnMap();

    // The rows' cells (column texts) of a record.
    static std::vector<std::string> Cells(const EclipseSearchResult& result);
    // The title: "Eclipses visible between 2001 AD and 2010 AD".
    static std::string Title(int startYear, int endYear);
    QString ExportText(const QString& lineEnd) const;
    QTreeWidget* List() const;
    CListTable* Table() const { return m_Table; }

    // What Local does with a record (the chart shows its local circumstances).
    std::function<void(const EclipseSearchResult&)> ShowLocal;
    int Action = kResultsClosed;
    EclipseSearchResult Chosen;

private:
    int Compare(int a, int b, int column) const;
    bool Choose(const char* button);

    std::vector<EclipseSearchResult> m_Results;
    std::string m_Title;
    LogFont m_ListFont;
    CListTable* m_Table = nullptr;
};
