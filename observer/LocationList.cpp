#include "LocationList.h"

#include "Utility.h"

#include <cmath>
#include <cstdlib>
#include <fstream>

namespace {

bool IsBlank(char c) {
    return c == ' ' || c == '\t';
}

// The next field of the line: skips blanks and tabs, then takes characters up to the next blank
// or tab (or the end). False when no characters are left.
bool NextField(std::string_view line, size_t& pos, std::string& field) {
    while (pos < line.size() && IsBlank(line[pos]))
        ++pos;
    const size_t start = pos;
    while (pos < line.size() && !IsBlank(line[pos]))
        ++pos;
    field.assign(line.substr(start, pos - start));
    return !field.empty();
}

bool ParseNumber(const std::string& text, double& value) {
    char* end = nullptr;
    value = std::strtod(text.c_str(), &end);
    return end != text.c_str() && *end == '\0' && std::isfinite(value);
}

// degrees * 360000, truncated toward zero; false when it does not fit an int32.
bool ScaleAngle(double degrees, int32_t& scaled) {
    const double v = std::trunc(degrees * 360000.0);
    if (v < -2147483648.0 || v > 2147483647.0) return false;
    scaled = static_cast<int32_t>(v);
    return true;
}

}  // namespace

bool ParseLocationLine(std::string_view line, std::string& name, LocationEntry& entry) {
    while (!line.empty() && (line.back() == '\n' || line.back() == '\r'))
        line.remove_suffix(1);
    size_t pos = 0;
    std::string field;
    double values[3];
    for (double& v : values) {
        if (!NextField(line, pos, field) || !ParseNumber(field, v)) return false;
    }
    // The name is the rest of the line after the separator that ends the zone, without the
    // blanks around it.
    size_t start = pos;
    while (start < line.size() && IsBlank(line[start]))
        ++start;
    size_t end = line.size();
    while (end > start && IsBlank(line[end - 1]))
        --end;
    if (start >= end) return false;
    if (std::fabs(values[2]) * 60.0 > 1.0e9) return false;  // minutes must fit an int
    LocationEntry e;
    if (!ScaleAngle(values[0], e.latitude) || !ScaleAngle(values[1], e.longitude)) return false;
    e.timeDifference = -NearestInt(values[2] * 60.0);
    name.assign(line.substr(start, end - start));
    entry = e;
    return true;
}

LocationList ReadLocationList(const std::string& path) {
    LocationList list;
    std::ifstream file(path, std::ios::binary);
    if (!file) return list;
    std::string line, name;
    while (std::getline(file, line)) {
        LocationEntry entry;
        if (!ParseLocationLine(line, name, entry)) continue;
        list.names.push_back(name);
        list.entries.push_back(entry);
    }
    return list;
}
