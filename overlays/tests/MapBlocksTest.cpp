// The map settings file blocks of the overlay, grid and shadow components: what each version of
// the file holds, and round trips of what the program writes.
#include "BinaryReader.h"
#include "BinaryWriter.h"
#include "ChartLayers.h"
#include "CoordGrid.h"
#include "EarthShadowLayer.h"
#include "GridLayers.h"
#include "HorizonProfile.h"
#include "MapAnnotation.h"
#include "TrackList.h"

#include <functional>

#include <gtest/gtest.h>

namespace {

// Bytes of small ascending int16 values, so that a read shows which ones it took.
std::vector<uint8_t> Shorts(int count) {
    CBinaryWriter w;
    for (int i = 0; i < count; ++i)
        w.WriteI16(static_cast<int16_t>(i + 1));
    return w.Bytes();
}

struct GateCase {
    const char* block;
    int version;
    size_t consumed;
    std::function<void(CBinaryReader&, int)> read;
};

TEST(MapBlocks, EachVersionReadsItsFields) {
    auto radecGrid = [](CBinaryReader& r, int v) { CRADecGrid().ReadMapFile(r, v); };
    auto altazGrid = [](CBinaryReader& r, int v) { CAltAzGrid().ReadMapFile(r, v); };
    auto eclipticGrid = [](CBinaryReader& r, int v) { CEclipticGrid().ReadMapFile(r, v); };
    auto radecLayer = [](CBinaryReader& r, int v) { CRADecGridLayer().ReadMapFile(r, v); };
    auto galacticLayer = [](CBinaryReader& r, int v) { CGalacticGridLayer().ReadMapFile(r, v); };
    auto altazLayer = [](CBinaryReader& r, int v) { CAltAzGridLayer().ReadMapFile(r, v); };
    auto compass = [](CBinaryReader& r, int v) { CCompassLayer().ReadMapFile(r, v); };
    auto scale = [](CBinaryReader& r, int v) { CScaleLineLayer().ReadMapFile(r, v); };
    auto horizonLayer = [](CBinaryReader& r, int v) { CHorizonLayer().ReadMapFile(r, v); };
    auto shadow = [](CBinaryReader& r, int v) { CEarthShadowLayer().ReadMapFile(r, v); };
    const GateCase cases[] = {
        {"RA/Dec grid", 2, 0, radecGrid},
        {"RA/Dec grid", 3, 12, radecGrid},  // an unused i16 after each interval before version 6
        {"RA/Dec grid", 6, 8, radecGrid},
        {"alt-az grid", 4, 0, altazGrid},
        {"alt-az grid", 5, 12, altazGrid},
        {"ecliptic grid", 5, 0, eclipticGrid},
        {"ecliptic grid", 6, 8, eclipticGrid},
        {"RA/Dec layer", 1, 2, radecLayer},
        {"RA/Dec layer", 5, 6, radecLayer},
        {"RA/Dec layer", 6, 10, radecLayer},
        {"galactic layer", 5, 0, galacticLayer},
        {"galactic layer", 6, 10, galacticLayer},
        {"alt-az layer", 4, 0, altazLayer},
        {"alt-az layer", 5, 6, altazLayer},
        {"alt-az layer", 9, 10, altazLayer},
        {"alt-az layer", 10, 16, altazLayer},
        {"compass", 6, 0, compass},
        {"compass", 7, 6, compass},
        {"scale bar", 3, 0, scale},
        {"scale bar", 4, 2, scale},
        {"scale bar", 5, 6, scale},
        {"horizon layer", 7, 6, horizonLayer},
        {"earth shadow", 6, 0, shadow},
        {"earth shadow", 11, 6, shadow},
    };
    const std::vector<uint8_t> bytes = Shorts(20);
    for (const GateCase& c : cases) {
        CBinaryReader reader(bytes);
        c.read(reader, c.version);
        EXPECT_EQ(reader.Tell(), c.consumed) << c.block << " version " << c.version;
    }
}

TEST(MapBlocks, GridAndLayerValues) {
    const std::vector<uint8_t> bytes = Shorts(10);
    CBinaryReader r5(bytes);
    CAltAzGrid grid;
    grid.ReadMapFile(r5, 5);
    EXPECT_EQ(grid.LabelVisible, 1);
    EXPECT_EQ(grid.Interval1, 3);
    EXPECT_EQ(grid.Interval2, 5) << "the unused value after the first interval is skipped";

    // The solid horizon is on only for the value 1.
    for (int16_t flag : {1, 2}) {
        CBinaryWriter w;
        for (int v : {2, 0, 9, 1, 8, int{flag}, 3, 4})
            w.WriteI16(static_cast<int16_t>(v));
        CBinaryReader r(w.Bytes());
        CAltAzGridLayer layer;
        layer.ReadMapFile(r, 11);
        EXPECT_EQ(layer.SolidHorizon, flag == 1 ? 1 : 0);
        EXPECT_EQ(layer.SolidHorizonLevelHigh, 4);
    }
}

TEST(MapBlocks, TheHorizonLineIsShownOnlyForTheValue1) {
    for (int16_t flag : {1, 2}) {
        CBinaryWriter w;
        for (int v : {int{flag}, 3, 4})
            w.WriteI16(static_cast<int16_t>(v));
        CBinaryReader r(w.Bytes());
        CHorizonLayer layer;
        layer.ReadMapFile(r, 7);
        EXPECT_EQ(layer.Visible, flag == 1 ? 1 : 0);
        EXPECT_EQ(layer.LevelHigh, 4);
    }
}

TEST(MapBlocks, HorizonProfileRoundTripAndDamage) {
    CBinaryWriter w;
    w.WriteZeros(360);
    w.WriteI16(6);
    w.WriteRawString(std::string("a.hzn\0", 6));
    CBinaryReader r(w.Bytes());
    CHorizonProfile profile;
    profile.ReadMapFile(r, 7);
    EXPECT_EQ(profile.FileName(), "a.hzn");
    CBinaryWriter out;
    profile.WriteMapFile(out);
    EXPECT_EQ(out.Bytes(), w.Bytes());

    // A name longer than any path is passed over and the name kept; a negative length, or one
    // beyond the bytes that are left, is a damaged file.
    CBinaryWriter longName;
    longName.WriteZeros(359);
    longName.WriteU8(0xF6);  // -10 degrees at azimuth 359
    longName.WriteI16(261);
    longName.WriteZeros(261);
    longName.WriteI16(0x7777);  // the next block
    CBinaryReader lr(longName.Bytes());
    profile.ReadMapFile(lr, 7);
    EXPECT_EQ(profile.FileName(), "a.hzn");
    EXPECT_EQ(profile.Altitudes()[359], -10);
    EXPECT_EQ(lr.ReadI16(), 0x7777);
    for (const auto& [length, left] : {std::pair{-1, 300}, std::pair{261, 260}, std::pair{100, 99}}) {
        CBinaryWriter bad;
        bad.WriteZeros(360);
        bad.WriteI16(static_cast<int16_t>(length));
        bad.WriteZeros(static_cast<size_t>(left));
        CBinaryReader br(bad.Bytes());
        EXPECT_THROW(CHorizonProfile().ReadMapFile(br, 7), CFileFormatError) << length;
    }
}

TEST(MapBlocks, AnnotationsInBothForms) {
    CAnnotationList list;
    MapAnnotation a;
    a.RA = 1.5;
    a.Dec = -0.25;
    a.Kind = 4;
    a.Sizes = {1, 2, 3, 4};
    a.Styles = {5, 6, 7, 8, 9};
    a.Flags = {1, 0};
    a.Colours = {255, 0, 65280, 1};
    a.Font.height = 12;
    a.Font.faceName = "DejaVu Sans";
    a.Text = "Orion Nebula";
    list.Annotations = {a, MapAnnotation()};
    CBinaryWriter w;
    list.WriteMapFile(w);
    CBinaryReader r(w.Bytes());
    CAnnotationList back;
    back.ReadMapFile(r, 11);
    EXPECT_TRUE(r.AtEnd());
    ASSERT_EQ(back.Count(), 2);
    EXPECT_EQ(back.Annotations[0].Text, "Orion Nebula");
    EXPECT_EQ(back.Annotations[0].Font, a.Font);
    EXPECT_EQ(back.Annotations[0].Colours, a.Colours);

    // Versions 4 and 5: 26-byte records of which RA, Dec and kind are kept.
    CBinaryWriter old;
    old.WriteI16(1);
    old.WriteF64(99.0);
    old.WriteF64(0.5);
    old.WriteF64(0.25);
    old.WriteI16(3);
    CBinaryReader ro(old.Bytes());
    back.ReadMapFile(ro, 5);
    EXPECT_TRUE(ro.AtEnd());
    ASSERT_EQ(back.Count(), 1);
    EXPECT_EQ(back.Annotations[0].RA, 0.5);
    EXPECT_EQ(back.Annotations[0].Kind, 3);

    // A text longer than the file stops the reader.
    std::vector<uint8_t> bad = w.Bytes();
    bad.resize(bad.size() - 3);
    CBinaryReader rb(bad);
    EXPECT_THROW(CAnnotationList().ReadMapFile(rb, 11), CFileFormatError);
}

TEST(MapBlocks, TracksAreReadPast) {
    // Version 10: 100-byte records with the point count at byte 84, 18 bytes a point.
    CBinaryWriter v10;
    v10.WriteI16(2);
    for (int16_t points : {3, 0}) {
        std::vector<uint8_t> record(100, 0);
        record[84] = static_cast<uint8_t>(points);
        v10.WriteBytes(record.data(), record.size());
        v10.WriteZeros(points * 18);
    }
    v10.WriteI16(0x7777);  // the next block
    CBinaryReader r10(v10.Bytes());
    CTrackList().ReadMapFile(r10, 10);
    EXPECT_EQ(r10.ReadI16(), 0x7777);

    // Versions 4 to 9: 78-byte records with the count at byte 62; versions 2 and 3: 14-byte points.
    CBinaryWriter v5;
    v5.WriteI16(1);
    std::vector<uint8_t> record(78, 0);
    record[62] = 2;
    v5.WriteBytes(record.data(), record.size());
    v5.WriteZeros(36);
    CBinaryReader r5(v5.Bytes());
    CTrackList().ReadMapFile(r5, 5);
    EXPECT_TRUE(r5.AtEnd());
    CBinaryWriter v3;
    v3.WriteI16(1);
    v3.WriteI16(2);
    v3.WriteZeros(28);
    CBinaryReader r3(v3.Bytes());
    CTrackList().ReadMapFile(r3, 3);
    EXPECT_TRUE(r3.AtEnd());

    // Points the file does not hold.
    CBinaryWriter bad;
    bad.WriteI16(1);
    bad.WriteI16(1000);
    CBinaryReader rb(bad.Bytes());
    EXPECT_THROW(CTrackList().ReadMapFile(rb, 3), CFileFormatError);
}

}  // namespace
