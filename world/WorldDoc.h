// The document of a world-map window: a map of the Earth with the path of one solar eclipse over
// coastlines, borders, cities, a latitude/longitude grid and the user's annotations. It owns the
// map's state, brings the parts' plane data up to date for a projection (Recompute), and reads
// and writes its block of the map settings file. Its view is CWorldView (world/ui).
//
// Document block (after the view block, see CWorldView):
//   1   eclipse type letter ('A' annular, 'H' hybrid, 'P' partial, 'T' total, ' ' none)
//   8   f64 Julian date (UT) of the eclipse, as its list entry gives it
//   32  the observer block (CObserverDoc::FileSave)
//   4   geography: i16 ScreenQuality, i16 PrintQuality
//   8   grid: i16 LabelVisible, i16 Method, i16 LongInterval, i16 LatInterval
//   42+ the eclipse block: 5 f64 (Delta T s, KPenumbra, KUmbra, Moon longitude and latitude
//       corrections), i16 m, m x EclipseLineEntry
//   0   the curves
//   2+  the annotations: i16 count, the records
// A block with no eclipse line and no annotation is 97 bytes long.
#pragma once

#include "EclipseCurveLayer.h"
#include "LatLongGrid.h"
#include "ObserverDoc.h"
#include "SolarEclipse.h"
#include "SolarSystem.h"
#include "WorldAnnotations.h"
#include "WorldGeography.h"

#include <functional>
#include <string>

class CBinaryReader;
class CBinaryWriter;
class CWorldProjection;

// The eclipse's type word: "Annular", "Hybrid", "Partial", "Total", or "" for any other letter.
const char* EclipseTypeWord(char type);
// A calendar date as the eclipse windows show it: "%4d %s %02d" (year, the locale's abbreviated
// month name, day), or "%4dBC %s %02d" with 1 - year for years up to 0.
std::string EclipseDateText(int year, int month, int day);
// The title and printed heading of a map opened for an eclipse: "%s solar eclipse of %s".
std::string EclipseMapTitle(char type, int year, int month, int day);

class CWorldDoc {
public:
    // The pending window request of the program: the type letter in the low byte of `request`
    // and the eclipse's Julian date (UT).
    CWorldDoc(int request, double eclipseJD);

    // Brings the plane data up to date for the projection (nothing while computed): the eclipse's
    // elements and curves, then geography, grid, curves and annotations in this order.
    void Recompute(const CWorldProjection& projection);
    // Every change of the view (pan, zoom, level, centre, size, printing, pictures) makes all the
    // layers stale; a change of one part's settings only that part (its own flag, and computed).
    void InvalidateView() { m_Computed = m_LayersValid = false; }
    // The first projection to the screen is done.
    void Projected() {
        m_Fresh = false;
        m_LayersValid = true;
    }
    // The dynamical-time date the eclipse engine works at: the list date + Delta T.
    double EclipseJDE() const { return m_EclipseJD + m_Eclipse.m_DeltaT / 86400.0; }
    // The profile sections of the geography, the grid and the eclipse.
    void SaveSettings() const;

    void WriteMapFile(CBinaryWriter& file) const;
    // Throws CFileFormatError when the block is cut short or holds what no file can (a negative
    // count or length, a date that is not a number).
    void ReadMapFile(CBinaryReader& file);

    // Title (Windows-1252) and path name; TitleChanged follows the title (the window's caption).
    const std::string& GetTitle() const { return m_Title; }
    void SetTitle(const std::string& title);
    const std::string& GetPathName() const { return m_PathName; }
    void SetPathName(const std::string& path) { m_PathName = path; }
    std::function<void()> TitleChanged;

    // ---- Parts, in construction order ----
    CObserverDoc m_Observer;
    CSolarSystem m_SolarSystem;
    CWorldGeography m_Geography;
    CLatLongGrid m_Grid;
    CSolarEclipse m_Eclipse;
    CEclipseCurves m_Curves;
    CWorldAnnotations m_Annotations;
    bool m_Computed = false;
    bool m_Fresh = true;
    bool m_LayersValid = false;
    char m_EclipseType = ' ';
    double m_EclipseJD = 0;
    // The map's marks were placed or cleaned up since it was opened or saved, so that they are not
    // what its file holds (a map without a file: not what a new map holds, none).
    bool m_Modified = false;
    // The annotations the map's file holds, as it was read or last saved (0 before it has a file).
    int m_SavedAnnotationCount = 0;
    // The map is as its file holds it now (saved, or kept in a new file).
    void MarksSaved() {
        m_Modified = false;
        m_SavedAnnotationCount = m_Annotations.Count();
    }

private:
    std::string m_Title;
    std::string m_PathName;
};
