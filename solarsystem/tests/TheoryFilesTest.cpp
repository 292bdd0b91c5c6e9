// The data files of the planetary theories: the series file's spans and seams, and damaged or
// missing files, which must give "position not available" (NaN and false) or a fallback theory,
// never a read outside the file.

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "BinaryReader.h"
#include "ObserverDoc.h"
#include "PlanetaryTheories.h"
#include "SolarSystem.h"
#include "TheoryTestSupport.h"

using namespace theorytest;

namespace {

constexpr double kSpanSeamAu = 1e-8;       // neighbouring spans meet to within the fit
constexpr double kSeamMatchArcsec = 0.01;  // a source seam jumps by the sources' difference
// Every body's spans change source on the first and the last day of the DE405 table.
constexpr double kDe405Seams[2] = {2436912.5, 2473488.5};

std::vector<uint8_t> ShippedFile(const char* name) {
    std::vector<uint8_t> bytes;
    EXPECT_TRUE(ReadWholeFile(SourceRoot() + "/data/root/Data/" + name, bytes)) << name;
    return bytes;
}

double DoubleAt(const std::vector<uint8_t>& bytes, size_t pos) {
    double v;
    std::memcpy(&v, bytes.data() + pos, 8);
    return v;
}

class SeriesFile : public ::testing::Test {
protected:
    static void SetUpTestSuite() { UseShippedData(); }
    CObserverDoc doc;
};

// The first body's span grid, read from the file itself.
TEST_F(SeriesFile, SpanIndexUsesFloorAndSpansMeet) {
    const std::vector<uint8_t> bytes = ShippedFile("Ephem96.dat");
    ASSERT_GE(bytes.size(), 18u);
    const double start = DoubleAt(bytes, 0), span = DoubleAt(bytes, 8);
    double rect[3], before[3], after[3];
    // A quarter of a span before the first span: truncation toward zero would have used span 0.
    EXPECT_FALSE(Ephem96Rect(1, start - span / 4, rect));
    EXPECT_TRUE(std::isnan(rect[0]));
    EXPECT_TRUE(Ephem96Rect(1, start, rect));
    // The last instant of a span (x close to +1) and the first of the next (x = -1) agree.
    for (int i = 1; i < 40; i += 7) {
        const double boundary = start + i * span;
        ASSERT_TRUE(Ephem96Rect(1, boundary - 1e-7, before));
        ASSERT_TRUE(Ephem96Rect(1, boundary, after));
        EXPECT_LT(Distance(before, after), kSpanSeamAu) << i;
    }
}

// Where the file changes source (DE405 from its first day, VSOP87 or PLUTO95 before), it jumps
// by what the sources differ there and no more.
// The place one side of a seam would give at the seam itself: evaluated a little way into that
// side and carried back linearly (the motion over the step would otherwise swamp the jump).
void SideAtSeam(CObserverDoc& doc, int body, double seam, double side, double out[3]) {
    constexpr double kStep = 1e-4;  // days
    double ecl[3], near[3], far[3];
    ASSERT_TRUE(Ephem96Position(doc, body, seam + side * kStep, ecl, near));
    ASSERT_TRUE(Ephem96Position(doc, body, seam + side * 2 * kStep, ecl, far));
    for (int k = 0; k < 3; ++k)
        out[k] = 2 * near[k] - far[k];
}

TEST_F(SeriesFile, SourceSeamsJumpByTheSourcesDifference) {
    for (double seam : kDe405Seams) {
        const bool de405After = seam == kDe405Seams[0];
        for (int body = 1; body <= 9; ++body) {
            double before[3], after[3], ecl[3], other[3];
            SideAtSeam(doc, body, seam, -1, before);
            SideAtSeam(doc, body, seam, +1, after);
            // The older theory's place at the seam, against the side fitted to DE405.
            if (body == 9) {
                ASSERT_TRUE(PlutoPosition(doc, seam, ecl, other));
            } else {
                ASSERT_TRUE(VSOP87Position(doc, body, seam, ecl, other));
            }
            const double jump = AngleArcsec(before, after);
            EXPECT_NEAR(jump, AngleArcsec(other, de405After ? after : before), kSeamMatchArcsec)
                << body << " " << seam;
            std::printf("seam JD %.1f body %d: %.4f\"\n", seam, body, jump);
        }
    }
}

// Files in a scratch data root, one damage at a time.
class DamagedFiles : public ::testing::Test {
protected:
    void SetUp() override {
        root = MakeScratchFolder(::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::create_directories(root + "/Data");
        UnloadEphem96();
        UnloadVSOP87();
        StoreDataRoot(root.c_str());
    }
    static void TearDownTestSuite() { UseShippedData(); }

    void Write(const char* name, const std::vector<uint8_t>& bytes) {
        std::ofstream out(root + "/Data/" + name, std::ios::binary);
        out.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
    }
    static void PutInt16(std::vector<uint8_t>& bytes, size_t pos, int16_t v) {
        bytes[pos] = uint8_t(v & 0xff);
        bytes[pos + 1] = uint8_t((v >> 8) & 0xff);
    }
    std::string root;
    CObserverDoc doc;
};

TEST_F(DamagedFiles, SeriesFileWithBadCountsOrLengthIsRefused) {
    const std::vector<uint8_t> good = ShippedFile("Ephem96.dat");
    struct Damage {
        const char* what;
        std::vector<uint8_t> bytes;
    };
    std::vector<Damage> damages;
    damages.push_back({"short by one byte", std::vector<uint8_t>(good.begin(), good.end() - 1)});
    damages.push_back(
        {"cut to its first body", std::vector<uint8_t>(good.begin(), good.begin() + good.size() / 3)});
    damages.push_back({"only a header", std::vector<uint8_t>(good.begin(), good.begin() + 10)});
    damages.push_back({"empty", {}});
    std::vector<uint8_t> extra = good;
    extra.push_back(0);
    damages.push_back({"a byte too many", extra});
    std::vector<uint8_t> spans = good;
    PutInt16(spans, 16, 32767);
    damages.push_back({"span count too large", spans});
    std::vector<uint8_t> negative = good;
    PutInt16(negative, 16, -5);
    damages.push_back({"negative span count", negative});
    std::vector<uint8_t> frequencies = good;
    PutInt16(frequencies, 18, 30000);
    damages.push_back({"frequency count too large", frequencies});
    std::vector<uint8_t> zeroSpan = good;
    std::memset(zeroSpan.data() + 8, 0, 8);
    damages.push_back({"zero span length", zeroSpan});
    for (const Damage& d : damages) {
        UnloadEphem96();
        Write("Ephem96.dat", d.bytes);
        EXPECT_FALSE(LoadEphem96()) << d.what;
        double rect[3];
        EXPECT_FALSE(Ephem96Rect(4, 2451545.0, rect)) << d.what;
        EXPECT_TRUE(std::isnan(rect[0])) << d.what;
    }
    // The intact file loads from the same place.
    UnloadEphem96();
    Write("Ephem96.dat", good);
    EXPECT_TRUE(LoadEphem96());
}

TEST_F(DamagedFiles, Vsop87WithBadIndexOrDataIsRefused) {
    const std::vector<uint8_t> index = ShippedFile("VSOP87.idx");
    const std::vector<uint8_t> data = ShippedFile("VSOP87.dat");
    ASSERT_EQ(index.size(), 576u);
    struct Damage {
        const char* what;
        std::vector<uint8_t> idx, dat;
    };
    std::vector<Damage> damages;
    damages.push_back({"index short", std::vector<uint8_t>(index.begin(), index.end() - 2), data});
    damages.push_back({"data cut inside a term", index, std::vector<uint8_t>(data.begin(), data.end() - 5)});
    damages.push_back(
        {"data missing its last terms", index, std::vector<uint8_t>(data.begin(), data.end() - 48)});
    std::vector<uint8_t> count = index;
    PutInt16(count, 72 * 7 + 2, 30000);  // Neptune's L^0 count
    damages.push_back({"count beyond the data", count, data});
    std::vector<uint8_t> negative = index;
    PutInt16(negative, 72 * 2 + 6, -1);
    damages.push_back({"negative count", negative, data});
    std::vector<uint8_t> first = index;
    PutInt16(first, 72 * 5, -100);
    damages.push_back({"negative first term", first, data});
    for (const Damage& d : damages) {
        UnloadVSOP87();
        Write("VSOP87.idx", d.idx);
        Write("VSOP87.dat", d.dat);
        EXPECT_FALSE(LoadVSOP87()) << d.what;
        double lbr[3];
        EXPECT_FALSE(VSOP87Series(3, 2451545.0, lbr)) << d.what;
        EXPECT_TRUE(std::isnan(lbr[0])) << d.what;
    }
}

// Both theories remember their latest places by body and date. Files let go and loaded again
// with other contents give the new contents' places, never the remembered ones.
TEST_F(DamagedFiles, ReloadedFilesForgetTheRememberedPlaces) {
    std::vector<uint8_t> series = ShippedFile("Ephem96.dat");
    const std::vector<uint8_t> index = ShippedFile("VSOP87.idx");
    std::vector<uint8_t> data = ShippedFile("VSOP87.dat");
    Write("Ephem96.dat", series);
    Write("VSOP87.idx", index);
    Write("VSOP87.dat", data);
    ASSERT_TRUE(LoadEphem96());
    ASSERT_TRUE(LoadVSOP87());
    double jd;  // a day into Mercury's first span
    std::memcpy(&jd, series.data(), 8);
    jd += 1;
    double rect[3], lbr[3];
    ASSERT_TRUE(Ephem96Rect(1, jd, rect));
    ASSERT_TRUE(VSOP87Series(1, jd, lbr));

    // The constant of X in Mercury's first span, after the header and the frequency tables, raised
    // by 1e-4 AU; the first VSOP87 term (Mercury's) doubled.
    size_t pos = 18;
    for (int k = 0; k < 3; ++k) {
        const int n = series[pos] | (series[pos + 1] << 8);
        pos += 2 + 8 * size_t(n);
    }
    double c;
    std::memcpy(&c, series.data() + pos, 8);
    c += 1e6;
    std::memcpy(series.data() + pos, &c, 8);
    std::memcpy(&c, data.data(), 8);
    c *= 2;
    std::memcpy(data.data(), &c, 8);
    UnloadEphem96();
    UnloadVSOP87();
    Write("Ephem96.dat", series);
    Write("VSOP87.dat", data);
    ASSERT_TRUE(LoadEphem96());
    ASSERT_TRUE(LoadVSOP87());
    double rect2[3], lbr2[3];
    ASSERT_TRUE(Ephem96Rect(1, jd, rect2));
    ASSERT_TRUE(VSOP87Series(1, jd, lbr2));
    EXPECT_NEAR(rect2[0] - rect[0], 1e-4, 1e-12);
    EXPECT_NE(lbr2[0], lbr[0]);
}

// Without any data file no planet has a place (false, NaN in both frames); Pluto keeps its
// built-in theory. With VSOP87 alone, the series window falls back to it.
TEST_F(DamagedFiles, MissingFilesGivePositionNotAvailable) {
    double ecl[3], rect[3];
    EXPECT_FALSE(LoadEphem96());
    EXPECT_FALSE(LoadVSOP87());
    for (int body = 1; body <= 8; ++body) {
        EXPECT_FALSE(CSolarSystem::HeliocentricPosition(doc, body, 2451545.0, ecl, rect)) << body;
        for (int k = 0; k < 3; ++k) {
            EXPECT_TRUE(std::isnan(ecl[k]) && std::isnan(rect[k])) << body;
        }
    }
    EXPECT_TRUE(CSolarSystem::HeliocentricPosition(doc, 9, 2451545.0, ecl, rect));
    EXPECT_NEAR(Norm(rect), 30.2, 0.5);  // Pluto near 30 AU in 2000 (PLUTO95 test value)

    Write("VSOP87.idx", ShippedFile("VSOP87.idx"));
    Write("VSOP87.dat", ShippedFile("VSOP87.dat"));
    ASSERT_TRUE(LoadVSOP87());
    double ref[3], refEcl[3];
    ASSERT_TRUE(CSolarSystem::HeliocentricPosition(doc, 4, 2451545.0, ecl, rect));
    ASSERT_TRUE(VSOP87Position(doc, 4, 2451545.0, refEcl, ref));
    EXPECT_EQ(Distance(rect, ref), 0.0);
}

TEST(TheoryInputs, NonFiniteDatesAndUnknownBodiesAreRefused) {
    UseShippedData();
    CObserverDoc doc;
    double ecl[3], rect[3];
    const double bad[] = {NAN, INFINITY, -INFINITY};
    for (double jd : bad) {
        for (int body = 1; body <= 9; ++body) {
            EXPECT_FALSE(CSolarSystem::HeliocentricPosition(doc, body, jd, ecl, rect));
            EXPECT_TRUE(std::isnan(rect[0]) && std::isnan(ecl[2]));
        }
    }
    EXPECT_FALSE(CSolarSystem::HeliocentricPosition(doc, 0, 2451545.0, ecl, rect));
    EXPECT_FALSE(CSolarSystem::HeliocentricPosition(doc, 10, 2451545.0, ecl, rect));
    EXPECT_FALSE(CSolarSystem::HeliocentricPosition(doc, -1, 2451545.0, ecl, rect));
}

}  // namespace
