#include "FuzzSupport.h"

#include "MessageBox.h"

#include <algorithm>
#include <clocale>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <stdexcept>

namespace fs = std::filesystem;

namespace {

std::string g_scratch;
std::string g_dataRoot;

void RemoveScratchFolder() {
    std::error_code ec;
    if (!g_scratch.empty()) fs::remove_all(g_scratch, ec);
}

std::string DataPath(const char* relativePath) {
    std::string path = g_dataRoot + "/" + relativePath;
    std::replace(path.begin(), path.end(), '\\', '/');
    return path;
}

void WriteBytes(const std::string& path, std::span<const uint8_t> bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    if (!out) {
        std::fprintf(stderr, "cannot write %s\n", path.c_str());
        std::abort();
    }
}

}  // namespace

namespace fuzz {

void CheckFailed(const char* condition, const char* file, int line) {
    std::fprintf(stderr, "%s:%d: check failed: %s\n", file, line, condition);
    std::abort();
}

void InitEnvironment() {
    if (!g_scratch.empty()) return;
    std::string pattern = (fs::temp_directory_path() / "corvex-fuzz-XXXXXX").string();
    if (!mkdtemp(pattern.data())) throw std::runtime_error("cannot create the fuzzing folder");
    g_scratch = pattern;
    g_dataRoot = g_scratch + "/dataroot";
    for (const char* folder : {"/config", "/data", "/cache", "/dataroot", "/runtime"})
        fs::create_directories(g_scratch + folder);
    // The session's folder, closed to others as a session's is: without one Qt makes one in the
    // temporary folder, which would stay there.
    fs::permissions(g_scratch + "/runtime", fs::perms::owner_all, fs::perm_options::replace);
    setenv("XDG_RUNTIME_DIR", (g_scratch + "/runtime").c_str(), 1);
    setenv("XDG_CONFIG_HOME", (g_scratch + "/config").c_str(), 1);
    setenv("XDG_DATA_HOME", (g_scratch + "/data").c_str(), 1);
    setenv("XDG_CACHE_HOME", (g_scratch + "/cache").c_str(), 1);
    setenv("CORVEX_DATA_ROOT", g_dataRoot.c_str(), 1);
    setenv("LC_ALL", "C", 1);
    setenv("LANG", "C", 1);
    setenv("TZ", "UTC", 1);
    setenv("QT_QPA_PLATFORM", "offscreen", 1);
    setenv("QT_FONT_DPI", "96", 1);
    std::setlocale(LC_ALL, "C");
    SetMessageHandler([](const MessageRequest& request) { return SafeAnswer(request.buttons); });
    std::atexit(RemoveScratchFolder);
}

const std::string& ScratchFolder() {
    return g_scratch;
}

const std::string& DataRoot() {
    return g_dataRoot;
}

std::string WriteScratchFile(const std::string& name, std::span<const uint8_t> bytes) {
    const std::string path = g_scratch + "/" + name;
    WriteBytes(path, bytes);
    return path;
}

void WriteDataFile(const char* relativePath, std::span<const uint8_t> bytes) {
    const std::string path = DataPath(relativePath);
    fs::create_directories(fs::path(path).parent_path());
    WriteBytes(path, bytes);
}

void RemoveDataFile(const char* relativePath) {
    std::error_code ec;
    fs::remove(DataPath(relativePath), ec);
}

std::vector<std::span<const uint8_t>> SplitParts(const uint8_t* data, size_t size, size_t count) {
    std::vector<std::span<const uint8_t>> parts;
    const size_t separatorSize = std::strlen(kPartSeparator);
    const auto* separator = reinterpret_cast<const uint8_t*>(kPartSeparator);
    const uint8_t* begin = data;
    const uint8_t* end = data + size;
    while (parts.size() + 1 < count) {
        const uint8_t* at = std::search(begin, end, separator, separator + separatorSize);
        if (at == end) break;
        parts.emplace_back(begin, at);
        begin = at + separatorSize;
    }
    parts.emplace_back(begin, end);
    while (parts.size() < count)
        parts.emplace_back();
    return parts;
}

std::vector<uint8_t> JoinParts(const std::vector<std::vector<uint8_t>>& parts) {
    std::vector<uint8_t> out;
    const size_t separatorSize = std::strlen(kPartSeparator);
    for (size_t i = 0; i < parts.size(); ++i) {
        if (i > 0) out.insert(out.end(), kPartSeparator, kPartSeparator + separatorSize);
        out.insert(out.end(), parts[i].begin(), parts[i].end());
    }
    return out;
}

bool SetPart(FileMap& files, const std::string& key, std::span<const uint8_t> part, size_t entrySize,
             size_t entries) {
    struct Made {
        std::vector<uint8_t> part;
        size_t entrySize = 0, entries = 0;
    };
    // By set and key: a harness may keep several sets that hold files of the same name.
    static std::map<const FileMap*, std::map<std::string, Made>> made;
    std::map<std::string, Made>& madeHere = made[&files];
    auto found = madeHere.find(key);
    if (found == madeHere.end()) found = madeHere.emplace(key, Made{}).first;
    Made& last = found->second;
    const auto it = files.find(key);
    const bool same = it != files.end() && last.entrySize == entrySize && last.entries == entries &&
                      std::equal(part.begin(), part.end(), last.part.begin(), last.part.end());
    if (same) return false;
    // Into the buffers already there: they keep their capacity, so that from run to run a part
    // costs no allocation (and libFuzzer sees no memory kept by a run to check for leaks).
    last.part.assign(part.begin(), part.end());
    last.entrySize = entrySize;
    last.entries = entries;
    std::vector<uint8_t>& file = it != files.end() ? it->second : files[key];
    if (entries > 0)
        FillTable(part, entrySize, entries, file);
    else
        file.assign(part.begin(), part.end());
    return true;
}

void FillTable(std::span<const uint8_t> bytes, size_t entrySize, size_t entries,
               std::vector<uint8_t>& table) {
    const size_t whole = std::min(bytes.size() / entrySize, entries);
    table.resize(entrySize * entries);
    if (whole == 0) {
        std::fill(table.begin(), table.end(), uint8_t{0});
        return;
    }
    std::copy(bytes.begin(), bytes.begin() + static_cast<ptrdiff_t>(whole * entrySize), table.begin());
    // The last entry repeated: each copy doubles the run of copies made so far.
    const size_t last = (whole - 1) * entrySize;
    for (size_t done = whole * entrySize; done < table.size();) {
        const size_t n = std::min(done - last, table.size() - done);
        std::memcpy(table.data() + done, table.data() + last, n);
        done += n;
    }
}

}  // namespace fuzz
