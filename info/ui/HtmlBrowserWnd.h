// The page viewer of every information and report window: a read-only QTextBrowser that shows
// the page file its owner wrote and hands the owner every link the user clicks before anything
// follows it.
//
// The viewer never follows a link on its own (openLinks is off). A clicked link goes to the
// owner's link callback; when the callback takes it (true) nothing else happens. Otherwise the
// viewer follows it itself where that is safe: a jump inside the shown page scrolls to its
// anchor, a web address (http, https, ftp, mailto) opens in the desktop's browser, and anything
// else (other files, unknown schemes) is ignored.
//
// The commands carry the numbers the report windows have always used for them: 31 select all,
// 15 copy, 2007 clear the selection, 27 print, 71 save as. A command runs only when its status
// holds every required flag (1 supported, 2 enabled); all of them are disabled until a page has
// been shown. Save As writes a copy of the page file; Print prints the page file's content, its
// lines broken as the viewer breaks them (wordWrapMode) and made smaller where it is wider than
// the paper.
//
// Two ways of showing a page. A page whose report table has at least TableViewMinCells() body
// cells (kTableViewMinCells, 1,000: 250 rows of 4 columns, 32 rows of 32) is shown as its heading
// above a list view of the table (CReportTableView), which lays out only the rows in sight; laying
// out such a table as a document takes seconds. Every other page is laid out whole, as a document.
// The page file is the same either way, and so are the links the user can click, the hook they
// go through, the anchors a page opens at, and what Copy, Save As and Print give.
//
// A report row's link ("CVPLine<n>", in the row's key cell) stands for the whole row: a click on
// any other cell of that row (a click, not a drag that selects text) goes through the hook as a
// click on the link.
#pragma once

#include <QColor>
#include <QRect>
#include <QTextBrowser>

#include <functional>
#include <memory>
#include <string>
#include <vector>

class CReportTableView;
struct ReportPageData;
struct ReportPageLayout;
struct ReportPageStyle;
class QPrinter;
class QTextDocument;
class QTextTable;

enum HtmlCommandId {
    HTMLCMD_COPY = 15,
    HTMLCMD_PRINT = 27,
    HTMLCMD_SELECTALL = 31,
    HTMLCMD_SAVEAS = 71,
    HTMLCMD_CLEARSELECTION = 2007,
};

enum HtmlCommandFlags : unsigned {
    HTMLCMDF_SUPPORTED = 1,
    HTMLCMDF_ENABLED = 2,
};

enum HtmlExecOption {
    HTMLEXEC_DEFAULT = 0,
    HTMLEXEC_PROMPTUSER = 1,
    HTMLEXEC_DONTPROMPTUSER = 2,  // print to the current printer without the print dialog
};

// The control id every owner gives its viewer.
inline constexpr int kHtmlBrowserId = 280;

// Report tables of at least this many body cells are shown in the table view.
inline constexpr int kTableViewMinCells = 1000;

// Receives the clicked link's address; true when the owner took it.
using HtmlLinkCallback = std::function<bool(const std::string& url)>;

// A row of a table of the shown page painted over in another background colour.
struct HtmlRowMark {
    QTextTable* table = nullptr;
    int row = -1;
    QColor colour;
};

class CHtmlBrowserWnd : public QTextBrowser {
    Q_OBJECT
public:
    explicit CHtmlBrowserWnd(QWidget* parent = nullptr);
    ~CHtmlBrowserWnd() override;

    // Places the viewer in its owner (object name "ctl<id>") and shows the start page; false when
    // the start page could not be shown.
    bool CreateBrowser(const QRect& rect, QWidget* parent, int id = kHtmlBrowserId);
    // The first page: "about:blank" (an empty page, no document).
    virtual std::string GetStartURL() const;

    // Shows a local page file, optionally followed by "#anchor" to open scrolled to that anchor;
    // "about:blank" empties the viewer; a web address is handed to the desktop's browser.
    // False for an empty text or a page file that does not exist (the current page stays).
    bool Navigate(const std::string& target);
    // Navigate to a page file (and anchor, empty for none) that the caller has just written with
    // this text, which spares reading it back; with the report table's layout as its writer
    // recorded it (null: the text is scanned when its table may be long).
    bool NavigateToWrittenPage(const std::string& path, const std::string& anchor, std::string text,
                               std::unique_ptr<ReportPageLayout> layout = nullptr);

    // The shown document; false while no page has been shown.
    bool GetDocument(QTextDocument*& document) const;
    // Editing on or off; false while no page has been shown. Nothing in the program turns it on.
    bool SetDesignMode(bool on);

    // HTMLCMDF_* flags of a command; 0 for unknown commands and while no page is shown.
    unsigned QueryCommandStatus(int command) const;
    // Runs a command on the shown page without looking at its status; false while no page is
    // shown, for an unknown command, or when it failed (a cancelled dialog counts as failed).
    // The argument is Save As's target path (null: ask with the save dialog).
    bool ExecDocumentCommand(int command, int option, const char* argument);
    // Runs the command when its status holds every required flag; false when it did not run or
    // failed.
    bool ExecCommand(int command, unsigned requiredFlags, int option);
    // The same with a text argument: for Save As the path to write, without a dialog. A null text
    // is ExecCommand.
    bool ExecCommandWithArg(int command, const char* text, unsigned requiredFlags, int option);
    // Select all, copy, clear the selection (each needing flags 3): the whole page goes to the
    // clipboard and nothing stays selected. The result of the last step.
    bool CopyWholePage();

    void SetLinkCallback(HtmlLinkCallback callback) { m_LinkCallback = std::move(callback); }
    // True after a completed navigation or a link the owner took; false after a link was left to
    // the viewer and has not completed a navigation.
    bool NavigationFlag() const { return m_Navigated; }

    // The page file behind the shown document (empty for none). An owner that has rewritten the
    // page into a new file and changed the shown document to match, without reloading it,
    // adopts the new file so that Save As and Print use it.
    const std::string& PagePath() const { return m_PagePath; }
    void AdoptPageFile(const std::string& path) { m_PagePath = path; }

    // The printer of the Print command; the print dialog sets it up unless the command is run
    // with HTMLEXEC_DONTPROMPTUSER.
    QPrinter& Printer();
    // Prints the page (the content of the page file, else the shown document).
    bool PrintTo(QPrinter& printer);
    // Writes a copy of the page file (atomically); a failure is reported in a message box.
    bool SavePageAs(const std::string& path);

    // The two dialogs, replaceable (tests answer them): the print dialog (true to print) and the
    // save dialog (the chosen path, empty when cancelled).
    std::function<bool(QPrinter&)> PrintPrompt;
    std::function<std::string(const std::string& suggestedName)> SavePrompt;

    // Paints table rows of the shown page in other background colours (text redrawn on top)
    // without changing the document: the page need not be laid out again. The marks go when
    // another page is shown.
    void SetRowMarks(std::vector<HtmlRowMark> marks);
    const std::vector<HtmlRowMark>& RowMarks() const { return m_RowMarks; }
    // The boxes of a row's cells (what a cell background covers), in document coordinates.
    std::vector<QRectF> RowCellRects(const HtmlRowMark& mark) const;

    // The before-navigate hook: what the viewer does with a clicked link.
    void OnBeforeNavigate2(const QUrl& url);
    // After a page has been shown: read-only again, navigation complete.
    void OnNavigateComplete2();

    // ---- The table view of long report tables ----
    // The body cells from which this viewer shows a report table in the table view (tests
    // change it); it applies from the next page shown.
    int TableViewMinCells() const { return m_TableViewMinCells; }
    void SetTableViewMinCells(int cells) { m_TableViewMinCells = cells; }
    // True while the shown page's table is in the table view.
    bool ShowsTableView() const { return m_TableMode; }
    // The table view; null until a page has needed it.
    CReportTableView* TableView() const { return m_Table; }
    // A page file that replaces the shown one with the same table (another row selected), shown
    // where the view stands; the row holding the anchor `anchor` (empty: none) is brought into
    // sight when it is out of view. False when the shown page is not in the table view or the
    // new page's table differs in its heading, columns or rows: the caller navigates to it.
    bool ReplaceTablePage(const std::string& path, const std::string& anchor);
    // Moves the selection of the page in the table view to row `row` (-1: none) without reading or
    // laying out anything again: `write` gets the page's text with that row alone in the
    // selected-row class, writes it as the new page file and returns its path (empty when it could
    // not). The row is brought into sight when it is out of view. False when no page is in the
    // table view or nothing was written.
    bool SelectTableRow(int row, const std::function<std::string(const std::string& text)>& write);
    // The table page the last page shown in the table view replaced, when nothing else holds it
    // (null otherwise): its memory can take the next page.
    std::shared_ptr<ReportPageData> TakeReplacedPage() { return std::move(m_Replaced); }

signals:
    // A page file has been loaded into the viewer.
    void pageLoaded();

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    QVariant loadResource(int type, const QUrl& name) override;

private:
    // A link's address as a click on it reaches the hook: resolved against the shown page.
    QUrl ResolvedLink(const QString& href) const;
    bool IsRowLink(const QString& href) const;
    // The row link of the report row of the shown document under a point of the viewport; empty
    // when the point is on no such row.
    QString RowLinkAt(const QPoint& viewportPoint) const;
    bool IsSamePage(const QUrl& url) const;
    void ScrollToPageAnchor(const QString& name);
    bool ShowTablePage(const QString& path, const QString& fragment, std::shared_ptr<ReportPageData> page);
    bool TableViewWanted(size_t bytes) const;
    void LeaveTableView();
    void LayOutTableView();
    void CopyWholePageData();

    HtmlLinkCallback m_LinkCallback;
    bool m_Navigated = false;
    bool m_HasDocument = false;
    std::string m_PagePath;
    std::unique_ptr<QPrinter> m_Printer;
    std::vector<HtmlRowMark> m_RowMarks;

    CReportTableView* m_Table = nullptr;
    int m_TableViewMinCells = kTableViewMinCells;
    // The look of the last table shown, and what it was learned from (the page's head, the font
    // and the palette): pages in the same style reuse it.
    std::string m_StyleKey;
    std::unique_ptr<ReportPageStyle> m_Style;
    std::shared_ptr<ReportPageData> m_Replaced;
    bool m_TableMode = false;
    bool m_WholePageSelected = false;  // Select All in the table view: Copy takes the page
    bool m_SelectingAll = false;
    bool m_LayingOut = false;
    // The row link under a plain press beside any link, and where the press was.
    QString m_PressedRowLink;
    QPoint m_PressPoint;
};

// Opens a document or web address with the desktop's handler. 0 for an empty text (nothing is
// done); above 32 when it was handed on, 32 or less when nothing could open it.
int OpenWithShell(const std::string& pathOrUrl);
