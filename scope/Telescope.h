// The telescope: the program's one link to a telescope mount, held by the application for the
// whole run and shared by every chart. All calls come from the UI thread.
//
// This is the class the charts program against. It is never connected yet: it opens no link,
// reports no capability and no position, and every command to the mount fails quietly.
//
// Units: RA and Dec read back in degrees; slew targets in radians of date; the location in degrees
// (latitude north positive, longitude as the chart gives it) and the time difference in minutes.
#pragma once

#include <cstdint>
#include <string>

class CTelescope {
public:
    CTelescope() = default;
    ~CTelescope();
    CTelescope(const CTelescope&) = delete;
    CTelescope& operator=(const CTelescope&) = delete;

    // Capabilities, read only while IsConnected is nonzero.
    int32_t CanSlew = 0;
    int32_t CanUpdatePosition = 0;
    int32_t CanUpdateTime = 0;
    int32_t CanSync = 0;
    int32_t ReportsRADec = 0;
    int32_t ReportsAltAz = 0;

    // Called once at start-up, after the main window is shown.
    void LoadDefaults();
    // The driver's own settings dialog.
    void Configure();
    // Nonzero when a connection is open.
    int OpenCommSession();
    int CloseCommSession();
    int IsConnected() const;
    int GetRADec(double& ra, double& dec);
    int GetAltAz(double& alt, double& az);
    // 0 slew started, 1 below the horizon, -1 communication error, anything else a silent failure.
    int SlewToRADec(double ra, double dec);
    void SetSlewTarget(const char* name);
    // Copies the last target's name into a 128-byte buffer ("" when none).
    void GetSlewTarget(char* name) const;
    int Sync();
    int UpdateTime();
    int UpdatePosition(double latitude, double longitude, int timeZoneMinutes);

    static constexpr int kSlewNotConnected = -1;
    static constexpr size_t kTargetNameSize = 128;

private:
    bool m_Connected = false;
    std::string m_SlewTarget;
};
