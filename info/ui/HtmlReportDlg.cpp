#include "HtmlReportDlg.h"

#include "Format.h"
#include "HtmlBrowserWnd.h"
#include "MessageBox.h"
#include "PageLinks.h"
#include "ReportTableModel.h"
#include "Utility.h"
#include "WindowPlacement.h"

#include <QApplication>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QMenuBar>
#include <QPushButton>
#include <QScreen>
#include <QScrollBar>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextFrame>
#include <QTextTable>
#include <QTimer>
#include <QVBoxLayout>

namespace {

constexpr int kMinVisiblePixels = 32;

// Keeps the wait cursor up while a page is sorted and written.
class CWaitCursor {
public:
    CWaitCursor() { QApplication::setOverrideCursor(Qt::WaitCursor); }
    ~CWaitCursor() { QApplication::restoreOverrideCursor(); }
    CWaitCursor(const CWaitCursor&) = delete;
    CWaitCursor& operator=(const CWaitCursor&) = delete;
};

QTextTable* FirstTable(QTextFrame* frame) {
    for (QTextFrame* child : frame->childFrames()) {
        if (auto* table = qobject_cast<QTextTable*>(child)) return table;
        if (QTextTable* inner = FirstTable(child)) return inner;
    }
    return nullptr;
}

// The row number of an anchor name "Line<n>"; -1 for any other name.
int LineNumberOfAnchor(const QString& name) {
    if (!name.startsWith(QLatin1String("Line"))) return -1;
    bool ok = false;
    const int n = name.mid(4).toInt(&ok);
    return ok && n >= 0 ? n : -1;
}

}  // namespace

CHtmlReportDlg::CHtmlReportDlg(std::string windowPosKey, QWidget* parent, std::string pagePrefix)
    : QDialog(parent), m_WindowPosKey(std::move(windowPosKey)), m_Page(std::move(pagePrefix)) {
    setSizeGripEnabled(true);
    m_Layout = new QVBoxLayout(this);
    const int margin = m_Layout->contentsMargins().left();
    m_Layout->setSpacing(margin);

    m_TitleRow = new QHBoxLayout;
    m_TitleRow->setSpacing(margin);
    m_Layout->addLayout(m_TitleRow);

    m_Browser = new CHtmlBrowserWnd;
    m_Browser->CreateBrowser(QRect(0, 0, 100, 100), this, kHtmlBrowserId);
    // The page may shrink away; the buttons and margins set the smallest size of the window.
    m_Browser->setMinimumSize(1, 1);
    m_Browser->SetLinkCallback([this](const std::string& url) { return OnPageLink(url); });
    m_Layout->addWidget(m_Browser, 1);

    for (QHBoxLayout** row : {&m_UpperRow, &m_LowerRow}) {
        *row = new QHBoxLayout;
        (*row)->setSpacing(margin);
        (*row)->addStretch(1);
        m_Layout->addLayout(*row);
    }
    resize(640, 480);
    m_Browser->setFocus();
}

CHtmlReportDlg::~CHtmlReportDlg() {
    if (isVisible()) SavePlacement();
}

int CHtmlReportDlg::DoModal() {
    if (m_BuildFailed && !m_Page.IsWritten()) return QDialog::Rejected;
    return exec();
}

void CHtmlReportDlg::AddToRow(QHBoxLayout* row, QWidget* widget, bool fromRight) {
    // Each row is [left buttons] stretch [right buttons].
    int stretch = 0;
    while (stretch < row->count() && !row->itemAt(stretch)->spacerItem())
        ++stretch;
    row->insertWidget(fromRight ? stretch + 1 : stretch, widget);
}

QPushButton* CHtmlReportDlg::AddButton(int id, const QString& text, ButtonRow row) {
    auto* button = new QPushButton(text, this);
    button->setObjectName(QStringLiteral("ctl%1").arg(id));
    button->setAutoDefault(false);
    button->setDefault(id == IDC_REPORT_OK);
    button->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    const bool upper = row == UpperLeft || row == UpperRight;
    AddToRow(upper ? m_UpperRow : m_LowerRow, button, row == LowerRight || row == UpperRight);
    connect(button, &QPushButton::clicked, this, [this, id] { OnButton(id); });
    m_Buttons[id] = button;
    return button;
}

QPushButton* CHtmlReportDlg::Button(int id) const {
    const auto it = m_Buttons.find(id);
    return it == m_Buttons.end() ? nullptr : it->second;
}

void CHtmlReportDlg::AddReportButtons(ButtonRow row) {
    AddButton(IDC_REPORT_COPY, tr("&Copy"), row);
    AddButton(IDC_REPORT_SAVE, tr("&Save"), row);
    AddButton(IDC_REPORT_PRINT, tr("&Print"), row);
}

void CHtmlReportDlg::AddTitleEdit() {
    if (m_TitleEdit) return;
    m_TitleEdit = new QLineEdit(QString::fromStdString(m_Title), this);
    m_TitleEdit->setObjectName(QStringLiteral("ctl%1").arg(IDC_REPORT_TITLE));
    m_TitleRow->addWidget(m_TitleEdit, 1);
    auto* set = new QPushButton(tr("S&et"), this);
    set->setObjectName(QStringLiteral("ctl%1").arg(IDC_REPORT_SET));
    set->setAutoDefault(false);
    set->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    m_TitleRow->addWidget(set);
    connect(set, &QPushButton::clicked, this, [this] { OnButton(IDC_REPORT_SET); });
    m_Buttons[IDC_REPORT_SET] = set;
}

void CHtmlReportDlg::SetMenu(QMenuBar* menu) {
    m_Layout->setMenuBar(menu);
}

void CHtmlReportDlg::SetTitle(const std::string& title) {
    m_Title = title;
    setWindowTitle(QString::fromStdString(title));
    if (m_TitleEdit) m_TitleEdit->setText(QString::fromStdString(title));
}

// ---- The page ----

std::string CHtmlReportDlg::ComposePage(std::unique_ptr<ReportPageLayout>* layout) {
    m_StyleSheet = StyleSheetPath(PageColourMode());
    // The page shown before is written over, as the next long page would otherwise take fresh
    // memory.
    std::shared_ptr<ReportPageData> before = m_Browser->TakeReplacedPage();
    CHtmlPage page(m_StyleSheet, before ? std::move(before->text) : std::string());
    if (layout) page.RecordReportLayout(before ? std::move(before->layout) : ReportPageLayout());
    WriteHeading(page);
    WriteBody(page);
    std::string html = page.Release();
    if (layout) {
        auto recorded = std::make_unique<ReportPageLayout>();
        if (page.TakeReportLayout(*recorded)) *layout = std::move(recorded);
    }
    return html;
}

void CHtmlReportDlg::WriteHeading(CHtmlPage& page) {
    if (!m_Title.empty()) page.Heading(1, m_Title);
}

void CHtmlReportDlg::WriteBody(CHtmlPage& page) {
    if (m_Table) WriteReportTable(page, *m_Table, m_SelectedRow);
}

bool CHtmlReportDlg::BuildPage() {
    // The writer notes where the table's cells lie, so that a long table is shown without reading
    // the page back.
    std::unique_ptr<ReportPageLayout> layout;
    std::string html = ComposePage(&layout);
    if (!WritePage(html)) return false;
    NavigateToPage(std::move(html), std::move(layout));
    return true;
}

bool CHtmlReportDlg::ShowPage(const std::string& html) {
    if (!WritePage(html)) return false;
    NavigateToPage(html);
    return true;
}

bool CHtmlReportDlg::WritePage(const std::string& html) {
    if (!m_Page.Write(html)) {
        m_BuildFailed = true;
        ReportPageFailure();
        return false;
    }
    m_BuildFailed = false;
    return true;
}

void CHtmlReportDlg::ReportPageFailure() {
    std::string folder;
    GetDataFileName("Pages", folder);
    ShowMessage(StrFormat("Unable to write the page file in the folder\n\"%s\"", folder.c_str()),
                MsgIcon::Error);
}

void CHtmlReportDlg::NavigateToPage(std::string html, std::unique_ptr<ReportPageLayout> layout) {
    m_Browser->NavigateToWrittenPage(m_Page.Path(),
                                     m_SelectedRow >= 0 ? "Line" + std::to_string(m_SelectedRow) : "",
                                     std::move(html), std::move(layout));
    m_LoadedSelection = m_SelectedRow;
    m_LoadedStyleSheet = m_StyleSheet;
    m_LinesIndexed = false;
    m_Lines.clear();
    m_ColoursKnown = false;
}

// ---- Rows and columns ----

void CHtmlReportDlg::SetSort(int column, int direction) {
    m_SortColumn = column;
    m_SortDirection = direction < 0 ? -1 : 1;
}

bool CHtmlReportDlg::OnPageLink(const std::string& url) {
    const PageLink link = ParsePageLink(url);
    switch (link.kind) {
        case PageLinkKind::Line:
            OnLineLink(link.number);
            return true;
        case PageLinkKind::Header: {
            // Handled once the viewer's click has returned, as the posted message was.
            const int column = link.number;
            QTimer::singleShot(0, this, [this, column] { OnHeaderLink(column); });
            return true;
        }
        case PageLinkKind::ShowPic:
            return OnShowPicture();
        case PageLinkKind::None:
            break;
    }
    return false;
}

void CHtmlReportDlg::OnLineLink(int row) {
    const int before = m_SelectedRow;
    m_SelectedRow = row == m_SelectedRow ? -1 : row;
    // A page that could not be written leaves the selection as the screen shows it.
    if (!ShowSelection()) m_SelectedRow = before;
}

void CHtmlReportDlg::OnHeaderLink(int column) {
    if (column == m_SortColumn) {
        m_SortDirection = -m_SortDirection;
    } else {
        m_SortColumn = column;
        m_SortDirection = 1;
    }
    CWaitCursor wait;
    SortRows();
    m_SelectedRow = -1;
    BuildPage();
}

bool CHtmlReportDlg::ShowSelection() {
    // The page file always holds the selection, so that Save As and Print give what is shown.
    // A table view moves the selection in the shown page's text, which is then the new page file;
    // composing a long page again would take longer than the click may.
    if (m_Browser->ShowsTableView() && StyleSheetPath(PageColourMode()) == m_LoadedStyleSheet &&
        SelectionKeepsPage()) {
        bool failed = false;
        const bool moved = m_Browser->SelectTableRow(m_SelectedRow, [this, &failed](const std::string& text) {
            failed = !WritePage(text);
            return failed ? std::string() : m_Page.Path();
        });
        if (failed) return false;
        if (moved) {
            m_Browser->ExecCommand(HTMLCMD_CLEARSELECTION, HTMLCMDF_SUPPORTED | HTMLCMDF_ENABLED,
                                   HTMLEXEC_DEFAULT);
            return true;
        }
    }
    std::unique_ptr<ReportPageLayout> layout;
    std::string html = ComposePage(&layout);
    if (!WritePage(html)) return false;
    // A page shown in the other colour scheme is shown again whole.
    if (m_StyleSheet == m_LoadedStyleSheet) {
        // A table view shows the rewritten page where it stands; a page laid out as a document
        // gets the selection painted over it.
        const bool shown =
            m_Browser->ShowsTableView()
                ? m_Browser->ReplaceTablePage(
                      m_Page.Path(), m_SelectedRow >= 0 ? "Line" + std::to_string(m_SelectedRow) : "")
                : MarkSelectionInPlace();
        if (shown) {
            m_Browser->AdoptPageFile(m_Page.Path());
            // The clicked link would stay highlighted as a text selection over the row's
            // colour; a page shown afresh has none.
            m_Browser->ExecCommand(HTMLCMD_CLEARSELECTION, HTMLCMDF_SUPPORTED | HTMLCMDF_ENABLED,
                                   HTMLEXEC_DEFAULT);
            return true;
        }
    }
    NavigateToPage(std::move(html), std::move(layout));
    return true;
}

// A report laid out as a document takes long to read and lay out again, and any change to a
// table's formats lays the whole table out again; so a new selection is painted over the shown
// page in the style sheet's row colours (the row the page was loaded with back in the body
// colour) and the page itself is not touched.
bool CHtmlReportDlg::MarkSelectionInPlace() {
    if (!m_LinesIndexed) IndexLines();
    const auto find = [this](int row) -> const LineCells* {
        const auto it = m_Lines.find(row);
        return it == m_Lines.end() ? nullptr : &it->second;
    };
    const LineCells* selected = m_SelectedRow >= 0 ? find(m_SelectedRow) : nullptr;
    const LineCells* loaded = m_LoadedSelection >= 0 ? find(m_LoadedSelection) : nullptr;
    if ((m_SelectedRow >= 0 && !selected) || (m_LoadedSelection >= 0 && !loaded)) return false;
    if (!m_ColoursKnown) LearnRowColours();

    std::vector<HtmlRowMark> marks;
    if (m_SelectedRow != m_LoadedSelection) {
        if (selected) marks.push_back({selected->table, selected->row, m_SelectedColour});
        if (loaded) marks.push_back({loaded->table, loaded->row, m_BodyColour});
    }
    m_Browser->SetRowMarks(std::move(marks));

    if (selected) {
        // Scroll only when the row is out of view, as the "#Line" jump of a new page would.
        QTextCursor cursor = selected->table->cellAt(selected->row, 0).firstCursorPosition();
        const QRect rect = m_Browser->cursorRect(cursor);
        if (rect.top() < 0 || rect.bottom() > m_Browser->viewport()->height())
            m_Browser->scrollToAnchor(QStringLiteral("Line%1").arg(m_SelectedRow));
    }
    return true;
}

void CHtmlReportDlg::IndexLines() {
    m_Lines.clear();
    QTextDocument* doc = m_Browser->document();
    for (QTextBlock block = doc->begin(); block.isValid(); block = block.next()) {
        for (auto it = block.begin(); !it.atEnd(); ++it) {
            const QTextFragment fragment = it.fragment();
            const QTextCharFormat format = fragment.charFormat();
            if (!format.isAnchor()) continue;
            for (const QString& name : format.anchorNames()) {
                const int row = LineNumberOfAnchor(name);
                if (row < 0) continue;
                QTextCursor cursor(doc);
                cursor.setPosition(fragment.position());
                if (QTextTable* table = cursor.currentTable())
                    m_Lines[row] = {table, table->cellAt(cursor).row()};
            }
        }
    }
    m_LinesIndexed = true;
}

// The cell backgrounds the style sheet gives a body row and a selected row, read from a small
// page in the same style.
void CHtmlReportDlg::LearnRowColours() {
    CHtmlPage sample(m_StyleSheet);
    sample.BeginReportTable();
    sample.HeadCell("x");
    sample.EndReportHead();
    for (const bool selected : {false, true}) {
        sample.BeginBodyRow(selected);
        sample.BodyCell("x");
        sample.EndRow();
    }
    sample.EndReportTable();
    QTextDocument doc;
    doc.setHtml(QString::fromStdString(sample.Finish()));

    const QPalette palette = m_Browser->palette();
    m_BodyColour = palette.color(QPalette::Base);
    m_SelectedColour = palette.color(QPalette::Highlight);
    const QBrush page = doc.rootFrame()->frameFormat().background();
    if (page.style() != Qt::NoBrush) m_BodyColour = page.color();
    if (QTextTable* table = FirstTable(doc.rootFrame()); table && table->rows() >= 3) {
        const QBrush body = table->cellAt(1, 0).format().background();
        const QBrush selected = table->cellAt(2, 0).format().background();
        if (body.style() != Qt::NoBrush) m_BodyColour = body.color();
        if (selected.style() != Qt::NoBrush && selected.color() != m_BodyColour)
            m_SelectedColour = selected.color();
    }
    m_ColoursKnown = true;
}

// ---- Commands ----

void CHtmlReportDlg::OnButton(int id) {
    switch (id) {
        case IDC_REPORT_COPY:
            OnCopy();
            break;
        case IDC_REPORT_SAVE:
            OnSave();
            break;
        case IDC_REPORT_PRINT:
            OnPrint();
            break;
        case IDC_REPORT_SET:
            OnSetTitle();
            break;
        case IDC_REPORT_OK:
            accept();
            break;
        default:
            break;
    }
}

void CHtmlReportDlg::OnCopy() {
    m_Browser->CopyWholePage();
}

void CHtmlReportDlg::OnSave() {
    m_Browser->ExecCommandWithArg(HTMLCMD_SAVEAS, nullptr, HTMLCMDF_SUPPORTED | HTMLCMDF_ENABLED,
                                  HTMLEXEC_DEFAULT);
}

void CHtmlReportDlg::OnPrint() {
    m_Browser->ExecCommand(HTMLCMD_PRINT, HTMLCMDF_SUPPORTED | HTMLCMDF_ENABLED, HTMLEXEC_DEFAULT);
}

void CHtmlReportDlg::OnSetTitle() {
    if (m_TitleEdit) SetTitle(m_TitleEdit->text().toStdString());
    BuildPage();
}

// ---- Placement ----

bool CHtmlReportDlg::IsOnScreen(const WindowRect& rect) {
    const QRect window(rect.left, rect.top, rect.right - rect.left, rect.bottom - rect.top);
    for (const QScreen* screen : QGuiApplication::screens()) {
        const QRect shown = window & screen->availableGeometry();
        if (shown.width() >= kMinVisiblePixels && shown.height() >= kMinVisiblePixels) return true;
    }
    return false;
}

void CHtmlReportDlg::RestorePlacement() {
    WindowRect rect;
    if (!ReadWindowPos(m_WindowPosKey, rect) || !IsOnScreen(rect)) return;
    setGeometry(rect.left, rect.top, rect.right - rect.left, rect.bottom - rect.top);
}

void CHtmlReportDlg::SavePlacement() {
    const QRect g = (isMaximized() || isMinimized()) ? normalGeometry() : geometry();
    if (!g.isValid()) return;
    WriteWindowPos(m_WindowPosKey, {g.left(), g.top(), g.left() + g.width(), g.top() + g.height()});
}

void CHtmlReportDlg::setVisible(bool visible) {
    if (visible && !m_PlacementRestored) {
        m_PlacementRestored = true;
        RestorePlacement();
    } else if (!visible && isVisible()) {
        SavePlacement();
    }
    QDialog::setVisible(visible);
}
