// The world map's list of cities, "World\Cities.txt": one city a line,
//     latitude longitude class n name
// latitude in degrees north positive, longitude in degrees WEST positive (not negated), class 0
// (capitals and the largest cities) to 5 (the smallest), a fourth number the map does not use,
// and the name from the line's 22nd character (index 21) to its end, Windows-1252. Empty lines and
// lines that begin with ';' are comments. Numbers are read in the C locale whatever the user's.
#pragma once

#include <string>
#include <string_view>
#include <vector>

struct CityRecord {
    double latitude = 0;   // degrees
    double longitude = 0;  // degrees, west positive
    int cityClass = 0;
    int fourth = 0;
    std::string name;
};

// Parses one line (a trailing CR is dropped). False for a comment, and for a line whose four
// numbers do not parse or lie out of range (latitude beyond +-90, longitude beyond +-360).
bool ParseCityLine(std::string_view line, CityRecord& city);

// The cities of a file, in file order. The file is parsed once and kept while its size and time
// of change stay the same; a missing file gives an empty list.
const std::vector<CityRecord>& LoadCityFile(const std::string& path);
