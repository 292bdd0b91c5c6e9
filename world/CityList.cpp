/*
 * Turns the city text into records and keeps each file's records in a cache for the whole process.
 * LoadCityFile stats the path on every call and compares size and time of change with the stored
 * ones; when they differ it reads the file again and hands each line to ParseCityLine, which takes
 * four numbers through ReadNumber and the name by column. A mutex guards the cache for the length
 * of a call, reading included.
 */
#include "CityList.h"

#include <sys/stat.h>
#include <charconv>
#include <cmath>
#include <fstream>
#include <map>
#include <mutex>

namespace {
constexpr size_t kNameColumn = 21;

bool IsSpace(char c) {
    return c == ' ' || c == '\t' || c == '\v' || c == '\f' || c == '\r' || c == '\n';
}

// A number after optional white space, as scanf's %lf and %d read them (C locale).
template <class T>
bool ReadNumber(const char*& p, const char* end, T& value) {
    while (p < end && IsSpace(*p))
        ++p;
    // from_chars skips no white space and rejects a leading plus sign, so both are stepped over
    // here.
    if (p < end && *p == '+') ++p;
    const auto [next, error] = std::from_chars(p, end, value);
    if (error != std::errc()) return false;
    p = next;
    return true;
}

struct CachedFile {
    off_t size = -1;
    long long mtimeNs = -1;
    std::vector<CityRecord> cities;
};
}  // namespace

bool ParseCityLine(std::string_view line, CityRecord& city) {
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    if (line.empty() || line.front() == ';') return false;
    const char* p = line.data();
    const char* end = p + line.size();
    // Filled on the side, so the caller's record stays untouched when the line is rejected.
    CityRecord c;
    if (!ReadNumber(p, end, c.latitude) || !ReadNumber(p, end, c.longitude) ||
        !ReadNumber(p, end, c.cityClass) || !ReadNumber(p, end, c.fourth))
        return false;
    // from_chars also accepts "nan" and "inf", and a NaN would pass both range comparisons.
    if (!std::isfinite(c.latitude) || !std::isfinite(c.longitude) || std::fabs(c.latitude) > 90.0 ||
        std::fabs(c.longitude) > 360.0)
        return false;
    if (line.size() > kNameColumn) c.name.assign(line.substr(kNameColumn));
    city = std::move(c);
    return true;
}

const std::vector<CityRecord>& LoadCityFile(const std::string& path) {
    static std::mutex mutex;
    static std::map<std::string, CachedFile> cache;
    static const std::vector<CityRecord> none;
    std::lock_guard<std::mutex> lock(mutex);
    struct stat st {};
    if (path.empty() || ::stat(path.c_str(), &st) != 0) {
        cache.erase(path);
        return none;
    }
    const long long mtimeNs = static_cast<long long>(st.st_mtim.tv_sec) * 1000000000LL + st.st_mtim.tv_nsec;
    CachedFile& entry = cache[path];
    // A new entry has size -1, which no existing file reports, so its first use goes on to the
    // parse.
    if (entry.size == st.st_size && entry.mtimeNs == mtimeNs) return entry.cities;
    entry = CachedFile{};
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        cache.erase(path);
        return none;
    }
    std::string line;
    CityRecord city;
    while (std::getline(in, line))
        if (ParseCityLine(line, city)) entry.cities.push_back(city);
    // These stamps were taken before the reading, so a change made during it shows up at the next
    // call.
    entry.size = st.st_size;
    entry.mtimeNs = mtimeNs;
    return entry.cities;
}
