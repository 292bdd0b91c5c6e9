// The star files of the data folder, read through the program's readers: the counts and checksums
// of the manifest, the region grid and the order of the stars in it, the flags against the index
// entries they announce, every cross-index both ways, the figure stars, the names people type, and
// what a tooltip calls a star.
#include "AstroHelpers.h"
#include "ChartCoreStrings.h"
#include "ClockHolder.h"
#include "Constellations.h"
#include "DataFolderFixture.h"
#include "DeviceMetrics.h"
#include "GcvsCatalog.h"
#include "HipparcosCatalog.h"
#include "MapProjection.h"
#include "ObserverDoc.h"
#include "RegionBoundaries.h"
#include "StarCatalog.h"
#include "StarCrossIndex.h"
#include "StarLayer.h"
#include "TestAngles.h"
#include "Utility.h"
#include "WdsCatalog.h"

#include <QCryptographicHash>
#include <QFile>

#include <erfa.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <memory>
#include <numeric>
#include <set>
#include <sstream>

namespace {

uint32_t U32(const uint8_t* p) {
    return static_cast<uint32_t>(p[0]) | static_cast<uint32_t>(p[1]) << 8 |
           static_cast<uint32_t>(p[2]) << 16 | static_cast<uint32_t>(p[3]) << 24;
}
int64_t I64(const uint8_t* p) {
    return static_cast<int64_t>(static_cast<uint64_t>(U32(p)) | static_cast<uint64_t>(U32(p + 4)) << 32);
}

// The (Tycho2Id, number) entries of a t2<cat>.idx file.
std::vector<std::pair<Tycho2Id, int32_t>> NumberEntries(const std::vector<uint8_t>& bytes) {
    std::vector<std::pair<Tycho2Id, int32_t>> entries;
    for (size_t i = 0; i + kCrossIndexEntrySize <= bytes.size(); i += kCrossIndexEntrySize)
        entries.emplace_back(I64(&bytes[i]), static_cast<int32_t>(U32(&bytes[i + 8])));
    return entries;
}

class StarDataFolder : public DataFolderTest {};

TEST_F(StarDataFolder, CountsAndChecksumsMatchTheManifest) {
    const auto& counts = Counts();
    ASSERT_FALSE(counts.empty());
    EXPECT_EQ(Tycho2RecordCount(), counts.at("stars"));
    EXPECT_EQ(GscRegionTable().size(), static_cast<size_t>(counts.at("regions")));
    EXPECT_EQ(Bytes("star\\Tycho2\\t2hip.idx").size() / kCrossIndexEntrySize,
              static_cast<size_t>(counts.at("cross-index HIP")));
    EXPECT_EQ(Bytes("star\\Tycho2\\hd.idx").size() / kCrossIndexEntrySize,
              static_cast<size_t>(counts.at("cross-index HD")));
    EXPECT_EQ(Bytes("star\\Tycho2\\StarLabl.dat").size() / kStarLabelEntrySize,
              static_cast<size_t>(counts.at("labels")));
    EXPECT_EQ(Bytes("star\\Tycho2\\StarProp.dat").size() / kStarNameEntrySize,
              static_cast<size_t>(counts.at("proper names")));
    ASSERT_TRUE(LoadGcvsZoneTable());
    EXPECT_EQ(GcvsZoneStart(kGcvsZoneCount), counts.at("gcvs"));
    EXPECT_EQ(Bytes("star\\wds\\wds.dat").size() / kWdsRecordSize, static_cast<size_t>(counts.at("wds")));
    EXPECT_EQ(Bytes("star\\Hiparcos\\Hip.dat").size() / kHipparcosRecordSize,
              static_cast<size_t>(counts.at("hipparcos")));
    ASSERT_TRUE(LoadConstellationFigures());
    EXPECT_EQ(ConstellationFigureTable.Stars.size(), static_cast<size_t>(counts.at("figure stars")));
    EXPECT_EQ(ConstellationFigureTable.Lines.size(), static_cast<size_t>(counts.at("figure lines")));
    // The published sizes: 603,418 stars to V 10.5 from Stellarium and 1,287,839 added from the
    // Tycho-2 index (its 1,871,011 stars less the 583,172 that are Stellarium's, 365 of them found
    // at their J1991.25 places; the build log counts them), less the 5,973 records that stand
    // within 1" of a named or brighter one, and the 2 stars of the Bright Star Catalogue that
    // neither holds; 118,215 HIP numbers; an HR number for each of the catalogue's 9,096 stars.
    EXPECT_EQ(counts.at("stars"), 603418 + 1287839 - 5973 + 2);
    EXPECT_EQ(counts.at("cross-index HIP"), 118215);
    EXPECT_EQ(counts.at("cross-index HR"), 9096);

    // Every file of the folder is listed with its SHA-256, and nothing listed is missing.
    std::ifstream in(Folder() + "/manifest.txt");
    std::set<std::string> listed;
    std::string line;
    while (std::getline(in, line)) {
        std::istringstream fields(line);
        std::string kind, hash, path;
        if (!std::getline(fields, kind, '\t') || kind != "sha256") continue;
        std::getline(fields, hash, '\t');
        std::getline(fields, path);
        listed.insert(path);
        QFile file(QString::fromStdString(Folder() + "/" + path));
        ASSERT_TRUE(file.open(QIODevice::ReadOnly)) << path;
        QCryptographicHash sha(QCryptographicHash::Sha256);
        sha.addData(&file);
        EXPECT_EQ(sha.result().toHex().toStdString(), hash) << path;
    }
    for (const auto& entry : std::filesystem::recursive_directory_iterator(Folder()))
        if (entry.is_regular_file() && entry.path().filename() != "manifest.txt") {
            EXPECT_TRUE(listed.count(std::filesystem::relative(entry.path(), Folder()).string()))
                << entry.path() << " is not in the manifest";
        }
}

TEST_F(StarDataFolder, RegionsTileTheSkyAndHoldTheirStarsInOrder) {
    const auto regions = GscRegionTable();
    ASSERT_EQ(regions.size(), static_cast<size_t>(kStarRegionCount));
    // Bands from the pole down, each cut into boxes with shared edges from RA 0 to 360: no box
    // crosses RA 0, and every box has about the same area (4.33 square degrees).
    constexpr int32_t kCircle = 360 * kRegionUnitsPerDegree;
    const double mean = 4 * 3.141592653589793 / kStarRegionCount;
    double smallest = 1e9, largest = 0;
    for (size_t k = 0; k < regions.size(); ++k) {
        const RegionBoundary& r = regions[k];
        SCOPED_TRACE(k);
        ASSERT_LT(r.RAMin, r.RAMax);
        ASSERT_LT(r.DecMin, r.DecMax);
        const bool first = k == 0 || regions[k - 1].DecMin != r.DecMin;
        if (first) {
            EXPECT_EQ(r.RAMin, 0);
            EXPECT_EQ(r.DecMax, k == 0 ? 90 * kRegionUnitsPerDegree : regions[k - 1].DecMin);
        } else {
            EXPECT_EQ(r.RAMin, regions[k - 1].RAMax);
        }
        if (k + 1 == regions.size() || regions[k + 1].DecMin != r.DecMin) {
            EXPECT_EQ(r.RAMax, kCircle);
        }
        const double area = (r.RAMax - r.RAMin) / 36000.0 * kDeg *
                            (std::sin(r.DecMax / 36000.0 * kDeg) - std::sin(r.DecMin / 36000.0 * kDeg));
        smallest = std::min(smallest, area / mean);
        largest = std::max(largest, area / mean);
    }
    EXPECT_EQ(regions.back().DecMin, -90 * kRegionUnitsPerDegree);
    EXPECT_GT(smallest, 0.9);
    EXPECT_LT(largest, 1.1);

    // Each region's records: TYC1 its number, TYC2 the rank 1, 2, ... brightest first, TYC3 0, the
    // J2000 place inside the box (edges included), and the index entry the brightest magnitude.
    const auto index = Tycho2RegionIndex();
    ASSERT_EQ(index.size(), static_cast<size_t>(kStarRegionCount) + 1);
    EXPECT_EQ(index.back().FirstRecord, Tycho2RecordCount());
    const auto& records = Records();
    int outside = 0, disorder = 0;
    for (int k = 0; k < kStarRegionCount; ++k) {
        const RegionBoundary& box = regions[static_cast<size_t>(k)];
        const int first = index[static_cast<size_t>(k)].FirstRecord,
                  end = index[static_cast<size_t>(k) + 1].FirstRecord;
        if (first < end) {
            EXPECT_EQ(index[static_cast<size_t>(k)].BrightestMagnitude,
                      records[static_cast<size_t>(first)].Magnitude);
        }
        for (int i = first; i < end; ++i) {
            const Tycho2Record& r = records[static_cast<size_t>(i)];
            if (r.Tyc1 != k + 1 || r.Tyc2 != i - first + 1 || r.Tyc3() != 0 ||
                (i > first && r.Magnitude < records[static_cast<size_t>(i) - 1].Magnitude))
                ++disorder;
            if (r.RA < box.RAMin * int64_t{100} || r.RA > box.RAMax * int64_t{100} ||
                r.Dec < box.DecMin * int64_t{100} || r.Dec > box.DecMax * int64_t{100})
                ++outside;
        }
    }
    EXPECT_EQ(outside, 0);
    EXPECT_EQ(disorder, 0);

    // T2Id.idx: every star once, by ascending identifier, pointing at its record.
    const std::vector<uint8_t> ids = Bytes("star\\Tycho2\\T2Id.idx");
    ASSERT_EQ(ids.size(), records.size() * kTycho2IdEntrySize);
    int wrong = 0;
    Tycho2Id previous = kNoTycho2Id;
    for (size_t i = 0; i < ids.size(); i += kTycho2IdEntrySize) {
        const auto field = [&](size_t at) {
            return static_cast<int16_t>(ids[i + at] | ids[i + at + 1] << 8);
        };
        const Tycho2Id id = MakeTycho2Id(field(0), static_cast<uint16_t>(field(2)), field(4));
        const uint32_t index = U32(&ids[i + 6]);
        if (id <= previous || index >= records.size() || records[index].Id() != id) ++wrong;
        previous = id;
    }
    EXPECT_EQ(wrong, 0);
}

TEST_F(StarDataFolder, FlagsAnnounceExactlyTheEntriesThatExist) {
    const auto& records = Records();
    struct Index {
        const char* file;
        uint32_t flag;
    };
    const Index byId[] = {{"star\\Tycho2\\t2hip.idx", Tycho2FlagHipparcos},
                          {"star\\Tycho2\\t2hd.idx", Tycho2FlagHd},
                          {"star\\Tycho2\\t2sao.idx", Tycho2FlagSao},
                          {"star\\Tycho2\\t2bsc.idx", Tycho2FlagBrightStar}};
    const auto flagged = [&](uint32_t flag) {
        return std::count_if(records.begin(), records.end(),
                             [flag](const Tycho2Record& r) { return r.Flags & flag; });
    };
    for (const Index& x : byId) {
        SCOPED_TRACE(x.file);
        const auto entries = NumberEntries(Bytes(x.file));
        for (const auto& [id, number] : entries) {
            const int k = RecordOf(id);
            ASSERT_GE(k, 0) << id;
            EXPECT_TRUE(records[static_cast<size_t>(k)].Flags & x.flag) << id;
        }
        EXPECT_EQ(flagged(x.flag), static_cast<long>(entries.size()));
    }
    // Labels and names: sorted by identifier, every flagged star with its entries; a proper name
    // one per star, labels one or more (a star's other designations after its label).
    const auto tableIds = [](const std::vector<uint8_t>& bytes, size_t size) {
        std::vector<Tycho2Id> ids;
        for (size_t i = 0; i + size <= bytes.size(); i += size)
            ids.push_back(I64(&bytes[i]));
        return ids;
    };
    for (const auto& [file, size, flag] :
         {std::tuple{"star\\Tycho2\\StarLabl.dat", kStarLabelEntrySize, Tycho2FlagLabel},
          std::tuple{"star\\Tycho2\\StarProp.dat", kStarNameEntrySize, Tycho2FlagProperName}}) {
        SCOPED_TRACE(file);
        const std::vector<Tycho2Id> ids = tableIds(Bytes(file), size);
        EXPECT_TRUE(std::is_sorted(ids.begin(), ids.end()));
        for (Tycho2Id id : ids)
            EXPECT_TRUE(RecordOf(id) >= 0 && (records[static_cast<size_t>(RecordOf(id))].Flags & flag)) << id;
        const std::set<Tycho2Id> stars(ids.begin(), ids.end());
        EXPECT_EQ(flagged(flag), static_cast<long>(stars.size()));
        if (flag == Tycho2FlagProperName) {
            EXPECT_EQ(stars.size(), ids.size());
        }
    }
    // GCVS and WDS entries are keyed by record index.
    for (const auto& [file, flag, offset] : {std::tuple{"star\\Tycho2\\gcvs.idx", Tycho2FlagGcvs, 0},
                                             std::tuple{"star\\Tycho2\\wds.idx", Tycho2FlagWds, 4}}) {
        SCOPED_TRACE(file);
        const std::vector<uint8_t> bytes = Bytes(file);
        std::set<int> keyed;
        for (size_t i = 0; i + kRecordIndexEntrySize <= bytes.size(); i += kRecordIndexEntrySize) {
            const int k = static_cast<int>(U32(&bytes[i + static_cast<size_t>(offset)]));
            keyed.insert(k);
            ASSERT_LT(k, Tycho2RecordCount());
            EXPECT_TRUE(records[static_cast<size_t>(k)].Flags & flag) << k;
        }
        EXPECT_EQ(flagged(flag), static_cast<long>(keyed.size()));
    }
    // No source gives PPM, BD, CD or CPD numbers or orbits: no flag claims them.
    for (uint32_t flag : {Tycho2FlagPpm, Tycho2FlagBd, Tycho2FlagCd, Tycho2FlagBinaryOrbit})
        EXPECT_EQ(flagged(flag), 0) << flag;
}

TEST_F(StarDataFolder, CrossIndexesResolveBothWays) {
    struct Catalogue {
        const char* file;
        Tycho2Id (*find)(int);
        int (*lookup)(int);
    };
    const Catalogue catalogues[] = {{"star\\Tycho2\\t2hip.idx", FindTychoByHip, LookupHipNumber},
                                    {"star\\Tycho2\\t2hd.idx", FindTychoByHd, LookupHdNumber},
                                    {"star\\Tycho2\\t2sao.idx", FindTychoBySao, LookupSaoNumber},
                                    {"star\\Tycho2\\t2bsc.idx", FindTychoByHr, LookupHrNumber}};
    for (const Catalogue& c : catalogues) {
        SCOPED_TRACE(c.file);
        int wrong = 0;
        for (const auto& [id, number] : NumberEntries(Bytes(c.file))) {
            const int record = RecordOf(id);
            if (c.find(number) != id || record < 0 || c.lookup(record) != number) ++wrong;
        }
        EXPECT_EQ(wrong, 0);
    }
    // A GCVS designation leads to the GCVS record and back to the star.
    const std::vector<uint8_t> gcvs = Bytes("star\\Tycho2\\gcvs.idx");
    int wrong = 0;
    for (size_t i = 0; i + kRecordIndexEntrySize <= gcvs.size(); i += kRecordIndexEntrySize) {
        const int record = static_cast<int>(U32(&gcvs[i]));
        int constellation = 0;
        char component = 0;
        int16_t code = 0;
        GcvsRecord r;
        if (!LookupGcvsDesignation(record, constellation, component, code) ||
            !ReadGcvsRecord(constellation, code, r) || FindTychoByGcvs(constellation, code) != record ||
            !(r.Flags() & 4) ||
            std::abs(r.RA() * 0.01 - Records()[static_cast<size_t>(record)].RA * 0.001) > 1.0)
            ++wrong;
    }
    EXPECT_EQ(wrong, 0);
    // A WDS record leads to its system's key and back.
    const std::vector<uint8_t> wds = Bytes("star\\Tycho2\\wds.idx");
    wrong = 0;
    for (size_t i = 0; i + kRecordIndexEntrySize <= wds.size(); i += kRecordIndexEntrySize) {
        const int wdsRecord = static_cast<int>(U32(&wds[i]));
        const int record = static_cast<int>(U32(&wds[i + 4]));
        std::vector<WdsRecord> system;
        if (LookupWdsRecord(record) != wdsRecord || ReadWdsRecords(wdsRecord, system) < 1) {
            ++wrong;
            continue;
        }
        const int named = LookupWdsName(system.front().Discoverer, system.front().Number);
        std::vector<WdsRecord> again;
        if (named < 0 || ReadWdsRecords(named, again) != static_cast<int>(system.size())) ++wrong;
    }
    EXPECT_EQ(wrong, 0);
}

// The pair a double star is tied to. The star names list gives each HIP star its pairs by
// discoverer and number only (no components, magnitudes or dates), and the WDS part one measure
// per star. The WDS letters a system's companions in the order of discovery, so a star's AB pair
// is its pair found first: a pair of the classical visual surveys goes before the modern ones
// (speckle, proper-motion and survey pairs), which keep the list's order. The measure belongs to
// the pair the list gives first; a star tied to another pair has none.
TEST_F(StarDataFolder, DoubleStarsAreTiedToTheirOwnPair) {
    const std::vector<uint8_t> wds = Bytes("star\\wds\\wds.dat");
    const struct Case {
        int hip;
        const char* pair;  // "" none
        bool measured;
        const char* why;
    } cases[] = {
        // Its AB pair is STFA 43 (Struve's appendix, 35"), whose code of four letters the field
        // cannot hold (cut to STF 43 it would name another pair): no pair, rather than CTT 17,
        // listed first, whose measure (65.6" at 341) was shown as Albireo's.
        {95947, "", false, "beta1 Cyg (Albireo)"},
        // Richaud's pair of 1689, alpha Cen AB, before LDS 494 (Luyten's wide pair, listed first;
        // its measure of 999.9" is the source's mark of a separation too wide for its column):
        // RHD 1 has no measure.
        {71683, "RHD 1", false, "alpha1 Cen"},
        // Struve's A,BC, listed first, with its measure: 9.6" at 63 (2019); STT 38 (BC) and
        // BAR 22 come after it.
        {9640, "STF 205", true, "gamma1 And"},
        // The Double Double: epsilon1 is Struve's AB (the list gives it no other pair; the wide
        // pair STFA 37, AB,CD, is listed under epsilon2). Its measure stays with it.
        {91919, "STF 2382", true, "epsilon1 Lyr"},
        // epsilon2 is the primary of Struve's CD, listed last after CHR 77 (a speckle pair),
        // STFA 37 (whose primary is epsilon1) and SHJ 277: it takes STF 2383, without the
        // measure of CHR 77.
        {91926, "STF 2383", false, "epsilon2 Lyr"},
        // The Trapezium: the list gives A only PTR 1, C only modern pairs and D
        // Struve's STF 748 (the Trapezium's own designation): each keeps the pair listed first.
        {26220, "PTR 1", true, "theta1 Ori A"},
        {26221, "LCS 9", true, "theta1 Ori C"},
        {26224, "STF 748", true, "theta1 Ori D"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        const Tycho2Id id = FindTychoByHip(c.hip);
        ASSERT_GT(id, 0);
        const int record = RecordOf(id);
        ASSERT_GE(record, 0);
        const int wdsRecord = LookupWdsRecord(record);
        EXPECT_EQ((Records()[static_cast<size_t>(record)].Flags & Tycho2FlagWds) != 0, wdsRecord >= 0);
        if (!*c.pair) {
            EXPECT_LT(wdsRecord, 0);
            continue;
        }
        ASSERT_GE(wdsRecord, 0);
        ASSERT_LE((static_cast<size_t>(wdsRecord) + 1) * kWdsRecordSize, wds.size());
        const WdsRecord w = DecodeWdsRecord(&wds[static_cast<size_t>(wdsRecord) * kWdsRecordSize]);
        EXPECT_EQ(WdsKey(w.Discoverer, w.Number), c.pair);
        EXPECT_GE(CStarCatalog::ParseWdsDesignation(c.pair), 0);
        if (c.measured) {
            EXPECT_NE(w.LastYear, 1000);
            EXPECT_NE(w.LastSeparation, 9999);
        } else {
            EXPECT_EQ(w.LastYear, 1000);
            EXPECT_EQ(w.LastSeparation, 9999);
            EXPECT_EQ(w.LastPositionAngle.find_first_not_of(' '), std::string::npos);
        }
        if (c.hip == 9640) {
            EXPECT_EQ(w.LastSeparation, 96);
            EXPECT_EQ(w.LastPositionAngle, " 63");
        }
    }
}

std::unique_ptr<CObserverDoc> Observer() {
    HoldComputerClock({2026, 1, 15, 22, 0, 0});
    auto doc = std::make_unique<CObserverDoc>();
    doc->SetLatitude(50.0);
    doc->SetLongitude(0.0);
    doc->SetTimeDifference(0);
    doc->SetDST(0);
    doc->SetTime(0, 0, 22, 15, 1, 2026);
    return doc;
}

CMapProjection Chart(CObserverDoc& observer, double raDeg, double decDeg, double fieldDeg) {
    double ra = raDeg * kDeg, dec = decDeg * kDeg;
    PrecessRADec(observer, ra, dec, -1);
    CMapProjection p(1, ra, dec, fieldDeg);
    p.SetCentreRADec(observer, ra, dec);
    p.m_CentreMode = CMapProjection::kCentreRADec;
    p.UpdateCentre(observer);
    DeviceMetrics dc;
    dc.dpiX = dc.dpiY = 96;
    dc.widthPixels = 1920;
    dc.heightPixels = 1080;
    p.FitToRect(dc, 1920, 1080);
    return p;
}

TEST_F(StarDataFolder, EveryFigureStarIsFoundOverTheWholeSky) {
    ASSERT_TRUE(LoadConstellationFigures());
    int beeps = 0;
    CStarCatalog::MissingFigureStarBeep = [&beeps] { ++beeps; };
    auto observer = Observer();
    // Six charts of 100 degrees: the poles and four points on the equator.
    const double centres[][2] = {{0, 90}, {0, -90}, {0, 0}, {90, 0}, {180, 0}, {270, 0}};
    std::set<Tycho2Id> drawn;
    for (const auto& c : centres) {
        CStarCatalog catalog;
        CConstellations constellations;
        const CMapProjection projection = Chart(*observer, c[0], c[1], 100.0);
        constellations.ComputeFigures(*observer, catalog, projection, nullptr, 1);
        EXPECT_FALSE(constellations.Figures.empty());
        // The boundaries the project ships sit beside the built files and are found with them.
        constellations.ComputeBoundaries(*observer, projection);
        EXPECT_GT(constellations.Boundaries.size(), 100u);
        for (const ConstellationFigureLine& line : ConstellationFigureTable.Lines) {
            FigureStarEntry entry;
            EXPECT_TRUE(catalog.FindFigureStar(line.Id, entry)) << line.Id;
            if (entry.Visible) drawn.insert(line.Id);
        }
    }
    CStarCatalog::MissingFigureStarBeep = nullptr;
    EXPECT_EQ(beeps, 0);
    EXPECT_EQ(drawn.size(), ConstellationFigureTable.Stars.size()) << "every figure star lies in some chart";
}

TEST_F(StarDataFolder, NamesAndNumbersFindTheirStar) {
    // Betelgeuse: its proper name, Bayer designation and three catalogue numbers name one star.
    const Tycho2Id betelgeuse = CStarCatalog::ParseStarDesignation("Betelgeuse");
    ASSERT_GT(betelgeuse, 0);
    for (const char* text :
         {"alpha Ori", "alp Orionis", "58 Ori", "HIP 27989", "HD 39801", "HR 2061", "SAO 113271"})
        EXPECT_EQ(CStarCatalog::ParseStarDesignation(text), betelgeuse) << text;
    // Its J2000 place (Hipparcos: 5h55m10.31s +7d24'25.4").
    double ra = 0, dec = 0;
    auto observer = Observer();
    ASSERT_TRUE(CStarCatalog::FindStarPosition("Betelgeuse", *observer, nullptr, ra, dec, true));
    EXPECT_NEAR(ra / kDeg, 88.79294, 0.0003);
    EXPECT_NEAR(dec / kDeg, 7.40706, 0.0003);
    // Such a star is never shown by its key, and its key typed back finds nothing.
    Tycho2Record record;
    ASSERT_TRUE(GetTycho2Record(FindTycho2Record(betelgeuse), record));
    EXPECT_EQ(record.Tyc3(), 0);
    EXPECT_EQ(CStarCatalog::ParseTycDesignation("TYC " + std::to_string(record.Tyc1) + "-" +
                                                std::to_string(record.Tyc2) + "-0"),
              kNoTycho2Id);

    // delta Cep: the star of the label, then its GCVS record (a Cepheid, 5.366 days).
    const Tycho2Id deltaCep = CStarCatalog::ParseStarDesignation("delta Cep");
    ASSERT_GT(deltaCep, 0);
    int constellation = 0;
    char component = ' ';
    int16_t code = 0;
    ASSERT_TRUE(LookupGcvsDesignation(FindTycho2Record(deltaCep), constellation, component, code));
    GcvsRecord gcvs;
    ASSERT_TRUE(ReadGcvsRecord(constellation, code, gcvs));
    EXPECT_EQ(std::string(ConstellationAbbreviation(constellation - 1)), "Cep");
    EXPECT_EQ(code, 9001 + 3);  // delta
    EXPECT_EQ(gcvs.Text(26, 4), "DCEP");
    EXPECT_EQ(gcvs.Text(78, 8), "5.366208");
    std::string description;
    GetGcvsClassDescription("DCEP", description);
    EXPECT_NE(description.find("Cepheid"), std::string::npos);
    // A GCVS name typed as such, and a WDS discoverer designation.
    EXPECT_TRUE(CStarCatalog::FindStarPosition("RR Lyr", *observer, nullptr, ra, dec, true));
    EXPECT_NEAR(ra / kDeg, 291.366, 0.01);
    EXPECT_GE(CStarCatalog::ParseWdsDesignation("STF 2382"), 0) << "epsilon1 Lyrae";
}

// The near, fast stars that observers visit first stand at their J2000 places: the values of the
// Hipparcos new reduction (van Leeuwen 2007: place at J1991.25 and motions; tau Ceti's parallax
// and radial velocity, without which 61 Cyg A moves under 0.01" less over these 8.75 years)
// carried to J2000 by ERFA's eraPmsafe. d3-celestial's places agree with those to 0.15"; the
// catalogue's once stood 44" (61 Cyg A) and 16" (tau Ceti) behind them. A name, the HIP number
// and the chart's place find the star; Hip.dat gives its place of J1991.25.
TEST_F(StarDataFolder, FastNearStarsStandAtTheirJ2000Places) {
    constexpr double kToleranceArcsec = 1.0;
    constexpr double kMasToRad = kDeg / 3600000.0;
    struct FastStar {
        std::vector<const char*> names;  // the label, other designations, the HIP number
        int hip;
        double ra1991, dec1991;  // degrees, ICRS, epoch J1991.25
        double pmRAStar, pmDec;  // mas/yr, along the parallel and in Dec
        double parallax, rv;     // mas, km/s (0: not given)
    };
    const FastStar stars[] = {
        {{"61 Cyg", "HIP 104214", "HD 201091", "HR 8085"},
         104214,
         316.71181137,
         38.74149513,
         4168.31,
         3269.2,
         0,
         0},
        {{"tau Cet", "52 Cet", "HIP 8102", "HD 10700", "HR 509"},
         8102,
         26.02136459,
         -15.93955572,
         -1721.05,
         854.16,
         273.96,
         -16.68},
    };
    auto observer = Observer();
    for (const FastStar& s : stars) {
        SCOPED_TRACE(s.names.front());
        double ra = 0, dec = 0, pmr = 0, pmd = 0, px = 0, rv = 0;
        const double ra1991 = s.ra1991 * kDeg, dec1991 = s.dec1991 * kDeg;
        ASSERT_LE(eraPmsafe(ra1991, dec1991, s.pmRAStar * kMasToRad / std::cos(dec1991), s.pmDec * kMasToRad,
                            s.parallax / 1000.0, s.rv, 2448349.0625, 0.0, 2451545.0, 0.0, &ra, &dec, &pmr,
                            &pmd, &px, &rv),
                  1);
        const Tycho2Id id = CStarCatalog::ParseStarDesignation(s.names.front());
        ASSERT_GT(id, 0);
        for (const char* name : s.names)
            EXPECT_EQ(CStarCatalog::ParseStarDesignation(name), id) << name;
        EXPECT_EQ(LookupHipNumber(FindTycho2Record(id)), s.hip);
        for (const char* name : s.names) {
            double starRA = 0, starDec = 0;
            ASSERT_TRUE(CStarCatalog::FindStarPosition(name, *observer, nullptr, starRA, starDec, true))
                << name;
            EXPECT_LT(eraSeps(starRA, starDec, ra, dec) / kDeg * 3600.0, kToleranceArcsec) << name;
        }
        HipparcosRecord hip;
        ASSERT_TRUE(ReadHipparcosRecord(s.hip, hip));
        EXPECT_LT(eraSeps(hip.RA * kMasToRad, hip.Dec * kMasToRad, ra1991, dec1991) / kDeg * 3600.0,
                  kToleranceArcsec);
    }
}

TEST_F(StarDataFolder, TooltipsNameStarsByHipNumberOrPlace) {
    auto observer = Observer();
    const CMapProjection projection = Chart(*observer, 83.8, -5.4, 10.0);  // Orion's sword
    CStarCatalog catalog;
    catalog.Collect(*observer, projection, nullptr, 1200, true);
    ASSERT_GT(catalog.VisibleStars.size(), 500u);
    CStarLayer layer;
    layer.MagLimit = 1200;
    int places = 0, hipNumbers = 0;
    for (int i = 0; i < static_cast<int>(catalog.VisibleStars.size()); ++i) {
        const VisibleStar& star = catalog.VisibleStars[static_cast<size_t>(i)];
        ChartHit hit;
        hit.Id = i;
        hit.Designation = layer.GetStarDesignation(catalog, i, true);
        hit.Magnitude = star.Magnitude;
        const std::string tip = layer.GetTooltipText(catalog, hit);
        ASSERT_EQ(tip.find("TYC "), std::string::npos) << tip;
        Tycho2Record r;
        ASSERT_TRUE(GetTycho2Record(star.RecordIndex, r));
        const int hip = LookupHipNumber(star.RecordIndex);
        if (r.Flags & (Tycho2FlagLabel | Tycho2FlagGcvs | Tycho2FlagWds | Tycho2FlagProperName)) continue;
        if (hip > 0) {
            EXPECT_EQ(tip.substr(0, tip.find('\n')), "HIP " + std::to_string(hip));
            ++hipNumbers;
        } else {
            EXPECT_EQ(tip.rfind("star at ", 0), 0u) << tip;
            ++places;
        }
    }
    EXPECT_GT(places, 100);
    EXPECT_GT(hipNumbers, 10);
}

// Records closer than 1" are one star on any chart: the build keeps one of them, unless each has a
// name or number of its own (close doubles of the Bright Star Catalogue such as HR 5477 and 5478,
// listed). Sweeps the records in Dec order. The build measured its 1" on the places before they
// were rounded to whole milliarcseconds, which moves a separation by up to 1.5 mas.
TEST_F(StarDataFolder, RecordsAtOnePlaceAreOneStar) {
    constexpr double kCoincidentArcsec = 1.0 - 0.0015;
    constexpr uint32_t kIdentified = Tycho2FlagLabel | Tycho2FlagProperName | Tycho2FlagHipparcos |
                                     Tycho2FlagGcvs | Tycho2FlagBrightStar | Tycho2FlagWds | Tycho2FlagSao |
                                     Tycho2FlagHd;
    const auto& records = Records();
    std::vector<int> byDec(records.size());
    std::iota(byDec.begin(), byDec.end(), 0);
    std::sort(byDec.begin(), byDec.end(), [&](int a, int b) {
        return records[static_cast<size_t>(a)].Dec < records[static_cast<size_t>(b)].Dec;
    });
    const auto place = [](const Tycho2Record& r) {
        const double ra = r.RA / 3600000.0 * kDeg, dec = r.Dec / 3600000.0 * kDeg;
        return std::array<double, 3>{std::cos(dec) * std::cos(ra), std::cos(dec) * std::sin(ra),
                                     std::sin(dec)};
    };
    const double chord = 2 * std::sin(kCoincidentArcsec / 7200.0 * kDeg);
    std::vector<std::string> namedPairs, unnamedTwins;
    for (size_t a = 0; a < byDec.size(); ++a) {
        const Tycho2Record& p = records[static_cast<size_t>(byDec[a])];
        const auto u = place(p);
        for (size_t b = a + 1; b < byDec.size(); ++b) {
            const Tycho2Record& q = records[static_cast<size_t>(byDec[b])];
            if (q.Dec - p.Dec >= kCoincidentArcsec * 1000) break;
            const auto v = place(q);
            if (std::hypot(u[0] - v[0], u[1] - v[1], u[2] - v[2]) >= chord) continue;
            if ((p.Flags & kIdentified) && (q.Flags & kIdentified))
                namedPairs.push_back(std::to_string(LookupHrNumber(byDec[a])) + "/" +
                                     std::to_string(LookupHrNumber(byDec[b])));
            else
                unnamedTwins.push_back(std::to_string(byDec[a]) + "/" + std::to_string(byDec[b]));
        }
    }
    std::cout << namedPairs.size() << " pairs of named stars closer than 1\" (HR numbers):";
    for (const std::string& pair : namedPairs)
        std::cout << " " << pair;
    std::cout << "\n";
    EXPECT_TRUE(unnamedTwins.empty())
        << unnamedTwins.size() << " records stand within 1\" of another, e.g. " << unnamedTwins.front();
}

// A star the Tycho-2 index lists at its place of the Hipparcos epoch (J1991.25: the Hipparcos stars
// of the catalogue's supplement) is that star, not a second one: no record without colour or motion
// stands within 0.5" of where a moving star stood at J1991.25. Gacrux (HIP 61084,
// -265 mas/yr in Dec) once had such a twin 2.3" away, V 1.83 and colourless, drawn white over the
// orange star whose page gives B-V 1.60. Over the whole sky.
TEST_F(StarDataFolder, NoRecordStandsWhereAMovingStarStoodAtTheHipparcosEpoch) {
    constexpr double kSameStarArcsec = 0.5;
    constexpr double kYears = 1991.25 - 2000.0;
    const auto& records = Records();
    std::vector<int> byDec(records.size());
    std::iota(byDec.begin(), byDec.end(), 0);
    std::sort(byDec.begin(), byDec.end(), [&](int a, int b) {
        return records[static_cast<size_t>(a)].Dec < records[static_cast<size_t>(b)].Dec;
    });
    const auto unit = [](double raMas, double decMas) {
        const double ra = raMas / 3600000.0 * kDeg, dec = decMas / 3600000.0 * kDeg;
        return std::array<double, 3>{std::cos(dec) * std::cos(ra), std::cos(dec) * std::sin(ra),
                                     std::sin(dec)};
    };
    const double chord = 2 * std::sin(kSameStarArcsec / 7200.0 * kDeg);
    std::vector<std::string> twins;
    for (size_t r = 0; r < records.size(); ++r) {
        const Tycho2Record& star = records[r];
        if (star.PmRA == 0 && star.PmDec == 0) continue;
        // The record's motion in RA is the rate of the coordinate (mas of RA a year).
        const double ra91 = star.RA + kYears * star.PmRA, dec91 = star.Dec + kYears * star.PmDec;
        const auto u = unit(ra91, dec91);
        auto it = std::lower_bound(byDec.begin(), byDec.end(), dec91 - kSameStarArcsec * 1000,
                                   [&](int i, double d) { return records[static_cast<size_t>(i)].Dec < d; });
        for (; it != byDec.end() && records[static_cast<size_t>(*it)].Dec <= dec91 + kSameStarArcsec * 1000;
             ++it) {
            const Tycho2Record& other = records[static_cast<size_t>(*it)];
            if (static_cast<size_t>(*it) == r || other.ColourIndex != -9999 || other.PmRA != 0 ||
                other.PmDec != 0)
                continue;
            const auto v = unit(other.RA, other.Dec);
            if (std::hypot(u[0] - v[0], u[1] - v[1], u[2] - v[2]) < chord)
                twins.push_back("record " + std::to_string(r) + ", HIP " +
                                std::to_string(LookupHipNumber(static_cast<int>(r))) + " (record " +
                                std::to_string(*it) + ", V " + std::to_string(other.Magnitude / 100.0) + ")");
        }
    }
    EXPECT_TRUE(twins.empty()) << twins.size()
                               << " moving stars have a colourless twin at their J1991.25 place, e.g. "
                               << twins.front();

    // Gacrux: one record within 10" of it, coloured by the B-V its page gives (Hipparcos 1.60).
    const int gacrux = FindTycho2Record(CStarCatalog::ParseStarDesignation("gamma Cru"));
    ASSERT_GE(gacrux, 0);
    EXPECT_EQ(LookupHipNumber(gacrux), 61084);
    const Tycho2Record& g = records[static_cast<size_t>(gacrux)];
    HipparcosRecord hip;
    ASSERT_TRUE(ReadHipparcosRecord(61084, hip));
    EXPECT_EQ(g.ColourIndex, hip.BV);
    EXPECT_EQ(hip.BV, 1600);
    const auto gu = unit(g.RA, g.Dec);
    int near = 0;
    for (const Tycho2Record& other : records) {
        if (std::abs(other.Dec - g.Dec) > 10000) continue;
        const auto v = unit(other.RA, other.Dec);
        if (std::hypot(gu[0] - v[0], gu[1] - v[1], gu[2] - v[2]) < 2 * std::sin(10.0 / 7200.0 * kDeg)) ++near;
    }
    EXPECT_EQ(near, 1);
}

// theta2 Orionis (HIP 26235, V 4.98) once had an unnamed 8.25 twin 0.4" away, which took the
// cursor whenever the two rounded to neighbouring pixels; on wider charts theta2 Ori B (V 6.20,
// 52" east) lands a pixel from it. At every zoom, a click on the star or a pixel beside it finds
// the named star first.
TEST_F(StarDataFolder, TheNamedStarIsFirstUnderTheCursor) {
    const int record = FindTycho2Record(CStarCatalog::ParseStarDesignation("theta2 Ori"));
    ASSERT_GE(record, 0);
    const Tycho2Record& theta2 = Records()[static_cast<size_t>(record)];
    EXPECT_EQ(LookupHipNumber(record), 26235);
    auto observer = Observer();
    DeviceMetrics dc;
    dc.dpiX = dc.dpiY = 96;
    // theta1 Ori, as bright, is 1.9' away: fields where the two stand more than a pixel apart.
    for (double fieldDeg : {5.0, 1.0, 0.2, 0.05}) {
        SCOPED_TRACE(fieldDeg);
        const CMapProjection projection =
            Chart(*observer, theta2.RA / 3600000.0, theta2.Dec / 3600000.0, fieldDeg);
        CStarCatalog catalog;
        catalog.Collect(*observer, projection, nullptr, 1200, true);
        CStarLayer layer;
        layer.MagLimit = 1200;
        layer.Project(catalog, projection);
        const auto visible = std::find_if(catalog.VisibleStars.begin(), catalog.VisibleStars.end(),
                                          [&](const VisibleStar& s) { return s.RecordIndex == record; });
        ASSERT_NE(visible, catalog.VisibleStars.end());
        const ProjectedStar& star =
            layer.ProjectedStars()[static_cast<size_t>(visible - catalog.VisibleStars.begin())];
        for (int dx = -1; dx <= 1; ++dx)
            for (int dy = -1; dy <= 1; ++dy) {
                std::vector<ChartHit> hits;
                ASSERT_TRUE(layer.HitTest(catalog, dc, star.X + dx, star.Y + dy, hits));
                EXPECT_EQ(catalog.VisibleStars[static_cast<size_t>(hits.front().Id)].RecordIndex, record)
                    << hits.front().Designation << " at " << dx << ", " << dy;
            }
    }
}

}  // namespace
