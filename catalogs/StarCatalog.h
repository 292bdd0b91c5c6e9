// The star part of the chart document: the switches and level ranges of the Guide Star Catalog,
// the GCVS variables and the WDS double-star names, and the collection of the stars in the chart's
// field (not built yet: a collection finds no stars). It also holds the designation parsers, which
// need no state of a chart: they turn what the user types into a Tycho-2 star, a GCVS variable, a
// WDS system or a GSC star.
//
// Profile section "Stars" (shared with the star layer): LevelLowGCVS (4), LevelHighGCVS (9),
// LevelLowGSC (5), LevelHighGSC (9), LevelLowWDS (5), LevelHighWDS (9). The level ranges and the
// three switches travel in the star layer's block of the map settings file.
#pragma once

#include "Tycho2Catalog.h"

#include <cstdint>
#include <string>

class CMapProjection;
class CObserverDoc;
class CSolarSystem;

class CStarCatalog {
public:
    // Reads the six level keys; the three switches start off.
    CStarCatalog();
    // Writes the six level keys (GCVS low, high, GSC low, high, WDS low, high).
    void SaveSettings() const;
    // View level 0..9: each of GSC, GCVS and WDS whose range holds no -1 is switched on when the
    // level lies in its inclusive range, off otherwise; a range holding -1 leaves its switch.
    void SetLevel(int level);
    // Collects the stars of the field down to `limit` (magnitude x 100); `full` starts the lists
    // afresh, otherwise only fainter stars than the last collection are added. True.
    bool Collect(CObserverDoc& observer, const CMapProjection& projection, CSolarSystem* solarSystem,
                 int limit, bool full);
    // Empties the lists of the field's stars.
    void ClearLists();

    int32_t CollectedLimit = 0;  // magnitude x 100 of the last collection
    int16_t LevelLowGSC = 5, LevelHighGSC = 9;
    int32_t GscActive = 0;
    int16_t LevelLowGCVS = 4, LevelHighGCVS = 9;
    int32_t GcvsActive = 0;
    int16_t LevelLowWDS = 5, LevelHighWDS = 9;
    int32_t WdsActive = 0;
    int32_t WdsNamesReady = 0;

    // Tries, in this order, a proper name, Bayer, Flamsteed, TYC, HIP, PPM, SAO, HD, BD, CD, CPD
    // and HR designations; the first Tycho2Id greater than 0, else -1.
    static Tycho2Id ParseStarDesignation(const std::string& text);
    // "alpha And", "alp2 Cap", "ALPHA ANDROMEDAE": a Greek letter (three or more leading letters
    // of its name, or the whole name when shorter), optional superscript digits, a constellation.
    static Tycho2Id ParseBayerDesignation(const std::string& text);
    // "61 Cyg": a number of digits only, then a constellation.
    static Tycho2Id ParseFlamsteedDesignation(const std::string& text);
    // "TYC 1-2-3": the identifier built from the three numbers, whether or not the star exists.
    static Tycho2Id ParseTycDesignation(const std::string& text);
    static Tycho2Id ParseHipDesignation(const std::string& text);
    static Tycho2Id ParsePpmDesignation(const std::string& text);
    static Tycho2Id ParseSaoDesignation(const std::string& text);
    static Tycho2Id ParseHdDesignation(const std::string& text);
    // "HR 7001"; the HR number must fit 16 bits.
    static Tycho2Id ParseHrDesignation(const std::string& text);
    // "BD-12 345a": zone -90..+90 ('+' assumed), number, optional suffix letter.
    static Tycho2Id ParseBdDesignation(const std::string& text);
    static Tycho2Id ParseCdDesignation(const std::string& text);
    static Tycho2Id ParseCpdDesignation(const std::string& text);
    // A GCVS name (case-sensitive letters): "RR Lyr", "V1500 Cyg", "a Car", "A Car". Gives the
    // constellation 1..88 and the GCVS number code.
    static bool ParseBayerVariable(const std::string& text, int& constellation, int& numberCode);
    // A WDS discoverer code of 1 to 3 letters and a number > 0 ("STF 2272"): the wds.dat record
    // index named in the WDS name index, or -1.
    static int ParseWdsDesignation(const std::string& text);
    // "GSC 1234-567": region and star number.
    static bool ParseGscDesignation(const std::string& text, int& region, int& number);
};
