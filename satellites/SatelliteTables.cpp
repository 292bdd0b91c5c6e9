/*
 * Turns computed satellite positions into what a viewer reads: table cells, time marks and pixels
 * of a small map. Julian dates come in as UT and become local by subtracting timeDifference;
 * angles arrive in radians, lengths in kilometres and speeds in km/s, and are converted only when
 * text is made. The pass table and the ground-track table share the unit factors, the month lookup
 * and the shadow text, so their cells agree. No function keeps results between calls, so they can
 * be called in any order.
 */
#include "SatelliteTables.h"

#include "Format.h"
#include "ObserverDoc.h"
#include "SatelliteConstants.h"

#include <cmath>
#include <cstdint>

namespace {

const char* const kDegree = "\xc2\xb0";  // the degree sign, UTF-8

// Local seconds counted from a midnight: whole seconds of the local time of a UT Julian date.
int64_t LocalSeconds(double jd, double timeDifference) {
    // Julian days begin at noon, so the half day moves the count to midnight and every multiple of
    // 86400 is a local midnight. Rounding absorbs the error of a Julian date held in a double,
    // some 0.04 ms.
    return static_cast<int64_t>(std::llround((jd - timeDifference + 0.5) * 86400.0));
}

int64_t FloorMod(int64_t a, int64_t b) {
    // The remainder takes the sign of a, so a negative one is lifted by b: -1 with b = 86400 gives
    // 86399. b must be positive.
    const int64_t r = a % b;
    return r < 0 ? r + b : r;
}

const std::string& Month(const MonthNames& months, int month) {
    static const std::string none;
    return month >= 1 && month <= 12 ? months[static_cast<size_t>(month - 1)] : none;
}

// Whole degrees, minutes and seconds of an absolute angle, each truncated.
std::string Dms(double radians, const char* format, char positive, char negative, bool zeroPositive) {
    // An angle of exactly 0 gets the positive letter only with zeroPositive, so longitude 0 reads
    // E and latitude 0 reads S.
    const bool isPositive = zeroPositive ? radians >= 0 : radians > 0;
    double deg = std::fabs(radians) / SatDegToRad;
    // Cutting off at each stage, instead of rounding, avoids a carry of 60 seconds into the
    // minutes: 12.3456 degrees gives 12, then 20.736 gives 20, then 44.16 gives 44.
    const int d = static_cast<int>(deg);
    deg = (deg - d) * 60.0;
    const int m = static_cast<int>(deg);
    const int s = static_cast<int>((deg - m) * 60.0);
    return StrFormat(format, d, kDegree, m, s, isPositive ? positive : negative);
}

}  // namespace

double DistanceFactor(int distanceUnit) {
    switch (distanceUnit) {
        case 1:
            return 0.6215;
        case 2:
            return 0.5397;
        default:
            return 1.0;
    }
}

double SpeedFactor(int speedUnit) {
    switch (speedUnit) {
        case 1:
            return 3600.0;
        case 2:
            return 0.6215;
        case 3:
            // Equal to 0.6215 x 3600, so miles per hour agree with miles per second.
            return 2237.4;
        default:
            return 1.0;
    }
}

std::string FormatSpeed(double kmPerSecond, int speedUnit) {
    const double v = kmPerSecond * SpeedFactor(speedUnit);
    // 7.5 km/s reads 27000 in unit 1 and 4.661 in unit 2.
    if (speedUnit == 1 || speedUnit == 3) return StrFormat("%1d", static_cast<int>(std::lround(v)));
    return StrFormat("%.3lf", v);
}

const char* EclipseText(int state) {
    return state == SatPenumbral ? "PEN" : state == SatUmbral ? "UMB" : "";
}

std::array<std::string, 6> PassTableCells(const SatellitePassRecord& position, double timeDifference,
                                          const MonthNames& months, int distanceUnit, int speedUnit) {
    int second, minute, hour, day, month, year;
    // The seconds of the local time, rounded, so that a position on a whole second shows it.
    const double local = static_cast<double>(LocalSeconds(position.time, timeDifference)) / 86400.0 - 0.5;
    // The added 1e-9 day, about 0.09 ms, puts the value just past the whole second. It exceeds the
    // spacing of doubles near today's Julian dates, so the division above cannot leave the time a
    // hair before the second.
    CObserverDoc::CalendarDate(local + 1e-9, second, minute, hour, day, month, year);
    std::array<std::string, 6> cells;
    cells[0] = StrFormat("%02d %s %4d %02d:%02d:%02d", day, Month(months, month).c_str(), year, hour, minute,
                         second);
    cells[1] = StrFormat("%4.1lf%s", position.altitude / SatDegToRad, kDegree);
    cells[2] = StrFormat("%5.1lf%s", position.azimuth / SatDegToRad, kDegree);
    cells[3] = StrFormat("%1d", static_cast<int>(std::lround(position.range * DistanceFactor(distanceUnit))));
    cells[4] = FormatSpeed(position.rangeRate, speedUnit);
    cells[5] = EclipseText(position.countOrState);
    return cells;
}

std::vector<size_t> PassSummaryRows(const SatellitePassList& list, size_t header) {
    std::vector<size_t> rows;
    if (header >= list.size() || list[header].countOrState >= 0) return rows;
    // A header holds minus the number of positions that follow it. Widening before the negation
    // keeps the most negative int from overflowing.
    const size_t n = static_cast<size_t>(-static_cast<int64_t>(list[header].countOrState));
    // A count reaching past the end of the list gives no rows. The subtraction cannot wrap,
    // because header is already known to be inside the list.
    if (n == 0 || n > list.size() - header - 1) return rows;
    const size_t first = header + 1, last = header + n;
    size_t highest = first;
    for (size_t i = first; i <= last; ++i)
        if (list[i].altitude > list[highest].altitude) highest = i;
    rows.push_back(first);
    // With a header at 4 holding -5 the positions are 5 to 9; a maximum at 7 gives 5, 7, 9, and a
    // maximum at 9 gives 5, 9. A single position is listed once.
    if (highest != first && highest != last) rows.push_back(highest);
    if (n > 1) rows.push_back(last);
    return rows;
}

std::array<std::string, 6> GroundTrackCells(const GroundTrackPoint& point, double timeDifference,
                                            const MonthNames& months, int distanceUnit, int speedUnit) {
    int second, minute, hour, day, month, year;
    // Half a minute is added because the seconds are dropped: 12:34:40 shows as 12:35, and
    // 23:59:40 shows as 00:00 with the next day's date.
    CObserverDoc::CalendarDate(point.time - timeDifference + 30.0 / 86400.0, second, minute, hour, day, month,
                               year);
    std::array<std::string, 6> cells;
    cells[0] = StrFormat("%02d %s %4d %02d:%02d", day, Month(months, month).c_str(), year, hour, minute);
    cells[1] = Dms(point.latitude, "%02d%s%02d'%02d\"%c", 'N', 'S', false);
    cells[2] = Dms(point.longitude, "%03d%s%02d'%02d\"%c", 'E', 'W', true);
    cells[3] = StrFormat("%7.1lf", point.height * DistanceFactor(distanceUnit));
    cells[4] = FormatSpeed(point.speed, speedUnit);
    cells[5] = EclipseText(point.eclipse);
    return cells;
}

std::string LocalDateText(double jd, double timeDifference, const MonthNames& months) {
    int second, minute, hour, day, month, year;
    CObserverDoc::CalendarDate(jd - timeDifference, second, minute, hour, day, month, year);
    return StrFormat("%d %s %d", day, Month(months, month).c_str(), year);
}

std::vector<TimeMark> PassTimeMarks(const std::vector<double>& jds, double timeDifference, int interval) {
    std::vector<TimeMark> marks;
    if (interval <= 0 || jds.empty() || jds.front() < 0) return marks;
    const int64_t first = LocalSeconds(jds.front(), timeDifference);
    const int64_t ofDay = FloorMod(first, 86400);
    int64_t next = first;
    // With an interval of 60 seconds and a first point at 10:00:07, 53 seconds are added and the
    // first mark time is 10:01:00. The count runs on across midnight; just the label is reduced to
    // a time of day.
    if (ofDay % interval != 0) next += interval - ofDay % interval;
    for (size_t i = 0; i < jds.size(); ++i) {
        if (jds[i] < 0) continue;
        const int64_t s = LocalSeconds(jds[i], timeDifference);
        // The first point at or after the mark time takes the mark and is labelled with its own
        // time, so sparse points can give labels off the interval.
        if (s < next) continue;
        const int64_t day = FloorMod(s, 86400);
        const int h = static_cast<int>(day / 3600), m = static_cast<int>(day / 60 % 60),
                  sec = static_cast<int>(day % 60);
        marks.push_back(
            {i, sec == 0 ? StrFormat("%02d:%02d", h, m) : StrFormat("%02d:%02d:%02d", h, m, sec)});
        // The next mark time after this point: after a stretch off the chart the marks go on at
        // the interval's times instead of falling on every point until they catch up.
        next += interval * ((s - next) / interval + 1);
    }
    return marks;
}

std::vector<TimeMark> GroundTrackTimeMarks(const std::vector<GroundTrackPoint>& points, double timeDifference,
                                           int interval) {
    std::vector<TimeMark> marks;
    if (interval <= 0 || points.empty()) return marks;
    const auto minuteOf = [&](double jd) {
        const double local = jd - timeDifference + 0.5;
        // From 23:59:30 on the rounding gives 1440, which is the next day's minute 0.
        int m = static_cast<int>(std::lround((local - std::floor(local)) * 1440.0));
        return m >= 1440 ? 0 : m;
    };
    int next = minuteOf(points.front().time);
    int previous = next;
    bool wait = false;
    for (size_t i = 0; i < points.size(); ++i) {
        const int m = minuteOf(points[i].time);
        // A drop in the minute of the day means local midnight has passed, which ends the wait.
        if (m < previous) wait = false;
        previous = m;
        if (wait || m < next) continue;
        marks.push_back({i, StrFormat("%02d:%02d", m / 60, m % 60)});
        next += interval;
        // After a mark at 23:45 with an interval of 30, next becomes 15. Without the wait, 23:46
        // would already count as later than 00:15 and be marked.
        if (next >= 1440) {
            next -= 1440;
            wait = true;
        }
    }
    return marks;
}

double WorldMapB(const WorldMapFrame& frame, double longitude) {
    // fmod keeps the sign of its argument, hence the two corrections: longitude -170 with centre
    // 170 degrees gives -340, then 20, so the point lies just right of the centre across the date
    // line.
    double b = std::fmod(longitude - frame.centre, SatTwoPi);
    if (b < 0) b += SatTwoPi;
    if (b > SatPi) b -= SatTwoPi;
    return b;
}

void WorldMapXY(const WorldMapFrame& frame, double longitude, double latitude, int& x, int& y) {
    const double b = WorldMapB(frame, longitude);
    // sx and sy are half the map's width and height: b = pi falls on cx + sx and the north pole on
    // cy - sy, as pixel rows grow downwards. Casting to int cuts towards the centre on either
    // side.
    x = frame.cx + static_cast<int>(b / SatPi * frame.sx);
    y = frame.cy - static_cast<int>(std::sin(latitude) * frame.sy);
}

// The centre snaps to the nearest multiple of 30 degrees before it turns: 350 degrees with +1 goes
// to 12, then 13, and comes out as 30 degrees. A direction of 0 turns like +1.
double TurnWorldMap(double centre, int direction) {
    // In whole twelfths of a turn, so that twelve turns come back exactly to the start.
    const long steps = std::lround(centre / (SatPi / 6.0)) + (direction < 0 ? -1 : 1);
    // The second remainder lifts negative steps: from 0 with direction -1 the step is -1, which
    // becomes 11, or 330 degrees.
    return static_cast<double>(((steps % 12) + 12) % 12) * (SatPi / 6.0);
}
