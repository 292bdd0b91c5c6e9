// The comets of a chart document: the orbital elements of the selected comets of comet.cat
// (ElementFiles.h), their places for the observer's time on elliptic, parabolic and hyperbolic
// orbits, and the list of those in the chart's field that the comet layer draws. Single comets are
// served through one working orbit (LoadOrbit), with the machinery the asteroids share
// (SmallBodyCatalog.h).
//
// A comet whose position cannot be solved (or whose elements give no orbit, or whose direction is
// not a finite number) has no place: it is left out of the place list, so a
// place index is not always an element index (a place keeps its element's index). The single-comet
// calls report such a comet unavailable: magnitude 9999 and NaN coordinates; nothing of an earlier
// comet or time is reused.
//
// Profile section "Comets" (shared with the comet layer): SelectionInterval (180 days),
// SelectionMethod (1: comets within SelectionInterval days of perihelion; 0: flagged comets),
// LevelLow (0), LevelHigh (4), Catalog (the element file; empty: comet.cat in the user's data
// folder, first copied from the shipped one when the user has none). The settings also travel in
// the comet layer's block of the map settings file.
#pragma once

#include "SmallBodyCatalog.h"

#include <cstdint>
#include <string>

class CCometCatalog : public CSmallBodyCatalog<CometKind> {
public:
    // The longest catalogue path the map settings file carries, without terminator.
    static constexpr int kMaxPathLength = 259;

    CCometCatalog();
    void SaveSettings() const;

    // Catalog, or the default per-user file when it is empty.
    std::string CatalogPath() const;
    // Empties the element list and reads the selected comets of the catalogue for the observer's
    // time; a file that cannot be opened leaves it empty, silently.
    void ReadCatalogFile(CObserverDoc& observer);

    // ---- State (besides the shared SelectionMethod, LevelLow, LevelHigh and Catalog, the file's
    // path as the file system spells it) ----
    int32_t SelectionInterval = 180;  // days

private:
    void ReadElements(CObserverDoc& observer) override;
};
