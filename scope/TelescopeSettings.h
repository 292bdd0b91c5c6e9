// Where the telescope is found: the INDI server's host and port and the device it offers.
//
// Kept in the profile section "Telescope" (keys "Host", "Port", "Device"). An empty device name
// means the first telescope the server offers.
#pragma once

#include <string>

struct TelescopeSettings {
    std::string host = "localhost";
    int port = 7624;  // the INDI protocol's registered port
    std::string device;
};

// The settings of the profile; missing or impossible values give the defaults.
TelescopeSettings LoadTelescopeSettings();
// False when the profile could not be written.
bool SaveTelescopeSettings(const TelescopeSettings& settings);
// True for the names of this computer's own loopback interface ("localhost", 127.x.x.x, "::1"):
// traffic to them never leaves the computer.
bool IsLoopbackHost(const std::string& host);
