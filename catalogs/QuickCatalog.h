// The quick catalog of a chart document: the entries of the user's quick catalog file (.qct,
// QuickCatalogFile.h) that are marked for the chart and lie in its field, and the answers about
// them by name, for the information window and for the telescope.
//
// The file is never kept open or in memory between operations: every operation that needs the
// entries reads the file into Entries and empties it again at its end. Positions are typed at an
// epoch ("J2000.0", "B1950.0", "J1975") and precessed to J2000 when they are collected.
//
// Profile section "QuickCat": Path (the file, empty for none; written by the dialog), LevelLow (0),
// LevelHigh (9). Section "Paths", key "QuickCat": the folder last used for quick catalog files.
#pragma once

#include "CatalogLevelRow.h"
#include "FontTables.h"
#include "QuickCatalogFile.h"
#include "VisibleObjectRow.h"

#include <cstdint>
#include <string>
#include <vector>

class CMapProjection;
class CObserverDoc;
class CSolarSystem;
class QWidget;
struct PlaneDistanceEntry;

// One entry of the field.
struct QuickCatalogObject {
    std::string Name, Notes, Epoch;
    double PlaneX = 0, PlaneY = 0;   // on the chart's projection plane
    double RA2000 = 0, Dec2000 = 0;  // J2000 mean place, radians
    int32_t RA = 0, Dec = 0;         // the entry's values (1/100 arcsecond at its epoch)
    int16_t Type = 0, Symbol = 0, Magnitude = 9999;
    int32_t MajorSize = 0, MinorSize = 0;
    int16_t PositionAngle = -1;
};

// What the quick catalog's information window receives.
struct QuickCatalogObjectInfo {
    std::string Name, Notes, Epoch;
    int16_t Type = 0, Symbol = 0;
    int32_t RA = 0, Dec = 0;  // the entry's values
    int32_t MajorSize = 0, MinorSize = 0;
    int16_t Magnitude = 9999, PositionAngle = -1, SurfaceBrightness = 9999, Constellation = -1;
    double Altitude = 0, Azimuth = 0;
    double RA2000 = 0, Dec2000 = 0, RAApparent = 0, DecApparent = 0;
    double Rise = -999, Transit = -999, Set = -999;  // local hours, -999 no event
    std::string DateTimeText;
    double JulianDate = 0;  // the observer's (UT)
};

// The TT Julian date of an epoch text: its first character and the number after it. "B" gives a
// Besselian epoch; any other first character a Julian one; a Julian 2000 is J2000 exactly. A text
// whose number does not read (or is not finite) is J2000.0. False for J2000 exactly (no precession
// needed).
bool QuickCatalogEpochJD(const std::string& epoch, double& jd);

class CQuickCatalog {
public:
    CQuickCatalog();
    // Writes LevelLow and LevelHigh.
    void SaveSettings() const;
    // When neither end of the range is -1, switches the catalogue on inside its inclusive range.
    void SetLevel(int level);
    // The catalogue levels dialog's row: "Quick Catalog".
    void AddLevelListEntry(std::vector<CatalogLevelRow>& rows) const;
    // Empties the entries in the field; the next collection reads the file again.
    void Invalidate() {
        Visible.clear();
        Computed = 0;
    }

    // Reads the file at Path into Entries (emptied first); true when it opened and its magic and
    // version are right (also with no entries). Nothing is reported.
    bool Load();
    // The J2000 place (radians) of an entry, precessed from its epoch's equinox.
    static void EntryJ2000Position(const QuickCatalogEntry& entry, CObserverDoc& observer, double& ra,
                                   double& dec);
    // Collects the shown entries in the field (nothing while switched off, already collected, or
    // when the file does not read); true.
    bool Collect(CObserverDoc& observer, CSolarSystem* solarSystem, const CMapProjection& projection);

    // A visible entry's name (false when there is no such entry) and ObjectType (9999 then).
    bool GetEntryName(int entry, std::string& name) const;
    int GetEntryType(int entry) const;
    // The information window's record of visible entry n; false when there is none.
    bool GetObjectInfo(int n, CObserverDoc& observer, CSolarSystem* solarSystem,
                       QuickCatalogObjectInfo& info) const;
    // The same for entry i of the file; false when the file does not read or has no entry i.
    bool GetObjectInfoAt(int i, CObserverDoc& observer, CSolarSystem* solarSystem,
                         QuickCatalogObjectInfo& info);
    // The apparent place of date of visible entry n; false when there is none.
    bool GetSlewTarget(int n, CObserverDoc& observer, CSolarSystem* solarSystem, double& ra,
                       double& dec) const;
    // While switched on, a row per visible entry.
    void ListVisible(std::vector<VisibleObjectRow>& rows) const;
    // Per visible entry {PlaneX, PlaneY, (a - PlaneX)^2 + (b - PlaneY)^2}.
    void GetDistances(double a, double b, std::vector<PlaneDistanceEntry>& list) const;

    // ---- By name (blanks and case ignored) ----
    // Any entry, shown or not: its name and type.
    bool FindObject(const std::string& name, std::string& foundName, int& type);
    // Shown entries only: the entry's index in the file and its apparent place of the observer's
    // date (the J2000 place with noCorrection), or of the TT Julian date.
    bool FindObjectPosition(const std::string& name, CObserverDoc& observer, CSolarSystem* solarSystem,
                            double& ra, double& dec, int& index, int noCorrection);
    bool FindObjectPositionAtEpoch(const std::string& name, CObserverDoc& observer, CSolarSystem* solarSystem,
                                   double julianDate, double& ra, double& dec, int& index, int noCorrection);
    bool FindObjectDetails(const std::string& name, CObserverDoc& observer, CSolarSystem* solarSystem,
                           double& ra, double& dec, int16_t& magnitude, int32_t& majorSize,
                           int32_t& minorSize, int16_t& positionAngle, int& index, int noCorrection);

    // The quick catalog dialog on Path (catalogs/ui/QuickCatalogDlg.cpp): false when cancelled.
    // Path takes the file the dialog ended with. When the user asked to go to an entry,
    // gotoRequested is 1 and ra, dec its apparent place of date, saved to a file or not.
    // The list shows in the font table's report font.
    bool ShowDialog(QWidget* parent, const FontTable& fonts, CObserverDoc& observer,
                    CSolarSystem* solarSystem, int& gotoRequested, double& ra, double& dec);

    std::vector<QuickCatalogObject> Visible;
    std::string Path;
    std::vector<QuickCatalogEntry> Entries;  // only during an operation
    int32_t LevelLow = 0, LevelHigh = 9;
    int32_t Active = 0;
    int32_t Computed = 0;

private:
    // The index of the first entry (shown ones only with shownOnly) whose name is the wanted one;
    // -1. Loads the file; the caller empties Entries.
    int FindEntry(const std::string& name, bool shownOnly);
    void FillObjectInfo(const QuickCatalogEntry& entry, double ra2000, double dec2000, CObserverDoc& observer,
                        CSolarSystem* solarSystem, QuickCatalogObjectInfo& info) const;
};
