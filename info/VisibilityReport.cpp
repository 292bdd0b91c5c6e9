#include "VisibilityReport.h"

#include "AstroHelpers.h"
#include "Codec.h"
#include "Constellation.h"
#include "Format.h"
#include "HtmlPage.h"
#include "HtmlText.h"
#include "MoonPhases.h"
#include "ObserverDoc.h"
#include "StringTable.h"
#include "TextHelpers.h"

#include <cmath>
#include <numbers>

namespace {

constexpr double kPi = std::numbers::pi;
constexpr double kRadToDeg = 180.0 / kPi;
// Events at -100 hours or later exist; -999 is none.
constexpr double kEventFloor = -100.0;
// Lunations from the estimate to the one in progress: one or two steps at most for any date; the
// cap only guards the walk against dates no theory holds.
constexpr int kMaxLunationSteps = 50;

const char* const kPhaseNames[4] = {"New moon", "First quarter", "Full moon", "Last quarter"};

bool Exists(double t) {
    return t >= kEventFloor;
}

std::string MagnitudeText(int magnitude) {
    return StrFormat("magnitude %+.1f", magnitude / 100.0);
}

std::string PhaseText(double fraction) {
    return StrFormat("%d%% illuminated", static_cast<int>(std::lround(fraction * 100)));
}

std::string DiameterText(double equatorialSD) {
    return StrFormat("diameter %ld\"", std::lround(equatorialSD * 2));
}

// "<b>Name</b> in Constellation" (escaped).
std::string NameAndPlace(const VisibilityBody& body) {
    std::string html = "<b>" + HtmlEscape(body.name) + "</b>";
    if (!body.constellation.empty()) html += " in " + HtmlEscape(body.constellation);
    return html;
}

// The body's rise, transit and set in the order of the day, from the earliest.
std::string EventsText(const VisibilityBody& body) {
    if (!Exists(body.rise) && !Exists(body.set))
        return body.altitude > 0 ? "Above the horizon all day. " : "Below the horizon all day. ";
    enum { kRise, kTransit, kSet, kNone } first = kNone;
    double earliest = 0;
    const auto consider = [&](double t, decltype(first) which) {
        if (Exists(t) && (first == kNone || t < earliest)) {
            first = which;
            earliest = t;
        }
    };
    consider(body.rise, kRise);
    consider(body.transit, kTransit);
    consider(body.set, kSet);

    struct Event {
        double t;
        const char* words;
    };
    Event order[3];
    switch (first) {
        case kRise:
            order[0] = {body.rise, "rises at "};
            order[1] = {body.transit, "transits at "};
            order[2] = {body.set, "sets at "};
            break;
        case kTransit:
            order[0] = {body.transit, "transits at "};
            order[1] = {body.set, "sets at "};
            order[2] = {body.rise, "rises again at "};
            break;
        default:
            order[0] = {body.set, "sets at "};
            order[1] = {body.rise, "rises again at "};
            order[2] = {body.transit, "transits at "};
            break;
    }
    std::string text;
    for (const Event& e : order) {
        if (!Exists(e.t)) continue;
        if (!text.empty()) text += ", ";
        text += e.words + VisibilityTimeText(e.t);
    }
    text[0] = static_cast<char>(std::toupper(static_cast<unsigned char>(text[0])));
    return text + ". ";
}

std::string AdviceText(const VisibilityBody& body, double sunTopoRa) {
    const double elongation = body.elongation * kRadToDeg;
    double d = std::remainder(sunTopoRa - body.topoRa, 2 * kPi);  // -pi..pi
    const bool morning = d >= 0;
    if (elongation < 9) return "Too close to the Sun to be observed now.";
    if (elongation < 30)
        return morning ? "Visible low in the east before sunrise." : "Visible low in the west after sunset.";
    if (elongation < 135) return morning ? "Visible in the morning sky." : "Visible in the evening sky.";
    return "Well placed for observation all night.";
}

enum class SunDay { RisesOrSets, UpAllDay, DownAllDay };

SunDay SunDayOf(const VisibilityBody& sun) {
    if (Exists(sun.rise) || Exists(sun.set)) return SunDay::RisesOrSets;
    return sun.altitude >= 0 ? SunDay::UpAllDay : SunDay::DownAllDay;
}

std::string VisibilitySentence(const VisibilityBody& body, const VisibilityBody& sun) {
    switch (SunDayOf(sun)) {
        case SunDay::RisesOrSets:
            return EventsText(body) + AdviceText(body, sun.topoRa);
        case SunDay::DownAllDay:
            return EventsText(body);
        default:
            return std::string();
    }
}

std::string SunSentence(const VisibilityBody& sun) {
    switch (SunDayOf(sun)) {
        case SunDay::UpAllDay:
            return "The Sun is above the horizon all day, crossing the meridian at " +
                   VisibilityTimeText(sun.transit) + ".";
        case SunDay::DownAllDay:
            return "The Sun is below the horizon all day.";
        default:
            break;
    }
    // A day with only one of the two events has no length to give.
    if (!Exists(sun.rise)) return "Sets at " + VisibilityTimeText(sun.set) + "; the Sun does not rise today.";
    if (!Exists(sun.set)) return "Rises at " + VisibilityTimeText(sun.rise) + "; the Sun does not set today.";
    std::string text = "Rises at " + VisibilityTimeText(sun.rise);
    if (Exists(sun.transit)) text += ", transits at " + VisibilityTimeText(sun.transit);
    text += ", sets at " + VisibilityTimeText(sun.set);
    // A set before the rise leaves the day's light at both ends of the day.
    double length = sun.set - sun.rise;
    if (length < 0) length += 24;
    const int minutes = static_cast<int>(std::floor(length * 60 + 0.5));
    return text + StrFormat(". Length of day %dh %02dm.", minutes / 60, minutes % 60);
}

void Paragraph(CHtmlPage& page, std::string html) {
    while (!html.empty() && html.back() == ' ')
        html.pop_back();
    page.Html("<p>" + html + "</p>\n");
}

}  // namespace

std::string VisibilityTimeText(double hours) {
    // Whole minutes, rounded (the same as adding half a minute and cutting, without a half
    // minute's sum landing a hair below its minute).
    const int minutes = static_cast<int>(std::floor(hours * 60 + 0.5));
    return StrFormat("%02d:%02d", minutes / 60, minutes % 60);
}

std::string VisibilityReportTitle(const VisibilityInputs& inputs) {
    return "Visibility Report - " + inputs.dateText;
}

void MoonAgeAndNextPhase(double jdTT, double& ageDays, int& nextPhase, double& daysToNext) {
    int k = LunationNumber(jdTT);
    double times[4], next[4];
    LunationPhases(k, times);
    LunationPhases(k + 1, next);
    for (int step = 0; step < kMaxLunationSteps; ++step) {
        if (times[kNewMoon] > jdTT) {
            --k;
        } else if (next[kNewMoon] <= jdTT) {
            ++k;
        } else {
            break;
        }
        LunationPhases(k, times);
        LunationPhases(k + 1, next);
    }
    ageDays = jdTT - times[kNewMoon];
    nextPhase = kNewMoon;
    double when = next[kNewMoon];
    for (const int phase : {kFirstQuarter, kFullMoon, kLastQuarter}) {
        if (jdTT < times[phase]) {
            nextPhase = phase;
            when = times[phase];
            break;
        }
    }
    daysToNext = when - jdTT;
}

void GatherVisibilityInputs(CSolarSystem& solarSystem, CObserverDoc& observer, VisibilityInputs& inputs) {
    inputs = VisibilityInputs{};
    solarSystem.ComputeAll(observer);
    std::string date;
    FormatJulianDate(observer.JulianDate() - observer.TimeDifference(), date);
    inputs.dateText = date;
    const double jdTT = observer.JulianDateTDT();
    for (int i = 0; i < kBodyCount; ++i) {
        VisibilityBody& body = inputs.bodies[i];
        const BodyEphemeris& rec = solarSystem.GetBody(i);
        body.name = LoadResString(kBodyNameStringBase + i);
        double ra = 0, dec = 0;
        solarSystem.GetTopocentricRADec(i, ra, dec);
        const int constellation = ConstellationFromPosition(ra * kRadToDeg, dec * kRadToDeg, jdTT);
        if (constellation >= 0 && constellation < static_cast<int>(ConstellationNames.size()))
            body.constellation = Cp1252ToUtf8(ConstellationNames[constellation]);
        solarSystem.GetRiseTransitSet(observer, i, body.rise, body.set, body.transit);
        double azimuth = 0;
        RADecToAltAz(observer, ra, dec, body.altitude, azimuth);
        body.magnitude = rec.magnitude;
        body.fraction = rec.fraction;
        body.equatorialSD = rec.equatorialSD;
        body.elongation = rec.elongation;
        body.topoRa = ra;
    }
    MoonAgeAndNextPhase(jdTT, inputs.moonAgeDays, inputs.nextPhase, inputs.daysToNextPhase);
}

void WriteVisibilityReport(CHtmlPage& page, const VisibilityInputs& inputs) {
    const VisibilityBody& sun = inputs.bodies[kBodySun];
    Paragraph(page, NameAndPlace(sun) + ". " + HtmlEscape(SunSentence(sun)));

    const VisibilityBody& moon = inputs.bodies[kBodyMoon];
    std::string moonText =
        ", " + PhaseText(moon.fraction) + StrFormat(", %.1f days old. ", inputs.moonAgeDays);
    moonText += StrFormat("%s in %.1f days. ", kPhaseNames[inputs.nextPhase & 3], inputs.daysToNextPhase);
    Paragraph(page, NameAndPlace(moon) + HtmlEscape(moonText + VisibilitySentence(moon, sun)));

    for (int i :
         {kBodyMercury, kBodyVenus, kBodyMars, kBodyJupiter, kBodySaturn, kBodyUranus, kBodyNeptune}) {
        const VisibilityBody& body = inputs.bodies[i];
        std::string text = ", " + MagnitudeText(body.magnitude);
        if (i == kBodyMercury || i == kBodyVenus || i == kBodyMars) text += ", " + PhaseText(body.fraction);
        text += ", " + DiameterText(body.equatorialSD) + ". ";
        Paragraph(page, NameAndPlace(body) + HtmlEscape(text + VisibilitySentence(body, sun)));
    }

    const VisibilityBody& pluto = inputs.bodies[kBodyPluto];
    Paragraph(page, NameAndPlace(pluto) + HtmlEscape(", " + MagnitudeText(pluto.magnitude) + ". " +
                                                     VisibilitySentence(pluto, sun)));
}
