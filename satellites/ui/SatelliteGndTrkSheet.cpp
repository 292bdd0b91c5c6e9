/*
 * Computes a satellite's ground track and shows it as a table and on a world map. The Select page
 * holds the inputs; leaving it stores them and runs ComputeTrack, which fills the one list of
 * points that the table and the map both read. m_Computed says whether that list fits the current
 * inputs, so changing between table and map does not compute again. The Earlier and Later buttons
 * move the start by one revolution, recompute, and then refresh the page they are on. Times are
 * kept as local Julian dates and turned into UT for the computation.
 */
#include "SatelliteGndTrkSheet.h"

#include "Codec.h"
#include "ColourTables.h"
#include "Format.h"
#include "MessageBox.h"
#include "ObserverDoc.h"
#include "SatelliteConstants.h"
#include "SatelliteReportTable.h"
#include "SatelliteUiSupport.h"

#include <QApplication>
#include <QCheckBox>
#include <QDateTimeEdit>
#include <QDialogButtonBox>
#include <QEvent>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QImage>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QTabWidget>
#include <QTreeWidget>
#include <QVBoxLayout>

#include <cmath>

namespace {

constexpr double kArcsecToRad = 4.84813681109536e-6;

// A local Julian date on the picker, to the minute.
QDateTime ToDateTime(double jd) {
    // The seconds are dropped here, which LeaveSelectPage has to allow for when it compares the
    // picker with the exact start.
    int second, minute, hour, day, month, year;
    CObserverDoc::CalendarDate(jd, second, minute, hour, day, month, year);
    return QDateTime(QDate(year, month, day), QTime(hour, minute));
}

// Gives text such as "5 Aug 1999", depending on the month names passed in. The month must be 1 to
// 12, as it is used as an index without a check.
std::string DateText(double jd, const MonthNames& months) {
    int second, minute, hour, day, month, year;
    CObserverDoc::CalendarDate(jd, second, minute, hour, day, month, year);
    return StrFormat("%d %s %d", day, months[static_cast<size_t>(month - 1)].c_str(), year);
}

}  // namespace

// ---- The map page ----

CSatelliteGndTrkMapPage::CSatelliteGndTrkMapPage(CSatelliteGndTrkSheet& sheet, int colourMode,
                                                 QWidget* parent)
    : QWidget(parent), m_Sheet(sheet), m_ColourMode(colourMode) {
    auto* layout = new QVBoxLayout(this);
    m_Map = new QWidget(this);
    m_Map->setObjectName("map");
    m_Map->setMinimumSize(480, 240);
    // The map is a plain QWidget without a paint method of its own, so this page draws it from
    // eventFilter.
    m_Map->installEventFilter(this);
    layout->addWidget(m_Map, 1);
    auto* row = new QHBoxLayout;
    AddRowButton(row, this, "<<", "turnWest", [this] { Turn(-1); });
    AddRowButton(row, this, ">>", "turnEast", [this] { Turn(1); });
    // StepRevolution recomputes the points but repaints nothing, so the map is updated after it;
    // the table's buttons refill the table in the same way.
    AddRowButton(row, this, tr("&Earlier"), "mapEarlier", [this] {
        m_Sheet.StepRevolution(-1);
        m_Map->update();
    });
    AddRowButton(row, this, tr("&Later"), "mapLater", [this] {
        m_Sheet.StepRevolution(1);
        m_Map->update();
    });
    row->addStretch();
    m_Marks = new QCheckBox(tr("&Time marks every"), this);
    m_Marks->setObjectName("marks");
    m_Marks->setChecked(true);
    connect(m_Marks, &QCheckBox::clicked, m_Map, qOverload<>(&QWidget::update));
    row->addWidget(m_Marks);
    m_Interval = new QSpinBox(this);
    m_Interval->setObjectName("markInterval");
    // 0 is allowed and turns the marks off, as DrawMap asks for an interval above 0.
    m_Interval->setRange(0, 999);
    m_Interval->setValue(10);
    m_Interval->setSuffix(tr(" min"));
    connect(m_Interval, &QSpinBox::valueChanged, m_Map, qOverload<>(&QWidget::update));
    row->addWidget(m_Interval);
    layout->addLayout(row);
    // Loaded once and kept, because DrawMap goes through the whole coastline at every repaint.
    m_Coast = LoadWorldSmall();
}

// The centre is the part of m_Frame that lasts between repaints; DrawMap sets the size and middle
// afresh from the widget.
void CSatelliteGndTrkMapPage::Turn(int direction) {
    m_Frame.centre = TurnWorldMap(m_Frame.centre, direction);
    m_Map->update();
}

bool CSatelliteGndTrkMapPage::eventFilter(QObject* watched, QEvent* event) {
    if (watched == m_Map && event->type() == QEvent::Paint) {
        QPainter painter(m_Map);
        painter.drawImage(0, 0, DrawMap());
        // True ends the handling of the paint event here, so the widget's own paint handler does
        // not run.
        return true;
    }
    return QWidget::eventFilter(watched, event);
}

QImage CSatelliteGndTrkMapPage::DrawMap() const {
    // At least 2 pixels each way, so that half the width and half the height are never 0. A map
    // 481 pixels wide gets 240 for both sx and cx.
    const int w = std::max(2, m_Map->width()), h = std::max(2, m_Map->height());
    QImage image(w, h, QImage::Format_RGB32);
    const bool red = m_ColourMode == kColourModeRed;
    image.fill(red ? Qt::black : Qt::white);
    WorldMapFrame frame = m_Frame;
    frame.sx = w / 2;
    frame.sy = h / 2;
    frame.cx = w / 2;
    frame.cy = h / 2;
    QPainter dc(&image);
    dc.setPen(QPen(red ? QColor(255, 0, 0) : QColor(128, 128, 128), 0));
    double previous = 0;
    QPoint last;
    for (const WorldSmallPoint& p : m_Coast) {
        const double lon = p.longitude * kArcsecToRad, lat = p.latitude * kArcsecToRad;
        const double b = WorldMapB(frame, lon);
        int x = 0, y = 0;
        WorldMapXY(frame, lon, lat, x, y);
        // Pen 0 starts a new line. A change in b of more than half a turn means that the line left
        // one edge of the map and came in at the other: from 3.1 to -3.1 is 6.2, above pi, and
        // drawing it would put a stroke across the whole map. The point is remembered even when
        // nothing is drawn, so the next stroke starts from it.
        if (p.pen != 0 && std::fabs(b - previous) <= SatPi) dc.drawLine(last, QPoint(x, y));
        last = QPoint(x, y);
        previous = b;
    }
    // The order sets what lies on top: the coast first, then the track, then the time marks.
    DrawTrack(dc, frame);
    if (m_Marks->isChecked() && m_Interval->value() > 0) DrawTimeMarks(dc, frame);
    return image;
}

// Collects neighbouring points into runs and draws each run as one polyline, solid in sunlight and
// dotted where the eclipse value is not 0. A run ends when the eclipse state changes or when the
// track crosses the map's edge, by the same half-turn test as for the coast.
void CSatelliteGndTrkMapPage::DrawTrack(QPainter& dc, const WorldMapFrame& frame) const {
    const QColor colour = m_ColourMode == kColourModeRed ? QColor(255, 0, 0) : QColor(0, 0, 255);
    const QPen solid(colour, 0, Qt::SolidLine), dotted(colour, 0, Qt::DotLine);
    const std::vector<GroundTrackPoint>& points = m_Sheet.Points();
    QPolygon run;
    bool runEclipsed = false;
    double previous = 0;
    const auto flush = [&] {
        // A run of one point has no line to draw and is just dropped.
        if (run.size() > 1) {
            dc.setPen(runEclipsed ? dotted : solid);
            dc.drawPolyline(run);
        }
        run.clear();
    };
    for (const GroundTrackPoint& p : points) {
        const double b = WorldMapB(frame, p.longitude);
        const bool eclipsed = p.eclipse != 0;
        if (!run.isEmpty() && (eclipsed != runEclipsed || std::fabs(b - previous) > SatPi)) flush();
        // The first point of a run sets its pen. As a change of state has just ended the run
        // before, all points of a run share one state.
        if (run.isEmpty()) runEclipsed = eclipsed;
        int x = 0, y = 0;
        WorldMapXY(frame, p.longitude, p.latitude, x, y);
        run << QPoint(x, y);
        previous = b;
    }
    // The last run has no following point to end it, so it is drawn here.
    flush();
}

void CSatelliteGndTrkMapPage::DrawTimeMarks(QPainter& dc, const WorldMapFrame& frame) const {
    // The system's sans-serif face at 8 points.
    QFont font("Sans Serif");
    font.setStyleHint(QFont::SansSerif);
    // Points become pixels at the screen's resolution: at 96 dpi, 8 * 96 / 72 = 10.67, which
    // rounds to 11.
    font.setPixelSize(std::max(1, static_cast<int>(std::lround(8.0 * logicalDpiY() / 72.0))));
    dc.setFont(font);
    const QColor red(255, 0, 0);
    dc.setPen(QPen(red, 0));
    // The arm of the cross is a twentieth of an inch: 96 / 20 gives 4 pixels.
    const int t = logicalDpiX() / 20;
    const QFontMetrics metrics(font);
    const std::vector<GroundTrackPoint>& points = m_Sheet.Points();
    // A mark carries an index into the points it was made from, so the lookup below must use this
    // same list.
    for (const TimeMark& mark : GroundTrackTimeMarks(points, m_Sheet.TimeDifference(), m_Interval->value())) {
        const GroundTrackPoint& p = points[mark.index];
        int x = 0, y = 0;
        WorldMapXY(frame, p.longitude, p.latitude, x, y);
        dc.drawLine(x - t, y, x + t + 1, y);
        dc.drawLine(x, y - t, x, y + t + 1);
        // drawText takes the baseline, so adding the ascent puts the top of the label level with
        // the point, to the right of the cross.
        dc.drawText(x + t, y + metrics.ascent(), QString::fromStdString(mark.label));
    }
}

// ---- The sheet ----

CSatelliteGndTrkSheet::CSatelliteGndTrkSheet(const std::vector<SatelliteElements>& satellites,
                                             CObserverDoc& observer, const SatelliteSettings& settings,
                                             int selection, int year, int month, int day, int hour,
                                             int minute, const FontTable& fonts, int colourMode,
                                             QWidget* parent)
    : QDialog(parent),
      m_Satellites(satellites),
      m_Observer(observer),
      m_Settings(settings),
      m_Selection(selection),
      m_StartLocal(CObserverDoc::JulianDate(year, month, day + hour / 24.0 + minute / 1440.0)),
      m_Fonts(fonts) {
    // The start built above puts hours and minutes into the day as a fraction: 06:00 on the 10th
    // is day 10.25.
    setObjectName("SatelliteGndTrkSheet");
    setWindowTitle(tr("Satellite Ground Track"));
    auto* layout = new QVBoxLayout(this);
    m_Tabs = new QTabWidget(this);
    // OnPageChange relies on this order: 0 is Select, 1 is Table and 2 is Map.
    m_Tabs->addTab(MakeSelectPage(), tr("Select"));
    m_Tabs->addTab(MakeTablePage(), tr("Table"));
    m_MapPage = new CSatelliteGndTrkMapPage(*this, colourMode, this);
    m_Tabs->addTab(m_MapPage, tr("Map"));
    // Connected after the pages are in, because adding the first tab already emits currentChanged.
    connect(m_Tabs, &QTabWidget::currentChanged, this, &CSatelliteGndTrkSheet::OnPageChange);
    layout->addWidget(m_Tabs);
    // The sheet is closed with its Close button: there is nothing to confirm.
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Close, this);
    // A Close button has the reject role, so it ends the sheet through rejected.
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    layout->addWidget(buttons);
    SelectSatellite(m_List, m_Satellites, m_Selection);
}

CSatelliteGndTrkSheet::~CSatelliteGndTrkSheet() = default;

QWidget* CSatelliteGndTrkSheet::MakeSelectPage() {
    auto* page = new QWidget(this);
    auto* layout = new QVBoxLayout(page);
    m_List = MakeSatelliteList(page, m_Satellites);
    connect(m_List, &QTreeWidget::itemDoubleClicked, this, [this] {
        ShowSelectedElements(this, m_List, m_Satellites, m_Fonts[kFontMessageTitle],
                             m_Fonts[kFontMessageText]);
    });
    layout->addWidget(m_List);
    layout->addWidget(MakeNoSatellitesNote(page, m_Satellites.empty()));
    auto* form = new QFormLayout;
    m_Start = new QDateTimeEdit(ToDateTime(m_StartLocal), page);
    m_Start->setObjectName("start");
    m_Start->setDisplayFormat("dd MMM yyyy  HH:mm");
    form->addRow(tr("&Start (local time):"), m_Start);
    layout->addLayout(form);
    m_OneRevolution = new QRadioButton(tr("&One revolution"), page);
    m_OneRevolution->setObjectName("oneRevolution");
    m_GivenLength = new QRadioButton(tr("&Length"), page);
    m_GivenLength->setObjectName("givenLength");
    (m_Settings.GTDuration == 1 ? m_GivenLength : m_OneRevolution)->setChecked(true);
    layout->addWidget(m_OneRevolution);
    auto* row = new QHBoxLayout;
    row->addWidget(m_GivenLength);
    m_Length = new QSpinBox(page);
    m_Length->setObjectName("length");
    m_Length->setRange(1, 9999);
    // A stored length or step outside the box's range is brought into it, so 0 becomes 1.
    m_Length->setValue(std::clamp(m_Settings.GTLength, 1, 9999));
    m_Length->setSuffix(tr(" min"));
    row->addWidget(m_Length);
    row->addWidget(new QLabel(tr("every"), page));
    m_Step = new QSpinBox(page);
    m_Step->setObjectName("step");
    m_Step->setRange(1, 9999);
    m_Step->setValue(std::clamp(m_Settings.GTInterval, 1, 9999));
    m_Step->setSuffix(tr(" min"));
    row->addWidget(m_Step);
    row->addStretch();
    layout->addLayout(row);
    return page;
}

QWidget* CSatelliteGndTrkSheet::MakeTablePage() {
    auto* page = new QWidget(this);
    auto* layout = new QVBoxLayout(page);
    // The sample texts are split after the degree sign because a hex escape takes in every hex
    // digit that follows: without the split, the 99 would be read as part of \xb0.
    m_Table = std::make_unique<CSatelliteReportTable>(
        page, "points",
        QStringList{tr("Time"), tr("Latitude"), tr("Longitude"), tr("Altitude"), "Speed", "Vis"},
        QStringList{"10 Aug 1999 10:00  ",
                    QString::fromUtf8("99\xc2\xb0"
                                      "99'99\"N  "),
                    QString::fromUtf8("999\xc2\xb0"
                                      "99'99\"N  "),
                    "Altitude  ", "99.999  ", "UMB  "},
        m_Fonts, logicalDpiY(), "GndTrkCol%1d");
    layout->addWidget(m_Table->List());
    auto* row = new QHBoxLayout;
    AddRowButton(row, page, tr("&Earlier"), "tableEarlier", [this] {
        StepRevolution(-1);
        FillTable();
    });
    AddRowButton(row, page, tr("&Later"), "tableLater", [this] {
        StepRevolution(1);
        FillTable();
    });
    row->addStretch();
    m_Table->AddCopyAndSave(row, page, this);
    layout->addLayout(row);
    return page;
}

// In days, and added to a local Julian date to get UT: a place five hours behind UT has 5 / 24,
// about 0.208.
double CSatelliteGndTrkSheet::TimeDifference() const {
    return m_Observer.TimeDifference();
}

// m_Page is the page being left. Leaving Select needs a chosen satellite; without one the sheet
// goes back to Select and m_Page stays 0.
void CSatelliteGndTrkSheet::OnPageChange(int index) {
    if (m_Page == 0 && index != 0 && !LeaveSelectPage()) {
        // Going back would emit currentChanged and call this method again, so the tabs' signals
        // are blocked until the return.
        const QSignalBlocker block(m_Tabs);
        m_Tabs->setCurrentIndex(0);
        return;
    }
    m_Page = index;
    if (index == 1) {
        // Tells done that the table has been shown and its layout is to be saved.
        m_TableShown = true;
        ComputeTrack();
        FillTable();
    } else if (index == 2) {
        ComputeTrack();
        m_MapPage->MapArea()->update();
    } else {
        SelectSatellite(m_List, m_Satellites, m_Selection);
    }
}

// Takes the page's inputs into the sheet and computes the track. With no row selected it asks for
// a satellite and returns false before anything is stored.
bool CSatelliteGndTrkSheet::LeaveSelectPage() {
    const int row = SelectedSatellite(m_List);
    if (row < 0) {
        AskForSatellite(m_Satellites.empty());
        return false;
    }
    m_Selection = row;
    // Any of the inputs may have changed, so the points are computed again each time the page is
    // left.
    m_Computed = false;
    const QDateTime start = m_Start->dateTime();
    // The start is taken from the picker just when the user changed it. After a step of 92.5
    // minutes from 10:00 the exact start is 11:32:30 while the picker holds 11:32; reading it back
    // would lose the 30 seconds.
    if (ToDateTime(m_StartLocal) != start)
        m_StartLocal = CObserverDoc::JulianDate(
            start.date().year(), start.date().month(),
            start.date().day() + start.time().hour() / 24.0 + start.time().minute() / 1440.0);
    m_Settings.GTDuration = m_GivenLength->isChecked() ? 1 : 0;
    m_Settings.GTLength = m_Length->value();
    m_Settings.GTInterval = m_Step->value();
    ComputeTrack();
    return true;
}

// Names the satellite and the local dates covered. The end date is added if it differs from the
// first: a start at 23:00 with 92 minutes ends on the next day. A selection outside the list
// leaves the title alone.
void CSatelliteGndTrkSheet::UpdateTitle() {
    if (m_Selection < 0 || static_cast<size_t>(m_Selection) >= m_Satellites.size()) return;
    const SatelliteElements& sat = m_Satellites[static_cast<size_t>(m_Selection)];
    const MonthNames months = LocaleMonthNames();
    const double start = m_StartLocal;
    const double minutes = m_Settings.GTDuration == 0 ? sat.period : m_Settings.GTLength;
    const std::string from = DateText(start, months), to = DateText(start + minutes / 1440.0, months);
    QString title = "Ground track of " + FromCp1252(sat.name) + " " + QString::fromStdString(from);
    if (to != from) title += " to " + QString::fromStdString(to);
    setWindowTitle(title);
}

// Fills m_Points for the current selection and start, unless they are already up to date. The
// title is refreshed first in either case.
void CSatelliteGndTrkSheet::ComputeTrack() {
    UpdateTitle();
    if (m_Computed || m_Selection < 0 || static_cast<size_t>(m_Selection) >= m_Satellites.size()) return;
    SatelliteWaitCursor wait;
    const SatelliteElements& sat = m_Satellites[static_cast<size_t>(m_Selection)];
    const double start = m_StartLocal + m_Observer.TimeDifference();
    // Kept for StepRevolution, which moves the start by this many minutes.
    m_Period = sat.period;
    const ElementAgeCheck age = AgeCheck();
    // The question comes last in the condition, so it is asked just for usable elements when the
    // check is on and the age is over the limit. The distance counts both ways: with a limit of 10
    // days, a start 12 days before the epoch asks as well as one 12 days after it.
    if (sat.usable && age.warn && std::fabs(start - sat.epochJD) > age.maxAgeDays &&
        !age.ask(ElementAgeDays(start, sat)))
        return;
    int length = 0, step = 0;
    GroundTrackSpan(m_Settings.GTDuration, m_Period, m_Settings.GTLength, m_Settings.GTInterval, length,
                    step);
    ComputeGroundTrack(sat, start, length, step, m_Points);
    m_Computed = true;
}

void CSatelliteGndTrkSheet::StepRevolution(int direction) {
    // Without a positive period there is no revolution to step by, so the start stays where it is.
    if (m_Period <= 0) return;
    // The step is one period even when a given length is shown: 90 minutes is 90 / 1440 = 0.0625
    // days.
    m_StartLocal += direction * m_Period / 1440.0;
    // The picker follows to the minute while m_StartLocal keeps the fraction, so LeaveSelectPage
    // sees the two as equal.
    m_Start->setDateTime(ToDateTime(m_StartLocal));
    m_Computed = false;
    ComputeTrack();
}

void CSatelliteGndTrkSheet::FillTable() {
    SatelliteWaitCursor wait;
    // Units and month names are read at each fill, so the rows use the settings of that moment.
    const SatelliteUnits units = ReadSatelliteUnits();
    const MonthNames months = LocaleMonthNames();
    const double td = m_Observer.TimeDifference();
    std::vector<QStringList> rows;
    for (const GroundTrackPoint& p : m_Points) {
        QStringList row;
        for (const std::string& c : GroundTrackCells(p, td, months, units.distance, units.speed))
            row << QString::fromStdString(c);
        rows.push_back(row);
    }
    m_Table->SetRows(std::move(rows));
}

CListTable* CSatelliteGndTrkSheet::Table() const {
    return m_Table->Table();
}

// The window title serves as the heading here, and also when copying and saving, so the text
// carries the satellite and dates that UpdateTitle set.
QString CSatelliteGndTrkSheet::TableText(const QString& lineEnd) const {
    return m_Table->Text(windowTitle(), lineEnd);
}

void CSatelliteGndTrkSheet::CopyToClipboard() const {
    m_Table->CopyToClipboard(windowTitle());
}

bool CSatelliteGndTrkSheet::SaveToFile(const std::string& path) const {
    return m_Table->SaveToFile(path, windowTitle());
}

// Accepting and rejecting a dialog both end in done, so the layout is saved here for every way of
// closing. It is skipped if the table page was never opened.
void CSatelliteGndTrkSheet::done(int result) {
    if (m_TableShown) m_Table->SaveLayout();
    QDialog::done(result);
}
