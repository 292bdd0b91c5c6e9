/*
 * Finds the events of Jupiter's four satellites and the transits of the Great Red Spot over a
 * number of days, and turns them into titles, time texts and a fixed-width table file. Search
 * converts the start day to dynamical time, then samples a CJupiterStateSource at fixed steps and
 * refines each change it sees between two samples. Events keep dynamical time; TimeText converts
 * back to the chosen time base only for output. The satellite pass runs before the red spot pass,
 * so the combined list is not in time order until SortJupiterEvents is applied.
 */
#include "JupiterEvents.h"

#include "Codec.h"
#include "EventResults.h"
#include "Format.h"
#include "MoonPhases.h"
#include "ObserverDoc.h"
#include "Profile.h"
#include "SolarSystem.h"

#include <strings.h>
#include <algorithm>
#include <array>
#include <cmath>

namespace {

constexpr const char* kSection = "JupEvents";
constexpr double kSatelliteStep = 0.003472222222222222;     // 5 minutes
// Four halvings bring a 5-minute step below this width: 150, 75, 37.5, then 18.75 seconds.
constexpr double kBisectionWidth = 0.00034722222222222224;  // 30 seconds
constexpr double kRedSpotStep = 0.16666666666666666;        // 4 hours
constexpr double kHalfMinute = 0.00034722222222222224;

// Separate bits, so one satellite can be in several states at once.
constexpr int32_t kTransit = 1, kOccultation = 2, kShadow = 4, kEclipse = 8;

// Either cause counts as hidden. A satellite that passes from eclipse straight into occultation
// stays hidden throughout and gives no event in between.
bool Hidden(int32_t flags) {
    return (flags & (kOccultation | kEclipse)) != 0;
}

// Whether the state that a change of `type` concerns holds in flags: for a beginning, that it has
// begun; for an end, that it has ended.
bool ChangeDone(int type, int32_t flags) {
    // Types 4 and 6 share a test, as do 5 and 7 in the default branch: the cause of the hiding is
    // settled before the bisection, which only needs the moment of the change.
    switch (type) {
        case 0:
            return (flags & kTransit) != 0;
        case 1:
            return (flags & kTransit) == 0;
        case 2:
            return (flags & kShadow) != 0;
        case 3:
            return (flags & kShadow) == 0;
        case 4:
        case 6:
            return Hidden(flags);
        default:
            return !Hidden(flags);
    }
}

// Progress marks every length/100 days.
class CMarks {
public:
    CMarks(double jd0, int days, CJupiterProgress* progress)
        : m_JD0(jd0), m_Step(days / 100.0), m_Progress(progress) {}
    // Reports a position only when a new mark is reached, so it can be called for every sample.
    // The step test keeps a period of zero days from dividing by zero.
    void At(double t) {
        if (!m_Progress || !(m_Step > 0)) return;
        const double k = std::floor((t - m_JD0) / m_Step);
        if (k > m_Last) {
            m_Last = k;
            // The last sample may lie past the end of the period. In a one-day red spot search it
            // can be 4 hours over, which would give mark 116 without the clamp.
            m_Progress->SetPosition(static_cast<int>(std::clamp(k, 0.0, 100.0)));
        }
    }

private:
    double m_JD0, m_Step;
    CJupiterProgress* m_Progress;
    double m_Last = 0;
};

}  // namespace

// The computation leaves its result in the solar system object, so the flags are copied out to let
// the caller keep one sample while taking the next.
void CSolarSystemJupiterSource::Flags(double jd, int32_t flags[4]) {
    m_SolarSystem.ComputeJupiterMoons(m_Observer, jd);
    for (int i = 0; i < 4; ++i)
        flags[i] = m_SolarSystem.m_Jupiter.flags[i];
}

double CSolarSystemJupiterSource::RedSpotMeridian(double jd) {
    return m_SolarSystem.JupiterCentralMeridian2(m_Observer, jd);
}

// A length out of range moves to the nearest limit, while an unknown time base falls back to LMT.
// The start date is not among the stored settings.
CJupiterEventSearch::CJupiterEventSearch() {
    CalcLength = std::clamp(GetProfileInt(kSection, "CalcLength", 7), 1, 999);
    TimeBase = GetProfileInt(kSection, "TimeBase", kJupiterLMT);
    if (TimeBase < kJupiterLMT || TimeBase > kJupiterTDT) TimeBase = kJupiterLMT;
    EventSat = GetProfileInt(kSection, "EventSat", 1) != 0;
    EventGRS = GetProfileInt(kSection, "EventGRS", 0) != 0;
}

void CJupiterEventSearch::SaveSettings() const {
    WriteProfileInt(kSection, "CalcLength", CalcLength);
    WriteProfileInt(kSection, "TimeBase", TimeBase);
    WriteProfileInt(kSection, "EventSat", EventSat ? 1 : 0);
    WriteProfileInt(kSection, "EventGRS", EventGRS ? 1 : 0);
}

double CJupiterEventSearch::StartJulianDate(CObserverDoc& observer) const {
    double jd = CObserverDoc::JulianDate(Year, Month, Day);
    if (TimeBase == kJupiterLMT) jd += observer.TimeDifference();
    if (TimeBase != kJupiterTDT) jd += observer.DeltaT(jd) / 86400.0;
    return jd;
}

void CJupiterEventSearch::Search(CObserverDoc& observer, CJupiterStateSource& source,
                                 CJupiterProgress* progress) {
    Events.clear();
    Title.clear();
    StartJD = StartJulianDate(observer);
    if (EventSat) SearchSatellites(StartJD, CalcLength, source, progress);
    if (EventGRS) SearchRedSpot(StartJD, CalcLength, source, progress);
}

void CJupiterEventSearch::SearchSatellites(double jd0, int days, CJupiterStateSource& source,
                                           CJupiterProgress* progress) {
    if (progress) {
        progress->SetPhase(0);
        progress->SetPosition(0);
        progress->SetCount(0);
    }
    int found = 0;
    int32_t previous[4], current[4], probe[4];
    // The state at the start is the baseline, so a transit already under way then gives no
    // "begins" event, only its end.
    source.Flags(jd0, previous);
    CMarks marks(jd0, days, progress);
    for (long long k = 1;; ++k) {
        // Computed from the step number rather than by repeated addition, so rounding errors do
        // not build up over a long period.
        const double t = jd0 + k * kSatelliteStep;
        // The last sample may lie up to one step past the end, as the period's end is tested
        // before stepping.
        if (t - kSatelliteStep > jd0 + days) break;
        marks.At(t);
        source.Flags(t, current);
        for (int i = 0; i < 4; ++i) {
            const int32_t prev = previous[i], cur = current[i];
            // Beginning and end of the same state exclude each other, so at most three entries are
            // filled for one satellite in one step.
            int changes[6];
            int n = 0;
            if ((cur & kTransit) && !(prev & kTransit)) changes[n++] = 0;
            if ((prev & kTransit) && !(cur & kTransit)) changes[n++] = 1;
            if ((cur & kShadow) && !(prev & kShadow)) changes[n++] = 2;
            if ((prev & kShadow) && !(cur & kShadow)) changes[n++] = 3;
            // When both bits are set, occultation takes precedence over eclipse. The reappearance
            // below reads the earlier flags, since the current ones no longer hold the cause.
            if (!Hidden(prev) && Hidden(cur)) changes[n++] = (cur & kOccultation) ? 4 : 6;
            if (Hidden(prev) && !Hidden(cur)) changes[n++] = (prev & kOccultation) ? 5 : 7;
            for (int c = 0; c < n; ++c) {
                // The change is not yet done at lo and is done at hi, and each probe keeps it so.
                // The time stored is the last probe, which is one end of the final interval and so
                // within its width of the change.
                double lo = t - kSatelliteStep, hi = t, mid = t;
                for (int guard = 0; hi - lo > kBisectionWidth && guard < 64; ++guard) {
                    mid = (lo + hi) / 2;
                    source.Flags(mid, probe);
                    if (ChangeDone(changes[c], probe[i]))
                        hi = mid;
                    else
                        lo = mid;
                }
                Events.push_back({mid, static_cast<int16_t>(i), static_cast<int16_t>(changes[c])});
                if (progress) progress->SetCount(++found);
            }
        }
        // Done after all four satellites are compared, so that each is checked against the same
        // earlier sample.
        std::copy(current, current + 4, previous);
    }
}

void CJupiterEventSearch::SearchRedSpot(double jd0, int days, CJupiterStateSource& source,
                                        CJupiterProgress* progress) {
    if (progress) {
        progress->SetPhase(1);
        progress->SetPosition(0);
        progress->SetCount(0);
    }
    int found = 0;
    double previous = source.RedSpotMeridian(jd0);
    CMarks marks(jd0, days, progress);
    for (long long k = 1;; ++k) {
        const double t = jd0 + k * kRedSpotStep;
        if (t - kRedSpotStep > jd0 + days) break;
        marks.At(t);
        const double d = source.RedSpotMeridian(t);
        // Only a rise through zero counts; a jump from positive to negative, as when an angle
        // wraps, does not. The test also makes d - previous positive, so the division below is
        // never by zero.
        if (std::isfinite(previous) && std::isfinite(d) && previous < 0 && d >= 0) {
            // Linear interpolation between the samples: with -100 before and 50 now, the zero lies
            // two thirds into the step, 2 h 40 min after the earlier sample.
            const double T = t - kRedSpotStep - previous / (d - previous) * kRedSpotStep;
            // Satellite -1 is shown as "n/a", and 8 is the red spot's entry in JupiterEventName.
            Events.push_back({T, -1, 8});
            if (progress) progress->SetCount(++found);
        }
        previous = d;
    }
}

std::string CJupiterEventSearch::DefaultTitle() const {
    auto day = [](double jd) {
        int second, minute, hour, d, m, y;
        CObserverDoc::CalendarDate(jd, second, minute, hour, d, m, y);
        // Year 0 is 1 BC, so a year of -4 is written as 5 BC.
        return StrFormat("%02d %s %4d%s%s", d, MonthAbbreviationText(m).c_str(), y <= 0 ? 1 - y : y,
                         y <= 0 ? " " : "", y <= 0 ? "BC" : "");
    };
    const double first = CObserverDoc::JulianDate(Year, Month, Day);
    // Seven days from the 1st end on the 7th: adding 6.0001 lands just after that day begins, so a
    // tiny rounding error cannot fall back to the 6th.
    return "Jupiter satellite events " + day(first) + " to " + day(first + CalcLength - 0.9999);
}

std::string CJupiterEventSearch::TimeText(double jd, CObserverDoc& observer, bool forFile) const {
    double t = jd;
    if (TimeBase == kJupiterLMT) t -= observer.TimeDifference();
    if (TimeBase != kJupiterTDT) t -= observer.DeltaT(jd) / 86400.0;
    // The seconds are cut off below, so half a minute is added to round: 12:34:40 becomes 12:35:10
    // and shows as 12:35.
    t += kHalfMinute;
    int second, minute, hour, day, month, year;
    CObserverDoc::CalendarDate(t, second, minute, hour, day, month, year);
    // The file form keeps English months and a signed year in five places, to match the DATE
    // pattern that TableText writes.
    if (forFile)
        return StrFormat("%5d %s %02d %02d:%02d", year, EnglishMonthAbbreviation(month), day, hour, minute);
    return StrFormat("%4d%s%s %s %02d %02d:%02d", year <= 0 ? 1 - year : year, year <= 0 ? " " : "",
                     year <= 0 ? "BC" : "", MonthAbbreviationText(month).c_str(), day, hour, minute);
}

std::string CJupiterEventSearch::TimeHeader() const {
    static const char* const bases[3] = {"(LMT)", "(UT)", "(TDT)"};
    return std::string("Time") + bases[std::clamp(TimeBase, 0, 2)];
}

// Works in two passes: the first formats every cell and finds the column widths, the second places
// the cells. With 18-character times, the columns start at offsets 0, 20 and 25, and the header
// lines give them counted from 1, as 1, 21 and 26.
std::string CJupiterEventSearch::TableText(const std::string& titleUtf8,
                                           const std::vector<JupiterEvent>& events,
                                           CObserverDoc& observer) const {
    const std::string headers[3] = {TimeHeader(), "Sat", "Event"};
    int widths[3] = {static_cast<int>(headers[0].size()), 3, 5};
    std::vector<std::array<std::string, 3>> rows;
    for (const JupiterEvent& e : events) {
        rows.push_back(
            {TimeText(e.JD, observer, true), JupiterSatelliteText(e.satellite), JupiterEventName(e.type)});
        for (int c = 0; c < 3; ++c)
            widths[c] = std::max(widths[c], static_cast<int>(rows.back()[c].size()));
    }
    static const char* const help[3] = {"COLHELP The date and time at which the event occurs.",
                                        "COLHELP The satellite involved in the event, if appropriate.",
                                        "COLHELP Description of the event."};
    std::string out = "TABLE\nTITLE " + Utf8ToCp1252(titleUtf8) + "\n" + TableSourceLine() + "\n;\n";
    int starts[3];
    int start = 0;
    for (int c = 0; c < 3; ++c) {
        starts[c] = start;
        out += StrFormat("COLUMN %1d %1d %s\n", start + 1, widths[c], headers[c].c_str());
        out += std::string(help[c]) + "\n;\n";
        start += widths[c] + 2;
    }
    static const char* const bases[3] = {"LMT", "UT", "TDT"};
    out += std::string("DATE 1 YYYYY MMM DD hh:mm\nTIMEBASE ") + bases[std::clamp(TimeBase, 0, 2)] +
           "\nOBJECT JUPITER\nEND\n";
    const size_t length = static_cast<size_t>(starts[2] + widths[2]);
    for (const auto& row : rows) {
        std::string line(length, ' ');
        for (int c = 0; c < 3; ++c)
            line.replace(static_cast<size_t>(starts[c]), row[c].size(), row[c]);
        out += line + "\n";
    }
    return out;
}

// The index is the type number that the searches store, so the order of the names must follow
// those numbers.
const char* JupiterEventName(int type) {
    static const char* const names[9] = {"Transit begins",
                                         "Transit ends",
                                         "Shadow transit begins",
                                         "Shadow transit ends",
                                         "Occultation: disappearance",
                                         "Occultation: reappearance",
                                         "Eclipse: disappearance",
                                         "Eclipse: reappearance",
                                         "Great Red Spot transit"};
    return type >= 0 && type < 9 ? names[type] : "";
}

const char* JupiterSatelliteText(int satellite) {
    static const char* const numerals[4] = {"I", "II", "III", "IV"};
    return satellite >= 0 && satellite < 4 ? numerals[satellite] : "n/a";
}

// Column 2 sorts by the displayed name, not the type number, and any column other than 1 and 2
// sorts by time. Equal events compare as not less in either direction, as std::sort requires, but
// their order among themselves is not fixed.
void SortJupiterEvents(std::vector<JupiterEvent>& events, int column, int direction) {
    const int d = direction < 0 ? -1 : 1;
    std::sort(events.begin(), events.end(), [&](const JupiterEvent& a, const JupiterEvent& b) {
        int c = 0;
        if (column == 1)
            c = (a.satellite > b.satellite) - (a.satellite < b.satellite);
        else if (column == 2)
            c = strcasecmp(JupiterEventName(a.type), JupiterEventName(b.type));
        else
            c = (a.JD > b.JD) - (a.JD < b.JD);
        return d * c < 0;
    });
}
