// The table of a long report page as a list model: each row and cell of the page's report table
// (ReportPageScan.h), read from the page text itself when a view asks for it, so that only the
// rows in sight are ever decoded or laid out. The page text is shared, not copied; it is the
// page the window wrote, so what the list shows is what the page saves, copies and prints.
//
// The look comes from the page's own style sheet: the fonts, colours and backgrounds of the head
// cells, the body cells, their links and the selected row, learned from a small sample page in
// the same style (LearnReportPageStyle).
#pragma once

#include "ReportPageScan.h"

#include <QAbstractTableModel>
#include <QColor>
#include <QFont>
#include <QPalette>
#include <QUrl>

#include <memory>
#include <string>
#include <vector>

// A report page and its table.
struct ReportPageData {
    std::string text;  // the page file's bytes (UTF-8)
    ReportPageLayout layout;
    QUrl url;  // the page file
    size_t BodyCells() const { return layout.cells.size(); }
};

// Reads a page file; null when it cannot be read or is not a report page.
std::shared_ptr<ReportPageData> ReadReportPage(const QString& path);
// The same for a page's text already at hand (the page file at `path` holds it).
std::shared_ptr<ReportPageData> MakeReportPage(std::string text, const QString& path);
// The same with the layout its writer recorded (CHtmlPage::TakeReportLayout): nothing is read.
std::shared_ptr<ReportPageData> MakeReportPage(std::string text, ReportPageLayout layout,
                                               const QString& path);

// How the page's style sheet shows a report table.
struct ReportPageStyle {
    QColor pageBackground;
    QFont headFont, bodyFont;
    QColor headText, headBackground, headLinkText;
    QColor bodyText, bodyBackground, bodyLinkText;
    QColor selectedText, selectedBackground, selectedLinkText;
    int cellPaddingLeft = 0, cellPaddingRight = 0;
    int cellSpacing = 0;
    int lineHeight = 0;  // one line of body text
    int rowPitch = 0;    // from one one-line body row to the next
};

// The style of a page's report table in the viewer's default font and palette (for what the style
// sheet leaves open): a sample of a head row, body rows and a selected row with and without links,
// under the page's own head (style sheet link and heading), read and laid out.
ReportPageStyle LearnReportPageStyle(const ReportPageData& page, const QFont& defaultFont,
                                     const QPalette& palette);

class CReportTableModel : public QAbstractTableModel {
    Q_OBJECT
public:
    enum Role : int {
        LinkRole = Qt::UserRole + 1,  // QString: the cell's link address, empty without a link
        AnchorRole,                   // QString: the link's name ("Line3")
        SelectedRowRole,              // bool: the row is the page's selected row
    };

    explicit CReportTableModel(QObject* parent = nullptr);

    // A new page: the model is reset.
    void SetPage(std::shared_ptr<ReportPageData> page, const ReportPageStyle& style);
    // The same table written again (another row selected): same rows and columns, so the model
    // only tells its views that every cell may have changed. False when the shape differs.
    bool ReplacePage(std::shared_ptr<ReportPageData> page);

    // The shown page's text changed in these rows alone (its selection moved in place).
    void RowsChanged(const std::vector<size_t>& rows);

    const ReportPageData* Page() const { return m_Page.get(); }
    const std::shared_ptr<ReportPageData>& PageData() const { return m_Page; }
    // The shown page, for changing it in place; RowsChanged tells the views what changed.
    ReportPageData* MutablePage() { return m_Page.get(); }
    const ReportPageStyle& Style() const { return m_Style; }

    // What a body cell or head cell shows.
    ReportCellContent Cell(int row, int column) const;
    ReportCellContent HeadCell(int column) const;
    // The row whose cells hold the link named `name`; -1 for none.
    int RowOfAnchor(const std::string& name) const;

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    int columnCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;

private:
    std::shared_ptr<ReportPageData> m_Page;
    ReportPageStyle m_Style;
};
