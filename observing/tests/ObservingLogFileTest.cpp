// Log.cdb byte for byte: files written by the log are compared with fixtures assembled here,
// field by field, from the documented layout (magic, version, nine count/records/next-id tables,
// the string pool block), and fixtures assembled here are read back.
#include "ObservingLog.h"

#include "LeBytes.h"
#include "TestEnvironment.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <ostream>
#include <string>
#include <vector>

namespace {

// A pool block holding texts[i] under id ids[i], in this order, with the given next id.
LeBytes PoolBlock(const std::vector<int32_t>& ids, const std::vector<std::string>& texts, int32_t nextId) {
    LeBytes pool;
    pool.i32(static_cast<int32_t>(ids.size()));
    int32_t offset = 0;
    std::string block;
    for (size_t i = 0; i < ids.size(); ++i) {
        pool.i32(ids[i]).i32(offset);
        offset += static_cast<int32_t>(texts[i].size() + 1);
        block += texts[i];
        block.push_back('\0');
    }
    pool.i32(0).i32(nextId).i32(static_cast<int32_t>(block.size())).raw(block);
    return pool;
}

LeBytes Header(int version = 1) {
    return LeBytes().raw("CorvexLogDB").i32(version);
}

// A table with no records.
LeBytes EmptyTable(int32_t nextId = 0) {
    return LeBytes().i32(0).i32(nextId);
}

struct ObservationFields {
    int32_t id;
    std::string name;
    int type, magnitude;
    int32_t ra, dec;
    int altitude, azimuth;
    int32_t observer;
    double jd;
    int duration;
    int32_t site, weather;
    int seeing;
    int32_t instrument, eyepiece, barlow;
    float magnification;
    int fieldOfView;
    int32_t aids, notes, image;
};

// The 106-byte observation record, offsets 0 to 102.
LeBytes ObservationBytes(const ObservationFields& f) {
    LeBytes r;
    r.i32(f.id)
        .fixed(f.name, 32)
        .i16(f.type)
        .i16(f.magnitude)
        .i32(f.ra)
        .i32(f.dec)
        .i16(f.altitude)
        .i16(f.azimuth)
        .i32(f.observer)
        .f64(f.jd)
        .i16(f.duration)
        .i32(f.site)
        .i32(f.weather)
        .i16(f.seeing)
        .i32(f.instrument)
        .i32(f.eyepiece)
        .i32(f.barlow)
        .f32(f.magnification)
        .i16(f.fieldOfView)
        .i32(f.aids)
        .i32(f.notes)
        .i32(f.image);
    EXPECT_EQ(r.data.size(), 106u);
    return r;
}

ObservationRecord MakeObservation(const ObservationFields& f) {
    ObservationRecord r;
    r.SetName(f.name);
    r.type = static_cast<int16_t>(f.type);
    r.magnitude = static_cast<int16_t>(f.magnitude);
    r.ra = f.ra;
    r.dec = f.dec;
    r.altitude = static_cast<int16_t>(f.altitude);
    r.azimuth = static_cast<int16_t>(f.azimuth);
    r.observer = f.observer;
    r.julianDate = f.jd;
    r.duration = static_cast<int16_t>(f.duration);
    r.site = f.site;
    r.weather = f.weather;
    r.seeing = static_cast<int16_t>(f.seeing);
    r.instrument = f.instrument;
    r.eyepiece = f.eyepiece;
    r.barlow = f.barlow;
    r.magnification = f.magnification;
    r.fieldOfView = static_cast<int16_t>(f.fieldOfView);
    r.aids = f.aids;
    r.notes = f.notes;
    r.image = f.image;
    return r;
}

// North America Nebula and M 31, with every field set to something recognisable.
const ObservationFields kNgc7000{0, "NGC 7000", 6, 400, 75600, 159000, 512,   1805, 10, 2451545.25, 45,
                                 0, -1,         2, 0,   0,     0,      20.5f, 120,  -1, 11,         -1};
const ObservationFields kM31{1,  "M 31", 1, 344, 2565, 148000, -15,  3599, -1, 2450000.5, 5,
                             -1, 12,     5, -1,  -1,   -1,     0.0f, 0,    13, -1,        14};

// A log with every table filled through the log's own operations; FullLogBytes is the same log
// assembled by hand.
void FillLog(CObservingLog& log) {
    ASSERT_TRUE(log.AddTypeEntry(kManufacturers, "Tele Vue"));                 // text 0
    ASSERT_TRUE(log.AddTypeEntry(kInstrumentTypes, "Refractor"));              // text 1
    ASSERT_TRUE(log.AddTypeEntry(kMountTypes, "Alt-azimuth"));                 // text 2
    ASSERT_TRUE(log.AddTypeEntry(kMountTypes, ""));                            // no text
    ASSERT_TRUE(log.AddTypeEntry(kEyepieceTypes, "Nagler"));                   // text 3
    ASSERT_TRUE(log.AddEyepiece("Nagler 13", 0, 0, 13.0f, 82.0f, 1.25f, ""));  // text 4
    ASSERT_TRUE(log.AddBarlow("Powermate", 0, 2.5f, "sharp"));                 // texts 5, 6
    ASSERT_TRUE(log.AddInstrument("TV-85", 0, 0, 0, 85.0f, 7.0f, "travel"));   // texts 7, 8
    ASSERT_TRUE(log.AddSite("Back garden", 51.5, 0.25, 35.0f, ""));            // text 9
    CStringPool& pool = log.GetStringPool();
    ASSERT_EQ(pool.Add("JS"), 10);
    ASSERT_EQ(pool.Add("Faint glow"), 11);
    ASSERT_EQ(pool.Add("Windy"), 12);
    ASSERT_EQ(pool.Add("UHC filter"), 13);
    ASSERT_EQ(pool.Add("m31.jpg"), 14);
    ObservationRecord first = MakeObservation(kNgc7000);
    EXPECT_EQ(log.AddObservation(first), 0);
    EXPECT_EQ(first.id, 0);
    ObservationRecord second = MakeObservation(kM31);
    EXPECT_EQ(log.AddObservation(second), 0);  // "M 31" sorts before "NGC 7000"
    EXPECT_EQ(second.id, 1);
}

std::vector<uint8_t> FullLogBytes() {
    LeBytes file = Header();
    file.i32(1).i32(0).i32(0).i32(1);                 // Manufacturers: {0, "Tele Vue"}
    file.i32(1).i32(0).i32(1).i32(1);                 // Instrument types: {0, "Refractor"}
    file.i32(2).i32(0).i32(2).i32(1).i32(-1).i32(2);  // Mount types: {0, "Alt-azimuth"}, {1, none}
    file.i32(1).i32(0).i32(3).i32(1);                 // Eyepiece types: {0, "Nagler"}
    file.i32(1);                                      // Eyepieces
    file.i32(0).i32(4).i32(0).i32(0).f32(13.0f).f32(82.0f).f32(1.25f).i32(-1);
    file.i32(1);
    file.i32(1);  // Barlows
    file.i32(0).i32(5).i32(0).f32(2.5f).i32(6);
    file.i32(1);
    file.i32(1);  // Instruments
    file.i32(0).i32(7).i32(0).i32(0).i32(0).f32(85.0f).f32(7.0f).i32(8);
    file.i32(1);
    file.i32(1);  // Sites
    file.i32(0).i32(9).f64(51.5).f64(0.25).f32(35.0f).i32(-1);
    file.i32(1);
    file.i32(2).append(ObservationBytes(kM31)).append(ObservationBytes(kNgc7000)).i32(2);  // Observations
    file.append(
        PoolBlock({0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14},
                  {"Tele Vue", "Refractor", "Alt-azimuth", "Nagler", "Nagler 13", "Powermate", "sharp",
                   "TV-85", "travel", "Back garden", "JS", "Faint glow", "Windy", "UHC filter", "m31.jpg"},
                  15));
    return file.data;
}

// 11 + 4 + 9 x 8 + 16 bytes: magic, version 1, nine empty tables, an empty pool. Table t's next
// id lies at 19 + 8 t.
std::vector<uint8_t> EmptyLogBytes() {
    LeBytes empty = Header();
    for (int table = 0; table < 9; ++table)
        empty.append(EmptyTable());
    empty.i32(0).i32(0).i32(0).i32(0);
    return empty.data;
}
constexpr size_t kEmptyManufacturersNextId = 19;
constexpr size_t kEmptyObservationsNextId = 19 + 8 * 8;

}  // namespace

TEST(ObservingLogFile, FreshLogIs103Bytes) {
    LeBytes expected;
    expected.data = EmptyLogBytes();
    ASSERT_EQ(expected.data.size(), 103u);

    CObservingLog log;
    log.SetPath(MakeScratchFolder("fresh") + "/Log.cdb");
    ASSERT_TRUE(log.Save());
    EXPECT_EQ(ReadFileBytes(log.GetPath()), expected.data);
}

TEST(ObservingLogFile, EveryTableMatchesTheDocumentedLayout) {
    CObservingLog log;
    FillLog(log);
    log.SetPath(MakeScratchFolder("full") + "/Log.cdb");
    ASSERT_TRUE(log.Save());
    EXPECT_EQ(ReadFileBytes(log.GetPath()), FullLogBytes());
}

TEST(ObservingLogFile, AHandAssembledFileReadsBack) {
    // The fixture is given version 7: the version is read without being checked.
    std::vector<uint8_t> bytes = FullLogBytes();
    bytes[11] = 7;
    const std::string path = MakeScratchFolder("read") + "/Log.cdb";
    WriteFileBytes(path, bytes);

    CObservingLog log;
    log.SetPath(path);
    ASSERT_TRUE(log.Load());
    EXPECT_TRUE(log.IsLoaded());
    EXPECT_FALSE(log.IsModified());

    EXPECT_EQ(log.GetTypeName(kMountTypes, 0), "Alt-azimuth");
    EXPECT_EQ(log.GetTypeCount(kMountTypes), 2);
    EXPECT_EQ(log.GetTypeName(kInstrumentTypes, 0), "Refractor");
    EyepieceInfo eyepiece;
    ASSERT_TRUE(log.GetEyepieceById(0, eyepiece));
    EXPECT_EQ(eyepiece.name, "Nagler 13");
    EXPECT_EQ(eyepiece.apparentField, 82.0f);
    InstrumentInfo instrument;
    ASSERT_TRUE(log.GetInstrumentById(0, instrument));
    EXPECT_EQ(instrument.comments, "travel");
    EXPECT_EQ(instrument.focalRatio, 7.0f);
    SiteInfo site;
    ASSERT_TRUE(log.GetSiteById(0, site));
    EXPECT_EQ(site.latitude, 51.5);
    EXPECT_EQ(site.longitude, 0.25);

    ASSERT_EQ(log.GetObservationCount(), 2);
    ObservationRecord record;
    ASSERT_TRUE(log.GetObservationAt(1, record));
    EXPECT_STREQ(record.name, "NGC 7000");
    EXPECT_EQ(record.dec, 159000);
    EXPECT_EQ(record.julianDate, 2451545.25);
    EXPECT_EQ(record.fieldOfView, 120);
    EXPECT_EQ(log.GetText(record.notes), "Faint glow");

    // Written back, the file is the same but for the version, which is always written as 1.
    bytes[11] = 1;
    EXPECT_EQ(log.SaveToBytes(), bytes);
}

TEST(ObservingLogFile, IdsOfDeletedRecordsAreNotReused) {
    // Two eyepieces, the first deleted, a third added: ids 1 and 2, next id 3 after a reload.
    CObservingLog log;
    log.SetPath(MakeScratchFolder("ids") + "/Log.cdb");
    ASSERT_TRUE(log.AddEyepiece("E1", -1, -1, 25, 50, 1.25f, ""));
    ASSERT_TRUE(log.AddEyepiece("E2", -1, -1, 10, 60, 1.25f, ""));
    ASSERT_TRUE(log.DeleteEyepiece(0));
    ASSERT_TRUE(log.AddEyepiece("E3", -1, -1, 6, 70, 1.25f, ""));
    ASSERT_TRUE(log.Save());

    LeBytes expected = Header();
    for (int table = 0; table < 4; ++table)
        expected.append(EmptyTable());
    expected.i32(2);
    expected.i32(1).i32(1).i32(-1).i32(-1).f32(10).f32(60).f32(1.25f).i32(-1);
    expected.i32(2).i32(2).i32(-1).i32(-1).f32(6).f32(70).f32(1.25f).i32(-1);
    expected.i32(3);
    for (int table = 0; table < 4; ++table)
        expected.append(EmptyTable());
    expected.append(PoolBlock({1, 2}, {"E2", "E3"}, 3));
    EXPECT_EQ(ReadFileBytes(log.GetPath()), expected.data);

    CObservingLog reloaded;
    reloaded.SetPath(log.GetPath());
    ASSERT_TRUE(reloaded.Load());
    ASSERT_TRUE(reloaded.AddEyepiece("E4", -1, -1, 4, 80, 1.25f, ""));
    EyepieceRecord record;
    ASSERT_TRUE(reloaded.GetEyepieceAt(2, record));
    EXPECT_EQ(record.id, 3);
}

// Files that must be refused whole, leaving the log that was in memory as it was.
struct BadLogFile {
    const char* name;
    std::vector<uint8_t> bytes;
};

std::vector<uint8_t> WithInt32At(std::vector<uint8_t> bytes, size_t offset, int32_t value) {
    LeBytes v;
    v.i32(value);
    std::copy(v.data.begin(), v.data.end(), bytes.begin() + static_cast<ptrdiff_t>(offset));
    return bytes;
}

void PrintTo(const BadLogFile& file, std::ostream* out) {
    *out << file.name;
}

class ObservingLogBadFile : public ::testing::TestWithParam<BadLogFile> {};

TEST_P(ObservingLogBadFile, IsRefusedAndTheLogInMemoryStays) {
    const std::string folder = MakeScratchFolder("bad");
    CObservingLog log;
    log.SetPath(folder + "/good.cdb");
    ASSERT_TRUE(log.AddSite("Hill", 50, 1, 200, ""));
    ASSERT_TRUE(log.Save());
    ASSERT_TRUE(log.Load());
    const std::vector<uint8_t> before = log.SaveToBytes();

    log.SetPath(folder + "/bad.cdb");
    WriteFileBytes(log.GetPath(), GetParam().bytes);
    EXPECT_FALSE(log.Load()) << GetParam().name;
    EXPECT_TRUE(log.IsLoaded());
    EXPECT_EQ(log.SaveToBytes(), before);
    SiteInfo site;
    EXPECT_TRUE(log.GetSiteById(0, site));
    EXPECT_EQ(site.name, "Hill");
}

// Offsets in FullLogBytes: after the 15-byte header come the tables, each 4 + n x size + 4 bytes
// (manufacturers 16, instrument types 16, mount types 24, eyepiece types 16, eyepieces 40,
// Barlows 28, instruments 40, sites 40), then the observations (4 + 2 x 106 + 4) and the pool,
// whose second entry's offset field lies 4 + 8 + 4 bytes in.
constexpr size_t kManufacturerCount = 15;
constexpr size_t kMountTypeCount = kManufacturerCount + 16 + 16;
constexpr size_t kObservationCount = kManufacturerCount + 16 + 16 + 24 + 16 + 40 + 28 + 40 + 40;
constexpr size_t kPoolStart = kObservationCount + 4 + 2 * 106 + 4;
constexpr size_t kSecondTextOffset = kPoolStart + 4 + 8 + 4;

TEST(ObservingLogFile, FixtureOffsetsAreWhereTheBadFilesExpectThem) {
    const std::vector<uint8_t> bytes = FullLogBytes();
    const auto at = [&](size_t offset) {
        return static_cast<int32_t>(bytes[offset] | bytes[offset + 1] << 8 | bytes[offset + 2] << 16 |
                                    bytes[offset + 3] << 24);
    };
    EXPECT_EQ(at(kManufacturerCount), 1);
    EXPECT_EQ(at(kMountTypeCount), 2);
    EXPECT_EQ(at(kMountTypeCount + 4 + 8), 1);  // the second mount type's id
    EXPECT_EQ(at(kObservationCount), 2);
    EXPECT_EQ(at(kObservationCount + 4), 1);  // "M 31", added second, sorts first
    EXPECT_EQ(at(kObservationCount + 4 + 106), 0);
    EXPECT_EQ(at(kPoolStart), 15);
    EXPECT_EQ(at(kSecondTextOffset), 9);  // "Tele Vue" and its NUL come first
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ObservingLogBadFile,
    ::testing::Values(
        BadLogFile{"foreign magic",
                   [] {
                       auto b = FullLogBytes();
                       b[6] = 'l';  // "CorvexlogDB"
                       return b;
                   }()},
        BadLogFile{"shorter than the magic", {'C', 'o', 'r'}},
        BadLogFile{"negative table count", WithInt32At(FullLogBytes(), kManufacturerCount, -1)},
        BadLogFile{"huge observation count", WithInt32At(FullLogBytes(), kObservationCount, 0x7FFFFFFF)},
        BadLogFile{"pool offset outside the block", WithInt32At(FullLogBytes(), kSecondTextOffset, 5000)},
        // The next Add would overflow the counter.
        BadLogFile{"next id at the top of the id range",
                   WithInt32At(EmptyLogBytes(), kEmptyManufacturersNextId, 0x7FFFFFFF)},
        // The next Add would repeat the id of the manufacturer present.
        BadLogFile{"next id not above every id", WithInt32At(FullLogBytes(), kManufacturerCount + 12, 0)},
        BadLogFile{"negative next id", WithInt32At(EmptyLogBytes(), kEmptyObservationsNextId, -5)},
        BadLogFile{"negative record id", WithInt32At(FullLogBytes(), kManufacturerCount + 4, -1)},
        // Ids are looked up by binary search: a repeated or descending id hides a record.
        BadLogFile{"mount type ids out of order", WithInt32At(FullLogBytes(), kMountTypeCount + 4, 1)},
        BadLogFile{"repeated observation id", WithInt32At(FullLogBytes(), kObservationCount + 4 + 106, 1)}),
    [](const auto& info) {
        std::string name = info.param.name;
        for (char& c : name)
            if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
        return name;
    });

TEST(ObservingLogFile, EveryTruncationIsRefused) {
    const std::vector<uint8_t> good = FullLogBytes();
    const std::string path = MakeScratchFolder("cut") + "/Log.cdb";
    for (size_t size = 0; size < good.size(); ++size) {
        WriteFileBytes(path, std::vector<uint8_t>(good.begin(), good.begin() + static_cast<ptrdiff_t>(size)));
        CObservingLog log;
        log.SetPath(path);
        EXPECT_FALSE(log.Load()) << size << " bytes";
        EXPECT_FALSE(log.IsLoaded());
        EXPECT_EQ(log.GetSiteCount(), 0);
    }
}

TEST(ObservingLogFile, ATableWhoseIdsAreUsedUpRefusesNewRecords) {
    // The largest counter a file may hold: the next record would leave no id for the one after.
    const std::string path = MakeScratchFolder("full-ids") + "/Log.cdb";
    WriteFileBytes(path, WithInt32At(WithInt32At(EmptyLogBytes(), kEmptyManufacturersNextId, 0x7FFFFFFE),
                                     kEmptyObservationsNextId, 0x7FFFFFFE));
    CObservingLog log;
    log.SetPath(path);
    ASSERT_TRUE(log.Load());
    EXPECT_FALSE(log.AddTypeEntry(kManufacturers, "Tele Vue"));
    EXPECT_EQ(log.NextTypeId(kManufacturers), -1);
    ObservationRecord record;
    record.SetName("M 31");
    EXPECT_EQ(log.AddObservation(record), -1);
    EXPECT_EQ(log.GetTypeCount(kManufacturers), 0);
    EXPECT_EQ(log.GetObservationCount(), 0);
    EXPECT_FALSE(log.IsModified());
    EXPECT_EQ(log.GetStringPool().GetCount(), 0);
    // The other tables go on as before.
    EXPECT_TRUE(log.AddTypeEntry(kMountTypes, "Dobsonian"));
}
