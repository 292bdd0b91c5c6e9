// The five detail catalogues of the deep-sky database and the information record of one object.
//
// How the detail catalogues are indexed: each catalogue has an index file of DetailIndexEntry
// (database record number -> catalogue record number, sorted by database record number, searched
// by binary search) and a record file of fixed-size records, record k at byte k x record size.
// The PGC catalogue has a third file, ledaname.dat, of 20-byte name slots. Every read opens and
// closes its files within the call.
//
// Conventions of the records: positions are J2000 in 1/360000 degree as in DeepSkyRecord;
// Text(n) fields are zero-terminated strings in n bytes; Fixed(n) fields are n bytes padded with
// blanks and not terminated (all blanks = none). Every record keeps its texts as the file's
// Windows-1252 bytes. A name count read from a file is clamped to the slots the record has.
#pragma once

#include "DeepSkyFiles.h"

#include <array>
#include <cstdint>
#include <string>
#include <vector>

// ---- Files ----
inline constexpr const char* kNgcIcIndexFile = "DeepSky\\NGCIC\\ngcic.idx";
inline constexpr const char* kNgcIcRecordFile = "DeepSky\\NGCIC\\ngcic.dat";
inline constexpr const char* kSacIndexFile = "DeepSky\\SAC\\sac.idx";
inline constexpr const char* kSacRecordFile = "DeepSky\\SAC\\sac.dat";
inline constexpr const char* kLedaIndexFile = "DeepSky\\LEDA\\leda.idx";
inline constexpr const char* kLedaRecordFile = "DeepSky\\LEDA\\leda.dat";
inline constexpr const char* kLedaNameFile = "DeepSky\\LEDA\\ledaname.dat";
inline constexpr const char* kHarrisIndexFile = "DeepSky\\Harris\\Harris.idx";
inline constexpr const char* kHarrisRecordFile = "DeepSky\\Harris\\Harris.dat";
inline constexpr const char* kPnIndexFile = "DeepSky\\PN\\pn.idx";
inline constexpr const char* kPnRecordFile = "DeepSky\\PN\\pn.dat";

inline constexpr size_t kNgcIcRecordSize = 228;
inline constexpr size_t kSacRecordSize = 234;
inline constexpr size_t kLedaRecordSize = 210;
inline constexpr size_t kHarrisRecordSize = 118;
inline constexpr size_t kPnRecordSize = 1036;
inline constexpr size_t kLedaNameSlotSize = 20;

inline constexpr int kNgcIcNameSlots = 10;
inline constexpr int kSacNameSlots = 4;
inline constexpr int kLedaNameSlots = 20;
inline constexpr int kPnNameSlots = 15;
inline constexpr int kPnDistanceSlots = 16;
inline constexpr int kObjectInfoNameSlots = 26;

inline constexpr int16_t kDetailNone = -9999;    // none marker of the signed and float fields
inline constexpr uint16_t kLedaNoValue = 65535;  // none marker of the PGC unsigned fields

// ---- Revised NGC/IC (228 bytes) ----
struct NgcIcRecord {
    int32_t RA = 0, Dec = 0;
    int32_t MajorSize = 0;                                         // arcseconds, 0 none
    int32_t MinorSize = 0;                                         // arcseconds, 0 only one dimension
    int16_t BMagnitude = kNoMagnitude, VMagnitude = kNoMagnitude;  // x 100
    int16_t PositionAngle = -1;                                    // degrees, negative none
    // 0 not found, 1 galaxy, 2 part of a galaxy, 3 open cluster, 4 planetary nebula, 5 globular
    // cluster, 6 dark nebula, 7 emission nebula, 8 reflection nebula, 9 star(s), 10 SNR
    uint8_t Class = 0;
    uint8_t NameCount = 0;  // <= 10
    std::array<std::string, kNgcIcNameSlots> Names;
    std::string Classification;  // Fixed(8)
    std::string Remarks;
};

template <class Io>
void NgcIcRecordFields(Io& io, NgcIcRecord& r) {
    io.I32(r.RA);             // 0
    io.I32(r.Dec);            // 4
    io.I32(r.MajorSize);      // 8
    io.I32(r.MinorSize);      // 12
    io.I16(r.BMagnitude);     // 16
    io.I16(r.VMagnitude);     // 18
    io.I16(r.PositionAngle);  // 20
    io.Skip(2);               // 22
    io.U8(r.Class);           // 24
    io.U8(r.NameCount);       // 25
    for (auto& name : r.Names)
        io.Text(name, 16);          // 26, 10 x 16
    io.Fixed(r.Classification, 8);  // 186
    io.Text(r.Remarks, 34);         // 194
}

// ---- SAC deep-sky database (234 bytes) ----
struct SacRecord {
    int16_t NameCount = 0;  // <= 4
    std::array<std::string, kSacNameSlots> Names;
    int32_t RA = 0, Dec = 0;
    int16_t Magnitude = kNoMagnitude;          // x 100; 9999 none, 7990 n/a
    int16_t SurfaceBrightness = kNoMagnitude;  // x 100; 9999 none, 7990 n/a
    uint8_t Type = 0;                          // SAC type 0..32 (string resource 816 + type)
    uint8_t Constellation = 0;
    int32_t MajorSize = 0, MinorSize = 0;  // arcseconds
    int16_t PositionAngle = -1;
    int16_t StarCount = -1;                // negative none
    int16_t StarMagnitude = kNoMagnitude;  // brightest star, or central star of a PN (type 16)
    std::string Classification, Description, Notes;
};

template <class Io>
void SacRecordFields(Io& io, SacRecord& r) {
    io.I16(r.NameCount);  // 0
    for (auto& name : r.Names)
        io.Text(name, 18);          // 2, 4 x 18
    io.I32(r.RA);                   // 74
    io.I32(r.Dec);                  // 78
    io.I16(r.Magnitude);            // 82
    io.I16(r.SurfaceBrightness);    // 84
    io.U8(r.Type);                  // 86
    io.U8(r.Constellation);         // 87
    io.I32(r.MajorSize);            // 88
    io.I32(r.MinorSize);            // 92
    io.I16(r.PositionAngle);        // 96
    io.I16(r.StarCount);            // 98
    io.I16(r.StarMagnitude);        // 100
    io.Text(r.Classification, 12);  // 102
    io.Text(r.Description, 48);     // 114
    io.Text(r.Notes, 72);           // 162
}

// ---- PGC/LEDA (210 bytes) ----
// u16 fields use 65535 as none; i16 and float fields -9999. "x 1000" values are thousandths.
struct LedaRecord {
    int32_t RA = 0, Dec = 0;
    float GalacticLongitude = 0, GalacticLatitude = 0;            // degrees
    float SupergalacticLongitude = 0, SupergalacticLatitude = 0;  // degrees
    std::string MorphologicalType;                                // Fixed(6)
    float TypeCode = kDetailNone, TypeCodeError = kDetailNone;
    float LuminosityClass = kDetailNone, LuminosityClassError = kDetailNone;
    uint16_t Diameter = kLedaNoValue;       // D25 x 100, arcminutes
    uint16_t DiameterError = kLedaNoValue;  // error of log10 D25 x 1000
    float AxisRatio = -1;                   // R25, negative none
    uint16_t AxisRatioError = kLedaNoValue;
    uint16_t PositionAngle = kLedaNoValue;  // degrees
    uint16_t SurfaceBrightness = kLedaNoValue, SurfaceBrightnessError = kLedaNoValue;
    uint16_t BMagnitude = kLedaNoValue, BMagnitudeError = kLedaNoValue;
    uint16_t IMagnitude = kLedaNoValue, IMagnitudeError = kLedaNoValue;
    int16_t TotalUB = kDetailNone, TotalBV = kDetailNone;
    int16_t EffectiveUB = kDetailNone, EffectiveBV = kDetailNone;
    float W20 = kDetailNone, W20Error = kDetailNone;  // km/s
    float W50 = kDetailNone, W50Error = kDetailNone;  // km/s
    float RotationVelocity = kDetailNone;             // 2 Vm sin i, km/s
    uint16_t LogVelocityDispersion = kLedaNoValue, LogVelocityDispersionError = kLedaNoValue;
    uint16_t Flux21cm = kLedaNoValue, Flux21cmError = kLedaNoValue;
    uint16_t FarInfraredMagnitude = kLedaNoValue;
    float RadioVelocity = kDetailNone, RadioVelocityError = kDetailNone;
    float OpticalVelocity = kDetailNone, OpticalVelocityError = kDetailNone;
    float MeanVelocity = kDetailNone, MeanVelocityError = kDetailNone;
    uint16_t GroupNumber = kLedaNoValue;
    uint16_t GalacticExtinction = kLedaNoValue, InclinationExtinction = kLedaNoValue;
    float Inclination = kDetailNone;  // degrees
    uint16_t SelfAbsorption21cm = kLedaNoValue;
    float LuminosityIndex = kDetailNone;
    int16_t LogCorrectedDiameter = kDetailNone;  // log10 of tenths of an arcminute x 1000
    uint16_t CorrectedBMagnitude = kLedaNoValue, CorrectedIMagnitude = kLedaNoValue;
    int16_t CorrectedUB = kDetailNone, CorrectedBV = kDetailNone;
    uint16_t SurfaceBrightness25 = kLedaNoValue;
    uint16_t LogMaxRotation = kLedaNoValue, LogMaxRotationError = kLedaNoValue;
    uint16_t LogMaxRotationHAlpha = kLedaNoValue, LogMaxRotationHAlphaError = kLedaNoValue;
    uint16_t LogMaxRotationMean = kLedaNoValue, LogMaxRotationMeanError = kLedaNoValue;
    uint16_t CorrectedFlux21cm = kLedaNoValue;
    int16_t Index21cm = kDetailNone;
    float VelocityLocalGroup = kDetailNone, VelocityGalacticRest = kDetailNone;
    float VelocityVirgoInfall = kDetailNone, VelocityBackground = kDetailNone;
    uint16_t KinematicDistanceModulus = kLedaNoValue, AstrophysicalDistanceModulus = kLedaNoValue;
    int16_t AbsoluteBMagnitude = kDetailNone;
    int16_t NameCount = 0;  // names in ledaname.dat, <= 20
    int32_t FirstName = 0;  // slot of the first name
    // bit 0 right ascension of low precision; bits 1-5 barred, ring, multiple, compact, diffuse
    uint8_t Flags = 0;
};

template <class Io>
void LedaRecordFields(Io& io, LedaRecord& r) {
    io.Skip(4);                              // 0
    io.I32(r.RA);                            // 4
    io.I32(r.Dec);                           // 8
    io.F32(r.GalacticLongitude);             // 12
    io.F32(r.GalacticLatitude);              // 16
    io.F32(r.SupergalacticLongitude);        // 20
    io.F32(r.SupergalacticLatitude);         // 24
    io.Fixed(r.MorphologicalType, 6);        // 28
    io.F32(r.TypeCode);                      // 34
    io.F32(r.TypeCodeError);                 // 38
    io.F32(r.LuminosityClass);               // 42
    io.F32(r.LuminosityClassError);          // 46
    io.U16(r.Diameter);                      // 50
    io.U16(r.DiameterError);                 // 52
    io.F32(r.AxisRatio);                     // 54
    io.U16(r.AxisRatioError);                // 58
    io.U16(r.PositionAngle);                 // 60
    io.U16(r.SurfaceBrightness);             // 62
    io.U16(r.SurfaceBrightnessError);        // 64
    io.U16(r.BMagnitude);                    // 66
    io.U16(r.BMagnitudeError);               // 68
    io.U16(r.IMagnitude);                    // 70
    io.U16(r.IMagnitudeError);               // 72
    io.I16(r.TotalUB);                       // 74
    io.I16(r.TotalBV);                       // 76
    io.I16(r.EffectiveUB);                   // 78
    io.I16(r.EffectiveBV);                   // 80
    io.F32(r.W20);                           // 82
    io.F32(r.W20Error);                      // 86
    io.F32(r.W50);                           // 90
    io.F32(r.W50Error);                      // 94
    io.F32(r.RotationVelocity);              // 98
    io.U16(r.LogVelocityDispersion);         // 102
    io.U16(r.LogVelocityDispersionError);    // 104
    io.U16(r.Flux21cm);                      // 106
    io.U16(r.Flux21cmError);                 // 108
    io.U16(r.FarInfraredMagnitude);          // 110
    io.F32(r.RadioVelocity);                 // 112
    io.F32(r.RadioVelocityError);            // 116
    io.F32(r.OpticalVelocity);               // 120
    io.F32(r.OpticalVelocityError);          // 124
    io.F32(r.MeanVelocity);                  // 128
    io.F32(r.MeanVelocityError);             // 132
    io.U16(r.GroupNumber);                   // 136
    io.U16(r.GalacticExtinction);            // 138
    io.U16(r.InclinationExtinction);         // 140
    io.F32(r.Inclination);                   // 142
    io.U16(r.SelfAbsorption21cm);            // 146
    io.F32(r.LuminosityIndex);               // 148
    io.I16(r.LogCorrectedDiameter);          // 152
    io.U16(r.CorrectedBMagnitude);           // 154
    io.U16(r.CorrectedIMagnitude);           // 156
    io.I16(r.CorrectedUB);                   // 158
    io.I16(r.CorrectedBV);                   // 160
    io.U16(r.SurfaceBrightness25);           // 162
    io.U16(r.LogMaxRotation);                // 164
    io.U16(r.LogMaxRotationError);           // 166
    io.U16(r.LogMaxRotationHAlpha);          // 168
    io.U16(r.LogMaxRotationHAlphaError);     // 170
    io.U16(r.LogMaxRotationMean);            // 172
    io.U16(r.LogMaxRotationMeanError);       // 174
    io.U16(r.CorrectedFlux21cm);             // 176
    io.I16(r.Index21cm);                     // 178
    io.F32(r.VelocityLocalGroup);            // 180
    io.F32(r.VelocityGalacticRest);          // 184
    io.F32(r.VelocityVirgoInfall);           // 188
    io.F32(r.VelocityBackground);            // 192
    io.U16(r.KinematicDistanceModulus);      // 196
    io.U16(r.AstrophysicalDistanceModulus);  // 198
    io.I16(r.AbsoluteBMagnitude);            // 200
    io.I16(r.NameCount);                     // 202
    io.I32(r.FirstName);                     // 204
    io.U8(r.Flags);                          // 208
    io.Skip(1);                              // 209
}

// ---- Globular clusters in the Milky Way (118 bytes); none marker -9999 ----
struct HarrisRecord {
    std::string Id;         // Text(10)
    std::string OtherName;  // Text(12)
    int32_t RA = 0, Dec = 0;
    int32_t GalacticLongitude = kDetailNone, GalacticLatitude = kDetailNone;         // degrees x 100
    float DistanceSun = kDetailNone, DistanceGalacticCentre = kDetailNone;           // kpc
    float X = kDetailNone, Y = kDetailNone, Z = kDetailNone;                         // kpc
    int16_t Reddening = kDetailNone;                                                 // E(B-V) x 100
    int16_t HorizontalBranchV = kDetailNone;                                         // x 100
    int16_t DistanceModulus = kDetailNone;                                           // x 100
    int16_t IntegratedV = kDetailNone;                                               // x 100
    int16_t AbsoluteV = kDetailNone;                                                 // x 100
    int16_t UB = kDetailNone, BV = kDetailNone, VR = kDetailNone, VI = kDetailNone;  // x 100
    int16_t RRLyraeFrequency = kDetailNone;                                          // x 10
    int16_t HorizontalBranchRatio = kDetailNone;                                     // x 100
    int16_t Metallicity = kDetailNone;                                               // [Fe/H] x 100
    std::string SpectralType;                                                        // Fixed(4)
    float RadialVelocity = kDetailNone, RadialVelocityError = kDetailNone, VelocityLSR = kDetailNone;
    int16_t Concentration = kDetailNone;               // log10(rt/rc) x 100
    std::array<char, 2> ConcentrationFlags{' ', ' '};  // ':' uncertain, 'c' core-collapsed
    int16_t CoreRadius = kDetailNone;                  // arcminutes x 100
    int16_t HalfMassRadius = kDetailNone;              // arcminutes x 100
    int16_t LogCoreRelaxation = kDetailNone;           // log10 years x 100
    int16_t LogHalfMassRelaxation = kDetailNone;       // log10 years x 100
    int16_t CentralSurfaceBrightness = kDetailNone;    // V mag per square arcsecond x 100
    int16_t LogCentralDensity = kDetailNone;           // log10 solar luminosities per pc^3 x 100
    std::string HorizontalBranchMorphology;            // Fixed(3), Dickens type
    char HalfMassUncertain = ' ';                      // ':' uncertain
};

template <class Io>
void HarrisRecordFields(Io& io, HarrisRecord& r) {
    io.Text(r.Id, 10);                          // 0
    io.Text(r.OtherName, 12);                   // 10
    io.I32(r.RA);                               // 22
    io.I32(r.Dec);                              // 26
    io.I32(r.GalacticLongitude);                // 30
    io.I32(r.GalacticLatitude);                 // 34
    io.F32(r.DistanceSun);                      // 38
    io.F32(r.DistanceGalacticCentre);           // 42
    io.F32(r.X);                                // 46
    io.F32(r.Y);                                // 50
    io.F32(r.Z);                                // 54
    io.I16(r.Reddening);                        // 58
    io.I16(r.HorizontalBranchV);                // 60
    io.I16(r.DistanceModulus);                  // 62
    io.I16(r.IntegratedV);                      // 64
    io.I16(r.AbsoluteV);                        // 66
    io.I16(r.UB);                               // 68
    io.I16(r.BV);                               // 70
    io.I16(r.VR);                               // 72
    io.I16(r.VI);                               // 74
    io.I16(r.RRLyraeFrequency);                 // 76
    io.I16(r.HorizontalBranchRatio);            // 78
    io.I16(r.Metallicity);                      // 80
    io.Fixed(r.SpectralType, 4);                // 82
    io.F32(r.RadialVelocity);                   // 86
    io.F32(r.RadialVelocityError);              // 90
    io.F32(r.VelocityLSR);                      // 94
    io.I16(r.Concentration);                    // 98
    io.Char(r.ConcentrationFlags[0]);           // 100
    io.Char(r.ConcentrationFlags[1]);           // 101
    io.I16(r.CoreRadius);                       // 102
    io.I16(r.HalfMassRadius);                   // 104
    io.I16(r.LogCoreRelaxation);                // 106
    io.I16(r.LogHalfMassRelaxation);            // 108
    io.I16(r.CentralSurfaceBrightness);         // 110
    io.I16(r.LogCentralDensity);                // 112
    io.Fixed(r.HorizontalBranchMorphology, 3);  // 114
    io.Char(r.HalfMassUncertain);               // 117
}

// ---- Strasbourg-ESO planetary nebulae (1036 bytes) ----
// One distance determination (28 bytes).
struct PnDistance {
    // ' ' statistical, 'C' cluster membership, 'D' dust, 'E' local extinction, 'K' kinematic,
    // 'M' mean, 'S' spectroscopic parallax, 'W' wind, 'X' tangential/radial expansion
    char Method = ' ';
    char Qualifier = ' ';    // '-' a range LowerValue..Value, ' ' a single value, else a prefix
    std::string LowerValue;  // Text(8), kpc as text
    std::string Value;       // Text(8), kpc as text
    char Uncertain = ' ';    // ':' uncertain
    std::string Reference;   // Text(9)
};

template <class Io>
void PnDistanceFields(Io& io, PnDistance& d) {
    io.Char(d.Method);         // 0
    io.Char(d.Qualifier);      // 1
    io.Text(d.LowerValue, 8);  // 2
    io.Text(d.Value, 8);       // 10
    io.Char(d.Uncertain);      // 18
    io.Text(d.Reference, 9);   // 19
}

// An expansion velocity (14 bytes).
struct PnExpansion {
    char Qualifier = ' ';
    int16_t Velocity = kDetailNone;  // km/s x 10
    char NoIonLabel = ' ';           // '*': the ion is not named beside the value
    std::string Source;              // Text(9)
    char Note = ' ';                 // '+' other ions in the reference, '-' no value in the source
};

template <class Io>
void PnExpansionFields(Io& io, PnExpansion& e) {
    io.Char(e.Qualifier);   // 0
    io.I16(e.Velocity);     // 1
    io.Char(e.NoIonLabel);  // 3
    io.Text(e.Source, 9);   // 4
    io.Char(e.Note);        // 13
}

struct PnRecord {
    int32_t RA = 0, Dec = 0;
    std::string PositionReference;                                         // Fixed(8)
    std::string Discoverer;                                                // Text(32)
    int16_t OpticalDiameter = kNoMagnitude, RadioDiameter = kNoMagnitude;  // arcseconds x 10, 9999 none
    char OpticalQualifier = ' ', RadioQualifier = ' ';
    int16_t NameCount = 0;  // <= 15
    std::array<std::string, kPnNameSlots> Names;
    int16_t DistanceCount = 0;  // <= 16
    std::array<PnDistance, kPnDistanceSlots> Distances;
    int16_t MagnitudeU = kNoMagnitude;  // central star, x 100
    char BQualifier = ' ';
    int16_t MagnitudeB = kNoMagnitude;
    char VQualifier = ' ';
    int16_t MagnitudeV = kNoMagnitude;
    char PhotometricQuality = ' ';  // 'A', 'B', 'C', 'D', 'P'; anything else unknown
    std::string PhotometryReference1, PhotometryReference2;
    std::string SpectralType, SpectralTypeReference, CentralStar;
    int16_t RadialVelocity = kDetailNone, RadialVelocityError = kDetailNone;  // km/s x 10
    std::string RadialVelocitySource;
    PnExpansion ExpansionOIII, ExpansionNII;
    // bit 0 RA of low precision, bit 1 Dec of low precision, bit 2 optical diameter uncertain,
    // bit 3 radio diameter uncertain
    uint8_t Flags = 0;
};

template <class Io>
void PnRecordFields(Io& io, PnRecord& r) {
    io.Skip(12);                       // 0
    io.I32(r.RA);                      // 12
    io.I32(r.Dec);                     // 16
    io.Fixed(r.PositionReference, 8);  // 20
    io.Text(r.Discoverer, 32);         // 28
    io.I16(r.OpticalDiameter);         // 60
    io.I16(r.RadioDiameter);           // 62
    io.Char(r.OpticalQualifier);       // 64
    io.Char(r.RadioQualifier);         // 65
    io.I16(r.NameCount);               // 66
    for (auto& name : r.Names)
        io.Text(name, 18);    // 68, 15 x 18
    io.I16(r.DistanceCount);  // 338
    for (auto& distance : r.Distances)
        PnDistanceFields(io, distance);      // 340, 16 x 28
    io.I16(r.MagnitudeU);                    // 788
    io.Char(r.BQualifier);                   // 790
    io.I16(r.MagnitudeB);                    // 791
    io.Char(r.VQualifier);                   // 793
    io.I16(r.MagnitudeV);                    // 794
    io.Char(r.PhotometricQuality);           // 796
    io.Text(r.PhotometryReference1, 27);     // 797
    io.Text(r.PhotometryReference2, 28);     // 824
    io.Text(r.SpectralType, 15);             // 852
    io.Text(r.SpectralTypeReference, 9);     // 867
    io.Text(r.CentralStar, 117);             // 876
    io.I16(r.RadialVelocity);                // 993
    io.I16(r.RadialVelocityError);           // 995
    io.Text(r.RadialVelocitySource, 9);      // 997
    PnExpansionFields(io, r.ExpansionOIII);  // 1006
    PnExpansionFields(io, r.ExpansionNII);   // 1020
    io.U8(r.Flags);                          // 1034
    io.Skip(1);                              // 1035
}

// The names under which the information window knows these records.
using RevisedNgcIcData = NgcIcRecord;
using SacData = SacRecord;
using PgcData = LedaRecord;
using GlobularClusterData = HarrisRecord;
using PlanetaryNebulaData = PnRecord;

// ---- Everything known about one object, for its information window ----
struct DeepSkyObjectInfo {
    std::string Name;         // display designation (at most 17 characters from the database)
    std::string PopularName;  // "" when none
    // Every popular name of the object (PopName.dat), the one above among them; empty when none.
    std::vector<std::string> PopularNames;
    int16_t Constellation = -1;
    uint8_t Type = 0;  // ObjectType
    int16_t Magnitude = kNoMagnitude;
    int16_t SurfaceBrightness = kNoMagnitude;  // always 9999 for deep-sky objects
    int32_t MajorSize = 0, MinorSize = 0;      // arcseconds
    int16_t PositionAngle = -1;
    double Altitude = 0, Azimuth = 0;                // radians, apparent place for the observer
    double RA2000 = 0, Dec2000 = 0;                  // J2000 mean place, radians
    double RAApparent = 0, DecApparent = 0;          // apparent place of date, radians
    double Rise = -999, Transit = -999, Set = -999;  // local hours, -999 no event
    double JulianDate = 0;                           // the observer's Julian date (UT)
    DeepSkyRecord Record;
    // The record's names in order (slots FirstName ...), at most 26; iterate this, not
    // Record.NameCount, which is the file's value.
    std::vector<std::string> Names;
    uint8_t HasNgcIc = 0;
    NgcIcRecord NgcIc;
    uint8_t HasSac = 0;
    SacRecord Sac;
    uint8_t HasLeda = 0;
    LedaRecord Leda;
    std::vector<std::string> LedaNames;  // at most 20, only when Leda was read
    uint8_t HasHarris = 0;
    HarrisRecord Harris;
    uint8_t HasPn = 0;
    PnRecord Pn;
    // The record's Sources bits whose detail catalogue is not in the data folder: the object is
    // in it, but its details cannot be shown.
    uint32_t SourcesNotInDataFolder = 0;
};
using DeepSkyInfo = DeepSkyObjectInfo;

// ---- Readers ----
// Each reads the object's record of its catalogue (by database record number) and is true when
// it was read: false when a file is missing, the object has no index entry, or the record lies
// outside the record file. The name counts of the records are clamped to their slots.
bool ReadNgcIcDetails(int32_t record, NgcIcRecord& out);
bool ReadSacDetails(int32_t record, SacRecord& out);
bool ReadLedaDetails(int32_t record, LedaRecord& out);
bool ReadHarrisDetails(int32_t record, HarrisRecord& out);
bool ReadPnDetails(int32_t record, PnRecord& out);
// The galaxy's names (NameCount slots of ledaname.dat from FirstName, at most 20; slots beyond the
// file are left out). False, and names untouched, when the file cannot be found or opened.
bool ReadLedaNames(const LedaRecord& leda, std::vector<std::string>& names);
