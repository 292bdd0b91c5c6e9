// Times of the principal phases of the Moon by the periodic terms of Meeus, Astronomical
// Algorithms (1st ed., 1991), ch. 47 (ch. 49 of the 2nd ed.), and the texts the Moon phases
// dialog shows.
//
// Lunation k = 0 is the new moon of 2000 January 6; k + 0.25, k + 0.5 and k + 0.75 select the
// first quarter, full moon and last quarter of lunation k. Phase times are Julian dates in
// dynamical time (TT).
#pragma once

#include <string>

class CObserverDoc;

enum MoonPhaseType : int {
    kNewMoon = 0,
    kFirstQuarter = 1,
    kFullMoon = 2,
    kLastQuarter = 3,
};

// The JDE of the phase; k already carries the phase's fraction. NaN for a non-finite k or a type
// outside 0..3.
double MoonPhaseTime(double k, int type);
// The lunation whose new moon falls near jd: floor((jd - 2451545) x 12.3685 / 365.25). The floor
// keeps dates before 2000 on the lunation that has begun, as after it.
int LunationNumber(double jd);
// The four phases of lunation k: new moon, first quarter, full moon, last quarter (JDE).
void LunationPhases(int k, double times[4]);

// From lunation k on, the first whose last quarter is not before jd: the lunation the Moon phases
// dialog opens on (k from 15 days before the clock) and the one it shows for a month (jd then
// being day 0 of the month, k its lunation number).
int FirstLunationEndingAfter(int k, double jd);

// "%02d:%02d  %02d-%s-%1d%s": the phase's UT (Delta T taken off, rounded to the minute) as hour,
// minute, day, the locale's abbreviated month name, the year (1 - year for years 0 and below) and,
// for those, the era text "BC" (string 71).
std::string FormatMoonPhaseTime(double jde, CObserverDoc& doc);
// The locale's abbreviated name of month 1..12 (the C library's LC_TIME).
std::string MonthAbbreviationText(int month);
