/*
 * Writes one comet's or asteroid's record as HTML, from the heading, picture link and date down to
 * the notes. The record's angles are in radians and are converted to degrees or hours as each row
 * is written. Tables are opened and closed around their rows, so a new row belongs between the
 * begin and end calls of its section.
 */
#include "SmallBodyInfoPage.h"

#include "AtlasReferences.h"
#include "Format.h"
#include "HtmlPage.h"
#include "HtmlText.h"

#include <cstring>

namespace {

// 2 AU becomes "2.0000 AU (299.2 million km)" and two blanks.
std::string AuText(double au) {
    return StrFormat("%.4lf AU (%.1lf million km)  ", au, au * 149.6);
}

// The length is bounded by the array, so a name that fills it without a closing zero is not read
// past its end.
std::string RecordName(const SmallBodyInfo& info) {
    return std::string(info.name, strnlen(info.name, sizeof info.name));
}

// Degrees and truncated minutes, "%c%1d°%1d'" or "%1d°%1d'".
std::string DegreesMinutes(double degrees, char plusChar, bool signed_) {
    // The seconds are split off and dropped, so 12.99 degrees shows 12 and 59. Without signed_ a
    // negative value loses its sign.
    const Sexagesimal s = SplitSexagesimal(degrees, 0, SexagesimalRule::Truncate);
    if (!signed_) return StrFormat("%1d\u00b0%1d'", s.Whole, s.Minutes);
    return StrFormat("%c%1d\u00b0%1d'", s.Negative ? '-' : plusChar, s.Whole, s.Minutes);
}

}  // namespace

std::string SmallBodyDisplayName(const SmallBodyInfo& info) {
    if (info.kind == kSmallBodyKindAsteroid && info.number > 0)
        return StrFormat("%1d %s", info.number, RecordName(info).c_str());
    return RecordName(info);
}

void WriteSmallBodyInfoPage(CHtmlPage& page, const SmallBodyInfo& info, const InfoPageInputs& in) {
    WriteInfoHeading(page, in.Name);
    WritePictureLink(page, in, true);
    const std::string date =
        RecordText(std::string(info.dateText, strnlen(info.dateText, sizeof info.dateText)));
    page.Html(HtmlEscape(date) + StrFormat(" (Julian day %.5lf)<br>\n", info.julianDate));

    BeginInfoSection(page, "Basic information");
    // The record holds hundredths of a magnitude: 1234 shows as 12.3.
    page.InfoRow("Magnitude", StrFormat("%.1lf", info.magnitude / 100.0));
    page.InfoRow("Elongation", StrFormat("%.1lf\u00b0", info.elongation * kRadToDeg));
    page.InfoRow("Distance", AuText(info.distance));
    page.InfoRow("Radius vector", AuText(info.r));
    page.InfoRow("Horizontal parallax", StrFormat("%.2lf\"", info.parallax));
    page.EndInfoTable();

    page.Html("<h2>Topocentric information </h2>\n");
    page.Heading(3, "Apparent topocentric coordinates for the epoch of date");
    page.BeginInfoTable();
    page.InfoRow("Right ascension", FormatHms(info.topoRa * kRadToHours, 1, SexagesimalRule::RoundThenSplit));
    page.InfoRow("Declination", FormatSignedDms(info.topoDec * kRadToDeg, 0));
    page.InfoRow("Constellation", ConstellationText(info.constellation));
    page.InfoRow("Altitude", DegreesMinutes(info.altitude * kRadToDeg, ' ', true));
    page.InfoRow("Azimuth", DegreesMinutes(info.azimuth * kRadToDeg, ' ', false));
    page.InfoRow("Hour angle", FormatHourAngle(in.LastHours, info.topoRa));
    // A value of -100 or less means there is no rise to show, and the row is left out. A negative
    // hour lies on the day before: -1.5 is shown as 22.5 h with a '-' mark.
    if (info.rise > -100) {
        const bool before = info.rise < 0;
        page.InfoRow("Rise", FormatLocalTime(before ? info.rise + 24 : info.rise, SexagesimalRule::Truncate,
                                             before ? '-' : ' '));
    }
    if (info.transit > -100)
        page.InfoRow("Transit", FormatLocalTime(info.transit, SexagesimalRule::Truncate, 0));
    if (info.set > -100) {
        // An hour past 24 lies on the next day: 25.25 is shown as 1.25 h with a '+' mark. Exactly
        // 24 is passed on unchanged.
        const bool after = info.set > 24;
        page.InfoRow("Set", FormatLocalTime(after ? info.set - 24 : info.set, SexagesimalRule::Truncate,
                                            after ? '+' : ' '));
    }
    page.EndInfoTable();

    page.Heading(2, "Chart numbers in printed atlases");
    // The charts are looked up by the geocentric place, not by the topocentric one shown above.
    WriteAtlasReferences(info.ra * kRadToDeg, info.dec * kRadToDeg, info.julianDate, page);

    page.Heading(2, "Geocentric information");
    page.Heading(3, "Apparent geocentric coordinates for the epoch of date");
    page.BeginInfoTable();
    page.InfoRow("Right ascension", FormatHms(info.ra * kRadToHours, 1, SexagesimalRule::RoundThenSplit));
    page.InfoRow("Declination", FormatSignedDms(info.dec * kRadToDeg, 0));
    page.EndInfoTable();

    WriteNotesSection(page, in.NoteText);
}
