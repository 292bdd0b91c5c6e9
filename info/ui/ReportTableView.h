// The list view of a long report table (CReportTableModel): the page's head row as the list's
// header, one line per body row, in the page's fonts and colours. Only the rows in sight are laid
// out and painted, so a table of any length opens, scrolls and repaints at once.
//
// It behaves as the page does: a click on a cell that holds a link (a row's key cell, a column
// header with a link) hands that link to the viewer's before-navigate hook, and so does Return,
// Enter or the space bar on the current cell; cells can be selected with the mouse or the keys
// and copied (one cell a line, row after row, as a page viewer copies table cells); Ctrl+A and
// Ctrl+C go to the viewer, which selects and copies the whole page. Typing does not search.
#pragma once

#include <QHeaderView>
#include <QStyledItemDelegate>
#include <QTableView>

#include <functional>

class CReportTableModel;

class CReportTableView : public QTableView {
    Q_OBJECT
public:
    explicit CReportTableView(QWidget* parent = nullptr);

    CReportTableModel* Model() const { return m_Model; }

    // A link of the table was activated (its address as the page writes it, e.g. "CVPLine3").
    std::function<void(const QString& href)> LinkActivated;
    // Ctrl+A and Ctrl+C: the viewer's select-all and copy.
    std::function<void()> SelectAllRequested, CopyRequested;
    // Whether a link chooses its row (a report's row link): a click on any other cell of such a
    // row activates it too. Unset: no link does.
    std::function<bool(const QString& href)> IsRowLink;

    // After a new page: row heights and column widths from the page's texts and style.
    void LayOutPage(bool keepColumnWidths);
    // Scrolls row `row` to the top of the view (only when it is out of sight, with `onlyIfHidden`).
    void ScrollToRow(int row, bool onlyIfHidden);

    bool HasCellSelection() const;
    // The selected cells' texts, row after row, each followed by a line break.
    QString SelectedCellsText() const;

    // The link of the cell at a point of the viewport; empty for none.
    QString LinkAt(const QPoint& viewportPoint) const;

    void keyboardSearch(const QString& search) override;

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    void ActivateLinkOf(const QModelIndex& index);
    // The cell of a row's row link; invalid when the row has none.
    QModelIndex RowLinkOf(int row) const;

    CReportTableModel* m_Model;
    class CReportHeaderView* m_Head;
    QPersistentModelIndex m_PressedLink;
    // A plain press on another cell of a row with a row link, and where it was.
    QPersistentModelIndex m_PressedRowCell;
    QPoint m_PressPoint;
};

// Paints the page's head row: head cells' background, font and colour, links in the link colour.
class CReportHeaderView : public QHeaderView {
    Q_OBJECT
public:
    explicit CReportHeaderView(QWidget* parent = nullptr);

    // A head cell's width and the head row's height.
    QSize sectionSizeFromContents(int logicalIndex) const override;

protected:
    void paintSection(QPainter* painter, const QRect& rect, int logicalIndex) const override;
    void mouseMoveEvent(QMouseEvent* event) override;
};

// Paints a body cell as the page does: the cell's background inside the table's cell spacing,
// the text after the cell's padding; a cell the user selected in the palette's highlight.
class CReportCellDelegate : public QStyledItemDelegate {
    Q_OBJECT
public:
    using QStyledItemDelegate::QStyledItemDelegate;
    void paint(QPainter* painter, const QStyleOptionViewItem& option,
               const QModelIndex& index) const override;
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;
};
