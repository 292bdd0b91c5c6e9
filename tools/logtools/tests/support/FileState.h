// Test support: a file's bytes and modification time, to show that something left it alone.
#pragma once

#include <sys/stat.h>

#include <cstdint>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

struct FileState {
    bool exists = false;
    std::vector<uint8_t> bytes;
    int64_t modifiedNs = 0;

    static FileState Of(const std::string& path) {
        FileState state;
        struct stat info {};
        if (stat(path.c_str(), &info) != 0) return state;
        state.exists = true;
        state.modifiedNs = static_cast<int64_t>(info.st_mtim.tv_sec) * 1000000000 + info.st_mtim.tv_nsec;
        std::ifstream in(path, std::ios::binary);
        state.bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
        return state;
    }
    bool operator==(const FileState&) const = default;
};
