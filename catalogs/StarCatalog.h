// The star part of the chart document. For the chart's field, the observer's time and the current
// magnitude limit it collects the Tycho-2 stars to draw (positions with proper motion, plane
// positions, label records, the names of WDS doubles), and, at the view levels where they are on,
// the stars of the Hubble Guide Star Catalog and the variables of the GCVS. It also positions the
// stars of the constellation figures and offers the position services that search, information
// pages and the telescope use. The designation parsers need no state of a chart: they turn what
// the user types into a Tycho-2 star, a GCVS variable, a WDS system or a GSC star.
//
// Profile section "Stars" (shared with the star layer): LevelLowGCVS (4), LevelHighGCVS (9),
// LevelLowGSC (5), LevelHighGSC (9), LevelLowWDS (5), LevelHighWDS (9). The level ranges and the
// three switches travel in the star layer's block of the map settings file.
//
// StarObjectId: the number by which the star layer, the lists and the information pages name a
// star of this part: below 1,000,000 an index into VisibleStars; 1,000,000 + i the i-th GscStars
// entry; 2,000,000 + i the i-th VariableStars entry. Valid until the next collection. Neither
// VisibleStars nor GscStars ever holds 1,000,000 entries, so the ranges never meet: a collection
// that would pass kMaxStarListSize drops the faintest stars first (see Collect).
//
// Angles are radians; positions are on J2000 axes (with proper motion to the observer's date and,
// in a narrow field, aberration and nutation); magnitudes are hundredths of a magnitude.
#pragma once

#include "CatalogLevelRow.h"
#include "Tycho2Catalog.h"

#include <cstdint>
#include <functional>
#include <numbers>
#include <span>
#include <string>
#include <vector>

class CMapProjection;
class CObserverDoc;
class CSolarSystem;

// StarObjectId ranges.
inline constexpr int32_t kGscObjectBase = 1000000;
inline constexpr int32_t kVariableObjectBase = 2000000;
// At most this many entries in VisibleStars and in GscStars.
inline constexpr int32_t kMaxStarListSize = kGscObjectBase - 1;

// Bits of VisibleStar::Flags (record flag bits 7, 8, 10, 11, 13).
enum VisibleStarFlags : uint32_t {
    VisibleStarFlagLabel = 1u << 0,       // Bayer/Flamsteed label
    VisibleStarFlagProperName = 1u << 1,  // proper name
    VisibleStarFlagVariable = 1u << 2,    // GCVS variable
    VisibleStarFlagBit11 = 1u << 3,       // copy of record flag bit 11
    VisibleStarFlagDouble = 1u << 4,      // WDS double
};

struct VisibleStar {
    double RA = 0;   // J2000 axes, proper motion to the observer's date
    double Dec = 0;  //
    double X = 0;    // plane, stereographic about the chart's J2000 centre
    double Y = 0;
    int16_t Magnitude = 0;  // x 100
    int16_t Tyc1 = 0;
    uint16_t Tyc2 = 0;
    int16_t Tyc3 = 0;
    int32_t RecordIndex = -1;       // Tycho2.dat
    int16_t LightYears = 0;         // 0 = none (or too far for the field)
    int16_t ProperMotion = 0;       // total, mas per year
    int16_t ProperMotionAngle = 0;  // position angle, degrees 0..359
    int16_t ColourIndex = -9999;    // B-V x 1000, -9999 = none
    int32_t DoubleNameIndex = -1;   // into DoubleStarNames, -1 = none (yet)
    uint32_t Flags = 0;             // VisibleStarFlags

    bool IsLabelled() const { return (Flags & (VisibleStarFlagLabel | VisibleStarFlagProperName)) != 0; }
    Tycho2Id Id() const { return MakeTycho2Id(Tyc1, Tyc2, Tyc3); }
};

// One per labelled visible star, in the order of VisibleStars.
struct VisibleStarLabel {
    std::string Name;              // proper name (at most 17 bytes), empty when none
    uint8_t Flamsteed = 0;         // 0 = none
    uint8_t BayerLetter = 255;     // 0..23 alpha..omega, 255 = none
    uint8_t BayerSuperscript = 0;  // 0 = none
    uint8_t Constellation = 255;   // 0..87, 255 = none
};

// GSC_FLAG: the same star is in VisibleStars (a Tycho-2 star TYC r-n-1).
inline constexpr int16_t kGscAlsoTycho = 1;

struct GscListEntry {
    int32_t RA = 0;   // J2000, 1e-5 degree, as in the GSC file
    int32_t Dec = 0;  //
    double X = 0;
    double Y = 0;
    int16_t Magnitude = 0;  // x 100
    int16_t Region = 0;     // 1..9537
    int16_t Number = 0;
    int16_t Class = 0;  // 0 star, 1 galaxy, 2 blend, 3 non-star, 5 possible artefact
    int16_t Flags = 0;  // kGscAlsoTycho
};

// Bits of VariableStarEntry::Flags (the GCVS record's flag byte).
inline constexpr int16_t kGcvsFlagNote = 1;
inline constexpr int16_t kGcvsFlagTycho = 4;

struct VariableStarEntry {
    double RA = 0;  // reduced like the visible stars
    double Dec = 0;
    uint8_t Constellation = 0;  // 1..88
    char Component = ' ';       // Greek-letter superscript, ' ' = none
    int16_t NumberCode = 0;     // GcvsNumberCode
    double X = 0;
    double Y = 0;
    int16_t MaxMagnitude = 0;  // brightest, x 100
    int16_t MinMagnitude = 0;  // faintest, x 100
    int16_t Flags = 0;         // kGcvsFlagNote, kGcvsFlagTycho
};

// A star the constellation figures join, as the figure table lists it (ascending Tycho2Id).
struct FigureStarRef {
    Tycho2Id Id = kNoTycho2Id;
    int32_t RecordIndex = -1;
};

struct FigureStarEntry {
    Tycho2Id Id = kNoTycho2Id;
    double RA = 0;
    double Dec = 0;
    double X = 0;
    double Y = 0;
    uint8_t Visible = 0;
};

// A right ascension and declination window (radians). Wrap: the window crosses RA 0
// (RALow > RAHigh) and holds RA >= RALow or RA <= RAHigh.
struct RADecWindow {
    double RALow = 0;
    double RAHigh = 2 * std::numbers::pi;
    int Wrap = 0;
    double DecLow = -std::numbers::pi / 2;
    double DecHigh = std::numbers::pi / 2;

    // Limits inclusive.
    bool Contains(double ra, double dec) const {
        if (dec < DecLow || dec > DecHigh) return false;
        if (Wrap) return !(ra > RAHigh && ra < RALow);
        return ra >= RALow && ra <= RAHigh;
    }
};

// The window widened so that it holds the catalogue place of every star that a proper motion of
// up to 10 arcseconds a year carries into the given window over |years| years: the declination
// limits move out by m = 10" |years| (to the poles at most), the right ascension limits by the
// largest change of right ascension that a shift of m can make at the widened declination limit
// farthest from the equator, asin(sin m / cos dec), which grows toward the poles. A window that
// would then cover every right ascension becomes 0..2 pi without wrap.
RADecWindow WidenForProperMotion(const RADecWindow& window, double years);

// A Tycho-2 star's place at `years` Julian years (TT) from J2000 (radians, RA in [0, 2 pi)).
// Rigorous space motion (ApplySpaceMotion) when |Dec| > 85 degrees or the motion in either
// coordinate exceeds 10 arcseconds over the interval; otherwise the catalogue place plus the
// proper motions times the interval. A parallax below -1000 mas counts as none.
void Tycho2PlaceAt(const Tycho2Record& record, double years, double& ra, double& dec);

// Light years from a parallax in mas: trunc(3261.6 / parallax + 0.5); 0 (unknown) for no
// parallax and for one so small that the distance would not fit the 16-bit field.
int16_t LightYearsFromParallax(float parallaxMas);

// The total proper motion (mas per year, truncated, at most 32767) and its position angle
// (degrees 0..359, from north through east) of rates pmRA (of the RA coordinate) and pmDec at
// declination dec.
void ProperMotionSummary(double pmRA, double pmDec, double dec, int16_t& total, int16_t& angle);

// A GCVS magnitude text (blank-filled, may carry a trailing ':' or other marks): its leading
// number in the C locale, or false when the text is blank or holds no number.
bool GcvsMagnitudeValue(const std::string& text, double& value);

class CStarCatalog {
public:
    // Reads the six level keys; the three switches start off.
    CStarCatalog();
    // Writes the six level keys (GCVS low, high, GSC low, high, WDS low, high).
    void SaveSettings() const;
    // View level 0..9: each of GSC, GCVS and WDS whose range holds no -1 is switched on when the
    // level lies in its inclusive range, off otherwise; a range holding -1 leaves its switch.
    void SetLevel(int level);

    // ---- Collection ----
    // Collects the Tycho-2 stars of the field down to `limit` (magnitude x 100); `full` starts
    // the lists afresh, otherwise only stars fainter than the last collection are added. Then,
    // where they are on, the GSC stars, the GCVS variables and the double-star names. True.
    // A collection that would hold more than kMaxStarListSize stars drops the faintest
    // magnitudes first (to well under the limit, so that the rest of the walk stops early) and
    // lowers CollectedLimit to the faintest magnitude it still holds completely.
    bool Collect(CObserverDoc& observer, const CMapProjection& projection, CSolarSystem* solarSystem,
                 int limit, bool full);
    // Empties VisibleStars, GscStars, StarLabels, VariableStars and DoubleStarNames and clears
    // WdsNamesReady; FigureStars and SelectedRegions stay.
    void ClearLists();
    // The regions (0-based indices) whose boundary overlaps the window, limits inclusive.
    void SelectRegions(const RADecWindow& window);
    // The GSC stars of the selected regions in the field: first entries only, no magnitude limit.
    void CollectGscStars(CObserverDoc& observer, const CMapProjection& projection, CSolarSystem* solarSystem);
    // Flags the GSC entries of visible Tycho-2 stars (TYC r-n-1 is GSC r-n); only when GscActive.
    void MarkGscDuplicates();
    // The first GscStars entry of region and number (binary search), or -1.
    int FindGscEntry(int region, int number) const;
    // Appends the GCVS variables of the field; false when the GCVS cannot be opened.
    bool CollectVariableStars(CObserverDoc& observer, const CMapProjection& projection,
                              CSolarSystem* solarSystem);
    // Names the WDS doubles among the visible stars that have no name yet; sets WdsNamesReady.
    void AssignDoubleStarNames();

    // ---- The star layer's walk ----
    void ResetIteration();
    bool NextVisibleStar(VisibleStar& star);
    // After NextVisibleStar returned a labelled star: its index in StarLabels.
    int CurrentLabelIndex() const { return LabelledCount - 1; }

    // ---- Constellation figures ----
    // Positions the figure stars (ascending Tycho2Id, as the figure table lists them) for the
    // observer's date: rebuilt when the list is empty or reuse is false, otherwise the stored
    // places are kept; then every entry's plane position and visibility for the field. A
    // reference whose record is not the star it names is left out (FindFigureStar then reports
    // it). True.
    bool ComputeFigureStars(CObserverDoc& observer, const CMapProjection& projection,
                            CSolarSystem* solarSystem, bool reuse,
                            std::span<const FigureStarRef> figureStars);
    // The figure star by Tycho2Id (binary search). Absent stars are reported by
    // MissingFigureStarBeep once for a figure table: not again at every rebuild or figure line.
    bool FindFigureStar(Tycho2Id id, FigureStarEntry& entry);
    // The default beep of the system; tests and the program may replace it.
    static std::function<void()> MissingFigureStarBeep;

    // ---- Catalogue levels dialog ----
    // Appends "Hubble Guide Star Catalog", "General Catalog of Variable Stars" and "Washington
    // Catalog of Double Stars" with their ranges and switches (kind 0).
    void AddLevelListEntries(std::vector<CatalogLevelRow>& rows) const;

    // ---- Position services (radians) ----
    // GSC place (1e-5 degree) to the apparent place of the observer's date.
    static void GscToApparent(CObserverDoc& observer, CSolarSystem* solarSystem, int32_t ra, int32_t dec,
                              double& raOut, double& decOut);
    // Proper motion to the observer's dynamical time, then (unless catalogueOnly) the apparent
    // place of date.
    static void Tycho2ToApparent(CObserverDoc& observer, CSolarSystem* solarSystem,
                                 const Tycho2Record& record, bool catalogueOnly, double& ra, double& dec);
    // Proper motion to the TT Julian date jd, then the apparent place of that date.
    static void Tycho2ToApparentAt(CObserverDoc& observer, CSolarSystem* solarSystem,
                                   const Tycho2Record& record, double jd, double& ra, double& dec);
    // A Tycho-2 star's place: with catalogueOnly the J2000 catalogue place without proper motion,
    // otherwise Tycho2ToApparent. False when the star is absent.
    static bool GetTycho2Position(Tycho2Id id, CObserverDoc& observer, CSolarSystem* solarSystem, double& ra,
                                  double& dec, bool catalogueOnly);
    static bool GetTycho2PositionAt(Tycho2Id id, CObserverDoc& observer, CSolarSystem* solarSystem, double jd,
                                    double& ra, double& dec, bool catalogueOnly);
    // A star's place from any designation: a catalogue designation of a Tycho-2 star, a GCVS
    // name, a WDS discoverer code and number, a GSC number. The apparent place of date unless
    // catalogueOnly (then the mean J2000 place). False when nothing was found.
    static bool FindStarPosition(const std::string& text, CObserverDoc& observer, CSolarSystem* solarSystem,
                                 double& ra, double& dec, bool catalogueOnly);
    // The same for the TT Julian date jd.
    static bool FindStarPositionAtEpoch(const std::string& text, CObserverDoc& observer,
                                        CSolarSystem* solarSystem, double jd, double& ra, double& dec,
                                        bool catalogueOnly);

    // ---- Designation parsers ----
    // Tries, in this order, a proper name, Bayer, Flamsteed, TYC, HIP, PPM, SAO, HD, BD, CD, CPD
    // and HR designations; the first Tycho2Id greater than 0, else -1.
    static Tycho2Id ParseStarDesignation(const std::string& text);
    // "alpha And", "alp2 Cap", "ALPHA ANDROMEDAE": a Greek letter (three or more leading letters
    // of its name, or the whole name when shorter), optional superscript digits, a constellation.
    // A letter without superscript that no star carries bare finds the system's component 1
    // ("alpha Cen" is alpha1 Cen), else its brightest component.
    static Tycho2Id ParseBayerDesignation(const std::string& text);
    // "61 Cyg": a number of digits only, then a constellation.
    static Tycho2Id ParseFlamsteedDesignation(const std::string& text);
    // "TYC 1-2-3": the identifier built from the three numbers, whether or not the star exists.
    // A third number of 0 is refused: identifiers ending in 0 are the catalogue's own keys, which
    // it never shows, so such a text is no real Tycho-2 number.
    static Tycho2Id ParseTycDesignation(const std::string& text);
    static Tycho2Id ParseHipDesignation(const std::string& text);
    static Tycho2Id ParsePpmDesignation(const std::string& text);
    static Tycho2Id ParseSaoDesignation(const std::string& text);
    static Tycho2Id ParseHdDesignation(const std::string& text);
    // "HR 7001"; the HR number must fit 16 bits.
    static Tycho2Id ParseHrDesignation(const std::string& text);
    // "BD-12 345a": zone -90..+90 ('+' assumed), number, optional suffix letter.
    static Tycho2Id ParseBdDesignation(const std::string& text);
    static Tycho2Id ParseCdDesignation(const std::string& text);
    static Tycho2Id ParseCpdDesignation(const std::string& text);
    // A GCVS name (case-sensitive letters): "RR Lyr", "V1500 Cyg", "a Car", "A Car". Gives the
    // constellation 1..88 and the GCVS number code.
    static bool ParseBayerVariable(const std::string& text, int& constellation, int& numberCode);
    // A WDS discoverer code of 1 to 3 letters and a number > 0 ("STF 2272"): the wds.dat record
    // index named in the WDS name index, or -1.
    static int ParseWdsDesignation(const std::string& text);
    // "GSC 1234-567": region and star number.
    static bool ParseGscDesignation(const std::string& text, int& region, int& number);

    // ---- The lists ----
    std::vector<GscListEntry> GscStars;
    std::vector<FigureStarEntry> FigureStars;
    std::vector<VariableStarEntry> VariableStars;
    std::vector<VisibleStar> VisibleStars;
    std::vector<std::string> DoubleStarNames;
    std::vector<VisibleStarLabel> StarLabels;
    std::vector<int16_t> SelectedRegions;
    int32_t IterationCursor = 0;
    int32_t LabelledCount = 0;

    int32_t CollectedLimit = 0;  // magnitude x 100 of the last collection
    // The most entries VisibleStars and GscStars may hold (kMaxStarListSize; tests lower it).
    size_t MaxListSize = kMaxStarListSize;
    int16_t LevelLowGSC = 5, LevelHighGSC = 9;
    int32_t GscActive = 0;
    int16_t LevelLowGCVS = 4, LevelHighGCVS = 9;
    int32_t GcvsActive = 0;
    int16_t LevelLowWDS = 5, LevelHighWDS = 9;
    int32_t WdsActive = 0;
    int32_t WdsNamesReady = 0;

private:
    // Drops the faintest visible stars (with their labels) until at most `target` remain;
    // returns the new faintest magnitude kept completely.
    int DropFaintestVisible(size_t target);
    void DropFaintestGsc(size_t target);

    // The figure table the figure stars come from, and whether a missing star was reported.
    const FigureStarRef* m_FigureTable = nullptr;
    size_t m_FigureTableSize = 0;
    bool m_MissingFigureStarReported = false;
};

// The name of a Tycho-2 star that nothing else names: "TYC 1234-567-1". A star keyed by this
// catalogue itself (TYC3 0, which no real Tycho-2 number has) is named by its HIP number ("HIP
// 27989") when t2hip.idx has one for its record index, otherwise by its J2000 place ("star at
// 5h35m17s -5°23'28"", the degree sign in Windows-1252; at most 31 characters).
std::string TycDesignation(const Tycho2Record& record, int recordIndex);

// Program exit: the Tycho-2 tables, the GSC and the GCVS zone table.
void FreeStarCatalogs();
