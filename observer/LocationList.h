// The list of places of the location dialog, read from the text file "Data\Location.dat".
//
// One place per line: latitude in decimal degrees (north positive), longitude in decimal degrees
// (west positive) and the time zone in hours west of Greenwich (UT minus standard time, fractions
// allowed), each followed by a blank or tab; the rest of the line is the place's name
// (Windows-1252 text). Lines are read whole, whatever their length; a line without all four
// fields, or with a number that is not one, is skipped.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

// One place: 1/360000 degree (north and west positive) and minutes east of UT.
struct LocationEntry {
    int32_t latitude = 0;
    int32_t longitude = 0;
    int32_t timeDifference = 0;
};

struct LocationList {
    std::vector<std::string> names;  // Windows-1252, one per entry, in file order
    std::vector<LocationEntry> entries;
};

// Parses one line (its end-of-line characters may be present); false for a line to skip.
// Latitude and longitude are scaled by 360000 and truncated toward zero; the zone becomes
// -NearestInt(hours * 60) minutes.
bool ParseLocationLine(std::string_view line, std::string& name, LocationEntry& entry);
// Reads the whole file; a file that is missing or cannot be read gives an empty list.
LocationList ReadLocationList(const std::string& path);
