/*
 * Shows a table file as a report page and lets the user pick a row's date to hand to the caller.
 * Writing the heading reads the file into m_Table, and writing the body turns that into cells
 * while noting each row's date text in m_RowDates. OnGoTo later parses the selected row's text
 * into m_Result and closes the window. The heading must therefore be written before the body, and
 * both before a row can be chosen. Table texts stay in Windows-1252 internally and are converted
 * when shown.
 */
#include "TableDisplayDlg.h"

#include "Codec.h"
#include "Format.h"
#include "MessageBox.h"

#include <QDialogButtonBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTextCursor>
#include <QVBoxLayout>

// ---- The column help ----

CColumnHelpDlg::CColumnHelpDlg(const QString& caption, const QString& text, QWidget* parent)
    : QDialog(parent) {
    setObjectName(QStringLiteral("ColumnHelpDlg"));
    setWindowTitle(caption);
    m_Text = new QPlainTextEdit(this);
    m_Text->setObjectName(QStringLiteral("edit%1").arg(IDC_HELP_TEXT));
    m_Text->setReadOnly(true);
    // The file's paragraph breaks are CR LF pairs.
    QString shown = text;
    // Pairs become single line feeds; a lone CR or LF is left as it is.
    shown.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    m_Text->setPlainText(shown);
    m_Text->moveCursor(QTextCursor::Start);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok, this);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_Text);
    layout->addWidget(buttons);
    resize(360, 220);
    // Puts the keyboard in the text rather than on OK, so the arrow and page keys scroll it at
    // once.
    m_Text->setFocus();
}

// ---- The table ----

CTableDisplayDlg::CTableDisplayDlg(std::string path, QWidget* parent)
    : CHtmlReportDlg("TableDisplay", parent, "TBL"), m_Path(std::move(path)) {
    setObjectName(QStringLiteral("TableDisplayDlg"));
    setWindowTitle(tr("Data Table"));
    AddReportButtons(LowerLeft);
    AddButton(IDC_TABLE_SOURCE, tr("&Data Source"), LowerLeft);
    AddButton(IDC_TABLE_CANCEL, tr("Cancel"), LowerRight);
    AddButton(IDC_TABLE_GOTO, tr("&Go to"), LowerRight);
    // Last, because writing the page runs ReadTable, which enables or disables buttons that must
    // already exist.
    BuildPage();
}

// Brings m_Table, m_Readable and the two buttons in line with the file as it is now. A missing
// button is skipped.
void CTableDisplayDlg::ReadTable() {
    m_Readable = ReadTableFile(m_Path, m_Table);
    if (QPushButton* go = Button(IDC_TABLE_GOTO)) go->setEnabled(m_Table.hasDate);
    if (QPushButton* source = Button(IDC_TABLE_SOURCE)) source->setEnabled(!m_Table.source.empty());
    // The page can be rewritten many times, so the flag limits this message to once per window.
    if (!m_Table.refusedRowsFile.empty() && !m_RefusalShown) {
        m_RefusalShown = true;
        ShowMessage(
            StrFormat("The rows of this table are in the file\n\"%s\",\nwhich lies outside the table's "
                      "folder.\nThe file has not been read.",
                      Cp1252ToUtf8(m_Table.refusedRowsFile).c_str()),
            MsgIcon::Error);
    }
}

void CTableDisplayDlg::WriteHeading(CHtmlPage& page) {
    // Comes before the title test because the body depends on the table even when there is no
    // heading.
    ReadTable();
    if (m_Table.title.empty()) return;
    SetTitle(Cp1252ToUtf8(m_Table.title));
    page.Heading(1, Title());
}

void CTableDisplayDlg::WriteBody(CHtmlPage& page) {
    // Sized before the early return, so dates from an earlier reading cannot outlast a file that
    // has become unreadable.
    m_RowDates.assign(m_Table.rows.size(), std::string());
    if (!m_Readable) return;
    page.BeginReportTable();
    for (size_t c = 0; c < m_Table.columns.size(); ++c)
        page.SortHeadCell(static_cast<int>(c), Cp1252ToUtf8(m_Table.columns[c].name));
    page.EndReportHead();
    page.ReserveRows(m_Table.rows.size(), m_Table.columns.size());
    for (size_t r = 0; r < m_Table.rows.size(); ++r) {
        const int row = static_cast<int>(r);
        page.BeginBodyRow(row == SelectedRow());
        for (const TableColumn& column : m_Table.columns) {
            const std::string cell = TableCell(m_Table.rows[r], column);
            // The date column is the one starting exactly at the date's position: with a position
            // of 10, a column starting at 10 matches and one starting at 8 does not.
            if (m_Table.hasDate && column.start == m_Table.datePosition) {
                // Kept unconverted, because OnGoTo matches it against the date format, which is
                // also Windows-1252.
                m_RowDates[r] = cell;
                // The link carries the row number, which is how a click on the date selects that
                // row.
                page.BodyLinkCell(row, Cp1252ToUtf8(cell));
            } else {
                page.BodyCell(Cp1252ToUtf8(cell));
            }
        }
        page.EndRow();
    }
    page.EndReportTable();
}

void CTableDisplayDlg::OnButton(int id) {
    switch (id) {
        case IDC_TABLE_GOTO:
            OnGoTo();
            break;
        case IDC_TABLE_CANCEL:
            reject();
            break;
        case IDC_TABLE_SOURCE:
            ShowHelp(-1);
            break;
        default:
            // Leaves the buttons added by AddReportButtons to the base class.
            CHtmlReportDlg::OnButton(id);
            break;
    }
}

// Reads into a separate definition, so the shown table, the buttons and the refusal message stay
// as they are. Readability is compared too, so a file that has since vanished or appeared counts
// as a change.
bool CTableDisplayDlg::SelectionKeepsPage() {
    TableDefinition again;
    const bool readable = ReadTableFile(m_Path, again);
    return readable == m_Readable && again == m_Table;
}

void CTableDisplayDlg::OnHeaderLink(int column) {
    ShowHelp(column);
}

void CTableDisplayDlg::ShowHelp(int column) {
    QString caption, text;
    if (column < 0) {
        caption = tr("Data Source");
        text = FromCp1252(m_Table.source);
    } else if (column < static_cast<int>(m_Table.columns.size())) {
        const TableColumn& c = m_Table.columns[static_cast<size_t>(column)];
        caption = FromCp1252(c.name);
        text =
            c.help.empty() ? QStringLiteral("No help text is available for this item,") : FromCp1252(c.help);
    } else {
        // A column number beyond the current table opens no window.
        return;
    }
    CColumnHelpDlg help(caption, text, this);
    help.exec();
}

void CTableDisplayDlg::OnGoTo() {
    // Checked here as well as through the disabled button, since this method is public and can be
    // called directly.
    if (!m_Table.hasDate) {
        ShowMessage(
            "The date column specified in the table\ndefinition does not match any of the\ncolumns in the "
            "table. The date must\nappear at the start of a column.",
            MsgIcon::Error);
        return;
    }
    const int row = SelectedRow();
    // Covers no selection (negative) and a row number past the end, such as row 12 once the table
    // has shrunk to 10 rows.
    if (row < 0 || row >= static_cast<int>(m_RowDates.size())) {
        ShowMessage("Please select a line in the table.", MsgIcon::Warning);
        return;
    }
    TableDate date;
    // A row without a date link has an empty text here, which is put to the same match as the
    // others.
    if (!MatchTableDate(m_Table.dateFormat, m_RowDates[static_cast<size_t>(row)], date)) {
        ShowMessage(StrFormat("The date \"%s\" does not match\nthe expected format \"%s\"",
                              Cp1252ToUtf8(m_RowDates[static_cast<size_t>(row)]).c_str(),
                              Cp1252ToUtf8(m_Table.dateFormat).c_str()),
                    MsgIcon::Error);
        return;
    }
    // Filled in the member order of TableGoTo, and only after the date has matched; a window
    // closed by Cancel leaves the result at its defaults.
    m_Result = {date, m_Table.timeBase, m_Table.object, m_Table.field};
    accept();
}
