/*
 * Turns a sky position into chart numbers of four printed atlases and writes them as rows of an
 * HTML table. WriteAtlasReferences drives the work: it brings the position to J2000.0 with
 * PrecessMeanPlace, then asks one lookup per atlas. The lookups choose a declination band first
 * and then count steps of right ascension inside it. They keep no state between calls and reduce
 * the right ascension themselves, but they take the coordinates as J2000.0 without checking.
 */
#include "AtlasReferences.h"

#include "Format.h"
#include "HtmlPage.h"

#include <cmath>

namespace {

constexpr double kJ2000 = 2451545.0;
constexpr double kDegToRad = 3.14159265358979323846 / 180.0;

// fmod keeps the sign of its argument, so -30 stays -30 and becomes 330 by the added turn. A tiny
// negative angle plus 360 can round to exactly 360, which the last test turns into 0 so that the
// result stays below 360.
double Normalise360(double deg) {
    deg = std::fmod(deg, 360.0);
    if (deg < 0) deg += 360.0;
    if (deg >= 360.0) deg = 0;
    return deg;
}

// A band of the AstroAtlas: `first` for the hours around 0h, then one chart for each boundary
// passed going down from 24h, the last chart below the lowest boundary.
int AstroAtlasBand(double h, int first, double low, double high, const double (&bounds)[16]) {
    // The first chart straddles 0h, so its range comes in two pieces: above high, and up to and
    // including low.
    if (h <= low || h > high) return first;
    // The boundaries must descend, since the first one below h decides. In the band starting at
    // chart 21, h = 12 passes 11.2 at index 8 and gives 21 + 1 + 8 = 30.
    for (int i = 0; i < 16; ++i)
        if (h > bounds[i]) return first + 1 + i;
    return first + 17;
}

constexpr double kAstroAtlasPolar[16] = {21.6, 20.2, 19,  17.6, 16.2, 15,  13.6, 12.2,
                                         11,   9.6,  8.2, 7,    5.6,  4.2, 3,    1.6};
constexpr double kAstroAtlasMiddle[16] = {21.8, 20.6, 19.2, 17.8, 16.6, 15.2, 13.8, 12.6,
                                          11.2, 9.8,  8.6,  7.2,  5.8,  4.6,  3.2,  1.8};

struct MillenniumBand {
    double lowDec;
    double width;  // degrees of right ascension per pair
    int base;
};

// Sorted from north to south; the lookup takes the first row whose lowDec is not above the
// declination, so the order matters.
constexpr MillenniumBand kMillennium[] = {
    {81, 60, 5},           {75, 30, 13},           {69, 24, 23},
    {63, 20, 35},          {57, 120.0 / 7, 49},    {51, 15, 65},
    {45, 12, 85},          {39, 12, 105},          {33, 120.0 / 11, 127},
    {27, 120.0 / 11, 149}, {21, 10, 173},          {15, 10, 197},
    {9, 10, 221},          {3, 10, 245},           {-3, 10, 269},
    {-9, 10, 293},         {-15, 10, 317},         {-21, 10, 341},
    {-27, 10, 365},        {-33, 120.0 / 11, 387}, {-39, 120.0 / 11, 409},
    {-45, 12, 429},        {-51, 12, 449},         {-57, 15, 465},
    {-63, 120.0 / 7, 479}, {-69, 20, 491},         {-75, 24, 501},
    {-81, 30, 509},
};

struct UranometriaBand {
    double lowDec;
    int count;
};

// Also north to south. The counts add up to 469, which numbers these bands 3 to 471 between the
// two charts at each pole.
constexpr UranometriaBand kUranometria[] = {{72, 12},  {60, 20},  {49, 24},  {38, 30},  {27, 36},
                                            {16, 45},  {5, 45},   {-6, 45},  {-18, 45}, {-29, 45},
                                            {-40, 36}, {-51, 30}, {-62, 24}, {-73, 20}, {-85, 12}};

}  // namespace

// The bands between the polar caps hold 18 charts each, hence the first numbers 3, 21, 39, 57 and
// 75. The comparisons settle the edges: declination 48 belongs to the band starting at 21, and 18
// does too.
int HeraldBobroffChart(double raDeg, double decDeg) {
    const double h = Normalise360(raDeg) / 15.0;
    if (decDeg >= 78) return h > 12 ? 1 : 2;
    if (decDeg > 48) return AstroAtlasBand(h, 3, 0.2, 23, kAstroAtlasPolar);
    if (decDeg >= 18) return AstroAtlasBand(h, 21, 0.6, 23.2, kAstroAtlasMiddle);
    if (decDeg > -11) return AstroAtlasBand(h, 39, 0.6, 23.2, kAstroAtlasMiddle);
    if (decDeg > -41) return AstroAtlasBand(h, 57, 0.6, 23.2, kAstroAtlasMiddle);
    if (decDeg > -72) return AstroAtlasBand(h, 75, 0.2, 23, kAstroAtlasPolar);
    return h < 12 ? 93 : 94;
}

std::string MillenniumChartText(double raDeg, double decDeg, int* chart) {
    if (decDeg >= 86) {
        if (chart) *chart = 1;
        return "Charts 1-2 (Vol I), 517-8 (Vol II), 1033-4 (Vol III)";
    }
    if (decDeg < -86) {
        if (chart) *chart = 515;
        return "Charts 515-6 (Vol I), 1031-2 (Vol II), 1547-8 (Vol III)";
    }
    static const char* const kVolumes[3] = {"I", "II", "III"};
    const double ra = Normalise360(raDeg);
    // Each volume covers 120 degrees of right ascension; the clamp keeps the index inside the
    // three names.
    int v = static_cast<int>(ra / 120.0);
    if (v > 2) v = 2;
    const double l = ra - 120.0 * v;
    // These defaults serve the band from -86 up to -81, which has no row in the table.
    int base = 513;
    double width = 60;
    for (const MillenniumBand& band : kMillennium) {
        if (decDeg >= band.lowDec) {
            base = band.base;
            width = band.width;
            break;
        }
    }
    // Volumes are 516 charts apart and pairs two apart. For right ascension 130 and declination 0,
    // v is 1, l is 10 and the band's base is 269, so n = 269 - 2 + 516 = 783.
    const int n = base - 2 * static_cast<int>(l / width) + 516 * v;
    if (chart) *chart = n;
    return StrFormat("Charts %1d-%1d (Vol %s)", n, n + 1, kVolumes[v]);
}

// The five bands hold 3, 6, 8, 6 and 3 charts, and a declination on an edge goes to the northern
// band. Right ascension 100 at declination 0 gives 10 + 2 = 12.
int SkyAtlasChart(double raDeg, double decDeg) {
    const double ra = Normalise360(raDeg);
    if (decDeg >= 50) return 1 + static_cast<int>(ra / 120);
    if (decDeg >= 20) return 4 + static_cast<int>(ra / 60);
    if (decDeg >= -20) return 10 + static_cast<int>(ra / 45);
    if (decDeg >= -50) return 18 + static_cast<int>(ra / 60);
    return 24 + static_cast<int>(ra / 120);
}

int UranometriaChart(double raDeg, double decDeg, int& volume) {
    const double ra = Normalise360(raDeg);
    int chart;
    if (decDeg > 85) {
        chart = 1 + static_cast<int>(ra / 180);
    } else if (decDeg < -85) {
        chart = 472 + static_cast<int>(ra / 180);
    } else {
        int first = 3;
        const UranometriaBand* band = &kUranometria[std::size(kUranometria) - 1];
        for (const UranometriaBand& b : kUranometria) {
            if (b.lowDec <= decDeg) {
                band = &b;
                break;
            }
            // Skipping a band moves the running number past all its charts, so first is the number
            // of the matching band's first chart.
            first += b.count;
        }
        const double w = 360.0 / band->count;
        // Charts are centred on multiples of w, with the first centred on 0h; half a width is
        // added before dividing. At declination 0, w is 8 and first is 215, so right ascension 357
        // becomes 361, wraps to 1 and stays on chart 215.
        double r = ra + w / 2;
        if (r >= 360) r -= 360;
        int step = static_cast<int>(r / w);
        if (step >= band->count) step = band->count - 1;
        chart = first + step;
    }
    // Charts 215 to 259 are the 45 of the band from -6 to 5, the ones reported as volume 3.
    volume = chart < 215 ? 1 : (chart <= 259 ? 3 : 2);
    return chart;
}

void PrecessMeanPlace(double& raDeg, double& decDeg, double fromJD, double toJD) {
    // T is the starting equinox in Julian centuries from J2000.0, and t the interval to cover,
    // negative when going back in time.
    const double T = (fromJD - kJ2000) / 36525.0;
    const double t = (toJD - fromJD) / 36525.0;
    const double t2 = t * t, t3 = t2 * t;
    const double common = 2306.2181 + 1.39656 * T - 0.000139 * T * T;
    // The polynomials give arcseconds. From J2000.0 over one century zeta is about 2306.5
    // arcseconds, or 0.64 degrees.
    const double zeta = (common * t + (0.30188 - 0.000344 * T) * t2 + 0.017998 * t3) / 3600.0 * kDegToRad;
    const double z = (common * t + (1.09468 + 0.000066 * T) * t2 + 0.018203 * t3) / 3600.0 * kDegToRad;
    const double theta =
        ((2004.3109 - 0.85330 * T - 0.000217 * T * T) * t - (0.42665 + 0.000217 * T) * t2 - 0.041833 * t3) /
        3600.0 * kDegToRad;
    const double a0 = raDeg * kDegToRad, d0 = decDeg * kDegToRad;
    // A, B and C are the rectangular components of the rotated direction, all computed before
    // either reference argument is overwritten.
    const double A = std::cos(d0) * std::sin(a0 + zeta);
    const double B = std::cos(theta) * std::cos(d0) * std::cos(a0 + zeta) - std::sin(theta) * std::sin(d0);
    const double C = std::sin(theta) * std::cos(d0) * std::cos(a0 + zeta) + std::cos(theta) * std::sin(d0);
    // atan2 of the full vector keeps the declination exact near the poles, where asin(C) loses it.
    raDeg = Normalise360((std::atan2(A, B) + z) / kDegToRad);
    decDeg = std::atan2(C, std::hypot(A, B)) / kDegToRad;
}

void WriteAtlasReferences(double raDeg, double decDeg, double equinoxJD, CHtmlPage& page) {
    if (!std::isfinite(raDeg) || !std::isfinite(decDeg) || !std::isfinite(equinoxJD)) return;
    // Precession works on the by-value parameters, leaving the caller's position alone.
    if (equinoxJD != kJ2000) PrecessMeanPlace(raDeg, decDeg, equinoxJD, kJ2000);
    raDeg = Normalise360(raDeg);
    int volume = 1;
    const int uranometria = UranometriaChart(raDeg, decDeg, volume);
    const char* volumes = volume == 3 ? "1 and 2" : (volume == 2 ? "2" : "1");
    page.Html("<table class=\"Info\">\n");
    page.Html("<tr class=\"Info\">\n");
    page.Html("<td class=\"InfoName\">Herald-Bobroff Astroatlas:</td>");
    page.Html(StrFormat("<td class=\"InfoValue\">Chart C-%1d</td>\n", HeraldBobroffChart(raDeg, decDeg)));
    page.Html("</tr>\n");
    page.Html("<tr class=\"Info\">\n");
    page.Html("<td class=\"InfoName\">Millennium Star Atlas:</td>");
    page.Html("<td class=\"InfoValue\">" + MillenniumChartText(raDeg, decDeg) + " </td>");
    page.Html("</tr>\n");
    page.Html("<tr class=\"Info\">\n");
    page.Html("<td class=\"InfoName\">Sky Atlas 2000.0:</td>");
    page.Html(StrFormat("<td class=\"InfoValue\">Chart %1d</td>\n", SkyAtlasChart(raDeg, decDeg)));
    page.Html("</tr>\n");
    page.Html("<tr class=\"Info\">\n");
    page.Html("<td class=\"InfoName\">Uranometria 2000:</td>");
    page.Html(StrFormat("<td class=\"InfoValue\">Chart %1d, Vol %s </td>", uranometria, volumes));
    page.Html("</tr>\n");
    page.Html("</table>\n");
}
