/*
 * Maps a regular file whole into memory for reading, one mapping per object. Opening or moving
 * into an object first drops the mapping it had, so pointers taken from it earlier end there.
 */
#include "MappedFile.h"

#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <utility>

CMappedFile::CMappedFile(CMappedFile&& other) noexcept {
    *this = std::move(other);
}

CMappedFile& CMappedFile::operator=(CMappedFile&& other) noexcept {
    if (this != &other) {
        Close();
        // The mapping itself stays where it is, so pointers into it remain good; other is left
        // closed.
        m_data = std::exchange(other.m_data, nullptr);
        m_size = std::exchange(other.m_size, 0);
        m_open = std::exchange(other.m_open, false);
        m_path = std::move(other.m_path);
    }
    return *this;
}

bool CMappedFile::Open(const std::string& path) {
    Close();
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return false;
    struct stat st {};
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        ::close(fd);
        return false;
    }
    const size_t size = static_cast<size_t>(st.st_size);
    // mmap refuses a length of zero, so an empty file opens with a null pointer and size 0.
    if (size > 0) {
        void* p = ::mmap(nullptr, size, PROT_READ, MAP_PRIVATE, fd, 0);
        if (p == MAP_FAILED) {
            ::close(fd);
            return false;
        }
        m_data = static_cast<const uint8_t*>(p);
    }
    ::close(fd);
    m_size = size;
    m_open = true;
    m_path = path;
    return true;
}

void CMappedFile::Close() {
    // munmap needs the mapped length, so m_size is reset only afterwards.
    if (m_data) ::munmap(const_cast<uint8_t*>(m_data), m_size);
    m_data = nullptr;
    m_size = 0;
    m_open = false;
    m_path.clear();
}
