// Chart map settings files of any format version, written field by field from the file's layout
// tables, independently of the program's own block writers, so that a reader's gate that is off by
// a version shows up as a wrong value or as bytes left over.
//
// Every field the file holds gets a value of its own (named in ChartFixture::), chosen to differ
// from the profile's default, so that a test can tell "read from the file" from "kept the default".
#pragma once

#include "BinaryWriter.h"

#include <cstdint>
#include <string>
#include <vector>

namespace ChartFixture {

// ---- View block ----
inline constexpr int16_t PrintKey = 0, PrintMono = 0, PrintStatus = 0, PrintTitle = 0;
inline constexpr int16_t Margins[4] = {111, 222, 333, 444};
inline const std::string PrintText1 = "First line", PrintText2 = "Second";
inline constexpr int16_t TimeMode = 2, TimeUnit = 5, TimeNumber = 7, TimeUpdateInterval = 42;
inline constexpr int32_t VaryLighting = 0, Moonlight = 0;
inline constexpr int16_t Lighting[6] = {11, 33, 4, 16, 3, 8};  // moon alt, phase, twilights, levels
inline constexpr int16_t ScaleVisible = 1, ScaleLevelLow = 2, ScaleLevelHigh = 7;
// ---- Document block ----
inline constexpr double GRSLong = 123.5;
inline constexpr int16_t ObserverYear = 2001, ObserverHeight = 100;
inline constexpr int32_t ObserverLatitude = 10 * 360000;
inline constexpr int16_t RADecInterval1 = 17, AltAzInterval1 = 27, EclipticInterval1 = 37,
                         GalacticInterval1 = 47;
inline constexpr double AnnotationRA = 1.25, AnnotationDec = 0.5;
inline const std::string AnnotationText = "Note", HorizonName = "site.hzn";
// ---- Components ----
inline constexpr double ProjectionRA = 1.0, ProjectionDec = 0.3, ProjectionAlt = 0.4, ProjectionAz = 2.0;
inline constexpr int32_t ProjectionCentreMode = 2;
inline constexpr double ProjectionField = 12.5;
inline constexpr int16_t StarMagLimit = 777, StarRadFaint = 55, StarShowDoubles = 0,
                         StarFlamsteedWithBayer = 0, StarBitmaps = 0, StarBitmapLow = 6, StarGscAll = 0,
                         StarHideTycho = 0, StarProperLow = 8, StarGcvsLow = 1, StarWdsActive = 1,
                         StarWdsLow = 7, StarPMLine = 250, StarBV4 = 1500;
inline constexpr int16_t PlanetVisible = 0, PlanetAbbrev = 2, PlanetMoonDarkLimb = 0, PlanetSatMagLimit = 1;
inline constexpr int16_t CometVisible = 0, CometLabelName = 0, CometMagLimit = 950, CometLevelHigh = 8;
inline const std::string CometPath = "/data/comets.cat";
inline constexpr int16_t AsteroidMagLimit = 1050, AsteroidLabelNumber = 0;
inline constexpr int16_t DeepSkyMagLimit = 1111, DeepSkyVisible = 0, DeepSkySizeLimit = 90, DeepSkyActive = 1,
                         DeepSkyLevelLow = 1, DeepSkyLabelOption = 1, DeepSkyMagAdjust12 = -25,
                         DeepSkyVisLevel12 = 3;
inline constexpr uint32_t DeepSkyObjectTypes = 0x1Eu;
inline const std::string DeepSkyPrefix = "IC";
inline constexpr int16_t RADecGridVisible = 2, RADecGridLevelLow = 4, RADecGridLevelLow2 = 6;
inline constexpr int16_t AltAzGridVisible = 1, AltAzSolidHorizon = 0;
inline constexpr int16_t EclipticGridVisible = 2, GalacticGridVisible = 2;
inline constexpr int16_t ConBoundaryVisible = 1, ConLevelAbbrev = 5, ConNamesAbbreviated = 0,
                         ConCornerLevelLow = 1;
inline constexpr int16_t ConCorners[4] = {3, 2, 1, 0};
inline constexpr int16_t ShadowOn = 1, CompassOn = 1, HorizonLayerOn = 1, HorizonLayerLevelHigh = 5;

inline std::string Title(int version) {
    return "Gates of version " + std::to_string(version);
}

// The file: header, view block, document block and every component block, as version V lays them
// out (obsolete fields included with a value no reader may take). From version 2 the document
// holds one track unless withTrack is false.
inline std::vector<uint8_t> Bytes(int V, int16_t mapType = 2, bool withTrack = true) {
    constexpr int16_t kObsolete = 0x7777;
    CBinaryWriter w;
    auto i16 = [&w](int v) { w.WriteI16(static_cast<int16_t>(v)); };
    auto i16s = [&i16](std::initializer_list<int> values) {
        for (int v : values)
            i16(v);
    };
    auto text = [&w](const std::string& s) {
        w.WriteI16(static_cast<int16_t>(s.size()));
        w.WriteRawString(s);
    };

    // Header: "Corvex", its NUL, the version, the map type.
    w.WriteRawString("Corvex");
    w.WriteU8(0);
    w.WriteU16(static_cast<uint16_t>(V));
    w.WriteI16(mapType);

    // View block.
    w.WriteFixedString(Title(V), 80);
    w.WriteU16(1);
    i16s({PrintKey, PrintMono});
    if (V >= 3) {
        i16s({PrintStatus, PrintTitle, Margins[0], Margins[1], Margins[2], Margins[3]});
        text(PrintText1);
        text(PrintText2);
    }
    if (V >= 11) i16(TimeMode);
    if (V >= 3) i16s({TimeUnit, TimeNumber});
    if (V >= 10) i16(TimeUpdateInterval);
    if (V >= 5) {
        w.WriteI32(VaryLighting);
        w.WriteI32(Moonlight);
        for (int16_t v : Lighting)
            i16(v);
    }
    if (V >= 4) i16(ScaleVisible);
    if (V >= 5) i16s({ScaleLevelLow, ScaleLevelHigh});
    if (V >= 4 && V <= 6) i16(kObsolete);

    // Document block.
    w.WriteU16(0);
    if (V >= 10) w.WriteF64(GRSLong);
    i16s({5, 6, 7, 8, 9, ObserverYear});  // second .. year
    w.WriteI32(ObserverLatitude);
    w.WriteI32(-20 * 360000);
    i16s({ObserverHeight, 60, 1, 0, 290, 1000});  // height, zone, DST, reserved, K, mbar
    if (V >= 2 && !withTrack) {
        i16(0);
    } else if (V >= 10) {  // tracks: one 100-byte record (point count at 84) and its point
        i16(1);
        std::vector<uint8_t> record(100, 0);
        record[84] = 1;
        w.WriteBytes(record.data(), record.size());
        w.WriteZeros(18);
    } else if (V >= 4) {  // one 78-byte record (point count at 62) and its two points
        i16(1);
        std::vector<uint8_t> record(78, 0);
        record[62] = 2;
        w.WriteBytes(record.data(), record.size());
        w.WriteZeros(2 * 18);
    } else if (V >= 2) {  // one track of two 14-byte points
        i16s({1, 2});
        w.WriteZeros(2 * 14);
    }
    auto grid = [&](int firstVersion, int interval1) {
        if (V < firstVersion) return;
        i16s({0, 1, interval1});
        if (V < 6) i16(kObsolete);
        i16(interval1 + 2);
        if (V < 6) i16(kObsolete);
    };
    grid(3, RADecInterval1);
    grid(5, AltAzInterval1);
    grid(6, EclipticInterval1);
    grid(6, GalacticInterval1);
    if (V >= 4) {  // one annotation
        i16(1);
        if (V < 6) {
            w.WriteF64(2.5);
            w.WriteF64(AnnotationRA);
            w.WriteF64(AnnotationDec);
            i16(3);
        } else {
            w.WriteF64(AnnotationRA);
            w.WriteF64(AnnotationDec);
            i16(3);
            for (int i = 0; i < 4; ++i)
                w.WriteF64(i + 0.5);
            for (int i = 0; i < 5; ++i)
                w.WriteI32(i);
            w.WriteU8(1);
            w.WriteU8(0);
            for (int i = 0; i < 4; ++i)
                w.WriteI32(0xFF00 + i);
            w.WriteZeros(60);  // the font record
            w.WriteI32(static_cast<int32_t>(AnnotationText.size()));
            w.WriteRawString(AnnotationText);
        }
    }
    if (V >= 7) {  // horizon profile
        for (int az = 0; az < 360; ++az)
            w.WriteU8(static_cast<uint8_t>(az % 30));
        i16(static_cast<int>(HorizonName.size()) + 1);
        w.WriteRawString(HorizonName);
        w.WriteU8(0);
    }

    // Projection.
    w.WriteF64(ProjectionRA);
    w.WriteF64(ProjectionDec);
    if (V >= 5) {
        w.WriteF64(ProjectionAlt);
        w.WriteF64(ProjectionAz);
        w.WriteI32(ProjectionCentreMode);
        i16(0);  // zoom lock
    }
    w.WriteF64(ProjectionField);
    i16s({-1, 1});  // flips

    // Stars.
    i16s({StarMagLimit, 150, 600});  // limit, bright end, bright radius
    if (V < 4) i16(kObsolete);
    i16(StarRadFaint);
    if (V < 5) i16(kObsolete);
    i16s({1, 1, 1, 1, 1, 450});  // visible, proper, Bayer, Flamsteed, label filter, label limit
    if (V >= 5) i16s({StarShowDoubles, 0});
    if (V >= 6) i16(StarFlamsteedWithBayer);
    if (V >= 11) i16s({StarBitmaps, StarBitmapLow, 9});
    if (V >= 2 && V < 4) i16(kObsolete);
    if (V >= 2) i16(StarGscAll);
    if (V >= 6) i16(StarHideTycho);
    if (V >= 2 && V < 4) i16s({kObsolete, kObsolete});
    if (V >= 5) i16s({StarProperLow, 9, 1, 9, 2, 9, 1, StarGcvsLow, 9, 1, 6, 9});
    if (V >= 9) i16s({StarWdsActive, StarWdsLow, 9});
    if (V >= 6) i16s({0, 9, 1, 0, 2, 400, 450, 650, 750, 6, 9, 1, 0, 9, 1, StarPMLine});
    if (V >= 8) i16s({0, -1, -1, -400, 200, 600, StarBV4});

    // Planets.
    i16(PlanetVisible);
    if (V == 3 || V == 4) i16(kObsolete);
    if (V > 2) i16(PlanetAbbrev);
    if (V > 4) i16(PlanetMoonDarkLimb);
    if (V > 5) i16s({1, 1, 6, 0, 2, PlanetSatMagLimit});

    // Comets.
    i16(CometVisible);
    if (V < 5) i16(kObsolete);
    if (V > 4) i16s({CometLabelName, 0});
    if (V > 1) i16s({0, CometMagLimit});
    if (V > 4) {
        i16s({0, 90, 1, CometLevelHigh});
        text(CometPath);
    }

    // Asteroids.
    i16(0);
    if (V < 5) i16(kObsolete);
    if (V > 1) i16s({1, AsteroidMagLimit});
    if (V >= 5) i16s({1, 0, AsteroidLabelNumber});

    // Deep sky.
    i16s({DeepSkyMagLimit, 1});
    if (V < 5) i16(kObsolete);
    i16(DeepSkyVisible);
    if (V < 8) i16(kObsolete);
    if (V < 5)
        w.WriteZeros(16 * 2);
    else
        w.WriteU32(DeepSkyObjectTypes);
    if (V > 4) i16s({DeepSkySizeLimit, 1});
    if (V > 10) i16s({DeepSkyActive, DeepSkyLevelLow, 8});
    if (V > 8 && V <= 10) i16s({kObsolete, kObsolete});
    if (V > 4) {
        if (V <= 10) i16s({kObsolete, kObsolete, kObsolete});
        if (V < 7) i16s({kObsolete, kObsolete, kObsolete});
        if (V <= 10) i16s({kObsolete, kObsolete, kObsolete});
    }
    if (V > 5 && V <= 10) i16s({kObsolete, kObsolete, kObsolete});
    if (V > 4 && V < 8) i16(kObsolete);
    if (V > 7) {
        i16(DeepSkyLabelOption);
        if (V < 11) i16s({kObsolete, kObsolete, kObsolete});
        for (int type = 0; type <= 12; ++type)
            i16(type == 12 ? DeepSkyMagAdjust12 : 0);
        if (V > 10)
            for (int type = 1; type <= 12; ++type)
                i16s({type == 12 ? DeepSkyVisLevel12 : 2, 1});
    }
    if (V > 9) {
        i16(1);
        text(DeepSkyPrefix);
    }

    // Grid layers: RA/Dec, alt-azimuth, ecliptic, galactic.
    i16(RADecGridVisible);
    if (V >= 5) i16s({RADecGridLevelLow, 9});
    if (V >= 6) i16s({RADecGridLevelLow2, 9});
    if (V >= 5) i16s({AltAzGridVisible, 0, 9});
    if (V >= 6) i16s({0, 9});
    if (V >= 10) i16s({AltAzSolidHorizon, 0, 9});
    if (V >= 6) {
        i16s({EclipticGridVisible, 0, 9, 0, 9});
        i16s({GalacticGridVisible, 0, 9, 0, 9});
    }

    // Constellations.
    i16s({1, 1, ConBoundaryVisible});
    if (V == 3) i16s({kObsolete, kObsolete});
    if (V >= 5) i16s({ConLevelAbbrev, 2, 9, 0, 4, 0, 3});
    if (V >= 7) i16(ConNamesAbbreviated);
    if (V >= 8)
        i16s({1, 1, ConCornerLevelLow, 9, ConCorners[0], ConCorners[1], ConCorners[2], ConCorners[3]});

    // Obsolete blocks of old files: tracks (2, 3), annotations (up to 3), one i16 (2 to 5).
    if (V == 2 || V == 3) {
        i16(1);
        w.WriteZeros(8);
        std::vector<uint8_t> header(56, 0);
        header[50] = 3;
        w.WriteBytes(header.data(), header.size());
        w.WriteZeros(3 * 14);
    }
    if (V <= 3) {
        i16(2);
        w.WriteZeros(2 * 26);
    }
    if (V >= 2 && V <= 5) i16(kObsolete);

    // Earth's shadow, compass rose and horizon layers.
    if (V >= 7) {
        i16s({ShadowOn, 0, 9});
        i16s({CompassOn, 0, 9});
        i16s({HorizonLayerOn, 0, HorizonLayerLevelHigh});
    }
    return w.Bytes();
}

}  // namespace ChartFixture
