/*
 * Shows a report page as a table in the page's own fonts, colours and spacing, and turns clicks
 * and keys on its links into calls of LinkActivated. The model supplies the texts, the style and
 * the link addresses; LayOutPage turns the current page into row heights and column widths, so it
 * has to run after a new page is set. The delegate and the header share the same box helpers, and
 * the width sums add the spacing and padding that painting takes off. A mouse press only records
 * the cell it hit, and the release decides whether a link is followed.
 */
#include "ReportTableView.h"

#include "ReportTableModel.h"

#include <QApplication>
#include <QFontMetrics>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollBar>

#include <algorithm>
#include <utility>
#include <vector>

namespace {

// Cells measured per column for its width: those with the longest texts in the page.
constexpr size_t kWidthCandidates = 64;

// A text can hold several lines, and horizontalAdvance does not break at a line feed, so each line
// is measured alone and the widest counts. An empty text splits into one empty line and gives 0.
int TextWidth(const QFontMetrics& metrics, const QString& text) {
    int widest = 0;
    for (const QString& line : text.split(QLatin1Char('\n')))
        widest = std::max(widest, metrics.horizontalAdvance(line));
    return widest;
}

// The rectangle a cell's background covers: the cell less half the table's cell spacing on each
// side, as the page leaves the spacing between cells in the page's background.
QRect CellBox(const QRect& cell, const ReportPageStyle& style) {
    // The far sides take the rest, so an odd spacing is not lost to rounding: a spacing of 3 takes
    // 1 pixel off the left and top and 2 off the right and bottom.
    const int half = style.cellSpacing / 2;
    return cell.adjusted(half, half, -(style.cellSpacing - half), -(style.cellSpacing - half));
}

// Together with CellBox this takes cellSpacing, cellPaddingLeft and cellPaddingRight off the
// cell's width, the same sum that the size functions and LayOutPage add to a text's width.
QRect TextBox(const QRect& cell, const ReportPageStyle& style) {
    return CellBox(cell, style).adjusted(style.cellPaddingLeft, 0, -style.cellPaddingRight, 0);
}

}  // namespace

// ---- The cells ----

void CReportCellDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option,
                                const QModelIndex& index) const {
    const auto* model = qobject_cast<const CReportTableModel*>(index.model());
    if (!model) return QStyledItemDelegate::paint(painter, option, index);
    const ReportPageStyle& style = model->Style();
    painter->save();
    // The whole cell is filled first; the rim that the box leaves uncovered becomes the visible
    // gap between cells.
    painter->fillRect(option.rect, style.pageBackground);
    const bool chosen = option.state & QStyle::State_Selected;
    const QRect box = CellBox(option.rect, style);
    painter->fillRect(box, chosen ? option.palette.brush(QPalette::Highlight)
                                  : index.data(Qt::BackgroundRole).value<QColor>());
    // The painter starts in the view's font, which is the body text's (LayOutPage): a font set
    // again is looked up again, for every cell.
    const QFont font = index.data(Qt::FontRole).value<QFont>();
    if (painter->font() != font) painter->setFont(font);
    painter->setPen(chosen ? option.palette.color(QPalette::HighlightedText)
                           : index.data(Qt::ForegroundRole).value<QColor>());
    // Text is not wrapped, so a column dragged narrow cuts it at the box's edge. restore undoes
    // the clip and gives the next cell the view's font again.
    painter->setClipRect(box);
    painter->drawText(TextBox(option.rect, style), Qt::AlignLeft | Qt::AlignTop | Qt::TextExpandTabs,
                      index.data(Qt::DisplayRole).toString());
    if ((option.state & QStyle::State_HasFocus) && (option.state & QStyle::State_Active)) {
        QStyleOptionFocusRect focus;
        // The base class's operator is named because a view item's option cannot be assigned to a
        // focus option; it copies the shared part, such as state and palette, and leaves the focus
        // option's own type in place.
        focus.QStyleOption::operator=(option);
        focus.rect = box;
        focus.backgroundColor = chosen ? option.palette.color(QPalette::Highlight) : style.bodyBackground;
        const QWidget* widget = option.widget;
        const QStyle* look = widget ? widget->style() : QApplication::style();
        look->drawPrimitive(QStyle::PE_FrameFocusRect, &focus, painter, widget);
    }
    painter->restore();
}

// rowPitch already holds the first line and each further line adds lineHeight: with a pitch of 18
// and a line height of 15, a text with two line feeds is 18 + 2 * 15 = 48 high. LayOutPage uses
// the same sum for its rows.
QSize CReportCellDelegate::sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const {
    const auto* model = qobject_cast<const CReportTableModel*>(index.model());
    if (!model) return QStyledItemDelegate::sizeHint(option, index);
    const ReportPageStyle& style = model->Style();
    const QString text = index.data(Qt::DisplayRole).toString();
    const QFontMetrics metrics(index.data(Qt::FontRole).value<QFont>());
    const int lines = static_cast<int>(text.count(QLatin1Char('\n'))) + 1;
    return {TextWidth(metrics, text) + style.cellPaddingLeft + style.cellPaddingRight + style.cellSpacing,
            style.rowPitch + (lines - 1) * style.lineHeight};
}

// ---- The head row ----

CReportHeaderView::CReportHeaderView(QWidget* parent) : QHeaderView(Qt::Horizontal, parent) {
    setSectionsClickable(true);
    setSectionsMovable(false);
    setHighlightSections(false);
    setSortIndicatorShown(false);
    setStretchLastSection(false);
    setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    setSectionResizeMode(QHeaderView::Interactive);
    // Move events then arrive without a pressed button, which the hand cursor over links needs.
    setMouseTracking(true);
}

void CReportHeaderView::paintSection(QPainter* painter, const QRect& rect, int logicalIndex) const {
    const auto* model = qobject_cast<const CReportTableModel*>(this->model());
    if (!model) return QHeaderView::paintSection(painter, rect, logicalIndex);
    const ReportPageStyle& style = model->Style();
    painter->save();
    painter->fillRect(rect, style.pageBackground);
    const QRect box = CellBox(rect, style);
    painter->fillRect(box, style.headBackground);
    painter->setFont(style.headFont);
    painter->setPen(model->headerData(logicalIndex, Qt::Horizontal, Qt::ForegroundRole).value<QColor>());
    painter->setClipRect(box);
    painter->drawText(TextBox(rect, style), Qt::AlignLeft | Qt::AlignTop,
                      model->headerData(logicalIndex, Qt::Horizontal).toString());
    painter->restore();
}

// The height does not depend on the section, so LayOutPage asks section 0 alone. With a pitch of
// 18, a font height of 20 and a spacing of 2 it is 22, the larger of 18 and 20 + 2.
QSize CReportHeaderView::sectionSizeFromContents(int logicalIndex) const {
    const auto* model = qobject_cast<const CReportTableModel*>(this->model());
    if (!model) return QHeaderView::sectionSizeFromContents(logicalIndex);
    const ReportPageStyle& style = model->Style();
    const QFontMetrics metrics(style.headFont);
    const int width = TextWidth(metrics, model->headerData(logicalIndex, Qt::Horizontal).toString());
    return {width + style.cellPaddingLeft + style.cellPaddingRight + style.cellSpacing,
            std::max(style.rowPitch, metrics.height() + style.cellSpacing)};
}

void CReportHeaderView::mouseMoveEvent(QMouseEvent* event) {
    const int section = logicalIndexAt(event->position().toPoint());
    const bool link =
        section >= 0 && model() &&
        !model()->headerData(section, Qt::Horizontal, CReportTableModel::LinkRole).toString().isEmpty();
    // Near a section's edge the header shows its own resize cursor.
    if (link)
        viewport()->setCursor(Qt::PointingHandCursor);
    else
        viewport()->unsetCursor();
    QHeaderView::mouseMoveEvent(event);
}

// ---- The view ----

CReportTableView::CReportTableView(QWidget* parent)
    : QTableView(parent), m_Model(new CReportTableModel(this)), m_Head(new CReportHeaderView(this)) {
    setObjectName(QStringLiteral("reportTable"));
    setHorizontalHeader(m_Head);
    setModel(m_Model);
    setItemDelegate(new CReportCellDelegate(this));
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setSelectionMode(QAbstractItemView::ExtendedSelection);
    setSelectionBehavior(QAbstractItemView::SelectItems);
    setShowGrid(false);
    setWordWrap(false);
    setCornerButtonEnabled(false);
    setTabKeyNavigation(false);
    setFrameShape(QFrame::NoFrame);
    setMouseTracking(true);
    setHorizontalScrollMode(QAbstractItemView::ScrollPerPixel);
    verticalHeader()->hide();
    verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    // The style's default minimum could otherwise hold rows and columns above the size the page
    // asks for.
    verticalHeader()->setMinimumSectionSize(1);
    horizontalHeader()->setMinimumSectionSize(1);
    // Head cells have no model index, so their link is read through headerData instead of
    // ActivateLinkOf. Calling an unset std::function throws, hence the test of LinkActivated.
    connect(horizontalHeader(), &QHeaderView::sectionClicked, this, [this](int section) {
        const QString href =
            m_Model->headerData(section, Qt::Horizontal, CReportTableModel::LinkRole).toString();
        if (!href.isEmpty() && LinkActivated) LinkActivated(href);
    });
}

void CReportTableView::LayOutPage(bool keepColumnWidths) {
    const ReportPageData* page = m_Model->Page();
    if (!page) return;
    const ReportPageStyle& style = m_Model->Style();
    QPalette colours = palette();
    colours.setColor(QPalette::Base, style.pageBackground);
    colours.setColor(QPalette::Window, style.pageBackground);
    setPalette(colours);
    setFont(style.bodyFont);

    const ReportPageLayout& layout = page->layout;
    QHeaderView* rows = verticalHeader();
    // This resizes existing rows too, which takes back the extra height a previous page gave its
    // multi-line rows; only rows of more than one line then need a call of their own.
    rows->setDefaultSectionSize(style.rowPitch);
    for (size_t r = 0; r < layout.rows.size(); ++r)
        if (layout.rows[r].lines > 1)
            rows->resizeSection(static_cast<int>(r),
                                style.rowPitch + (layout.rows[r].lines - 1) * style.lineHeight);

    CReportHeaderView* head = m_Head;
    head->setFixedHeight(head->sectionSizeFromContents(0).height());
    if (keepColumnWidths) return;
    const QFontMetrics body(style.bodyFont);
    QFont underlined = style.bodyFont;
    underlined.setUnderline(true);
    const QFontMetrics linkMetrics(underlined);
    const size_t columns = layout.Columns();
    std::vector<std::pair<uint32_t, uint32_t>> lengths;  // (content length, row)
    for (size_t c = 0; c < columns; ++c) {
        lengths.clear();
        lengths.reserve(layout.rows.size());
        for (size_t r = 0; r < layout.rows.size(); ++r) {
            const ReportPageCell& cell = layout.Cell(r, c);
            // The length comes from the layout's offsets, so no text is built for cells that are
            // not measured.
            lengths.emplace_back(cell.end - cell.begin, static_cast<uint32_t>(r));
        }
        // Measuring every text of a long table would be slow, so length picks the candidates: of
        // 5000 rows 64 are measured, of 10 rows all 10. One candidate would not do, as the longest
        // text need not be the widest: "iiiii" is narrower than "WWW" in a proportional font.
        const size_t n = std::min(kWidthCandidates, lengths.size());
        std::partial_sort(lengths.begin(), lengths.begin() + static_cast<std::ptrdiff_t>(n), lengths.end(),
                          [](const auto& a, const auto& b) { return a.first > b.first; });
        // Starting from the head cell keeps its text in full and gives a table without rows its
        // widths.
        int widest = head->sectionSizeFromContents(static_cast<int>(c)).width();
        for (size_t k = 0; k < n; ++k) {
            const ReportCellContent cell =
                m_Model->Cell(static_cast<int>(lengths[k].second), static_cast<int>(c));
            const QFontMetrics& metrics = cell.underlined && !cell.href.empty() ? linkMetrics : body;
            widest = std::max(widest, TextWidth(metrics, QString::fromStdString(cell.text)) +
                                          style.cellPaddingLeft + style.cellPaddingRight + style.cellSpacing);
        }
        setColumnWidth(static_cast<int>(c), widest);
    }
}

// A row cut off at the top or bottom counts as hidden: in a viewport 300 high, a row from 290 to
// 310 is scrolled and one from 100 to 117 is left alone. A row number outside the table is
// ignored.
void CReportTableView::ScrollToRow(int row, bool onlyIfHidden) {
    if (row < 0 || row >= m_Model->rowCount()) return;
    const QModelIndex index = m_Model->index(row, 0);
    if (onlyIfHidden) {
        const QRect rect = visualRect(index);
        if (rect.top() >= 0 && rect.bottom() <= viewport()->height()) return;
    }
    // Left as it is across: only the rows move.
    const int across = horizontalScrollBar()->value();
    scrollTo(index, QAbstractItemView::PositionAtTop);
    horizontalScrollBar()->setValue(across);
}

bool CReportTableView::HasCellSelection() const {
    return selectionModel() && selectionModel()->hasSelection();
}

QString CReportTableView::SelectedCellsText() const {
    QModelIndexList cells = selectionModel() ? selectionModel()->selectedIndexes() : QModelIndexList();
    // selectedIndexes promises no order. Cells picked as (2,1), (1,3), (1,0) come out as (1,0),
    // (1,3), (2,1).
    std::sort(cells.begin(), cells.end(), [](const QModelIndex& a, const QModelIndex& b) {
        return a.row() != b.row() ? a.row() < b.row() : a.column() < b.column();
    });
    QString text;
    for (const QModelIndex& cell : cells)
        text += cell.data(Qt::DisplayRole).toString() + QLatin1Char('\n');
    return text;
}

QString CReportTableView::LinkAt(const QPoint& viewportPoint) const {
    const QModelIndex index = indexAt(viewportPoint);
    return index.isValid() ? index.data(CReportTableModel::LinkRole).toString() : QString();
}

// The base class jumps to a cell that begins with the typed keys; an empty body leaves the current
// cell where it is.
void CReportTableView::keyboardSearch(const QString&) {}

void CReportTableView::ActivateLinkOf(const QModelIndex& index) {
    const QString href = index.data(CReportTableModel::LinkRole).toString();
    if (!href.isEmpty() && LinkActivated) LinkActivated(href);
}

// Looks from left to right and returns the first cell whose link IsRowLink accepts; other links in
// the row are passed over.
QModelIndex CReportTableView::RowLinkOf(int row) const {
    if (!IsRowLink) return {};
    for (int c = 0; c < m_Model->columnCount(); ++c) {
        const QModelIndex cell = m_Model->index(row, c);
        const QString href = cell.data(CReportTableModel::LinkRole).toString();
        if (!href.isEmpty() && IsRowLink(href)) return cell;
    }
    return {};
}

// Only a left press without modifiers can become a link click, so Ctrl and Shift clicks on a link
// cell still select. Both records are renewed on each press, so that nothing left from an earlier
// press is followed on release.
void CReportTableView::mousePressEvent(QMouseEvent* event) {
    const QModelIndex index = indexAt(event->position().toPoint());
    const bool plain = event->button() == Qt::LeftButton && event->modifiers() == Qt::NoModifier;
    // Persistent indexes turn invalid when the model is reset between press and release, and the
    // release then follows nothing.
    m_PressedRowCell = QPersistentModelIndex();
    if (plain && index.isValid() && !index.data(CReportTableModel::LinkRole).toString().isEmpty()) {
        // A link is followed, not selected: the press only makes its cell current.
        m_PressedLink = index;
        // QTableView's handler is skipped on this path, as it would select the cell and begin a
        // drag selection.
        selectionModel()->setCurrentIndex(index, QItemSelectionModel::NoUpdate);
        setFocus(Qt::MouseFocusReason);
        event->accept();
        return;
    }
    m_PressedLink = QPersistentModelIndex();
    // Another cell of a row that has a row link: a click there (not a drag) is a click on the
    // link; the press selects the cell as any press does, so that a drag still selects cells.
    if (plain && index.isValid() && RowLinkOf(index.row()).isValid()) {
        m_PressedRowCell = index;
        m_PressPoint = event->position().toPoint();
    }
    QTableView::mousePressEvent(event);
}

void CReportTableView::mouseReleaseEvent(QMouseEvent* event) {
    if (m_PressedLink.isValid()) {
        const QModelIndex pressed = m_PressedLink;
        // Cleared before the callback runs, which may lead to a new page. A release over another
        // cell, or of another button, drops the press without following the link.
        m_PressedLink = QPersistentModelIndex();
        if (event->button() == Qt::LeftButton && indexAt(event->position().toPoint()) == pressed) {
            clearSelection();
            ActivateLinkOf(pressed);
        }
        event->accept();
        return;
    }
    const QModelIndex pressedCell = m_PressedRowCell;
    m_PressedRowCell = QPersistentModelIndex();
    // The base class finishes its own selection work first, so that clearSelection below has the
    // last word.
    QTableView::mouseReleaseEvent(event);
    const QPoint at = event->position().toPoint();
    // A click ends in the cell it began in and moves less than the drag distance, counted as x
    // plus y: with a distance of 10, a move of (3,4) makes 7 and is a click, (6,5) makes 11 and is
    // a drag.
    if (!pressedCell.isValid() || event->button() != Qt::LeftButton || indexAt(at) != pressedCell ||
        (at - m_PressPoint).manhattanLength() >= QApplication::startDragDistance())
        return;
    const QModelIndex link = RowLinkOf(pressedCell.row());
    if (!link.isValid()) return;
    clearSelection();
    ActivateLinkOf(link);
}

void CReportTableView::mouseMoveEvent(QMouseEvent* event) {
    if (LinkAt(event->position().toPoint()).isEmpty())
        viewport()->unsetCursor();
    else
        viewport()->setCursor(Qt::PointingHandCursor);
    // Passed on, the move would start selecting cells although the press was on a link.
    if (m_PressedLink.isValid()) {
        event->accept();
        return;
    }
    QTableView::mouseMoveEvent(event);
}

void CReportTableView::keyPressEvent(QKeyEvent* event) {
    // Consumed even when no callback is set, so the table's own select-all and copy of cells do
    // not run.
    if (event->matches(QKeySequence::SelectAll)) {
        if (SelectAllRequested) SelectAllRequested();
        event->accept();
        return;
    }
    if (event->matches(QKeySequence::Copy)) {
        if (CopyRequested) CopyRequested();
        event->accept();
        return;
    }
    // On a cell without a link these keys go on to QTableView; on one with a link the selection
    // stays as it is.
    if ((event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter || event->key() == Qt::Key_Space) &&
        event->modifiers() == Qt::NoModifier && currentIndex().isValid() &&
        !currentIndex().data(CReportTableModel::LinkRole).toString().isEmpty()) {
        ActivateLinkOf(currentIndex());
        event->accept();
        return;
    }
    QTableView::keyPressEvent(event);
}
