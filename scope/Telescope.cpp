#include "Telescope.h"

#include "Codec.h"
#include "Format.h"
#include "IndiLink.h"
#include "MessageBox.h"
#include "ScopeUnits.h"
#include "TelescopeSettingsDlg.h"

#include <QApplication>
#include <QGuiApplication>
#include <QObject>

#include <chrono>
#include <cmath>
#include <cstring>
#include <ctime>

namespace {

constexpr double kHalfPi = 1.57079632679489661923;
// A device is taken as ready when its coordinates are there and no further property has been
// defined for this long: drivers define their properties in one burst after connecting.
constexpr auto kSettleTime = std::chrono::milliseconds(150);

// The wait cursor while the UI thread waits for the server.
class CWaitCursor {
public:
    CWaitCursor() : m_Shown(qobject_cast<QGuiApplication*>(QCoreApplication::instance()) != nullptr) {
        if (m_Shown) QGuiApplication::setOverrideCursor(Qt::WaitCursor);
    }
    ~CWaitCursor() {
        if (m_Shown) QGuiApplication::restoreOverrideCursor();
    }
    CWaitCursor(const CWaitCursor&) = delete;
    CWaitCursor& operator=(const CWaitCursor&) = delete;

private:
    bool m_Shown;
};

bool MountReady(const MountState& s) {
    return s.serverUp && s.deviceConnected && (s.hasEquatorial || s.hasHorizontal);
}

std::string ServerName(const TelescopeSettings& settings) {
    return StrFormat("%s:%d", settings.host.c_str(), settings.port);
}

}  // namespace

CTelescope::CTelescope() : m_Receiver(std::make_unique<QObject>()) {}

CTelescope::~CTelescope() {
    // The link (and libindi's thread) goes before the receiver its hand-overs are posted to.
    DropLink();
}

void CTelescope::LoadDefaults() {
    m_Settings = LoadTelescopeSettings();
}

void CTelescope::Configure() {
    CTelescopeSettingsDlg dialog(m_Settings, QApplication::activeWindow());
    if (dialog.exec() != QDialog::Accepted) return;
    m_Settings = dialog.Settings();
    SaveTelescopeSettings(m_Settings);
}

// ---- Connection ----

int CTelescope::OpenCommSession() {
    if (m_Connected) return 1;
    DropLink();
    CWaitCursor wait;
    const TelescopeSettings settings = m_Settings;
    m_Link = std::make_unique<CIndiLink>(settings.device, [this] { HandOver(); });

    auto fail = [this](const std::string& text) {
        DropLink();
        ShowMessage(text, MsgIcon::Error);
        return 0;
    };
    if (!m_Link->Connect(settings.host, settings.port, Timeouts.serverMs))
        return fail(StrFormat("Unable to connect to the INDI server at %s.", ServerName(settings).c_str()));

    // The device: the one named, or the first telescope the server offers.
    if (!m_Link->WaitFor([](const MountState& s) { return !s.serverUp || s.connectionKnown; },
                         Timeouts.deviceMs) ||
        !m_Link->State().serverUp) {
        if (settings.device.empty())
            return fail(
                StrFormat("The INDI server at %s offers no telescope.", ServerName(settings).c_str()));
        return fail(StrFormat("The INDI server at %s offers no device named \"%s\".",
                              ServerName(settings).c_str(), settings.device.c_str()));
    }

    // Connect the device unless another client has; then wait for its telescope properties.
    MountState state = m_Link->State();
    if (!state.deviceConnected) m_Link->SendSwitch("CONNECTION", "CONNECT");
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(Timeouts.connectMs);
    bool ready = false;
    while (std::chrono::steady_clock::now() < deadline) {
        const int left = static_cast<int>(
            std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now())
                .count());
        m_Link->WaitFor(
            [](const MountState& s) {
                return !s.serverUp || s.connectionRefused ||
                       (MountReady(s) && std::chrono::steady_clock::now() - s.lastDefinition >= kSettleTime);
            },
            std::min(left, static_cast<int>(kSettleTime.count())));
        state = m_Link->State();
        if (!state.serverUp || state.connectionRefused) break;
        if (MountReady(state) && std::chrono::steady_clock::now() - state.lastDefinition >= kSettleTime) {
            ready = true;
            break;
        }
    }
    if (!ready)
        return fail(StrFormat("The telescope \"%s\" on the INDI server at %s did not connect.",
                              state.device.c_str(), ServerName(settings).c_str()));
    m_Connected = true;
    m_ServerName = ServerName(settings);
    ApplyState();
    return 1;
}

int CTelescope::CloseCommSession() {
    DropLink();
    return 1;
}

int CTelescope::IsConnected() const {
    return m_Connected ? 1 : 0;
}

bool CTelescope::IsParked() const {
    return m_Connected && m_Link && m_Link->State().parked;
}

void CTelescope::DropLink() {
    if (m_Link) {
        m_Link->Disconnect();
        m_Link.reset();
    }
    m_Connected = false;
    m_SlewUnderway = false;
    ClearFlags();
}

void CTelescope::ConnectionLost(const MountState& state) {
    // What is needed for the message, before the link and the slew go.
    const bool serverGone = !state.serverUp;
    const std::string server = m_ServerName, device = state.device;
    const std::string target = m_SlewUnderway ? m_SlewTarget : std::string();
    DropLink();
    std::string text = "The connection to the telescope was lost.\n";
    if (serverGone)
        text += StrFormat("The INDI server at %s no longer answers.", server.c_str());
    else
        text += StrFormat("The telescope \"%s\" was disconnected from the INDI server at %s.",
                          Cp1252ToUtf8(device).c_str(), server.c_str());
    if (state.slewing) {
        if (target.empty())
            text += "\nThe telescope had not finished its slew";
        else
            text += StrFormat("\nThe slew to %s had not finished", Cp1252ToUtf8(target).c_str());
        text += ": check where it points before you use it again.";
        // The mount is not known to be on the target: there is nothing to synchronise on.
        SetSlewTarget("");
    }
    ShowMessage(text, MsgIcon::Warning);
}

void CTelescope::ClearFlags() {
    CanSlew = CanUpdatePosition = CanUpdateTime = CanSync = ReportsRADec = ReportsAltAz = 0;
}

void CTelescope::HandOver() {
    // One posted call at a time: the state it applies is the latest whenever it runs.
    if (m_HandOverPending.exchange(true)) return;
    QMetaObject::invokeMethod(
        m_Receiver.get(),
        [this] {
            m_HandOverPending = false;
            ApplyState();
        },
        Qt::QueuedConnection);
}

void CTelescope::ApplyState() {
    if (!m_Link || !m_Connected) return;
    const MountState s = m_Link->State();
    if (!MountReady(s)) {
        // The server, the driver or the device's connection went away.
        ConnectionLost(s);
        return;
    }
    // Our slew has ended once the mount, having answered it, no longer reports itself busy.
    if (m_SlewUnderway && s.equatorialAnswers > m_SlewAnswersBefore && !s.slewing) m_SlewUnderway = false;
    ReportsRADec = s.hasEquatorial ? 1 : 0;
    ReportsAltAz = s.hasHorizontal ? 1 : 0;
    const bool canGoTo = s.hasEquatorial && s.equatorialWritable;
    CanSlew = canGoTo && (s.coordSetTrack || s.coordSetSlew) ? 1 : 0;
    CanSync = canGoTo && s.coordSetSync ? 1 : 0;
    CanUpdateTime = s.timeWritable ? 1 : 0;
    CanUpdatePosition = s.siteWritable ? 1 : 0;
}

// ---- Positions ----

int CTelescope::GetRADec(double& ra, double& dec) {
    if (!m_Connected || !m_Link) return 0;
    const MountState s = m_Link->State();
    if (!s.hasEquatorial) return 0;
    ra = HoursToDegrees(s.raHours);
    dec = s.decDeg;
    return 1;
}

int CTelescope::GetAltAz(double& alt, double& az) {
    if (!m_Connected || !m_Link) return 0;
    const MountState s = m_Link->State();
    if (!s.hasHorizontal) return 0;
    alt = s.altDeg;
    az = s.azDeg;
    return 1;
}

// ---- Commands ----

int CTelescope::SlewToRADec(double ra, double dec) {
    if (!std::isfinite(ra) || !std::isfinite(dec) || std::fabs(dec) > kHalfPi) return 2;
    if (!m_Connected || !m_Link || !CanSlew) return -1;
    const MountState before = m_Link->State();
    // The connection went away and the UI thread has not heard yet: say so now, in place of the
    // slew's failure.
    if (!MountReady(before)) {
        ConnectionLost(before);
        return 2;
    }
    // Many mounts do not guard their own horizon: a slew below it may drive the tube into the pier.
    double latitude = 0, longitude = 0;
    if (HorizonSite(before, latitude, longitude)) {
        const double jd = JulianDateFromPosix(static_cast<double>(std::time(nullptr)));
        if (AltitudeOfDate(ra, dec, latitude, longitude, jd) < 0) return 1;
    }
    if (before.parked) {
        ShowMessage("The telescope is parked.\nPlease unpark it before slewing.", MsgIcon::Warning);
        return 2;
    }
    // Slew, then follow the sky there (TRACK); a mount that only slews stops there (SLEW).
    m_Link->SendSwitch("ON_COORD_SET", before.coordSetTrack ? "TRACK" : "SLEW");
    m_Link->SendNumbers("EQUATORIAL_EOD_COORD", {{"RA", RadiansToHours(ra)}, {"DEC", RadiansToDegrees(dec)}});
    // The driver answers busy when it starts moving and alert when it refuses. A driver that says
    // nothing in time has still been sent the command.
    const int answersBefore = before.equatorialAnswers;
    m_Link->WaitFor(
        [answersBefore](const MountState& s) { return !s.serverUp || s.equatorialAnswers > answersBefore; },
        Timeouts.slewAnswerMs);
    const MountState after = m_Link->State();
    if (!MountReady(after)) {
        ConnectionLost(after);
        return 2;
    }
    if (after.equatorialAnswers > answersBefore && after.equatorialAlert) return -1;
    m_SlewUnderway = true;
    m_SlewAnswersBefore = answersBefore;
    m_HasSlewPosition = true;
    m_SlewRA = ra;
    m_SlewDec = dec;
    return 0;
}

bool CTelescope::HorizonSite(const MountState& state, double& latitude, double& longitude) const {
    // The site sent this session is the mount's own now; before that, the mount may know where it
    // stands (its hand box, its saved settings); else the chart's observer is the best guess.
    if (m_SiteKnown) {
        latitude = m_SiteLatitude;
        longitude = m_SiteLongitude;
        return true;
    }
    if (state.siteReported && std::isfinite(state.siteLatDeg) && std::fabs(state.siteLatDeg) <= 90.0 &&
        std::isfinite(state.siteLongDeg)) {
        latitude = state.siteLatDeg;
        longitude = IndiLongitudeToWest(state.siteLongDeg);
        return true;
    }
    if (m_ObserverSiteKnown) {
        latitude = m_ObserverLatitude;
        longitude = m_ObserverLongitude;
        return true;
    }
    return false;
}

void CTelescope::SetObserverSite(double latitude, double longitude) {
    m_ObserverSiteKnown = std::isfinite(latitude) && std::isfinite(longitude) && std::fabs(latitude) <= 90.0;
    m_ObserverLatitude = latitude;
    m_ObserverLongitude = longitude;
}

void CTelescope::SetSlewTarget(const char* name) {
    m_SlewTarget = name ? name : "";
    if (m_SlewTarget.size() > kTargetNameSize - 1) m_SlewTarget.resize(kTargetNameSize - 1);
    // A target without a name is no target: there is nothing to synchronise on.
    if (m_SlewTarget.empty()) m_HasSlewPosition = false;
}

void CTelescope::GetSlewTarget(char* name) const {
    if (!name) return;
    std::memcpy(name, m_SlewTarget.c_str(), m_SlewTarget.size() + 1);
}

int CTelescope::Sync() {
    if (!m_Connected || !m_Link || !CanSync || !m_HasSlewPosition) return 0;
    const MountState s = m_Link->State();
    m_Link->SendSwitch("ON_COORD_SET", "SYNC");
    m_Link->SendNumbers("EQUATORIAL_EOD_COORD",
                        {{"RA", RadiansToHours(m_SlewRA)}, {"DEC", RadiansToDegrees(m_SlewDec)}});
    // Back to the mode slews use, so that coordinates another client sends move the mount again.
    if (s.coordSetTrack || s.coordSetSlew)
        m_Link->SendSwitch("ON_COORD_SET", s.coordSetTrack ? "TRACK" : "SLEW");
    return 1;
}

int CTelescope::UpdateTime() {
    if (!m_Connected || !m_Link || !CanUpdateTime) return 0;
    const std::time_t now = std::time(nullptr);
    const double offset =
        m_SiteKnown ? TimeDifferenceToUtcOffset(m_SiteTimeDifference) : ComputerUtcOffset(now);
    m_Link->SendTexts("TIME_UTC", {{"UTC", FormatIndiUtc(now)}, {"OFFSET", FormatIndiUtcOffset(offset)}});
    return 1;
}

int CTelescope::UpdatePosition(double latitude, double longitude, int timeZoneMinutes) {
    if (!std::isfinite(latitude) || !std::isfinite(longitude) || std::fabs(latitude) > 90.0) return 0;
    m_SiteKnown = true;
    m_SiteLatitude = latitude;
    m_SiteLongitude = longitude;
    m_SiteTimeDifference = timeZoneMinutes;
    if (!m_Connected || !m_Link) return 0;
    int sent = 0;
    if (CanUpdatePosition) {
        // The place; the mount keeps its own height, which the chart does not send.
        const MountState s = m_Link->State();
        m_Link->SendNumbers(
            "GEOGRAPHIC_COORD",
            {{"LAT", latitude}, {"LONG", WestLongitudeToIndi(longitude)}, {"ELEV", s.elevationM}});
        sent = 1;
    }
    // INDI keeps the time zone with the clock: the zone goes with the computer's time.
    if (CanUpdateTime) {
        const std::time_t now = std::time(nullptr);
        m_Link->SendTexts("TIME_UTC",
                          {{"UTC", FormatIndiUtc(now)},
                           {"OFFSET", FormatIndiUtcOffset(TimeDifferenceToUtcOffset(timeZoneMinutes))}});
        sent = 1;
    }
    return sent;
}
