// The planet visibility report: for the chart's observer and time, where the Sun, the Moon and
// the planets stand and when they can be seen: constellation, rise, transit and set, magnitude,
// phase, apparent diameter, the Moon's age and next principal phase, and a sentence of advice per
// body from its elongation and its side of the Sun.
//
// The report is written in two steps: GatherVisibilityInputs takes what it needs from the solar
// system and the observer, WriteVisibilityReport turns those plain values into the page's
// paragraphs, so that the wording can be checked for any situation.
//
// Times are hours of the observer's local day (-999 none), written "hh:mm" rounded to the nearest
// minute from the whole hours (23:59:40 is 24:00).
#pragma once

#include "SolarSystem.h"

#include <string>

class CHtmlPage;
class CObserverDoc;

struct VisibilityBody {
    std::string name;           // UTF-8
    std::string constellation;  // full name, UTF-8; empty when none
    double rise = kNoEvent, set = kNoEvent, transit = kNoEvent;
    double altitude = 0;      // present altitude of the topocentric place, radians
    int magnitude = 0;        // hundredths
    double fraction = 1;      // illuminated
    double equatorialSD = 0;  // arcseconds
    double elongation = 0;    // radians
    double topoRa = 0;        // radians
};

struct VisibilityInputs {
    std::string dateText;  // the local date, UTF-8
    VisibilityBody bodies[kBodyCount];
    double moonAgeDays = 0;
    int nextPhase = 0;  // MoonPhaseType
    double daysToNextPhase = 0;
};

// The report's title: "Visibility Report - " and the date.
std::string VisibilityReportTitle(const VisibilityInputs& inputs);

// The values of the report for the observer's time from the solar system (computed for that time
// first when it is not).
void GatherVisibilityInputs(CSolarSystem& solarSystem, CObserverDoc& observer, VisibilityInputs& inputs);

// The Moon's age (days since the new moon of the current lunation) and its next principal phase
// at jdTT.
void MoonAgeAndNextPhase(double jdTT, double& ageDays, int& nextPhase, double& daysToNext);

// "hh:mm" of hours of the day, rounded to the nearest minute.
std::string VisibilityTimeText(double hours);

// The report's paragraphs: the Sun, the Moon, Mercury, Venus, Mars, Jupiter, Saturn, Uranus,
// Neptune and Pluto.
void WriteVisibilityReport(CHtmlPage& page, const VisibilityInputs& inputs);
