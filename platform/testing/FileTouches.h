// What other programs do to a user's file behind the program's back: a backup or sync program
// touching it (new times, the same bytes), or a writer that rewrites it in place and leaves its
// times as they were (as a file system that keeps times to two seconds or coarser shows a rewrite
// made in the moment of a read).
#pragma once

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <ctime>
#include <string>
#include <string_view>

// Sets the file's times an hour ahead; its bytes stay. False when the system refuses.
inline bool TouchLater(const std::string& file) {
    const struct timespec later[2] = {{::time(nullptr) + 3600, 0}, {::time(nullptr) + 3600, 0}};
    return ::utimensat(AT_FDCWD, file.c_str(), later, 0) == 0;
}

// Writes bytes over the start of the file, where it stands (the same file, the same size when
// they are no longer than it), then sets its times back to what they were. False when any step
// fails.
inline bool RewriteInPlaceKeepingTimes(const std::string& file, std::string_view bytes) {
    struct stat before {};
    if (::stat(file.c_str(), &before) != 0) return false;
    const int fd = ::open(file.c_str(), O_WRONLY | O_CLOEXEC);
    if (fd < 0) return false;
    const bool written = ::pwrite(fd, bytes.data(), bytes.size(), 0) == static_cast<ssize_t>(bytes.size());
    ::close(fd);
    const struct timespec times[2] = {before.st_atim, before.st_mtim};
    return written && ::utimensat(AT_FDCWD, file.c_str(), times, 0) == 0;
}
