#include "DailyEvents.h"

#include "Format.h"
#include "ObserverDoc.h"
#include "SolarSystem.h"

#include <algorithm>
#include <cmath>

DailyEventTimes::DailyEventTimes() {
    std::fill(std::begin(rise), std::end(rise), kNoEvent);
    std::fill(std::begin(transit), std::end(transit), kNoEvent);
    std::fill(std::begin(set), std::end(set), kNoEvent);
}

DailyEventTimes ComputeDailyEventTimes(double jd, CObserverDoc& observer, CSolarSystem& solarSystem) {
    DailyEventTimes times;
    solarSystem.TwilightTimes(jd, observer, times.morning, times.evening);
    for (int body = 0; body < kBodyCount; ++body)
        solarSystem.RiseTransitSet(jd, observer, body, times.rise[body], times.set[body],
                                   times.transit[body]);
    return times;
}

std::vector<DailyEvent> CollectDailyEvents(const DailyEventTimes& times, bool showTwilight,
                                           bool showPlanets) {
    std::vector<DailyEvent> events;
    auto add = [&](int number, double t) {
        if (std::isfinite(t) && t >= 0 && t < 24) events.push_back({number, t});
    };
    add(0, times.rise[kBodySun]);
    add(2, times.set[kBodySun]);
    add(1, times.transit[kBodySun]);
    add(9, times.rise[kBodyMoon]);
    add(11, times.set[kBodyMoon]);
    add(10, times.transit[kBodyMoon]);
    if (showPlanets) {
        static const int planets[8] = {kBodyMercury, kBodyVenus,  kBodyMars,    kBodyJupiter,
                                       kBodySaturn,  kBodyUranus, kBodyNeptune, kBodyPluto};
        for (int i = 0; i < 8; ++i) {
            const int base = 12 + 3 * i;
            add(base, times.rise[planets[i]]);
            add(base + 2, times.set[planets[i]]);
            add(base + 1, times.transit[planets[i]]);
        }
    }
    if (showTwilight) {
        for (int k = 0; k < 3; ++k) {
            add(3 + k, times.morning[k]);
            add(6 + k, times.evening[k]);
        }
    }
    std::sort(events.begin(), events.end(),
              [](const DailyEvent& a, const DailyEvent& b) { return a.time < b.time; });
    return events;
}

std::string DailyEventText(int number) {
    static const char* const fixed[12] = {"Sunrise",
                                          "Sun transits the meridian",
                                          "Sunset",
                                          "Civil twilight begins",
                                          "Nautical twilight begins",
                                          "Astronomical twilight begins",
                                          "Civil twilight ends",
                                          "Nautical twilight ends",
                                          "Astronomical twilight ends",
                                          "Moonrise",
                                          "Moon transits the meridian",
                                          "Moonset"};
    static const char* const planets[8] = {"Mercury", "Venus",  "Mars",    "Jupiter",
                                           "Saturn",  "Uranus", "Neptune", "Pluto"};
    static const char* const verbs[3] = {" rises", " transits the meridian", " sets"};
    if (number >= 0 && number < 12) return fixed[number];
    if (number >= 12 && number < kDailyEventCount)
        return std::string(planets[(number - 12) / 3]) + verbs[(number - 12) % 3];
    return std::string();
}

std::string DailyEventTimeText(double t) {
    const double rounded = t + 0.008333333333333333;
    const int hour = static_cast<int>(rounded);
    const int minute = static_cast<int>((rounded - hour) * 60);
    return StrFormat("%02d:%02d", hour, minute);
}

double DailyEventJulianDate(double jd, double timeDifference, double t) {
    const double local = jd - timeDifference;
    const double whole = std::floor(local);
    const double midnight = (local - whole >= 0.5) ? whole + 0.5 : whole - 0.5;
    return midnight + t / 24.0 + timeDifference;
}
