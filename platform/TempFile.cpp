#include "TempFile.h"

#include <QDir>

#include <unistd.h>

#include <cstdlib>

std::string TempFolder() {
    return QDir::tempPath().toStdString();
}

std::string MakeTempFile(const std::string& prefix, const std::string& suffix, const std::string& folder) {
    // mkstemps replaces exactly the six X before the suffix, so a prefix that itself ends in 'X'
    // ("CVX") keeps its letters.
    std::string pattern = (folder.empty() ? TempFolder() : folder) + '/' + prefix + "XXXXXX" + suffix;
    const int fd = ::mkstemps(pattern.data(), static_cast<int>(suffix.size()));
    if (fd < 0) return std::string();
    ::close(fd);
    return pattern;
}
