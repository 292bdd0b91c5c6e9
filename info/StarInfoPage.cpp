/*
 * Writes the HTML information page of one star from a filled StarInfo and hands back the list of
 * its designations and its summary magnitude. WriteStarInfoPage drives it: it works out the
 * derived figures with ComputeStarSummary, writes the summary, the names and the atlas chart
 * numbers, then a list of jump links, and then one section for each catalogue that supplied data.
 * The section writers read the record and append to the same CHtmlPage, so the order of the calls
 * is the order on the page. Fixed-width catalogue texts are cut by byte offset, and special
 * numbers such as -9999, 9999, -1 or 0xFFFF mean that a value is absent and its row is usually
 * left out.
 */
#include "StarInfoPage.h"

#include "AtlasReferences.h"
#include "ChartCoreStrings.h"
#include "Format.h"
#include "HtmlPage.h"
#include "HtmlText.h"
#include "ObserverDoc.h"
#include "StringTable.h"
#include "TextHelpers.h"

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <initializer_list>

namespace {

// The record keeps angles in 0.01 arcsecond, and a degree has 3600 x 100 of them. It is a double
// on purpose: dividing the integer RA or Dec by it keeps the fraction of a degree.
constexpr double kCentiArcsecPerDegree = 360000.0;
// The Greek letters alpha .. omega.
const char* const kGreek[24] = {"\u03b1", "\u03b2", "\u03b3", "\u03b4", "\u03b5", "\u03b6",
                                "\u03b7", "\u03b8", "\u03b9", "\u03ba", "\u03bb", "\u03bc",
                                "\u03bd", "\u03be", "\u03bf", "\u03c0", "\u03c1", "\u03c3",
                                "\u03c4", "\u03c5", "\u03c6", "\u03c7", "\u03c8", "\u03c9"};
// Runs parallel to kGreek, so one index 0..23 picks both the symbol and the spelled name.
// DesignationsSection compares text built from these spellings with what StarInfoDesignations
// returns; a different spelling here would make the Bayer row fall back to an ordinary row without
// the Greek letter.
const char* const kGreekNames[24] = {"alpha", "beta",    "gamma",   "delta", "epsilon", "zeta",
                                     "eta",   "theta",   "iota",    "kappa", "lambda",  "mu",
                                     "nu",    "xi",      "omicron", "pi",    "rho",     "sigma",
                                     "tau",   "upsilon", "phi",     "chi",   "psi",     "omega"};

// An empty text counts as blank too, because the search then finds nothing. Only the space
// character is skipped: a text holding a NUL, a tab or a line break is not blank.
bool IsBlank(const std::string& text) {
    return text.find_first_not_of(' ') == std::string::npos;
}

// Strips the padding at the end only, both blanks and NULs; leading blanks stay, so a
// right-aligned field keeps its indentation.
std::string Trim(std::string text) {
    while (!text.empty() && (text.back() == ' ' || text.back() == '\0'))
        text.pop_back();
    return text;
}

// The Latin genitive of a constellation index 0..87.
std::string Genitive(int constellation) {
    // The resource strings are taken to lie in constellation order from the base number. The index
    // starts at 0, so callers that hold a GCVS constellation, which runs from 1, subtract 1 first.
    return LoadResString(kGenitiveStringBase + constellation);
}

// The name goes into the markup unescaped, so pass plain literals. It must be spelled the same as
// in the matching link of WriteStarInfoPage, or the jump link leads nowhere.
void Anchor(CHtmlPage& page, const char* name) {
    page.Html(StrFormat("<a name=\"%s\"></a>\n", name));
}

void BackToTop(CHtmlPage& page) {
    page.Html("<p><a href=\"#top\">Back to the top</a></p>\n");
}

// Takes plain text, not markup: it is escaped here, so tags in it would show up as characters.
void Credit(CHtmlPage& page, const std::string& text) {
    page.Html("<i>" + HtmlEscape(text) + "</i>\n");
}

// A number of a fixed-width text; false when it holds none.
bool TextNumber(const std::string& text, double& value) {
    // The number may be followed by other characters, which are ignored: "12.5:" gives 12.5. On a
    // text without a number value is still overwritten, with 0, so callers must look at the result
    // and not at value.
    const std::string t = Trim(text);
    const char* begin = t.c_str();
    while (*begin == ' ')
        ++begin;
    char* end = nullptr;
    value = std::strtod(begin, &end);
    // An unmoved end pointer means that no digits were read. The finite test also refuses the
    // words "inf" and "nan", which strtod accepts as numbers.
    return end != begin && std::isfinite(value);
}

// ---- Magnitude rows of the GCVS, shared by the summary and the GCVS section ----

void GcvsMagnitudeRows(CHtmlPage& page, const GcvsRecord& g, const std::string& systemNote) {
    const bool uncertain = g.Text(43, 1) == ":";
    std::string brightest = RecordText(g.Text(36, 7));
    // The limit signs stand in the columns just before the magnitudes: offset 35 belongs to the
    // brightest value at 36, offset 44 to the faintest at 45.
    if (g.Text(35, 1) == ")") brightest = "brighter than " + brightest;
    if (uncertain) brightest += " (uncertain)";
    page.InfoRow("Brightest magnitude", brightest + systemNote);
    // Brackets on both sides of the second number mean that it is an amplitude and not a
    // magnitude, so the row gets another label. An opening bracket alone marks a limit, which is
    // why the "fainter than" test below excludes the range case.
    const bool range = g.Text(44, 1) == "(" && g.Text(53, 1) == ")";
    std::string faintest = RecordText(g.Text(45, 6));
    if (g.Text(44, 1) == "(" && !range) faintest = "fainter than " + faintest;
    if (uncertain) faintest += " (uncertain)";
    page.InfoRow(range ? "Magnitude range" : "Faintest magnitude", faintest + systemNote);
}

// The distance alone picks the number of decimals, for the value and its error alike, so that both
// line up: 53.27 with an error of 1.04 gives "53.3 +/- 1.0 light years". A negative error means
// unknown and leaves the second part out.
std::string DistanceText(double d, double e) {
    std::string text;
    if (d < 10)
        text = StrFormat("%.2lf", d);
    else if (d < 100)
        text = StrFormat("%.1lf", d);
    else
        text = StrFormat("%1d", static_cast<int>(std::lround(d)));
    if (e >= 0) {
        if (d < 10)
            text += StrFormat(" +/- %.2lf", e);
        else if (d < 100)
            text += StrFormat(" +/- %.1lf", e);
        else
            text += StrFormat(" +/- %1d", static_cast<int>(std::lround(e)));
    }
    return text + " light years";
}

// As in DistanceText the value decides the format and a negative error is left out, but below 1
// the error gets one decimal more than the value, since it would often round to zero: 0.5 with an
// error of 0.0123 gives "0.50 +/- 0.012".
std::string LuminosityText(double l, double e) {
    std::string text;
    if (l < 0.01)
        text = StrFormat("%.4lf", l);
    else if (l < 10)
        text = StrFormat("%.2lf", l);
    else if (l < 100)
        text = StrFormat("%.1lf", l);
    else
        text = StrFormat("%1d", static_cast<int>(std::lround(l)));
    if (e >= 0) {
        if (l < 0.01)
            text += StrFormat(" +/- %.5lf", e);
        else if (l < 1)
            text += StrFormat(" +/- %.3lf", e);
        else if (l < 10)
            text += StrFormat(" +/- %.2lf", e);
        else if (l < 100)
            text += StrFormat(" +/- %.1lf", e);
        else
            text += StrFormat(" +/- %1d", static_cast<int>(std::lround(e)));
    }
    return text + " times the Sun's luminosity";
}

// Turns the apparent magnitude into the absolute one with the distance in parsecs (3.2616 light
// years each), then compares it with 4.772, the value that counts as one Sun. A star of magnitude
// 4.772 at 32.616 light years has a logarithm of 1, so m stays 4.772 and the result is 1. The
// distance must be above zero; ComputeStarSummary calls it only for a positive parallax.
double LuminosityOf(double v, double distanceLy) {
    const double m = v + 5 - 5 * std::log10(distanceLy / 3.2616);
    return std::pow(10.0, 0.4 * (4.772 - m));
}

// ---- Summary ----

void SummarySection(CHtmlPage& page, const StarInfo& info, const InfoPageInputs& in, const StarSummary& s) {
    BeginInfoSection(page, "Summary");
    // The sources are tried in the same order as in ComputeStarSummary: GCVS, Hipparcos V,
    // Tycho-2, first GSC entry. Change both together, or the luminosity shown below would rest on
    // another magnitude than the one printed here. A star with none of them gets no magnitude row.
    if (info.GcvsFound) {
        GcvsMagnitudeRows(page, info.Gcvs, "");
        page.InfoRow("Variability type", RecordText(info.Gcvs.Text(26, 9)));
    } else if (info.HasHipparcos && info.Hipparcos.VMagnitude != -9999) {
        page.InfoRow("Visual magnitude", StrFormat("%.2lf", info.Hipparcos.VMagnitude / 100.0));
    } else if (info.HasTycho) {
        page.InfoRow("Visual magnitude", StrFormat("%.2lf", info.Tycho2Entry.Magnitude / 100.0));
    } else if (info.Kind == kStarKindGsc && !info.GscEntries.empty()) {
        page.InfoRow("Magnitude", StrFormat("%.2lf", info.GscEntries.front().Magnitude / 100.0));
    }
    // The Hipparcos spectrum is preferred, and the bright-star one is used only when it is missing
    // or blank. The size test of 147 is 127 + 20: it makes sure the whole field exists before
    // substr cuts it, as substr throws when its start lies past the end.
    if (info.HasHipparcos && !IsBlank(info.Hipparcos.SpectralType))
        page.InfoRow("Spectral type", RecordText(info.Hipparcos.SpectralType));
    else if (info.Bsc5Record.size() >= 147 && !IsBlank(info.Bsc5Record.substr(127, 20)))
        page.InfoRow("Spectral type", RecordText(Trim(info.Bsc5Record.substr(127, 20))));
    if (s.HasDistance) page.InfoRow("Distance", DistanceText(s.DistanceLy, s.DistanceErrorLy));
    if (s.HasLuminosity) page.InfoRow("Luminosity", LuminosityText(s.Luminosity, s.LuminosityError));
    page.EndInfoTable();

    page.Heading(3, "Position information -- " + RecordText(info.LocalTime));
    page.BeginInfoTable();
    page.InfoRow("JD", StrFormat("%.5f", info.JulianDate));
    {
        // The record's 0.01 arcseconds / 15: hundredths of a second of time.
        const int64_t t = std::llabs(static_cast<int64_t>(info.RA)) / 15;
        // There are 360000 hundredths of a second in an hour and 6000 in a minute. An RA of
        // 54000000 (150 degrees) gives t = 3600000, which prints as 10h 00m 00.00s.
        page.InfoRow("Apparent right ascension",
                     StrFormat("%02dh %02dm %05.2fs", static_cast<int>(t / 360000),
                               static_cast<int>((t % 360000) / 6000), (t % 6000) / 100.0));
        // The 1 is the number of decimals the format below prints, and the two must agree, or a
        // value just under 60 seconds could be rounded a second time and show as 60.0. The sign is
        // taken from the integer, because a whole part of 0 cannot carry it: -0.5 degree must read
        // -0°30'.
        const Sexagesimal d =
            SplitSexagesimal(info.Dec / kCentiArcsecPerDegree, 1, SexagesimalRule::RoundThenSplit);
        page.InfoRow("Apparent declination", StrFormat("%c%1d\u00b0%1d' %04.1f\"", info.Dec < 0 ? '-' : '+',
                                                       d.Whole, d.Minutes, d.Seconds));
    }
    page.InfoRow("Constellation", ConstellationText(info.Constellation));
    page.InfoRow("Altitude", FormatSignedDms(info.Altitude * kRadToDeg, 0));
    page.InfoRow("Azimuth", FormatAzimuth(info.Azimuth * kRadToDeg));
    // The RA goes from 0.01 arcsecond to degrees and then to radians, while the sidereal time is
    // handed over in hours.
    page.InfoRow("Hour angle", FormatHourAngle(in.LastHours, info.RA / kCentiArcsecPerDegree / kRadToDeg));
    // Rise is an hour of the local day or -999 for none, so any limit well below zero tells the
    // two apart. Transit is written in both branches, since a star crosses the meridian even when
    // it does not cross the horizon.
    if (info.Rise > -100) {
        page.InfoRow("Rise", FormatLocalTime(info.Rise, SexagesimalRule::RoundThenSplit, 0));
        page.InfoRow("Transit", FormatLocalTime(info.Transit, SexagesimalRule::RoundThenSplit, 0));
        page.InfoRow("Set", FormatLocalTime(info.Set, SexagesimalRule::RoundThenSplit, 0));
    } else {
        page.InfoRow("Transit", FormatLocalTime(info.Transit, SexagesimalRule::RoundThenSplit, 0));
        // A star that neither rises nor sets stays on one side of the horizon all day, so its
        // altitude at this one moment is enough to tell which side it is.
        page.InfoRow("Remark", info.Altitude >= 0 ? "The star is circumpolar: it never rises or sets."
                                                  : "The star cannot be seen from the current location.");
    }
    page.EndInfoTable();
}

// ---- Designations ----

std::string DesignationLabel(const std::string& name, const StarInfo& info, bool first) {
    // StarInfoDesignations puts the proper name in front, so only the first entry may be labelled
    // as one. This test runs before the prefix tests, so that a proper name wins over whatever it
    // happens to begin with.
    if (first && !info.ProperName.empty() && name == info.ProperName) return "Proper name";
    // Searching backwards from position 0 can match only at the very start, which makes this a
    // "begins with" test. The blank at the end of most prefixes matters: "HD " does not accept
    // "HDE 225301". GSC has no blank because its number is joined with a hyphen.
    auto starts = [&name](const char* prefix) { return name.rfind(prefix, 0) == 0; };
    if (starts("HIP ")) return "Hipparcos number";
    if (starts("HDEC ") || starts("HDE ") || starts("HD ")) return "HD number";
    if (starts("BD ") || starts("CD ") || starts("CPD ")) return "DM number";
    if (starts("PPM ")) return "PPM number";
    if (starts("SAO ")) return "SAO number";
    if (starts("HR ")) return "Bright Star Catalogue number";
    if (starts("TYC ")) return "Tycho-2 number";
    if (starts("GSC")) return "GSC number";
    // WDS and variable star names have no fixed prefix to go by, so they are recognised by
    // building the name again from the record and comparing the whole text.
    for (const WdsRecord& w : info.WdsRecords)
        if (name == WdsKey(w.Discoverer, w.Number)) return "WDS name";
    if (info.GcvsFound) {
        std::string variable;
        FormatVariableStarName(info.Gcvs.Constellation(), info.Gcvs.Component(), info.Gcvs.NumberCode(),
                               variable);
        if (name == variable) return "Variable star name";
    }
    // DesignationsSection tests for this exact word to find names that may be Flamsteed numbers,
    // so the two places must keep the same spelling.
    return "Designation";
}

void DesignationsSection(CHtmlPage& page, const StarInfo& info, std::vector<std::string>& names) {
    BeginInfoSection(page, "Names and catalogue numbers");
    // Replaces whatever the caller's list held. WriteStarInfoPage passes the same list on to its
    // own caller.
    names = StarInfoDesignations(info);
    std::string bayerPlain;
    // Builds the spelled Bayer name for the comparison in the loop, for example "alpha1" and the
    // genitive for letter 0 with superscript 1. It stays empty unless both the letter and the
    // label constellation are known, and that also guards the kGreek index used further down.
    if (info.BayerLetter >= 0 && info.BayerLetter < 24 && info.LabelConstellation >= 0) {
        bayerPlain = kGreekNames[info.BayerLetter];
        if (info.BayerIndex) bayerPlain += std::to_string(info.BayerIndex);
        bayerPlain += " " + Genitive(info.LabelConstellation);
    }
    bool first = true, bayerShown = false;
    for (const std::string& name : names) {
        // The label is made before the flag is cleared, since the proper name test applies to the
        // first entry only.
        std::string label = DesignationLabel(name, info, first);
        first = false;
        // Only the first match is written with the Greek letter. This row needs InfoRowHtml
        // because it contains markup, so the genitive has to be escaped by hand here.
        if (!bayerShown && !bayerPlain.empty() && name == bayerPlain) {
            bayerShown = true;
            // The Greek letter itself, its superscript as a small subscript, then the genitive.
            std::string html = kGreek[info.BayerLetter];
            if (info.BayerIndex) html += StrFormat("<sub><small>%1d</small></sub>", info.BayerIndex);
            html += " " + HtmlEscape(RecordText(Genitive(info.LabelConstellation)));
            page.InfoRowHtml("Bayer letter", html);
            continue;
        }
        // A Flamsteed name starts with its number and a blank. Without the blank, number 6 would
        // also match "61 ...". Only names that no catalogue test recognised are looked at, so a
        // label already found is not overwritten.
        if (label == "Designation" && info.Flamsteed &&
            name.rfind(std::to_string(info.Flamsteed) + " ", 0) == 0)
            label = "Flamsteed number";
        page.InfoRow(label, RecordText(name));
    }
    page.EndInfoTable();
}

// ---- Catalogue sections ----

void TychoSection(CHtmlPage& page, const StarInfo& info) {
    const Tycho2Record& t = info.Tycho2Entry;
    Anchor(page, "tycho");
    page.Heading(2, "Tycho-2 catalogue");
    Credit(page, "The Tycho-2 Catalogue, 2000");
    BeginInfoSection(page, "Basic data");
    // A third number of 0 marks the data folder's own key of a star that has no Tycho-2 number
    // (real ones end in 1..3): it names nothing, and the star finder refuses it.
    if (t.Tyc3() != 0) page.InfoRow("Tycho-2 number", StrFormat("TYC %d-%d-%d", t.Tyc1, t.Tyc2, t.Tyc3()));
    static const char* const kKinds[3] = {"(Johnson V)", "(Tycho V)", "(Tycho B)"};
    // Kinds above 2 are drawn back to the last entry, which keeps the index inside the table of
    // three. The magnitude itself is stored x 100.
    page.InfoRow("Magnitude",
                 StrFormat("%.2lf ", t.Magnitude / 100.0) + kKinds[std::min(t.MagnitudeKind(), 2)]);
    // The colour index is in thousandths of a magnitude, and 0 is a real value for it, hence the
    // separate mark -9999 for none.
    if (t.ColourIndex != -9999)
        page.InfoRow("B-V colour index", StrFormat("%+.3lf magnitude", t.ColourIndex / 1000.0));
    page.EndInfoTable();
    BeginInfoSection(page, "Equatorial coordinates (J2000.0, ICRS)");
    {
        // Milliarcseconds: RA / 15 in milliseconds of time, shown to 0.1 ms.
        const double raSeconds = t.RA / 15.0 / 1000.0;
        // An RA of 540000000 milliarcseconds (150 degrees) is 36000 seconds of time and so 10
        // hours. Rounding to four decimals can carry a place just below 24h up to a whole part of
        // 24; the remainder by 24 turns that into 00h.
        const Sexagesimal r = SplitSexagesimal(raSeconds / 3600.0, 4, SexagesimalRule::RoundThenSplit);
        page.InfoRow("RA", StrFormat("%02dh %02dm %07.4fs", r.Whole % 24, r.Minutes, r.Seconds));
        const Sexagesimal d = SplitSexagesimal(t.Dec / 3600000.0, 3, SexagesimalRule::RoundThenSplit);
        page.InfoRow("Dec", StrFormat("%c%1d\u00b0%1d' %06.3f\"", t.Dec < 0 ? '-' : '+', d.Whole, d.Minutes,
                                      d.Seconds));
    }
    page.EndInfoTable();
    // In this record a motion of zero in both coordinates stands for no data. If only one of them
    // is zero both rows are written, since the zero is then a measured component.
    if (t.PmRA != 0 || t.PmDec != 0) {
        BeginInfoSection(page, "Proper motion");
        // The record holds the rate of the RA coordinate; the catalogue (and the Hipparcos section)
        // give the motion along the parallel, mu_alpha x cos Dec, which near the pole is many times
        // smaller (Polaris: 3.46" of RA a year, 0.044" on the sky).
        const double cosDec = std::cos(t.Dec / 3600000.0 / kRadToDeg);
        page.InfoRow("RA \u00d7 cos Dec", StrFormat("%+.5lf arcseconds per year", t.PmRA * cosDec / 1000.0));
        page.InfoRow("Dec", StrFormat("%+.5lf arcseconds per year", t.PmDec / 1000.0));
        page.EndInfoTable();
    }
    // Here 0 means unknown, unlike the Hipparcos record, which uses -9999. The parallax and its
    // error are in milliarcseconds, the velocity in tenths of a kilometre per second: -55 prints
    // as -5.5 km/sec.
    if (t.Parallax != 0 || t.RadialVelocity != 0) {
        BeginInfoSection(page, "Parallax and radial velocity");
        if (t.Parallax != 0)
            page.InfoRow("Trigonometric parallax", StrFormat("%.5lf arcseconds", t.Parallax / 1000.0));
        if (t.ParallaxError != 0)
            page.InfoRow("Standard error of the parallax",
                         StrFormat("%.5lf arcseconds", t.ParallaxError / 1000.0));
        if (t.RadialVelocity != 0)
            page.InfoRow("Radial velocity", StrFormat("%+.1lf km/sec", t.RadialVelocity / 10.0));
        page.EndInfoTable();
    }
    BackToTop(page);
}

void GscSection(CHtmlPage& page, const StarInfo& info) {
    Anchor(page, "gsc");
    page.Heading(2, "Guide Star Catalog");
    Credit(page, "The Hubble Guide Star Catalog, version 1.1");
    page.Html("<p>\n");
    page.BeginInfoTable();
    page.InfoRow("GSC number", StrFormat("GSC-%04d-%04d", info.GscRegion, info.Number1));
    page.InfoRow("Number of entries", StrFormat("%1d", static_cast<int>(info.GscEntries.size())));
    page.EndInfoTable();
    static const char* const kClasses[6] = {
        "Star", "Galaxy", "Blend or incorrectly resolved blend member", "Non-star", "", "Probable artefact"};
    // One GSC star can have several entries, one per measurement, and each gets its own table. The
    // summary and the luminosity use only the first of them.
    for (size_t i = 0; i < info.GscEntries.size(); ++i) {
        const GscStarEntry& e = info.GscEntries[i];
        page.Heading(3, StrFormat("Record %1d", static_cast<int>(i + 1)));
        page.BeginInfoTable();
        const double raDeg = e.RA / 1e5, decDeg = e.Dec / 1e5;
        {
            // RA x 0.24 is hundredths of a second of time.
            const int64_t t = std::llabs(static_cast<int64_t>(std::llround(e.RA * 0.24)));
            // The entry's unit is 0.00001 degree, or 0.0024 second of time, hence the factor 0.24
            // for hundredths. An RA of 15000000 (150 degrees) gives 3600000, which prints as 10h
            // 00m 00.00s beside the plain degrees.
            page.InfoRow("RA",
                         StrFormat("%.5f\u00b0(%02dh %02dm %06.3fs)", raDeg, static_cast<int>(t / 360000),
                                   static_cast<int>((t % 360000) / 6000), (t % 6000) / 100.0));
            // The same unit is 0.036 arcsecond, so 3.6 gives hundredths. A Dec of -1250000 becomes
            // 4500000 without its sign and splits into 12°30'00.00"; the minus comes from the
            // entry itself, so it also survives between 0 and -1 degree.
            const int64_t a = std::llabs(static_cast<int64_t>(std::llround(e.Dec * 3.6)));
            page.InfoRow("Dec", StrFormat("%.5f\u00b0(%c%02d\u00b0%02d' %05.2f\")", decDeg,
                                          e.Dec < 0 ? '-' : '+', static_cast<int>(a / 360000),
                                          static_cast<int>((a % 360000) / 6000), (a % 6000) / 100.0));
        }
        page.InfoRow("Position error", StrFormat("%.1f\"", e.PositionError / 10.0));
        page.InfoRow("Magnitude", StrFormat("%.2f", e.Magnitude / 100.0));
        page.InfoRow("Magnitude error", StrFormat("%.2f", e.MagnitudeError / 100.0));
        page.InfoRow("Magnitude band", StrFormat("%1d", e.Band));
        // The range test comes before the table is read. A class outside 0..5, and class 4, which
        // has no text, leave the value empty but keep the row.
        page.InfoRow("Class", e.Class >= 0 && e.Class < 6 ? kClasses[e.Class] : "");
        // The plate identifier is a fixed array that may be filled to its last byte without a
        // closing NUL. strnlen stops at the array's end, where building a string from the bare
        // pointer could read on past it.
        page.InfoRow("Plate identifier",
                     RecordText(std::string(e.PlateId, strnlen(e.PlateId, sizeof e.PlateId))));
        page.InfoRow("Multiple", StrFormat("%c", e.Multiple));
        page.EndInfoTable();
    }
    BackToTop(page);
}

void WdsSection(CHtmlPage& page, const StarInfo& info) {
    // The list must not be empty, since front() on an empty vector is undefined; WriteStarInfoPage
    // checks that before it calls. The table at the top takes the reference and the observer from
    // this first record, and the loop then writes one table for each component record.
    const WdsRecord& first = info.WdsRecords.front();
    Anchor(page, "wds");
    page.Heading(2, "Washington Double Star Catalog");
    Credit(page, "The Washington Visual Double Star Catalog, 2001");
    page.Html("<p>\n");
    page.BeginInfoTable();
    page.InfoRow("Discoverer reference", RecordText(WdsKey(first.Discoverer, first.Number)));
    std::string observer;
    // When the discoverer's code cannot be looked up, the row is left out and the code above still
    // identifies the system.
    if (ReadWdsDiscoverer(first.Discoverer, observer)) page.InfoRow("Observer", RecordText(Trim(observer)));
    page.InfoRow("Number of component records", StrFormat("%1d", static_cast<int>(info.WdsRecords.size())));
    page.EndInfoTable();
    for (const WdsRecord& w : info.WdsRecords) {
        page.Heading(3, RecordText(w.Components));
        page.BeginInfoTable();
        // RA is held in tenths of a minute of time, 600 to the hour: 4051 prints as 06h 45.1m. Dec
        // is in whole arcminutes: -1003 prints as -16°43'.
        page.InfoRow("RA (J2000.0)", StrFormat("%02dh %04.1fm", w.RA / 600, (w.RA % 600) / 10.0));
        page.InfoRow("Dec (J2000.0)", StrFormat("%c%1d\u00b0%1d'", w.Dec < 0 ? '-' : '+',
                                                std::abs(w.Dec) / 60, std::abs(w.Dec) % 60));
        // Every pair the WDS lists was measured at least once: a count of 0 is a record that
        // does not know it (the data folder's pairs carry no count).
        if (w.ObservationCount > 0)
            page.InfoRow("Number of measures", w.ObservationCount > 98 ? std::string("99 or more")
                                                                       : StrFormat("%d", w.ObservationCount));
        // Flag bit 9 says that this pair's separations are in arcminutes and not in arcseconds.
        // Only the unit sign changes; the number is tenths in either case.
        const char unit = (w.Flags & (1u << 9)) ? '\'' : '"';
        auto observation = [&](const char* label, int year, const std::string& angle, uint16_t separation) {
            // Year 1000 stands for no observation, and then the angle and the separation are
            // skipped as well. With a real year each of the two can still be missing by itself:
            // the angle as a blank text, the separation as 9999.
            if (year == 1000) return;
            page.InfoRow(std::string(label) + " observation", StrFormat("%1d", year));
            if (!IsBlank(angle)) page.InfoRow("Position angle", RecordText(angle) + "\u00b0");
            if (separation != 9999) page.InfoRow("Separation", StrFormat("%.1f%c", separation / 10.0, unit));
        };
        observation("First", w.FirstYear, w.FirstPositionAngle, w.FirstSeparation);
        observation("Last", w.LastYear, w.LastPositionAngle, w.LastSeparation);
        if (w.PrimaryMagnitude != 9999)
            page.InfoRow("Magnitude of the primary", StrFormat("%.2f", w.PrimaryMagnitude / 100.0));
        if (w.SecondaryMagnitude != 9999)
            page.InfoRow("Magnitude of the secondary", StrFormat("%.2f", w.SecondaryMagnitude / 100.0));
        if (!IsBlank(w.SpectralType)) page.InfoRow("Spectrum", RecordText(w.SpectralType));
        // Bit 2 applies to RA, bit 3 to Dec and bit 4 to both. A set bit means the motion is in
        // hundredths of an arcsecond, otherwise it is in thousandths: a stored 125 reads 1.250 or
        // 0.125 arcseconds a year.
        const bool hundredthsRA = w.Flags & ((1u << 2) | (1u << 4)),
                   hundredthsDec = w.Flags & ((1u << 3) | (1u << 4));
        if (w.PmRA != 9999)
            page.InfoRow("Proper motion in RA",
                         StrFormat("%.3f \"/year", w.PmRA / (hundredthsRA ? 100.0 : 1000.0)));
        if (w.PmDec != 9999)
            page.InfoRow("Proper motion in Dec",
                         StrFormat("%.3f \"/year", w.PmDec / (hundredthsDec ? 100.0 : 1000.0)));
        if (w.DmZone != 255) {
            // The catalogue by the zone: BD below 90 and 128..150, CD 151..179, otherwise CPD.
            const int zone = w.DmZone;
            const char* catalogue = (zone < 90 || (zone >= 128 && zone <= 150)) ? "BD"
                                    : (zone >= 151 && zone <= 179)              ? "CD"
                                                                                : "CPD";
            // Southern zones are stored as 128 plus the zone number, which keeps -00 (128)
            // distinct from +00 (0). So 151 is CD -23 and 180 is CPD -52, while 255, tested above,
            // means no designation.
            const int number = zone >= 128 ? zone - 128 : zone;
            page.InfoRow("DM designation",
                         StrFormat("%s %c%02d %d", catalogue, zone >= 128 ? '-' : '+', number, w.DmNumber));
        }
        // The flag says whether NoteIndex means anything, so it is tested before the note is read.
        // A note that cannot be read simply gives no row.
        if (w.Flags & WdsFlagNote) {
            std::string note;
            if (ReadWdsNote(w.NoteIndex, note)) page.InfoRow("Note", RecordText(Trim(note)));
        }
        if (w.Flags & WdsFlagMagnitudeDifference)
            page.InfoRow("Remark", "The magnitude difference of this pair is given.");
        if (w.Flags & WdsFlagOrbit) page.InfoRow("Remark", "An orbit has been computed for this pair.");
        if (w.Flags & WdsFlagAppendix)
            page.InfoRow("Remark",
                         "This pair appears in an appendix list, and is not a part of the discoverer's "
                         "regular numbering system.");
        if (w.Flags & WdsFlagRejected)
            page.InfoRow("Remark",
                         "This pair appears in an \"rejected\" list, and is not a part of the discoverer's "
                         "regular numbering system.");
        if (w.Flags & WdsFlagSynonyms) {
            page.InfoRow("Remark", "This pair is a duplicate discovery; the notes give its synonym.");
            // The synonym notes are keyed by the code in three columns and the number in four.
            std::string synonym;
            // The text is tested only after a successful read, thanks to the order of the two
            // conditions. Without a synonym the remark above still stands by itself.
            if (ReadWdsSynonymNote(StrFormat("%-3s%4d", w.Discoverer.c_str(), w.Number), synonym) &&
                !IsBlank(synonym))
                page.InfoRow("Synonym", RecordText(Trim(synonym)));
        }
        if (w.Flags & WdsFlagAccuratePosition)
            page.InfoRow("Remark",
                         "Coordinates and proper motions come from the ACRS, PPM, IRS and FK5 catalogues.");
        page.EndInfoTable();
    }
    BackToTop(page);
}

void OrbitSection(CHtmlPage& page, const StarInfo& info) {
    // The list must hold at least one record; WriteStarInfoPage checks this before the call.
    // Names, numbers and magnitudes come from the first record alone, while each orbit solution
    // gets its own table of elements below.
    const BinaryOrbitRecord& first = info.BinaryOrbits.front();
    const int n = static_cast<int>(info.BinaryOrbits.size());
    Anchor(page, "orbit");
    page.Heading(2, "Binary star orbits");
    Credit(page, "Sixth Catalog of Orbits of Visual Binary Stars");
    BeginInfoSection(page, "Names and identifiers");
    page.InfoRow("WDS name", RecordText(Trim(first.Designation)));
    if (first.Ads != -1) page.InfoRow("ADS number", StrFormat("ADS %1d", first.Ads));
    if (first.Hd != -1) page.InfoRow("HD number", StrFormat("HD %1d", first.Hd));
    if (first.Hip != -1) page.InfoRow("Hipparcos number", StrFormat("HIP %1d", first.Hip));
    const char* variable = (first.Flags & 3) ? " (variable)" : "";
    if (first.PrimaryMagnitude != 9999)
        page.InfoRow("Magnitude of the primary",
                     StrFormat("%.2lf%s", first.PrimaryMagnitude / 100.0, variable));
    if (first.SecondaryMagnitude != 9999)
        page.InfoRow("Magnitude of the secondary",
                     StrFormat("%.2lf%s", first.SecondaryMagnitude / 100.0, variable));
    page.EndInfoTable();
    if (n > 1) page.Html(StrFormat("<p>There are %1d orbit records for the star system\n", n));
    static const char* const kGrades[10] = {"",
                                            "Definitive",
                                            "Good",
                                            "Reliable",
                                            "Preliminary",
                                            "Indeterminate",
                                            "",
                                            "",
                                            "Interferometric binary without measures",
                                            "Astrometric orbit"};
    for (int i = 0; i < n; ++i) {
        const BinaryOrbitRecord& o = info.BinaryOrbits[static_cast<size_t>(i)];
        page.Heading(4, n == 1 ? std::string("Orbital elements") : StrFormat("Orbit %1d", i + 1));
        page.BeginInfoTable();
        // The elements are kept and shown as the catalogue's own text, not as numbers, so they
        // appear with the digits that were published.
        page.InfoRow("Period", RecordText(Trim(o.Period)) + " years");
        page.InfoRow("Semi-major axis", RecordText(Trim(o.SemiMajorAxis)) + "\"");
        page.InfoRow("Inclination", RecordText(Trim(o.Inclination)) + "\u00b0");
        // Flag bit 4 tells that the node is known to be the ascending one; otherwise the label
        // leaves that open.
        page.InfoRow((o.Flags & 4) ? "Ascending node" : "Node", RecordText(Trim(o.Node)));
        page.InfoRow("Periastron date", RecordText(Trim(o.PeriastronEpoch)));
        page.InfoRow("Eccentricity", RecordText(Trim(o.Eccentricity)));
        page.InfoRow("Longitude of periastron", RecordText(Trim(o.PeriastronArgument)));
        // A grade of 0 or less gives no row. The test against 10 must come before the table is
        // read, and a grade without a text shows as the bare number: 3 gives "3 (Reliable)", 6
        // gives just "6".
        if (o.Grade > 0)
            page.InfoRow("Grade",
                         StrFormat("%1d", o.Grade) + (o.Grade < 10 && kGrades[o.Grade][0]
                                                          ? std::string(" (") + kGrades[o.Grade] + ")"
                                                          : std::string()));
        page.EndInfoTable();
        // The computed positions run parallel to the orbits by index, but the list may be shorter.
        // An orbit without its position is then shown with its elements only.
        if (i < static_cast<int>(info.BinaryOrbitPositions.size())) {
            const OrbitPosition& p = info.BinaryOrbitPositions[static_cast<size_t>(i)];
            page.Heading(4, "Position computed from the orbit");
            page.BeginInfoTable();
            page.InfoRow("Position angle", StrFormat("%.1lf\u00b0(J2000.0)", p.PositionAngle));
            // Close pairs get a second decimal, as 0.04" would otherwise print as 0.0".
            page.InfoRow("Separation", p.Separation < 1 ? StrFormat("%.2lf\"", p.Separation)
                                                        : StrFormat("%.1lf\"", p.Separation));
            page.EndInfoTable();
        }
    }
    if (!info.BinaryOrbitNotes.empty()) {
        page.Heading(4, "Notes");
        // The notes are escaped first and the line breaks become tags afterwards; the other way
        // round, the new tags would be escaped and show as text. Carriage returns are dropped, so
        // a CR LF pair gives one break.
        std::string notes = HtmlEscape(RecordText(info.BinaryOrbitNotes));
        std::string out;
        for (char c : notes) {
            if (c == '\n')
                out += "<br>\n";
            else if (c != '\r')
                out += c;
        }
        page.Html(out + "<br>\n");
    }
    BackToTop(page);
}

void GcvsSection(CHtmlPage& page, const StarInfo& info) {
    const GcvsRecord& g = info.Gcvs;
    Anchor(page, "gcvs");
    page.Heading(2, "General Catalogue of Variable Stars");
    Credit(page, "The General Catalogue of Variable Stars, 4th edition");
    BeginInfoSection(page, "Identification");
    {
        // Number codes 9001..9024 stand for the Greek letters in order, so the code minus 9001 is
        // the index into kGreek: 9015 is omicron. Other codes leave the name to
        // FormatVariableStarName. The constellation counts from 1 here, hence the minus 1 for the
        // genitive.
        const int code = g.NumberCode();
        std::string html;
        if (code >= 9001 && code <= 9024) {
            html = kGreek[code - 9001];
            if (g.Component() != ' ') html += StrFormat("<sub><small>%c</small></sub>", g.Component());
            html += ' ';
            html += HtmlEscape(RecordText(Genitive(g.Constellation() - 1)));
        } else {
            std::string name;
            FormatVariableStarName(g.Constellation(), g.Component(), code, name);
            html = HtmlEscape(name);
        }
        page.InfoRowHtml("Name", html);
    }
    if (g.Flags() & 1) page.InfoRow("Remark", "The star has a note in the printed GCVS");
    page.EndInfoTable();
    BeginInfoSection(page, "Position J2000.0");
    {
        // 1/360000 degree / 15 + 50 rounds to whole hundredths... of a second of time: truncated
        // to whole seconds.
        uint64_t t = (g.RA() / 15 + 50) / 100;  // whole seconds of time
        // Rounding can carry the last half second of the day up to 24h, and the remainder brings
        // it back to 0. An RA of 129599999 gives 8639999 hundredths, rounds to 86400 seconds and
        // prints as 00h 00m 00s.
        t %= 24 * 3600;
        page.InfoRow("RA", StrFormat("%02dh %02dm %02ds", static_cast<int>(t / 3600),
                                     static_cast<int>((t % 3600) / 60), static_cast<int>(t % 60)));
        // |Dec| + 300 in 1/360000 degree: rounded to a tenth of an arcminute.
        const int64_t a = (std::llabs(static_cast<int64_t>(g.Dec())) + 300) / 600;  // tenths of an arcminute
        // A degree has 600 tenths of an arcminute. A Dec of -1071000 gives a = 1785, that is 2
        // degrees and 585 tenths, printed as -2°58.5' with the sign taken from the record.
        page.InfoRow("Dec", StrFormat("%c%1d\u00b0%04.1f'", g.Dec() < 0 ? '-' : '+',
                                      static_cast<int>(a / 600), (a % 600) / 10.0));
    }
    page.InfoRow("Galactic longitude", StrFormat("%.2f\u00b0", g.GalacticLongitude() / 100.0));
    page.InfoRow("Galactic latitude", StrFormat("%.2f\u00b0", g.GalacticLatitude() / 100.0));
    page.EndInfoTable();
    // Either reference is enough to open the section, and then both rows are written, so one of
    // them can be blank.
    if (!IsBlank(g.Text(16, 5)) || !IsBlank(g.Text(21, 5))) {
        BeginInfoSection(page, "Bibliography");
        page.InfoRow("Study for the star", RecordText(g.Text(16, 5)));
        page.InfoRow("Chart or photograph of the field", RecordText(g.Text(21, 5)));
        page.EndInfoTable();
    }
    BeginInfoSection(page, "General information");
    // Kept in a variable because the loop at the end of the section splits the same text into its
    // classes.
    const std::string type = Trim(g.Text(26, 9));
    page.InfoRow("Variability type", RecordText(type));
    // The letter of the magnitude system is added to both magnitude rows. The summary calls the
    // same helper with an empty note and so leaves it out.
    const std::string system = g.Text(51, 1);
    GcvsMagnitudeRows(page, g, IsBlank(system) ? "" : " in the magnitude system " + RecordText(system));
    if (!IsBlank(g.Text(54, 1))) page.InfoRow("Photometric system", RecordText(g.Text(54, 1)));
    const std::string epoch = Trim(g.Text(55, 14));
    double jd = 0;
    // The row is written only when the epoch reads as a number, since the calendar date is worked
    // out from it. The Julian date itself is printed from the text, which keeps the catalogue's
    // digits.
    if (!IsBlank(epoch) && TextNumber(epoch, jd)) {
        int s = 0, mi = 0, h = 0, d = 0, mo = 0, y = 0;
        CObserverDoc::CalendarDate(jd, s, mi, h, d, mo, y);
        std::string text = StrFormat("JD %s (%04d-%02d-%02d)", RecordText(epoch).c_str(), y, mo, d);
        const std::string mark = g.Text(69, 1);
        if (mark == "+") text += " (possibly later)";
        if (mark == "-") text += " (possibly earlier)";
        if (mark == ":") text += " (uncertain)";
        page.InfoRow("Epoch", text);
    }
    if (!IsBlank(g.Text(71, 4)))
        page.InfoRow("Year of outburst",
                     RecordText(g.Text(71, 4)) + (g.Text(76, 1) == ":" ? " (uncertain)" : ""));
    // The sign before the period (offset 77) and the one after it (offset 94) are separate fields,
    // so a period can be a limit and uncertain at the same time. The two remarks below depend on
    // the period as well and are not looked at when it is blank.
    const std::string period = Trim(g.Text(78, 16));
    if (!IsBlank(period)) {
        std::string text = RecordText(period);
        if (g.Text(77, 1) == ">") text = "greater than " + text;
        if (g.Text(77, 1) == "<") text = "less than " + text;
        text += " days";
        if (g.Text(94, 1) == ":") text += " (uncertain)";
        page.InfoRow("Period", text);
        if (g.Text(95, 1) == "N")
            page.InfoRow("Remark",
                         "The actual period is unknown. The value given is only a time interval between "
                         "two maxima [or minima] separated by an unknown number of cycles)");
        // Only a pair of brackets around the period marks a mean cycle; one bracket by itself
        // gives no remark.
        if (g.Text(77, 1) == "(" && g.Text(96, 1) == ")")
            page.InfoRow("Remark",
                         "The value given is a mean cycle value, not a regular or semiregular period.");
    }
    // The asterisk is a statement of its own and is tested first; the numeric duration is looked
    // at only without it.
    if (g.Text(101, 1) == "*") {
        page.InfoRow("Duration",
                     "The duration of the light constancy phase at minimum light (d) for this eclipsing "
                     "variable is equal to zero.");
    } else if (!IsBlank(g.Text(97, 3))) {
        page.InfoRow(
            "Duration",
            "Duration of light increase from minimum to maximum (M-m) for physical variables, or the "
            "duration of eclipse (D) for Algol-type stars: " +
                RecordText(Trim(g.Text(97, 3))) + "% of the period" +
                (g.Text(100, 1) == ":" ? " (uncertain)" : ""));
    }
    if (!IsBlank(g.Text(102, 17))) page.InfoRow("Spectrum", RecordText(Trim(g.Text(102, 17))));
    page.EndInfoTable();
    // Each class of the type, described.
    std::string token;
    // The loop runs one step past the end and supplies a separator there, so that the last class
    // is flushed like the others. "EA/RS" gives EA and then RS. Separators in a row leave an empty
    // token, which is skipped, and a colon that marks a doubtful class is dropped with them. A
    // class without a description gets no heading.
    for (size_t i = 0; i <= type.size(); ++i) {
        const char c = i < type.size() ? type[i] : '+';
        if (c == '+' || c == '/' || c == ':' || c == ' ') {
            if (!token.empty()) {
                std::string description;
                GetGcvsClassDescription(token, description);
                if (!description.empty()) {
                    page.Heading(4, "Variable class: " + RecordText(token));
                    // The description comes as markup already (escaped text, "<p>" between paragraphs).
                    page.Html(RecordText(description) + "\n");
                }
            }
            token.clear();
        } else {
            token += c;
        }
    }
    BackToTop(page);
}

// What a component reference of the Hipparcos record (astrometry, BT/VT or Hp) refers to.
std::string ComponentReference(char code, const char* star, const char* dash) {
    // The wording for '*' and '-' is passed in by the caller. Any other character is taken as a
    // component letter, so callers must rule out the blank and the NUL beforehand, as both calls
    // below do.
    if (code == '*') return star;
    if (code == '-') return dash;
    return StrFormat("component %c", code);
}

void HipparcosSection(CHtmlPage& page, const StarInfo& info) {
    const HipparcosRecord& h = info.Hipparcos;
    // The mask is applied after the shift, so it gives the width of the field: 3 is two bits, 7
    // three bits, 15 four bits. Most text tables below have an entry for each value their mask can
    // yield; where a table is shorter, the condition in front of it keeps the index in range. A
    // new field needs the same care.
    auto bits = [&h](int shift, uint32_t mask) { return (h.Flags1 >> shift) & mask; };
    auto bits2 = [&h](int shift, uint32_t mask) { return (h.Flags2 >> shift) & mask; };
    // Writes a value and its error together: neither row when both are missing, otherwise both,
    // with an empty text for the missing one. Both must share the same scale, which is 1000 for
    // the Tycho magnitudes.
    auto pair = [](CInfoSection& section, const char* label, const char* errorLabel, int16_t value,
                   int16_t error, double scale, const char* format) {
        if (value == -9999 && error == -9999) return;
        section.Row(label, value != -9999 ? StrFormat(format, value / scale) : std::string());
        section.Row(errorLabel, error != -9999 ? StrFormat(format, error / scale) : std::string());
    };
    Anchor(page, "hip");
    page.Heading(2, "Hipparcos catalogue");
    Credit(page, "The Hipparcos and Tycho Catalogues, ESA SP-1200, 1997");
    CInfoSection identifier(page, "Identifier and proximity");
    identifier.Row("Hipparcos number", StrFormat("HIP %1d", h.Hip));
    static const char* const kProximity[4] = {"None", "Another Hipparcos entry within 10 arcseconds",
                                              "Another Tycho entry within 10 arcseconds", ""};
    identifier.Row("Proximity flag", kProximity[bits(0, 3)]);
    identifier.End();

    CInfoSection descriptors(page, "Descriptors");
    if (h.VMagnitude != -9999) descriptors.Row("V magnitude", StrFormat("%.2lf", h.VMagnitude / 100.0));
    static const char* const kVariability[4] = {"", "Variable, amplitude below 0.06 magnitude",
                                                "Variable, amplitude 0.06 to 0.6 magnitude",
                                                "Variable, amplitude above 0.6 magnitude"};
    // Code 0 makes no statement about variability and gives no row. The same holds for many of the
    // coded fields below.
    if (bits(2, 3)) descriptors.Row("Variability", kVariability[bits(2, 3)]);
    static const char* const kVSource[4] = {"No data", "Ground-based photometry in or reduced to Johnson UBV",
                                            "Hipparcos Hp with colour information", "Tycho photometry"};
    // Code 0 says the record has no V: beside a V of its own it names no source, and the row is left
    // out rather than read as "no data" next to the value.
    if (bits(4, 3) != 0 || h.VMagnitude == -9999)
        descriptors.Row("Source of the V magnitude", kVSource[bits(4, 3)]);
    descriptors.End();

    CInfoSection astrometry(page, "Astrometric data (ICRS, J1991.25)");
    {
        // Milliarcseconds become degrees and then, divided by 15, hours of RA. The reduction by 24
        // again catches a rounding up to a full circle.
        const Sexagesimal r = SplitSexagesimal(h.RA / 3600000.0 / 15.0, 4, SexagesimalRule::RoundThenSplit);
        astrometry.Row("RA", StrFormat("%02dh %02dm %07.4fs", r.Whole % 24, r.Minutes, r.Seconds));
        const Sexagesimal d = SplitSexagesimal(h.Dec / 3600000.0, 3, SexagesimalRule::RoundThenSplit);
        astrometry.Row("Dec", StrFormat("%c%1d\u00b0%1d' %06.3f\"", h.Dec < 0 ? '-' : '+', d.Whole, d.Minutes,
                                        d.Seconds));
    }
    // A blank or a NUL means that the position needs no remark, as both can stand for an unset
    // character field.
    if (h.PositionReference != ' ' && h.PositionReference != '\0')
        astrometry.Row("Remark", h.PositionReference == '*'
                                     ? "The position refers to the optical centre of the system"
                                 : h.PositionReference == '+'
                                     ? "The position refers to the centre of mass of the system"
                                     : StrFormat("The position refers to component %c", h.PositionReference));
    // These errors are unsigned counts of 0.00001 arcsecond, a hundred times finer than the
    // parallax and the motions in milliarcseconds: 87 prints as 0.00087. All 16 bits set (0xFFFF)
    // means unknown and must be tested before the call, or it would print as 0.65535.
    auto arcsec = [](uint16_t e) { return StrFormat("%.5lf arcseconds", e * 1e-5); };
    if (h.ErrorRA != 0xFFFF) astrometry.Row("Standard error in RA", arcsec(h.ErrorRA));
    if (h.ErrorDec != 0xFFFF) astrometry.Row("Standard error in Dec", arcsec(h.ErrorDec));
    if (h.Parallax != -9999)
        astrometry.Row("Trigonometric parallax", StrFormat("%.5lf arcseconds", h.Parallax / 1000.0));
    if (h.ErrorParallax != 0xFFFF) astrometry.Row("Standard error of the parallax", arcsec(h.ErrorParallax));
    // The errors of the motion are shown only together with the motion itself; if both components
    // are zero, all four rows are left out.
    if (h.PmRA != 0 || h.PmDec != 0) {
        // mu_alpha x cos Dec, as the catalogue gives it.
        astrometry.Row("Proper motion in RA \u00d7 cos Dec",
                       StrFormat("%+.5lf arcseconds per year", h.PmRA / 1000.0));
        if (h.ErrorPmRA != 0xFFFF)
            astrometry.Row("Standard error of the proper motion in RA",
                           StrFormat("%.5lf arcseconds per year", h.ErrorPmRA * 1e-5));
        astrometry.Row("Proper motion in Dec", StrFormat("%+.5lf arcseconds per year", h.PmDec / 1000.0));
        if (h.ErrorPmDec != 0xFFFF)
            astrometry.Row("Standard error of the proper motion in Dec",
                           StrFormat("%.5lf arcseconds per year", h.ErrorPmDec * 1e-5));
    }
    // The velocity is taken from the star's Tycho-2 record, so it appears in this section only
    // when that record was filled too.
    if (info.HasTycho && info.Tycho2Entry.RadialVelocity != 0)
        astrometry.Row("Radial velocity", StrFormat("%+.1lf km/sec", info.Tycho2Entry.RadialVelocity / 10.0));
    if (h.RejectedPercent != -1) astrometry.Row("Rejected data (F1)", StrFormat("%1d%%", h.RejectedPercent));
    if (h.GoodnessOfFit != -9999)
        astrometry.Row("Goodness of fit (F2)", StrFormat("%.2lf", h.GoodnessOfFit / 100.0));
    astrometry.End();

    CInfoSection tycho(page, "Tycho photometry and colour indices");
    pair(tycho, "BT magnitude", "Standard error of BT", h.BT, h.ErrorBT, 1000.0, "%.3lf");
    pair(tycho, "VT magnitude", "Standard error of VT", h.VT, h.ErrorVT, 1000.0, "%.3lf");
    if (h.TychoReference != ' ' && h.TychoReference != '\0')
        tycho.Row("Remark", "BT and VT refer to " +
                                ComponentReference(h.TychoReference, "all components of the system",
                                                   "a triple or quadruple system of a single pointing"));
    if (h.BV != -9999) tycho.Row("Johnson B-V", StrFormat("%.3lf", h.BV / 1000.0));
    if (h.ErrorBV != -9999) tycho.Row("Standard error of B-V", StrFormat("%.3lf", h.ErrorBV / 1000.0));
    static const char* const kBVSource[4] = {"No data", "Ground-based", "From Tycho BT-VT", ""};
    if (bits(6, 3)) tycho.Row("Source of B-V", kBVSource[bits(6, 3)]);
    if (h.VI != -9999) tycho.Row("Cousins V-I", StrFormat("%.2lf", h.VI / 100.0));
    if (h.ErrorVI != -9999) tycho.Row("Standard error of V-I", StrFormat("%.2lf", h.ErrorVI / 100.0));
    if (h.VIMethod != ' ' && h.VIMethod != '\0')
        tycho.Row("Source of V-I", StrFormat("Method %c", h.VIMethod));
    if (h.Flags1 & (1u << 8))
        tycho.Row("Remark", "The photometry refers to the combined light of the system");
    tycho.End();

    CInfoSection photometry(page, "Main-mission photometry");
    // Hp and its error are used as they are, in magnitudes, while the scatter below is stored in
    // thousandths. The lack of a divisor here is intended.
    if (h.Hp != -9999) photometry.Row("Median Hp magnitude", StrFormat("%.4lf", h.Hp));
    if (h.ErrorHp != -9999) photometry.Row("Standard error of Hp", StrFormat("%.4f", h.ErrorHp));
    if (h.ScatterHp != -9999) photometry.Row("Scatter of Hp", StrFormat("%.3f", h.ScatterHp / 1000.0));
    if (h.ObservationsHp != -9999)
        photometry.Row("Number of Hp observations", StrFormat("%1d", h.ObservationsHp));
    if (h.HpReference != ' ' && h.HpReference != '\0')
        photometry.Row("Remark", "Hp refers to " +
                                     ComponentReference(h.HpReference, "all components of the system",
                                                        "a triple or quadruple system of a single pointing"));
    photometry.End();

    CInfoSection variability(page, "Main-mission variability");
    // As with the photometry pairs, one known extreme is enough for both rows, and the other then
    // stays empty.
    if (h.HpMaximum != -9999 || h.HpMinimum != -9999) {
        variability.Row("Hp at maximum",
                        h.HpMaximum != -9999 ? StrFormat("%.2f (5 %%)", h.HpMaximum / 100.0) : std::string());
        variability.Row("Hp at minimum", h.HpMinimum != -9999 ? StrFormat("%.2f (95 %%)", h.HpMinimum / 100.0)
                                                              : std::string());
    }
    if (h.VariabilityPeriod != -9999)
        variability.Row("Variability period", StrFormat("%.2f days", h.VariabilityPeriod));
    // The record's codes: 0 constant, 1..6 the kinds of variability, 7 no statement (no row).
    static const char* const kVariabilityType[7] = {"Constant",
                                                    "Duplicity-induced variability",
                                                    "Possibly micro-variable, amplitude below 0.03 mag",
                                                    "Periodic variable",
                                                    "Variable with a revised colour index",
                                                    "Unsolved variable",
                                                    "Variable that could not be classified"};
    // The test for 7 also guards the index: the field can hold 0..7 but the table has only seven
    // entries. Code 0 is a real statement here, constant, and does get its row.
    if (bits(9, 7) != 7) variability.Row("Variability type", kVariabilityType[bits(9, 7)]);
    static const char* const kVariabilityAnnex[4] = {"", "The star is in the annex of periodic variables",
                                                     "The star is in the annex of unsolved variables", ""};
    if (bits(12, 3) == 1 || bits(12, 3) == 2) variability.Row("Remark", kVariabilityAnnex[bits(12, 3)]);
    static const char* const kLightCurve[4] = {"", "A folded light curve is given in part A of the annex",
                                               "An unfolded light curve is given in part B of the annex",
                                               "The light curve is given in part C of the annex"};
    if (bits(14, 3)) variability.Row("Remark", kLightCurve[bits(14, 3)]);
    variability.End();

    CInfoSection misc(page, "Miscellaneous data");
    // The format puts the five digits of RA directly before the signed four digits of Dec, both
    // with leading zeros: 6451 and -1643 give "06451-1643", and a Dec of 52 gives "+0052".
    if (h.CcdmRA != -1) misc.Row("CCDM identifier", StrFormat("%05d%+05d", h.CcdmRA, h.CcdmDec));
    static const char* const kMultiplicity[4] = {"", "Newly resolved by Hipparcos",
                                                 "Previously known (input catalogue annex 1)",
                                                 "Previously known from later catalogues"};
    if (bits(16, 3)) misc.Row("Multiplicity history", kMultiplicity[bits(16, 3)]);
    if (bits(18, 3)) misc.Row("Number of separate catalogue entries", StrFormat("%1u", bits(18, 3)));
    if (bits(20, 7)) misc.Row("Number of components", StrFormat("%1u", bits(20, 7)));
    static const char* const kAnnexPart[8] = {"",
                                              "component solutions",
                                              "acceleration terms",
                                              "orbital solutions",
                                              "variability-induced movers",
                                              "stochastic solutions",
                                              "",
                                              ""};
    if (bits(23, 7) >= 1 && bits(23, 7) <= 5)
        misc.Row("Remark", std::string("The system is in the double and multiple systems annex, part ") +
                               kAnnexPart[bits(23, 7)]);
    static const char* const kAstrometricSource[8] = {
        "", "Fixed", "Independent", "Linear, secondary target", "Primary target", "Single-star merging",
        "", ""};
    if (bits(26, 7) >= 1 && bits(26, 7) <= 5)
        misc.Row("Source of the astrometric data", kAstrometricSource[bits(26, 7)]);
    static const char* const kQuality[8] = {
        "",
        "Reliable",
        "Fair",
        "Partly reliable",
        "Uncertain",
        "Possibly not a single star although no double or multiple solution "
        "was found",
        "",
        ""};
    if (bits(29, 7)) misc.Row("Solution quality", kQuality[bits(29, 7)]);
    // One known component letter is enough for the row, which prints both characters side by side.
    if ((h.ReferenceComponent != ' ' && h.ReferenceComponent != '\0') ||
        (h.OtherComponent != ' ' && h.OtherComponent != '\0'))
        misc.Row("Component designations", StrFormat("%c%c", h.ReferenceComponent, h.OtherComponent));
    if (h.PositionAngle != -9999) misc.Row("Position angle", StrFormat("%1d\u00b0", h.PositionAngle));
    if (h.Separation != -9999) misc.Row("Separation", StrFormat("%.2f arcseconds", h.Separation / 100.0));
    if (h.ErrorSeparation != -9999)
        misc.Row("Standard error of the separation", StrFormat("%.2f arcseconds", h.ErrorSeparation / 100.0));
    if (h.MagnitudeDifference != -9999)
        misc.Row("Magnitude difference", StrFormat("%.2f mag", h.MagnitudeDifference / 100.0));
    if (h.ErrorMagnitudeDifference != -9999)
        misc.Row("Standard error of the magnitude difference",
                 StrFormat("%.2f mag", h.ErrorMagnitudeDifference / 100.0));
    // From here on the fields come from the second flag word: bit 0 the survey, bits 1 and 2 the
    // chart, bits 3 to 5 the printed notes, bits 6 to 9 the source of the spectral type.
    if (h.Flags2 & 1) misc.Row("Remark", "Survey star");
    static const char* const kChart[4] = {"", "From the sky survey scans", "From the guide-star catalogue",
                                          ""};
    if (bits2(1, 3) == 1 || bits2(1, 3) == 2) misc.Row("Identification chart", kChart[bits2(1, 3)]);
    {
        std::string notes;
        static const char* const kNotes[3] = {"double and multiple systems", "general", "photometric"};
        // Any mix of the three note bits can be set, and the texts are joined by commas. With the
        // first and the last bit set, the row reads "double and multiple systems, photometric".
        for (int k = 0; k < 3; ++k)
            if (bits2(3 + k, 1)) notes += (notes.empty() ? "" : ", ") + std::string(kNotes[k]);
        if (!notes.empty()) misc.Row("Printed notes", notes);
    }
    // The prefix depends on the range of the number: up to 225300 it is HD, up to 272150 HDE,
    // above that HDEC. The higher limit is tested first, since such a number also exceeds the
    // lower one.
    if (h.Hd != -1)
        misc.Row("HD number",
                 StrFormat(h.Hd > 272150 ? "HDEC %1d" : (h.Hd > 225300 ? "HDE %1d" : "HD %1d"), h.Hd));
    for (const std::string& dm : HipparcosDurchmusterungNames(h))
        misc.Row("DM number", dm);
    if (h.VIReduction != -9999)
        misc.Row("V-I used for the reductions", StrFormat("%.2f", h.VIReduction / 100.0));
    if (!IsBlank(h.SpectralType)) misc.Row("Spectral type", RecordText(h.SpectralType));
    static const char* const kSpectralSource[9] = {"",
                                                   "Michigan spectral survey, volume 1",
                                                   "Michigan spectral survey, volume 2",
                                                   "Michigan spectral survey, volume 3",
                                                   "Michigan spectral survey, volume 4",
                                                   "Updated after the input catalogue",
                                                   "GCVS",
                                                   "SIMBAD",
                                                   "Miscellaneous"};
    // Four bits can hold up to 15 while the table ends at 8, so the upper bound is needed for the
    // index as well as for the meaning.
    if (bits2(6, 15) >= 1 && bits2(6, 15) <= 8)
        misc.Row("Source of the spectral type", kSpectralSource[bits2(6, 15)]);
    misc.End();
    BackToTop(page);
}

std::string RemarkCategoryLabel(const std::string& code) {
    static const struct {
        const char* code;
        const char* label;
    } kCategories[] = {{"N: ", "Name"},
                       {"C: ", "Colour"},
                       {"S: ", "Spectrum"},
                       {"VAR", "Variability"},
                       {"SB:", "Spectroscopic binary"},
                       {"RV:", "Radial and/or rotational velocity"},
                       {"D: ", "Double or multiple star"},
                       {"DYN", "Dynamical parallax"},
                       {"R: ", "Stellar radius or diameter"},
                       {"P: ", "Polarization"},
                       {"G: ", "Group membership"},
                       {"M: ", "Miscellaneous"}};
    // The codes are compared as exactly three characters, padding blanks included, so the caller
    // must pass the field untrimmed. An unlisted code is shown as it stands.
    for (const auto& c : kCategories)
        if (code == c.code) return c.label;
    return RecordText(Trim(code));
}

// The bright-star catalogue's double and multiple star codes, with the source each stands for.
std::string DoubleStarCodeText(const std::string& code) {
    static const struct {
        char code;
        const char* meaning;
    } kCodes[] = {{'A', "astrometric binary"},
                  {'D', "duplicity discovered by occultation"},
                  {'I', "Innes, Southern Double Star Catalogue (1927)"},
                  {'R', "Rossiter, Michigan Publ. 9, 1955"},
                  {'S', "duplicity discovered by speckle interferometry"},
                  {'W', "Worley (1978) update of the IDS"}};
    // Only a code of one character is looked up. A blank or unknown one comes back unchanged,
    // without an explanation.
    for (const auto& c : kCodes)
        if (code.size() == 1 && code[0] == c.code) return code + " (" + c.meaning + ")";
    return code;
}

// The reference of an infrared source by its code.
std::string InfraredReferenceText(const std::string& code) {
    // Just two codes have a text of their own; every other one, the blank included, falls to the
    // general catalogue. BrightStarSection asks only when the record marks an infrared source.
    if (code == "'") return "Engles et al. 1982";
    if (code == ":") return "Uncertain identification";
    return "NASA merged Infrared Catalogue, Schmitz et al. 1978";
}

void BrightStarSection(CHtmlPage& page, const StarInfo& info) {
    const std::string& r = info.Bsc5Record;
    // Cuts a field by its offset from 0 and its width. A record too short for the field gives an
    // empty text, which IsBlank treats like a blank field, so a truncated record loses rows and
    // does not make substr throw.
    auto f = [&r](size_t offset, size_t width) {
        return offset + width <= r.size() ? RecordText(r.substr(offset, width)) : std::string();
    };
    Anchor(page, "bsc");
    page.Heading(2, "Bright Star Catalogue");
    Credit(page, "The Bright Star Catalogue, 5th revised edition");
    BeginInfoSection(page, "Identification and position");
    // A row is left out when all its fields are blank: the catalogue has no value for it (a
    // record need not carry every position, and units alone would say nothing).
    auto fieldsRow = [&page](const char* label, std::initializer_list<std::string> fields,
                             std::initializer_list<const char*> units) {
        bool any = false;
        std::string value;
        // The units are walked in step with the fields and without an end check, so both lists
        // must have the same length. The value is assembled in any case and written only when at
        // least one field holds something.
        auto unit = units.begin();
        for (const std::string& field : fields) {
            any = any || !IsBlank(field);
            value += field + *unit++;
        }
        if (any) page.InfoRow(label, value);
    };
    page.InfoRow("Number", "HR " + Trim(f(0, 4)));
    fieldsRow("RA (J2000.0)", {f(75, 2), f(77, 2), f(79, 4)}, {"h ", "m ", "s"});
    fieldsRow("Dec (J2000.0)", {f(83, 3), f(86, 2), f(88, 2)}, {"\u00b0 ", "' ", "\""});
    fieldsRow("RA (B1900.0)", {f(60, 2), f(62, 2), f(64, 4)}, {"h ", "m ", "s"});
    fieldsRow("Dec (B1900.0)", {f(68, 3), f(71, 2), f(73, 2)}, {"\u00b0 ", "' ", "\""});
    fieldsRow("Galactic longitude", {f(90, 6)}, {"\u00b0"});
    fieldsRow("Galactic latitude", {f(96, 6)}, {"\u00b0"});
    page.EndInfoTable();
    BeginInfoSection(page, "Magnitudes and spectrum");
    {
        const std::string code = f(107, 1);
        // Anything but H or R, a blank included, is described as a V of the Johnson system.
        page.InfoRow("V magnitude", f(102, 5) + (code == "H"   ? " (original HR magnitude)"
                                                 : code == "R" ? " (HR magnitude reduced to UBV)"
                                                               : " (V in the Johnson UBV system)"));
    }
    if (!IsBlank(f(109, 6))) page.InfoRow("Johnson B-V", f(109, 6));
    if (!IsBlank(f(115, 6))) page.InfoRow("Johnson U-B", f(115, 6));
    if (!IsBlank(f(121, 6))) {
        const std::string code = f(126, 1);
        // A blank code has a meaning of its own here, the Johnson system, so it is compared
        // untrimmed. An unknown code is shown itself.
        std::string note = code == " "   ? "Johnson system"
                           : code == "C" ? "Cousins (near the Kron system)"
                           : code == "E" ? "Eggen (Kron system)"
                                         : code;
        page.InfoRow("R-I", f(121, 6) + " (" + note + ")");
    }
    if (!IsBlank(f(127, 20)))
        page.InfoRow("Spectral type", Trim(f(127, 20)) + (IsBlank(f(147, 1)) ? "" : " (" + f(147, 1) + ")"));
    page.EndInfoTable();
    if (!IsBlank(f(148, 6)) || !IsBlank(f(154, 6))) {
        BeginInfoSection(page, "Annual proper motion (FK5 system, J2000.0)");
        fieldsRow("RA", {f(148, 6)}, {"\""});
        fieldsRow("Dec", {f(154, 6)}, {"\""});
        page.EndInfoTable();
    }
    CInfoSection motion(page, "Parallax and radial velocity");
    if (!IsBlank(f(161, 5)))
        motion.Row(f(160, 1) == "D" ? "Dynamical parallax" : "Trigonometric parallax", f(161, 5) + "\"");
    if (!IsBlank(f(166, 4))) motion.Row("Heliocentric radial velocity", f(166, 4) + " km/sec");
    if (!IsBlank(f(170, 4))) {
        // Each code up to the first blank; "SB" is one code of two characters.
        const std::string codes = f(170, 4);
        std::string remark;
        for (size_t k = 0; k < codes.size() && codes[k] != ' '; ++k) {
            if (!remark.empty()) remark += "; ";
            // "SB" is tested before the single letters, and the extra step skips its B. "SB1O"
            // gives "spectroscopic binary; single-lined spectrum; orbital data available".
            if (codes.compare(k, 2, "SB") == 0) {
                remark += "spectroscopic binary";
                ++k;
                continue;
            }
            switch (codes[k]) {
                case 'V':
                    remark += "variable radial velocity";
                    break;
                case '?':
                    remark += "uncertain";
                    break;
                case '1':
                    remark += "single-lined spectrum";
                    break;
                case '2':
                    remark += "double-lined spectrum";
                    break;
                case 'O':
                    remark += "orbital data available";
                    break;
                default:
                    remark += std::string(1, codes[k]);
                    break;
            }
        }
        motion.Row("Radial velocity remark", remark);
    }
    if (!IsBlank(f(176, 3))) {
        // The two columns before the velocity hold a limit sign, which goes directly in front of
        // the number. When they are blank nothing is added, so no stray blanks are printed.
        std::string limits = IsBlank(f(174, 2)) ? std::string() : f(174, 2);
        motion.Row("Rotational velocity (v sin i)",
                   limits + f(176, 3) + " km/sec" + (f(179, 1) == ":" ? " uncertain" : ""));
    }
    motion.End();
    // The eight columns from 43 cover the code, the ADS number and the component letters together,
    // so the section opens when any of the three is filled.
    if (!IsBlank(f(43, 8))) {
        BeginInfoSection(page, "Double and multiple star information");
        page.InfoRow("Double-star code", DoubleStarCodeText(f(43, 1)));
        if (!IsBlank(f(44, 5))) page.InfoRow("ADS number", "ADS " + Trim(f(44, 5)));
        if (!IsBlank(f(49, 2))) page.InfoRow("Components", f(49, 2));
        page.EndInfoTable();
    }
    // The component letters decide alone whether the section is written; the other values are then
    // shown as they stand, even when blank.
    if (!IsBlank(f(190, 4))) {
        BeginInfoSection(page, "Component data");
        page.InfoRow("Components", f(190, 4));
        page.InfoRow("Magnitude difference", f(180, 4));
        page.InfoRow("Separation", f(184, 6) + "\"");
        page.InfoRow("Number of components known", f(194, 2));
        page.EndInfoTable();
    }
    CInfoSection crossReferences(page, "Cross references");
    if (!IsBlank(f(51, 9))) crossReferences.Row("Variable star name", Trim(f(51, 9)));
    if (!IsBlank(f(14, 11))) crossReferences.Row("DM designation", Trim(f(14, 11)));
    if (!IsBlank(f(25, 6))) crossReferences.Row("HD number", "HD " + Trim(f(25, 6)));
    if (!IsBlank(f(31, 6))) crossReferences.Row("SAO number", "SAO " + Trim(f(31, 6)));
    if (!IsBlank(f(37, 4))) crossReferences.Row("FK5 number", Trim(f(37, 4)));
    if (f(41, 1) == "I") crossReferences.Row("Infrared source", InfraredReferenceText(f(42, 1)));
    crossReferences.End();
    if (info.Bsc5RemarkCount > 0 && !info.Bsc5Remarks.empty()) {
        page.Heading(3, "Remarks");
        std::string previous;
        bool firstLine = true;
        // The remarks are lines of 134 bytes one after the other. The condition makes sure that a
        // line has at least 12 bytes, because the category is cut at 7..9 and the text starts at
        // 12; a last line shorter than 134 is taken as far as it goes.
        for (size_t at = 0; at + 12 <= info.Bsc5Remarks.size(); at += 134) {
            const std::string line =
                info.Bsc5Remarks.substr(at, std::min<size_t>(134, info.Bsc5Remarks.size() - at));
            const std::string category = line.substr(7, 3);
            // Lines of the same category run on as one paragraph, joined by a blank; a change of
            // category starts a new line with its label in italics. The remembered category starts
            // out empty, so the first line always gets a label, and firstLine keeps a break from
            // being put before it.
            if (category != previous) {
                page.Html("<i>");
                if (!firstLine) page.Html("<br>\n");
                page.Html(HtmlEscape(RemarkCategoryLabel(category)) + ": </i>");
            } else {
                page.Html(" ");
            }
            // The line ends in blanks and its line break.
            std::string text = line.substr(12);
            while (!text.empty() &&
                   (text.back() == ' ' || text.back() == '\r' || text.back() == '\n' || text.back() == '\0'))
                text.pop_back();
            page.Html(HtmlEscape(RecordText(text)));
            previous = category;
            firstLine = false;
        }
        page.Html("\n");
    }
    BackToTop(page);
}

}  // namespace

// The brightest magnitude x 100, or 9999 when the field has no number. Unlike GcvsRecordMagnitude
// it does not fall back on the field at offset 45, so the two can differ for the same star. "9.60"
// gives 960.
int16_t GcvsSummaryMagnitude(const GcvsRecord& record) {
    double value = 0;
    if (!TextNumber(record.Text(36, 7), value)) return 9999;
    return static_cast<int16_t>(std::lround(value * 100));
}

StarSummary ComputeStarSummary(const StarInfo& info) {
    StarSummary s;
    double v = 0;
    bool knownV = false;
    // Follows the source order of SummarySection. A GCVS star sets its magnitude directly and
    // leaves knownV false, because a magnitude at maximum light is no basis for a luminosity.
    if (info.GcvsFound) {
        s.Magnitude = GcvsSummaryMagnitude(info.Gcvs);
    } else if (info.HasHipparcos && info.Hipparcos.VMagnitude != -9999) {
        v = info.Hipparcos.VMagnitude / 100.0;
        knownV = true;
    } else if (info.HasTycho) {
        v = info.Tycho2Entry.Magnitude / 100.0;
        knownV = true;
    } else if (info.Kind == kStarKindGsc && !info.GscEntries.empty()) {
        v = info.GscEntries.front().Magnitude / 100.0;
        knownV = true;
    }
    // Back to hundredths by rounding and not by cutting: a value such as 4.35 may be held slightly
    // below itself, and a plain cast would then lose a hundredth.
    if (knownV) s.Magnitude = static_cast<int16_t>(std::lround(v * 100));
    // The parallax in milliarcseconds and its error in arcseconds (negative: unknown).
    double p = 0, error = -1;
    // With a Hipparcos record present the Tycho-2 parallax is not consulted, even if Hipparcos has
    // none: p then stays 0 and no distance is given. The two errors are stored in different units
    // and both become arcseconds here.
    if (info.HasHipparcos) {
        if (info.Hipparcos.Parallax != -9999) p = info.Hipparcos.Parallax;
        if (info.Hipparcos.ErrorParallax != 0xFFFF) error = info.Hipparcos.ErrorParallax * 1e-5;
    } else if (info.HasTycho) {
        p = info.Tycho2Entry.Parallax;
        if (info.Tycho2Entry.ParallaxError != 0) error = info.Tycho2Entry.ParallaxError / 1000.0;
    }
    // A variable's summary gives its magnitudes from the GCVS and neither distance nor luminosity.
    if (p > 0 && std::isfinite(p) && !info.GcvsFound) {
        s.HasDistance = true;
        // A parallax of p milliarcseconds is 1000 / p parsecs of 3.2616 light years each: 100
        // gives 32.616 light years.
        s.DistanceLy = 3261.6 / p;
        // The error is the step from the distance to the nearer one that a parallax larger by its
        // error would give. For p = 100 and an error of 0.001 arcsecond that is 32.616 - 3.2616 /
        // 0.101, about 0.32 light years. The division by 1000 brings p to arcseconds to match the
        // error.
        if (error >= 0) s.DistanceErrorLy = s.DistanceLy - 3.2616 / (error + p / 1000.0);
        if (knownV) {
            // A star can have a distance and no luminosity, when no magnitude is known. The error
            // is the gain in luminosity when the same brightness is placed farther away by the
            // distance error, so it does not come out negative.
            s.HasLuminosity = true;
            s.Luminosity = LuminosityOf(v, s.DistanceLy);
            if (s.DistanceErrorLy >= 0)
                s.LuminosityError = LuminosityOf(v, s.DistanceLy + s.DistanceErrorLy) - s.Luminosity;
        }
    }
    return s;
}

// The info must be filled already; nothing is looked up in the star lists here. names and
// summaryMagnitude are results for the caller, and both are overwritten whatever they held.
void WriteStarInfoPage(CHtmlPage& page, const StarInfo& info, const InfoPageInputs& in,
                       std::vector<std::string>& names, int16_t& summaryMagnitude) {
    page.Html("<a name=\"top\"></a>\n");
    WriteInfoHeading(page, in.Name);
    WritePictureLink(page, in, true);
    // Computed once, ahead of the summary, so that the magnitude handed back and the distance and
    // luminosity on the page come from the same run.
    const StarSummary summary = ComputeStarSummary(info);
    summaryMagnitude = summary.Magnitude;
    SummarySection(page, info, in, summary);
    DesignationsSection(page, info, names);
    page.Heading(2, "Chart numbers in printed atlases");
    // The place handed over is the apparent one of date, in degrees, so the Julian date it belongs
    // to goes with it.
    WriteAtlasReferences(info.RA / kCentiArcsecPerDegree, info.Dec / kCentiArcsecPerDegree, info.JulianDate,
                         page);

    // These conditions serve the link list as well as the sections below. They also hold the
    // precondition of WdsSection and OrbitSection, which read the first element of their list at
    // once.
    const bool bsc = !info.Bsc5Record.empty(), hip = info.HasHipparcos, tycho = info.Kind == kStarKindTycho,
               gsc = info.Kind == kStarKindGsc, wds = !info.WdsRecords.empty(),
               orbit = !info.BinaryOrbits.empty(), gcvs = info.GcvsFound != 0, notes = !in.NoteText.empty();
    page.Html("<p>\n");
    auto link = [&page](bool shown, const char* anchor, const char* text) {
        // The anchor texts passed below must match the names that the section writers give to
        // Anchor.
        if (shown) page.Html(StrFormat("<a href=\"#%s\">%s</a><br>\n", anchor, text));
    };
    link(bsc, "bsc", "Show the bright-star catalogue record");
    link(hip, "hip", "Show the Hipparcos record");
    link(tycho, "tycho", "Show the Tycho-2 catalogue record");
    link(gsc, "gsc", "Show the guide-star catalogue record");
    link(wds, "wds", "Show the WDS record");
    link(orbit, "orbit", "Show the binary orbit record");
    link(gcvs, "gcvs", "Show the GCVS record");
    link(notes, "notes", "Show the user notes");

    if (bsc) BrightStarSection(page, info);
    if (hip) HipparcosSection(page, info);
    if (tycho && info.HasTycho) TychoSection(page, info);
    if (gsc) GscSection(page, info);
    if (wds) WdsSection(page, info);
    if (orbit) OrbitSection(page, info);
    if (gcvs) GcvsSection(page, info);
    // The notes are the only section whose anchor and closing link are written here; the catalogue
    // sections write their own.
    if (notes) {
        Anchor(page, "notes");
        WriteNotesSection(page, in.NoteText);
        BackToTop(page);
    }
}
