/*
 * Shows a chart's clock and place as painted text in a dialog. Fill copies the observer's values
 * into the dialog's fields, Lines formats them, and the child widget asks for the lines at each
 * paint. Fill therefore has to run before the dialog is shown, or the initial values are drawn.
 */
#include "MapInfoDlg.h"

#include "ObserverDoc.h"
#include "ProgramStrings.h"
#include "StringTable.h"

#include <QDialogButtonBox>
#include <QLocale>
#include <QPainter>
#include <QVBoxLayout>

#include <cmath>

namespace {

// The array runs from second to year, so the clock is printed from index 2 down to 0. A month
// outside 1 to 12 is shown with the first month's name, which keeps the lookup in range.
QString DateTimeText(const int t[6]) {
    const QString month = QLocale().monthName(t[4] >= 1 && t[4] <= 12 ? t[4] : 1, QLocale::ShortFormat);
    return QString::asprintf("%02d:%02d:%02d %1d-", t[2], t[1], t[0], t[3]) + month +
           QString::asprintf("-%1d", t[5]);
}

// The hemisphere letter carries the direction instead of a sign: 52, 5, 9 and 'N' give 52°05' 09"
// N.
QString AngleText(int degrees, int minutes, int seconds, char hemisphere) {
    return QString::asprintf("%d\u00b0%02d' %02d\" %c", degrees, minutes, seconds, hemisphere);
}

// The painted text: labels bold, values in the normal weight right after them, one line a text
// height, headings followed by half a line more.
class CMapInfoText : public QWidget {
public:
    CMapInfoText(const CMapInfoDlg& dialog, QWidget* parent) : QWidget(parent), m_Dialog(dialog) {
        setObjectName("static185");
        const QString face = QString::fromStdString(LoadResString(IDS_MAPINFO_FONTFACE));
        m_Normal = QFont(face);
        m_Normal.setPointSize(10);
        m_Normal.setStyleHint(QFont::SansSerif);
        // The bold font is copied after size and style hint are set, so the two differ only in
        // weight.
        m_Bold = m_Normal;
        m_Bold.setBold(true);
        const int lineHeight = QFontMetrics(m_Normal).height();
        // The lines' advances add up to 11.5 line heights, which 13 covers; further lines need a
        // larger number.
        setMinimumSize(QFontMetrics(m_Normal).horizontalAdvance('M') * 30, lineHeight * 13);
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        p.setPen(palette().color(QPalette::WindowText));
        const QFontMetrics normal(m_Normal), bold(m_Bold);
        const int lineHeight = normal.height();
        double y = 0;
        for (const MapInfoLine& line : m_Dialog.Lines()) {
            p.setFont(m_Bold);
            // Text is drawn from its baseline, so the ascent is added to the line's top.
            p.drawText(QPointF(0, y + bold.ascent()), line.label);
            p.setFont(m_Normal);
            // The label was drawn bold, so its width must come from the bold metrics for the value
            // to start right after it.
            p.drawText(QPointF(bold.horizontalAdvance(line.label), y + normal.ascent()), line.value);
            y += line.advance * lineHeight;
        }
    }

private:
    const CMapInfoDlg& m_Dialog;
    QFont m_Normal, m_Bold;
};

}  // namespace

CMapInfoDlg::CMapInfoDlg(QWidget* parent) : QDialog(parent) {
    setObjectName("MapInfoDlg");
    setWindowTitle(tr("Map Information"));
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(new CMapInfoText(*this, this), 1);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok, this);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    layout->addWidget(buttons);
}

void CMapInfoDlg::Fill(CObserverDoc& observer) {
    LAST = observer.LAST();
    JD = observer.JulianDate();
    DeltaT = observer.DeltaT();
    observer.GetUTC(UT[0], UT[1], UT[2], UT[3], UT[4], UT[5]);
    observer.GetLocalTime(Local[0], Local[1], Local[2], Local[3], Local[4], Local[5]);
    observer.GetLatitude(LatNorth, LatDeg, LatMin, LatSec);
    observer.GetLongitude(LonWest, LonDeg, LonMin, LonSec);
}

std::vector<MapInfoLine> CMapInfoDlg::Lines() const {
    // The sidereal time's parts, each truncated from the hours.
    const int hours = static_cast<int>(LAST);
    // Truncating at each step keeps minutes and seconds below 60. For 5.28125 hours this gives
    // 16.875 minutes, then 52.5 seconds, shown as 05h 16m 52s.
    const double minutesExact = (LAST - hours) * 60.0;
    const int minutes = static_cast<int>(minutesExact);
    const int seconds = static_cast<int>((minutesExact - minutes) * 60.0);
    return {
        {tr("Time"), QString(), 1.5},
        {tr("Local time: "), DateTimeText(Local)},
        {tr("UTC: "), DateTimeText(UT)},
        {tr("TDT-UT: "), QString::asprintf("%+.1f s", DeltaT)},
        {tr("Julian day: "), QString::asprintf("%.4f", JD)},
        {tr("Sidereal time: "), QString::asprintf("%02dh %02dm %02ds", hours, minutes, seconds), 2.5},
        {tr("Observer"), QString(), 1.5},
        {tr("Latitude: "), AngleText(LatDeg, LatMin, LatSec, LatNorth ? 'N' : 'S')},
        {tr("Longitude: "), AngleText(LonDeg, LonMin, LonSec, LonWest ? 'W' : 'E')},
    };
}

void CMapInfoDlg::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    // Subtracting the dialog's own centre turns the owner's centre into a top-left corner: centre
    // (500, 400) and a dialog of 300 by 200 give (351, 301). Without a parent the position is left
    // alone.
    if (QWidget* owner = parentWidget() ? parentWidget()->window() : nullptr)
        move(owner->geometry().center() - rect().center());
}
