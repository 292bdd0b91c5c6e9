// Local HTTP and FTP servers for the download tests (DownloadTestServers.py beside this file),
// started once per test program on 127.0.0.1 with ports the system picks, serving a scratch folder
// the tests fill, and stopped when the program ends.
#pragma once

#include "TestEnvironment.h"

#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>

#include <cstdlib>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>

#include <gtest/gtest.h>

class CDownloadTestServers {
public:
    // Debian's interpreter first: the FTP server comes from its python3-pyftpdlib.
    static std::string Python() {
        if (QFileInfo::exists("/usr/bin/python3")) return "/usr/bin/python3";
        return QStandardPaths::findExecutable("python3").toStdString();
    }

    // Starts the servers for root; false with the reason when they do not come up.
    bool Start(const std::string& root, std::string& error) {
        m_Root = root;
        m_Process = std::make_unique<QProcess>();
        m_Process->setProcessChannelMode(QProcess::SeparateChannels);
        m_Process->start(QString::fromStdString(Python()),
                         {QString::fromStdString(SourceRoot() + "/app/tests/DownloadTestServers.py"),
                          QString::fromStdString(root)});
        if (!m_Process->waitForStarted(60000)) {
            error = "the server script did not start";
            return false;
        }
        std::string line;
        while (line.find('\n') == std::string::npos) {
            if (!m_Process->waitForReadyRead(60000)) {
                error = "the servers did not report their ports: " +
                        m_Process->readAllStandardError().toStdString();
                return false;
            }
            line += m_Process->readAllStandardOutput().toStdString();
        }
        std::istringstream in(line);
        std::string word;
        in >> word >> m_Http >> m_Ftp >> m_FtpLogin;
        if (word != "PORTS" || !m_Http || !m_Ftp || !m_FtpLogin) {
            error = "unexpected answer from the servers: " + line;
            return false;
        }
        return true;
    }

    void Stop() {
        if (!m_Process) return;
        m_Process->closeWriteChannel();
        if (!m_Process->waitForFinished(10000)) {
            m_Process->kill();
            m_Process->waitForFinished(10000);
        }
        m_Process.reset();
    }

    ~CDownloadTestServers() { Stop(); }

    std::string Http(const std::string& path) const { return Address("http", m_Http, path); }
    std::string Ftp(const std::string& path) const { return Address("ftp", m_Ftp, path); }
    std::string FtpLogin(const std::string& path) const { return Address("ftp", m_FtpLogin, path); }
    const std::string& Root() const { return m_Root; }

    // Writes a file the servers serve.
    void Serve(const std::string& name, const std::string& bytes) const {
        std::ofstream(m_Root + "/" + name, std::ios::binary) << bytes;
    }

private:
    static std::string Address(const char* scheme, int port, const std::string& path) {
        return std::string(scheme) + "://127.0.0.1:" + std::to_string(port) + path;
    }

    std::unique_ptr<QProcess> m_Process;
    std::string m_Root;
    int m_Http = 0, m_Ftp = 0, m_FtpLogin = 0;
};

// One set of servers for the whole test program, started by the first test that needs them.
struct SharedServers {
    std::unique_ptr<CDownloadTestServers> servers;
    std::string error;
    bool tried = false;
};

inline SharedServers& TheSharedServers() {
    static SharedServers shared;
    return shared;
}

// The shared servers; null with skipReason set when there is no python3 at all, null with error
// set when they did not start.
inline CDownloadTestServers* SharedDownloadServers(std::string& skipReason, std::string& error) {
    if (CDownloadTestServers::Python().empty()) {
        skipReason =
            "python3 is not installed: the download tests need it for their local HTTP and FTP servers";
        return nullptr;
    }
    SharedServers& shared = TheSharedServers();
    if (!shared.tried) {
        shared.tried = true;
        // A proxy of the machine the tests run on must not stand between them and 127.0.0.1.
        setenv("no_proxy", "127.0.0.1,localhost", 1);
        setenv("NO_PROXY", "127.0.0.1,localhost", 1);
        shared.servers = std::make_unique<CDownloadTestServers>();
        if (!shared.servers->Start(MakeScratchFolder("served"), shared.error)) shared.servers.reset();
    }
    error = shared.error;
    return shared.servers.get();
}

// Stops the servers when the test program ends (while the application object still exists).
class DownloadServersEnvironment : public ::testing::Environment {
public:
    void TearDown() override { TheSharedServers().servers.reset(); }
};

// In a test body: the shared servers, or a skip (no python3) or a failure (servers did not start).
#define DOWNLOAD_SERVERS(var)                                                            \
    std::string var##SkipReason, var##Error;                                             \
    CDownloadTestServers* var##Ptr = SharedDownloadServers(var##SkipReason, var##Error); \
    if (!var##SkipReason.empty()) GTEST_SKIP() << var##SkipReason;                       \
    ASSERT_NE(var##Ptr, nullptr) << var##Error;                                          \
    CDownloadTestServers& var = *var##Ptr
