// The stars as objects: what is under the cursor and what its tooltip says, the designation of a
// star named by its StarObjectId, its plane position and apparent place, the catalogue levels
// dialog's rows, and the rows of the star lists.
#include "AstroHelpers.h"
#include "CatalogStrings.h"
#include "ChartCoreStrings.h"
#include "Constellation.h"
#include "DeviceMetrics.h"
#include "Format.h"
#include "GcvsCatalog.h"
#include "GscCatalog.h"
#include "SphericalMath.h"
#include "StarCatalog.h"
#include "StarCrossIndex.h"
#include "StarLayer.h"
#include "TextHelpers.h"
#include "WdsCatalog.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <numeric>

namespace {
// Answers questions about a star from its integer object id. Ids below kGscObjectBase index the
// catalogue's VisibleStars, those from kGscObjectBase on index GscStars, and those from
// kVariableObjectBase on index VariableStars, so the methods test the highest base first. HitTest
// makes such ids from the projected points, has GetStarDesignation name them and sorts the hits;
// GetTooltipText then works from a finished hit. The point arrays run parallel to the catalogue
// lists, so an id holds good only while its list keeps its order. Magnitudes in the lists and in
// MagLimit are whole hundredths, 245 for 2.45.
constexpr double kEpochJ2000 = 2451545.0;

// The J2000 place of a star as its name, "star at 5h35m17s -5°23'28"" (the degree sign in
// Windows-1252), rounded to whole seconds of time and of arc: at most 29 characters.
std::string StarPlaceDesignation(double raDeg, double decDeg) {
    // The inner fmod keeps the sign of its argument, so 360 is added and a second fmod brings the
    // angle into 0 to 360. One degree is 240 seconds of time: 83.8208 gives 20117, or 5h35m17s.
    // The final modulo catches rounding up to a full day: 359.999 gives 86400, which must read
    // 0h00m00s and not 24h.
    const long long seconds = std::llround(std::fmod(std::fmod(raDeg, 360.0) + 360.0, 360.0) * 240.0) % 86400;
    const long long arc = std::llround(std::fabs(decDeg) * 3600.0);
    // The sign is kept apart from the digits because a declination between 0 and -1 degree has no
    // negative degree number to carry it. One that rounds to zero, such as -0.0001 (0.36 seconds
    // of arc), is shown with a plus.
    const char sign = decDeg < 0 && arc > 0 ? '-' : '+';
    return StrFormat("star at %1dh%02dm%02ds %c%1d\xB0%02d'%02d\"", static_cast<int>(seconds / 3600),
                     static_cast<int>(seconds / 60 % 60), static_cast<int>(seconds % 60), sign,
                     static_cast<int>(arc / 3600), static_cast<int>(arc / 60 % 60),
                     static_cast<int>(arc % 60));
}

// A visible star's Tycho-2 designation, from its record when the catalogue is open.
std::string TycDesignationOf(const VisibleStar& star) {
    // Without a record, the Tycho numbers held in the visible star serve instead. A third number
    // of 0 marks a star without such numbers, which is then named by its place, converted from
    // radians to degrees.
    Tycho2Record record;
    if (GetTycho2Record(star.RecordIndex, record)) return TycDesignation(record, star.RecordIndex);
    if (star.Tyc3 != 0) return StrFormat("TYC %1d-%1d-%1d", star.Tyc1, star.Tyc2, star.Tyc3);
    return StarPlaceDesignation(star.RA / sphere::kDegToRad, star.Dec / sphere::kDegToRad);
}

// Shortens a designation to the width of the list rows. The length is counted in bytes, and
// shorter text passes through unchanged.
std::string Cut(std::string text) {
    if (text.size() > kListDesignationLength) text.resize(kListDesignationLength);
    return text;
}

// The Bayer or Flamsteed designation of a label: "61 Cygni", "alpha Andromedae", "alpha2 Cap".
std::string LabelText(uint8_t letter, uint8_t superscript, uint8_t flamsteed, uint8_t constellation,
                      bool abbreviated) {
    // The constellation number is not checked here, so callers must first make sure that it is
    // below kConstellationCount.
    const char* con =
        abbreviated ? ConstellationAbbreviation(constellation) : ConstellationGenitive(constellation);
    // A letter outside the Greek table, such as the 255 callers start with, means that there is no
    // Bayer letter, and the Flamsteed number is used. When a star has both, the letter wins.
    if (letter >= kGreekLetterCount) return StrFormat("%1d %s", flamsteed, con);
    if (superscript != 0) return StrFormat("%s%1d %s", GreekLetterNames[letter], superscript, con);
    return StrFormat("%s %s", GreekLetterNames[letter], con);
}

// A GCVS magnitude field as a magnitude, or 9999 when it holds none.
float GcvsMagnitude(const GcvsRecord& record, size_t offset, size_t width) {
    double value = 0;
    return GcvsMagnitudeValue(record.Text(offset, width), value) ? static_cast<float>(value)
                                                                 : kUnknownMagnitude;
}

// Fixed-width catalogue fields may be padded with blanks or zero bytes; both are removed, so an
// all-padding field becomes empty and can be tested with empty().
std::string TrimRight(std::string text) {
    while (!text.empty() && (text.back() == ' ' || text.back() == '\0'))
        text.pop_back();
    return text;
}

// Tells whether an id names an existing entry of VisibleStars. The sign is tested before the cast,
// as a negative id would turn into a huge size_t.
bool ValidId(const std::vector<VisibleStar>& stars, int id) {
    return id >= 0 && id < kGscObjectBase && static_cast<size_t>(id) < stars.size();
}
}  // namespace

// Names a record by its Tycho numbers, else by its Hipparcos number, else by its place. A third
// Tycho number of 0 means the record has none. A negative recordIndex is allowed and skips the
// Hipparcos lookup. The record's RA and Dec are in milliarcseconds, so dividing by 3600000 gives
// degrees.
std::string TycDesignation(const Tycho2Record& record, int recordIndex) {
    if (record.Tyc3() != 0) return StrFormat("TYC %1d-%1d-%1d", record.Tyc1, record.Tyc2, record.Tyc3());
    const int hip = recordIndex >= 0 ? LookupHipNumber(recordIndex) : -1;
    if (hip > 0) return StrFormat("HIP %1d", hip);
    return StarPlaceDesignation(record.RA / 3600000.0, record.Dec / 3600000.0);
}

// Decides whether a GSC entry counts as shown under the present settings. The duplicate test
// relies on kGscAlsoTycho already being set in the entry's flags. Entries with a class other than
// 0 pass only when StarGSCShowAllObjects is on.
bool CStarLayer::ShowsGscEntry(const GscListEntry& entry) const {
    if (GSCHideTycho == 1 && (entry.Flags & kGscAlsoTycho)) return false;
    if (StarGSCShowAllObjects == 0 && entry.Class != 0) return false;
    return entry.Magnitude <= MagLimit;
}

// Gives the Bayer or Flamsteed name of a record, or an empty string when it has none, which
// callers take as the cue to try the next kind of name.
std::string CStarLayer::LabelDesignation(const Tycho2Record& record, bool abbreviated) const {
    if (!(record.Flags & Tycho2FlagLabel)) return {};
    uint8_t letter = 255, superscript = 0, flamsteed = 0, constellation = 255;
    // The result of the lookup is judged by the constellation: it starts at 255, outside the valid
    // range, so a lookup that leaves it alone ends in the empty string.
    GetStarLabel(record.Id(), letter, superscript, flamsteed, constellation);
    if (constellation >= kConstellationCount) return {};
    return LabelText(letter, superscript, flamsteed, constellation, abbreviated);
}

// ---- Objects under the cursor ----

namespace {

// Sorts a hit list nearest first. Stars drawn within a pixel of one another stand at one place
// (their places were rounded to whole pixels, so a star listed twice, or a pair no chart splits,
// can land a pixel apart): such a group is as near as its nearest member, and within it the
// brightest comes first, since its symbol is the one seen there. The hits from firstPlaced on are
// this layer's, at the screen points listed in points; those before them came from an earlier
// caller and keep their own distance.
void SortHits(std::vector<ChartHit>& hits, size_t firstPlaced, const std::vector<StarPoint>& points) {
    // Groups are held as a disjoint-set forest: group[k] is the parent of hit k, and a root is its
    // own parent. Each hit starts as a group of its own, and the earlier caller's hits stay that
    // way because the joining loop begins at firstPlaced.
    const size_t n = hits.size();
    std::vector<size_t> group(n);
    std::iota(group.begin(), group.end(), size_t{0});
    const auto root = [&group](size_t k) {
        // Each step also points k at its grandparent, which shortens the chains for later calls.
        // This changes no root, so calling it from the sort's comparison is harmless.
        while (group[k] != k)
            k = group[k] = group[group[k]];
        return k;
    };
    // Compares each pair of this layer's hits. Joining is transitive: points at x = 10, 11 and 12
    // in one row form one group, though the outer two are 2 pixels apart. Fixed groups are needed
    // because "within a pixel" is not transitive itself and would give the sort an inconsistent
    // order. The differences are taken in 64 bits so that far-off points cannot overflow.
    for (size_t a = firstPlaced; a < n; ++a)
        for (size_t b = a + 1; b < n; ++b) {
            const StarPoint& p = points[a - firstPlaced];
            const StarPoint& q = points[b - firstPlaced];
            if (std::llabs(static_cast<int64_t>(p.X) - q.X) <= 1 &&
                std::llabs(static_cast<int64_t>(p.Y) - q.Y) <= 1)
                group[root(a)] = root(b);
        }
    // The smallest distance of a group is collected at its root; the other slots keep the maximum
    // and are not read.
    std::vector<int32_t> nearest(n, std::numeric_limits<int32_t>::max());
    for (size_t k = 0; k < n; ++k)
        nearest[root(k)] = std::min(nearest[root(k)], hits[k].Distance);
    std::vector<size_t> order(n);
    std::iota(order.begin(), order.end(), size_t{0});
    // Orders by group distance, then magnitude, then own distance. With touching stars A (distance
    // 3, magnitude 850) and B (distance 4, magnitude 210), both count as 3 and B comes first as
    // the brighter. The stable sort leaves full ties in the order in which they were added.
    std::stable_sort(order.begin(), order.end(), [&](size_t a, size_t b) {
        const int32_t da = nearest[root(a)], db = nearest[root(b)];
        if (da != db) return da < db;
        if (hits[a].Magnitude != hits[b].Magnitude) return hits[a].Magnitude < hits[b].Magnitude;
        return hits[a].Distance < hits[b].Distance;
    });
    // Indexes were sorted, not the hits, because the comparison looks up hits and groups by their
    // original positions. The hits may be moved out only now, when the comparing is over; order
    // holds each index once, so none is moved twice.
    std::vector<ChartHit> sorted;
    sorted.reserve(n);
    for (size_t k : order)
        sorted.push_back(std::move(hits[k]));
    hits = std::move(sorted);
}

}  // namespace

// Appends this layer's stars near the point x, y to hits and then sorts the whole list, including
// what earlier callers put there. The return value speaks for this layer alone: it is false when
// nothing was added, even if hits was not empty.
bool CStarLayer::HitTest(const CStarCatalog& catalog, const DeviceMetrics& dc, int x, int y,
                         std::vector<ChartHit>& hits) const {
    // The reach is a tenth of an inch in each direction, whatever the resolution: 9 pixels at 96
    // dpi, after integer division.
    const int tx = dc.dpiX / 10, ty = dc.dpiY / 10;
    bool found = false;
    const size_t firstPlaced = hits.size();
    std::vector<StarPoint> points;
    auto consider = [&](const StarPoint& p, int32_t id, int16_t magnitude, int32_t lightYears) {
        const int64_t dx = static_cast<int64_t>(p.X) - x, dy = static_cast<int64_t>(p.Y) - y;
        // The test is a square and not a circle, so at 96 dpi a star 9 pixels off both ways still
        // counts, with a distance of 12 after truncation.
        if (std::llabs(dx) > tx || std::llabs(dy) > ty) return;
        ChartHit hit;
        hit.Magnitude = magnitude;
        hit.Id = id;
        hit.Distance = static_cast<int32_t>(std::sqrt(static_cast<double>(dx * dx + dy * dy)));
        hit.LightYears = lightYears;
        hit.Designation = GetStarDesignation(catalog, id, true);
        // A hit and its point are pushed together. SortHits finds the point of hit k at k -
        // firstPlaced, so a hit added without its point would shift the pairing.
        hits.push_back(std::move(hit));
        points.push_back(p);
        found = true;
    };
    // The shorter length is used so that no index runs past either array if the projected points
    // and the catalogue list differ in size.
    const size_t visible = std::min(m_Projected.size(), catalog.VisibleStars.size());
    for (size_t i = 0; i < visible; ++i) {
        const VisibleStar& star = catalog.VisibleStars[i];
        if (star.Magnitude > MagLimit) continue;
        consider({m_Projected[i].X, m_Projected[i].Y}, static_cast<int32_t>(i), star.Magnitude,
                 star.LightYears);
    }
    if (catalog.GcvsActive == 1) {
        const size_t n = std::min(m_VariablePoints.size(), catalog.VariableStars.size());
        for (size_t i = 0; i < n; ++i) {
            const VariableStarEntry& v = catalog.VariableStars[i];
            if (v.MaxMagnitude > MagLimit) continue;
            // Variables and GSC stars are passed with 0 light years, which the tooltip takes as no
            // distance to show.
            consider(m_VariablePoints[i], kVariableObjectBase + static_cast<int32_t>(i), v.MaxMagnitude, 0);
        }
    }
    if (catalog.GscActive == 1) {
        const size_t n = std::min(m_GscPoints.size(), catalog.GscStars.size());
        for (size_t i = 0; i < n; ++i) {
            const GscListEntry& g = catalog.GscStars[i];
            if (!ShowsGscEntry(g)) continue;
            consider(m_GscPoints[i], kGscObjectBase + static_cast<int32_t>(i), g.Magnitude, 0);
        }
    }
    SortHits(hits, firstPlaced, points);
    return found;
}

std::string CStarLayer::GetTooltipText(const CStarCatalog& catalog, const ChartHit& hit) const {
    std::string text = hit.Designation;
    const double magnitude = hit.Magnitude / 100.0;
    // The id is checked before the flags are read, since it serves as an index. GSC ids fail this
    // test and the next one and so get the plain magnitude line.
    const bool visibleVariable =
        ValidId(catalog.VisibleStars, hit.Id) &&
        (catalog.VisibleStars[static_cast<size_t>(hit.Id)].Flags & VisibleStarFlagVariable);
    if (visibleVariable || hit.Id >= kVariableObjectBase) {
        VariableStarSummary summary;
        GetVariableStarSummary(catalog, hit.Id, summary);
        // An empty type means that no variability data was found, for instance because the GCVS
        // record could not be read. The hit's own magnitude is then shown, as for an ordinary
        // star.
        if (!summary.VariabilityType.empty()) {
            // A range needs both ends; a minimum the catalogue does not give is no range.
            if (summary.MaxMagnitude == kUnknownMagnitude || summary.MinMagnitude == kUnknownMagnitude)
                text += StrFormat("\nMag: %.2lf", magnitude);
            else
                text += StrFormat("\nMag range: %.2f to %.2f", summary.MaxMagnitude, summary.MinMagnitude);
            text += StrFormat("\nVar: %s", summary.VariabilityType.c_str());
        } else {
            text += StrFormat("\nMag: %.2lf", magnitude);
        }
    } else {
        text += StrFormat("\nMag: %.2lf", magnitude);
    }
    if (hit.LightYears > 0) text += StrFormat("\nDistance: %1d ly", hit.LightYears);
    return text;
}

// Fills a summary for a visible star or a GCVS entry. The fields set first are the answer for
// "nothing known", so an early return leaves a usable result. Designation is not among them and
// keeps the caller's value when the id is out of range or belongs to the GSC. ObjectId is left to
// the caller as well.
void CStarLayer::GetVariableStarSummary(const CStarCatalog& catalog, int objectId,
                                        VariableStarSummary& out) const {
    out.HasBayer = 0;
    out.Flamsteed = 255;
    out.VariabilityType.clear();
    out.MaxMagnitude = out.MinMagnitude = kUnknownMagnitude;
    int constellation = 0, number = 0;
    char component = ' ';
    std::string text;
    if (objectId >= kVariableObjectBase) {
        const size_t i = static_cast<size_t>(objectId - kVariableObjectBase);
        if (i >= catalog.VariableStars.size()) return;
        const VariableStarEntry& v = catalog.VariableStars[i];
        constellation = v.Constellation;
        component = v.Component;
        number = v.NumberCode;
        FormatVariableStarName(constellation, component, number, text);
    } else if (ValidId(catalog.VisibleStars, objectId)) {
        const VisibleStar& star = catalog.VisibleStars[static_cast<size_t>(objectId)];
        int16_t code = 0;
        // The GCVS lookup is made even if the star is going to be named by its label, because the
        // constellation and number it yields are the key to the GCVS record read further down.
        const bool designated = LookupGcvsDesignation(star.RecordIndex, constellation, component, code);
        number = code;
        Tycho2Record record;
        uint8_t letter = 255, superscript = 0, flamsteed = 0, con = 255;
        // The name is chosen in order: Bayer or Flamsteed label, GCVS name, Tycho designation. The
        // constellation of the label goes into con, apart from the GCVS one, which must survive
        // for the record lookup.
        if (GetTycho2Record(star.RecordIndex, record) && (record.Flags & Tycho2FlagLabel) &&
            GetStarLabel(record.Id(), letter, superscript, flamsteed, con) && con < kConstellationCount) {
            text = LabelText(letter, superscript, flamsteed, con, false);
            if (letter < kGreekLetterCount) {
                out.HasBayer = 1;
                out.BayerLetter = letter;
                out.BayerSuperscript = superscript;
            } else {
                out.Flamsteed = flamsteed;
            }
        } else if (designated) {
            FormatVariableStarName(constellation, component, number, text);
        } else {
            text = TycDesignationOf(star);
        }
    } else {
        return;
    }
    out.Designation = Cut(text);
    out.Constellation = static_cast<uint8_t>(constellation);
    GcvsRecord record;
    // GCVS constellation numbers start at 1, so the initial 0 means that the star has no GCVS
    // entry. The type then stays empty and both magnitudes unknown.
    if (constellation < 1 || !ReadGcvsRecord(constellation, number, record)) return;
    out.VariabilityType = TrimRight(record.Text(26, 9));
    out.MaxMagnitude = GcvsMagnitude(record, 36, 7);
    out.MinMagnitude = GcvsMagnitude(record, 45, 6);
    // Parentheses around the minimum field mark it as an amplitude below the maximum instead of a
    // magnitude. With a maximum of 9.50 and (0.40), the minimum becomes 9.90. Both values must be
    // known: adding to the unknown marker would give a number that later comparisons with
    // kUnknownMagnitude no longer recognise.
    if (record.Bytes[44] == '(' && record.Bytes[53] == ')' && out.MinMagnitude != kUnknownMagnitude &&
        out.MaxMagnitude != kUnknownMagnitude)
        out.MinMagnitude += out.MaxMagnitude;
}

// ---- Designations and positions ----

std::string CStarLayer::GetStarDesignation(const CStarCatalog& catalog, int objectId,
                                           bool abbreviated) const {
    // A GCVS entry that is also in Tycho-2 is first named through its Tycho record, by the same
    // order of preference as a visible star: proper name, label, then designation. If the record
    // cannot be read, or carries the GCVS flag and has neither name nor label, the GCVS name below
    // is used.
    if (objectId >= kVariableObjectBase) {
        const size_t i = static_cast<size_t>(objectId - kVariableObjectBase);
        if (i >= catalog.VariableStars.size()) return {};
        const VariableStarEntry& v = catalog.VariableStars[i];
        if (v.Flags & kGcvsFlagTycho) {
            Tycho2Record record;
            const int index = FindTychoByGcvs(v.Constellation, v.NumberCode);
            if (GetTycho2Record(index, record)) {
                std::string name;
                if ((record.Flags & Tycho2FlagProperName) && ShowProperNames &&
                    GetStarProperName(record.Id(), name))
                    return name;
                std::string label = LabelDesignation(record, abbreviated);
                if (!label.empty()) return label;
                if (!(record.Flags & Tycho2FlagGcvs)) return TycDesignation(record, index);
            }
        }
        std::string text;
        FormatVariableStarName(v.Constellation, v.Component, v.NumberCode, text);
        return text;
    }
    if (objectId >= kGscObjectBase) {
        const size_t i = static_cast<size_t>(objectId - kGscObjectBase);
        if (i >= catalog.GscStars.size()) return {};
        // The numbers are not padded here, unlike in BuildStarList: region 12, number 345 reads
        // "GSC 12-345" here and "GSC 0012-00345" there, so the two texts cannot be compared.
        return StrFormat("GSC %1d-%1d", catalog.GscStars[i].Region, catalog.GscStars[i].Number);
    }
    if (!ValidId(catalog.VisibleStars, objectId)) return {};
    const VisibleStar& star = catalog.VisibleStars[static_cast<size_t>(objectId)];
    Tycho2Record record;
    if (!GetTycho2Record(star.RecordIndex, record)) return TycDesignationOf(star);
    std::string name;
    // The flag and the setting are tested before the name is looked up. With ShowProperNames off,
    // the star falls through to its label or catalogue designation.
    if ((record.Flags & Tycho2FlagProperName) && ShowProperNames && GetStarProperName(record.Id(), name))
        return name;
    std::string label = LabelDesignation(record, abbreviated);
    if (!label.empty()) return label;
    // A star flagged for both catalogues is never named by its WDS entry: if its GCVS lookup
    // fails, it goes straight to the Tycho designation.
    if (record.Flags & Tycho2FlagGcvs) {
        int constellation = 0;
        char component = ' ';
        int16_t code = 0;
        if (LookupGcvsDesignation(star.RecordIndex, constellation, component, code)) {
            std::string text;
            FormatVariableStarName(constellation, component, code, text);
            return text;
        }
    } else if (record.Flags & Tycho2FlagWds) {
        std::vector<WdsRecord> systems;
        const int wds = LookupWdsRecord(star.RecordIndex);
        if (wds >= 0 && ReadWdsRecords(wds, systems) >= 1)
            return WdsKey(systems.front().Discoverer, systems.front().Number);
    }
    return TycDesignation(record, star.RecordIndex);
}

// Copies the plane position stored in the catalogue list. When the id is out of range it returns
// false and leaves x and y untouched, so callers must check the result.
bool CStarLayer::GetStarPosition(const CStarCatalog& catalog, int objectId, double* x, double* y) const {
    if (objectId >= kVariableObjectBase) {
        const size_t i = static_cast<size_t>(objectId - kVariableObjectBase);
        if (i >= catalog.VariableStars.size()) return false;
        *x = catalog.VariableStars[i].X;
        *y = catalog.VariableStars[i].Y;
        return true;
    }
    if (objectId >= kGscObjectBase) {
        const size_t i = static_cast<size_t>(objectId - kGscObjectBase);
        if (i >= catalog.GscStars.size()) return false;
        *x = catalog.GscStars[i].X;
        *y = catalog.GscStars[i].Y;
        return true;
    }
    if (!ValidId(catalog.VisibleStars, objectId)) return false;
    *x = catalog.VisibleStars[static_cast<size_t>(objectId)].X;
    *y = catalog.VisibleStars[static_cast<size_t>(objectId)].Y;
    return true;
}

// Works out the apparent place from the catalogue's own record, read again here, and not from the
// plane position in the list. It therefore fails not only for a bad id but also when the record
// cannot be read; ra and dec are then left as they were.
bool CStarLayer::GetSlewTarget(const CStarCatalog& catalog, CObserverDoc& observer, CSolarSystem* solarSystem,
                               int objectId, double* ra, double* dec) const {
    if (objectId >= kVariableObjectBase) {
        const size_t i = static_cast<size_t>(objectId - kVariableObjectBase);
        GcvsRecord record;
        if (i >= catalog.VariableStars.size() || !ReadGcvsRecord(catalog.VariableStars[i].Constellation,
                                                                 catalog.VariableStars[i].NumberCode, record))
            return false;
        // GCVS places are in hundredths of a second of arc, so 360000 units make a degree.
        // MeanToApparent works on radians and changes r and d in place, hence the local copies.
        double r = record.RA() / 360000.0 * sphere::kDegToRad;
        double d = record.Dec() / 360000.0 * sphere::kDegToRad;
        MeanToApparent(observer, solarSystem, r, d);
        *ra = r;
        *dec = d;
        return true;
    }
    if (objectId >= kGscObjectBase) {
        const size_t i = static_cast<size_t>(objectId - kGscObjectBase);
        GscStarRef star;
        // The order of the tests matters: the index is checked before the entry is read, and the
        // catalogue is opened before it is searched.
        if (i >= catalog.GscStars.size() || !OpenGscCatalog() ||
            !FindGscStar(catalog.GscStars[i].Region, catalog.GscStars[i].Number, star))
            return false;
        CStarCatalog::GscToApparent(observer, solarSystem, star.RA, star.Dec, *ra, *dec);
        return true;
    }
    if (!ValidId(catalog.VisibleStars, objectId)) return false;
    Tycho2Record record;
    if (!GetTycho2Record(catalog.VisibleStars[static_cast<size_t>(objectId)].RecordIndex, record))
        return false;
    CStarCatalog::Tycho2ToApparent(observer, solarSystem, record, false, *ra, *dec);
    return true;
}

// ---- Catalogue levels dialog ----

void CStarLayer::ApplyCatalogLevels(const CMapProjection& projection, CStarCatalog& catalog,
                                    CObserverDoc& observer, CSolarSystem* solarSystem,
                                    std::vector<CatalogLevelRow>& rows) {
    // The rows are taken by position: GSC, GCVS, WDS. They are copied and then removed, so that
    // whatever follows them in the list moves to the front for the caller. With fewer than three
    // rows nothing is changed.
    if (rows.size() < 3) return;
    const CatalogLevelRow gsc = rows[0], gcvs = rows[1], wds = rows[2];
    rows.erase(rows.begin(), rows.begin() + 3);

    const int32_t gscWas = catalog.GscActive;
    catalog.LevelLowGSC = gsc.LevelLow;
    catalog.LevelHighGSC = gsc.LevelHigh;
    catalog.GscActive = gsc.Enabled;
    // Stars are collected only when the catalogue goes from off to on and its list is empty; a
    // list already there is kept. The new levels are stored beforehand so that they are in place
    // for the collection. Projection comes last, since the points must match the collected entries
    // index by index.
    if (catalog.GscActive && !gscWas && catalog.GscStars.empty()) {
        catalog.CollectGscStars(observer, projection, solarSystem);
        catalog.MarkGscDuplicates();
        ProjectGscStars(catalog, projection);
    }

    const int32_t gcvsWas = catalog.GcvsActive;
    catalog.LevelLowGCVS = gcvs.LevelLow;
    catalog.LevelHighGCVS = gcvs.LevelHigh;
    catalog.GcvsActive = gcvs.Enabled;
    if (catalog.GcvsActive && !gcvsWas && catalog.VariableStars.empty()) {
        catalog.CollectVariableStars(observer, projection, solarSystem);
        ProjectVariableStars(catalog, projection);
    }

    const int32_t wdsWas = catalog.WdsActive;
    catalog.LevelLowWDS = wds.LevelLow;
    catalog.LevelHighWDS = wds.LevelHigh;
    catalog.WdsActive = wds.Enabled;
    // Unlike the two catalogues above, this one has no list to test, so the names are assigned
    // each time it is switched on.
    if (catalog.WdsActive && !wdsWas) catalog.AssignDoubleStarNames();
}

// ---- The star lists ----

std::vector<StarListRow> CStarLayer::BuildStarList(const CStarCatalog& catalog) const {
    // Rows come in three runs: visible stars, GCVS variables without a Tycho counterpart, and GSC
    // stars if that catalogue is active. ObjectId keeps the index in the source list, not the row
    // number, because stars fainter than MagLimit are skipped.
    std::vector<StarListRow> rows;
    for (size_t i = 0; i < catalog.VisibleStars.size(); ++i) {
        const VisibleStar& star = catalog.VisibleStars[i];
        if (star.Magnitude > MagLimit) continue;
        StarListRow row;
        row.ObjectId = static_cast<int32_t>(i);
        row.Tycho2Id = star.Id();
        row.Double = (star.Flags & VisibleStarFlagDouble) ? 1 : 0;
        row.Variable = (star.Flags & VisibleStarFlagVariable) ? 1 : 0;
        Tycho2Record record;
        const bool haveRecord = GetTycho2Record(star.RecordIndex, record);
        row.Magnitude = (haveRecord ? record.Magnitude : star.Magnitude) / 100.0f;
        uint8_t letter = 255, superscript = 0, flamsteed = 0, con = 255;
        // The tests run from left to right, so the label is looked up only for a record that was
        // read and is flagged as having one.
        const bool labelled = haveRecord && (record.Flags & Tycho2FlagLabel) &&
                              GetStarLabel(star.Id(), letter, superscript, flamsteed, con) &&
                              con < kConstellationCount;
        int constellation = 0;
        char component = ' ';
        int16_t code = 0;
        if (labelled) {
            row.Designation = LabelText(letter, superscript, flamsteed, con, false);
            row.Constellation = con;
            row.HasBayer = letter < kGreekLetterCount ? 1 : 0;
            row.BayerLetter = row.HasBayer ? letter : 0;
            // A Flamsteed number of 0 means none and is stored as 255, the same marker
            // GetVariableStarSummary uses.
            row.Flamsteed = flamsteed != 0 ? flamsteed : 255;
        } else {
            if (haveRecord && (record.Flags & Tycho2FlagGcvs) &&
                LookupGcvsDesignation(star.RecordIndex, constellation, component, code)) {
                FormatVariableStarName(constellation, component, code, row.Designation);
                // A row named by its GCVS designation carries no Tycho id; 0 stands for none.
                row.Tycho2Id = 0;
            } else {
                row.Designation = TycDesignationOf(star);
            }
            const double ra = (haveRecord ? record.RA : 0) / 3600000.0;
            const double dec = (haveRecord ? record.Dec : 0) / 3600000.0;
            // A negative result would wrap when narrowed to a byte, -1 becoming 255, so it is
            // raised to 0 first.
            row.Constellation =
                static_cast<uint8_t>(std::max(0, ConstellationFromPosition(ra, dec, kEpochJ2000)));
        }
        row.Designation = Cut(row.Designation);
        rows.push_back(std::move(row));
    }
    for (size_t i = 0; i < catalog.VariableStars.size(); ++i) {
        const VariableStarEntry& v = catalog.VariableStars[i];
        // Variables flagged as Tycho stars are left out here, as they belong to the run of visible
        // stars above and would otherwise appear twice.
        if (v.MaxMagnitude > MagLimit || (v.Flags & kGcvsFlagTycho)) continue;
        StarListRow row;
        row.ObjectId = kVariableObjectBase + static_cast<int32_t>(i);
        FormatVariableStarName(v.Constellation, ' ', v.NumberCode, row.Designation);
        row.Designation = Cut(row.Designation);
        // GCVS constellations count from 1 and the rows from 0, so 1 becomes 0. The lower bound
        // keeps a 0 from wrapping to 255.
        row.Constellation = static_cast<uint8_t>(std::max(0, v.Constellation - 1));
        row.Variable = 1;
        GcvsRecord record;
        row.Magnitude = ReadGcvsRecord(v.Constellation, v.NumberCode, record) ? GcvsMagnitude(record, 36, 7)
                                                                              : kUnknownMagnitude;
        rows.push_back(std::move(row));
    }
    if (catalog.GscActive == 1) {
        for (size_t i = 0; i < catalog.GscStars.size(); ++i) {
            const GscListEntry& g = catalog.GscStars[i];
            if (g.Magnitude > MagLimit) continue;
            StarListRow row;
            row.ObjectId = kGscObjectBase + static_cast<int32_t>(i);
            row.Designation = StrFormat("GSC %04d-%05d", g.Region, g.Number);
            // The GSC entry's place is in units of 0.00001 degree: an RA of 8382000 is 83.82
            // degrees.
            row.Constellation = static_cast<uint8_t>(
                std::max(0, ConstellationFromPosition(g.RA * 1e-5, g.Dec * 1e-5, kEpochJ2000)));
            row.Magnitude = g.Magnitude / 100.0f;
            rows.push_back(std::move(row));
        }
    }
    return rows;
}

// Lists the visible stars flagged as double, down to MagLimit. Names follow BuildStarList except
// that GCVS designations are not tried, so an unlabelled star is listed by its Tycho designation
// and keeps its Tycho id. The magnitude is the visible star's own, not the record's.
std::vector<DoubleStarListRow> CStarLayer::BuildDoubleStarList(const CStarCatalog& catalog) const {
    std::vector<DoubleStarListRow> rows;
    for (size_t i = 0; i < catalog.VisibleStars.size(); ++i) {
        const VisibleStar& star = catalog.VisibleStars[i];
        if (star.Magnitude > MagLimit || !(star.Flags & VisibleStarFlagDouble)) continue;
        DoubleStarListRow row;
        row.ObjectId = static_cast<int32_t>(i);
        row.Tycho2Id = star.Id();
        row.Magnitude = star.Magnitude / 100.0f;
        Tycho2Record record;
        const bool haveRecord = GetTycho2Record(star.RecordIndex, record);
        uint8_t letter = 255, superscript = 0, flamsteed = 0, con = 255;
        if (haveRecord && (record.Flags & Tycho2FlagLabel) &&
            GetStarLabel(star.Id(), letter, superscript, flamsteed, con) && con < kConstellationCount) {
            row.Designation = LabelText(letter, superscript, flamsteed, con, false);
            row.Constellation = con;
            row.HasBayer = letter < kGreekLetterCount ? 1 : 0;
            row.BayerLetter = row.HasBayer ? letter : 0;
            row.Flamsteed = flamsteed != 0 ? flamsteed : 255;
        } else {
            row.Designation = TycDesignationOf(star);
            const double ra = (haveRecord ? record.RA : 0) / 3600000.0;
            const double dec = (haveRecord ? record.Dec : 0) / 3600000.0;
            row.Constellation =
                static_cast<uint8_t>(std::max(0, ConstellationFromPosition(ra, dec, kEpochJ2000)));
        }
        row.Designation = Cut(row.Designation);
        rows.push_back(std::move(row));
    }
    return rows;
}

// Lists flagged visible stars first, then the GCVS entries without a Tycho counterpart, so that a
// star known to both is not listed twice. GetVariableStarSummary does the work for both runs, told
// apart by the id range.
std::vector<VariableStarSummary> CStarLayer::BuildVariableStarList(const CStarCatalog& catalog) const {
    std::vector<VariableStarSummary> rows;
    for (size_t i = 0; i < catalog.VisibleStars.size(); ++i) {
        const VisibleStar& star = catalog.VisibleStars[i];
        if (star.Magnitude > MagLimit || !(star.Flags & VisibleStarFlagVariable)) continue;
        VariableStarSummary row;
        GetVariableStarSummary(catalog, static_cast<int>(i), row);
        // The summary does not set ObjectId, so it is filled in here; without it a row could not
        // be traced back to its star.
        row.ObjectId = static_cast<int32_t>(i);
        rows.push_back(std::move(row));
    }
    for (size_t i = 0; i < catalog.VariableStars.size(); ++i) {
        const VariableStarEntry& v = catalog.VariableStars[i];
        if (v.MaxMagnitude > MagLimit || (v.Flags & kGcvsFlagTycho)) continue;
        VariableStarSummary row;
        const int id = kVariableObjectBase + static_cast<int>(i);
        GetVariableStarSummary(catalog, id, row);
        row.ObjectId = id;
        rows.push_back(std::move(row));
    }
    return rows;
}
