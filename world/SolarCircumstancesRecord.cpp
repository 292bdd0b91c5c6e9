#include "SolarCircumstancesRecord.h"

#include "EclipseReports.h"
#include "Format.h"
#include "MoonPhases.h"
#include "ObserverDoc.h"
#include "SolarEclipse.h"
#include "WorldDoc.h"

#include <cmath>

namespace {
constexpr double kRadToDeg = 57.29577951308232;
}  // namespace

SolarCircumstancesRecord MakeSolarCircumstancesRecord(const CSolarEclipse& eclipse, CObserverDoc& observer,
                                                      char type,
                                                      const SolarEclipseLocalCircumstances& result) {
    SolarCircumstancesRecord r;
    const double epochUT = eclipse.m_T0 - eclipse.m_DeltaT / 86400.0;
    int second = 0, minute = 0, hour = 0, day = 0, month = 0, year = 0;
    CObserverDoc::CalendarDate(epochUT, second, minute, hour, day, month, year);
    r.heading = StrFormat("%s solar eclipse --- %s", EclipseTypeWord(type),
                          EclipseDateText(year, month, day).c_str());
    r.visible = result.visible != 0;
    r.total = result.total != 0;
    r.annular = result.annular != 0;
    r.magnitude = result.magnitude;
    r.ratio = result.ratio;
    const bool central = r.total || r.annular;
    const double localEpoch = epochUT - observer.TimeDifference();
    for (int i = 0; i < 5; ++i) {
        r.present[i] = i != kSolarC2 && i != kSolarC3 ? true : central;
        r.time[i] = EclipseLocalTimeText(localEpoch + result.time[i] / 24.0);
        r.positionAngle[i] = result.positionAngle[i] * kRadToDeg;
        r.sunAltitude[i] = result.sunAltitude[i] * kRadToDeg;
    }
    r.durationSeconds = central ? (result.time[kSolarC3] - result.time[kSolarC2]) * 3600.0 : 0.0;
    r.latitude = observer.m_Latitude / 360000.0;
    r.longitude = observer.m_Longitude / 360000.0;
    r.height = observer.m_Height;
    r.timeDifference = observer.TimeDifferenceMin();
    return r;
}

std::vector<std::string> SolarCircumstancesLines(const SolarCircumstancesRecord& r) {
    std::vector<std::string> lines;
    lines.push_back(r.heading);
    lines.push_back(StrFormat("Latitude: %.4f  Longitude: %.4f  Height: %d m  Time difference: %d min",
                              r.latitude, r.longitude, r.height, r.timeDifference));
    if (!r.visible) {
        lines.push_back("No eclipse occurs here.");
        return lines;
    }
    const char* kind = r.total ? "total" : r.annular ? "annular" : "partial";
    if (r.total || r.annular) {
        const int minutes = static_cast<int>(r.durationSeconds / 60.0);
        lines.push_back(StrFormat("The eclipse here is %s: %dm %.1fs.", kind, minutes,
                                  r.durationSeconds - minutes * 60.0));
    } else {
        lines.push_back(StrFormat("The eclipse here is %s.", kind));
    }
    static constexpr const char* kNames[5] = {"Maximum eclipse", "Partial phase begins",
                                              "Central phase begins", "Central phase ends",
                                              "Partial phase ends"};
    for (int i : {kSolarC1, kSolarC2, kSolarMaximum, kSolarC3, kSolarC4}) {
        if (!r.present[i]) continue;
        lines.push_back(StrFormat("%s: %s  position angle %.1f\xb0  Sun's altitude %.1f\xb0", kNames[i],
                                  r.time[i].c_str(), r.positionAngle[i], r.sunAltitude[i]));
    }
    lines.push_back(StrFormat("Magnitude %.3f, Moon/Sun size ratio %.3f", r.magnitude, r.ratio));
    return lines;
}
