// The texts of the status bar's two cursor panes: where the point under the cursor lies on the
// sky, as right ascension and declination of date and as altitude and azimuth.
//
// Each value is rounded once to the precision the text shows and then split, so a carry reaches
// the higher fields: no text shows 60 seconds or 60 minutes, a right ascension that rounds to 24h
// shows 00h and an azimuth that comes to 360 degrees shows 000. Texts are UTF-8 (degree sign).
#pragma once

#include <string>

// "%02dh %02dm %04.1fs" for the right ascension (radians, any turn) rounded to 0.1 second, two
// blanks, then the declination (radians) rounded to one arcsecond: its sign ('+' or '-'), whole
// degrees, minutes and seconds of two digits each ("+07° 24' 25\"").
std::string FormatCursorRADec(double ra, double dec);

// The altitude (radians) and azimuth (radians, any turn) rounded to 0.01 arcsecond and then cut
// to whole minutes: the altitude's sign, degrees and minutes of two digits, two blanks, then the
// azimuth's degrees of three digits and minutes of two ("+45°07'  180°59'").
std::string FormatCursorAltAz(double alt, double az);
