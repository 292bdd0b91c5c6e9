// The Hipparcos Catalogue main records, for the star information pages.
//
// How the files are indexed (folder "star\Hiparcos", little-endian; opened within each call):
// - HipId.idx: one int32 per HIP number, entry n - 1 for HIP n: the 1-based record number in
//   Hip.dat; 0 or negative = not present.
// - Hip.dat: 131-byte HipparcosRecords (epoch J1991.25, ICRS).
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

// The files this reader opens (the program's relative names).
inline constexpr const char* kHipparcosRecordFile = "star\\Hiparcos\\Hip.dat";
inline constexpr const char* kHipparcosIndexFile = "star\\Hiparcos\\HipId.idx";

constexpr size_t kHipparcosRecordSize = 131;

// One 131-byte record of Hip.dat. "-9999 = none" unless said otherwise.
//   0 int32 HIP    4 int16 V x 100    6 int32 RA, mas    10 int32 Dec, mas
//  14 float32 parallax, mas   18 float32 pm RA, mas/yr   22 float32 pm Dec, mas/yr
//  26..34 uint16 x 5 standard errors of RA, Dec, parallax, pm RA, pm Dec, 0.01 mas(/yr), 0xFFFF none
//  36 int16 F2 x 100   38, 40 int16 BT and error x 1000   42, 44 int16 VT and error x 1000
//  46, 48 int16 B-V and error x 1000   50, 52 int16 V-I and error x 100
//  54, 58 float32 median Hp and its error   62 int16 Hp scatter x 1000   64 int16 Hp observations
//  66, 68 int16 Hp at maximum and minimum x 100   70 float32 variability period, days
//  74, 76 int16 CCDM RA and Dec parts ("%05d%+05d"), -1 none   78, 79 char reference and other component
//  80 int16 position angle, degrees   82, 84 int16 separation and error x 100, arcsec
//  86, 88 int16 magnitude difference and error x 100   90 int16 V-I used for reductions x 100
//  92 int32 HD, -1 none   96, 98, 100 int16 BD, CD, CPD numbers, -1 none
// 102 uint8 BD zone   103 char BD suffix   104, 105 uint8 CD and CPD zones (DmZone)
// 106 char position reference   107 int8 F1 percent rejected, -1 none   108 char BT/VT reference
// 109 char V-I method   110 char Hp reference   111 char[12] spectral type
// 123 uint32 flags 1 (proximity, variability, photometry sources, double-star annex, solution
//     type and quality)   127 uint32 flags 2 (survey, chart, notes, spectral type source)
struct HipparcosRecord {
    int32_t Hip = 0;
    int16_t VMagnitude = 0;
    int32_t RA = 0;
    int32_t Dec = 0;
    float Parallax = -9999;
    float PmRA = 0;
    float PmDec = 0;
    uint16_t ErrorRA = 0xFFFF;
    uint16_t ErrorDec = 0xFFFF;
    uint16_t ErrorParallax = 0xFFFF;
    uint16_t ErrorPmRA = 0xFFFF;
    uint16_t ErrorPmDec = 0xFFFF;
    int16_t GoodnessOfFit = -9999;
    int16_t BT = -9999;
    int16_t ErrorBT = -9999;
    int16_t VT = -9999;
    int16_t ErrorVT = -9999;
    int16_t BV = -9999;
    int16_t ErrorBV = -9999;
    int16_t VI = -9999;
    int16_t ErrorVI = -9999;
    float Hp = -9999;
    float ErrorHp = -9999;
    int16_t ScatterHp = -9999;
    int16_t ObservationsHp = -9999;
    int16_t HpMaximum = -9999;
    int16_t HpMinimum = -9999;
    float VariabilityPeriod = -9999;
    int16_t CcdmRA = -1;
    int16_t CcdmDec = -1;
    char ReferenceComponent = ' ';
    char OtherComponent = ' ';
    int16_t PositionAngle = -9999;
    int16_t Separation = -9999;
    int16_t ErrorSeparation = -9999;
    int16_t MagnitudeDifference = -9999;
    int16_t ErrorMagnitudeDifference = -9999;
    int16_t VIReduction = -9999;
    int32_t Hd = -1;
    int16_t Bd = -1;
    int16_t Cd = -1;
    int16_t Cpd = -1;
    uint8_t BdZone = 0;
    char BdSuffix = ' ';
    uint8_t CdZone = 0;
    uint8_t CpdZone = 0;
    char PositionReference = ' ';
    int8_t RejectedPercent = -1;
    char TychoReference = ' ';
    char VIMethod = ' ';
    char HpReference = ' ';
    std::string SpectralType;
    uint32_t Flags1 = 0;
    uint32_t Flags2 = 0;
};

HipparcosRecord DecodeHipparcosRecord(const uint8_t* bytes);

// The record of HIP number hip; false when the number is outside HipId.idx, its entry is not
// positive, the record lies outside Hip.dat or a file is missing.
bool ReadHipparcosRecord(int hip, HipparcosRecord& record);
