/*
 * Ties the parts of a world map together: it refreshes them in order of dependence and stores them
 * as one block. Recompute gives the engine the eclipse's dynamical date, and the curve layer then
 * projects what the engine traced; geography, grid and annotations need the projection alone.
 * Reading a file sets m_Fresh, so the next Recompute renews all the layers.
 */
#include "WorldDoc.h"

#include "EclipseList.h"

#include "BinaryReader.h"
#include "BinaryWriter.h"
#include "Format.h"
#include "MoonPhases.h"
#include "WorldProjection.h"

#include <cmath>

const char* EclipseTypeWord(char type) {
    return EclipseListTypeWord(true, type);
}

std::string EclipseDateText(int year, int month, int day) {
    return EclipseListDateText(year, month, day);
}

std::string EclipseMapTitle(char type, int year, int month, int day) {
    return StrFormat("%s solar eclipse of %s", EclipseTypeWord(type),
                     EclipseDateText(year, month, day).c_str());
}

// Only the low byte of request counts: 0x0154 leaves 0x54, the letter 'T'.
CWorldDoc::CWorldDoc(int request, double eclipseJD)
    : m_Eclipse(CSolarEclipse::WorldMap{}),
      m_EclipseType(static_cast<char>(request & 0xFF)),
      m_EclipseJD(eclipseJD) {}

void CWorldDoc::SetTitle(const std::string& title) {
    m_Title = title;
    if (TitleChanged) TitleChanged();
}

void CWorldDoc::Recompute(const CWorldProjection& projection) {
    if (m_Computed) return;
    // While m_Fresh holds, layers marked valid are renewed all the same; Projected ends this
    // state. The four flags must be cleared first, as a layer whose flag is set keeps its old
    // plane data.
    if (m_Fresh) m_LayersValid = false;
    if (!m_LayersValid) {
        m_Geography.m_Computed = false;
        m_Grid.m_Computed = false;
        m_Curves.m_Computed = false;
        m_Annotations.m_Computed = false;
    }
    // Each does nothing while its own result is current.
    m_Eclipse.ComputeElements(m_Observer, m_SolarSystem, EclipseJDE());
    m_Eclipse.TraceCurves();
    m_Geography.Compute(projection);
    m_Grid.Compute(projection);
    if (!m_Curves.m_Computed) m_Curves.Compute(m_Eclipse, projection);
    m_Annotations.Compute(projection);
    m_Computed = true;
}

void CWorldDoc::SaveSettings() const {
    m_Geography.SaveSettings();
    m_Grid.SaveSettings();
    m_Eclipse.SaveSettings();
}

void CWorldDoc::WriteMapFile(CBinaryWriter& file) const {
    file.WriteU8(static_cast<uint8_t>(m_EclipseType));
    file.WriteF64(m_EclipseJD);
    m_Observer.FileSave(file);
    m_Geography.WriteMapFile(file);
    m_Grid.WriteMapFile(file);
    m_Eclipse.WriteMapFile(file);
    m_Annotations.WriteMapFile(file);
}

void CWorldDoc::ReadMapFile(CBinaryReader& file) {
    // Type and date stay in locals until the date proves finite, so a bad date changes nothing.
    // The order of reading must match WriteMapFile, since the block has no marks between its
    // parts.
    const auto type = static_cast<char>(file.ReadU8());
    const double jd = file.ReadF64();
    if (!std::isfinite(jd)) throw CFileFormatError("world map: eclipse date");
    m_EclipseType = type;
    m_EclipseJD = jd;
    m_Observer.FileLoad(file);
    m_Geography.ReadMapFile(file);
    m_Grid.ReadMapFile(file);
    m_Eclipse.ReadMapFile(file);
    m_Annotations.ReadMapFile(file);
    m_SavedAnnotationCount = m_Annotations.Count();
    m_Computed = false;
    m_Fresh = true;
}
