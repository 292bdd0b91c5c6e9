// The telescope: the program's one link to a telescope mount, held by the application for the
// whole run and shared by every chart. All calls come from the UI thread.
//
// The mount is reached through an INDI server (host, port and device of TelescopeSettings, chosen
// in Configure). libindi reads the server on a thread of its own; the latest values it delivers
// are kept under a lock, so the getters return at once with what was last heard, and every change
// is handed over to the UI thread, which alone sets the capability flags and the connected state.
// The UI thread therefore needs an event loop for changes after OpenCommSession to show (a lost
// connection, a driver that goes away). A connection that goes away on its own (the server stops,
// the driver ends, another program disconnects the mount) is said once, in a warning that also
// says when the mount had not finished a slew; closing it with CloseCommSession says nothing.
//
// Units, as the charts use them: positions read back are right ascension and declination of date,
// or altitude and azimuth (from north through east), all in degrees; slew targets are right
// ascension and declination of date in radians; the site is latitude north positive and longitude
// west positive in degrees, with the time difference in minutes to add to local time to obtain UT.
// ScopeUnits.h converts to INDI's hours, east-positive longitude and UTC offset.
#pragma once

#include "TelescopeSettings.h"

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

class CIndiLink;
class QObject;
struct MountState;

class CTelescope {
public:
    CTelescope();
    ~CTelescope();
    CTelescope(const CTelescope&) = delete;
    CTelescope& operator=(const CTelescope&) = delete;

    // Capabilities, read only while IsConnected is nonzero (all 0 otherwise).
    int32_t CanSlew = 0;
    int32_t CanUpdatePosition = 0;
    int32_t CanUpdateTime = 0;
    int32_t CanSync = 0;
    int32_t ReportsRADec = 0;
    int32_t ReportsAltAz = 0;

    // Reads the connection settings of the profile; called once at start-up.
    void LoadDefaults();
    // The settings dialog: server, port and device; saved to the profile on OK. An open connection
    // keeps its settings until it is closed.
    void Configure();
    // Connects to the server and the device (waiting a bounded time for each); nonzero when the
    // connection is open. A failure has been reported to the user.
    int OpenCommSession();
    // Leaves the server (the mount itself stays as it is); afterwards IsConnected is 0.
    int CloseCommSession();
    int IsConnected() const;
    // Whether the mount last reported itself parked (a parked mount refuses slews).
    bool IsParked() const;
    // The latest position the mount reported, in degrees (right ascension of date in [0, 360));
    // 1 when there was one, 0 otherwise (the values are then left as they were).
    int GetRADec(double& ra, double& dec);
    int GetAltAz(double& alt, double& az);
    // Starts a slew to a right ascension and declination of date (radians). 0 the slew started,
    // 1 the position is below the horizon of the mount's site (nothing is sent), -1 the mount could
    // not be commanded (no connection, no answer, or the driver refused), 2 any other failure (a
    // position that is not a number, a parked mount, a connection found lost: reported here). The
    // mount's site is the one given by UpdatePosition, else the one the mount reports, else the
    // one of SetObserverSite.
    int SlewToRADec(double ra, double dec);
    // The chart observer's place (degrees, north and west positive), for the horizon test of a
    // slew while the mount's site has been neither sent nor reported by the mount; nothing is sent.
    void SetObserverSite(double latitude, double longitude);
    void SetSlewTarget(const char* name);
    // Copies the last target's name into a 128-byte buffer ("" when none).
    void GetSlewTarget(char* name) const;
    // Tells the mount that it points at the last position slewed to; 1 when sent.
    int Sync();
    // Sets the mount's clock from the computer's clock; 1 when sent.
    int UpdateTime();
    // Keeps the site for the horizon test of SlewToRADec and, while connected, sends the place and
    // the time zone to the mount; 1 when sent.
    int UpdatePosition(double latitude, double longitude, int timeZoneMinutes);

    // The connection settings (LoadDefaults and Configure set them).
    const TelescopeSettings& Settings() const { return m_Settings; }
    void SetSettings(const TelescopeSettings& settings) { m_Settings = settings; }

    static constexpr size_t kTargetNameSize = 128;

    // How long the UI thread waits, in milliseconds (tests shorten them).
    struct Waits {
        int serverMs = 3000;      // the server's answer to the connection
        int deviceMs = 5000;      // the device's appearance on the server
        int connectMs = 10000;    // the device's connection and its telescope properties
        int slewAnswerMs = 1500;  // the driver's acceptance or refusal of a slew
    };
    Waits Timeouts;

private:
    // Runs on the UI thread: takes the link's latest state over (flags, connected, a lost link).
    void ApplyState();
    // The connection went away on its own: drops the link and tells the user, once.
    void ConnectionLost(const MountState& state);
    void ClearFlags();
    void DropLink();
    // Posted from libindi's thread: asks the UI thread to apply the state, once per batch.
    void HandOver();
    // The site whose horizon a slew must clear (degrees, north and west positive); false when no
    // site is known.
    bool HorizonSite(const MountState& state, double& latitude, double& longitude) const;

    TelescopeSettings m_Settings;
    std::unique_ptr<CIndiLink> m_Link;
    std::unique_ptr<QObject> m_Receiver;  // lives in the UI thread; handed-over calls run there
    std::atomic<bool> m_HandOverPending{false};
    bool m_Connected = false;
    std::string m_ServerName;  // "host:port" of the open connection
    std::string m_SlewTarget;
    // A slew of ours started and not yet seen to end: the mount's busy answers counted before it
    // was sent, so that the end is the first report after an answer that is no longer busy.
    bool m_SlewUnderway = false;
    int m_SlewAnswersBefore = 0;
    // The last position slewed to (radians of date), for Sync.
    bool m_HasSlewPosition = false;
    double m_SlewRA = 0, m_SlewDec = 0;
    // The site of UpdatePosition.
    bool m_SiteKnown = false;
    double m_SiteLatitude = 0, m_SiteLongitude = 0;  // degrees, north and west positive
    int m_SiteTimeDifference = 0;                    // minutes to add to local time to obtain UT
    // The site of SetObserverSite.
    bool m_ObserverSiteKnown = false;
    double m_ObserverLatitude = 0, m_ObserverLongitude = 0;  // degrees, north and west positive
};
