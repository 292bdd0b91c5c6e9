/*
 * Builds and shows two tabular reports. For observations, the run function asks for options, hands
 * the confirmed answers back to its caller, picks the rows and opens a window whose constructor
 * has the HTML page built and shown. For targets, the window is given rows already collected,
 * turns them into text cells and puts these in a sortable table, from which Copy and Save later
 * take their text. Titles change encoding on the way: the options dialog gives UTF-8, the
 * observation window takes Windows-1252 and the target window takes UTF-8.
 */
#include "ReportWindows.h"

#include "BinaryWriter.h"
#include "Codec.h"
#include "FontConvert.h"
#include "HtmlBrowserWnd.h"
#include "ListTable.h"
#include "MessageBox.h"
#include "ObservingLog.h"
#include "PageFiles.h"
#include "Profile.h"
#include "ReportItems.h"
#include "ReportOptionsDlg.h"
#include "SaveFileDialog.h"
#include "TabularReport.h"
#include "TargetList.h"

#include <QApplication>
#include <QClipboard>
#include <QDialogButtonBox>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QLocale>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace {

// The names come from the default locale in their short form. QLocale counts months from 1 and the
// array from 0, so month 1 goes to slot 0 and month 12 to slot 11.
MonthNames LocaleMonths() {
    MonthNames months;
    const QLocale locale;
    for (int m = 1; m <= 12; ++m)
        months[static_cast<size_t>(m - 1)] = locale.monthName(m, QLocale::ShortFormat).toStdString();
    return months;
}

// The observation report's row mode (all rows or the selected ones) for the run.
int g_ObsMode = 0;

}  // namespace

// The title comes in as Windows-1252. It is converted for the window caption, while the page
// builder gets it as it came. The page is built once, here, and kept in m_Html.
CObsTabularReportDlg::CObsTabularReportDlg(const CObservingLog& log, std::vector<int> indices,
                                           std::vector<int16_t> items, const std::string& title,
                                           QWidget* parent)
    : CHtmlReportDlg("ObsReportTabular", parent, "OBS") {
    setWindowTitle(title.empty() ? tr("Observation Report") : QString::fromStdString(Cp1252ToUtf8(title)));
    AddReportButtons();
    // A table wider than the window scrolls sideways rather than breaking its words.
    Browser().setWordWrapMode(QTextOption::WordWrap);
    TabularReportContext context;
    context.styleSheetPath = StyleSheetPath(PageColourMode());
    context.monthNames = LocaleMonths();
    QApplication::setOverrideCursor(Qt::WaitCursor);
    m_Html = BuildObsTabularPage(log, indices, items, title, context);
    ShowPage(m_Html);
    QApplication::restoreOverrideCursor();
}

// Cancel leaves the caller's items and title untouched. On OK they are replaced before the
// selection is checked, so the choices are kept even when the report is then not shown.
void RunObsTabularReport(CObservingLog& log, const std::vector<int>& observationsInOrder,
                         const std::vector<int>& selectedObservations, std::vector<int16_t>& items,
                         std::string& title, QWidget* parent) {
    CObsReportOptionsDlg options(parent, title, g_ObsMode, items);
    if (options.exec() != QDialog::Accepted) return;
    title = options.Title;
    g_ObsMode = options.Mode;
    items = options.Items;
    // Mode 1 with an empty selection would give a table without rows, so a message takes the place
    // of the report.
    if (g_ObsMode == 1 && selectedObservations.empty()) {
        ShowMessage("No list items are currently selected", MsgIcon::Error);
        return;
    }
    // Mode 1 reports the selected observations and any other mode all of them. The title goes back
    // to Windows-1252 here because the window's constructor converts it from that encoding.
    CObsTabularReportDlg report(log, g_ObsMode == 1 ? selectedObservations : observationsInOrder, items,
                                Utf8ToCp1252(title), parent);
    report.DoModal();
}

// ---- The target-list report ----

CTargetReportDlg::CTargetReportDlg(QWidget* parent, const std::string& title, std::vector<int16_t> items,
                                   std::vector<TargetReportRow> rows, const LogFont& listFont,
                                   CTargetListHost* files)
    : QDialog(parent), m_Title(title), m_Items(std::move(items)), m_Rows(std::move(rows)), m_Files(files) {
    QApplication::setOverrideCursor(Qt::WaitCursor);
    setWindowTitle(title.empty() ? tr("Target List Report") : QString::fromStdString(title));
    auto* layout = new QVBoxLayout(this);
    auto* list = new QTreeWidget(this);
    list->setObjectName("list453");
    QStringList titles, samples;
    // The samples set the column widths and are indexed by the item's number, so their order must
    // follow the numbering of the target report items. A new item needs its sample at the same
    // place.
    static const char* const kSamples[kTargetReportItemCount] = {
        "C/1995 O1 (Hale-Bopp)  ", "Supernova remnant  ", "20 Jun 1999  ",
        "00h 00m 00.0s  ",         "-00\u00b000' 00\"  ", "88.8  ",
        "888.0'x888.0'  ",         "Surf Br  ",           "00h 00m 00s  ",
        "00h 00m 00s  ",           "00h 00m 00s  ",       "Triangulum Australe"};
    // An item that is not in the table of report items still gets a column, with an empty title
    // and a general sample. Titles, samples and cells thus stay in step with m_Items, whose index
    // is the column number.
    for (int16_t item : m_Items) {
        const ReportItemName* names = FindReportItem(ReportKind::Targets, item);
        titles << (names ? names->title : "");
        samples << (names ? QString::fromUtf8(kSamples[item]) : QString("(row 1, column 1)  "));
    }
    // The table passes row numbers that are indexes into m_Rows, so m_Rows must keep its order
    // once the cells are set; sorting happens in the table. The column is turned into its item
    // number, or -1 when there is no such column.
    m_Table = new CListTable(list, titles, [this](int a, int b, int column) {
        const int item = column >= 0 && column < static_cast<int>(m_Items.size())
                             ? m_Items[static_cast<size_t>(column)]
                             : -1;
        return CompareTargetReportRows(item, m_Rows[static_cast<size_t>(a)], m_Rows[static_cast<size_t>(b)]);
    });
    m_Table->SetWidthsFromSamples(FontFromLogFont(listFont, logicalDpiY()), samples, true);
    const MonthNames months = LocaleMonths();
    std::vector<QStringList> cells;
    // The cells are made in the order of m_Rows, so that row r of the table is m_Rows[r], as the
    // comparison above expects.
    for (size_t r = 0; r < m_Rows.size(); ++r) {
        QStringList row;
        for (size_t c = 0; c < m_Items.size(); ++c)
            row << QString::fromStdString(
                TargetReportCell(m_Items[c], m_Rows[r], months, static_cast<int>(r), static_cast<int>(c)));
        cells.push_back(row);
    }
    m_Table->SetRows(cells);
    layout->addWidget(list, 1);
    auto* buttons = new QHBoxLayout;
    auto* copy = new QPushButton(tr("&Copy"), this);
    copy->setObjectName(QString("button%1").arg(IDC_COPY));
    auto* save = new QPushButton(tr("&Save..."), this);
    save->setObjectName(QString("button%1").arg(IDC_SAVE));
    auto* ok = new QDialogButtonBox(QDialogButtonBox::Ok, this);
    buttons->addWidget(copy);
    buttons->addWidget(save);
    buttons->addStretch();
    buttons->addWidget(ok);
    layout->addLayout(buttons);
    connect(copy, &QPushButton::clicked, this, &CTargetReportDlg::OnCopy);
    connect(save, &QPushButton::clicked, this, &CTargetReportDlg::OnSave);
    connect(ok, &QDialogButtonBox::accepted, this, &QDialog::accept);
    resize(720, 420);
    QApplication::restoreOverrideCursor();
}

QTreeWidget* CTargetReportDlg::List() const {
    return m_Table->List();
}

// The heading is the title and an empty line: with "\r\n" as line end, the title is followed by
// "\r\n\r\n" and then the columns.
QString CTargetReportDlg::ReportText(const QString& lineEnd) const {
    return m_Table->Text(QString::fromStdString(m_Title) + lineEnd + lineEnd, lineEnd);
}

void CTargetReportDlg::OnCopy() {
    QApplication::clipboard()->setText(ReportText("\r\n"));
}

// Without a file host there is nothing to ask for a name, and the button does nothing. The folder
// is remembered under the same profile key as the list window's text export, and before the file
// is written, so it is kept even when the save fails.
void CTargetReportDlg::OnSave() {
    if (!m_Files) return;
    TargetListFileRequest request{GetProfileString("Paths", "Reports"), std::string(),
                                  "Text Files (*.txt)|*.txt|All Files (*.*)|*.*||", "txt"};
    std::string path;
    if (!m_Files->ChooseSaveFile(request, path)) return;
    WriteProfileString("Paths", "Reports",
                       QFileInfo(QString::fromStdString(path)).absolutePath().toStdString());
    // Says what failed, with the reason, and a save the system could not confirm.
    SaveChosenFile(QString::fromStdString(path), ReportText("\n").toUtf8());
}
