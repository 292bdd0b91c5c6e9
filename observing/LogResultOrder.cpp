/*
 * Turns rows of observation results into an order for one column. SortLogResults rearranges
 * indices and leaves the records alone; CompareLogResults looks up both records and picks the
 * date, name or type comparison. Names are first taken apart into keys, so that numbers compare by
 * value, with raw bytes deciding what remains.
 */
#include "LogResultOrder.h"

#include "ObjectTypes.h"
#include "ObservingLog.h"

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <string>

namespace {

std::string_view NameOf(const ObservationRecord& record) {
    return std::string_view(record.name, strnlen(record.name, sizeof record.name));
}

}  // namespace

int CompareObservationDates(double a, double b) {
    const bool nanA = std::isnan(a), nanB = std::isnan(b);
    // NaN compares false with everything, so without this step it would equal every date and break
    // the ordering std::stable_sort requires.
    if (nanA || nanB) return nanA == nanB ? 0 : (nanA ? 1 : -1);
    if (b > a) return 1;
    if (a > b) return -1;
    return 0;
}

namespace {

int Sign(int v) {
    return (v > 0) - (v < 0);
}

int CompareBytes(std::string_view a, std::string_view b) {
    const int c = std::memcmp(a.data(), b.data(), std::min(a.size(), b.size()));
    // memcmp promises only a sign, so the result is cut to -1, 0 or 1, which SortLogResults can
    // negate without overflow.
    if (c != 0) return Sign(c);
    return a.size() == b.size() ? 0 : (a.size() < b.size() ? -1 : 1);
}

// A name taken apart for the catalogue order.
struct NameKey {
    std::string_view prefix;
    int group = 0;     // 0 below the numbered names, 1 numbered, 2 above them
    long number = -1;  // the integer value of the rest; -1 with no rest
};

NameKey MakeNameKey(std::string_view name) {
    NameKey key;
    const size_t split = name.find_first_of(" \t");
    key.prefix = name.substr(0, split);
    if (split == std::string_view::npos) return key;
    const std::string rest(name.substr(split + 1));
    if (rest.empty()) return key;
    errno = 0;
    const long value = std::strtol(rest.c_str(), nullptr, 10);
    key.number = errno == ERANGE ? LONG_MAX : value;
    // The groups keep the order transitive when numbers and text mix: "NGC 7" is in group 1, "NGC
    // -5" in 0 because '-' is below '1', and "NGC A" in 2.
    if (key.number > 0)
        key.group = 1;
    else
        key.group = CompareBytes(rest, "1") < 0 ? 0 : 2;
    return key;
}

}  // namespace

int CompareObservationNames(std::string_view a, std::string_view b) {
    if (a.empty() || b.empty()) return a.empty() == b.empty() ? 0 : (a.empty() ? -1 : 1);
    const NameKey ka = MakeNameKey(a), kb = MakeNameKey(b);
    if (const int c = CompareBytes(ka.prefix, kb.prefix); c != 0) return c;
    if (ka.group != kb.group) return ka.group < kb.group ? -1 : 1;
    if (ka.group == 1 && ka.number != kb.number) return ka.number < kb.number ? -1 : 1;
    // "M 031" and "M 31" both give 31, and the whole names then put "M 031" first.
    return CompareBytes(a, b);
}

int CompareTypeNames(std::string_view a, std::string_view b) {
    return CompareBytes(a, b);
}

int CompareLogResults(const CObservingLog& log, int indexA, int indexB, int column) {
    const std::vector<ObservationRecord>& records = log.GetObservations().records;
    const ObservationRecord& a = records[static_cast<size_t>(indexA)];
    const ObservationRecord& b = records[static_cast<size_t>(indexB)];
    switch (column) {
        case kResultDate:
            return CompareObservationDates(a.julianDate, b.julianDate);
        case kResultName:
            return CompareObservationNames(NameOf(a), NameOf(b));
        default:
            return CompareTypeNames(ObjectTypeName(a.type), ObjectTypeName(b.type));
    }
}

void SortLogResults(const CObservingLog& log, std::vector<int>& indices, int column, int direction) {
    const int sign = direction < 0 ? -1 : 1;
    std::stable_sort(indices.begin(), indices.end(), [&log, column, sign](int a, int b) {
        // Multiplying by the sign, instead of reversing the sorted list, leaves equal entries in
        // their incoming order for direction -1 too.
        return sign * CompareLogResults(log, a, b, column) < 0;
    });
}
