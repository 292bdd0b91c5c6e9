/*
 * Shows one satellite's elements as lines of text in a report control, with the stored values
 * turned into the units people read. The constructor builds the controls, sets the fonts and then
 * calls WriteReport once, so the text is fixed for the life of the dialog. The dialog works on its
 * own copy of the elements.
 */
#include "SatelliteElementsDlg.h"

#include "Codec.h"
#include "Format.h"
#include "ObserverDoc.h"
#include "ReportRichEditCtrl.h"
#include "SatelliteConstants.h"
#include "SatelliteUiSupport.h"

#include <QDialogButtonBox>
#include <QPushButton>
#include <QVBoxLayout>

#include <cmath>
#include <cstdlib>

CSatelliteElementsDlg::CSatelliteElementsDlg(const SatelliteElements& elements, const LogFont& headingFont,
                                             const LogFont& bodyFont, QWidget* parent)
    : QDialog(parent), m_Elements(elements) {
    setObjectName("SatelliteElementsDlg");
    setWindowTitle(tr("Orbital Elements"));
    auto* layout = new QVBoxLayout(this);
    m_Report = new CReportRichEditCtrl(this);
    m_Report->setObjectName("report");
    m_Report->setMinimumSize(420, 300);
    layout->addWidget(m_Report);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok, this);
    QPushButton* copy = buttons->addButton(tr("&Copy"), QDialogButtonBox::ActionRole);
    copy->setObjectName("copy");
    connect(copy, &QPushButton::clicked, m_Report, &CReportRichEditCtrl::CopyAll);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    layout->addWidget(buttons);
    // The entries' heights are points; the report takes twips.
    m_Report->SetHeadingFont(headingFont.faceName, headingFont.charSet, std::abs(headingFont.height) * 20, 0,
                             0, 1);
    // The sign of the height is dropped before scaling: a height of 10 or -10 gives 200 twips.
    // Both fonts must be set before WriteReport, which begins by selecting the body font.
    m_Report->SetBodyFont(bodyFont.faceName, bodyFont.charSet, std::abs(bodyFont.height) * 20);
    WriteReport();
}

void CSatelliteElementsDlg::WriteReport() {
    const SatelliteElements& e = m_Elements;
    CReportRichEditCtrl& r = *m_Report;
    r.SelectBodyFont();
    const auto line = [&r](const std::string& text) {
        r.AppendText(text);
        r.AppendNewLine();
    };
    // The name is stored in code page 1252 and goes to the report as UTF-8.
    line("Name: " + FromCp1252(e.name).toStdString());
    line(StrFormat("NORAD catalog number: %1d", e.catalogNumber));
    line(StrFormat("International designator: %s", e.intlDesignator));
    r.AppendHalfLine();
    int second = 0, minute = 0, hour = 0, day = 0, month = 0, year = 0;
    CObserverDoc::CalendarDate(e.epochJD, second, minute, hour, day, month, year);
    const MonthNames months = LocaleMonthNames();
    // Months count from 1 and the array from 0, so 3 picks months[2]. A month outside 1 to 12
    // leaves the name empty instead of reading past the array.
    const std::string monthName = month >= 1 && month <= 12 ? months[static_cast<size_t>(month - 1)] : "";
    line(StrFormat("Epoch of element set: %1d-%s-%1d %02d:%02d:%02d UT", day, monthName.c_str(), year, hour,
                   minute, second));
    line(StrFormat("Element set number: %1d", e.elementSetNumber));
    r.AppendHalfLine();
    // The degree sign as its two UTF-8 bytes, in the same encoding as the name above.
    const char* const degree = "\xc2\xb0";
    line(StrFormat("Drag coefficient (B*): %.8lf", e.bstar));
    // Angles are held in radians; dividing by the radians in one degree gives degrees.
    line(StrFormat("Inclination: %.4lf%s", e.inclination / SatDegToRad, degree));
    line(StrFormat("RA of ascending node: %.4lf%s", e.ascendingNode / SatDegToRad, degree));
    line(StrFormat("Eccentricity: %.7lf", e.eccentricity));
    line(StrFormat("Argument of perigee: %.4lf%s", e.argPerigee / SatDegToRad, degree));
    line(StrFormat("Mean anomaly: %.4lf%s", e.meanAnomaly / SatDegToRad, degree));
    // Mean motion is held in radians per minute. With 1440 minutes in a day, 0.0654498 * 1440 /
    // 6.283185 gives about 15 revolutions a day.
    line(StrFormat("Mean motion: %.8lf revs/day", e.meanMotion * 1440.0 / SatTwoPi));
}
