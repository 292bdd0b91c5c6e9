// The horizon profile: the apparent altitude of the local horizon (trees, buildings, hills) at
// every whole degree of azimuth, from a horizon file or edited in the horizon editor, and the
// line it makes on the chart's stereographic plane.
//
// Horizon file (.hzn): exactly 360 signed bytes, byte i the altitude in whole degrees at azimuth
// i degrees (0 north, 90 east); no header. A shorter file leaves the rest 0.
//
// Document block (from version 7): 360 one-byte altitudes, i16 length of the file name including
// its NUL (at most 260), the name. A length from 261 up to the bytes that are left is skipped and
// the current name kept; a negative length, or one beyond the bytes left, is a damaged file.
#pragma once

#include "AtomicSave.h"
#include "FileLoad.h"
#include "GridPoint.h"

#include <array>
#include <cstdint>
#include <string>
#include <vector>

class CBinaryReader;
class CBinaryWriter;
class CMapProjection;
class CObserverDoc;

using HorizonAltitudes = std::array<int8_t, 360>;

// Reads the first 360 bytes of a horizon file; a shorter file leaves the rest 0. Unless the file
// was read (no file, or one that could not be read, with the reason) the altitudes are untouched.
FileLoad ReadHorizonFile(const std::string& path, HorizonAltitudes& altitudes);
// The same for the horizon whose file is at path, read from the file that holds it this run: the
// new file beside it that took the horizon when a save could not go to path (ListFileOfRun). The
// answer names the file read.
FileLoad ReadHorizonFileOfRun(const std::string& path, HorizonAltitudes& altitudes);
// Writes the 360 bytes (atomically); false when the file cannot be written (error, when given,
// says why, and after a save whether the system could not confirm it: AtomicSave.h).
bool WriteHorizonFile(const std::string& path, const HorizonAltitudes& altitudes,
                      FileSaveError* error = nullptr);

class CHorizonProfile {
public:
    static constexpr int kMaxNameLength = 260;

    // Loads the horizon file named under "Horizon"/"Filename" of the profile (from the new file
    // that holds it this run, when the horizon went to one): the profile is shown when it is read;
    // otherwise every altitude is 0 and nothing is shown. A file that is there but could not be
    // read is said, with the reason.
    CHorizonProfile();

    void GetAltitudes(HorizonAltitudes& altitudes) const { altitudes = m_Altitudes; }
    void SetAltitudes(const HorizonAltitudes& altitudes) { m_Altitudes = altitudes; }
    const HorizonAltitudes& Altitudes() const { return m_Altitudes; }
    const std::string& FileName() const { return m_FileName; }
    void SetFileName(const std::string& name) { m_FileName = name; }
    bool IsLoaded() const { return m_Loaded; }
    // The altitude in whole degrees at a whole-degree azimuth (taken modulo 360); 0 while no
    // profile is loaded.
    int GetAltitudeAt(int azimuth) const {
        if (!m_Loaded) return 0;
        return m_Altitudes[static_cast<size_t>(((azimuth % 360) + 360) % 360)];
    }
    void SetLoaded(bool loaded) { m_Loaded = loaded; }
    // How the horizon file was last read for this profile (its path; empty when none was named).
    // A file that could not be read holds a profile nobody has seen: the horizon editor never
    // saves over it.
    const FileLoad& FileRead() const { return m_FileRead; }
    void SetFileRead(const FileLoad& read) { m_FileRead = read; }

    // The horizon line on the chart's plane, computed only while a profile is loaded and the
    // polygon is stale (after Invalidate: a change of time, place or field, or a new profile).
    // Each point of the profile is an apparent altitude; the line runs from azimuth 0 round to
    // 360 and is clipped to the chart's window.
    void Compute(CObserverDoc& observer, const CMapProjection& projection);
    void Invalidate() { m_PolygonValid = false; }
    bool IsPolygonValid() const { return m_PolygonValid; }
    const std::vector<GridPlanePoint>& Polygon() const { return m_Polygon; }

    void WriteMapFile(CBinaryWriter& file) const;
    // Throws CFileFormatError when the block is cut short or its name length is impossible.
    void ReadMapFile(CBinaryReader& file, int version);

private:
    std::vector<GridPlanePoint> m_Polygon;
    HorizonAltitudes m_Altitudes{};
    std::string m_FileName;
    FileLoad m_FileRead;
    bool m_Loaded = false;
    bool m_PolygonValid = false;
};

// ---- Editing (the horizon editor's Join and Raise/Lower, between its markers A and B) ----

// The azimuths strictly between a and b, going up from a and wrapping at 360, take the altitudes of
// the straight line from a's altitude to b's, rounded to the nearest degree. Returns how many were
// set (none when a = b).
int JoinHorizon(HorizonAltitudes& altitudes, int a, int b);
// Every azimuth from a to b inclusive, going up and wrapping (none when a = b), is raised (delta
// +1) or lowered (-1) by a degree, staying within 0 to 90: a value at or beyond the end it moves
// toward is left as it is. Returns how many changed.
int RaiseHorizon(HorizonAltitudes& altitudes, int a, int b, int delta);
