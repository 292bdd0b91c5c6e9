/*
 * Serves a report page's table to Qt views by decoding cells straight out of the page text, using
 * the offsets in its layout. A page is read or taken over by the functions at the top, its look is
 * learned once from a small sample document, and both are handed to the model with SetPage. After
 * that, ReplacePage swaps in a page of the same shape and RowsChanged announces edits made in
 * place, neither of them resetting the views. Text and layout must always belong together, as each
 * lookup cuts the text at the layout's positions.
 */
#include "ReportTableModel.h"

#include <QAbstractTextDocumentLayout>
#include <QFile>
#include <QFontMetrics>
#include <QTextBlock>
#include <QTextFrame>
#include <QTextTable>

#include <algorithm>
#include <cmath>

namespace {

// Room for the selection to move in the text in place: the selected row's class is longer.
constexpr size_t kSelectionRoom = 64;

}  // namespace

std::shared_ptr<ReportPageData> ReadReportPage(const QString& path) {
    QFile file(path);
    // Opened without the Text flag, so line ends are not translated and the offsets found in the
    // text match the bytes of the file.
    if (!file.open(QIODevice::ReadOnly)) return nullptr;
    const qint64 size = file.size();
    if (size <= 0) return nullptr;
    std::string text;
    text.reserve(static_cast<size_t>(size) + kSelectionRoom);  // not copied again by MakeReportPage
    text.resize(static_cast<size_t>(size));
    // A short read refuses the page rather than leaving zero bytes at the end of the text.
    if (file.read(text.data(), size) != size) return nullptr;
    return MakeReportPage(std::move(text), path);
}

std::shared_ptr<ReportPageData> MakeReportPage(std::string text, const QString& path) {
    ReportPageLayout layout;
    // Scanned before the text is moved away. The layout refers to the text by offset, not by
    // pointer, so it stays valid after the move.
    if (!ScanReportPage(text, layout)) return nullptr;
    return MakeReportPage(std::move(text), std::move(layout), path);
}

std::shared_ptr<ReportPageData> MakeReportPage(std::string text, ReportPageLayout layout,
                                               const QString& path) {
    auto page = std::make_shared<ReportPageData>();
    page->text = std::move(text);
    page->layout = std::move(layout);
    // Does nothing when the text arrives with enough capacity, as from ReadReportPage; otherwise
    // the one reallocation happens here and not during a later change in place.
    page->text.reserve(page->text.size() + kSelectionRoom);
    page->url = QUrl::fromLocalFile(path);
    return page;
}

namespace {

// The sample table whose look is learned: a head row (plain, link), two body rows and a selected
// row (link, plain), as the report writers write them.
const char kSampleTable[] =
    "<table class=\"TabularReport\">\n<thead class=\"TabularReport\">\n<tr class=\"TabularReportHead\">\n"
    "<td class=\"TabularReportHead\">Head </td>"
    "<td class=\"TabularReportHead\"><a name=\"Header1\" href=\"Header1\" "
    "style=\"text-decoration:none\">Head</a></td>\n</tr>\n</thead>\n<tbody class=\"TabularReport\">\n"
    "<tr class=\"TabularReportBody\">\n<td class=\"TabularReportBody\" nowrap><a name=\"Line0\" "
    "href=\"CVPLine0\" style=\"text-decoration:none\">Body</a> </td><td class=\"TabularReportBody\" "
    "nowrap>Body </td></tr>\n"
    "<tr class=\"TabularReportBody\">\n<td class=\"TabularReportBody\" nowrap><a name=\"Line1\" "
    "href=\"CVPLine1\" style=\"text-decoration:none\">Body</a> </td><td class=\"TabularReportBody\" "
    "nowrap>Body </td></tr>\n"
    "<tr class=\"TabularReportSelected\">\n<td class=\"TabularReportBody\" nowrap><a name=\"Line2\" "
    "href=\"CVPLine2\" style=\"text-decoration:none\">Body</a> </td><td class=\"TabularReportBody\" "
    "nowrap>Body </td></tr>\n"
    "</tbody>\n</table>\n</body>\n</html>\n";

// Searches depth first, testing each child frame before going into it; null when the frame holds
// no table.
QTextTable* FirstTable(QTextFrame* frame) {
    for (QTextFrame* child : frame->childFrames()) {
        if (auto* table = qobject_cast<QTextTable*>(child)) return table;
        if (QTextTable* inner = FirstTable(child)) return inner;
    }
    return nullptr;
}

// The text format of a cell's first character.
QTextCharFormat FirstCharFormat(const QTextTableCell& cell, QTextDocument& doc) {
    const QTextBlock block = doc.findBlock(cell.firstPosition());
    // An empty cell has no fragment, so the format of its block stands in.
    for (auto it = block.begin(); !it.atEnd(); ++it)
        if (it.fragment().isValid()) return it.fragment().charFormat();
    return block.charFormat();
}

// A brush without a style means the property was left unset; its colour would read as black, so
// the caller's default is used.
QColor Colour(const QBrush& brush, const QColor& otherwise) {
    return brush.style() == Qt::NoBrush ? otherwise : brush.color();
}

ReportCellContent Content(const ReportPageData& page, const ReportPageCell& cell) {
    ReportCellContent content;
    // The view avoids copying the cell's bytes; only the decoded content is new.
    DecodeReportCell(std::string_view(page.text).substr(cell.begin, cell.end - cell.begin), content);
    return content;
}

}  // namespace

ReportPageStyle LearnReportPageStyle(const ReportPageData& page, const QFont& defaultFont,
                                     const QPalette& palette) {
    // Every colour and font gets a value from the palette and default font first, so the early
    // return below still hands back a complete style.
    ReportPageStyle style;
    style.pageBackground = palette.color(QPalette::Base);
    style.headFont = style.bodyFont = defaultFont;
    style.headText = style.bodyText = style.selectedText = palette.color(QPalette::Text);
    style.headLinkText = style.bodyLinkText = style.selectedLinkText = palette.color(QPalette::Link);
    style.headBackground = style.bodyBackground = style.pageBackground;
    style.selectedBackground = palette.color(QPalette::Highlight);

    QTextDocument doc;
    doc.setDefaultFont(defaultFont);
    // Set before the HTML is read, so that relative addresses in the page's head are resolved
    // against the page file.
    doc.setBaseUrl(page.url);
    // Only the part of the page before its table is parsed, followed by the sample, so the cost
    // does not grow with the number of rows.
    doc.setHtml(QString::fromUtf8(page.text.data(), static_cast<qsizetype>(page.layout.tableStart)) +
                QString::fromUtf8(kSampleTable));
    style.pageBackground = Colour(doc.rootFrame()->frameFormat().background(), style.pageBackground);
    QTextTable* table = FirstTable(doc.rootFrame());
    const QFontMetrics metrics(style.bodyFont);
    style.lineHeight = metrics.height();
    style.rowPitch = style.lineHeight;
    // The code below reads rows 0 to 3 and columns 0 and 1. The line height and pitch set above
    // from font metrics serve when they are not there.
    if (!table || table->rows() < 4 || table->columns() < 2) return style;

    const auto learn = [&](int row, QFont* font, QColor& text, QColor& link, QColor& background,
                           const QColor& textDefault, const QColor& backgroundDefault) {
        // The sample's head row has its plain cell first and its link second; the body rows have
        // them the other way round.
        const QTextTableCell plain = table->cellAt(row, row == 0 ? 0 : 1);
        const QTextTableCell linked = table->cellAt(row, row == 0 ? 1 : 0);
        const QTextCharFormat plainFormat = FirstCharFormat(plain, doc);
        // Resolving fills in from the default font whatever the format leaves open.
        if (font) *font = plainFormat.font().resolve(defaultFont);
        text = Colour(plainFormat.foreground(), textDefault);
        // Falls back to the text colour just learned for this row, so text must be assigned first.
        link = Colour(FirstCharFormat(linked, doc).foreground(), text);
        background = Colour(plain.format().background(), backgroundDefault);
    };
    learn(0, &style.headFont, style.headText, style.headLinkText, style.headBackground, style.headText,
          style.pageBackground);
    learn(1, &style.bodyFont, style.bodyText, style.bodyLinkText, style.bodyBackground, style.bodyText,
          style.pageBackground);
    // Must follow the body row, whose text colour is the default here. No font is learned, since
    // selected rows are drawn in the body font.
    learn(3, nullptr, style.selectedText, style.selectedLinkText, style.selectedBackground, style.bodyText,
          style.selectedBackground);
    // A style sheet that gives selected rows no background of their own would make the selection
    // invisible, so the palette's highlight is used.
    if (style.selectedBackground == style.bodyBackground)
        style.selectedBackground = palette.color(QPalette::Highlight);

    const QTextTableFormat tableFormat = table->format();
    const QTextTableCellFormat cellFormat = table->cellAt(1, 1).format().toTableCellFormat();
    const auto padding = [&](QTextFormat::Property property) {
        // A cell's own padding wins over the padding set for the whole table.
        return static_cast<int>(std::lround(cellFormat.hasProperty(property)
                                                ? cellFormat.doubleProperty(property)
                                                : tableFormat.cellPadding()));
    };
    style.cellPaddingLeft = padding(QTextFormat::TableCellLeftPadding);
    style.cellPaddingRight = padding(QTextFormat::TableCellRightPadding);
    // Between neighbouring cells lie the spacing and a border of each: spacing 2 and border 1 give
    // 4.
    style.cellSpacing = static_cast<int>(std::lround(tableFormat.cellSpacing() + 2 * tableFormat.border()));

    // The distance between two body rows as the page lays them out.
    doc.documentLayout()->documentSize();
    // Asking for the document size has made the layout run to its end, so the block rectangles
    // below hold final positions.
    QAbstractTextDocumentLayout* layout = doc.documentLayout();
    const QRectF first = layout->blockBoundingRect(doc.findBlock(table->cellAt(1, 1).firstPosition()));
    const QRectF second = layout->blockBoundingRect(doc.findBlock(table->cellAt(2, 1).firstPosition()));
    style.bodyFont = style.bodyFont.resolve(defaultFont);
    style.lineHeight = std::max(1, static_cast<int>(std::ceil(first.height())));
    // The pitch is never less than a line, so rows cannot overlap. With tops at 20.0 and 38.4 and
    // a height of 15.2, the line height is 16 and the pitch 18.
    style.rowPitch = std::max(style.lineHeight, static_cast<int>(std::lround(second.top() - first.top())));
    return style;
}

// ---- The model ----

CReportTableModel::CReportTableModel(QObject* parent) : QAbstractTableModel(parent) {}

void CReportTableModel::SetPage(std::shared_ptr<ReportPageData> page, const ReportPageStyle& style) {
    // The page and style change between these two calls, so views drop their indexes and ask for
    // everything again.
    beginResetModel();
    m_Page = std::move(page);
    m_Style = style;
    endResetModel();
}

bool CReportTableModel::ReplacePage(std::shared_ptr<ReportPageData> page) {
    if (!m_Page || !page) return false;
    const ReportPageLayout& a = m_Page->layout;
    const ReportPageLayout& b = page->layout;
    // A captionEnd of 0 stands for no caption, and the comparison then runs up to the table. A
    // caption's own text is included, so a page with another heading is not taken for the same
    // table.
    const size_t headingA = a.captionEnd ? a.captionEnd : a.tableStart;
    const size_t headingB = b.captionEnd ? b.captionEnd : b.tableStart;
    if (a.rows.size() != b.rows.size() || a.Columns() != b.Columns() ||
        std::string_view(m_Page->text).substr(0, headingA) !=
            std::string_view(page->text).substr(0, headingB))
        return false;
    // Column heads are compared as decoded text, so a head whose link alone has changed still
    // counts as the same. On any mismatch the old page stays in place, and the caller can fall
    // back on SetPage.
    for (size_t c = 0; c < a.Columns(); ++c)
        if (Content(*m_Page, a.head[c]).text != Content(*page, b.head[c]).text) return false;
    // The references a and b must not be used after this: the old page may be destroyed here, and
    // a points into it. The counts below therefore come from the model. The learned style is kept.
    m_Page = std::move(page);
    // An empty table has no corner cells to name in the signal.
    if (rowCount() > 0 && columnCount() > 0)
        emit dataChanged(index(0, 0), index(rowCount() - 1, columnCount() - 1));
    return true;
}

void CReportTableModel::RowsChanged(const std::vector<size_t>& rows) {
    // One signal per row, so that two rows far apart do not refresh all those between them. Rows
    // beyond the table are ignored.
    for (const size_t r : rows)
        if (r < static_cast<size_t>(rowCount()) && columnCount() > 0)
            emit dataChanged(index(static_cast<int>(r), 0), index(static_cast<int>(r), columnCount() - 1));
}

ReportCellContent CReportTableModel::Cell(int row, int column) const {
    // Anything outside the table gives an empty content, so callers need not check the range
    // first.
    if (!m_Page || row < 0 || column < 0 || row >= rowCount() || column >= columnCount()) return {};
    return Content(*m_Page, m_Page->layout.Cell(static_cast<size_t>(row), static_cast<size_t>(column)));
}

ReportCellContent CReportTableModel::HeadCell(int column) const {
    if (!m_Page || column < 0 || column >= columnCount()) return {};
    return Content(*m_Page, m_Page->layout.head[static_cast<size_t>(column)]);
}

int CReportTableModel::RowOfAnchor(const std::string& name) const {
    if (!m_Page || name.empty()) return -1;
    const ReportPageLayout& layout = m_Page->layout;
    const std::string_view text(m_Page->text);
    // The closing quote is part of the search, so "Line1" does not match "Line10".
    const std::string needle = "name=\"" + name + "\"";
    size_t at = text.find(needle, layout.tableStart);
    while (at != std::string_view::npos && at < layout.tableEnd) {
        // The row whose start lies last before the match, and its cell that holds it.
        const auto it =
            std::upper_bound(layout.rows.begin(), layout.rows.end(), at,
                             [](size_t pos, const ReportPageRow& row) { return pos < row.start; });
        // With row starts at 100, 200 and 300 and a match at 250, the search gives index 2, so the
        // match is in row 1. This needs the rows sorted by start. A match before the first row,
        // such as one in the table head, belongs to no row.
        if (it != layout.rows.begin()) {
            const int row = static_cast<int>(it - layout.rows.begin()) - 1;
            for (int c = 0; c < columnCount(); ++c) {
                const ReportPageCell& cell = layout.Cell(static_cast<size_t>(row), static_cast<size_t>(c));
                // The raw match only finds the cell; the decoded link name decides, and the search
                // ends here either way.
                if (at >= cell.begin && at < cell.end) return Cell(row, c).anchorName == name ? row : -1;
            }
        }
        // The match lay in no body cell, so the search goes on just after its first character.
        at = text.find(needle, at + 1);
    }
    return -1;
}

int CReportTableModel::rowCount(const QModelIndex& parent) const {
    // A table has no child items, so Qt expects 0 for any valid parent.
    return parent.isValid() || !m_Page ? 0 : static_cast<int>(m_Page->layout.rows.size());
}

int CReportTableModel::columnCount(const QModelIndex& parent) const {
    return parent.isValid() || !m_Page ? 0 : static_cast<int>(m_Page->layout.Columns());
}

QVariant CReportTableModel::data(const QModelIndex& index, int role) const {
    if (!m_Page || !index.isValid()) return QVariant();
    // There is no range check here: the index has to come from this model and its present page.
    const ReportPageRow& row = m_Page->layout.rows[static_cast<size_t>(index.row())];
    const ReportPageCell& cell =
        m_Page->layout.Cell(static_cast<size_t>(index.row()), static_cast<size_t>(index.column()));
    // Only a cell with a link has a start tag.
    const auto hasLink = [&] {
        // A plain search is far cheaper than decoding, and views ask for font and colour each time
        // they paint a cell.
        return std::string_view(m_Page->text).substr(cell.begin, cell.end - cell.begin).find('<') !=
               std::string_view::npos;
    };
    switch (role) {
        case Qt::DisplayRole:
            return QString::fromStdString(Content(*m_Page, cell).text);
        case LinkRole:
            return QString::fromStdString(Content(*m_Page, cell).href);
        case AnchorRole:
            return QString::fromStdString(Content(*m_Page, cell).anchorName);
        case SelectedRowRole:
            return row.selected;
        case Qt::FontRole:
            if (hasLink() && Content(*m_Page, cell).underlined) {
                QFont font = m_Style.bodyFont;
                font.setUnderline(true);
                return font;
            }
            return m_Style.bodyFont;
        case Qt::ForegroundRole:
            // An anchor without an address is coloured as ordinary text. The first test spares
            // plain cells the decoding.
            if (!hasLink() || Content(*m_Page, cell).href.empty())
                return row.selected ? m_Style.selectedText : m_Style.bodyText;
            return row.selected ? m_Style.selectedLinkText : m_Style.bodyLinkText;
        case Qt::BackgroundRole:
            return row.selected ? m_Style.selectedBackground : m_Style.bodyBackground;
        case Qt::TextAlignmentRole:
            return QVariant::fromValue(Qt::Alignment(Qt::AlignLeft | Qt::AlignTop));
        default:
            return QVariant();
    }
}

QVariant CReportTableModel::headerData(int section, Qt::Orientation orientation, int role) const {
    // Only the columns have headings; row headers get nothing from here.
    if (orientation != Qt::Horizontal || !m_Page || section < 0 || section >= columnCount())
        return QVariant();
    switch (role) {
        case Qt::DisplayRole:
            return QString::fromStdString(HeadCell(section).text);
        case LinkRole:
            return QString::fromStdString(HeadCell(section).href);
        case AnchorRole:
            return QString::fromStdString(HeadCell(section).anchorName);
        case Qt::FontRole:
            return m_Style.headFont;
        case Qt::ForegroundRole:
            return HeadCell(section).href.empty() ? m_Style.headText : m_Style.headLinkText;
        case Qt::BackgroundRole:
            return m_Style.headBackground;
        default:
            return QVariant();
    }
}

Qt::ItemFlags CReportTableModel::flags(const QModelIndex& index) const {
    // The editable flag is left out, so views offer no editing.
    return index.isValid() ? Qt::ItemIsEnabled | Qt::ItemIsSelectable : Qt::NoItemFlags;
}
