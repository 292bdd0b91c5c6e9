// The horizon profile: the altitude of the local horizon at every whole degree of azimuth, from a
// horizon file or edited in the grids dialog. The chart's horizon polygon is computed by the
// horizon subsystem and is empty so far.
//
// Document block (from version 7): 360 one-byte altitudes (degrees), i16 length of the file name
// including its NUL (at most 260), the name.
#pragma once

#include <array>
#include <cstdint>
#include <string>

class CBinaryReader;
class CBinaryWriter;
class CMapProjection;
class CObserverDoc;

class CHorizonProfile {
public:
    static constexpr int kMaxNameLength = 260;

    void GetAltitudes(std::array<uint8_t, 360>& altitudes) const { altitudes = m_Altitudes; }
    void SetAltitudes(const std::array<uint8_t, 360>& altitudes) { m_Altitudes = altitudes; }
    // The horizon polygon for the chart; computed once after each Invalidate (a change of time,
    // place or field).
    void Compute(CObserverDoc& observer, const CMapProjection& projection) { m_Computed = true; }
    void Invalidate() { m_Computed = false; }
    const std::string& FileName() const { return m_FileName; }

    void WriteMapFile(CBinaryWriter& file) const;
    // Throws CFileFormatError when the block is cut short or its name length is impossible.
    void ReadMapFile(CBinaryReader& file, int version);

private:
    std::array<uint8_t, 360> m_Altitudes{};
    std::string m_FileName;
    bool m_Computed = false;
};
