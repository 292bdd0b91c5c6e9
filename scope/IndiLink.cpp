/*
 * Turns the property messages of an INDI server into one MountState and sends switch, number and
 * text vectors back to the mount. A message passes from the client's overrides to Take, where
 * Accept decides whether it concerns the driven device and Absorb copies its values; Update wraps
 * each such change in the lock and the notification. Commands take the device's name from that
 * state, so a link created without a name has to wait until a telescope was chosen. One mutex
 * guards the state and another the sending, and no method here holds both at once.
 */
#include "IndiLink.h"

#include <baseclient.h>
#include <basedevice.h>
#include <indipropertynumber.h>
#include <indipropertyswitch.h>
#include <indipropertytext.h>

#include <cstdlib>
#include <cstring>

// Every change of the state: made under the lock, then the waiters and the owner are told.
template <class Change>
void CIndiLink::Update(Change&& change) {
    {
        // The lock ends with this block, before anyone is told, so `changed` may call State()
        // without locking the mutex twice. The change itself runs under the lock and must not call
        // State() or Update().
        std::lock_guard<std::mutex> lock(m_Mutex);
        change(m_State);
    }
    // Sent even when the change left the state as it was, for instance for another device's
    // property, so waiters must test their condition again.
    m_Changed.notify_all();
    if (m_Notify) m_Notify();
}

// The libindi client: its callbacks run on libindi's reading thread and hand every property of the
// driven device to the link.
class CIndiLinkClient : public INDI::BaseClient {
public:
    explicit CIndiLinkClient(CIndiLink& link) : m_Link(link) {}

protected:
    // The flag tells a definition from an update: a definition restarts the settling time, and
    // only an update can count as the driver's answer to a command.
    void newProperty(INDI::Property property) override { Take(property, true); }
    void updateProperty(INDI::Property property) override { Take(property, false); }
    void removeProperty(INDI::Property property) override;
    void removeDevice(INDI::BaseDevice device) override;
    void serverConnected() override {
        m_Link.Update([](MountState& s) { s.serverUp = true; });
    }
    void serverDisconnected(int) override {
        m_Link.Update([](MountState& s) {
            const std::string device = s.device;
            const bool slewing = s.slewing;
            // Everything but the name and the slew is forgotten, serverUp included. The name still
            // serves the loss message and lets the same device be recognised if the server
            // returns.
            s = MountState();
            s.device = device;
            s.slewing = slewing;
        });
    }

private:
    // Chosen is Yes with one more duty: Take must catch up on the properties that came before the
    // choice.
    enum class Belongs { No, Yes, Chosen };
    void Take(const INDI::Property& property, bool defined);
    // Whether the property belongs to the driven device. While none is driven, a telescope's driver
    // information makes its device the driven one (Chosen).
    Belongs Accept(MountState& s, const INDI::Property& property) const;
    // Copies what the program needs of one property of the driven device.
    static void Absorb(MountState& s, const INDI::Property& property, bool defined);

    CIndiLink& m_Link;
};

namespace {

// A missing element counts as off.
bool SwitchOn(const INDI::PropertySwitch& vector, const char* element) {
    const auto* w = vector.findWidgetByName(element);
    return w && w->getState() == ISS_ON;
}

bool HasElement(const INDI::PropertySwitch& vector, const char* element) {
    return vector.findWidgetByName(element) != nullptr;
}

// Leaves value untouched when the element is missing, so a caller can pass a state field and keep
// its earlier content.
bool Number(const INDI::PropertyNumber& vector, const char* element, double& value) {
    const auto* w = vector.findWidgetByName(element);
    if (!w) return false;
    value = w->getValue();
    return true;
}

}  // namespace

CIndiLinkClient::Belongs CIndiLinkClient::Accept(MountState& s, const INDI::Property& property) const {
    const char* device = property.getDeviceName();
    if (!device) return Belongs::No;
    // Once a name is set it stays, so a second telescope on the same server is turned away here.
    if (!s.device.empty()) return s.device == device ? Belongs::Yes : Belongs::No;
    if (!m_Link.m_WantedDevice.empty()) return Belongs::No;
    // No device named: the first whose driver says it drives a telescope.
    if (!property.isNameMatch("DRIVER_INFO") || property.getType() != INDI_TEXT) return Belongs::No;
    INDI::PropertyText info(property);
    const auto* w = info.findWidgetByName("DRIVER_INTERFACE");
    if (!w || !w->getText()) return Belongs::No;
    // The text is a decimal bit mask in which the telescope is bit 0: "5" (1 + 4) passes, "2" does
    // not. Text that is no number gives 0 and is refused.
    const long interfaces = std::strtol(w->getText(), nullptr, 10);
    if (!(interfaces & INDI::BaseDevice::TELESCOPE_INTERFACE)) return Belongs::No;
    s.device = device;
    return Belongs::Chosen;
}

void CIndiLinkClient::Take(const INDI::Property& property, bool defined) {
    // Choosing the device and copying its earlier properties happen under one lock, so no reader
    // sees the new name without the values already known.
    m_Link.Update([&](MountState& s) {
        const Belongs belongs = Accept(s, property);
        if (belongs == Belongs::No) return;
        Absorb(s, property, defined);
        // The device's properties defined before its driver information (its connection switch).
        if (belongs == Belongs::Chosen)
            for (const INDI::Property& earlier : getDevice(s.device.c_str()).getProperties())
                if (!earlier.isNameMatch("DRIVER_INFO")) Absorb(s, earlier, true);
    });
}

// Name and type must both match before a property is read as a vector of that type. Properties not
// listed here change at most lastDefinition.
void CIndiLinkClient::Absorb(MountState& s, const INDI::Property& property, bool defined) {
    // Any property of the device counts, even one not copied below: CTelescope takes the device as
    // ready when none has been defined for a while.
    if (defined) s.lastDefinition = std::chrono::steady_clock::now();
    const INDI_PROPERTY_TYPE type = property.getType();
    const bool writable = property.getPermission() != IP_RO;
    if (property.isNameMatch("CONNECTION") && type == INDI_SWITCH) {
        INDI::PropertySwitch v(property);
        s.connectionKnown = true;
        s.deviceConnected = SwitchOn(v, "CONNECT");
        // Worked out anew from each CONNECTION message, so a refusal is cleared by the next one
        // that is not in alert.
        s.connectionRefused = v.getState() == IPS_ALERT;
    } else if (property.isNameMatch("EQUATORIAL_EOD_COORD") && type == INDI_NUMBER) {
        INDI::PropertyNumber v(property);
        double ra = 0, dec = 0;
        // Both or neither: with one coordinate missing, the previous pair stays whole.
        if (!Number(v, "RA", ra) || !Number(v, "DEC", dec)) return;
        s.hasEquatorial = true;
        s.equatorialWritable = writable;
        s.raHours = ra;
        s.decDeg = dec;
        s.slewing = v.getState() == IPS_BUSY;
        // The driver's answer to a command: busy while it moves, alert when it refused.
        if (!defined && (v.getState() == IPS_BUSY || v.getState() == IPS_ALERT)) {
            // A count, so that a sender can tell a new answer from an old one. With 3 noted before
            // a slew, position updates in the ok state leave it at 3, and the busy or alert answer
            // makes it 4 and ends the wait.
            ++s.equatorialAnswers;
            s.equatorialAlert = v.getState() == IPS_ALERT;
        }
    } else if (property.isNameMatch("HORIZONTAL_COORD") && type == INDI_NUMBER) {
        INDI::PropertyNumber v(property);
        double alt = 0, az = 0;
        if (!Number(v, "ALT", alt) || !Number(v, "AZ", az)) return;
        s.hasHorizontal = true;
        s.altDeg = alt;
        s.azDeg = az;
    } else if (property.isNameMatch("ON_COORD_SET") && type == INDI_SWITCH) {
        INDI::PropertySwitch v(property);
        // Records which modes the mount offers, not which one is on.
        s.coordSetTrack = HasElement(v, "TRACK");
        s.coordSetSlew = HasElement(v, "SLEW");
        s.coordSetSync = HasElement(v, "SYNC");
    } else if (property.isNameMatch("TIME_UTC") && type == INDI_TEXT) {
        s.timeWritable = writable;
    } else if (property.isNameMatch("GEOGRAPHIC_COORD") && type == INDI_NUMBER) {
        INDI::PropertyNumber v(property);
        s.siteWritable = writable;
        // The result is ignored on purpose of the fallback: without ELEV the last height stays,
        // and UpdatePosition sends that height back with a new site.
        Number(v, "ELEV", s.elevationM);
        // The coordinates are read only in the ok state. Otherwise older ones may remain in the
        // fields, so siteReported has to be tested before they are used.
        s.siteReported =
            v.getState() == IPS_OK && Number(v, "LAT", s.siteLatDeg) && Number(v, "LONG", s.siteLongDeg);
    } else if (property.isNameMatch("TELESCOPE_PARK") && type == INDI_SWITCH) {
        s.parked = SwitchOn(INDI::PropertySwitch(property), "PARK");
    }
}

void CIndiLinkClient::removeProperty(INDI::Property property) {
    m_Link.Update([&](MountState& s) {
        const char* device = property.getDeviceName();
        if (!device || s.device != device) return;
        if (property.isNameMatch("CONNECTION")) {
            // With deviceConnected off the mount no longer passes as ready, which CTelescope
            // treats as a lost connection.
            s.connectionKnown = s.deviceConnected = false;
        } else if (property.isNameMatch("EQUATORIAL_EOD_COORD")) {
            // The coordinates and slewing stay: hasEquatorial guards the former, and the loss
            // message needs the latter.
            s.hasEquatorial = s.equatorialWritable = false;
        } else if (property.isNameMatch("HORIZONTAL_COORD")) {
            s.hasHorizontal = false;
        } else if (property.isNameMatch("ON_COORD_SET")) {
            s.coordSetTrack = s.coordSetSlew = s.coordSetSync = false;
        } else if (property.isNameMatch("TIME_UTC")) {
            s.timeWritable = false;
        } else if (property.isNameMatch("GEOGRAPHIC_COORD")) {
            s.siteWritable = s.siteReported = false;
        } else if (property.isNameMatch("TELESCOPE_PARK")) {
            s.parked = false;
        }
    });
}

void CIndiLinkClient::removeDevice(INDI::BaseDevice device) {
    m_Link.Update([&](MountState& s) {
        const char* name = device.getDeviceName();
        if (!name || s.device != name) return;
        // The driver is gone: nothing of the mount is known any more but what it was doing.
        const bool serverUp = s.serverUp, slewing = s.slewing;
        s = MountState();
        // Unlike in serverDisconnected, the server is still there: one driver can leave while the
        // others run on.
        s.serverUp = serverUp;
        s.device = name;
        s.slewing = slewing;
    });
}

// ---- CIndiLink ----

CIndiLink::CIndiLink(const std::string& device, std::function<void()> changed)
    : m_WantedDevice(device),
      m_Notify(std::move(changed)),
      m_Client(std::make_unique<CIndiLinkClient>(*this)) {
    // Set before any connection, so that Accept knows the named device from its first property. An
    // empty name leaves the choice to the driver information.
    m_State.device = device;
    // Limits the client to this device. Without a name no device may be filtered out, since each
    // could be the telescope.
    if (!device.empty()) m_Client->watchDevice(device.c_str());
}

// Callbacks can still arrive while the connection closes, so whatever `changed` uses must outlive
// the link.
CIndiLink::~CIndiLink() {
    Disconnect();
    // libindi's reading thread ends with its client, before the state it writes to goes.
    m_Client.reset();
}

bool CIndiLink::Connect(const std::string& host, int port, int timeoutMs) {
    m_Client->setServer(host.c_str(), static_cast<unsigned int>(port));
    // libindi takes seconds and microseconds apart: 2500 ms becomes 2 s and 500000 us.
    m_Client->setConnectionTimeout(static_cast<uint32_t>(timeoutMs / 1000),
                                   static_cast<uint32_t>(timeoutMs % 1000) * 1000u);
    // Success means only that the server answered. The device and its properties follow on
    // libindi's thread, so wait for them with WaitFor.
    return m_Client->connectServer();
}

void CIndiLink::Disconnect() {
    if (m_Client && m_Client->isServerConnected()) m_Client->disconnectServer();
}

// Two calls may return different states; take one copy when several fields must agree.
MountState CIndiLink::State() const {
    std::lock_guard<std::mutex> lock(m_Mutex);
    return m_State;
}

bool CIndiLink::WaitFor(const std::function<bool(const MountState&)>& condition, int timeoutMs) const {
    std::unique_lock<std::mutex> lock(m_Mutex);
    // The condition is tested at once, after each wake-up and when time runs out, with the lock
    // held: it must judge by its argument and not call the link. One that depends on the clock is
    // not retested in between, which is why OpenCommSession waits in short slices.
    return m_Changed.wait_for(lock, std::chrono::milliseconds(timeoutMs), [&] { return condition(m_State); });
}

void CIndiLink::SendSwitch(const char* property, const char* element) {
    // State() has released its lock before the sending starts, so a slow send does not hold up the
    // thread that updates the state.
    const std::string device = State().device;
    INDI::PropertySwitch vector(1);
    vector.fill(device.c_str(), property, "", "", IP_RW, ISR_1OFMANY, 0, IPS_IDLE);
    vector[0].setName(element);
    vector[0].setState(ISS_ON);
    // Keeps the messages of two threads from mixing. It covers one vector only: a mode switch and
    // the coordinates after it are two separate sends, whose order is up to the caller.
    std::lock_guard<std::mutex> lock(m_SendMutex);
    m_Client->sendNewSwitch(vector);
}

void CIndiLink::SendNumbers(const char* property,
                            std::initializer_list<std::pair<const char*, double>> values) {
    const std::string device = State().device;
    // Sized from the list, so the index below stays in range. All values travel in one vector,
    // which gives the driver RA and DEC as a single target.
    INDI::PropertyNumber vector(values.size());
    vector.fill(device.c_str(), property, "", "", IP_RW, 0, IPS_IDLE);
    size_t i = 0;
    for (const auto& [name, value] : values) {
        vector[i].setName(name);
        vector[i].setValue(value);
        ++i;
    }
    std::lock_guard<std::mutex> lock(m_SendMutex);
    m_Client->sendNewNumber(vector);
}

void CIndiLink::SendTexts(const char* property,
                          std::initializer_list<std::pair<const char*, std::string>> values) {
    const std::string device = State().device;
    INDI::PropertyText vector(values.size());
    vector.fill(device.c_str(), property, "", "", IP_RW, 0, IPS_IDLE);
    size_t i = 0;
    for (const auto& [name, text] : values) {
        vector[i].setName(name);
        vector[i].setText(text);
        ++i;
    }
    std::lock_guard<std::mutex> lock(m_SendMutex);
    // Returns without waiting for the driver, like the other two senders; any effect shows up
    // later in the state.
    m_Client->sendNewText(vector);
}
