// A read-only memory mapping of a whole file (large catalogues stay mapped while in use).
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>

class CMappedFile {
public:
    CMappedFile() = default;
    ~CMappedFile() { Close(); }
    CMappedFile(const CMappedFile&) = delete;
    CMappedFile& operator=(const CMappedFile&) = delete;
    CMappedFile(CMappedFile&& other) noexcept;
    CMappedFile& operator=(CMappedFile&& other) noexcept;

    // Maps the file read-only; false when it cannot be opened or mapped. An empty file maps to
    // an empty span.
    bool Open(const std::string& path);
    void Close();
    bool IsOpen() const { return m_open; }
    const uint8_t* Data() const { return m_data; }
    size_t Size() const { return m_size; }
    std::span<const uint8_t> Bytes() const { return {m_data, m_size}; }
    const std::string& Path() const { return m_path; }

private:
    const uint8_t* m_data = nullptr;
    size_t m_size = 0;
    bool m_open = false;
    std::string m_path;
};
