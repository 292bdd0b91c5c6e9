// The link to one mount behind an INDI server: an INDI client (libindi's INDI::BaseClient).
//
// libindi reads the server on a thread of its own and calls the property callbacks there. The
// callbacks copy what the program needs of the chosen device into a MountState under the link's
// lock, wake whoever waits for a change and call the `changed` function (which must be safe to call
// from any thread). The UI thread reads copies of the state and never touches libindi's device
// objects, which that thread rewrites; commands are sent as property vectors built here from
// scratch, so they never read those objects either.
#pragma once

#include <chrono>
#include <condition_variable>
#include <functional>
#include <initializer_list>
#include <memory>
#include <mutex>
#include <string>
#include <utility>

// What the link knows of its device; a plain copy.
struct MountState {
    bool serverUp = false;
    std::string device;               // the device driven ("" until a telescope was offered)
    bool connectionKnown = false;     // the device's CONNECTION switch has been defined
    bool deviceConnected = false;     // CONNECT is on
    bool connectionRefused = false;   // the driver put CONNECTION in the alert state
    bool hasEquatorial = false;       // EQUATORIAL_EOD_COORD is defined
    bool equatorialWritable = false;  // ... and may be written (slew, sync)
    double raHours = 0, decDeg = 0;   // its latest values: hours and degrees of date
    int equatorialAnswers = 0;        // updates that came busy or in alert, counted
    bool equatorialAlert = false;     // the latest of them was in alert
    bool hasHorizontal = false;       // HORIZONTAL_COORD is defined
    double altDeg = 0, azDeg = 0;     // its latest values (azimuth from north through east)
    bool coordSetTrack = false, coordSetSlew = false, coordSetSync = false;  // ON_COORD_SET elements
    bool timeWritable = false;                                               // TIME_UTC
    bool siteWritable = false;                                               // GEOGRAPHIC_COORD
    double elevationM = 0;                                                   // its ELEV value
    bool parked = false;                                                     // TELESCOPE_PARK: PARK on
    std::chrono::steady_clock::time_point lastDefinition;  // the device's latest property definition
    // The latest EQUATORIAL_EOD_COORD update came busy: the mount is on its way to a target. Kept
    // when the server or the driver goes away, as what the mount was doing when last heard of.
    bool slewing = false;
    // Where the mount stands by its own account: the driver has set GEOGRAPHIC_COORD (it is in the
    // ok state). A driver never told its site offers 0, 0 in the idle state, which is no place.
    bool siteReported = false;
    double siteLatDeg = 0, siteLongDeg = 0;  // north positive; east positive, 0..360
};

class CIndiLinkClient;

class CIndiLink {
public:
    // `device` is the device to drive; "" takes the first device that says it is a telescope.
    CIndiLink(const std::string& device, std::function<void()> changed);
    ~CIndiLink();
    CIndiLink(const CIndiLink&) = delete;
    CIndiLink& operator=(const CIndiLink&) = delete;

    // Opens the connection to the server; false when it could not be made within the time.
    bool Connect(const std::string& host, int port, int timeoutMs);
    void Disconnect();

    MountState State() const;
    // Waits until `condition` holds for the state or the time is up; true when it holds.
    bool WaitFor(const std::function<bool(const MountState&)>& condition, int timeoutMs) const;

    // Commands to the device. A switch vector is sent with its one element that is to be on
    // (the standard vectors are one-of-many: the driver turns the others off).
    void SendSwitch(const char* property, const char* element);
    void SendNumbers(const char* property, std::initializer_list<std::pair<const char*, double>> values);
    void SendTexts(const char* property, std::initializer_list<std::pair<const char*, std::string>> values);

private:
    friend class CIndiLinkClient;
    // Called on libindi's thread.
    template <class Change>
    void Update(Change&& change);

    mutable std::mutex m_Mutex;
    mutable std::condition_variable m_Changed;
    MountState m_State;
    std::string m_WantedDevice;
    std::function<void()> m_Notify;
    std::mutex m_SendMutex;
    std::unique_ptr<CIndiLinkClient> m_Client;
};
