/*
 * Shows the points of an eclipse's central line in a sortable table and turns the same table into
 * fixed-column text. The constructor keeps the central points and builds the widgets; exec then
 * sets the column widths, restores the stored layout and fills the rows. A row number is an index
 * into m_Points, and both sorting and copying rely on that. Cells makes the texts for the screen
 * and for the copy, so the two agree.
 */
#include "CentralLineTableDlg.h"

#include "DialogControls.h"
#include "FontConvert.h"
#include "ListTable.h"
#include "ObserverDoc.h"
#include "Utility.h"

#include <QApplication>
#include <QClipboard>
#include <QDialogButtonBox>
#include <QHBoxLayout>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>

#include <cmath>
#include <cstdlib>

namespace {
const char* const kSection = "SolarEclipse";
const char* const kKeyFormat = "CentralLineCol%1d";
constexpr double kDeg = 3.14159265358979323846 / 180.0;

// The sample texts that give the columns their widths, on screen and in characters in the copy.
const char* const kSamples[6] = {"00h 00m 00s  ", "000\u00b0W   ", "00\u00b000.0'N   ",
                                 "00m 00.0s  ",   "000km  ",       "00.0\u00b0  "};

// Gives the sort order of a difference. A plain cast to int would turn 0.3 into 0 and make unequal
// values count as equal.
int Sign(double v) {
    return v < 0 ? -1 : v > 0 ? 1 : 0;
}
}  // namespace

QStringList CCentralLineTableDlg::Cells(const EclipseCurvePoint& p, double deltaT) {
    int second = 0, minute = 0, hour = 0, day = 0, month = 0, year = 0;
    // deltaT is in seconds and the time in days: 86.4 s takes 0.001 day off.
    CObserverDoc::CalendarDate(p.time - deltaT / 86400.0, second, minute, hour, day, month, year);
    // The stored longitude and latitude are in radians, west and north positive, while the Sun's
    // altitude below is printed as it stands.
    const double lon = p.longitude / kDeg, lat = p.latitude / kDeg;
    // Latitude in tenths of an arcminute and the duration in tenths of a second, rounded once, so
    // that 59.96' shows as the next degree and not as 60.0'.
    const int latTenths = NearestInt(std::fabs(lat) * 600.0);
    const int durationTenths = NearestInt(std::fabs(p.duration) * 10.0);
    return {QString::asprintf("%02dh %02dm %02ds", hour, minute, second),
            QString::asprintf("%03d", std::abs(NearestInt(lon))) + QChar(0xb0) + QChar(lon >= 0 ? 'W' : 'E'),
            QString::asprintf("%02d", latTenths / 600) + QChar(0xb0) +
                QString::asprintf("%04.1f'%c", latTenths % 600 / 10.0, lat >= 0 ? 'N' : 'S'),
            QString::asprintf("%02dm %04.1fs", durationTenths / 600, durationTenths % 600 / 10.0),
            QString::asprintf("%.0fkm", p.width),
            QString::asprintf("%.1f", p.sunAltitude) + QChar(0xb0)};
}

CCentralLineTableDlg::CCentralLineTableDlg(const std::vector<EclipseCurvePoint>& points, double deltaT,
                                           const LogFont& font, QWidget* parent)
    : QDialog(parent), m_DeltaT(deltaT), m_Font(font) {
    // Filtered once here, so that the row numbers given to Compare and CopyText count central
    // points only.
    for (const EclipseCurvePoint& p : points)
        if (p.kind == kCurveCentral) m_Points.push_back(p);
    setObjectName("CentralLineTableDlg");
    setWindowTitle(tr("Central Line"));
    auto* list = new QTreeWidget(this);
    list->setObjectName("list182");
    m_Table =
        new CListTable(list, {tr("Time (UT)"), tr("Long"), tr("Lat"), tr("Duration"), tr("Width"), tr("Alt")},
                       [this](int a, int b, int column) { return Compare(a, b, column); });
    QPushButton* copy = MakeButton(307, tr("&Copy"), this);
    // Otherwise Enter would press Copy while it has the focus.
    copy->setAutoDefault(false);
    connect(copy, &QPushButton::clicked, this, &CCentralLineTableDlg::OnCopy);
    auto* box = new QDialogButtonBox(QDialogButtonBox::Ok, Qt::Vertical, this);
    box->button(QDialogButtonBox::Ok)->setObjectName("button1");
    connect(box, &QDialogButtonBox::accepted, this, &CCentralLineTableDlg::accept);
    box->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    auto* buttons = new QVBoxLayout;
    buttons->addWidget(box);
    buttons->addWidget(copy);
    buttons->addStretch();
    auto* layout = new QHBoxLayout(this);
    layout->addWidget(list, 1);
    layout->addLayout(buttons);
    resize(640, 420);
}

QTreeWidget* CCentralLineTableDlg::List() const {
    return m_Table->List();
}

int CCentralLineTableDlg::exec() {
    QStringList samples;
    for (const char* s : kSamples)
        samples << QString::fromUtf8(s);
    // The widths from the samples are set before the stored layout is read, so that the user's own
    // layout has the last word. The rows are filled here and not in the constructor.
    m_Table->SetWidthsFromSamples(FontFromLogFont(m_Font, logicalDpiY()), samples, false);
    m_Table->ReadLayout(kSection, kKeyFormat);
    std::vector<QStringList> rows;
    rows.reserve(m_Points.size());
    for (const EclipseCurvePoint& p : m_Points)
        rows.push_back(Cells(p, m_DeltaT));
    m_Table->SetRows(rows);
    return QDialog::exec();
}

void CCentralLineTableDlg::accept() {
    m_Table->WriteLayout(kSection, kKeyFormat);
    QDialog::accept();
}

// Orders by the numbers behind the cells, not by their texts, which would mix east with west and
// north with south. Longitude is west positive, so ascending order starts in the east. Durations
// are compared without their sign, as they are shown.
int CCentralLineTableDlg::Compare(int a, int b, int column) const {
    const EclipseCurvePoint& x = m_Points[static_cast<size_t>(a)];
    const EclipseCurvePoint& y = m_Points[static_cast<size_t>(b)];
    switch (column) {
        case 0:
            return Sign(x.time - y.time);
        case 1:
            return Sign(x.longitude - y.longitude);
        case 2:
            return Sign(x.latitude - y.latitude);
        case 3:
            return Sign(std::fabs(x.duration) - std::fabs(y.duration));
        case 4:
            return Sign(x.width - y.width);
        default:
            return Sign(x.sunAltitude - y.sunAltitude);
    }
}

QString CCentralLineTableDlg::CopyText(const QString& lineEnd) const {
    // Every cell filled to its column's sample width (two blanks short of it but in the last
    // column, which the fixed-column text pads by itself): a text wider than its column widens it
    // and pushes the next ones along, nothing is cut or overwritten.
    auto fill = [](const QString& text, int k) {
        // The sample is decoded first so that the degree sign counts as one character and not as
        // two bytes. The time sample has 13 characters, so its cells are filled to 11; the last
        // column keeps all 7.
        const int width = static_cast<int>(QString::fromUtf8(kSamples[k]).size()) - (k < 5 ? 2 : 0);
        return text.leftJustified(width, QLatin1Char(' '));
    };
    QStringList titles;
    for (int k = 0; k < 6; ++k)
        titles << fill(m_Table->Titles()[k], k);
    std::vector<QStringList> rows;
    // The copy follows the order the user has sorted the list into, with the texts made afresh
    // from the points.
    for (int row : m_Table->RowsInListOrder()) {
        const QStringList cells = Cells(m_Points[static_cast<size_t>(row)], m_DeltaT);
        QStringList filled;
        for (int k = 0; k < 6; ++k)
            filled << fill(cells[k], k);
        rows.push_back(filled);
    }
    QString text = FixedColumnText(QString(), titles, rows, lineEnd);
    // The table has no rule under its titles: the second line goes.
    const qsizetype first = text.indexOf(lineEnd) + lineEnd.size();
    // The first position is the start of line two and the second the start of line three, so the
    // removal takes the line together with its own ending.
    const qsizetype second = text.indexOf(lineEnd, first) + lineEnd.size();
    text.remove(first, second - first);
    return text;
}

void CCentralLineTableDlg::OnCopy() {
    QApplication::clipboard()->setText(CopyText(QStringLiteral("\r\n")));
}
