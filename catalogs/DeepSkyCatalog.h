// The deep-sky part of a sky chart document: the chart's deep-sky settings (types, magnitude and
// size limits, per-type adjustments, name filter, level range, catalogue prefixes), the display
// rule that decides for every database record whether it is shown, and the list of shown objects
// in the chart's field with their positions on the projection plane and their outlines. The same
// settings filter the user data catalogs, which read them from here.
//
// It also answers the rest of the program about deep-sky objects by name (position, details,
// names, display designation), runs the deep-sky half of the advanced search, and fills the
// record of an object's information window.
//
// The solar system is only handed through to the apparent-place helpers (annual aberration);
// nothing here calls into it, so a null solar system means "no aberration".
#pragma once

#include "CatalogLevelRow.h"
#include "CatalogSearch.h"
#include "DeepSkyDetails.h"
#include "DeepSkyFiles.h"
#include "FileLoad.h"
#include "LevelDefinition.h"

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

class CBinaryReader;
class CBinaryWriter;
class CDeepSkyLayer;
class CDeepSkyReader;
class CMapProjection;
class CObserverDoc;
class CSolarSystem;
class QWidget;

inline constexpr const char* kDeepSkySection = "DeepSky";
inline constexpr size_t kDesignationLength = 17;  // char[18]
inline constexpr int16_t kDeepSkyGroup = 999;
inline constexpr int kDeepSkyTypeCount = 12;  // ObjectType 1..12
// Longest catalogue prefix the map settings block carries.
inline constexpr int kMaxMapPrefixLength = 255;
// Format version of the map settings file that this block is written for.
inline constexpr int kDeepSkyMapFileVersion = 11;

// One shown object.
struct VisibleDeepSkyObject {
    std::string Designation;  // by the catalogue prefixes, at most 17 characters
    std::string PopularName;  // "" when none, at most 31 characters
    int32_t RA = 0, Dec = 0;  // J2000, 1/360000 degree
    int16_t Magnitude = kNoMagnitude;
    int32_t MajorSize = 0, MinorSize = 0;  // arcseconds
    int16_t PositionAngle = -1;
    int32_t Record = -1;  // record number in DeepSky.dat
    double PlaneX = 0, PlaneY = 0;
    uint8_t Symbol = 0;
    uint8_t Type = 0;
    int16_t Group = kDeepSkyGroup;
    uint8_t HasOutline = 0;
};

// One point of the outlines of the shown objects, on the projection plane.
struct OutlinePoint {
    int16_t Code = kShapeMove;  // 0 move, 1 solid line, 2 line not drawn, 3 dotted line
    double PlaneX = 0, PlaneY = 0;
};

// Turns a name as typed into the name the database is searched for: a popular name of
// PopName.dat becomes its designation; then a name of digits, or of digits and one final letter,
// gets "NGC " in front (224 -> NGC 224, 5195A -> NGC 5195A).
std::string ResolveDeepSkyName(const std::string& name);
// Every popular name of PopName.dat that stands for one of an object's names (its designation,
// read with the same number rule), in the file's order, each once: all the common names that
// find the object.
std::vector<std::string> DeepSkyPopularNames(const std::vector<std::string>& objectNames);

// A common name of PopName.dat and the designation it stands for.
struct CommonNameMatch {
    std::string Name;
    std::string Designation;
};

// The common names of PopName.dat (some 1,200 lines in the data folder), each kept with the search
// keys and the words that the name lookups compare, so that a lookup by name does not read and
// split the file again. The lookups by name below use the table of the data folders in use
// (DeepSkyCommonNames); a table made from a file's text answers the same on its own.
class CDeepSkyCommonNames {
public:
    // No file: no common names.
    CDeepSkyCommonNames() = default;
    // The file's lines, in file order; comment lines (';') and lines without a bar are left out.
    explicit CDeepSkyCommonNames(std::string_view fileText);

    // The designation that the first line with this common name (up to letter case and blanks)
    // stands for; null when no line has it.
    const std::string* DesignationOf(const std::string& name) const;
    // That line's common name as the file writes it; null when no line has it.
    const std::string* WrittenAs(const std::string& name) const;
    // As FindCommonNamesStartingWith and FindCommonNamesCalled.
    std::vector<CommonNameMatch> StartingWith(const std::string& text) const;
    std::vector<CommonNameMatch> Called(const std::string& text) const;
    // As DeepSkyPopularNames.
    std::vector<std::string> PopularNamesOf(const std::vector<std::string>& objectNames) const;
    size_t LineCount() const { return m_Lines.size(); }

private:
    struct Line {
        std::string Name;                    // the common name, as written
        std::string Designation;             // without the line end
        std::string ObjectKey;               // the designation's search key: one object per key
        std::string NumberedKey;             // the same after the number rule ("224" -> "NGC224")
        std::vector<std::string> Words;      // the name's words as the comparisons read them
        std::vector<std::string> BareWords;  // the same without a leading "The"
    };
    std::vector<CommonNameMatch> Matching(const std::string& text, bool whole) const;

    std::vector<Line> m_Lines;
    std::unordered_map<std::string, size_t> m_FirstLine;  // a common name's search key -> its first line
};

// The common-name table of the data folders in use. Read once for the data root and data CD
// folder, and again for new ones and after FreeDeepSkyTables; a missing file is looked for again
// at the next call. While files in memory are installed (starfiles::SetMemoryDataFiles, which a
// harness changes between runs without saying so) it is read at every call. No lock: the program
// asks on one thread.
std::shared_ptr<const CDeepSkyCommonNames> DeepSkyCommonNames();
// Forgets the table read (FreeDeepSkyTables and FreeDeepSkyIndexes call it).
void ForgetDeepSkyCommonNames();

// The common names that begin with the words of a text, as people write them short ("omega Cen"
// for "omega Cen Cluster"): whole words compared without regard to letter case, a constellation's
// genitive taken as its abbreviation ("omega Centauri" reads "omega Cen"), a leading "The" of
// either left out ("Great Spiral" begins "The Great Spiral"). One match per object, the first of
// its names in file order; empty for a text without words or without the file.
std::vector<CommonNameMatch> FindCommonNamesStartingWith(const std::string& text);
// The common names that are the text, word for word as FindCommonNamesStartingWith compares
// them: one match per object that carries the name ("Double Cluster": NGC 869 and NGC 884). The
// names with the leading "The" as typed, when there are any; else those without it or with it.
std::vector<CommonNameMatch> FindCommonNamesCalled(const std::string& text);

class CDeepSkyCatalog {
public:
    // Reads the profile section "DeepSky" and the catalogue prefixes.
    CDeepSkyCatalog();

    // ---- Settings ----
    // Writes the profile section and CatExt.dat; false when either could not be written.
    bool SaveSettings();
    // Replaces the prefixes by the lines of the per-user CatExt.dat (no file: no prefixes), read
    // from the new file beside it that took the list earlier in the run, when it went there. A file
    // that could not be read gives no prefixes too, and the user is told why, once a run.
    void LoadPrefixes();
    // Saves the prefixes, one a line, as CatExt.dat (SaveUserList): to the file that holds the list
    // this run; false (the old file kept) on a failure, which is said. A file that could not be
    // read when the prefixes were loaded is never written over, nor is one that refuses the save:
    // the prefixes go to a new file beside it when the user wants them there, which every chart
    // reads and saves for the rest of the run. Nothing read and none added: nothing is written. A
    // list that another chart, or another copy of Corvex, saved since this chart read it is merged:
    // its prefixes stay and those it removed go, and the order of preference it chose stays unless
    // this chart changed the order too; this chart's changes on top, and this chart's prefixes
    // become the list as written.
    bool SavePrefixes();
    // The view level changed (0..9) to one whose deep-sky magnitude limit (x 100) and size limit
    // (arcseconds) are given; 0 switches a limit off. Does not collect.
    void SetLevel(int level, int dsMagLimit, int dsSizeLimit);
    // The same with the chart's level definition (its deep-sky magnitude and size limits).
    void SetLevel(int level, const LevelDefinition& definition) {
        SetLevel(level, definition.DSMagLimit, definition.DSSizeLimit);
    }
    int GetMagLimit() const;              // MagLimit, or 32767 without a magnitude limit
    int GetMagAdjust(int type) const;     // types 0..12, else 0
    int IsAlwaysVisible(int type) const;  // types 1..12, else 0
    int GetVisLevel(int type) const;      // types 1..12, else -1
    void AddLevelListEntry(std::vector<CatalogLevelRow>& rows) const;
    // The "Deep Sky Objects" settings sheet on this catalogue and the chart's deep-sky layer (in
    // the catalogues' window library, catalogs/ui/DeepSkySheet.cpp). True on OK, with the objects
    // to be collected again; nameFilterChanged says the name filter changed (the user data
    // catalogs then collect again too), levelsEdited that a type's level was edited. Cancel
    // changes nothing.
    bool Configure(CDeepSkyLayer& layer, int& nameFilterChanged, int& levelsEdited,
                   QWidget* parent = nullptr);

    // ---- The shown objects ----
    void Invalidate();
    // CollectObjects, then CollectOutlines; true.
    bool Collect(CObserverDoc& doc, const CMapProjection& projection, CSolarSystem* solarSystem);
    // False (and no objects) when the database cannot be opened.
    bool CollectObjects(CObserverDoc& doc, const CMapProjection& projection, CSolarSystem* solarSystem);
    bool CollectOutlines(CObserverDoc& doc, const CMapProjection& projection, CSolarSystem* solarSystem);
    // The display rule.
    bool IsVisible(const CDeepSkyReader& reader, const DeepSkyRecord& record) const;
    bool MatchesNameFilter(const CDeepSkyReader& reader, const DeepSkyRecord& record) const;
    // The first name, in the order of the prefixes, that begins with a prefix (without regard to
    // case); else the first name. At most 17 characters.
    void GetDesignation(const CDeepSkyReader& reader, const DeepSkyRecord& record,
                        std::string& designation) const;

    // ---- Map settings file block, with the chart view's deep-sky layer switches ----
    void WriteMapFile(CBinaryWriter& file, int32_t layerVisible, int16_t layerLabelOption) const;
    // Reads the block of a file of format `version`; members not in that version keep their
    // values. Throws CFileFormatError, changing nothing, when the block is cut short or a prefix is
    // longer than 255 bytes.
    void ReadMapFile(CBinaryReader& file, int version, int32_t& layerVisible, int16_t& layerLabelOption);

    // ---- Lookups by name (type: ObjectType, 0 = any) ----
    // All names of the object, its popular name last when it has one ("" when none is found);
    // empty when the name does not resolve. type: in the wanted type, out the record's.
    std::vector<std::string> FindObject(const std::string& name, int& type) const;
    // The J2000 place in radians, reduced to the apparent place of the observer's date unless
    // noCorrection; record gets the record number.
    bool FindObjectPosition(const std::string& name, int type, CObserverDoc& doc, CSolarSystem* solarSystem,
                            double& ra, double& dec, int32_t& record, int noCorrection) const;
    // The same at the TT Julian date jd.
    bool FindObjectPositionAtEpoch(const std::string& name, int type, CObserverDoc& doc,
                                   CSolarSystem* solarSystem, double jd, double& ra, double& dec,
                                   int32_t& record, int noCorrection) const;
    bool FindObjectDetails(const std::string& name, int type, CObserverDoc& doc, CSolarSystem* solarSystem,
                           double& ra, double& dec, int16_t& magnitude, int32_t& majorSize,
                           int32_t& minorSize, int16_t& positionAngle, int32_t& record,
                           int noCorrection) const;
    // The designation by the preferred prefixes; type: in the wanted type, out the record's.
    bool GetObjectName(const std::string& name, int& type, std::string& designation) const;
    // The name as the database writes it: the name of the object's own (Name.dat or its popular
    // name), or the common name of PopName.dat, that equals the given one up to letter case and
    // blanks; a bare NGC number as its designation ("224" -> "NGC 224"). Empty when the name does
    // not resolve under the type.
    std::string GetNameAsWritten(const std::string& name, int type) const;

    // ---- Advanced search ----
    // Appends the five sources' rows, each marked when no record of the data folder's database
    // comes from that source.
    void GetSearchCatalogs(std::vector<CatalogSearchSelection>& rows) const;
    void SetSearchCatalogs(std::vector<CatalogSearchSelection>& rows);
    void Search(const DeepSkySearchCriteria& criteria, std::vector<SearchResultEntry>& results,
                CObserverDoc& doc) const;
    bool MatchesSearch(const DeepSkySearchCriteria& criteria, CObserverDoc& doc, const CDeepSkyReader& reader,
                       const DeepSkyRecord& record, uint32_t sourceMask) const;

    // ---- Information window record ----
    // For database record r; false (flags clear) when the database or the record cannot be read.
    bool GetObjectInfo(int32_t record, CObserverDoc& doc, CSolarSystem* solarSystem,
                       DeepSkyObjectInfo& info) const;
    // For entry `entry` of Objects (what the layer's display item n shows): the same with the
    // entry's designation as Name and the entry's magnitude, sizes and position angle.
    bool GetVisibleObjectInfo(int entry, CObserverDoc& doc, CSolarSystem* solarSystem,
                              DeepSkyObjectInfo& info) const;

    // ---- State ----
    std::vector<VisibleDeepSkyObject> m_Objects;
    std::vector<OutlinePoint> m_Outlines;
    std::vector<int32_t> m_OutlineRecords;
    std::vector<std::string> m_Prefixes;  // Windows-1252, in order of preference
    int16_t m_MagLimit = 1200;            // x 100
    int16_t m_DSMagnitude = 0;
    int16_t m_DSSizeLimit = 600;  // arcseconds
    int16_t m_DSSize = 0;
    std::string m_NameFilter;                                      // Windows-1252
    std::array<int16_t, kDeepSkyTypeCount + 1> m_VisLevel{};       // by type 1..12 (0 unused)
    std::array<uint8_t, kDeepSkyTypeCount + 1> m_AlwaysVisible{};  // by type 1..12 (0 unused)
    std::array<int16_t, kDeepSkyTypeCount + 1> m_MagAdjust{};      // by type 0..12, x 100
    int32_t m_LevelLowDeepSky = 2;
    int32_t m_LevelHighDeepSky = 9;
    int32_t m_Active = 0;
    uint8_t m_Collected = 0;
    // Include switches of the search, in the order NGC/IC, SAC, PGC, planetary nebulae, globular
    // clusters.
    std::array<uint8_t, 5> m_SearchIncludes{};
    uint32_t m_ObjectTypes = 1;  // bit 0 all types, bit t type t

private:
    bool FillObjectInfo(int32_t record, const VisibleDeepSkyObject* visible, CObserverDoc& doc,
                        CSolarSystem* solarSystem, DeepSkyObjectInfo& info) const;

    // How CatExt.dat was found when the prefixes were loaded.
    FileLoad m_PrefixLoad;
};

// A profile or dialog value limited to the int16 range.
int16_t SaturateInt16(long long value);
