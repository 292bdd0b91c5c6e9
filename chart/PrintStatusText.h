// The two lines of a printed chart's status box: the observer's local time, universal time and
// local apparent sidereal time; the observer's place, the chart's centre and field, and the Julian
// date. The labels come from the caller (the program's string table), the month names from the
// user's locale. Texts are UTF-8.
#pragma once

#include <cstdint>
#include <string>

class CObserverDoc;

struct PrintStatusLabels {
    std::string localTime = "Local";
    std::string universalTime = "UT";
    std::string siderealTime = "LST";
    std::string location = "Site";
    // Right ascension hours, minutes, seconds; the declination's sign character, degrees and
    // minutes; the full field in degrees.
    std::string centreFormat = "RA %02dh%02dm%02ds  Dec %c%02d\u00b0%02d'  Field %.1f\u00b0";
    std::string julianDate = "JD";
    std::string bc = "BC";
    std::string north = "N", south = "S", west = "W", east = "E";  // the first letter is shown
};

struct PrintStatusLines {
    std::string localTime, universalTime, siderealTime;  // row 1: left, centre, right
    std::string location, centre, julianDate;            // row 2: left, centre, right
};

// "label: hh:mm:ss d-Mon-y": astronomical years below 1 are shown as 1 - year with the BC text
// (-43 is 44 BC, 0 is 1 BC); years from 1 on have no suffix.
std::string FormatPrintClock(const std::string& label, int hour, int minute, int second, int day, int month,
                             int year, const std::string& bc);
// "label: hh:mm:ss" of a time in hours, cut to whole seconds.
std::string FormatPrintSidereal(const std::string& label, double hours);
// Degrees, minutes and seconds of a latitude or longitude in 1/360000 degree with the letter of
// its hemisphere (positive: the first letter).
std::string FormatPrintAngle(int32_t value, const std::string& positive, const std::string& negative);
// The chart's centre (right ascension and declination of date, radians) and full field (twice the
// half field in degrees), through the format: the right ascension rounded to the second, the
// declination rounded to the arcsecond and then cut to whole arcminutes.
std::string FormatPrintCentre(const std::string& format, double ra, double dec, double halfFieldDeg);

PrintStatusLines MakePrintStatusLines(CObserverDoc& observer, double ra, double dec, double halfFieldDeg,
                                      const PrintStatusLabels& labels);
