/*
 * Runs a real INDI server with the simulated telescope on a local port, and gives tests a second
 * client to watch and command that telescope independently. The server half looks for a free port,
 * starts the process and waits until it accepts connections. In the probe half, libindi's
 * callbacks store incoming values in maps under a mutex and wake the waiting methods, which test
 * those maps against the caller's condition. A test therefore starts the server first, connects
 * the probe to its port, and then waits or sends.
 */
#include "IndiTestServer.h"

#include "TestEnvironment.h"

#include <baseclient.h>
#include <basedevice.h>
#include <indipropertynumber.h>
#include <indipropertyswitch.h>
#include <indipropertytext.h>

#include <QElapsedTimer>
#include <QProcess>
#include <QProcessEnvironment>
#include <QStandardPaths>
#include <QThread>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <condition_variable>
#include <map>
#include <mutex>

namespace {

constexpr int kStartTimeoutMs = 60000;
constexpr int kStopTimeoutMs = 10000;

sockaddr_in Loopback(int port) {
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(static_cast<uint16_t>(port));
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    return address;
}

// A port that nothing listens on: the system's pick for a socket bound to port 0.
int FreePort() {
    const int fd = socket(AF_INET, SOCK_STREAM, 0);
    if (fd < 0) return 0;
    sockaddr_in address = Loopback(0);
    socklen_t length = sizeof address;
    int port = 0;
    // Port 0 makes bind choose a port, and getsockname reads back which one it was. If either call
    // fails the result stays 0, which Start treats as failure.
    if (bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0 &&
        getsockname(fd, reinterpret_cast<sockaddr*>(&address), &length) == 0)
        port = ntohs(address.sin_port);
    // The socket has to be closed before the server can bind the same port, which is why the port
    // is only probably free afterwards.
    close(fd);
    return port;
}

// Makes a real TCP connection and drops it at once; no INDI message is sent, so success shows only
// that something listens on the port.
bool Accepts(int port) {
    const int fd = socket(AF_INET, SOCK_STREAM, 0);
    if (fd < 0) return false;
    sockaddr_in address = Loopback(port);
    const bool ok = connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0;
    close(fd);
    return ok;
}

}  // namespace

// ---- The server ----

std::string CIndiTestServer::MissingReason() {
    for (const char* program : {"indiserver", "indi_simulator_telescope"})
        if (QStandardPaths::findExecutable(program).isEmpty())
            return std::string(program) + " is not installed (Debian package indi-bin)";
    return std::string();
}

CIndiTestServer::CIndiTestServer() = default;

CIndiTestServer::~CIndiTestServer() {
    Stop();
}

bool CIndiTestServer::Start() {
    Stop();
    static int serial = 0;
    // The serial number gives each start in this test process a different folder name, so the
    // driver's saved files and the socket are kept apart from those of earlier starts.
    const std::string home = MakeScratchFolder("indi-home-" + std::to_string(++serial));
    // Another program may take the port between our look and the server's bind: try again then.
    for (int attempt = 0; attempt < 3; ++attempt) {
        m_Port = FreePort();
        if (m_Port == 0) return false;
        m_Process = std::make_unique<QProcess>();
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert("HOME", QString::fromStdString(home));
        m_Process->setProcessEnvironment(environment);
        m_Process->setProcessChannelMode(QProcess::MergedChannels);
        // The error output is merged into the standard output above, so the null device takes
        // both.
        m_Process->setStandardOutputFile(QProcess::nullDevice());
        // -r 0: a driver that dies stays dead; -u: a local socket of this server's own.
        m_Process->start("indiserver",
                         {"-r", "0", "-p", QString::number(m_Port), "-u",
                          QString::fromStdString(home + "/indiserver.socket"), "indi_simulator_telescope"});
        if (!m_Process->waitForStarted(kStartTimeoutMs)) return false;
        QElapsedTimer timer;
        timer.start();
        while (timer.elapsed() < kStartTimeoutMs && m_Process->state() == QProcess::Running) {
            // A started process does not listen yet, so the port is tried about every 20 ms until
            // it answers.
            if (Accepts(m_Port)) return true;
            QThread::msleep(20);
        }
        // No answer came in time: this process is ended before the next attempt picks another
        // port.
        Stop();
    }
    return false;
}

void CIndiTestServer::Stop() {
    if (!m_Process) return;
    if (m_Process->state() != QProcess::NotRunning) {
        // Asks the server to end and gives it up to 10 seconds before killing it. The reset that
        // follows leaves no process object, so a second Stop does nothing.
        m_Process->terminate();
        if (!m_Process->waitForFinished(kStopTimeoutMs)) {
            m_Process->kill();
            m_Process->waitForFinished(kStopTimeoutMs);
        }
    }
    m_Process.reset();
}

// Unlike Stop, gives the server no chance to shut down in order, so its clients see the connection
// break off.
void CIndiTestServer::Kill() {
    if (!m_Process) return;
    if (m_Process->state() != QProcess::NotRunning) {
        m_Process->kill();
        m_Process->waitForFinished(kStopTimeoutMs);
    }
    m_Process.reset();
}

bool CIndiTestServer::Running() const {
    return m_Process && m_Process->state() == QProcess::Running;
}

// ---- The probe ----

class CIndiProbeClient : public INDI::BaseClient {
public:
    // Guards the three maps below: libindi's thread fills them while the test's thread reads them.
    std::mutex mutex;
    std::condition_variable changed;
    std::map<std::string, double> numbers;     // "PROPERTY.ELEMENT" -> value (switches 1 on, 0 off)
    std::map<std::string, std::string> texts;  // "PROPERTY.ELEMENT" -> text
    std::map<std::string, int> reports;        // "PROPERTY" -> updates since its definition

protected:
    void newProperty(INDI::Property property) override { Take(property); }
    void updateProperty(INDI::Property property) override {
        if (property.getDeviceName() && std::string(property.getDeviceName()) == CIndiTestServer::kDevice) {
            // The inner block gives up the lock before Take, which locks the same mutex; a
            // std::mutex locked twice by one thread would deadlock.
            std::lock_guard<std::mutex> lock(mutex);
            ++reports[property.getName()];
        }
        Take(property);
    }

private:
    void Take(const INDI::Property& property) {
        // Properties of other devices are ignored, so the map keys need no device name.
        if (!property.getDeviceName() || std::string(property.getDeviceName()) != CIndiTestServer::kDevice)
            return;
        {
            std::lock_guard<std::mutex> lock(mutex);
            const std::string prefix = std::string(property.getName()) + ".";
            if (property.getType() == INDI_NUMBER) {
                for (const auto& w : INDI::PropertyNumber(property))
                    numbers[prefix + w.getName()] = w.getValue();
            } else if (property.getType() == INDI_TEXT) {
                for (const auto& w : INDI::PropertyText(property))
                    texts[prefix + w.getName()] = w.getText() ? w.getText() : "";
            } else if (property.getType() == INDI_SWITCH) {
                for (const auto& w : INDI::PropertySwitch(property))
                    numbers[prefix + w.getName()] = w.getState() == ISS_ON ? 1.0 : 0.0;
            }
        }
        // Notifies for other property types too, though they store no value, because WaitForReport
        // may be waiting for their count. The lock is already released here, so a woken thread can
        // take it at once.
        changed.notify_all();
    }
};

CIndiProbe::CIndiProbe() : m_Client(std::make_unique<CIndiProbeClient>()) {}

CIndiProbe::~CIndiProbe() {
    // Ends the connection while the client and its maps still exist, since callbacks write into
    // them.
    if (m_Client->isServerConnected()) m_Client->disconnectServer();
}

bool CIndiProbe::Connect(int port) {
    // Naming the device before connecting limits what the client asks the server for to that
    // device.
    m_Client->watchDevice(CIndiTestServer::kDevice);
    m_Client->setServer("127.0.0.1", static_cast<unsigned int>(port));
    m_Client->setConnectionTimeout(60, 0);
    return m_Client->connectServer();
}

bool CIndiProbe::WaitForNumber(const std::string& property, const std::string& element,
                               const std::function<bool(double)>& accept, int timeoutMs, double* last) {
    const std::string key = property + "." + element;
    std::unique_lock<std::mutex> lock(m_Client->mutex);
    // The condition is tested before the first wait, so a value that has already arrived succeeds
    // at once. accept runs with the mutex held and must not call back into the probe's waiting
    // methods.
    const bool ok = m_Client->changed.wait_for(lock, std::chrono::milliseconds(timeoutMs), [&] {
        const auto it = m_Client->numbers.find(key);
        return it != m_Client->numbers.end() && accept(it->second);
    });
    // Filled after a timeout too, so a failed test can show the value it was left with; if none
    // ever came, the caller's variable is unchanged.
    if (last && m_Client->numbers.count(key)) *last = m_Client->numbers[key];
    return ok;
}

bool CIndiProbe::WaitForText(const std::string& property, const std::string& element,
                             const std::function<bool(const std::string&)>& accept, int timeoutMs,
                             std::string* last) {
    const std::string key = property + "." + element;
    std::unique_lock<std::mutex> lock(m_Client->mutex);
    // Works as in WaitForNumber, on the text map; an element without text is stored as an empty
    // string and still reaches accept.
    const bool ok = m_Client->changed.wait_for(lock, std::chrono::milliseconds(timeoutMs), [&] {
        const auto it = m_Client->texts.find(key);
        return it != m_Client->texts.end() && accept(it->second);
    });
    if (last && m_Client->texts.count(key)) *last = m_Client->texts[key];
    return ok;
}

bool CIndiProbe::WaitForReport(const std::string& property, int timeoutMs) {
    std::unique_lock<std::mutex> lock(m_Client->mutex);
    // A definition alone does not count, only an update after it. The count is not reset here, so
    // after the first update later calls for that property return at once.
    return m_Client->changed.wait_for(lock, std::chrono::milliseconds(timeoutMs), [&] {
        const auto it = m_Client->reports.find(property);
        return it != m_Client->reports.end() && it->second > 0;
    });
}

void CIndiProbe::SendSwitch(const std::string& property, const std::string& element) {
    // Carries just the one element to switch on. Label and group stay empty because an INDI
    // command identifies its target by device, property and element names.
    INDI::PropertySwitch vector(1);
    vector.fill(CIndiTestServer::kDevice, property.c_str(), "", "", IP_RW, ISR_1OFMANY, 0, IPS_IDLE);
    vector[0].setName(element.c_str());
    vector[0].setState(ISS_ON);
    m_Client->sendNewSwitch(vector);
}

void CIndiProbe::SendNumbers(const std::string& property,
                             const std::vector<std::pair<std::string, double>>& values) {
    // All pairs travel in one vector, so values that belong together, such as both coordinates of
    // a target, reach the driver in a single command.
    INDI::PropertyNumber vector(values.size());
    vector.fill(CIndiTestServer::kDevice, property.c_str(), "", "", IP_RW, 0, IPS_IDLE);
    for (size_t i = 0; i < values.size(); ++i) {
        vector[i].setName(values[i].first.c_str());
        vector[i].setValue(values[i].second);
    }
    m_Client->sendNewNumber(vector);
}
