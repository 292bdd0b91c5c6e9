/*
 * Turns the result of the solar eclipse engine into display values: instants in hours from the
 * epoch become local time texts, radians become degrees, and the observer's stored units become
 * degrees. It calculates no eclipse itself, so the elements and the local result must be ready
 * beforehand.
 */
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
    // TimeDifference is what local time needs to reach UT, so it is subtracted here, in days.
    const double localEpoch = epochUT - observer.TimeDifference();
    for (int i = 0; i < 5; ++i) {
        // Second and third contact exist only in a central eclipse. Their texts are filled in
        // regardless, so check present before using them.
        r.present[i] = i != kSolarC2 && i != kSolarC3 ? true : central;
        r.time[i] = EclipseLocalTimeText(localEpoch + result.time[i] / 24.0);
        r.positionAngle[i] = result.positionAngle[i] * kRadToDeg;
        r.sunAltitude[i] = result.sunAltitude[i] * kRadToDeg;
    }
    // Hours to seconds: contacts 0.05 h apart give 180.
    r.durationSeconds = central ? (result.time[kSolarC3] - result.time[kSolarC2]) * 3600.0 : 0.0;
    r.latitude = observer.m_Latitude / 360000.0;
    r.longitude = observer.m_Longitude / 360000.0;
    r.height = observer.m_Height;
    r.timeDifference = observer.TimeDifferenceMin();
    return r;
}
