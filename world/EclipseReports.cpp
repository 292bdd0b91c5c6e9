/*
 * Writes the body of the local-circumstances pages for solar and lunar eclipses, and fits the
 * lunar record they need. For a lunar eclipse, MakeLunarCircumstancesRecord runs the engine once
 * and stores its results with the site, after which the title and body are made from the record
 * alone. Contact times stay in hours from the epoch until they are printed. Both bodies open with
 * the same site section, and instants that do not occur are left out of the tables.
 */
#include "EclipseReports.h"

#include "EclipseList.h"
#include "Format.h"
#include "HtmlPage.h"
#include "ObserverDoc.h"
#include "SolarSystem.h"
#include "Utility.h"

#include <cmath>
#include <cstdlib>

namespace {
constexpr double kRadToDeg = 57.29577951308232;

// The whole angle is rounded to seconds before it is split, so no part can show 60. With 'N' and
// 'S', -12.5 becomes 45000 seconds and gives 12 degrees 30' 0" S; zero takes the positive letter.
std::string DmsText(double degrees, char positive, char negative) {
    // Rounded on the size of the angle, so that south and east round as north and west do.
    const int s = static_cast<int>(std::fabs(degrees) * 3600.0 + 0.5);
    const char letter = degrees < 0 ? negative : positive;
    return StrFormat("%1d\xc2\xb0%1d' %1d\" %c", s / 3600, s / 60 % 60, s % 60, letter);
}

// Rounding comes before the split, so 3599.7 seconds gives 1h 0m 0s and not 0h 59m 60s.
std::string DurationText(double hours) {
    const int s = NearestInt(hours * 3600.0);
    return StrFormat("%1dh %1dm %1ds", s / 3600, s / 60 % 60, s % 60);
}

// Takes radians and works in whole arc minutes: a dec of -0.2 is 11.459 degrees, or 688 minutes,
// written as 11 degrees 28' S. The sign only chooses the letter, and a gha of zero counts as west.
std::string SubPointText(double dec, double gha) {
    const int lat = NearestInt(std::fabs(dec * kRadToDeg) * 60.0);
    const int lon = NearestInt(std::fabs(gha * kRadToDeg) * 60.0);
    return StrFormat("%02d\xc2\xb0%02d'%c %03d\xc2\xb0%02d'%c", lat / 60, lat % 60, dec < 0 ? 'S' : 'N',
                     lon / 60, lon % 60, gha >= 0 ? 'W' : 'E');
}

std::string Degrees(double value) {
    return StrFormat("%.1f\xc2\xb0", value);
}
}  // namespace

std::string EclipseLocalTimeText(double jd) {
    int second = 0, minute = 0, hour = 0, day = 0, month = 0, year = 0;
    // The parts come back through references, seconds first and year last, the reverse of the
    // order in which the text uses them.
    CObserverDoc::CalendarDate(jd, second, minute, hour, day, month, year);
    const std::string date = EclipseListDateText(year, month, day);
    return StrFormat("%s  %02d:%02d:%02d", date.c_str(), hour, minute, second);
}

LunarCircumstancesRecord MakeLunarCircumstancesRecord(const EclipseListEntry& entry, CObserverDoc& observer,
                                                      CSolarSystem& ss) {
    LunarCircumstancesRecord r;
    const double jd = EclipseListJulianDate(entry);
    // Delta T is in seconds, hence the division by 86400 wherever it meets a Julian date; 86.4
    // seconds moves the date by 0.001 day.
    const double deltaT = observer.DeltaT(jd);
    CLunarEclipse eclipse;
    eclipse.m_DeltaT = deltaT;
    eclipse.ComputeElements(observer, ss, jd + deltaT / 86400.0);
    eclipse.Circumstances(observer, r.circumstances);
    // Undoes the Delta T added for the engine and then takes off the zone difference in days, so
    // that localEpoch plus a contact's hours / 24 is directly a local time.
    r.localEpoch = eclipse.m_T0 - deltaT / 86400.0 - observer.TimeDifference();
    for (int i = 0; i < 7; ++i) {
        // A skipped instant keeps altitude 0, which looks like a Moon on the horizon. Readers of
        // moonAltitude must therefore test the contact time first, as the page body does.
        if (r.circumstances.time[i] == kLunarNoContact) continue;
        BodyEphemeris moon;
        // The Moon is computed on the engine's own time scale, from m_T0 and not from localEpoch.
        ss.ComputeBody(observer, kBodyMoon, eclipse.m_T0 + r.circumstances.time[i] / 24.0, 0, moon);
        r.moonAltitude[i] = moon.altitude;
    }
    // The date is the list's UT date, so the title can differ by a day from the local times in the
    // tables.
    r.year = entry.year;
    r.month = entry.month;
    r.day = entry.day;
    // The observer keeps its coordinates in units of 1/360000 degree: 18000000 is 50 degrees.
    r.latitude = observer.m_Latitude / 360000.0;
    r.longitude = observer.m_Longitude / 360000.0;
    r.height = observer.m_Height;
    r.timeDifference = observer.TimeDifferenceMin();
    return r;
}

std::string LunarCircumstancesTitle(const LunarCircumstancesRecord& r) {
    const LunarEclipseCircumstances& c = r.circumstances;
    // Only type 1 looks at the penumbral magnitude; exactly 1 already counts as a total penumbral
    // eclipse.
    const char* type = c.type == 3   ? "Total"
                       : c.type == 2 ? "Partial"
                       : c.type == 1 ? (c.penumbralMagnitude < 1 ? "Partial penumbral" : "Total penumbral")
                                     : "No";
    return StrFormat("%s lunar eclipse --- %s", type, EclipseListDateText(r.year, r.month, r.day).c_str());
}

void WriteEclipseSiteSection(CHtmlPage& page, double latitude, double longitude, int height,
                             int timeDifference) {
    page.Heading(3, "Observing site");
    page.BeginInfoTable();
    page.InfoRow("Latitude", DmsText(latitude, 'N', 'S'));
    page.InfoRow("Longitude", DmsText(longitude, 'W', 'E'));
    page.InfoRow("Height", StrFormat("%1d metres", height));
    int v = timeDifference;
    const char* side = "behind UT";
    // Positive minutes mean that local time is behind UT: 300 gives "5h behind UT" and -330 gives
    // "5h 30m ahead of UT". Zero falls on this side as well and reads "0h ahead of UT".
    if (v < 1) {
        side = "ahead of UT";
        v = -v;
    }
    page.InfoRow("Time zone", v % 60 ? StrFormat("%1dh %1dm %s", v / 60, v % 60, side)
                                     : StrFormat("%1dh %s", v / 60, side));
    page.EndInfoTable();
}

void WriteSolarCircumstancesBody(CHtmlPage& page, const SolarCircumstancesRecord& r) {
    WriteEclipseSiteSection(page, r.latitude, r.longitude, r.height, r.timeDifference);
    page.Heading(3, "Eclipse type");
    // Without an eclipse at the site the page ends after this sentence, and none of the record's
    // times or angles are used.
    if (!r.visible) {
        page.Html("<p>No eclipse occurs here.</p>\n");
        return;
    }
    const bool central = r.total || r.annular;
    const char* kind = r.total ? "total" : r.annular ? "annular" : "partial";
    std::string sentence = StrFormat("The eclipse here is %s", kind);
    if (central) {
        // Whole minutes are cut off, not rounded, so the remainder is never negative: 150.5
        // seconds gives 2m 30.5s.
        const int minutes = static_cast<int>(r.durationSeconds / 60.0);
        sentence += StrFormat(", lasting %1dm %.1fs.", minutes, r.durationSeconds - minutes * 60.0);
    } else {
        sentence += ".";
    }
    // Only the signs at first contact, maximum and last contact are compared. Combinations not
    // named below, such as the Sun being up at all three, add no sentence.
    const bool belowC1 = r.sunAltitude[kSolarC1] < 0, belowMax = r.sunAltitude[kSolarMaximum] < 0,
               belowC4 = r.sunAltitude[kSolarC4] < 0;
    if (belowC1 && belowMax && belowC4)
        sentence += " The Sun is below the horizon during the whole eclipse.";
    else if (belowC1 && !belowC4)
        sentence += " The Sun rises during the eclipse.";
    else if (!belowC1 && belowC4)
        sentence += " The Sun sets before the eclipse ends.";
    page.Html("<p>");
    page.Text(sentence);
    page.Html("</p>\n");

    page.Heading(3, "Times");
    const std::string centralWord = r.total ? "Total" : "Annular";
    // Writes one phase as a heading and a table. Magnitude and size ratio appear only at maximum,
    // because the record has a single value of each.
    auto phase = [&](int i, const std::string& title) {
        page.Heading(4, title);
        page.BeginInfoTable();
        page.InfoRow("Time", r.time[i]);
        if (i == kSolarMaximum) {
            page.InfoRow("Magnitude", StrFormat("%.3f", r.magnitude));
            page.InfoRow("Moon/Sun size ratio", StrFormat("%.3f", r.ratio));
        }
        page.InfoRow("Position angle of the Moon's centre", Degrees(r.positionAngle[i]));
        // The solar record's angles are printed as they stand, in degrees; the lunar record's are
        // in radians and are multiplied by kRadToDeg first.
        page.InfoRow("Sun's altitude", Degrees(r.sunAltitude[i]));
        page.EndInfoTable();
    };
    phase(kSolarC1, "Partial phase begins");
    // Second and third contact are written only for a total or annular eclipse; the order of these
    // calls is the order on the page.
    if (central) phase(kSolarC2, centralWord + " phase begins");
    phase(kSolarMaximum, "Maximum eclipse");
    if (central) phase(kSolarC3, centralWord + " phase ends");
    phase(kSolarC4, "Partial phase ends");
}

void WriteLunarCircumstancesBody(CHtmlPage& page, const LunarCircumstancesRecord& r) {
    const LunarEclipseCircumstances& c = r.circumstances;
    WriteEclipseSiteSection(page, r.latitude, r.longitude, r.height, r.timeDifference);
    struct Instant {
        int index;
        const char* name;
    };
    // The table order is the page order, while index picks the element in the record's arrays, so
    // rows can be moved without touching the data.
    static constexpr Instant kInstants[] = {
        {kLunarP1, "Moon enters penumbra"}, {kLunarU1, "Moon enters umbra"},
        {kLunarU2, "Totality begins"},      {kLunarGreatest, "Greatest eclipse"},
        {kLunarU3, "Totality ends"},        {kLunarU4, "Moon leaves umbra"},
        {kLunarP4, "Moon leaves penumbra"},
    };
    auto occurs = [&](int i) { return c.time[i] != kLunarNoContact; };

    int occurring = 0, above = 0;
    for (const Instant& x : kInstants) {
        if (!occurs(x.index)) continue;
        ++occurring;
        if (r.moonAltitude[x.index] >= 0) ++above;
    }
    page.Heading(3, "Visibility");
    page.Html("<p>");
    // The test for occurring > 0 is needed because with no instants at all 0 == 0 would claim that
    // the whole eclipse is visible. An altitude of exactly 0 counts as visible.
    page.Text(occurring > 0 && above == occurring ? "The whole eclipse is visible here."
              : above > 0                         ? "Part of the eclipse is visible here."
                                                  : "The eclipse is not visible here.");
    page.Html("</p>\n");

    page.Heading(3, "Eclipse details");
    page.BeginInfoTable();
    for (const Instant& x : kInstants)
        if (occurs(x.index))
            page.InfoRow(x.name, EclipseLocalTimeText(r.localEpoch + c.time[x.index] / 24.0));
    page.EndInfoTable();

    page.Heading(3, "Magnitudes and durations");
    page.BeginInfoTable();
    if (c.type >= 2) page.InfoRow("Umbral magnitude", StrFormat("%.3f", c.umbralMagnitude));
    page.InfoRow("Penumbral magnitude", StrFormat("%.3f", c.penumbralMagnitude));
    // The type guards each duration, since subtracting contacts that did not take place would use
    // the kLunarNoContact marker as a time.
    if (c.type == 3) page.InfoRow("Duration of totality", DurationText(c.time[kLunarU3] - c.time[kLunarU2]));
    if (c.type >= 2)
        page.InfoRow("Duration of the umbral phase", DurationText(c.time[kLunarU4] - c.time[kLunarU1]));
    if (c.type >= 1)
        page.InfoRow("Duration of the penumbral phase", DurationText(c.time[kLunarP4] - c.time[kLunarP1]));
    page.EndInfoTable();

    page.Heading(3, "Altitude of the Moon");
    page.BeginInfoTable();
    for (const Instant& x : kInstants)
        if (occurs(x.index)) page.InfoRow(x.name, Degrees(r.moonAltitude[x.index] * kRadToDeg));
    page.EndInfoTable();

    page.Heading(3, "Position angles");
    page.Html("<i>Measured from the Moon's north point</i>\n<p>\n");
    page.BeginInfoTable();
    static constexpr Instant kContacts[] = {{kLunarP1, "First contact with the penumbra"},
                                            {kLunarU1, "First contact with the umbra"},
                                            {kLunarU4, "Last contact with the umbra"},
                                            {kLunarP4, "Last contact with the penumbra"}};
    for (const Instant& x : kContacts)
        if (occurs(x.index)) page.InfoRow(x.name, Degrees(c.positionAngle[x.index] * kRadToDeg));
    page.EndInfoTable();

    page.Heading(3, "Moon in the zenith");
    page.Html("<i>The Moon stands in the zenith at the following places</i>\n<p>\n");
    page.BeginInfoTable();
    // A body is in the zenith where the latitude equals its declination and the west longitude
    // equals its Greenwich hour angle, so both can be printed as a place.
    for (const Instant& x : kInstants)
        if (occurs(x.index)) page.InfoRow(x.name, SubPointText(c.dec[x.index], c.gha[x.index]));
    page.EndInfoTable();
}
