#include "Telescope.h"

#include <cstring>

CTelescope::~CTelescope() {
    if (m_Connected) CloseCommSession();
}

void CTelescope::LoadDefaults() {}

void CTelescope::Configure() {}

int CTelescope::OpenCommSession() {
    return 0;
}

int CTelescope::CloseCommSession() {
    m_Connected = false;
    return 1;
}

int CTelescope::IsConnected() const {
    return m_Connected ? 1 : 0;
}

int CTelescope::GetRADec(double& ra, double& dec) {
    return 0;
}

int CTelescope::GetAltAz(double& alt, double& az) {
    return 0;
}

int CTelescope::SlewToRADec(double ra, double dec) {
    return kSlewNotConnected;
}

void CTelescope::SetSlewTarget(const char* name) {
    m_SlewTarget = name ? name : "";
    if (m_SlewTarget.size() > kTargetNameSize - 1) m_SlewTarget.resize(kTargetNameSize - 1);
}

void CTelescope::GetSlewTarget(char* name) const {
    if (!name) return;
    std::memcpy(name, m_SlewTarget.c_str(), m_SlewTarget.size() + 1);
}

int CTelescope::Sync() {
    return 0;
}

int CTelescope::UpdateTime() {
    return 0;
}

int CTelescope::UpdatePosition(double latitude, double longitude, int timeZoneMinutes) {
    return 0;
}
