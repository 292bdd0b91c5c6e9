#include "HtmlBrowserWnd.h"

#include "ChartPrinter.h"
#include "Format.h"
#include "MessageBox.h"
#include "OpenExternal.h"
#include "PageLinks.h"
#include "ReportTableModel.h"
#include "ReportTableView.h"
#include "SaveFileDialog.h"

#include <QAbstractTextDocumentLayout>
#include <QApplication>
#include <QBuffer>
#include <QClipboard>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QFontMetricsF>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QMimeData>
#include <QMouseEvent>
#include <QPainter>
#include <QPrinter>
#include <QScrollBar>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextDocumentFragment>
#include <QTextDocumentWriter>
#include <QTextFrame>
#include <QTextLayout>
#include <QTextTable>
#include <QUrl>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <limits>
#include <utility>

namespace {

bool IsWebAddress(const QString& text) {
    return text.startsWith("http://", Qt::CaseInsensitive) ||
           text.startsWith("https://", Qt::CaseInsensitive) ||
           text.startsWith("ftp://", Qt::CaseInsensitive) || text.startsWith("mailto:", Qt::CaseInsensitive);
}

bool IsWebScheme(const QUrl& url) {
    const QString scheme = url.scheme().toLower();
    return scheme == "http" || scheme == "https" || scheme == "ftp" || scheme == "mailto";
}

bool ReadFileBytes(const std::string& path, QByteArray& bytes) {
    QFile file(QString::fromStdString(path));
    if (!file.open(QIODevice::ReadOnly)) return false;
    bytes = file.readAll();
    return file.error() == QFileDevice::NoError;
}

// The whole page on the clipboard as the document viewer puts a selection of all of it there
// (plain text, HTML and OpenDocument text of the page read as a document), made only when
// something asks for it: reading a long page as a document takes seconds.
class CPageMimeData : public QMimeData {
public:
    CPageMimeData(QByteArray page, QUrl pageUrl, QFont font)
        : m_Page(std::move(page)), m_Url(std::move(pageUrl)), m_Font(std::move(font)) {
        const QList<QByteArray> writers = QTextDocumentWriter::supportedDocumentFormats();
        m_Markdown = writers.contains("markdown");
        m_Odf = writers.contains("ODF");
    }
    QStringList formats() const override {
        if (m_Built) return QMimeData::formats();
        QStringList formats{QStringLiteral("text/plain"), QStringLiteral("text/html")};
        if (m_Markdown) formats << QStringLiteral("text/markdown");
        if (m_Odf) formats << QStringLiteral("application/vnd.oasis.opendocument.text");
        return formats;
    }
    bool hasFormat(const QString& mimeType) const override { return formats().contains(mimeType); }

protected:
    QVariant retrieveData(const QString& mimeType, QMetaType type) const override {
        const_cast<CPageMimeData*>(this)->Build();
        return QMimeData::retrieveData(mimeType, type);
    }

private:
    // In the order the viewer's own copy fills them.
    void Build() {
        if (m_Built) return;
        QTextDocument doc;
        doc.setDefaultFont(m_Font);
        doc.setBaseUrl(m_Url);
        doc.setHtml(QString::fromUtf8(m_Page));
        m_Page.clear();
        QTextCursor all(&doc);
        all.select(QTextCursor::Document);
        const QTextDocumentFragment fragment(all);
        setData(QStringLiteral("text/html"), fragment.toHtml().toUtf8());
        if (m_Markdown) setData(QStringLiteral("text/markdown"), fragment.toMarkdown().toUtf8());
        if (m_Odf) {
            QBuffer buffer;
            QTextDocumentWriter writer(&buffer, "ODF");
            writer.write(fragment);
            buffer.close();
            setData(QStringLiteral("application/vnd.oasis.opendocument.text"), buffer.data());
        }
        setText(fragment.toPlainText());
        m_Built = true;
    }

    QByteArray m_Page;
    QUrl m_Url;
    QFont m_Font;
    bool m_Markdown = false, m_Odf = false;
    bool m_Built = false;
};

// A file name for the save dialog from the window's caption.
QString SuggestedFileName(const QString& caption) {
    QString name = caption.trimmed();
    for (QChar& c : name)
        if (c == '/' || c == '\\' || c == ':' || c.unicode() < 32) c = '_';
    if (name.isEmpty()) name = "Report";
    return name + ".htm";
}

// Prints a document as QTextDocument::print does (2 cm margins, the page number under the foot of
// each page, the printer's page range), except that a page wider than the paper, such as a report
// table whose words are not to be broken, is printed smaller to fit it instead of being cut at the
// paper's edge.
void PrintToPaperWidth(QTextDocument& doc, QPrinter& printer) {
    if (printer.pageLayout().margins(QPageLayout::Millimeter).isNull())
        printer.setPageMargins(QMarginsF(2, 2, 2, 2), QPageLayout::Millimeter);
    QPainter painter(&printer);
    if (!painter.isActive()) return;
    // Laid out in the printer's pixels; the margins are left around the pages, not in them.
    QAbstractTextDocumentLayout* layout = doc.documentLayout();
    layout->setPaintDevice(&printer);
    QTextFrameFormat frame = doc.rootFrame()->frameFormat();
    frame.setMargin(0);
    doc.rootFrame()->setFrameFormat(frame);
    const int dpiY = printer.logicalDpiY();
    const qreal margin = (2 / 2.54) * dpiY;
    const QSizeF paper(printer.width(), printer.height());
    const QSizeF body(paper.width() - 2 * margin, paper.height() - 2 * margin);
    doc.setPageSize(body);
    qreal scale = 1;
    const qreal needed = layout->documentSize().width();
    if (needed > body.width() + 0.5) {
        scale = body.width() / needed;
        doc.setPageSize(body / scale);
    }

    int fromPage = printer.fromPage(), toPage = printer.toPage();
    if (fromPage == 0 && toPage == 0) {
        fromPage = 1;
        toPage = doc.pageCount();
    }
    fromPage = std::max(1, fromPage);
    toPage = std::min(doc.pageCount(), toPage);
    const QSizeF page = doc.pageSize();
    const QFont numberFont = doc.defaultFont();
    const QFontMetricsF numberMetrics(numberFont, &printer);
    for (int number = fromPage; number <= toPage; ++number) {
        if (number > fromPage && !printer.newPage()) return;
        const QRectF view(0, (number - 1) * page.height(), page.width(), page.height());
        painter.save();
        painter.translate(margin, margin);
        painter.scale(scale, scale);
        painter.translate(0, -view.top());
        painter.setClipRect(view);
        QAbstractTextDocumentLayout::PaintContext context;
        context.clip = view;
        // Black text whatever the desktop's palette.
        context.palette.setColor(QPalette::Text, Qt::black);
        layout->draw(&painter, context);
        painter.restore();
        const QString text = QString::number(number);
        painter.setFont(numberFont);
        painter.drawText(QPointF(paper.width() - margin - numberMetrics.horizontalAdvance(text),
                                 paper.height() - margin + numberMetrics.ascent() + 5 * dpiY / 72.0),
                         text);
    }
}

}  // namespace

CHtmlBrowserWnd::CHtmlBrowserWnd(QWidget* parent) : QTextBrowser(parent) {
    setOpenLinks(false);
    setOpenExternalLinks(false);
    setReadOnly(true);
    setUndoRedoEnabled(false);
    // A scroll bar that comes and goes makes the viewer lay a long page out twice (once for
    // each width); a long report table takes seconds to lay out.
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    connect(this, &QTextBrowser::anchorClicked, this, &CHtmlBrowserWnd::OnBeforeNavigate2);
    connect(this, &QTextEdit::selectionChanged, this, [this] {
        if (!m_SelectingAll) m_WholePageSelected = false;
    });
    // A new or changed document takes the marked tables with it.
    connect(document(), &QTextDocument::contentsChange, this, [this] { m_RowMarks.clear(); });
}

CHtmlBrowserWnd::~CHtmlBrowserWnd() = default;

bool CHtmlBrowserWnd::CreateBrowser(const QRect& rect, QWidget* parent, int id) {
    if (parent && parentWidget() != parent) setParent(parent);
    setObjectName(QStringLiteral("ctl%1").arg(id));
    setGeometry(rect);
    show();
    const std::string start = GetStartURL();
    return start.empty() || Navigate(start);
}

std::string CHtmlBrowserWnd::GetStartURL() const {
    return "about:blank";
}

bool CHtmlBrowserWnd::Navigate(const std::string& target) {
    if (target.empty()) return false;
    const QString text = QString::fromStdString(target);
    if (text.compare("about:blank", Qt::CaseInsensitive) == 0) {
        LeaveTableView();
        m_RowMarks.clear();
        setSource(QUrl());
        clear();
        m_HasDocument = false;
        m_PagePath.clear();
        OnNavigateComplete2();
        return true;
    }
    if (IsWebAddress(text)) return OpenDocumentOrUrl(target);

    // A page file, or a page file followed by "#anchor"; a folder name may itself hold '#'.
    QString path = text, fragment;
    if (text.startsWith("file:", Qt::CaseInsensitive)) {
        const QUrl url(text);
        path = url.toLocalFile();
        fragment = url.fragment();
        if (!QFileInfo(path).isFile()) return false;
    } else if (!QFileInfo(path).isFile()) {
        const qsizetype hash = path.lastIndexOf('#');
        if (hash < 0) return false;
        fragment = path.mid(hash + 1);
        path.truncate(hash);
        if (!QFileInfo(path).isFile()) return false;
    }
    path = QFileInfo(path).absoluteFilePath();
    m_RowMarks.clear();
    if (TableViewWanted(static_cast<size_t>(QFileInfo(path).size())) &&
        ShowTablePage(path, fragment, ReadReportPage(path))) {
        clearHistory();
        OnNavigateComplete2();
        emit pageLoaded();
        return true;
    }
    LeaveTableView();
    QUrl url = QUrl::fromLocalFile(path);
    if (!fragment.isEmpty()) url.setFragment(fragment);
    if (source().isLocalFile() && source().toLocalFile() == path) {
        // The viewer does not read a page again for the same address.
        setSource(QUrl::fromLocalFile(path));
        reload();
        if (!fragment.isEmpty()) scrollToAnchor(fragment);
    } else {
        setSource(url);
    }
    // Every page is a new file and the one before it is gone: no way back to it.
    clearHistory();
    m_HasDocument = true;
    m_PagePath = path.toStdString();
    OnNavigateComplete2();
    emit pageLoaded();
    return true;
}

bool CHtmlBrowserWnd::GetDocument(QTextDocument*& doc) const {
    doc = m_HasDocument ? document() : nullptr;
    return doc != nullptr;
}

bool CHtmlBrowserWnd::SetDesignMode(bool on) {
    if (!m_HasDocument) return false;
    setReadOnly(!on);
    return true;
}

unsigned CHtmlBrowserWnd::QueryCommandStatus(int command) const {
    switch (command) {
        case HTMLCMD_SELECTALL:
        case HTMLCMD_CLEARSELECTION:
        case HTMLCMD_PRINT:
        case HTMLCMD_SAVEAS:
            return HTMLCMDF_SUPPORTED | (m_HasDocument ? HTMLCMDF_ENABLED : 0u);
        case HTMLCMD_COPY: {
            const bool selection = textCursor().hasSelection() ||
                                   (m_TableMode && (m_WholePageSelected || m_Table->HasCellSelection()));
            return HTMLCMDF_SUPPORTED | (m_HasDocument && selection ? HTMLCMDF_ENABLED : 0u);
        }
        default:
            return 0;
    }
}

bool CHtmlBrowserWnd::ExecCommand(int command, unsigned requiredFlags, int option) {
    return ExecCommandWithArg(command, nullptr, requiredFlags, option);
}

bool CHtmlBrowserWnd::ExecCommandWithArg(int command, const char* text, unsigned requiredFlags, int option) {
    const unsigned status = QueryCommandStatus(command);
    if (status == 0 || (status & requiredFlags) != requiredFlags) return false;
    return ExecDocumentCommand(command, option, text);
}

bool CHtmlBrowserWnd::ExecDocumentCommand(int command, int option, const char* text) {
    if (!m_HasDocument) return false;
    switch (command) {
        case HTMLCMD_SELECTALL:
            m_SelectingAll = true;
            selectAll();
            if (m_TableMode) m_Table->selectAll();
            m_SelectingAll = false;
            m_WholePageSelected = true;
            return true;
        case HTMLCMD_COPY:
            // The whole page as the page file holds it, where the screen shows more than the
            // document: a table view, or rows marked over the document.
            if (m_WholePageSelected && (m_TableMode || !m_RowMarks.empty()))
                CopyWholePageData();
            else if (m_TableMode && m_Table->HasCellSelection())
                QGuiApplication::clipboard()->setText(m_Table->SelectedCellsText());
            else
                copy();
            return true;
        case HTMLCMD_CLEARSELECTION: {
            // Dropping the selection leaves the cursor at its end; the view stays where it was.
            const int h = horizontalScrollBar()->value(), v = verticalScrollBar()->value();
            QTextCursor cursor = textCursor();
            cursor.clearSelection();
            setTextCursor(cursor);
            horizontalScrollBar()->setValue(h);
            verticalScrollBar()->setValue(v);
            if (m_TableMode) m_Table->clearSelection();
            m_WholePageSelected = false;
            return true;
        }
        case HTMLCMD_PRINT: {
            QPrinter& printer = Printer();
            if (option != HTMLEXEC_DONTPROMPTUSER) {
                const bool go = PrintPrompt ? PrintPrompt(printer) : RunPrintDialog(printer, this);
                if (!go) return false;
            }
            return PrintTo(printer);
        }
        case HTMLCMD_SAVEAS: {
            if (text) return SavePageAs(text);
            const std::string suggested = SuggestedFileName(window()->windowTitle()).toStdString();
            std::string path;
            if (SavePrompt) {
                path = SavePrompt(suggested);
            } else {
                // A name without a dot gets ".htm" before the dialog asks about replacing a file.
                CSaveFileDialog dialog(this, tr("Save As"), FileDialogStart(suggested),
                                       tr("HTML Files (*.htm *.html);;All Files (*)"), QStringLiteral("htm"));
                dialog.setObjectName(QStringLiteral("HtmlSaveAsDlg"));
                path = dialog.Choose().toStdString();
            }
            return !path.empty() && SavePageAs(path);
        }
        default:
            return false;
    }
}

bool CHtmlBrowserWnd::CopyWholePage() {
    ExecCommand(HTMLCMD_SELECTALL, HTMLCMDF_SUPPORTED | HTMLCMDF_ENABLED, HTMLEXEC_DEFAULT);
    ExecCommand(HTMLCMD_COPY, HTMLCMDF_SUPPORTED | HTMLCMDF_ENABLED, HTMLEXEC_DEFAULT);
    return ExecCommand(HTMLCMD_CLEARSELECTION, HTMLCMDF_SUPPORTED | HTMLCMDF_ENABLED, HTMLEXEC_DEFAULT);
}

QPrinter& CHtmlBrowserWnd::Printer() {
    if (!m_Printer) m_Printer = std::make_unique<QPrinter>(QPrinter::HighResolution);
    return *m_Printer;
}

bool CHtmlBrowserWnd::PrintTo(QPrinter& printer) {
    QByteArray bytes;
    if (!m_PagePath.empty() && ReadFileBytes(m_PagePath, bytes)) {
        // The page file is what the owner last wrote, with the current selection in it.
        QTextDocument page;
        page.setDefaultFont(document()->defaultFont());
        // Lines break on paper where they may break in the viewer: a viewer that never breaks a
        // word inside itself prints none broken either.
        QTextOption option = page.defaultTextOption();
        option.setWrapMode(wordWrapMode());
        page.setDefaultTextOption(option);
        page.setBaseUrl(QUrl::fromLocalFile(QString::fromStdString(m_PagePath)));
        page.setHtml(QString::fromUtf8(bytes));
        PrintToPaperWidth(page, printer);
    } else {
        document()->print(&printer);
    }
    if (printer.printerState() == QPrinter::Error) {
        // Nothing was printed: the output file or the printer could not be opened.
        ReportPrintNotStarted(printer);
        return false;
    }
    return printer.printerState() != QPrinter::Aborted;
}

bool CHtmlBrowserWnd::SavePageAs(const std::string& path) {
    QByteArray bytes;
    if (m_PagePath.empty() || !ReadFileBytes(m_PagePath, bytes)) {
        ShowMessage(StrFormat("Unable to open file\n\"%s\"", m_PagePath.c_str()), MsgIcon::Error);
        return false;
    }
    return SaveChosenFile(QString::fromStdString(path), bytes);
}

void CHtmlBrowserWnd::SetRowMarks(std::vector<HtmlRowMark> marks) {
    m_RowMarks = std::move(marks);
    viewport()->update();
}

std::vector<QRectF> CHtmlBrowserWnd::RowCellRects(const HtmlRowMark& mark) const {
    // A cell's blocks are laid out across the cell's content width; its box adds the padding,
    // and every cell of a row is as tall as the row.
    QTextDocument* doc = document();
    QAbstractTextDocumentLayout* layout = doc->documentLayout();
    const qreal tablePadding = mark.table->format().cellPadding();
    const auto padding = [tablePadding](const QTextTableCellFormat& format, QTextFormat::Property property) {
        return format.hasProperty(property) ? format.doubleProperty(property) : tablePadding;
    };
    std::vector<QRectF> cells;
    qreal top = std::numeric_limits<qreal>::max(), bottom = std::numeric_limits<qreal>::lowest();
    for (int c = 0; c < mark.table->columns(); ++c) {
        const QTextTableCell cell = mark.table->cellAt(mark.row, c);
        if (!cell.isValid() || cell.column() != c) continue;  // a spanned cell counts once
        const QTextTableCellFormat format = cell.format().toTableCellFormat();
        QRectF content;
        for (QTextBlock block = doc->findBlock(cell.firstPosition());
             block.isValid() && block.position() <= cell.lastPosition(); block = block.next())
            content |= layout->blockBoundingRect(block);
        top = std::min(top, content.top() - padding(format, QTextFormat::TableCellTopPadding));
        bottom = std::max(bottom, content.bottom() + padding(format, QTextFormat::TableCellBottomPadding));
        const qreal left = content.left() - padding(format, QTextFormat::TableCellLeftPadding);
        const qreal right = content.right() + padding(format, QTextFormat::TableCellRightPadding);
        cells.emplace_back(left, 0, right - left, 0);
    }
    for (QRectF& cell : cells) {
        cell.setTop(top);
        cell.setBottom(bottom);
    }
    return cells;
}

void CHtmlBrowserWnd::paintEvent(QPaintEvent* event) {
    QTextBrowser::paintEvent(event);
    if (m_RowMarks.empty()) return;
    QTextDocument* doc = document();
    QAbstractTextDocumentLayout* layout = doc->documentLayout();
    QPainter painter(viewport());
    painter.translate(-horizontalScrollBar()->value(), -verticalScrollBar()->value());
    const QRectF visible(horizontalScrollBar()->value(), verticalScrollBar()->value(), viewport()->width(),
                         viewport()->height());
    const QTextCursor selection = textCursor();
    for (const HtmlRowMark& mark : m_RowMarks) {
        const std::vector<QRectF> cells = RowCellRects(mark);
        if (cells.empty() || !cells.front().intersects(visible)) continue;
        for (const QRectF& cell : cells)
            painter.fillRect(cell, mark.colour);
        // The row's text again on the new background, with the user's selection in it.
        for (int c = 0; c < mark.table->columns(); ++c) {
            const QTextTableCell cell = mark.table->cellAt(mark.row, c);
            if (!cell.isValid()) continue;
            for (QTextBlock block = doc->findBlock(cell.firstPosition());
                 block.isValid() && block.position() <= cell.lastPosition(); block = block.next()) {
                QTextLayout* text = block.layout();
                // The style sheet's cell background is in the characters' formats too.
                QTextLayout::FormatRange whole;
                whole.start = 0;
                whole.length = block.length();
                whole.format.setBackground(mark.colour);
                QList<QTextLayout::FormatRange> selected{whole};
                if (selection.hasSelection()) {
                    const int start =
                        std::max(selection.selectionStart(), block.position()) - block.position();
                    const int end = std::min(selection.selectionEnd(), block.position() + block.length()) -
                                    block.position();
                    if (end > start) {
                        QTextLayout::FormatRange range;
                        range.start = start;
                        range.length = end - start;
                        range.format.setBackground(palette().brush(QPalette::Highlight));
                        range.format.setForeground(palette().brush(QPalette::HighlightedText));
                        selected.append(range);
                    }
                }
                text->draw(&painter, layout->blockBoundingRect(block).topLeft() - text->position(), selected);
            }
        }
    }
}

QUrl CHtmlBrowserWnd::ResolvedLink(const QString& href) const {
    // The heading above a table view was shown from text: its base is the page file.
    const QUrl base = m_TableMode || !source().isValid()
                          ? QUrl::fromLocalFile(QString::fromStdString(m_PagePath))
                          : source();
    return base.resolved(QUrl(href));
}

bool CHtmlBrowserWnd::IsRowLink(const QString& href) const {
    return ParsePageLink(ResolvedLink(href).toString(QUrl::PreferLocalFile).toStdString()).kind ==
           PageLinkKind::Line;
}

QString CHtmlBrowserWnd::RowLinkAt(const QPoint& viewportPoint) const {
    if (m_TableMode || !m_HasDocument) return {};
    QTextDocument* doc = document();
    const QPointF at =
        QPointF(viewportPoint) + QPointF(horizontalScrollBar()->value(), verticalScrollBar()->value());
    const int position = doc->documentLayout()->hitTest(at, Qt::FuzzyHit);
    if (position < 0) return {};
    QTextCursor cursor(doc);
    cursor.setPosition(position);
    QTextTable* table = cursor.currentTable();
    if (!table) return {};
    const int row = table->cellAt(cursor).row();
    // The nearest text is found from beside the table too: the point must be on the row.
    QRectF box;
    for (const QRectF& cell : RowCellRects({table, row, {}}))
        box |= cell;
    if (!box.contains(at)) return {};
    for (int c = 0; c < table->columns(); ++c) {
        const QTextTableCell cell = table->cellAt(row, c);
        if (!cell.isValid() || cell.column() != c) continue;
        for (QTextBlock block = doc->findBlock(cell.firstPosition());
             block.isValid() && block.position() <= cell.lastPosition(); block = block.next())
            for (auto it = block.begin(); !it.atEnd(); ++it) {
                const QTextCharFormat format = it.fragment().charFormat();
                if (format.isAnchor() && IsRowLink(format.anchorHref())) return format.anchorHref();
            }
    }
    return {};
}

void CHtmlBrowserWnd::mousePressEvent(QMouseEvent* event) {
    m_PressedRowLink.clear();
    const QPoint at = event->position().toPoint();
    // A press on a link itself is the viewer's to follow.
    if (event->button() == Qt::LeftButton && event->modifiers() == Qt::NoModifier && anchorAt(at).isEmpty()) {
        m_PressedRowLink = RowLinkAt(at);
        m_PressPoint = at;
    }
    QTextBrowser::mousePressEvent(event);
}

void CHtmlBrowserWnd::mouseReleaseEvent(QMouseEvent* event) {
    const QString link = std::exchange(m_PressedRowLink, QString());
    QTextBrowser::mouseReleaseEvent(event);
    const QPoint at = event->position().toPoint();
    if (link.isEmpty() || event->button() != Qt::LeftButton || textCursor().hasSelection() ||
        (at - m_PressPoint).manhattanLength() >= QApplication::startDragDistance() || RowLinkAt(at) != link)
        return;
    OnBeforeNavigate2(ResolvedLink(link));
}

bool CHtmlBrowserWnd::IsSamePage(const QUrl& url) const {
    if (!url.hasFragment()) return false;
    if (url.path().isEmpty() && url.scheme().isEmpty()) return true;
    if (!url.isLocalFile()) return false;
    const QString path = url.toLocalFile();
    return (source().isLocalFile() && path == source().toLocalFile()) || path.toStdString() == m_PagePath;
}

void CHtmlBrowserWnd::OnBeforeNavigate2(const QUrl& clicked) {
    // The heading above a table view was shown from text, not from the page file: its links are
    // resolved against the page file as the page's own would be.
    const QUrl url = m_TableMode && clicked.isRelative() && !m_PagePath.empty()
                         ? QUrl::fromLocalFile(QString::fromStdString(m_PagePath)).resolved(clicked)
                         : clicked;
    const std::string address = url.toString(QUrl::PreferLocalFile).toStdString();
    if (m_LinkCallback && m_LinkCallback(address)) {
        m_Navigated = true;
        return;
    }
    m_Navigated = false;
    if (IsSamePage(url)) {
        ScrollToPageAnchor(url.fragment());
        OnNavigateComplete2();
    } else if (IsWebScheme(url)) {
        OpenDocumentOrUrl(url.toString().toStdString());
    }
    // Anything else (other files, unknown schemes) is not followed.
}

void CHtmlBrowserWnd::OnNavigateComplete2() {
    setReadOnly(true);
    m_Navigated = true;
}

// ---- The table view of long report tables ----

void CHtmlBrowserWnd::ScrollToPageAnchor(const QString& name) {
    if (!m_TableMode) {
        scrollToAnchor(name);
        return;
    }
    const int row = m_Table->Model()->RowOfAnchor(name.toStdString());
    if (row >= 0)
        m_Table->ScrollToRow(row, false);
    else
        m_Table->scrollToTop();  // a head link or a name in the heading
}

bool CHtmlBrowserWnd::NavigateToWrittenPage(const std::string& path, const std::string& anchor,
                                            std::string text, std::unique_ptr<ReportPageLayout> layout) {
    const QString file = QFileInfo(QString::fromStdString(path)).absoluteFilePath();
    if (TableViewWanted(text.size()) && QFileInfo(file).isFile()) {
        m_RowMarks.clear();
        std::shared_ptr<ReportPageData> page = layout
                                                   ? MakeReportPage(std::move(text), std::move(*layout), file)
                                                   : MakeReportPage(std::move(text), file);
        if (ShowTablePage(file, QString::fromStdString(anchor), std::move(page))) {
            clearHistory();
            OnNavigateComplete2();
            emit pageLoaded();
            return true;
        }
    }
    return Navigate(anchor.empty() ? path : path + "#" + anchor);
}

// A page's size is a cheap first test: a table of that many cells is larger.
bool CHtmlBrowserWnd::TableViewWanted(size_t bytes) const {
    return bytes >= static_cast<size_t>(std::max(m_TableViewMinCells, 1)) * 20;
}

bool CHtmlBrowserWnd::ShowTablePage(const QString& path, const QString& fragment,
                                    std::shared_ptr<ReportPageData> page) {
    if (!page || page->BodyCells() < static_cast<size_t>(std::max(m_TableViewMinCells, 1))) return false;

    if (!m_Table) {
        m_Table = new CReportTableView(this);
        m_Table->hide();
        m_Table->LinkActivated = [this](const QString& href) {
            OnBeforeNavigate2(QUrl::fromLocalFile(QString::fromStdString(m_PagePath)).resolved(QUrl(href)));
        };
        m_Table->SelectAllRequested = [this] {
            ExecCommand(HTMLCMD_SELECTALL, HTMLCMDF_SUPPORTED | HTMLCMDF_ENABLED, HTMLEXEC_DEFAULT);
        };
        m_Table->IsRowLink = [this](const QString& href) { return IsRowLink(href); };
        m_Table->CopyRequested = [this] {
            ExecCommand(HTMLCMD_COPY, HTMLCMDF_SUPPORTED | HTMLCMDF_ENABLED, HTMLEXEC_DEFAULT);
        };
        connect(m_Table->selectionModel(), &QItemSelectionModel::selectionChanged, this, [this] {
            if (!m_SelectingAll) m_WholePageSelected = false;
        });
    }
    // The same table sorted again keeps the widths its columns have.
    CReportTableModel* model = m_Table->Model();
    bool sameColumns =
        m_TableMode && model->Page() && model->columnCount() == static_cast<int>(page->layout.Columns());
    for (int c = 0; sameColumns && c < model->columnCount(); ++c) {
        const ReportPageCell& head = page->layout.head[static_cast<size_t>(c)];
        ReportCellContent text;
        DecodeReportCell(std::string_view(page->text).substr(head.begin, head.end - head.begin), text);
        sameColumns = text.text == model->HeadCell(c).text;
    }

    // The heading: the page up to its table, or with the table's caption up to its head (an
    // empty head, so that the caption ends as it does on the page).
    const ReportPageLayout& layout = page->layout;
    std::string heading = page->text.substr(0, layout.captionEnd ? layout.headStart : layout.tableStart);
    if (layout.captionEnd) heading += "<thead class=\"TabularReport\">\n</thead>\n</table>\n";
    // The blanks before the table are not shown on the page; at the end of the heading's own
    // document (even after "</body>") they would be shown as a blank after its last line.
    while (!heading.empty() && std::isspace(static_cast<unsigned char>(heading.back())))
        heading.pop_back();
    heading += "</body></html>";
    m_TableMode = true;
    m_WholePageSelected = false;
    m_HasDocument = true;
    m_PagePath = path.toStdString();
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setSource(QUrl());
    setHtml(QString::fromStdString(heading));

    const size_t body = page->text.find("<body>");
    const std::string key = page->text.substr(0, std::min(body, layout.tableStart)) + '\n' +
                            document()->defaultFont().toString().toStdString() + '\n' +
                            std::to_string(palette().cacheKey());
    if (!m_Style || key != m_StyleKey) {
        m_Style = std::make_unique<ReportPageStyle>(
            LearnReportPageStyle(*page, document()->defaultFont(), palette()));
        m_StyleKey = key;
    }
    std::shared_ptr<ReportPageData> replaced = model->PageData();
    model->SetPage(std::move(page), *m_Style);
    m_Replaced = replaced.use_count() == 1 ? std::move(replaced) : nullptr;
    m_Table->LayOutPage(sameColumns);
    setFocusProxy(m_Table);
    m_Table->show();
    LayOutTableView();
    if (fragment.isEmpty())
        m_Table->scrollToTop();
    else
        ScrollToPageAnchor(fragment);
    return true;
}

bool CHtmlBrowserWnd::ReplaceTablePage(const std::string& path, const std::string& anchor) {
    if (!m_TableMode) return false;
    const QString file = QFileInfo(QString::fromStdString(path)).absoluteFilePath();
    std::shared_ptr<ReportPageData> page = ReadReportPage(file);
    if (!page || page->BodyCells() < static_cast<size_t>(std::max(m_TableViewMinCells, 1)) ||
        !m_Table->Model()->ReplacePage(std::move(page)))
        return false;
    m_PagePath = file.toStdString();
    if (!anchor.empty()) m_Table->ScrollToRow(m_Table->Model()->RowOfAnchor(anchor), true);
    return true;
}

bool CHtmlBrowserWnd::SelectTableRow(int row,
                                     const std::function<std::string(const std::string& text)>& write) {
    ReportPageData* page = m_TableMode ? m_Table->Model()->MutablePage() : nullptr;
    if (!page) return false;
    int before = -1;
    for (size_t r = 0; r < page->layout.rows.size() && before < 0; ++r)
        if (page->layout.rows[r].selected) before = static_cast<int>(r);
    const std::vector<size_t> changed = SelectReportRow(page->text, page->layout, row);
    const std::string path = write(page->text);
    if (path.empty()) {
        SelectReportRow(page->text, page->layout, before);
        return false;
    }
    page->url = QUrl::fromLocalFile(QString::fromStdString(path));
    m_Table->Model()->RowsChanged(changed);
    m_PagePath = path;
    if (row >= 0) m_Table->ScrollToRow(row, true);
    return true;
}

void CHtmlBrowserWnd::LeaveTableView() {
    if (!m_TableMode) return;
    m_TableMode = false;
    m_WholePageSelected = false;
    const bool focused = m_Table->hasFocus();
    setFocusProxy(nullptr);
    m_Table->hide();
    m_Table->Model()->SetPage(nullptr, ReportPageStyle());
    m_Replaced.reset();
    setViewportMargins(0, 0, 0, 0);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    if (focused) setFocus();
}

// The heading on top, as tall as its text (at most half the viewer), the table below it.
void CHtmlBrowserWnd::LayOutTableView() {
    if (!m_TableMode || m_LayingOut) return;
    m_LayingOut = true;
    const QRect area = contentsRect();
    int heading = 0;
    if (!document()->toPlainText().trimmed().isEmpty()) {
        document()->setTextWidth(area.width());
        heading = std::min(static_cast<int>(std::ceil(document()->size().height())), area.height() / 2);
    }
    setViewportMargins(0, 0, 0, area.height() - heading);
    m_Table->setGeometry(area.left(), area.top() + heading, area.width(), area.height() - heading);
    m_LayingOut = false;
}

void CHtmlBrowserWnd::CopyWholePageData() {
    QByteArray bytes;
    if (m_PagePath.empty() || !ReadFileBytes(m_PagePath, bytes)) return;
    QGuiApplication::clipboard()->setMimeData(new CPageMimeData(
        bytes, QUrl::fromLocalFile(QString::fromStdString(m_PagePath)), document()->defaultFont()));
}

void CHtmlBrowserWnd::resizeEvent(QResizeEvent* event) {
    QTextBrowser::resizeEvent(event);
    LayOutTableView();
}

void CHtmlBrowserWnd::keyPressEvent(QKeyEvent* event) {
    if (m_TableMode && event->matches(QKeySequence::SelectAll)) {
        ExecCommand(HTMLCMD_SELECTALL, HTMLCMDF_SUPPORTED | HTMLCMDF_ENABLED, HTMLEXEC_DEFAULT);
        event->accept();
        return;
    }
    if (m_TableMode && event->matches(QKeySequence::Copy)) {
        ExecCommand(HTMLCMD_COPY, HTMLCMDF_SUPPORTED | HTMLCMDF_ENABLED, HTMLEXEC_DEFAULT);
        event->accept();
        return;
    }
    QTextBrowser::keyPressEvent(event);
}

QVariant CHtmlBrowserWnd::loadResource(int type, const QUrl& name) {
    // The heading above a table view has no address of its own: its relative names are the
    // page file's.
    if (m_TableMode && name.isRelative() && !m_PagePath.empty())
        return QTextBrowser::loadResource(
            type, QUrl::fromLocalFile(QString::fromStdString(m_PagePath)).resolved(name));
    return QTextBrowser::loadResource(type, name);
}

int OpenWithShell(const std::string& pathOrUrl) {
    if (pathOrUrl.empty()) return 0;
    // The values the shell's open action gives: above 32 when handed on, 2 (file not found).
    return OpenDocumentOrUrl(pathOrUrl) ? 42 : 2;
}
