/*
 * Builds the information page of one solar system body as HTML from figures already computed in
 * PlanetInfo. WritePlanetInfoPage sends the sections to the page in reading order, and the body
 * index chooses which rows and sections appear. PhysicalConstants supplies the fixed figures from
 * a table indexed by body, and two helpers write the satellite tables. Input units are mixed: many
 * angles are radians while some are already degrees, magnitudes are hundredths, and the Moon's
 * distance is in kilometres where the others are in AU.
 */
#include "PlanetInfoPage.h"

#include "AtlasReferences.h"
#include "Format.h"
#include "HtmlPage.h"
#include "HtmlText.h"

#include <cmath>

namespace {

constexpr double kMillionKmPerAU = 149.6;
// In the same unit as the Mass column, so the two divide directly: the Moon gives 0.073483 /
// 5.9742, shown as 0.0123.
constexpr double kEarthMass = 5.9742;  // 10^24 kg
constexpr double kEarthRadiusKm = 6378.14;

// The Moon's largest angular diameter and least distance are the extremes of the lunar theory over
// 1000-3000 (its geocentric distance sampled every 6 hours, each extreme refined to the second):
// the least distance is 356,371.2 km, at the perigee of 2257 Jan 1 (356,375.8 km in 1912 Jan 4,
// the closest of 1900-2100), 0.0023822 AU, rounded down. The apparent diameter the page shows is
// the one seen from the observer's place (358,473,400" km over the topocentric distance), which at
// that perigee, with the Moon overhead, 6,378.1 km nearer than the Earth's centre, reaches 2048.46"
// (2011.80" from the centre), rounded up; so that the current values of any date in those centuries
// lie within these. (The smallest, at the apogee of 2266 Jan 7, 406,720.1 km, is 1762.75".)
// The Moon's mean radius is the IAU Working Group on Cartographic Coordinates and Rotational
// Elements' 1737.4 km (reports of 2009 and 2015); the chart's apparent disc comes from its own
// constant (k = 0.272481 Earth radii, SolarMath.h), not from this table.
constexpr BodyConstants kConstants[10] = {
    {0.073483, "1737.4", "2048.5", "0.00238", "0", 27.32166, "3.34", "0.12"},     // Moon
    {0.33022, "2439.7", "11.0", "0.613", "0", 58.6462, "5.43", "0.106"},          // Mercury
    {4.869, "6051.8", "60.2", "0.277", "0", -243.0187, "5.24", "0.65"},           // Venus
    {1989100.0, "696000", "0", "0", "0", 0.0, "0", "0"},                          // Sun
    {0.64191, "3397", "17.9", "0.524", "0.006476", 1.02595675, "3.94", "0.150"},  // Mars
    {1898.8, "71492", "46.9", "4.203", "0.064874", 0.41354, "1.33", "0.52"},      // Jupiter
    {568.5, "60268", "19.5", "8.539", "0.097962", 0.44401, "0.70", "0.47"},       // Saturn
    {86.625, "25559", "3.9", "18.182", "0.022927", -0.71833, "1.30", "0.51"},     // Uranus
    {102.78, "24764", "2.3", "29.06", "0.017081", 0.67125, "1.76", "0.41"},       // Neptune
    {0.015, "1151", "0.08", "38.44", "0", -6.3872, "1.1", "0.3"},                 // Pluto
};

// The decimals argument sets the precision of the AU figure only; the kilometres are rounded to
// whole millions. For example, 5.2 AU with one decimal gives "5.2 AU (778 million km)", from
// 777.92.
std::string AuText(double au, int decimals) {
    return StrFormat("%.*lf AU (%.0lf million km)  ", decimals, au, au * kMillionKmPerAU);
}

// Takes radians; angles that PlanetInfo already holds in degrees must not pass through here.
std::string Degrees1(double rad) {
    return StrFormat("%.1f\u00b0", rad * kRadToDeg);
}

// Writes one row per moon. The arrays jupiterX, jupiterY and jupiterFlags share the index order of
// kNames, so a change of order in one must be made in all.
void JupiterSatellites(CHtmlPage& page, const PlanetInfo& info) {
    static const char* const kNames[4] = {"Io (I)          ", "Europa (II) ", "Ganymede (III)",
                                          "Callisto (IV) "};
    page.Html("<table class=\"TabularReport\">\n");
    page.Html("<tr class=\"TabularReportHead\">\n");
    page.Html("<td class=\"TabularReportHead\">Name</td>\n");
    page.Html("<td class=\"TabularReportHead\">X</td>\n");
    page.Html("<td class=\"TabularReportHead\">Y</td>\n");
    page.Html("<td class=\"TabularReportHead\">Status</td>\n");
    page.Html("</tr>\n");
    for (int i = 0; i < 4; ++i) {
        // Occultation, eclipse, transit, shadow transit, in that order.
        static const struct {
            int bit;
            const char* text;
        } kStatus[4] = {{1, "Occ"}, {3, "Ecl"}, {0, "Tr"}, {2, "ShTr"}};
        std::string status;
        for (const auto& s : kStatus) {
            // The bit numbers do not follow the display order, so the table pairs them. Flags of
            // 10 have bits 1 and 3 set and give "Occ,Ecl"; flags of 5 have bits 0 and 2 set and
            // give "Tr,ShTr". With no bit set the cell stays blank.
            if (!(info.jupiterFlags[i] & (1 << s.bit))) continue;
            if (!status.empty()) status += ",";
            status += s.text;
        }
        page.Html("<tr class=\"TabularReportBody\">\n");
        page.Html(StrFormat("<td class=\"TabularReportBody\">%s </td>", kNames[i]));
        page.Html(StrFormat("<td class=\"TabularReportBody\">%.4lf </td>", info.jupiterX[i]));
        page.Html(StrFormat("<td class=\"TabularReportBody\">%.4lf </td>", info.jupiterY[i]));
        page.Html(StrFormat("<td class=\"TabularReportBody\">%s </td>", status.c_str()));
        page.Html("</tr>\n");
    }
    page.Html("</table>\n");
}

// Serves Saturn and Uranus; a body other than Saturn gets the Uranian names, so the caller must
// check the body first. Numerals and names are matched to info.satellites by index.
void RingedPlanetSatellites(CHtmlPage& page, const PlanetInfo& info) {
    static const char* const kNumerals[8] = {"I", "II", "III", "IV", "V", "VI", "VII", "VIII"};
    static const char* const kSaturn[8] = {"Mimas", "Enceladus", "Tethys",   "Dione",
                                           "Rhea",  "Titan",     "Hyperion", "Iapetus"};
    static const char* const kUranus[5] = {"Ariel", "Umbriel", "Titania", "Oberon", "Miranda"};
    const bool saturn = info.body == kBodySaturn;
    const int most = saturn ? 8 : 5;
    // Limits the count to the length of the name table in use: 12 satellites for Uranus would give
    // 5 rows, and a negative count gives none. Without this the loop could read past the names.
    const int count = std::min(std::max(0, static_cast<int>(info.satelliteCount)), most);
    page.Html("<table class=\"TabularReport\">\n");
    page.Html("<tr class=\"TabularReportHead\">\n");
    page.Html("<td class=\"TabularReportHead\">ID</td>\n");
    page.Html("<td class=\"TabularReportHead\">Mag</td>\n");
    page.Html("<td class=\"TabularReportHead\">PA \u00b0</td>");
    page.Html("<td class=\"TabularReportHead\">Sep \"</td>\n");
    page.Html("<td class=\"TabularReportHead\">Name</td>\n");
    page.Html("</tr>\n");
    for (int i = 0; i < count; ++i) {
        const SatelliteView& s = info.satellites[i];
        page.Html("<tr class=\"TabularReportBody\">\n");
        page.Html(StrFormat("<td class=\"TabularReportBody\">%s </td>", kNumerals[i]));
        // Magnitudes are stored times 100, so 1430 is shown as 14.3.
        page.Html(StrFormat("<td class=\"TabularReportBody\">%.1lf </td>", s.magnitude / 100.0));
        page.Html(StrFormat("<td class=\"TabularReportBody\">%1d</td>\n", static_cast<int>(s.positionAngle)));
        page.Html(StrFormat("<td class=\"TabularReportBody\">%.1lf </td>", s.separation));
        page.Html(StrFormat("<td class=\"TabularReportBody\">%s </td>", saturn ? kSaturn[i] : kUranus[i]));
        page.Html("</tr>\n");
    }
    page.Html("</table>\n");
}

}  // namespace

// An index outside 0 to 9 yields the Sun's row, so the returned reference is valid for any
// argument. The table's rows must stay in the order of the body indices.
const BodyConstants& PhysicalConstants(int body) {
    if (body < 0 || body >= 10) body = kBodySun;
    return kConstants[body];
}

// The sign of the period carries only the direction of rotation, so the digits come from the
// absolute value. Venus, at -243.0187 days, leaves 0.4488 hours after the whole days and is shown
// as "243d 0h 26m 56s (retrograde)".
std::string FormatRotationPeriod(double days) {
    const double a = std::fabs(days);
    const int whole = static_cast<int>(a);
    // Rounding to whole seconds before splitting avoids a display of 60 seconds, but it can give
    // 24 hours. A period of 2.999999 days leaves 23.999976 hours, which rounds to 24 and is shown
    // as 3d 0h.
    const Sexagesimal s = SplitSexagesimal((a - whole) * 24.0, 0, SexagesimalRule::RoundThenSplit);
    // A fraction that rounds to a whole day carries into the days.
    const int d = whole + s.Whole / 24;
    return StrFormat("%1dd %1dh %1dm %1ds %s", d, s.Whole % 24, s.Minutes, static_cast<int>(s.Seconds),
                     days < 0 ? "(retrograde)" : "");
}

// Nothing is computed for the date here: info, dateText, julianDate and in.LastHours must all
// describe the same moment, or the page would contradict itself. Rows go between BeginInfoTable
// and EndInfoTable, and the headings stand outside the tables.
void WritePlanetInfoPage(CHtmlPage& page, const PlanetInfo& info, const std::string& dateText,
                         double julianDate, const InfoPageInputs& in) {
    const int body = info.body;
    const bool sun = body == kBodySun, moon = body == kBodyMoon;
    WriteInfoHeading(page, in.Name);
    WritePictureLink(page, in, true);
    // The date text is escaped and joined outside the format string, so neither markup nor a
    // percent sign in it is interpreted.
    page.Html(HtmlEscape(dateText) + StrFormat(" (Julian day %.5lf)<br>\n", julianDate));

    page.Heading(2, "Local information");
    page.Heading(3, "Apparent topocentric coordinates for the epoch of date");
    page.BeginInfoTable();
    page.InfoRow("Right ascension",
                 FormatHms(info.topoRa * kRadToHours, 2, SexagesimalRule::RoundThenSplit) + "  ");
    page.InfoRow("Declination", FormatSignedDms(info.topoDec * kRadToDeg, 1));
    page.InfoRow("Constellation", ConstellationText(info.constellation));
    page.InfoRow("Altitude", FormatSignedDms(info.altitude * kRadToDeg, 0, ' '));
    page.InfoRow("Azimuth", FormatAzimuth(info.azimuth * kRadToDeg));
    // Uses the topocentric right ascension, in radians, to agree with the coordinates shown above
    // it.
    page.InfoRow("Hour angle", FormatHourAngle(in.LastHours, info.topoRa));
    // A value of -100 or less, such as the -999 that ObjectSummary uses for no event, drops the
    // row. Each of the three times is tested on its own, since a body that does not rise or set
    // may still have a transit.
    if (info.rise > -100)
        page.InfoRow("Rise", FormatLocalTime(info.rise, SexagesimalRule::RoundThenSplit, 0));
    if (info.transit > -100)
        page.InfoRow("Transit", FormatLocalTime(info.transit, SexagesimalRule::RoundThenSplit, 0));
    if (info.set > -100) page.InfoRow("Set", FormatLocalTime(info.set, SexagesimalRule::RoundThenSplit, 0));
    page.EndInfoTable();

    page.Heading(2, "Chart numbers in printed atlases");
    // The atlas lookup is given degrees, whereas PlanetInfo holds this place in radians.
    WriteAtlasReferences(info.topoRa * kRadToDeg, info.topoDec * kRadToDeg, julianDate, page);

    page.Heading(2, "Geocentric information");
    page.Heading(3, "Apparent geocentric coordinates for the epoch of date");
    page.BeginInfoTable();
    page.InfoRow("Right ascension",
                 FormatHms(info.ra * kRadToHours, 3, SexagesimalRule::RoundThenSplit) + "  ");
    page.InfoRow("Declination", FormatSignedDms(info.dec * kRadToDeg, 2));
    // The distance field holds kilometres for the Moon and AU for other bodies; sending the Moon
    // through AuText would multiply kilometres by the AU factor.
    page.InfoRow("True distance", moon ? StrFormat("%.1lf km", info.distance) : AuText(info.distance, 7));
    page.InfoRow("Horizontal parallax", StrFormat("%.2lf\"", info.parallax));
    page.EndInfoTable();

    // Only the Moon goes without this section; the Sun's page has it too.
    if (!moon) {
        page.Heading(2, "Heliocentric information");
        page.Heading(3, "Ecliptic coordinates for the epoch of date");
        page.BeginInfoTable();
        double lon = info.lon * kRadToDeg;
        // Adds a single turn, which is enough for longitudes down to -360 degrees: -10 becomes
        // 350.
        if (lon < 0) lon += 360;
        Sexagesimal l = SplitSexagesimal(lon, 1, SexagesimalRule::RoundThenSplit);
        // Rounding can reach a full circle: 359.99999 degrees is 359° 59' 59.964", which rounds to
        // 360° 0' 0.0" and must be shown as 0°.
        if (l.Whole >= 360) l.Whole -= 360;
        page.InfoRow("Ecliptic longitude", StrFormat("%1d\u00b0%1d' %.1f\"", l.Whole, l.Minutes, l.Seconds));
        page.InfoRow("Ecliptic latitude", FormatSignedDms(info.lat * kRadToDeg, 1));
        page.InfoRow("Radius vector", AuText(info.r, 7));
        page.EndInfoTable();
    }

    const BodyConstants& c = PhysicalConstants(body);
    page.Heading(2, "Physical information");
    page.BeginInfoTable();
    page.InfoRow("Magnitude", StrFormat("%.1lf", info.magnitude / 100.0));
    if (!sun) {
        page.InfoRow("Phase", StrFormat("%.3lf", info.fraction));
        page.InfoRow("Phase angle", StrFormat("%.1lf\u00b0", info.phaseAngle * kRadToDeg));
        page.InfoRow("Elongation", StrFormat("%.1lf\u00b0", info.elongation * kRadToDeg));
    }
    // A polar semidiameter of exactly zero means that no separate polar figure is given, so one
    // diameter is shown. Semidiameters are in arcseconds and are doubled here.
    if (info.polarSD == 0) {
        page.InfoRow("Apparent diameter", StrFormat("%.2lf\"", 2 * info.equatorialSD));
    } else {
        page.InfoRow("Equatorial apparent diameter", StrFormat("%.2lf\"", 2 * info.equatorialSD));
        page.InfoRow("Polar apparent diameter", StrFormat("%.2lf\"", 2 * info.polarSD));
    }
    {
        // Light time arrives in seconds and is split as hours: 499 seconds becomes 0h 8m 19.0s.
        const Sexagesimal t = SplitSexagesimal(info.lightTime / 3600.0, 1, SexagesimalRule::RoundThenSplit);
        page.InfoRow("Light time", StrFormat("%1dh %1dm %.1lfs", t.Whole, t.Minutes, t.Seconds));
    }
    if (body == kBodyMercury || body == kBodyVenus)
        page.InfoRow("Position angle of the bright limb", Degrees1(info.brightLimb));
    if (body == kBodyMars) {
        // The longitude omega is already in degrees and is printed as it is, while De is in
        // radians and is converted. Swapping the two treatments would still give plausible
        // numbers.
        page.InfoRow("Disc centre",
                     StrFormat("Long %.1f\u00b0,Lat %.1f\u00b0", info.mars.omega, info.mars.De * kRadToDeg));
        page.InfoRow("Position angle of the north pole", Degrees1(info.mars.P));
        page.InfoRow("Position angle of the bright limb", Degrees1(info.brightLimb));
        // Only the sign matters, and zero counts as north. This row uses De and the next uses Ds,
        // so the pole tilted towards the Earth need not be the sunlit one.
        page.InfoRow("Pole visibility", info.mars.De >= 0 ? "The north pole is tilted towards the Earth"
                                                          : "The south pole is tilted towards the Earth");
        page.InfoRow("Pole illumination",
                     info.mars.Ds >= 0 ? "The north pole is sunlit" : "The south pole is sunlit");
    }
    if (body == kBodyJupiter) {
        // The empty value makes this row a caption for the two systems below it.
        page.InfoRow("Longitude of the central meridian", "");
        // Both central meridians are already in degrees, unlike jupiterP, which Degrees1 converts
        // from radians.
        page.InfoRow("System I", StrFormat("%.1f\u00b0", info.jupiterCM1));
        page.InfoRow("System II", StrFormat("%.1f\u00b0", info.jupiterCM2));
        page.InfoRow("Position angle of the north pole", Degrees1(info.jupiterP));
    }
    if (body == kBodySaturn) {
        page.InfoRow("Ring system", "");
        // The ring axes are stored as halves in arcseconds and doubled for display, while the
        // three ring angles that follow are in radians.
        page.InfoRow("Major axis", StrFormat("%.1f\"", 2 * info.ringSemiMajor));
        page.InfoRow("Minor axis", StrFormat("%.1f\"", 2 * info.ringSemiMinor));
        page.InfoRow("Latitude of the Earth", StrFormat("%.2f\u00b0", info.ringB * kRadToDeg));
        page.InfoRow("Latitude of the Sun", StrFormat("%.2f\u00b0", info.ringBprime * kRadToDeg));
        page.InfoRow("Position angle of the north pole", StrFormat("%.2f\u00b0", info.ringP * kRadToDeg));
    }
    // The table holds the mass in units of 10^24 kg, so it is scaled up for the kilogram figure
    // and used unscaled for the ratio.
    page.InfoRow("Mass", StrFormat("%.4e kg (%.4g x Earth)", c.Mass * 1e24, c.Mass / kEarthMass));
    // The radius is kept as text so that it appears with exactly the digits of the table; it is
    // parsed only for the ratio. Jupiter's 71492 / 6378.14 is shown as 11.21.
    page.InfoRow("Mean equatorial radius", std::string(c.Radius) + " km (" +
                                               StrFormat("%.4g", std::atof(c.Radius) / kEarthRadiusKm) +
                                               " times the Earth)");
    // The Sun's row has zeros in these columns, which would otherwise be printed as real values.
    if (!sun) {
        page.InfoRow("Largest angular diameter", StrFormat("%s\"", c.LargestDiameter));
        page.InfoRow("Least geocentric distance", StrFormat("%s AU", c.LeastDistance));
        page.InfoRow("Geometric flattening", c.Flattening);
        page.InfoRow(
            body == kBodyJupiter || body == kBodySaturn ? "Rotation period (System III)" : "Rotation period",
            FormatRotationPeriod(c.RotationDays));
        page.InfoRow("Mean density", StrFormat("%s g/cm^3", c.Density));
        page.InfoRow("Geometric albedo", c.Albedo);
    }
    page.EndInfoTable();

    // Jupiter's table appears whatever satelliteCount says, because its four moons have arrays of
    // their own. Saturn and Uranus need a positive count, so that no heading stands over an empty
    // table.
    if (body == kBodyJupiter) {
        page.Heading(2, "Satellites");
        JupiterSatellites(page, info);
    } else if ((body == kBodySaturn || body == kBodyUranus) && info.satelliteCount > 0) {
        page.Heading(2, "Satellites");
        RingedPlanetSatellites(page, info);
    }
    WriteNotesSection(page, in.NoteText);
}
