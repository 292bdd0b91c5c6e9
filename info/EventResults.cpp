/*
 * Turns the results of an event search into text, for display and for a saved data table.
 * ResultColumnFlags decides from the event type and the chosen objects which columns make sense,
 * and DisplayedColumnKinds turns those flags into the ordered list of column kinds that the
 * header, cell and table functions work from. Every cell goes through EventCellText, whose forFile
 * switch selects the file's encoding and month names. Sorting first computes an order of positions
 * and then moves the events to match it. EventTableText formats all cells before it writes
 * anything, because the column widths stand in the table's head.
 */
#include "EventResults.h"

#include "BinaryWriter.h"
#include "CellText.h"
#include "Codec.h"
#include "Format.h"
#include "MoonPhases.h"
#include "ObserverDoc.h"
#include "SolarSystem.h"

#include <strings.h>
#include <algorithm>
#include <cmath>
#include <numeric>

#ifndef CORVEX_WEB_ADDRESS
// Applies only when the build defines no address of its own; TableSourceLine puts it in the head
// of each table.
#define CORVEX_WEB_ADDRESS "https://www.corvex.example/"
#endif

namespace {

constexpr double kArcsecPerRad = 206264.80624709636;
constexpr double kDegPerRad = 57.29577951308232;
// The screen takes UTF-8, where the sign is two bytes; the table file takes code page 1252, where
// it is one, so that there a byte count is also a count of character places.
constexpr const char* kDegreeUtf8 = "\xc2\xb0";
constexpr const char* kDegree1252 = "\xb0";
// Half a minute (days): a date is shown to the nearest minute, as the Moon phases window shows a
// phase, so that one event reads the same in both.
constexpr double kHalfMinuteDays = 30.0 / 86400;

// The kind is tested with the index, since an index identifies a body only within its own kind of
// object.
bool IsPlanet(const CEventSearch& s, int slot, int body) {
    return s.ObjectKind[slot] == kSearchPlanet && s.ObjectIndex[slot] == body;
}

}  // namespace

// File dates use these fixed names, while the display takes MonthAbbreviationText. A month outside
// 1..12 is pulled to the nearest end, so 0 gives JAN and 13 gives DEC.
const char* EnglishMonthAbbreviation(int month) {
    static const char* const names[12] = {"JAN", "FEB", "MAR", "APR", "MAY", "JUN",
                                          "JUL", "AUG", "SEP", "OCT", "NOV", "DEC"};
    return names[std::clamp(month, 1, 12) - 1];
}

// Starts from the defaults of the type's entry in EventTypeTable and then corrects them for the
// objects chosen. A type outside the table is clamped to its first or last entry.
EventColumnFlags ResultColumnFlags(const CEventSearch& s) {
    const int type = std::clamp(s.EventType, 0, kEventTypeCount - 1);
    const EventTypeEntry& entry = EventTypeTable[type];
    EventColumnFlags f;
    f.separation = entry.separation;
    f.distance = entry.distance;
    f.description = entry.description;
    f.elongation = entry.elongation;
    f.declination = entry.declination;
    // Slot order counts: the inner planet must be in the first slot and the Sun in the second.
    const bool innerAndSun =
        (IsPlanet(s, 0, kBodyMercury) || IsPlanet(s, 0, kBodyVenus)) && IsPlanet(s, 1, kBodySun);
    // With the Sun in the pair, the first body's elongation is either zero or the same angle as
    // the pair's separation, so the column would tell nothing new.
    const bool eitherSun = IsPlanet(s, 0, kBodySun) || IsPlanet(s, 1, kBodySun);
    switch (type) {
        case 0:
        case 1:
        case 2:
            if (innerAndSun) f.description = true;
            if (eitherSun) f.elongation = false;
            break;
        case 3:
        case 8:
            // Only the first slot is looked at, because these two types measure the distance
            // between the Earth and that one object.
            if (IsPlanet(s, 0, kBodySun)) f.elongation = false;
            break;
        case 6:
            if (innerAndSun) f.description = true;
            break;
        case 9:
        case 10:
            // Quadratures of the Moon with the Sun are its quarters, so here the description is
            // worth a column.
            if (IsPlanet(s, 0, kBodyMoon) && IsPlanet(s, 1, kBodySun)) f.description = true;
            break;
        case 14:
            f.decSeconds = true;
            break;
        default:
            break;
    }
    // The Moon's distance is shown in km. A type that takes no object must not be swayed by
    // whatever the first slot holds, hence the test of the object count.
    f.distanceKm = f.distance && entry.objects >= 1 && IsPlanet(s, 0, kBodyMoon);
    return f;
}

// The date is always present and always first, which the DATE line in EventTableText counts on.
// The order of display is set here and differs from the numbering of the kinds: the description
// comes last.
std::vector<int> DisplayedColumnKinds(const EventColumnFlags& f) {
    std::vector<int> kinds{kEventColDate};
    if (f.separation) kinds.push_back(kEventColSeparation);
    if (f.distance) kinds.push_back(f.distanceKm ? kEventColDistanceKm : kEventColDistanceAU);
    if (f.declination) kinds.push_back(f.decSeconds ? kEventColDecSeconds : kEventColDec);
    if (f.elongation) kinds.push_back(kEventColElongation);
    if (f.description) kinds.push_back(kEventColDescription);
    return kinds;
}

const char* EventColumnHeader(int kind) {
    // Indexed by column kind, so the entries must keep the order of those constants; the two
    // declination kinds share one heading.
    static const char* const headers[kEventColumnKinds] = {
        "Date (UT)", "Separation", "Distance (AU)", "Distance (km)", "Description", "El", "Dec", "Dec"};
    return kind >= 0 && kind < kEventColumnKinds ? headers[kind] : "";
}

// The case numbers are positions in EventTypeTable and must change with it. Types about one object
// use only the first name, types 7 and 11 use neither, and an unknown type gives an empty title.
std::string EventResultsTitle(int type, const std::string& a, const std::string& b) {
    const std::string pair = a + " and " + b;
    switch (type) {
        case 0:
            return "Conjunction in longitude " + pair;
        case 1:
            return "Conjunction in RA " + pair;
        case 2:
            return "Minimum separation " + pair;
        case 3:
            return "Minimum distance between the Earth and " + a;
        case 4:
            return "Opposition in longitude " + pair;
        case 5:
            return "Opposition in RA " + pair;
        case 6:
            return "Maximum separation " + pair;
        case 7:
            return "Equinoxes and solstices";
        case 8:
            return "Maximum distance between the Earth and " + a;
        case 9:
            return "Quadrature in longitude " + pair;
        case 10:
            return "Quadrature in RA " + pair;
        case 11:
            return "Moon phases";
        case 12:
            return "Stationary point " + a + " in longitude";
        case 13:
            return "Stationary point " + a + " in RA";
        case 14:
            return "Declination extremes " + a;
        case 15:
            return "Perihelion and aphelion " + a;
        default:
            return std::string();
    }
}

std::string EventCellText(int kind, const AstroEvent& e, CObserverDoc& observer, bool forFile) {
    const char* degree = forFile ? kDegree1252 : kDegreeUtf8;
    // The forms of the columns' printf formats, built piece by piece: a results page of many
    // events formats every cell again at each sort.
    std::string text;
    switch (kind) {
        case kEventColDate: {  // "%5d %s %02d %02d:%02d"
            // Subtracting Delta T, given in seconds, takes the event from dynamical time to UT.
            // The added half minute makes the dropped seconds round the minute: 12:34:40 becomes
            // 12:35:10 and shows 12:35. As it is added before the calendar split, 23:59:45 carries
            // properly into 00:00 of the next day.
            const double ut = e.JD - observer.DeltaT(e.JD) / 86400.0 + kHalfMinuteDays;
            int second, minute, hour, day, month, year;
            CObserverDoc::CalendarDate(ut, second, minute, hour, day, month, year);
            AppendInteger(text, year, 5);
            text += ' ';
            text += forFile ? std::string(EnglishMonthAbbreviation(month)) : MonthAbbreviationText(month);
            text += ' ';
            AppendInteger(text, day, 2, true);
            text += ' ';
            AppendInteger(text, hour, 2, true);
            text += ':';
            AppendInteger(text, minute, 2, true);
            return text;
        }
        case kEventColSeparation: {  // "%2lld%s%02lld' %02lld\""
            // Rounding once to whole arcseconds before splitting keeps 60 out of the minutes and
            // seconds: 1.99999 degrees is 7199.964 arcseconds, rounds to 7200 and shows 2 degrees
            // 00' 00".
            const long long s = std::llround(e.separation * kArcsecPerRad);
            AppendInteger(text, s / 3600, 2);
            text += degree;
            AppendInteger(text, (s / 60) % 60, 2, true);
            text += "' ";
            AppendInteger(text, s % 60, 2, true);
            text += '"';
            return text;
        }
        case kEventColDistanceAU:
            AppendFixed(text, e.distance, 4);
            return text;
        case kEventColDistanceKm:
            AppendFixed(text, e.distance, 0);
            return text;
        case kEventColDescription:
            return e.description;
        case kEventColElongation:
            AppendFixed(text, e.elongation * kDegPerRad, 1);
            text += degree;
            return text;
        case kEventColDec:
        case kEventColDecSeconds: {  // "%c%02lld%s%02lld'" and "... %02lld\""
            const long long s = std::llround(e.declination * kArcsecPerRad);
            // The sign is written apart and the magnitude split, or a value between 0 and -1
            // degree would lose its minus: -0.5 degrees gives -1800, shown as -00 degrees 30'. A
            // value that rounds to zero gets a plus.
            const long long a = std::llabs(s);
            text += s >= 0 ? '+' : '-';
            AppendInteger(text, a / 3600, 2, true);
            text += degree;
            AppendInteger(text, (a / 60) % 60, 2, true);
            text += '\'';
            if (kind == kEventColDecSeconds) {
                text += ' ';
                AppendInteger(text, a % 60, 2, true);
                text += '"';
            }
            return text;
        }
        default:
            return text;
    }
}

// Returns positions: entry i is the index of the event that belongs at place i. A negative
// direction sorts downwards, anything else upwards.
std::vector<uint32_t> EventSortOrder(const std::vector<AstroEvent>& events, int kind, int direction) {
    const int d = direction < 0 ? -1 : 1;
    std::vector<uint32_t> order(events.size());
    std::iota(order.begin(), order.end(), 0u);
    // The positions are sorted, not the events: std::sort makes the same comparisons and moves
    // whatever it moves, so equal keys end in the order sorting the events themselves gives.
    if (kind == kEventColDescription) {
        // Descriptions compare without regard to case. Both directions use a strict comparison, as
        // std::sort requires; negating the upward one would make equal texts each precede the
        // other.
        std::sort(order.begin(), order.end(), [&](uint32_t a, uint32_t b) {
            const int c = strcasecmp(events[a].description.c_str(), events[b].description.c_str());
            return d > 0 ? c < 0 : c > 0;
        });
        return order;
    }
    auto key = [kind](const AstroEvent& e) {
        switch (kind) {
            case kEventColSeparation:
                return e.separation;
            case kEventColDistanceAU:
            case kEventColDistanceKm:
                return e.distance;
            case kEventColElongation:
                return e.elongation;
            case kEventColDec:
            case kEventColDecSeconds:
                // Negated so that the upward direction lists +23 degrees (key -23) before -23
                // degrees (key 23).
                return -e.declination;  // north first
            default:
                return e.JD;
        }
    };
    // Each key is worked out once, so the comparisons only read numbers.
    std::vector<double> keys(events.size());
    for (size_t i = 0; i < events.size(); ++i)
        keys[i] = key(events[i]);
    std::sort(order.begin(), order.end(),
              [&](uint32_t a, uint32_t b) { return d > 0 ? keys[a] < keys[b] : keys[b] < keys[a]; });
    return order;
}

// The order must be a permutation, as EventSortOrder returns, or a cycle might never come back to
// its start. With events A B C and order 2, 0, 1, A is set aside, C moves to place 0, B to place 2
// and A into place 1, giving C A B.
void ReorderEvents(std::vector<AstroEvent>& events, const std::vector<uint32_t>& order) {
    // In place, cycle by cycle: a sorted copy of many events would be megabytes of fresh memory.
    std::vector<bool> placed(events.size());
    for (size_t start = 0; start < events.size() && start < order.size(); ++start) {
        // Already filled as part of an earlier cycle; moving it again would undo that.
        if (placed[start]) continue;
        AstroEvent first = std::move(events[start]);
        size_t at = start;
        // Each place is filled from the one its order entry names, which leaves that one free to
        // be filled next. An event already in its place skips the loop and is simply put back.
        while (order[at] != start) {
            events[at] = std::move(events[order[at]]);
            placed[at] = true;
            at = order[at];
        }
        events[at] = std::move(first);
        placed[at] = true;
    }
}

void SortEvents(std::vector<AstroEvent>& events, int kind, int direction) {
    ReorderEvents(events, EventSortOrder(events, kind, direction));
}

std::string TableSourceLine() {
    return std::string("SOURCE Computed by Corvex Pro. See ") + CORVEX_WEB_ADDRESS + " for details";
}

bool SaveTableText(const std::string& path, const std::string& text, FileSaveError* error) {
    return SaveFileAtomically(path, std::string_view(text), error);
}

std::string TableCreateFailureMessage(const std::string& path) {
    return StrFormat("Unable to create data table file\n\"%s\"", path.c_str());
}

namespace {

// Each string becomes one COLHELP line of the table, an empty one a bare COLHELP. The type matters
// only for the distance in AU, which for perihelion and aphelion is measured from the Sun.
std::vector<std::string> ColumnHelp(int kind, int type) {
    switch (kind) {
        case kEventColDate:
            return {"The date and time at which the event occurs. ", "This is always in UTC."};
        case kEventColSeparation:
            return {"The angular separation of the two bodies", "at the time of the event."};
        case kEventColDistanceAU:
            if (type == 15)
                return {"The distance between the body and the Sun",
                        "at the time of perihelion or aphelion, measured in AU."};
            return {"The geometric distance between the body and the Earth",
                    "at the time of the event, measured in AU.", "",
                    "For events involving two bodies, the distance is that of", "the first body."};
        case kEventColDistanceKm:
            return {"The distance between the centres of the Earth and", "Moon, in km."};
        case kEventColDescription:
            return {"Additional information about the event."};
        case kEventColElongation:
            return {"The angular separation of the body from the Sun", "at the time of the event.", "",
                    "For events involving two bodies, the elongation is", "that of the first body."};
        default:
            return {"The declination of the body", "at the time of the event.", "",
                    "For events involving two bodies, the declination is", "that of the first body."};
    }
}

}  // namespace

// Builds the whole file in memory: the head with one COLUMN entry per kind, then one fixed-width
// line per event. Without events the head stands alone.
std::string EventTableText(const std::string& titleUtf8, int type, const std::vector<int>& kinds,
                           const std::vector<AstroEvent>& events, CObserverDoc& observer) {
    std::vector<std::vector<std::string>> cells(events.size());
    std::vector<int> widths;
    for (int kind : kinds)
        widths.push_back(static_cast<int>(std::string(EventColumnHeader(kind)).size()));
    for (size_t r = 0; r < events.size(); ++r) {
        for (size_t c = 0; c < kinds.size(); ++c) {
            cells[r].push_back(EventCellText(kinds[c], events[r], observer, true));
            // A column is as wide as its longest cell or its heading, whichever is longer, so no
            // cell can run into the next column.
            widths[c] = std::max(widths[c], static_cast<int>(cells[r].back().size()));
        }
    }
    std::string out = "TABLE\nTITLE " + Utf8ToCp1252(titleUtf8) + "\n" + TableSourceLine() + "\n;\n";
    std::vector<int> starts;
    int start = 0;
    for (size_t c = 0; c < kinds.size(); ++c) {
        starts.push_back(start);
        // Positions are counted from 1 in the file and from 0 in starts. A date 18 wide followed
        // by a separation 10 wide gives columns at 1 and 21, and the next would start at 33.
        out += StrFormat("COLUMN %1d %1d %s\n", start + 1, widths[c], EventColumnHeader(kinds[c]));
        for (const std::string& help : ColumnHelp(kinds[c], type))
            out += help.empty() ? std::string("COLHELP\n") : "COLHELP " + help + "\n";
        out += ";\n";
        start += widths[c] + 2;
    }
    // This pattern describes the date as EventCellText writes it for a file, with a five-place
    // year and a three-letter month; the two must change together.
    out += "DATE 1 YYYYY MMM DD hh:mm\nTIMEBASE UT\n;\nEND\n";
    // Takes off the gap after the last column: 32 becomes 30 in the example above. With no columns
    // the test keeps the subtraction from going below zero and turning into a huge size.
    const size_t lineLength = start >= 2 ? static_cast<size_t>(start - 2) : 0;
    for (const auto& row : cells) {
        // Cells overwrite blanks of equal length, so the line keeps its length and short cells
        // stay padded on the right.
        std::string line(lineLength, ' ');
        for (size_t c = 0; c < row.size(); ++c)
            line.replace(static_cast<size_t>(starts[c]), row[c].size(), row[c]);
        out += line + "\n";
    }
    return out;
}
