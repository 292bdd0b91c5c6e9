#include "SatelliteManager.h"

#include "Profile.h"

CSatelliteManager::CSatelliteManager() {
    m_TleFile = GetProfileString("EarthSat", "TLEFile");
}

void CSatelliteManager::SaveSettings() const {
    WriteProfileString("EarthSat", "TLEFile", m_TleFile);
}

void CSatelliteManager::SetTleFile(const std::string& path) {
    ClearPasses();
    m_TleFile = path;
    m_Selection = -1;
    WriteProfileString("EarthSat", "TLEFile", m_TleFile);
}
