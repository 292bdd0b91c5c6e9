// Test support: an INDI server with the telescope simulator, on 127.0.0.1 and a free port, started
// and stopped by one test within bounded times; and a probe, a second INDI client that reads what
// the simulated mount itself reports and can act on it as another program would.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

class QProcess;

class CIndiTestServer {
public:
    // The simulated mount's device name.
    static constexpr const char* kDevice = "Telescope Simulator";
    // Why the server cannot run here: "" when indiserver and the simulator are installed.
    static std::string MissingReason();

    CIndiTestServer();
    ~CIndiTestServer();
    CIndiTestServer(const CIndiTestServer&) = delete;
    CIndiTestServer& operator=(const CIndiTestServer&) = delete;

    // Starts the server and waits until it takes connections; false when that failed in time.
    // The driver keeps its configuration and park files in a scratch folder (its HOME).
    bool Start();
    // Stops the server (and with it the driver); waits a bounded time, then kills.
    void Stop();
    // Kills the server at once (SIGKILL), as a crash or a user's kill would end it.
    void Kill();
    bool Running() const;
    int Port() const { return m_Port; }

private:
    std::unique_ptr<QProcess> m_Process;
    int m_Port = 0;
};

class CIndiProbeClient;

class CIndiProbe {
public:
    CIndiProbe();
    ~CIndiProbe();
    CIndiProbe(const CIndiProbe&) = delete;
    CIndiProbe& operator=(const CIndiProbe&) = delete;

    bool Connect(int port);
    // Waits until the device's element has a value for which `accept` holds (a switch counts 1 when
    // on, 0 when off); the value last seen goes to `last`. False when the time ran out.
    bool WaitForNumber(const std::string& property, const std::string& element,
                       const std::function<bool(double)>& accept, int timeoutMs, double* last = nullptr);
    bool WaitForText(const std::string& property, const std::string& element,
                     const std::function<bool(const std::string&)>& accept, int timeoutMs,
                     std::string* last = nullptr);
    // Waits until the device has reported the property at least once since defining it: the first
    // report carries the device's own reading, where the definition may still hold placeholders.
    bool WaitForReport(const std::string& property, int timeoutMs);
    // Turns one element of a switch vector of the device on, as another client would.
    void SendSwitch(const std::string& property, const std::string& element);
    void SendNumbers(const std::string& property, const std::vector<std::pair<std::string, double>>& values);

private:
    std::unique_ptr<CIndiProbeClient> m_Client;
};
