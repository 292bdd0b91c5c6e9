/*
 * Shows the eclipses a search found in a sortable table and lets the user export them or choose
 * one. The rows are filled in m_Results order, and the table's row numbers are used as indexes
 * into m_Results for sorting and choosing, so that vector must not be reordered while the dialog
 * lives. Choose() copies the selected record into Chosen; Goto and Map then set Action and close
 * through accept(), while Local calls ShowLocal and leaves the dialog open. After exec() the
 * caller reads Action first, because Chosen may also have been filled by Local or by a refused
 * Map.
 */
#include "EclipseSearchResultsDlg.h"

#include "DialogControls.h"
#include "FontConvert.h"
#include "FontTables.h"
#include "Format.h"
#include "ListTable.h"
#include "MessageBox.h"
#include "MoonPhases.h"
#include "ObserverDoc.h"
#include "Profile.h"
#include "SaveFileDialog.h"

#include <QApplication>
#include <QClipboard>
#include <QDialogButtonBox>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>

#include <cmath>

namespace {
const char* const kSection = "EclipseSearch";
const char* const kKeyFormat = "ResultCol%1d";

// The letters P and T occur in both kinds, so the kind is tested first. An unknown letter gives an
// empty text. Compare() sorts the Type column by these words, not by the letters.
const char* TypeWords(const EclipseSearchResult& r) {
    if (r.solar) {
        switch (r.entry.type) {
            case 'A':
                return "Annular Solar";
            case 'H':
                return "Hybrid Solar";
            case 'P':
                return "Partial Solar";
            case 'T':
                return "Total Solar";
            default:
                return "";
        }
    }
    switch (r.entry.type) {
        case 'N':
            return "Penumbral Lunar";
        case 'P':
            return "Partial Lunar";
        case 'T':
            return "Total Lunar";
        default:
            return "";
    }
}

// A negative end marks a phase without a duration. Times are in days and fractions of a second are
// cut off: 0.0625 days is 5400 seconds, shown as 01h 30m 00s.
std::string DurationText(double start, double end) {
    if (end < 0) return "n/a";
    const int s = static_cast<int>((end - start) * 86400.0);
    return StrFormat("%02dh %02dm %02ds", s / 3600, s / 60 % 60, s % 60);
}

// Reduces a difference to -1, 0 or 1. A plain cast to int would turn differences below one, such
// as 0.3 in magnitude, into a tie.
int Sign(double v) {
    return v < 0 ? -1 : v > 0 ? 1 : 0;
}
}  // namespace

std::string CEclipseSearchResultsDlg::Title(int startYear, int endYear) {
    // Year 0 is 1 BC and -584 is 585 BC, the same counting as in Cells().
    auto year = [](int y) { return y <= 0 ? StrFormat("%1d BC", 1 - y) : StrFormat("%1d AD", y); };
    return "Eclipses visible between " + year(startYear) + " and " + year(endYear);
}

std::vector<std::string> CEclipseSearchResultsDlg::Cells(const EclipseSearchResult& r) {
    int second = 0, minute = 0, hour = 0, day = 0, month = 0, year = 0;
    // The added value is half a minute in days (30 / 86400). As the seconds are not shown, it
    // rounds to the nearest minute: 11:03:40 becomes 11:04:10 and is shown as 11:04.
    CObserverDoc::CalendarDate(r.greatest + 0.00034722222222222224, second, minute, hour, day, month, year);
    const std::string y = year <= 0 ? StrFormat("%1dBC", 1 - year) : StrFormat("%1d", year);
    // A month outside 1 to 12 leaves the text empty instead of being passed to the lookup.
    const std::string m = month >= 1 && month <= 12 ? MonthAbbreviationText(month) : std::string();
    return {StrFormat("%s %s %02d %02d:%02d", y.c_str(), m.c_str(), day, hour, minute),
            TypeWords(r),
            StrFormat("%.2f", r.magnitude),
            StrFormat("%.1f\xc2\xb0", r.altitude),
            DurationText(r.start, r.end),
            DurationText(r.centralStart, r.centralEnd)};
}

CEclipseSearchResultsDlg::CEclipseSearchResultsDlg(int startYear, int endYear,
                                                   std::vector<EclipseSearchResult> results,
                                                   const LogFont& listFont, QWidget* parent)
    : QDialog(parent),
      m_Results(std::move(results)),
      m_Title(Title(startYear, endYear)),
      m_ListFont(listFont) {
    setWindowTitle(QString::fromStdString(m_Title));
    auto* list = new QTreeWidget(this);
    list->setObjectName("list453");
    m_Table = new CListTable(
        list,
        {tr("Max Eclipse"), tr("Type"), tr("Magnitude"), tr("Altitude"), tr("Partial Dur"), tr("Total Dur")},
        [this](int a, int b, int column) { return Compare(a, b, column); });
    connect(list, &QTreeWidget::itemDoubleClicked, this, [this] { OnLocal(); });

    auto* box = new QDialogButtonBox(QDialogButtonBox::Ok, Qt::Vertical, this);
    box->button(QDialogButtonBox::Ok)->setObjectName("button1");
    connect(box, &QDialogButtonBox::accepted, this, &CEclipseSearchResultsDlg::accept);
    auto* buttons = new QVBoxLayout;
    buttons->addWidget(box);
    const struct {
        int id;
        const char* text;
        void (CEclipseSearchResultsDlg::*slot)();
    } kButtons[] = {{506, "&Save...", &CEclipseSearchResultsDlg::OnSave},
                    {307, "&Copy", &CEclipseSearchResultsDlg::OnCopy},
                    {308, "&Local", &CEclipseSearchResultsDlg::OnLocal},
                    {455, "&Goto", &CEclipseSearchResultsDlg::OnGoto},
                    {572, "&Map", &CEclipseSearchResultsDlg::OnMap}};
    for (const auto& b : kButtons) {
        QPushButton* button = MakeButton(b.id, tr(b.text), this);
        // Push buttons in a dialog are auto-default unless told otherwise; switching that off
        // keeps Enter from triggering one of these when it gets the focus.
        button->setAutoDefault(false);
        connect(button, &QPushButton::clicked, this, b.slot);
        buttons->addWidget(button);
    }
    buttons->addStretch();
    auto* layout = new QHBoxLayout(this);
    layout->addWidget(list, 1);
    layout->addLayout(buttons);
    resize(720, 420);
}

QTreeWidget* CEclipseSearchResultsDlg::List() const {
    return m_Table->List();
}

// Action is reset first, so closing without Goto or Map reports kResultsClosed even when the
// dialog is run again.
int CEclipseSearchResultsDlg::exec() {
    Action = kResultsClosed;
    const QFont font = FontFromLogFont(m_ListFont, logicalDpiY());
    // The sample texts set starting widths with some room to spare. ReadLayout() comes afterwards,
    // so these defaults cannot overwrite a layout it restores.
    m_Table->SetWidthsFromSamples(font,
                                  {"2000BC Jan 05 88:88  ", "Penumbral Lunar  ", "8.8888888888 ",
                                   QString::fromUtf8("88.888°88  "), "00h 00m 00s88  ", "00h 00m 00s88  "},
                                  false);
    m_Table->ReadLayout(kSection, kKeyFormat);
    std::vector<QStringList> rows;
    rows.reserve(m_Results.size());
    for (const EclipseSearchResult& r : m_Results) {
        QStringList cells;
        for (const std::string& c : Cells(r))
            cells << QString::fromLocal8Bit(c);
        rows.push_back(cells);
    }
    m_Table->SetRows(rows);
    return QDialog::exec();
}

// Dates compare earliest first and types alphabetically. The remaining columns swap the operands
// so that larger values come first: magnitudes 1.05 and 0.40 give Sign(0.40 - 1.05) = -1. The
// default case is column 5, the central duration.
int CEclipseSearchResultsDlg::Compare(int a, int b, int column) const {
    const EclipseSearchResult& x = m_Results[static_cast<size_t>(a)];
    const EclipseSearchResult& y = m_Results[static_cast<size_t>(b)];
    switch (column) {
        case 0:
            return Sign(x.greatest - y.greatest);
        case 1:
            return std::string(TypeWords(x)).compare(TypeWords(y));
        case 2:
            return Sign(y.magnitude - x.magnitude);
        case 3:
            return Sign(y.altitude - x.altitude);
        case 4:
            return Sign((y.end - y.start) - (x.end - x.start));
        default:
            return Sign((y.centralEnd - y.centralStart) - (x.centralEnd - x.centralStart));
    }
}

QString CEclipseSearchResultsDlg::ExportText(const QString& lineEnd) const {
    return m_Table->Text(QString::fromStdString(m_Title) + lineEnd + lineEnd, lineEnd);
}

void CEclipseSearchResultsDlg::OnCopy() {
    QApplication::clipboard()->clear();
    // The clipboard text ends its lines with CR LF, while OnSave() uses LF alone and encodes the
    // text as UTF-8.
    QApplication::clipboard()->setText(ExportText(QStringLiteral("\r\n")));
}

void CEclipseSearchResultsDlg::OnSave() {
    CSaveFileDialog dialog(this, tr("Save"), FileDialogStart(GetProfileString("Paths", "Reports")),
                           QStringLiteral("Text Files (*.txt);;All Files (*.*)"), QStringLiteral("txt"));
    dialog.setObjectName("ResultsFileDialog");
    const QString path = dialog.Choose();
    // An empty path means that no file was chosen; the remembered folder then stays as it is.
    if (path.isEmpty()) return;
    // absolutePath() leaves off the file name and the final slash, so the slash is added:
    // /data/out.txt stores /data/. This happens before the file is written and does not depend on
    // the outcome.
    WriteProfileString("Paths", "Reports", QFileInfo(path).absolutePath().toStdString() + "/");
    SaveChosenFile(path, ExportText(QStringLiteral("\n")).toUtf8());
}

// Returns false after a message when no row is selected, and Chosen then keeps its former record.
// The button name serves the message only.
bool CEclipseSearchResultsDlg::Choose(const char* button) {
    const int row = m_Table->FirstSelectedRow();
    if (row < 0) {
        ShowMessage(
            StrFormat("Please select an item from the list before\nclicking the \"%s\" button.", button),
            MsgIcon::Error);
        return false;
    }
    Chosen = m_Results[static_cast<size_t>(row)];
    return true;
}

void CEclipseSearchResultsDlg::OnLocal() {
    if (!Choose("Local")) return;
    // Calling an empty std::function throws, so a dialog whose owner set no ShowLocal does nothing
    // here.
    if (ShowLocal) ShowLocal(Chosen);
}

void CEclipseSearchResultsDlg::OnGoto() {
    if (!Choose("Goto")) return;
    Action = kResultsGoto;
    accept();
}

void CEclipseSearchResultsDlg::OnMap() {
    if (!Choose("Map")) return;
    // Refusing a lunar eclipse leaves the dialog open and Action unchanged, though Chosen already
    // holds that record.
    if (!Chosen.solar) {
        ShowMessage("An eclipse map can only be displayed for a solar eclipse.", MsgIcon::Error);
        return;
    }
    Action = kResultsMap;
    accept();
}

void CEclipseSearchResultsDlg::accept() {
    m_Table->WriteLayout(kSection, kKeyFormat);
    QDialog::accept();
}
