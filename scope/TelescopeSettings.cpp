/*
 * Reads and writes the three connection values in the profile, and decides from a host's spelling
 * alone, with no name lookup, whether it means this computer. Loading starts from default settings
 * and replaces the host and port only with usable values, so the result has a nonempty host and a
 * port from 1 to 65535. Saving writes what it is given without those checks.
 */
#include "TelescopeSettings.h"

#include "Profile.h"

#include <algorithm>
#include <cctype>

namespace {

constexpr const char* kSection = "Telescope";

std::string Trimmed(const std::string& text) {
    const auto first = text.find_first_not_of(" \t");
    if (first == std::string::npos) return std::string();
    const auto last = text.find_last_not_of(" \t");
    return text.substr(first, last - first + 1);
}

// "127.a.b.c" with three more decimal parts of at most three digits each, every part 0..255.
bool IsLoopbackIPv4(const std::string& host) {
    if (host.rfind("127.", 0) != 0) return false;
    int parts = 0;
    size_t i = 0;
    while (i <= host.size()) {
        const size_t dot = std::min(host.find('.', i), host.size());
        const std::string part = host.substr(i, dot - i);
        if (part.empty() || part.size() > 3 ||
            !std::all_of(part.begin(), part.end(), [](unsigned char c) { return std::isdigit(c); }) ||
            std::stoi(part) > 255)
            return false;
        ++parts;
        i = dot + 1;
    }
    return parts == 4;
}

}  // namespace

TelescopeSettings LoadTelescopeSettings() {
    TelescopeSettings settings;
    const std::string host = Trimmed(GetProfileString(kSection, "Host", settings.host));
    if (!host.empty()) settings.host = host;
    const int port = GetProfileInt(kSection, "Port", settings.port);
    if (port >= 1 && port <= 65535) settings.port = port;
    settings.device = Trimmed(GetProfileString(kSection, "Device", std::string()));
    return settings;
}

bool SaveTelescopeSettings(const TelescopeSettings& settings) {
    bool ok = WriteProfileString(kSection, "Host", settings.host);
    // The write stands before && ok so that it still runs when an earlier one has failed.
    ok = WriteProfileInt(kSection, "Port", settings.port) && ok;
    ok = WriteProfileString(kSection, "Device", settings.device) && ok;
    return ok;
}

bool IsLoopbackHost(const std::string& name) {
    std::string host = Trimmed(name);
    std::transform(host.begin(), host.end(), host.begin(), [](unsigned char c) { return std::tolower(c); });
    if (host.size() > 2 && host.front() == '[' && host.back() == ']') host = host.substr(1, host.size() - 2);
    return host == "localhost" || host == "localhost." || host == "::1" || host == "0:0:0:0:0:0:0:1" ||
           IsLoopbackIPv4(host);
}
