// The report-window base: a resizable dialog whose client area is a generated HTML page in a
// CHtmlBrowserWnd, with rows of buttons under it, an optional title row above it, and the
// behaviour every report window shares:
//   - the caption and the page heading "<h1>%s</h1>" are the window's title;
//   - Copy (946), Save (947) and Print (948) work on the page; OK (1) closes; Set (956) takes the
//     edited title (293) and rewrites the page;
//   - every rebuild writes the page into a new private page file and removes the previous one;
//     the last one is removed when the window goes; a page that cannot be written is reported;
//   - "CVPLine<n>" links select row n and a second click deselects it; the selected row is marked
//     in place on the shown page, without reading and laying out the page again, and the page
//     file is rewritten with the row in the selected-row class;
//   - "Header<n>" links are handled after the click has returned (as a posted message): by
//     default the same column again reverses the order, another column sorts ascending, the
//     selection is cleared and the page rewritten;
//   - the window's normal rectangle is kept under "WindowPos" / its key, written
//     "%1d %1d %1d %1d" (left, top, right, bottom) when it closes and restored when it opens,
//     unless the stored value is not four integers or lies off every screen;
//   - it cannot be made smaller than its button rows and margins.
//
// A window class derives from it, adds its own buttons, and writes its page body (or hands it a
// ReportTable, which the base writes).
#pragma once

#include "HtmlPage.h"
#include "PageFiles.h"

#include <QColor>
#include <QDialog>
#include <QString>

#include <map>
#include <memory>
#include <string>
#include <unordered_map>

class CHtmlBrowserWnd;
class QBoxLayout;
class QHBoxLayout;
class QLineEdit;
class QMenuBar;
class QPushButton;
class QTextTable;
class QVBoxLayout;
struct WindowRect;

// Control ids shared by the report windows (object names "ctl<id>").
enum HtmlReportControl {
    IDC_REPORT_OK = 1,
    IDC_REPORT_TITLE = 293,
    IDC_REPORT_COPY = 946,
    IDC_REPORT_SAVE = 947,
    IDC_REPORT_PRINT = 948,
    IDC_REPORT_SET = 956,
};

class CHtmlReportDlg : public QDialog {
    Q_OBJECT
public:
    // Where a button goes: the lower or upper row, packed from the left edge (in the order they
    // are added) or from the right edge (the first added stands rightmost).
    enum ButtonRow { LowerLeft, LowerRight, UpperLeft, UpperRight };

    CHtmlReportDlg(std::string windowPosKey, QWidget* parent = nullptr, std::string pagePrefix = "CVX");
    ~CHtmlReportDlg() override;

    // Runs the window modally. A window whose first page could not be written does not open
    // (the failure has been reported) and gives Rejected.
    int DoModal();

    // ---- Building the window ----
    QPushButton* AddButton(int id, const QString& text, ButtonRow row);
    QPushButton* Button(int id) const;
    // Copy, Save and Print, in that order.
    void AddReportButtons(ButtonRow row = LowerLeft);
    // The title edit (293) with Set (956) at its right, above the page.
    void AddTitleEdit();
    QLineEdit* TitleEdit() const { return m_TitleEdit; }
    // A menu above everything (the information windows).
    void SetMenu(QMenuBar* menu);

    // ---- Title ----
    // The caption, the page heading and the title edit's text (UTF-8).
    void SetTitle(const std::string& title);
    const std::string& Title() const { return m_Title; }

    // ---- The page ----
    // Writes the page (heading and body) and shows it, opened at "#Line<n>" when a row is
    // selected; false (reported) when the page file could not be written.
    bool BuildPage();
    // Writes and shows a page the window made in full itself (a filled template).
    bool ShowPage(const std::string& html);
    // The heading: "<h1>%s</h1>" with the title, when there is one.
    virtual void WriteHeading(CHtmlPage& page);
    // The body: the report table handed over with SetReportTable, if any.
    virtual void WriteBody(CHtmlPage& page);
    // A table the base writes as the body; it stays owned by the caller.
    void SetReportTable(const ReportTable* table) { m_Table = table; }
    const std::string& PagePath() const { return m_Page.Path(); }
    CHtmlBrowserWnd& Browser() { return *m_Browser; }

    // ---- Rows and columns ----
    int SelectedRow() const { return m_SelectedRow; }
    // Sets the selection without writing the page (before the first BuildPage).
    void SetSelectedRow(int row) { m_SelectedRow = row; }
    int SortColumn() const { return m_SortColumn; }
    int SortDirection() const { return m_SortDirection; }
    void SetSort(int column, int direction);
    // A row link: toggles the selection of that row and shows it.
    virtual void OnLineLink(int row);
    // True when the page written with another selected row differs from the shown one only in
    // the two rows' classes (BeginBodyRow(row == SelectedRow()) and nothing else), so that a long
    // table can move its selection in the page's text instead of writing the page again. A
    // window whose page shows its selection otherwise, or whose content may have changed since
    // the page was written, answers false (always, or when it has).
    virtual bool SelectionKeepsPage() { return true; }
    // A header link, after the click has returned: by default the sort described above.
    virtual void OnHeaderLink(int column);
    // Orders the rows by SortColumn and SortDirection (the window's own comparison).
    virtual void SortRows() {}
    // The "ShowPic" link; false when the window shows no picture.
    virtual bool OnShowPicture() { return false; }
    // The viewer's link callback: the protocol above; false leaves the link to the viewer.
    virtual bool OnPageLink(const std::string& url);

    // ---- Commands ----
    // A button was pressed; the base handles Copy, Save, Print, Set and OK.
    virtual void OnButton(int id);
    void OnCopy();
    void OnSave();
    void OnPrint();
    void OnSetTitle();

    // ---- Placement ----
    const std::string& WindowPosKey() const { return m_WindowPosKey; }
    // True when a rectangle shows enough of a window on some screen to reach it (at least 32 by
    // 32 pixels on one screen's available area).
    static bool IsOnScreen(const WindowRect& rect);

    // Showing the window the first time restores its placement; hiding it stores it.
    void setVisible(bool visible) override;

private:
    // The page's text; with `layout`, the report table's layout as the writer recorded it (left
    // null when it could not vouch for one).
    std::string ComposePage(std::unique_ptr<ReportPageLayout>* layout = nullptr);
    bool WritePage(const std::string& html);
    void NavigateToPage(std::string html, std::unique_ptr<ReportPageLayout> layout = nullptr);
    void ReportPageFailure();
    bool ShowSelection();
    bool MarkSelectionInPlace();
    void IndexLines();
    void LearnRowColours();
    void RestorePlacement();
    void SavePlacement();
    static void AddToRow(QHBoxLayout* row, QWidget* widget, bool fromRight);

    std::string m_WindowPosKey;
    std::string m_Title;
    CHtmlPageFile m_Page;
    CHtmlBrowserWnd* m_Browser = nullptr;
    const ReportTable* m_Table = nullptr;

    QVBoxLayout* m_Layout = nullptr;
    QHBoxLayout* m_TitleRow = nullptr;
    QHBoxLayout* m_UpperRow = nullptr;
    QHBoxLayout* m_LowerRow = nullptr;
    QLineEdit* m_TitleEdit = nullptr;
    std::map<int, QPushButton*> m_Buttons;

    int m_SelectedRow = -1;
    int m_SortColumn = 0;
    int m_SortDirection = 1;
    bool m_BuildFailed = false;
    bool m_PlacementRestored = false;

    // The shown document: the row it was loaded with as selected, where each row's cells are,
    // and the body and selected-row colours of its style sheet.
    struct LineCells {
        QTextTable* table = nullptr;
        int row = -1;
    };
    int m_LoadedSelection = -1;
    bool m_LinesIndexed = false;
    std::unordered_map<int, LineCells> m_Lines;
    bool m_ColoursKnown = false;
    QColor m_BodyColour, m_SelectedColour;
    std::string m_StyleSheet;        // of the page last composed
    std::string m_LoadedStyleSheet;  // of the page shown
};
