#include "DatabaseReasons.h"

#include "DatabaseFile.h"

#include <cerrno>
#include <cstring>
#include <vector>

std::string WhyDatabaseDidNotLoad(const std::string& path, const char* database) {
    if (path.empty()) return std::strerror(ENOENT);
    // The file read again as the load reads it, for the system's reason.
    std::vector<uint8_t> bytes;
    int error = 0;
    if (!ReadDatabaseFile(path, bytes, &error))
        return error == EINVAL ? std::string("It is not a file.") : std::string(std::strerror(error));
    return std::string("The file is not ") + database + ", or it is damaged.";
}
