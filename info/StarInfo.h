// The star information record: everything the star catalogues know about one star, gathered from
// any designation the user types or from a star of the chart's star lists, and the star's names
// made from it.
//
// A designation is tried, in this order, as a catalogue designation of a Tycho-2 star (proper
// name, Bayer, Flamsteed, TYC, HIP, PPM, SAO, HD, BD, CD, CPD, HR), as a GCVS name, as a WDS
// system (discoverer code and number), as a GSC number; the first that accepts the text decides.
// A Tycho-2 star then brings in what its flag bits say it has: Hipparcos record, Bayer/Flamsteed
// label, proper name, Bright Star Catalogue record and remarks, GCVS record, WDS records and
// binary orbits. A GCVS variable or a WDS system that is also a Tycho-2 star is filled from the
// Tycho-2 star (keeping what it was found by); when the link fails it is filled from its own
// record.
//
// Every fill ends with the same tail: the apparent place of date in 0.01 arcsecond, the
// constellation of that place, the observer's local date text and Julian date, the star's
// altitude and azimuth, and its rise, transit and set.
//
// The record owns its buffers (vectors and strings) and copies safely.
#pragma once

#include "BinaryOrbits.h"
#include "GcvsCatalog.h"
#include "GscCatalog.h"
#include "HipparcosCatalog.h"
#include "Tycho2Catalog.h"
#include "WdsCatalog.h"

#include <cstdint>
#include <string>
#include <vector>

class CObserverDoc;
class CSolarSystem;
class CStarCatalog;
class CStarLayer;

// Kinds of StarInfo.
enum : int32_t {
    kStarKindGsc = 2,       // a GSC star
    kStarKindVariable = 3,  // a variable known only from the GCVS
    kStarKindDouble = 4,    // a double known only from the WDS
    kStarKindTycho = 5,     // a Tycho-2 star
};

// Radians to the record's 0.01 arcsecond.
inline constexpr double kRadToCentiArcsec = 20626480.624709636;
// Designations are at most this long (they are filed in 32-byte name fields).
inline constexpr size_t kStarNameLength = 31;

// The separation (arcseconds) and position angle (degrees) of an orbit's companion at the
// observer's dynamical time.
struct OrbitPosition {
    double Separation = 0;
    double PositionAngle = 0;
};

struct StarInfo {
    int32_t Kind = 0;                                // kStarKind...; 0 while not filled
    float Altitude = 0, Azimuth = 0;                 // radians, for the observer's time
    int16_t Magnitude = 9999;                        // x 100, of the source that found the star
    int32_t RA = 0, Dec = 0;                         // apparent place of date, 0.01 arcsecond (truncated)
    double RA2000 = 0, Dec2000 = 0;                  // catalogue place, radians
    std::string ProperName;                          // from StarProp.dat; empty when none
    int8_t LabelConstellation = -1;                  // 0..87, of the Bayer/Flamsteed label
    uint8_t Flamsteed = 0;                           // 0 none
    int8_t BayerLetter = -1;                         // 0..23 alpha..omega, -1 none
    int8_t BayerIndex = 0;                           // superscript of the Bayer letter, 0 none
    double Rise = -999, Transit = -999, Set = -999;  // hours of the local day, -999 none
    int8_t Constellation = -1;                       // of the apparent place at the observer's date, -1 none
    int32_t Number1 = 0;  // Tycho-2: TYC1; GSC: star number; GCVS: constellation x 10000 + code
    int32_t Number2 = 0;  // Tycho-2: TYC2
    int32_t Number3 = 0;  // Tycho-2: TYC3
    int16_t GscRegion = 0;
    std::vector<GscStarEntry> GscEntries;  // a GSC star's plate measurements
    std::string LocalTime;                 // the observer's local date and time
    double JulianDate = 0;                 // the observer's (UT) at filling time
    std::string Bsc5Record;                // the 199-byte bright-star record; empty when none
    std::string Bsc5Remarks;               // Bsc5RemarkCount lines of 134 bytes
    int32_t Bsc5RemarkCount = 0;
    GcvsRecord Gcvs;  // valid when GcvsFound
    int32_t GcvsFound = 0;
    std::vector<WdsRecord> WdsRecords;
    uint8_t HasTycho = 0;
    Tycho2Record Tycho2Entry;
    int32_t Tycho2Index = -1;  // record index of Tycho2Entry in Tycho2.dat
    uint8_t HasHipparcos = 0;
    HipparcosRecord Hipparcos;
    std::vector<BinaryOrbitRecord> BinaryOrbits;
    std::string BinaryOrbitNotes;
    std::vector<OrbitPosition> BinaryOrbitPositions;  // one per orbit solution
    // The StarObjectId of the chart's star lists the record was filled from; -1 by name.
    int32_t Id = -1;
};

// Resolves a designation; false (the record as it was) when no parser accepts the text or the
// star it names is missing.
bool FindStarInfo(const std::string& name, StarInfo& info, CObserverDoc& observer, CSolarSystem* solarSystem);
// The fills; each false when its star cannot be read. out ra, dec: the apparent place of date.
void FillStarInfoFromTycho2(CObserverDoc& observer, CSolarSystem* solarSystem, int recordIndex,
                            StarInfo& info, double& ra, double& dec, bool readGcvs, bool readWds);
bool FillStarInfoFromTychoId(Tycho2Id id, StarInfo& info, CObserverDoc& observer, CSolarSystem* solarSystem);
// constellation 1..88, GCVS number code.
bool FillStarInfoFromGcvs(int constellation, int numberCode, StarInfo& info, CObserverDoc& observer,
                          CSolarSystem* solarSystem);
bool FillStarInfoFromWds(int wdsIndex, StarInfo& info, CObserverDoc& observer, CSolarSystem* solarSystem);
bool FillStarInfoFromGsc(int region, int number, StarInfo& info, CObserverDoc& observer,
                         CSolarSystem* solarSystem);
// For a star of the chart's current star lists, by its StarObjectId; false when the id names no
// star of the lists (they were collected again since it was taken) or its catalogue data cannot
// be read.
bool FillStarInfoFromHit(const CStarLayer& layer, const CStarCatalog& catalog, CObserverDoc& observer,
                         CSolarSystem* solarSystem, int32_t id, StarInfo& info);

// Every designation of a filled record, in this order: proper name, Bayer, Flamsteed, then by
// kind the GSC number, the GCVS name, the WDS name or (Tycho-2) the GCVS name and the Tycho-2
// number; the Hipparcos numbers (HIP, HD, BD, CD, CPD); the Tycho-2 cross-indexes (PPM, SAO, HD
// when none came yet, BD, CD and CPD only when Hipparcos gave none); HR and the bright-star SAO
// when none came yet; the WDS name of a star not found as a WDS system. Each at most 31
// characters, none repeated.
std::vector<std::string> StarInfoDesignations(const StarInfo& info);
// The name a filled record is shown under: GSC, variable or WDS name by kind; for a Tycho-2 star
// the first of Bayer, Flamsteed, variable name, WDS name, proper name, Tycho-2 number.
std::string StarInfoDisplayName(const StarInfo& info);

// The BD, CD and CPD designations a Hipparcos record gives, in that order.
std::vector<std::string> HipparcosDurchmusterungNames(const HipparcosRecord& record);

// FindStarInfo, then the designations; empty when the star is unknown.
std::vector<std::string> GetStarDesignations(const std::string& name, CObserverDoc& observer,
                                             CSolarSystem* solarSystem);
// FindStarInfo, then the display name; false (text untouched) when the star is unknown.
bool GetStarDisplayName(const std::string& name, std::string& text, CObserverDoc& observer,
                        CSolarSystem* solarSystem);

// A GCVS magnitude as the star record keeps it: round(100 x the number of the 7-character text at
// offset 36), or of the 6-character text at 45 when that one is blank; 9999 when the text holds
// no number.
int16_t GcvsRecordMagnitude(const GcvsRecord& record);
