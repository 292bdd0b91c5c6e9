/*
 * Fills a StarInfo from one of several keys (a Tycho-2 id, a GCVS, WDS or GSC number, a chart hit
 * or a typed name) and turns the filled record into names. Each bool fill reads its catalogue
 * first and resets the record only once the star is found, so a false result leaves the caller's
 * record as it was. A star that can be linked to Tycho-2 goes through FillStarInfoFromTycho2,
 * which gathers the cross-catalogue data; otherwise the starting catalogue's own place is used.
 * CommonTail then adds what depends on the observer and the date. The naming functions read the
 * filled record and choose by its Kind.
 */
#include "StarInfo.h"

#include "AstroHelpers.h"
#include "Bsc5Catalog.h"
#include "CatalogStrings.h"
#include "ChartCoreStrings.h"
#include "Constellation.h"
#include "Format.h"
#include "ObserverDoc.h"
#include "StarCatalog.h"
#include "StarCrossIndex.h"
#include "StarLayer.h"
#include "TextHelpers.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace {

constexpr double kDegToRad = std::numbers::pi / 180.0;
constexpr double kRadToDeg = 180.0 / std::numbers::pi;

// A clean record, so that a fill never mixes two stars.
void Reset(StarInfo& info) {
    info = StarInfo();
}

// The tail every fill ends with, from the apparent place of date (radians).
void CommonTail(StarInfo& info, double ra, double dec, CObserverDoc& observer) {
    // The casts drop the fraction. A full circle is 129600000 hundredths of an arcsecond, well
    // within 32 bits.
    info.RA = static_cast<int32_t>(ra * kRadToCentiArcsec);
    info.Dec = static_cast<int32_t>(dec * kRadToCentiArcsec);
    // The place is of date, so the date goes along with it for the constellation lookup.
    const int constellation =
        ConstellationFromPosition(ra * kRadToDeg, dec * kRadToDeg, observer.JulianDateTDT());
    info.Constellation = static_cast<int8_t>(constellation);
    FormatLocalDateTime(observer, info.LocalTime);
    info.JulianDate = observer.JulianDate();
    double alt = 0, az = 0;
    RADecToAltAz(observer, ra, dec, alt, az);
    info.Altitude = static_cast<float>(alt);
    info.Azimuth = static_cast<float>(az);
    // The results come back in the order rise, set, transit.
    observer.RiseSetTransit(ra, dec, info.Rise, info.Set, info.Transit);
}

// Whether the text is blanks only.
bool Blank(const std::string& text) {
    // An empty text counts as blank too.
    return text.find_first_not_of(' ') == std::string::npos;
}

// Removes blanks at both ends but no other white space. A text of blanks alone gives an empty one,
// which the callers test for before they build a name.
std::string Trimmed(const std::string& text) {
    const size_t first = text.find_first_not_of(' ');
    if (first == std::string::npos) return {};
    const size_t last = text.find_last_not_of(' ');
    return text.substr(first, last - first + 1);
}

// The GCVS name of a record (its constellation, superscript and number code).
std::string VariableName(const GcvsRecord& record) {
    std::string name;
    FormatVariableStarName(record.Constellation(), record.Component(), record.NumberCode(), name);
    return name;
}

std::string WdsName(const WdsRecord& record) {
    return StrFormat("%s %1d", record.Discoverer.c_str(), record.Number);
}

// "HD 12345", "HDE 225301", "HDEC 272151".
std::string HdName(int number) {
    // The higher limit is tested first, because a number above 272150 is above 225300 as well.
    if (number > 272150) return StrFormat("HDEC %1d", number);
    if (number > 225300) return StrFormat("HDE %1d", number);
    return StrFormat("HD %1d", number);
}

// Durchmusterung designations from a zone as stored (0..90 north, 128 + z for zone -z).
char ZoneSign(int zone) {
    // Code 133 is zone -5, and 128 is zone -0, which a plain signed number could not tell from +0.
    // The sign and the number are therefore taken from the code separately.
    return zone >= 128 ? '-' : '+';
}
int ZoneNumber(int zone) {
    return zone >= 128 ? zone - 128 : zone;
}
// The number is padded with zeros to four digits, the zone is not: zone 7, number 45 gives "BD +7
// 0045".
std::string BdName(int zone, int number, char suffix) {
    // A blank suffix leaves no blank at the end of the name.
    const bool letter = (suffix >= 'a' && suffix <= 'z') || (suffix >= 'A' && suffix <= 'Z');
    if (!letter) return StrFormat("BD %c%1d %04d", ZoneSign(zone), ZoneNumber(zone), number);
    return StrFormat("BD %c%1d %04d%c", ZoneSign(zone), ZoneNumber(zone), number, suffix);
}
// Five digits here, against four in BdName: code 173, number 123 gives "CD -45 00123".
std::string CdName(int zone, int number) {
    return StrFormat("CD %c%1d %05d", ZoneSign(zone), ZoneNumber(zone), number);
}
std::string CpdName(int zone, int number) {
    return StrFormat("CPD %c%1d %05d", ZoneSign(zone), ZoneNumber(zone), number);
}

// "alpha Orionis", "alpha1 Capricorni".
std::string BayerName(const StarInfo& info) {
    // HasBayer must hold before this is called: a BayerLetter of -1, cast to size_t, would index
    // far outside the table.
    const char* letter = GreekLetterNames[static_cast<size_t>(info.BayerLetter)];
    const char* genitive = ConstellationGenitive(info.LabelConstellation);
    // Index 0 means the letter has no superscript, so no digit is written.
    if (info.BayerIndex != 0) return StrFormat("%s%1d %s", letter, info.BayerIndex, genitive);
    return StrFormat("%s %s", letter, genitive);
}

// Guards the table access in BayerName; -1 is the value for a star without a letter.
bool HasBayer(const StarInfo& info) {
    return info.BayerLetter >= 0 && info.BayerLetter < kGreekLetterCount;
}

// Callers test Flamsteed first, as 0 stands for no number.
std::string FlamsteedName(const StarInfo& info) {
    return StrFormat("%1d %s", info.Flamsteed, ConstellationGenitive(info.LabelConstellation));
}

std::string TychoName(const StarInfo& info) {
    return TycDesignation(info.Tycho2Entry, info.Tycho2Index);
}

// The fills that start from a catalogue record's J2000 place: its apparent place of date.
void MeanPlace(CObserverDoc& observer, CSolarSystem* solarSystem, StarInfo& info, double& ra, double& dec) {
    // MeanToApparent changes ra and dec in place, so they go in as J2000 and come out as the place
    // of date, while info keeps the J2000 values.
    ra = info.RA2000;
    dec = info.Dec2000;
    MeanToApparent(observer, solarSystem, ra, dec);
}

// A GCVS star without a Tycho-2 link, from its own record.
void FillFromGcvsRecord(StarInfo& info, const GcvsRecord& record, int constellation, int numberCode,
                        double& ra, double& dec, CObserverDoc& observer, CSolarSystem* solarSystem) {
    // The record counts hundredths of an arcsecond, 360000 to the degree: 36000000 is 100 degrees.
    info.RA2000 = record.RA() / 360000.0 * kDegToRad;
    info.Dec2000 = record.Dec() / 360000.0 * kDegToRad;
    MeanPlace(observer, solarSystem, info, ra, dec);
    info.Magnitude = GcvsRecordMagnitude(record);
    info.Kind = kStarKindVariable;
    // Both parts of the key go into one number: constellation 12 with code 345 gives 120345. They
    // can be taken apart again as long as the code stays below 10000.
    info.Number1 = constellation * 10000 + numberCode;
}

// FillStarInfoFromGcvs without the common tail; false when the record cannot be read.
bool FillGcvs(int constellation, int numberCode, StarInfo& info, double& ra, double& dec,
              CObserverDoc& observer, CSolarSystem* solarSystem) {
    GcvsRecord record;
    // Read into a local record before the reset, so a failure changes nothing in info.
    if (!ReadGcvsRecord(constellation, numberCode, record)) return false;
    Reset(info);
    if (record.Flags() & kGcvsFlagTycho) {
        OpenTycho2Catalog();
        Tycho2Record tycho;
        const int index = FindTychoByGcvs(constellation, numberCode);
        // If the link leads to no readable Tycho-2 record, control falls through to the GCVS
        // record's own place below.
        if (GetTycho2Record(index, tycho)) {
            // The GCVS read is switched off because the record is already in hand and is stored
            // just after; the WDS read stays on. Kind becomes kStarKindTycho, which callers use to
            // tell this route from the other.
            FillStarInfoFromTycho2(observer, solarSystem, index, info, ra, dec, false, true);
            info.Gcvs = record;
            info.GcvsFound = 1;
            return true;
        }
    }
    FillFromGcvsRecord(info, record, constellation, numberCode, ra, dec, observer, solarSystem);
    info.Gcvs = record;
    info.GcvsFound = 1;
    return true;
}

// One GSC number can have several entries. The place and the magnitude come from the first, and
// the whole list is kept in the record.
bool FillGsc(int region, int number, StarInfo& info, double& ra, double& dec, CObserverDoc& observer,
             CSolarSystem* solarSystem) {
    if (!OpenGscCatalog()) return false;
    std::vector<GscStarEntry> entries = FindGscStars(region, number);
    if (entries.empty()) return false;
    Reset(info);
    // The entry holds units of 0.00001 degree: 12345678 is 123.45678 degrees.
    info.RA2000 = entries.front().RA * 1e-5 * kDegToRad;
    info.Dec2000 = entries.front().Dec * 1e-5 * kDegToRad;
    // Takes the entry's raw integers, not the radians just stored in info.
    CStarCatalog::GscToApparent(observer, solarSystem, entries.front().RA, entries.front().Dec, ra, dec);
    info.GscRegion = static_cast<int16_t>(region);
    info.Number1 = number;
    info.Kind = kStarKindGsc;
    info.Magnitude = entries.front().Magnitude;
    // Moved last, because the lines above still read entries.front().
    info.GscEntries = std::move(entries);
    return true;
}

// Keeps the order of the calls, so the first source to give a name fixes its place in the list.
void AddName(std::vector<std::string>& names, std::string name) {
    if (name.empty()) return;
    // Cut before the comparison, so two long names that agree up to the limit count as one.
    if (name.size() > kStarNameLength) name.resize(kStarNameLength);
    // One name once: a Tycho-2 star keyed by its HIP number names itself by it already.
    if (std::find(names.begin(), names.end(), name) != names.end()) return;
    names.push_back(std::move(name));
}

}  // namespace

std::vector<std::string> HipparcosDurchmusterungNames(const HipparcosRecord& record) {
    std::vector<std::string> names;
    // A number of -1 means the star has no entry in that Durchmusterung; the zone is not looked at
    // then.
    if (record.Bd != -1) names.push_back(BdName(record.BdZone, record.Bd, record.BdSuffix));
    if (record.Cd != -1) names.push_back(CdName(record.CdZone, record.Cd));
    if (record.Cpd != -1) names.push_back(CpdName(record.CpdZone, record.Cpd));
    return names;
}

// Returns hundredths of a magnitude, 7.45 as 745 and -1.46 as -146, or 9999 for none. The limit of
// 300 keeps the product at 30000 or less, within int16_t.
int16_t GcvsRecordMagnitude(const GcvsRecord& record) {
    // The second field is used only when the first is blank; a first field that is filled but
    // holds no number gives 9999.
    std::string text = record.Text(36, 7);
    if (Blank(text)) text = record.Text(45, 6);
    double value = 0;
    // A text that holds no number is no magnitude, not magnitude 0.
    if (!GcvsMagnitudeValue(text, value) || std::fabs(value) > 300) return 9999;
    return static_cast<int16_t>(std::lround(value * 100));
}

// Adds to info without resetting it and returns silently when the record cannot be read, so
// callers reset info and check the index first. It leaves out CommonTail, and gives the apparent
// place back in ra and dec for that call. Passing false for readGcvs or readWds suits a caller
// that already holds those records and stores them itself.
void FillStarInfoFromTycho2(CObserverDoc& observer, CSolarSystem* solarSystem, int recordIndex,
                            StarInfo& info, double& ra, double& dec, bool readGcvs, bool readWds) {
    Tycho2Record record;
    if (!GetTycho2Record(recordIndex, record)) return;
    info.Tycho2Entry = record;
    info.Tycho2Index = recordIndex;
    info.HasTycho = 1;
    if (record.Flags & Tycho2FlagHipparcos) {
        const int hip = LookupHipNumber(recordIndex);
        // The flag is set only if the Hipparcos record was really read, since the naming code
        // relies on it before using the record.
        if (hip > 0) info.HasHipparcos = ReadHipparcosRecord(hip, info.Hipparcos) ? 1 : 0;
    }

    // Milliarcseconds, 3600000 to the degree.
    info.RA2000 = record.RA / 3600000.0 * kDegToRad;
    info.Dec2000 = record.Dec / 3600000.0 * kDegToRad;
    CStarCatalog::Tycho2ToApparent(observer, solarSystem, record, false, ra, dec);

    info.Magnitude = record.Magnitude;
    info.Number1 = record.Tyc1;
    info.Number2 = record.Tyc2;
    info.Number3 = record.Tyc3();
    info.Kind = kStarKindTycho;

    // No letter is -1, because 0 is a valid index into the table of Greek letters.
    info.BayerLetter = -1;
    info.BayerIndex = 0;
    info.Flamsteed = 0;
    if (record.Flags & Tycho2FlagLabel) {
        // The 255 start values fail the range tests, so a letter or constellation that was not
        // filled in is not taken for a real one.
        uint8_t letter = 255, superscript = 0, flamsteed = 0, constellation = 255;
        if (GetStarLabel(record.Id(), letter, superscript, flamsteed, constellation) &&
            constellation < kConstellationCount) {
            info.LabelConstellation = static_cast<int8_t>(constellation);
            // A letter out of range drops the superscript with it but keeps the Flamsteed number,
            // so a star with only a number still gets its label.
            info.BayerLetter = letter < kGreekLetterCount ? static_cast<int8_t>(letter) : -1;
            info.BayerIndex = info.BayerLetter >= 0 ? static_cast<int8_t>(superscript) : 0;
            info.Flamsteed = flamsteed;
        }
    }
    info.ProperName.clear();
    if (record.Flags & Tycho2FlagProperName) GetStarProperName(record.Id(), info.ProperName);

    if (record.Flags & Tycho2FlagBrightStar) {
        const int hr = LookupHrNumber(recordIndex);
        bool hasRemarks = false;
        if (hr > 0 && ReadBsc5Record(hr, info.Bsc5Record, hasRemarks)) {
            int count = 0;
            if (ReadBsc5Remarks(hr, info.Bsc5Remarks, count)) info.Bsc5RemarkCount = count;
        } else {
            // StarInfoDesignations judges by the text's length whether there is a bright star
            // record, so a failed read must leave it empty.
            info.Bsc5Record.clear();
        }
    }
    if (readGcvs && (record.Flags & Tycho2FlagGcvs)) {
        int constellation = 0;
        char component = ' ';
        int16_t code = 0;
        if (LookupGcvsDesignation(recordIndex, constellation, component, code))
            info.GcvsFound = ReadGcvsRecord(constellation, code, info.Gcvs) ? 1 : 0;
    }
    if (readWds && (record.Flags & Tycho2FlagWds)) {
        const int wds = LookupWdsRecord(recordIndex);
        // Record index 0 is valid here and for the orbits, unlike the HIP and HR numbers above,
        // where 0 means none.
        if (wds >= 0) ReadWdsRecords(wds, info.WdsRecords);
    }
    if (record.Flags & Tycho2FlagBinaryOrbit) {
        const int orbit = LookupBinaryOrbit(recordIndex);
        if (orbit >= 0 && ReadBinaryOrbits(orbit, info.BinaryOrbits, info.BinaryOrbitNotes) > 0) {
            const double jd = observer.JulianDateTDT();
            // One position is added for each solution, in the same order, so the two lists match
            // index for index. That needs BinaryOrbitPositions to be empty beforehand, which the
            // callers' reset ensures.
            for (const BinaryOrbitRecord& solution : info.BinaryOrbits) {
                OrbitPosition p;
                BinaryOrbitPosition(solution, jd, p.Separation, p.PositionAngle);
                info.BinaryOrbitPositions.push_back(p);
            }
        }
    }
}

bool FillStarInfoFromTychoId(Tycho2Id id, StarInfo& info, CObserverDoc& observer, CSolarSystem* solarSystem) {
    OpenTycho2Catalog();
    const int index = FindTycho2Record(id);
    Tycho2Record record;
    // This check has to come before the reset: FillStarInfoFromTycho2 cannot report a failure, and
    // by then the old contents would be gone.
    if (!GetTycho2Record(index, record)) return false;
    Reset(info);
    double ra = 0, dec = 0;
    FillStarInfoFromTycho2(observer, solarSystem, index, info, ra, dec, true, true);
    CommonTail(info, ra, dec, observer);
    return true;
}

bool FillStarInfoFromGcvs(int constellation, int numberCode, StarInfo& info, CObserverDoc& observer,
                          CSolarSystem* solarSystem) {
    double ra = 0, dec = 0;
    if (!FillGcvs(constellation, numberCode, info, ra, dec, observer, solarSystem)) return false;
    CommonTail(info, ra, dec, observer);
    return true;
}

// Looks for the star in Tycho-2 through the Durchmusterung number of its first record, to gain the
// better place and the cross references. Without such a number or a match, the WDS record's own
// rough place and primary magnitude are used.
bool FillStarInfoFromWds(int wdsIndex, StarInfo& info, CObserverDoc& observer, CSolarSystem* solarSystem) {
    std::vector<WdsRecord> records;
    if (wdsIndex < 0 || ReadWdsRecords(wdsIndex, records) == 0) return false;
    Reset(info);
    double ra = 0, dec = 0;
    const WdsRecord& first = records.front();
    // 255 marks a record without a Durchmusterung number.
    if (first.DmZone != 255) {
        // The zone code tells the Durchmusterung: BD below 90 and 128..150, CD 151..179, else CPD.
        const int zone = first.DmZone;
        Tycho2Id id = kNoTycho2Id;
        // Code 145 is zone -17 and is searched in the BD, 160 is -32 in the CD, and 185 is -57 in
        // the CPD.
        if (zone < 90 || (zone >= 128 && zone <= 150))
            id = FindTychoByBd(zone, first.DmNumber, ' ');
        else if (zone >= 151 && zone <= 179)
            id = FindTychoByCd(zone, first.DmNumber);
        else
            id = FindTychoByCpd(zone, first.DmNumber);
        OpenTycho2Catalog();
        // An id that was not found becomes index -1, and the failed read then leads on to the WDS
        // place below.
        const int index = id > 0 ? FindTycho2Record(id) : -1;
        Tycho2Record tycho;
        if (GetTycho2Record(index, tycho)) {
            // The WDS read is off because the records are already here and are moved in next; the
            // GCVS read stays on.
            FillStarInfoFromTycho2(observer, solarSystem, index, info, ra, dec, true, false);
            info.WdsRecords = std::move(records);
            CommonTail(info, ra, dec, observer);
            return true;
        }
    }
    // RA in tenths of a minute of time (40 to the degree), Dec in arcminutes.
    info.RA2000 = first.RA / 40.0 * kDegToRad;
    info.Dec2000 = first.Dec / 60.0 * kDegToRad;
    MeanPlace(observer, solarSystem, info, ra, dec);
    info.Magnitude = first.PrimaryMagnitude;
    info.Kind = kStarKindDouble;
    // The name first refers into records, so the move has to follow its last use.
    info.WdsRecords = std::move(records);
    CommonTail(info, ra, dec, observer);
    return true;
}

bool FillStarInfoFromGsc(int region, int number, StarInfo& info, CObserverDoc& observer,
                         CSolarSystem* solarSystem) {
    double ra = 0, dec = 0;
    if (!FillGsc(region, number, info, ra, dec, observer, solarSystem)) return false;
    CommonTail(info, ra, dec, observer);
    return true;
}

// The id's range tells the list it points into, and the offset from the range's base is the index
// there. The bases are tested from the highest down, since a variable star's id also passes the
// GSC test. An index beyond the end of its list gives false.
bool FillStarInfoFromHit(const CStarLayer&, const CStarCatalog& catalog, CObserverDoc& observer,
                         CSolarSystem* solarSystem, int32_t id, StarInfo& info) {
    if (id < 0) return false;
    double ra = 0, dec = 0;
    if (id >= kVariableObjectBase) {
        const size_t i = static_cast<size_t>(id - kVariableObjectBase);
        if (i >= catalog.VariableStars.size()) return false;
        const VariableStarEntry& v = catalog.VariableStars[i];
        if (!FillGcvs(v.Constellation, v.NumberCode, info, ra, dec, observer, solarSystem)) return false;
        // Holds only for a star without a Tycho-2 link. Its magnitude is then replaced by the one
        // in the chart's list; a linked star keeps its Tycho-2 number and magnitude.
        if (info.Kind == kStarKindVariable) {
            info.Number1 = v.Constellation * 10000 + v.NumberCode;
            info.Magnitude = v.MaxMagnitude;
        }
    } else if (id >= kGscObjectBase) {
        const size_t i = static_cast<size_t>(id - kGscObjectBase);
        if (i >= catalog.GscStars.size()) return false;
        const GscListEntry& g = catalog.GscStars[i];
        if (!FillGsc(g.Region, g.Number, info, ra, dec, observer, solarSystem)) return false;
        // The chart's list entry overrides the magnitude FillGsc took from the first catalogue
        // entry.
        info.Magnitude = g.Magnitude;
    } else {
        if (static_cast<size_t>(id) >= catalog.VisibleStars.size()) return false;
        // Two steps: the id picks a visible star, and that entry holds the index of the catalogue
        // record.
        const int index = catalog.VisibleStars[static_cast<size_t>(id)].RecordIndex;
        OpenTycho2Catalog();
        Tycho2Record record;
        if (!GetTycho2Record(index, record)) return false;
        Reset(info);
        FillStarInfoFromTycho2(observer, solarSystem, index, info, ra, dec, true, true);
    }
    CommonTail(info, ra, dec, observer);
    // Set after the fill, because the reset inside it would wipe the id.
    info.Id = id;
    return true;
}

bool FindStarInfo(const std::string& name, StarInfo& info, CObserverDoc& observer,
                  CSolarSystem* solarSystem) {
    // The first parser that accepts the text decides.
    const Tycho2Id id = CStarCatalog::ParseStarDesignation(name);
    // The result is returned as it is: a text read as a Tycho-2 id but not found is not offered to
    // the later parsers.
    if (id > 0) return FillStarInfoFromTychoId(id, info, observer, solarSystem);
    int constellation = 0, code = 0;
    if (CStarCatalog::ParseBayerVariable(name, constellation, code))
        return FillStarInfoFromGcvs(constellation, code, info, observer, solarSystem);
    const int wds = CStarCatalog::ParseWdsDesignation(name);
    // WDS index 0 is a valid record, so the test is not "above 0" as it is for the id.
    if (wds >= 0) return FillStarInfoFromWds(wds, info, observer, solarSystem);
    int region = 0, number = 0;
    if (CStarCatalog::ParseGscDesignation(name, region, number))
        return FillStarInfoFromGsc(region, number, info, observer, solarSystem);
    return false;
}

// Lists the proper name, Bayer and Flamsteed names first, then the name that belongs to the Kind,
// then the cross-catalogue numbers. AddName drops empty and repeated names, so the branches need
// not check for either.
std::vector<std::string> StarInfoDesignations(const StarInfo& info) {
    std::vector<std::string> names;
    AddName(names, info.ProperName);
    if (HasBayer(info)) AddName(names, BayerName(info));
    if (info.Flamsteed != 0) AddName(names, FlamsteedName(info));
    switch (info.Kind) {
        case kStarKindGsc:
            // Region 12, number 345 gives "GSC-0012-0345".
            AddName(names, StrFormat("GSC-%04d-%04d", info.GscRegion, info.Number1));
            break;
        case kStarKindVariable:
            if (info.GcvsFound) AddName(names, VariableName(info.Gcvs));
            break;
        case kStarKindDouble:
            if (!info.WdsRecords.empty()) AddName(names, WdsName(info.WdsRecords.front()));
            break;
        case kStarKindTycho:
            if (info.GcvsFound) AddName(names, VariableName(info.Gcvs));
            AddName(names, TychoName(info));
            break;
        default:
            break;
    }

    // These record what an earlier source has supplied, so that a later one does not add a second,
    // perhaps different, number from the same catalogue.
    bool haveHd = false, haveDm = false, haveSao = false;
    if (info.HasHipparcos) {
        const HipparcosRecord& hip = info.Hipparcos;
        AddName(names, StrFormat("HIP %1d", hip.Hip));
        if (hip.Hd != -1) {
            AddName(names, HdName(hip.Hd));
            haveHd = true;
        }
        for (const std::string& dm : HipparcosDurchmusterungNames(hip))
            AddName(names, dm);
        haveDm = hip.Bd != -1 || hip.Cd != -1 || hip.Cpd != -1;
    }
    // The lookups below go by the Tycho-2 record index, so a star filled from another catalogue
    // alone skips them.
    if (info.HasTycho && info.Tycho2Index >= 0) {
        const uint32_t flags = info.Tycho2Entry.Flags;
        const int index = info.Tycho2Index;
        if (flags & Tycho2FlagPpm) {
            const int ppm = LookupPpmNumber(index);
            if (ppm > 0) AddName(names, StrFormat("PPM %1d", ppm));
        }
        if (flags & Tycho2FlagSao) {
            const int sao = LookupSaoNumber(index);
            if (sao > 0) {
                AddName(names, StrFormat("SAO %1d", sao));
                haveSao = true;
            }
        }
        if ((flags & Tycho2FlagHd) && !haveHd) {
            const int hd = LookupHdNumber(index);
            if (hd > 0) AddName(names, HdName(hd));
        }
        // A Hipparcos record that names the star in a Durchmusterung is taken as the whole word.
        if (!haveDm) {
            // The three lookups share these variables, so each name must be built before the next
            // lookup overwrites them.
            int16_t zone = 0, number = 0;
            char suffix = ' ';
            if ((flags & Tycho2FlagBd) && LookupBdNumber(index, zone, number, suffix))
                AddName(names, BdName(zone, number, suffix));
            if ((flags & Tycho2FlagCd) && LookupCdNumber(index, zone, number))
                AddName(names, CdName(zone, number));
            // No flag is tested for the CPD; the lookup's own result decides.
            if (LookupCpdNumber(index, zone, number)) AddName(names, CpdName(zone, number));
        }
    }
    // 37 characters reach to the end of the SAO field, which starts at 31 and is 6 long. A missing
    // record is empty and is skipped here.
    if (info.Bsc5Record.size() >= 37) {
        // The record's number fields are right-aligned: the blanks before the digits are dropped.
        const std::string hr = Trimmed(info.Bsc5Record.substr(0, 4));
        if (!hr.empty()) AddName(names, "HR " + hr);
        const std::string sao = Trimmed(info.Bsc5Record.substr(31, 6));
        // The SAO number of the bright star record only fills in when the cross index gave none.
        if (!haveSao && !sao.empty()) AddName(names, "SAO " + sao);
    }
    // A star of kind kStarKindDouble got this name in the switch above.
    if (info.Kind != kStarKindDouble && !info.WdsRecords.empty())
        AddName(names, WdsName(info.WdsRecords.front()));
    return names;
}

// Gives one name where StarInfoDesignations gives them all. A Tycho-2 star takes the first it has
// of Bayer, Flamsteed, GCVS, WDS and proper name, and its TYC number otherwise. The result is
// empty for an unknown Kind, or when the record its Kind needs is not there.
std::string StarInfoDisplayName(const StarInfo& info) {
    std::string name;
    switch (info.Kind) {
        case kStarKindGsc:
            name = StrFormat("GSC %04d-%04d", info.GscRegion, info.Number1);
            break;
        case kStarKindVariable:
            if (info.GcvsFound) name = VariableName(info.Gcvs);
            break;
        case kStarKindDouble:
            if (!info.WdsRecords.empty()) name = WdsName(info.WdsRecords.front());
            break;
        case kStarKindTycho:
            if (HasBayer(info))
                name = BayerName(info);
            else if (info.Flamsteed != 0)
                name = FlamsteedName(info);
            else if (info.GcvsFound)
                name = VariableName(info.Gcvs);
            else if (!info.WdsRecords.empty())
                name = WdsName(info.WdsRecords.front());
            else if (!info.ProperName.empty())
                name = info.ProperName;
            else
                name = TychoName(info);
            break;
        default:
            break;
    }
    // The same limit as in AddName, so both functions cut a long name alike.
    if (name.size() > kStarNameLength) name.resize(kStarNameLength);
    return name;
}

// An empty list means the name was not understood or its star was not found.
std::vector<std::string> GetStarDesignations(const std::string& name, CObserverDoc& observer,
                                             CSolarSystem* solarSystem) {
    StarInfo info;
    if (!FindStarInfo(name, info, observer, solarSystem)) return {};
    return StarInfoDesignations(info);
}

// On false, text keeps what it held before.
bool GetStarDisplayName(const std::string& name, std::string& text, CObserverDoc& observer,
                        CSolarSystem* solarSystem) {
    StarInfo info;
    if (!FindStarInfo(name, info, observer, solarSystem)) return false;
    text = StarInfoDisplayName(info);
    return true;
}
