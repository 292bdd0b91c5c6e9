// Collecting the stars of the chart's field: Tycho-2 by region and magnitude with proper motion,
// the Guide Star Catalog, the GCVS variables, the double-star names and the figure stars.
//
// The field is the cap of the projection's covering radius R about the chart's J2000 centre. The
// catalogues are searched through a right ascension and declination window that holds the cap;
// for Tycho-2 the window is widened by the proper motion a star can have made since J2000, so that
// regions are selected by catalogue place and every star that moved into the field is found.
#include "AstroHelpers.h"
#include "GscCatalog.h"
#include "MapProjection.h"
#include "MappedCatalog.h"
#include "ObserverDoc.h"
#include "RegionBoundaries.h"
#include "SphericalMath.h"
#include "StarCatalog.h"
#include "StarCrossIndex.h"
#include "StarFileAccess.h"
#include "Utility.h"
#include "WdsCatalog.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>

using namespace sphere;

namespace {
constexpr double kJ2000 = 2451545.0;
constexpr double kDaysPerYear = 365.25;
// Below a covering radius of 5 degrees the stars get their apparent places (aberration and
// nutation on J2000 axes): only there can the shift of up to 20" be seen.
constexpr double kNarrowField = 0.08726646259971647;
// Radians to units of 1/36000 degree, the unit of the region boundaries.
constexpr double kRadToRegionUnits = 2062648.0624709637;
// GSC and GCVS objects farther than about 95 degrees from the centre are never shown.
constexpr double kFarSide = -0.09;
// After passing its largest size a list is cut to fifteen sixteenths of it, so that the walk that
// goes on rarely has to cut again.
size_t SizeAfterCut(size_t largest) {
    // Integer division: a limit of 16000 is cut to 15000, leaving room for 1000 more entries
    // before the next cut. Below 16 the quotient is 0 and the target equals the limit.
    return largest - largest / 16;
}

// The chart's field: its centre, covering radius and search window.
struct Field {
    double ra0 = 0, dec0 = 0;
    // Sine and cosine of the centre's declination are computed once here, since CosDistance and
    // Plane need them for every candidate star.
    double sinDec0 = 0, cosDec0 = 1;
    // Distances are compared as cosines, which saves an arc cosine per star. The sense is
    // reversed: a larger cosine means nearer, so a star is inside when its cosine is at least
    // cosR.
    double cosR = 1;
    bool narrow = false;
    RADecWindow window;

    explicit Field(const CMapProjection& projection) {
        ra0 = projection.m_RA2000;
        dec0 = projection.m_Dec2000;
        sinDec0 = std::sin(dec0);
        cosDec0 = std::cos(dec0);
        cosR = std::cos(projection.m_CoverRadius);
        narrow = projection.m_CoverRadius < kNarrowField;
        projection.GetFieldRADecWindow(window.RALow, window.RAHigh, window.Wrap, window.DecLow,
                                       window.DecHigh);
    }

    // The cosine of the distance from the centre, and the plane position (the stereographic
    // projection of CMapProjection::SkyToPlane).
    double CosDistance(double ra, double dec) const {
        // Spherical law of cosines, all angles in radians: 1 at the centre, 0 at 90 degrees from
        // it, -1 at the opposite point. The RA difference needs no wrapping because the cosine is
        // periodic.
        return std::cos(dec) * cosDec0 * std::cos(ra - ra0) + std::sin(dec) * sinDec0;
    }
    // cosC must be CosDistance of the same ra and dec. A star at distance c lands 2 tan(c/2) from
    // the origin, so 90 degrees gives radius 2. The scale grows without bound towards the opposite
    // point, where cosC is -1. x grows with right ascension and y grows southward.
    void Plane(double ra, double dec, double cosC, double& x, double& y) const {
        const double k = 2.0 / (1.0 + cosC);
        const double cosDec = std::cos(dec), sinDec = std::sin(dec);
        const double dRA = ra - ra0;
        x = k * cosDec * std::sin(dRA);
        y = k * (cosDec * std::cos(dRA) * sinDec0 - sinDec * cosDec0);
    }
};

double YearsFromJ2000(double jd) {
    return (jd - kJ2000) / kDaysPerYear;
}

// The magnitude below which the faintest stars must go so that at most `target` of the given
// magnitudes remain: every star of that magnitude and fainter is dropped.
template <class Magnitudes>
int CutMagnitude(const Magnitudes& magnitudeOf, size_t count, size_t target) {
    // One bin for each 16-bit magnitude. Adding 32768 moves the range -32768..32767 to 0..65535,
    // so negative magnitudes index correctly.
    std::vector<uint32_t> histogram(65536, 0);
    for (size_t i = 0; i < count; ++i)
        ++histogram[static_cast<size_t>(magnitudeOf(i) + 32768)];
    size_t kept = 0;
    // Counts from the brightest bin on. With 3 stars at 500, 4 at 600 and a target of 5, the sum
    // reaches 7 at 600, so 600 is returned and 3 stars remain. A magnitude is dropped whole, so
    // fewer than the target may be left, even none if the brightest bin alone exceeds it.
    for (int m = 0; m < 65536; ++m) {
        kept += histogram[static_cast<size_t>(m)];
        if (kept > target) return m - 32768;
    }
    // All entries fit. The value lies one above the largest 16-bit magnitude, so the callers'
    // comparison with the cut removes nothing.
    return INT16_MAX + 1;
}
}  // namespace

// Compacts VisibleStars in place, keeping the order, and returns the faintest magnitude that can
// still be present. Collect goes on with that value as its limit, so that no star as faint as the
// dropped ones is added again.
int CStarCatalog::DropFaintestVisible(size_t target) {
    const int cut =
        CutMagnitude([this](size_t i) { return VisibleStars[i].Magnitude; }, VisibleStars.size(), target);
    // StarLabels has no link back to its star: the n-th label belongs to the n-th labelled star.
    // Both lists are therefore compacted in one pass, each with its own reading and writing
    // position.
    size_t out = 0, label = 0, labelOut = 0;
    for (size_t i = 0; i < VisibleStars.size(); ++i) {
        const VisibleStar& star = VisibleStars[i];
        const bool labelled = star.IsLabelled();
        if (star.Magnitude < cut) {
            if (labelled) StarLabels[labelOut++] = std::move(StarLabels[label]);
            VisibleStars[out++] = star;
        }
        // Advances for dropped stars as well. Otherwise the labels after a dropped star would pass
        // to the wrong stars.
        if (labelled) ++label;
    }
    VisibleStars.resize(out);
    StarLabels.resize(labelOut);
    // The cut magnitude itself is gone: a cut at 600 leaves 599 as the new limit.
    return cut - 1;
}

void CStarCatalog::DropFaintestGsc(size_t target) {
    const int cut = CutMagnitude([this](size_t i) { return GscStars[i].Magnitude; }, GscStars.size(), target);
    // erase_if keeps the order of the remaining entries, which the binary search in FindGscEntry
    // depends on.
    std::erase_if(GscStars, [cut](const GscListEntry& e) { return e.Magnitude >= cut; });
}

// A full call rebuilds everything. Otherwise the lists and SelectedRegions of the last full call
// stay, and only Tycho-2 stars fainter than the limit reached then are added, so field and date
// must not have changed in between.
bool CStarCatalog::Collect(CObserverDoc& observer, const CMapProjection& projection,
                           CSolarSystem* solarSystem, int limit, bool full) {
    // Must be read before CollectedLimit is overwritten below: it is the lower bound of an
    // incremental call.
    int prev = CollectedLimit;
    if (full) ClearLists();
    CollectedLimit = limit;
    OpenTycho2Catalog();

    const Field field(projection);
    // The absolute value, because the window has to grow on either side of J2000. The signed time
    // t below moves the stars themselves, backwards for earlier dates.
    const double u = std::fabs(observer.JulianDate() - kJ2000) / kDaysPerYear;
    const RADecWindow window = WidenForProperMotion(field.window, u);
    if (full) SelectRegions(window);

    const double t = YearsFromJ2000(observer.JulianDateTDT());
    const size_t largest = std::min<size_t>(MaxListSize, kMaxStarListSize);
    // May sink below the requested limit during the walk. It is passed to each Next call and
    // tested again in the loop, so a cut takes effect from the next record on.
    int walkLimit = limit;
    Tycho2RegionIterator regions;
    regions.Reset();
    while (const uint8_t* p = regions.Next(walkLimit, SelectedRegions)) {
        const int magnitude = Tycho2RecordMagnitude(p);
        // Judged on the raw record, before the costly decoding and trigonometry. With prev 700 and
        // a limit of 900, an incremental call takes magnitudes 701 to 900, so stars already listed
        // are not added twice.
        if (magnitude > walkLimit || (!full && magnitude <= prev)) continue;
        const Tycho2Record record = DecodeTycho2Record(p);
        double ra = 0, dec = 0;
        Tycho2PlaceAt(record, t, ra, dec);
        // The window is only a coarse filter on the place at date; the distance from the centre
        // decides below.
        if (!AllFinite(ra, dec) || !window.Contains(ra, dec)) continue;
        if (field.narrow) ApparentPlaceJ2000(observer, solarSystem, ra, dec, 1);
        const double cosC = field.CosDistance(ra, dec);
        // Written as a negated comparison so that a NaN cosine is rejected too.
        if (!(cosC >= field.cosR)) continue;

        VisibleStar star;
        star.RA = ra;
        star.Dec = dec;
        field.Plane(ra, dec, cosC, star.X, star.Y);
        star.Magnitude = record.Magnitude;
        star.Tyc1 = record.Tyc1;
        star.Tyc2 = record.Tyc2;
        star.Tyc3 = static_cast<int16_t>(record.Tyc3());
        // The record's position in the Tycho-2 file, by which AssignDoubleStarNames later finds
        // the WDS entry.
        star.RecordIndex = Tycho2RecordIndex(p);
        star.LightYears = LightYearsFromParallax(record.Parallax);
        ProperMotionSummary(record.PmRA, record.PmDec, dec, star.ProperMotion, star.ProperMotionAngle);
        star.ColourIndex = record.ColourIndex;
        // -1 means no name assigned yet; AssignDoubleStarNames fills only such stars.
        star.DoubleNameIndex = -1;
        if (record.Flags & Tycho2FlagLabel) star.Flags |= VisibleStarFlagLabel;
        if (record.Flags & Tycho2FlagProperName) star.Flags |= VisibleStarFlagProperName;
        if (record.Flags & Tycho2FlagGcvs) star.Flags |= VisibleStarFlagVariable;
        if (record.Flags & Tycho2FlagBit11) star.Flags |= VisibleStarFlagBit11;
        if (record.Flags & Tycho2FlagWds) star.Flags |= VisibleStarFlagDouble;
        VisibleStars.push_back(star);

        // One label is appended for each labelled star, whatever the name lookups yield, because
        // StarLabels is matched to the stars by order alone. It has to happen before the cut
        // below, which walks both lists together.
        if (star.IsLabelled()) {
            VisibleStarLabel label;
            const Tycho2Id id = record.Id();
            if (record.Flags & Tycho2FlagLabel)
                GetStarLabel(id, label.BayerLetter, label.BayerSuperscript, label.Flamsteed,
                             label.Constellation);
            if (record.Flags & Tycho2FlagProperName) GetStarProperName(id, label.Name);
            StarLabels.push_back(std::move(label));
        }

        // Star numbers from 1,000,000 on name GSC stars and variables: the faintest go first.
        if (VisibleStars.size() > largest) {
            walkLimit = DropFaintestVisible(SizeAfterCut(largest));
            // Records how deep the list really goes. If a request for 1100 is cut back to 1050,
            // the next incremental call resumes at 1051 instead of leaving a gap.
            CollectedLimit = walkLimit;
            prev = std::min(prev, walkLimit);
        }
    }

    if (GscActive) {
        if (full) CollectGscStars(observer, projection, solarSystem);
        // Repeated on incremental calls too, although the GSC list is unchanged then, because
        // newly added Tycho-2 stars may match further entries.
        MarkGscDuplicates();
    }
    // CollectVariableStars appends without clearing, so it runs only in full calls; an incremental
    // one would list each variable twice.
    if (full && GcvsActive) CollectVariableStars(observer, projection, solarSystem);
    if (WdsActive) AssignDoubleStarNames();
    return true;
}

void CStarCatalog::SelectRegions(const RADecWindow& window) {
    // Whole units of 1/36000 degree, so one degree is 36000. The conversion truncates towards
    // zero.
    const auto units = [](double radians) { return static_cast<int64_t>(radians * kRadToRegionUnits); };
    const int64_t raLow = units(window.RALow), raHigh = units(window.RAHigh);
    const int64_t decLow = units(window.DecLow), decHigh = units(window.DecHigh);
    SelectedRegions.clear();
    const std::span<const RegionBoundary> table = GscRegionTable();
    for (size_t k = 0; k < table.size(); ++k) {
        const RegionBoundary& b = table[k];
        // Regions that merely touch the window are kept, here and in right ascension.
        if (b.DecMax < decLow || b.DecMin > decHigh) continue;
        // A low edge above the high edge means the window crosses 0h. For 350 to 10 degrees, a
        // region at 355 to 357 passes by its upper edge and one at 5 to 7 by its lower edge, so
        // either test suffices; without a crossing both must hold.
        const bool ra = raLow <= raHigh ? (b.RAMax >= raLow && b.RAMin <= raHigh)
                                        : (b.RAMax >= raLow || b.RAMin <= raHigh);
        if (ra) SelectedRegions.push_back(static_cast<int16_t>(k));
    }
}

void CStarCatalog::CollectGscStars(CObserverDoc& observer, const CMapProjection& projection,
                                   CSolarSystem* solarSystem) {
    GscStars.clear();
    if (!OpenGscCatalog()) return;
    // The field's own window is used unwidened, since no proper motion is applied to GSC places.
    const Field field(projection);
    const size_t largest = std::min<size_t>(MaxListSize, kMaxStarListSize);
    GscRegionIterator walk;
    walk.Reset();
    GscStarRef star;
    int lastRegion = -1, lastNumber = -1;
    while (walk.Next(star, SelectedRegions)) {
        // Further plate measurements of a star follow its first one.
        if (star.Region == lastRegion && star.Number == lastNumber) continue;
        // Remembered before the field tests, so the first measurement decides for the star: if it
        // falls outside the field, the later ones are not tried.
        lastRegion = star.Region;
        lastNumber = star.Number;
        // Catalogue places are integers of 1e-5 degree: 8350000 stands for 83.5 degrees.
        double ra = mod2pi(star.RA * 1e-5 * kDegToRad);
        double dec = star.Dec * 1e-5 * kDegToRad;
        if (!field.window.Contains(ra, dec)) continue;
        if (field.narrow) ApparentPlaceJ2000(observer, solarSystem, ra, dec, 1);
        const double cosC = field.CosDistance(ra, dec);
        // The far-side test matters only when the covering radius itself exceeds about 95 degrees;
        // for smaller fields the first test is the stricter one.
        if (!(cosC >= field.cosR) || cosC < kFarSide) continue;
        GscListEntry entry;
        // The entry keeps the catalogue's integer place, while X and Y come from the place after
        // any apparent-place correction.
        entry.RA = star.RA;
        entry.Dec = star.Dec;
        field.Plane(ra, dec, cosC, entry.X, entry.Y);
        entry.Magnitude = star.Magnitude;
        entry.Region = star.Region;
        entry.Number = star.Number;
        entry.Class = star.Class;
        GscStars.push_back(entry);
        if (GscStars.size() > largest) DropFaintestGsc(SizeAfterCut(largest));
    }
}

void CStarCatalog::MarkGscDuplicates() {
    if (!GscActive) return;
    // Old marks are removed first, because the Tycho-2 list may have gained or lost stars since
    // the last marking.
    for (GscListEntry& e : GscStars)
        e.Flags &= ~kGscAlsoTycho;
    for (const VisibleStar& star : VisibleStars) {
        if (star.Tyc3 != 1) continue;
        int i = FindGscEntry(star.Tyc1, star.Tyc2);
        if (i < 0) continue;
        // FindGscEntry returns the first entry with this region and number; the loop marks the
        // whole run of equal ones.
        for (; static_cast<size_t>(i) < GscStars.size(); ++i) {
            GscListEntry& e = GscStars[static_cast<size_t>(i)];
            if (e.Region != star.Tyc1 || e.Number != star.Tyc2) break;
            e.Flags |= kGscAlsoTycho;
        }
    }
}

// Binary search; GscStars must ascend by region and then by number. Returns the first matching
// index, or -1.
int CStarCatalog::FindGscEntry(int region, int number) const {
    // Region 1234 with number 567 becomes 123400567. The order is right as long as numbers stay
    // below 100000.
    const auto key = [](int r, int n) { return static_cast<int64_t>(r) * 100000 + n; };
    const int64_t wanted = key(region, number);
    // Signed bounds: an empty list starts with hi at -1, so the loop is skipped.
    int64_t lo = 0, hi = static_cast<int64_t>(GscStars.size()) - 1;
    while (lo <= hi) {
        int64_t mid = lo + (hi - lo) / 2;
        const GscListEntry& e = GscStars[static_cast<size_t>(mid)];
        const int64_t k = key(e.Region, e.Number);
        if (k == wanted) {
            // The search may land anywhere in a run of equal keys. Stepping back to its start lets
            // MarkGscDuplicates go forward only.
            while (mid > 0) {
                const GscListEntry& before = GscStars[static_cast<size_t>(mid - 1)];
                if (key(before.Region, before.Number) != wanted) break;
                --mid;
            }
            return static_cast<int>(mid);
        }
        if (wanted < k)
            hi = mid - 1;
        else
            lo = mid + 1;
    }
    return -1;
}

bool CStarCatalog::CollectVariableStars(CObserverDoc& observer, const CMapProjection& projection,
                                        CSolarSystem* solarSystem) {
    CMappedCatalog gcvs;
    if (!gcvs.Open()) return false;
    const Field field(projection);
    const RADecWindow& w = field.window;
    gcvs.SelectZones(w.RALow, w.RAHigh, w.DecLow, w.DecHigh);
    gcvs.ResetIteration();
    while (const uint8_t* p = gcvs.NextRecord()) {
        const GcvsRecord record = GcvsRecord::FromBytes(p);
        // The record counts 360000 units to the degree, so 36000000 stands for 100 degrees.
        double ra = record.RA() / 360000.0 * kDegToRad;
        double dec = record.Dec() / 360000.0 * kDegToRad;
        if (field.narrow) ApparentPlaceJ2000(observer, solarSystem, ra, dec, 1);
        if (!w.Contains(ra, dec)) continue;
        const double cosC = field.CosDistance(ra, dec);
        if (!(cosC >= field.cosR) || cosC < kFarSide) continue;

        // Magnitudes: the text at maximum, or at minimum when that is all there is; the minimum
        // of an amplitude in parentheses lies that far below the maximum.
        double maxValue = 0, minValue = 0;
        const bool hasMax = GcvsMagnitudeValue(record.Text(36, 7), maxValue);
        const bool hasMin = GcvsMagnitudeValue(record.Text(45, 6), minValue);
        // Without a readable magnitude the star is left out.
        if (!hasMax && !hasMin) continue;
        // Hundredths of a magnitude: 9.5 becomes 950.
        const int maximum = NearestInt(100.0 * (hasMax ? maxValue : minValue));
        int minimum = maximum;
        if (hasMin) {
            minimum = NearestInt(100.0 * minValue);
            // The parentheses stand just outside the minimum's text. A maximum of 9.50 with an
            // amplitude of (0.80) gives 950 and 80 + 950 = 1030.
            if (record.Bytes[44] == '(' && record.Bytes[53] == ')') minimum += maximum;
        }

        VariableStarEntry entry;
        entry.RA = ra;
        entry.Dec = dec;
        entry.Constellation = static_cast<uint8_t>(record.Constellation());
        entry.Component = record.Component();
        entry.NumberCode = record.NumberCode();
        field.Plane(ra, dec, cosC, entry.X, entry.Y);
        // Clamped because a plain cast to 16 bits would wrap an extreme value round to a wrong
        // magnitude.
        entry.MaxMagnitude = static_cast<int16_t>(std::clamp(maximum, INT16_MIN, INT16_MAX));
        entry.MinMagnitude = static_cast<int16_t>(std::clamp(minimum, INT16_MIN, INT16_MAX));
        entry.Flags = record.Flags();
        VariableStars.push_back(entry);
    }
    return true;
}

void CStarCatalog::AssignDoubleStarNames() {
    std::vector<WdsRecord> records;
    for (VisibleStar& star : VisibleStars) {
        // Stars named by an earlier call are skipped, so an incremental Collect looks up only the
        // new ones.
        if (!(star.Flags & VisibleStarFlagDouble) || star.DoubleNameIndex >= 0) continue;
        const int wds = LookupWdsRecord(star.RecordIndex);
        if (wds < 0 || ReadWdsRecords(wds, records) < 1) continue;
        // Taken before the push, so it is the index of the name about to be added. The first WDS
        // record read supplies that name.
        star.DoubleNameIndex = static_cast<int32_t>(DoubleStarNames.size());
        DoubleStarNames.push_back(WdsKey(records.front().Discoverer, records.front().Number));
    }
    WdsNamesReady = 1;
}

// Fills FigureStars with places at date, then projects them for the current field. With reuse the
// stored places are kept, including the date and the narrow-field choice of the call that made
// them, so the caller must pass false when either changes.
bool CStarCatalog::ComputeFigureStars(CObserverDoc& observer, const CMapProjection& projection,
                                      CSolarSystem* solarSystem, bool reuse,
                                      std::span<const FigureStarRef> figureStars) {
    // The table is recognised by address and length, not by content. A different table discards
    // the stored places and allows the missing-star beep again.
    if (figureStars.data() != m_FigureTable || figureStars.size() != m_FigureTableSize) {
        m_FigureTable = figureStars.data();
        m_FigureTableSize = figureStars.size();
        m_MissingFigureStarReported = false;
        reuse = false;
    }
    const Field field(projection);
    if (FigureStars.empty() || !reuse) {
        FigureStars.clear();
        FigureStars.reserve(figureStars.size());
        OpenTycho2Catalog();
        const double t = YearsFromJ2000(observer.JulianDateTDT());
        for (const FigureStarRef& ref : figureStars) {
            Tycho2Record record;
            // A record index alone could point at another star if the catalogue file were ordered
            // differently, so the identifier must agree as well. Stars that fail are left out.
            if (!GetTycho2Record(ref.RecordIndex, record) || record.Id() != ref.Id) continue;
            FigureStarEntry entry;
            entry.Id = ref.Id;
            Tycho2PlaceAt(record, t, entry.RA, entry.Dec);
            if (field.narrow) ApparentPlaceJ2000(observer, solarSystem, entry.RA, entry.Dec, 1);
            // The order of the given table is kept, so it must ascend by Id for the search in
            // FindFigureStar.
            FigureStars.push_back(entry);
        }
    }
    const double r = projection.m_CoverRadius;
    // The plane radius of the covering circle, from Plane's scale at distance r: 60 degrees gives
    // about 1.155.
    const double half = 2.0 * std::sin(r) / (1.0 + std::cos(r));
    for (FigureStarEntry& e : FigureStars) {
        const bool inside = field.window.Contains(e.RA, e.Dec);
        const double cosC = field.CosDistance(e.RA, e.Dec);
        // Runs even when the places are reused, since the centre may have moved. Hidden stars get
        // X and Y too; only Visible tells them apart.
        field.Plane(e.RA, e.Dec, cosC, e.X, e.Y);
        e.Visible =
            (inside && cosC >= field.cosR && std::fabs(e.X) <= half && std::fabs(e.Y) <= half) ? 1 : 0;
    }
    return true;
}

bool CStarCatalog::FindFigureStar(Tycho2Id id, FigureStarEntry& entry) {
    const auto it = std::lower_bound(FigureStars.begin(), FigureStars.end(), id,
                                     [](const FigureStarEntry& e, Tycho2Id key) { return e.Id < key; });
    if (it != FigureStars.end() && it->Id == id) {
        entry = *it;
        return true;
    }
    if (!m_MissingFigureStarReported) {
        // Set before the callback runs, so a missing star beeps once per table, not at every
        // lookup.
        m_MissingFigureStarReported = true;
        if (MissingFigureStarBeep) MissingFigureStarBeep();
    }
    return false;
}
