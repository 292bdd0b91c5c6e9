// What the user types to find a star (the find-star dialog, the search box, the names other
// windows pass on): any text, through every designation parser, the star finder's fills and the
// names made from the record, over a small sky whose stars carry every kind of cross-reference.
#include "FuzzSky.h"
#include "FuzzSupport.h"

#include "ChartCoreStrings.h"
#include "GcvsWriter.h"
#include "GscPacker.h"
#include "ObjectResolver.h"
#include "RegionBoundaries.h"
#include "StarDetailWriters.h"
#include "StarInfo.h"
#include "StringTable.h"
#include "Tycho2Writer.h"
#include "Utility.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>

namespace {

// The two factors multiply to 9537, so changing one without the other alters the number of
// regions.
constexpr int kBands = 51;
constexpr int kSectors = 187;

// 9537 regions on a grid of declination bands and right-ascension sectors.
std::vector<RegionBoundary> Regions() {
    // The spans are 64-bit because they are multiplied by up to 187 before the division; the
    // quotient alone is narrowed to 32 bits.
    constexpr int64_t kDecSpan = 180LL * kRegionUnitsPerDegree;
    constexpr int64_t kRASpan = 360LL * kRegionUnitsPerDegree;
    std::vector<RegionBoundary> table;
    // Neighbouring boxes compute their shared edge with the same expression, so rounding leaves no
    // gap or overlap. The band is the outer loop, which puts a box at index b * 187 + s, the
    // formula RegionOf repeats.
    for (int b = 0; b < kBands; ++b)
        for (int s = 0; s < kSectors; ++s)
            table.push_back({static_cast<int32_t>(kRASpan * s / kSectors),
                             static_cast<int32_t>(kRASpan * (s + 1) / kSectors),
                             static_cast<int32_t>(kDecSpan * b / kBands - kDecSpan / 2),
                             static_cast<int32_t>(kDecSpan * (b + 1) / kBands - kDecSpan / 2)});
    return table;
}

// Returns the 0-based index into Regions(). RA 88.79, Dec 7.41 falls in band 27 and sector 46, so
// 27 * 187 + 46 = 5095. The clamps keep Dec +90 and RA 360 in the last band and sector; values
// below the ranges are not handled.
int RegionOf(double raDeg, double decDeg) {
    const int band = std::min(kBands - 1, static_cast<int>((decDeg + 90.0) / 180.0 * kBands));
    const int sector = std::min(kSectors - 1, static_cast<int>(raDeg / 360.0 * kSectors));
    return band * kSectors + sector;
}

// The sky is the harness's own: a writer that fails says why and stops the run.
void Check(bool ok, const std::string& error = {}) {
    if (ok) return;
    std::fprintf(stderr, "fuzz_starfinder: cannot write the sky: %s\n", error.c_str());
    std::abort();
}

// Betelgeuse-like, with every flag; a variable; a double known by its BD number.
void WriteSky() {
    const std::string root = fuzz::DataRoot();
    // LoadGscRegionTable takes no path, so the root has to be stored before it is called.
    StoreDataRoot(root.c_str());
    std::string e;
    Check(WriteRegionBoundaries(root, Regions(), &e), e);
    Check(LoadGscRegionTable(), "the region table does not load");
    const uint32_t all = Tycho2FlagLabel | Tycho2FlagProperName | Tycho2FlagHipparcos | Tycho2FlagGcvs |
                         Tycho2FlagBrightStar | Tycho2FlagWds | Tycho2FlagPpm | Tycho2FlagSao | Tycho2FlagHd |
                         Tycho2FlagBd | Tycho2FlagCd;
    struct Star {
        double ra, dec;
        int magnitude;
        uint32_t flags;
        int tyc3;
    } const stars[] = {
        {88.79, 7.41, 50, all, 1}, {284.0, 42.0, 730, Tycho2FlagGcvs, 1}, {60.0, 10.0, 650, 0, 0}};
    CTycho2Writer writer;
    std::vector<Tycho2Id> ids;
    for (const Star& s : stars) {
        Tycho2Record r;
        // Tyc1 counts regions from 1. Tyc2 is 1 for all three stars, so their positions must stay
        // in different regions to keep the ids apart.
        r.Tyc1 = static_cast<int16_t>(RegionOf(s.ra, s.dec) + 1);
        r.Tyc2 = 1;
        r.Magnitude = static_cast<int16_t>(s.magnitude);
        // Units are 1/3,600,000 degree: 88.79 becomes 319,644,000, and a full circle still fits 32
        // bits.
        r.RA = static_cast<int32_t>(std::lround(s.ra * 3600000.0));
        r.Dec = static_cast<int32_t>(std::lround(s.dec * 3600000.0));
        // The low bits of Flags carry the third part of the Tycho number, beside the flag bits.
        r.Flags = static_cast<uint32_t>(s.tyc3) | s.flags;
        writer.Add(r);
        ids.push_back(r.Id());
    }
    Check(writer.Save(root, &e), e);
    const int orion = 59, lyra = 51;  // 0-based, alphabetical by abbreviation
    // Labels count constellations from 0, while the GCVS records and index below count from 1,
    // hence their + 1.
    Check(WriteStarLabels(root, {{ids[0], static_cast<uint8_t>(orion), 58, 0, 1}}, &e), e);
    Check(WriteStarNames(root, {{ids[0], "Betelgeuse"}}, &e), e);
    Check(WriteStarNumberIndex(root, StarNumberCatalog::Hip, {{ids[0], 27989}}, &e), e);
    Check(WriteStarNumberIndex(root, StarNumberCatalog::Hd, {{ids[0], 39801}}, &e), e);
    Check(WriteStarNumberIndex(root, StarNumberCatalog::Sao, {{ids[0], 113271}}, &e), e);
    Check(WriteStarNumberIndex(root, StarNumberCatalog::Hr, {{ids[0], 2061}}, &e), e);
    Check(WriteDurchmusterungIndex(root, DurchmusterungCatalog::Bd,
                                   {{ids[0], 7, 1055, ' '}, {ids[2], 138, 42, 'a'}}, &e),
          e);
    Check(WriteDurchmusterungIndex(root, DurchmusterungCatalog::Cpd, {{ids[0], 188, 7, ' '}}, &e), e);
    // The Hip number matches the index entry of the first star, which ties the two together. The
    // HD number here differs from the 39801 in the HD index.
    HipparcosRecord hip;
    hip.Hip = 27989;
    hip.Hd = 272151;
    hip.Cd = 12;
    hip.CdZone = 150;
    Check(WriteHipparcosFiles(root, {hip}, &e), e);
    std::string bsc(197, ' ');
    bsc.replace(0, 4, "2061");
    Check(WriteBsc5Files(root, {{2061, bsc}}, {}, &e), e);
    // GCVS positions are in 1/360,000 degree, ten times coarser than the Tycho-2 ones.
    GcvsRecord variable = MakeGcvsRecord(lyra + 1, ' ', 10, 284 * 360000, 42 * 360000, 0, 0, 4);
    SetGcvsText(variable, 36, 7, "  7.06");
    GcvsRecord alone = MakeGcvsRecord(lyra + 1, ' ', 11, 285 * 360000, 40 * 360000);
    SetGcvsText(alone, 36, 7, "  <8.2");
    Check(WriteGcvsFiles(root, {variable, alone}, nullptr, &e), e);
    const std::vector<Tycho2Record>& records = writer.Records();
    // The GCVS and WDS indexes refer to a star by its position in the writer's records, so it is
    // looked up by id rather than assumed to follow the order of Add. An unknown id would give the
    // record count, one past the end.
    auto recordOf = [&](Tycho2Id id) {
        return static_cast<int32_t>(std::find_if(records.begin(), records.end(),
                                                 [id](const Tycho2Record& r) { return r.Id() == id; }) -
                                    records.begin());
    };
    Check(WriteGcvsIndex(root,
                         {{recordOf(ids[0]), static_cast<uint8_t>(orion + 1), ' ', 9001},
                          {recordOf(ids[1]), static_cast<uint8_t>(lyra + 1), ' ', 10}},
                         &e),
          e);
    WdsRecord a;
    // RA is in 1/40 degree and Dec in arcminutes, both truncated: 3551 and 444.
    a.RA = static_cast<int16_t>(88.79 * 40);
    a.Dec = static_cast<int16_t>(7.41 * 60);
    a.Discoverer = "BU";
    a.Number = 1264;
    WdsRecord b = a;
    b.Discoverer = "STF";
    b.Number = 2000;
    b.DmZone = 138;
    b.DmNumber = 42;
    Check(WriteWdsFiles(root, {a, b}, {}, {}, {}, &e), e);
    // Record 0 alone is indexed. The second double shares its BD zone and number, 138 and 42, with
    // the third star instead.
    Check(WriteWdsIndex(root, {{0, recordOf(ids[0])}}, &e), e);
    GscMeasurement m;
    // Units are 1/100,000 degree, so this is RA 200.1, Dec 30.01, and must agree with the position
    // given to RegionOf below.
    m.RA = 20010000;
    m.Dec = 3001000;
    m.Magnitude = 1320;
    Check(WriteGscFiles(root, Regions(), {{RegionOf(200.1, 30.01), {{2, {m}}}}}, &e), e);
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzz::InitEnvironment();
    AddStringTable(ChartCoreStringTable());
    WriteSky();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    // Built with an explicit length, so zero bytes stay in the text and an empty input gives an
    // empty string.
    const std::string text(reinterpret_cast<const char*>(data), size);
    CObserverDoc& observer = fuzz::Observer();
    StarInfo info;
    info.Magnitude = 4321;  // a record a failed lookup must leave as it was
    if (FindStarInfo(text, info, observer, nullptr)) {
        FUZZ_CHECK(info.Kind >= kStarKindGsc && info.Kind <= kStarKindTycho);
        const std::string display = StarInfoDisplayName(info);
        FUZZ_CHECK(!display.empty() && display.size() <= kStarNameLength);
        const std::vector<std::string> names = StarInfoDesignations(info);
        FUZZ_CHECK(!names.empty());
        // Each name is compared with all earlier ones, so a star may not list the same designation
        // twice.
        for (size_t i = 0; i < names.size(); ++i) {
            FUZZ_CHECK(!names[i].empty() && names[i].size() <= kStarNameLength);
            for (size_t j = 0; j < i; ++j)
                FUZZ_CHECK(names[i] != names[j]);
        }
        FUZZ_CHECK(info.BayerLetter < 24 && info.Constellation < 88);
    } else {
        FUZZ_CHECK(info.Kind == 0 && info.Magnitude == 4321 && info.GscEntries.empty() &&
                   info.WdsRecords.empty());
    }
    // Runs whether or not a star was found; -1 is the one result allowed outside 0..87.
    const int constellation = FindConstellationByName(text);
    FUZZ_CHECK(constellation >= -1 && constellation < 88);
    return 0;
}
