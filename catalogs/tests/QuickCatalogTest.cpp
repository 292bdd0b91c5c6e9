// The quick catalog: its file against bytes laid out here by hand, damaged and newer files, the
// precession of typed epochs against ERFA, the entry dialog's conversions, and the chart's
// document part (collection, finds, levels).
#include "AstroHelpers.h"
#include "BinaryReader.h"
#include "QuickCatalog.h"
#include "QuickCatalogFields.h"
#include "QuickCatalogFile.h"
#include "StarChartFixture.h"
#include "TestAngles.h"
#include "TestEnvironment.h"

#include <erfa.h>
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <limits>
#include <numbers>
#include <string>
#include <tuple>
#include <vector>

namespace {

constexpr double kCentiArcsecToRad = kDeg / 360000.0;
constexpr double kMasToRad = kDeg / 3600000.0;

// The file laid out byte by byte, independently of the program's writer.
class CHandWrittenFile {
public:
    CHandWrittenFile& Bytes(std::string_view text) {
        m_Bytes.insert(m_Bytes.end(), text.begin(), text.end());
        return *this;
    }
    CHandWrittenFile& U16(uint16_t v) {
        m_Bytes.push_back(static_cast<uint8_t>(v & 0xFF));
        m_Bytes.push_back(static_cast<uint8_t>(v >> 8));
        return *this;
    }
    CHandWrittenFile& I32(int32_t v) {
        const auto u = static_cast<uint32_t>(v);
        for (int shift = 0; shift < 32; shift += 8)
            m_Bytes.push_back(static_cast<uint8_t>((u >> shift) & 0xFF));
        return *this;
    }
    CHandWrittenFile& Text(std::string_view text) {
        return I32(static_cast<int32_t>(text.size())).Bytes(text);
    }
    const std::vector<uint8_t>& Get() const { return m_Bytes; }

private:
    std::vector<uint8_t> m_Bytes;
};

// Two entries: a shown galaxy with notes, and a hidden star without notes or size.
CHandWrittenFile TwoEntryFile(uint16_t version = 1) {
    CHandWrittenFile f;
    f.Bytes("CorvexQuickCat").U16(version).I32(2);
    f.U16(1).Text("M 31").Text("Andromeda").Text("J2000.0");
    f.U16(1).U16(3).I32(2564000).I32(14776000).I32(11400).I32(3600).U16(350).U16(35);
    f.U16(0).Text("Star").Text("").Text("B1950.0");
    f.U16(8).U16(9).I32(0).I32(-1800000).I32(0).I32(0).U16(9999).U16(0xFFFF);
    return f;
}

std::vector<QuickCatalogEntry> TwoEntries() {
    QuickCatalogEntry galaxy;
    galaxy.Show = 1;
    galaxy.Name = "M 31";
    galaxy.Notes = "Andromeda";
    galaxy.Epoch = "J2000.0";
    galaxy.Type = 1;
    galaxy.Symbol = 3;
    galaxy.RA = 2564000;
    galaxy.Dec = 14776000;
    galaxy.MajorSize = 11400;
    galaxy.MinorSize = 3600;
    galaxy.Magnitude = 350;
    galaxy.PositionAngle = 35;
    QuickCatalogEntry star;
    star.Show = 0;
    star.Name = "Star";
    star.Epoch = "B1950.0";
    star.Type = 8;
    star.Symbol = 9;
    star.Dec = -1800000;
    star.Magnitude = 9999;
    star.PositionAngle = -1;
    return {galaxy, star};
}

// ---- The file ----

TEST(QuickCatalogFile, WritesAndReadsTheLayoutByteForByte) {
    const std::vector<uint8_t> expected = TwoEntryFile().Get();
    EXPECT_EQ(EncodeQuickCatalog(TwoEntries()), expected);
    // The magic has no terminator: the version follows at byte 14.
    EXPECT_EQ(std::string(expected.begin(), expected.begin() + 14), "CorvexQuickCat");
    EXPECT_EQ(expected[14], 1);
    EXPECT_EQ(expected[15], 0);

    std::vector<QuickCatalogEntry> read;
    ASSERT_EQ(DecodeQuickCatalog(expected, read), QuickCatalogStatus::Ok);
    EXPECT_EQ(read, TwoEntries());

    // An empty catalogue is a catalogue.
    ASSERT_EQ(DecodeQuickCatalog(EncodeQuickCatalog({}), read), QuickCatalogStatus::Ok);
    EXPECT_TRUE(read.empty());
}

TEST(QuickCatalogFile, ShowFlagsAndLengthsOfOtherWriters) {
    // Any show value but 1 hides the entry; a length of 0 or below is followed by no bytes.
    CHandWrittenFile f;
    f.Bytes("CorvexQuickCat").U16(1).I32(3);
    for (const uint16_t show : {uint16_t{2}, uint16_t{0xFFFF}, uint16_t{1}}) {
        f.U16(show).I32(0).I32(-5).Text("J2000.0");
        f.U16(0).U16(0).I32(0).I32(0).I32(0).I32(0).U16(9999).U16(0xFFFF);
    }
    std::vector<QuickCatalogEntry> read;
    ASSERT_EQ(DecodeQuickCatalog(f.Get(), read), QuickCatalogStatus::Ok);
    ASSERT_EQ(read.size(), 3u);
    EXPECT_EQ(read[0].Show, 0);
    EXPECT_EQ(read[1].Show, 0);
    EXPECT_EQ(read[2].Show, 1);
    EXPECT_EQ(read[0].Name, "");
    EXPECT_EQ(read[0].Notes, "");
    EXPECT_EQ(read[0].Epoch, "J2000.0");
    EXPECT_EQ(read[0].PositionAngle, -1);
}

TEST(QuickCatalogFile, VersionsDamageAndEveryTruncation) {
    std::vector<QuickCatalogEntry> read = {QuickCatalogEntry{}};
    const auto before = read;
    EXPECT_EQ(DecodeQuickCatalog(TwoEntryFile(0).Get(), read), QuickCatalogStatus::Ok) << "version 0 reads";
    EXPECT_EQ(read.size(), 2u);

    read = before;
    EXPECT_EQ(DecodeQuickCatalog(TwoEntryFile(2).Get(), read), QuickCatalogStatus::TooNew);
    EXPECT_EQ(read, before) << "a refused file leaves the entries as they were";

    std::vector<uint8_t> wrong = TwoEntryFile().Get();
    wrong[13] = 'X';
    EXPECT_EQ(DecodeQuickCatalog(wrong, read), QuickCatalogStatus::WrongMagic);

    // Every file cut short is refused whole.
    const std::vector<uint8_t> whole = TwoEntryFile().Get();
    for (size_t length = 0; length < whole.size(); ++length) {
        const std::span<const uint8_t> cut(whole.data(), length);
        read = before;
        const QuickCatalogStatus status = DecodeQuickCatalog(cut, read);
        EXPECT_EQ(status, length < 14 ? QuickCatalogStatus::WrongMagic : QuickCatalogStatus::Damaged)
            << length;
        EXPECT_EQ(read, before) << length;
    }

    // Counts and lengths beyond the bytes that are there are refused before anything is read.
    CHandWrittenFile huge;
    huge.Bytes("CorvexQuickCat").U16(1).I32(0x7FFFFFFF);
    EXPECT_EQ(DecodeQuickCatalog(huge.Get(), read), QuickCatalogStatus::Damaged);
    CHandWrittenFile negative;
    negative.Bytes("CorvexQuickCat").U16(1).I32(-1);
    EXPECT_EQ(DecodeQuickCatalog(negative.Get(), read), QuickCatalogStatus::Damaged);
    CHandWrittenFile longName;
    longName.Bytes("CorvexQuickCat").U16(1).I32(1).U16(1).I32(0x7FFFFFF0);
    for (int i = 0; i < 40; ++i)
        longName.U16(0);
    EXPECT_EQ(DecodeQuickCatalog(longName.Get(), read), QuickCatalogStatus::Damaged);
}

TEST(QuickCatalogFile, SavesWholeOrNotAtAll) {
    const std::string folder = MakeScratchFolder("qct-save");
    const std::string path = folder + "/catalog.qct";
    ASSERT_TRUE(WriteQuickCatalogFile(path, TwoEntries()));
    std::vector<QuickCatalogEntry> read;
    ASSERT_EQ(ReadQuickCatalogFile(path, read), QuickCatalogStatus::Ok);
    EXPECT_EQ(read, TwoEntries());
    EXPECT_FALSE(WriteQuickCatalogFile(folder + "/missing/catalog.qct", TwoEntries()));
    EXPECT_FALSE(std::filesystem::exists(folder + "/missing"));
    EXPECT_EQ(ReadQuickCatalogFile(folder + "/none.qct", read), QuickCatalogStatus::NotRead);
    EXPECT_EQ(ReadQuickCatalogFile("", read), QuickCatalogStatus::NotRead);
}

// ---- Epochs against ERFA ----

TEST(QuickCatalogEpochs, PrecessedToJ2000AsErfaDoes) {
    std::unique_ptr<CObserverDoc> observer = ObserverAt(2010, 6, 1);
    struct Case {
        const char* epoch;
        bool besselian;
        double year;
    };
    for (const Case& c :
         {Case{"B1950.0", true, 1950.0}, Case{"J1975", false, 1975.0}, Case{"J2050.0", false, 2050.0}}) {
        SCOPED_TRACE(c.epoch);
        QuickCatalogEntry entry;
        entry.Epoch = c.epoch;
        entry.RA = 5 * 5400000 + 1234567;  // 5h 13m 43.7s
        entry.Dec = -(23 * 360000 + 4567);
        double ra = 0, dec = 0;
        CQuickCatalog::EntryJ2000Position(entry, *observer, ra, dec);

        // ERFA: the epoch's Julian date (TT), the IAU 1976 precession matrix J2000 -> epoch, and
        // its transpose applied to the position at the epoch.
        double djm0 = 0, djm = 0;
        if (c.besselian)
            eraEpb2jd(c.year, &djm0, &djm);
        else
            eraEpj2jd(c.year, &djm0, &djm);
        double jd = 0;
        ASSERT_TRUE(QuickCatalogEpochJD(c.epoch, jd));
        EXPECT_NEAR(jd, djm0 + djm, 1e-4) << "the epoch's Julian date";
        double rmatp[3][3], p[3], p2000[3];
        eraPmat76(djm0, djm, rmatp);
        eraS2c(entry.RA * kCentiArcsecToRad, entry.Dec * kCentiArcsecToRad, p);
        eraTrxp(rmatp, p, p2000);
        double ours[3];
        eraS2c(ra, dec, ours);
        EXPECT_LT(eraSepp(p2000, ours), 1.0 * kMasToRad);
        EXPECT_GT(std::abs(ra - entry.RA * kCentiArcsecToRad), 1e-4) << "it was precessed";
    }

    // J2000 exactly, and epochs that do not read, are J2000.0: no precession at all.
    for (const char* epoch : {"J2000.0", "J2000", "X2000", "J", "", "Jabc", "B", "J 2000.0"}) {
        QuickCatalogEntry entry;
        entry.Epoch = epoch;
        entry.RA = 123456789;
        entry.Dec = 4567890;
        double ra = 0, dec = 0;
        CQuickCatalog::EntryJ2000Position(entry, *observer, ra, dec);
        EXPECT_DOUBLE_EQ(ra, entry.RA * kCentiArcsecToRad) << epoch;
        EXPECT_DOUBLE_EQ(dec, entry.Dec * kCentiArcsecToRad) << epoch;
    }
    // B2000 is not J2000: its Julian date differs by about 0.47 day.
    double jd = 0;
    EXPECT_TRUE(QuickCatalogEpochJD("B2000.0", jd));
    EXPECT_NEAR(jd, 2451544.533, 1e-3);
}

// ---- The entry dialog's values ----

TEST(QuickCatalogFields, TypedValuesComeBackAsTyped) {
    QuickCatalogEntryFields typed;
    typed.RAHours = 12;
    typed.RAMinutes = 30;
    typed.RASeconds = 15.25;
    typed.DecDegrees = 41;
    typed.DecMinutes = 16;
    typed.DecSeconds = 9.99;
    typed.South = 1;
    typed.SizeKnown = true;
    typed.MajorSize = 2.5;
    typed.MinorSize = 0;
    typed.MagnitudeKnown = false;
    typed.PositionAngleKnown = true;
    typed.PositionAngle = 359;
    const QuickCatalogEntry entry = EntryFromFields(typed, 0);
    // (12 x 3600 + 30 x 60 + 15.25) x 1500 and (41 x 3600 + 16 x 60 + 9.99) x 100, negated.
    EXPECT_EQ(entry.RA, 67522875);
    EXPECT_EQ(entry.Dec, -14856999);
    EXPECT_EQ(entry.MajorSize, 150);
    EXPECT_EQ(entry.MinorSize, 0);
    EXPECT_EQ(entry.Magnitude, 9999);
    EXPECT_EQ(entry.PositionAngle, 359);
    EXPECT_EQ(entry.Show, 0);

    const QuickCatalogEntryFields shown = FieldsFromEntry(entry);
    EXPECT_EQ(shown.RAHours, 12);
    EXPECT_EQ(shown.RAMinutes, 30);
    EXPECT_DOUBLE_EQ(shown.RASeconds, 15.25);
    EXPECT_EQ(shown.DecDegrees, 41);
    EXPECT_EQ(shown.DecMinutes, 16);
    EXPECT_DOUBLE_EQ(shown.DecSeconds, 9.99);
    EXPECT_EQ(shown.South, 1);
    EXPECT_TRUE(shown.SizeKnown);
    EXPECT_DOUBLE_EQ(shown.MajorSize, 2.5);
    EXPECT_FALSE(shown.MagnitudeKnown);

    // 23h 59m 59.996s: the half hundredth added on the way back carries it to 24 h, which wraps.
    QuickCatalogEntryFields late;
    late.RAHours = 23;
    late.RAMinutes = 59;
    late.RASeconds = 59.996;
    const QuickCatalogEntryFields wrapped = FieldsFromEntry(EntryFromFields(late, 1));
    EXPECT_EQ(wrapped.RAHours, 0);
    EXPECT_EQ(wrapped.RAMinutes, 0);
    EXPECT_DOUBLE_EQ(wrapped.RASeconds, 0.0);
}

TEST(QuickCatalogFields, ValuesOfADamagedFileStayInTheirFields) {
    // An entry as a damaged file may give it: the edit dialog would refuse to take these values
    // back, and the conversion itself holds every result inside its field.
    QuickCatalogEntry damaged;
    damaged.RA = std::numeric_limits<int32_t>::max();
    damaged.Dec = std::numeric_limits<int32_t>::min();
    damaged.MajorSize = std::numeric_limits<int32_t>::max();
    damaged.Magnitude = -32768;
    const QuickCatalogEntry back = EntryFromFields(FieldsFromEntry(damaged), 1);
    EXPECT_EQ(back.Dec, std::numeric_limits<int32_t>::min());
    EXPECT_EQ(back.MajorSize, std::numeric_limits<int32_t>::max());
    EXPECT_EQ(back.Magnitude, -32768);
    QuickCatalogEntryFields wild;
    wild.DecDegrees = 1 << 30;
    wild.South = 1;
    wild.Magnitude = 1e6;
    EXPECT_EQ(EntryFromFields(wild, 1).Dec, std::numeric_limits<int32_t>::min());
    EXPECT_EQ(EntryFromFields(wild, 1).Magnitude, 32767);
}

// ---- The chart's document part ----

class QuickCatalogChart : public ::testing::Test {
protected:
    void SetUp() override {
        observer = ObserverAt(2010, 3, 20, 22);
        path = folder + "/chart.qct";
        std::vector<QuickCatalogEntry> entries = TwoEntries();
        entries[1].Name = "Hidden one";
        entries[1].Epoch = "J2000.0";
        entries[1].RA = entries[0].RA + 36000;  // 6' east of M 31
        entries[1].Dec = entries[0].Dec;
        QuickCatalogEntry far = entries[0];
        far.Name = "Far away";
        far.Dec = -entries[0].Dec;
        entries.push_back(far);
        ASSERT_TRUE(WriteQuickCatalogFile(path, entries));
        catalog.Path = path;
        catalog.Active = 1;
    }

    std::string folder = MakeScratchFolder("qct-chart");
    std::string path;
    std::unique_ptr<CObserverDoc> observer;
    CQuickCatalog catalog;
};

TEST_F(QuickCatalogChart, CollectsTheShownEntriesOfTheField) {
    const CMapProjection p = ChartAt(*observer, 7.12, 41.04, 2.0);
    ASSERT_TRUE(catalog.Collect(*observer, nullptr, p));
    ASSERT_EQ(catalog.Visible.size(), 1u) << "the hidden entry and the far one are not shown";
    EXPECT_TRUE(catalog.Entries.empty()) << "the file is not kept";
    std::string name;
    ASSERT_TRUE(catalog.GetEntryName(0, name));
    EXPECT_EQ(name, "M 31");
    EXPECT_EQ(catalog.GetEntryType(0), 1);
    EXPECT_FALSE(catalog.GetEntryName(1, name));
    EXPECT_EQ(catalog.GetEntryType(-1), 9999);
    // Narrow field: the plane position of the apparent place on J2000 axes.
    double ra = 2564000 * kCentiArcsecToRad, dec = 14776000 * kCentiArcsecToRad, x = 0, y = 0;
    ApparentPlaceJ2000(*observer, nullptr, ra, dec, 1);
    p.SkyToPlane(ra, dec, x, y);
    EXPECT_NEAR(catalog.Visible[0].PlaneX, x, 1e-12);
    EXPECT_NEAR(catalog.Visible[0].PlaneY, y, 1e-12);

    std::vector<VisibleObjectRow> rows;
    catalog.ListVisible(rows);
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0].Name, "M 31");
    EXPECT_EQ(rows[0].TypeText, "Galaxy");
    catalog.Active = 0;
    rows.clear();
    catalog.ListVisible(rows);
    EXPECT_TRUE(rows.empty()) << "switched off, the catalogue lists nothing";

    // A file that does not read shows nothing.
    catalog.Invalidate();
    catalog.Active = 1;
    catalog.Path = folder + "/none.qct";
    catalog.Collect(*observer, nullptr, p);
    EXPECT_TRUE(catalog.Visible.empty());
}

TEST_F(QuickCatalogChart, AHiddenEntryIsFoundByNameOnly) {
    std::string found;
    int type = 0;
    ASSERT_TRUE(catalog.FindObject("hiddenone", found, type));
    EXPECT_EQ(found, "Hidden one");
    EXPECT_EQ(type, 8);
    double ra = 0, dec = 0;
    int index = -1;
    EXPECT_FALSE(catalog.FindObjectPosition("Hidden one", *observer, nullptr, ra, dec, index, 1));
    ASSERT_TRUE(catalog.FindObjectPosition("FAR AWAY", *observer, nullptr, ra, dec, index, 1));
    EXPECT_EQ(index, 2) << "the entry's place in the file";
    EXPECT_NEAR(dec, -14776000 * kCentiArcsecToRad, 1e-12);
    EXPECT_TRUE(catalog.Entries.empty());

    QuickCatalogObjectInfo info;
    ASSERT_TRUE(catalog.GetObjectInfoAt(0, *observer, nullptr, info));
    EXPECT_EQ(info.Name, "M 31");
    EXPECT_EQ(info.Notes, "Andromeda");
    EXPECT_EQ(info.SurfaceBrightness,
              350 + static_cast<int>(
                        std::round(2.5 * std::log10(11400.0 * 3600.0 * std::numbers::pi / 14400.0) * 100)));
    EXPECT_FALSE(catalog.GetObjectInfoAt(3, *observer, nullptr, info));
}

TEST_F(QuickCatalogChart, LevelsAndItsRow) {
    for (const auto& [low, high, level, active] :
         {std::tuple{0, 9, 0, 1}, std::tuple{0, 9, 9, 1}, std::tuple{2, 4, 5, 0}, std::tuple{2, 4, 3, 1}}) {
        catalog.LevelLow = low;
        catalog.LevelHigh = high;
        catalog.SetLevel(level);
        EXPECT_EQ(catalog.Active, active) << low << ".." << high << " at " << level;
    }
    // -1 at either end leaves the switch as the levels dialog set it.
    catalog.LevelLow = -1;
    catalog.Active = 1;
    catalog.SetLevel(5);
    EXPECT_EQ(catalog.Active, 1);
    std::vector<CatalogLevelRow> rows;
    catalog.AddLevelListEntry(rows);
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0].Name, "Quick Catalog");
    EXPECT_EQ(rows[0].LevelLow, -1);
    EXPECT_EQ(rows[0].Enabled, 1);
    EXPECT_EQ(rows[0].Kind, 0);
}

}  // namespace
