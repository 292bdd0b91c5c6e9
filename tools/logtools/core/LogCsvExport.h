// The observing log as comma-separated values (Tallyout): one header line with the 30 column
// names, then one line per observation in the log's stored order (by object name).
//
// The file follows RFC 4180: every text field between double quotes with its quotes doubled;
// carriage returns and line feeds inside a text become blanks, so each record is one line; lines
// end with CR LF. Texts are written as UTF-8 (the log holds Windows-1252), numbers in the C locale.
// Columns, in order, with their formats:
//   Object (text), ObjectType (type name, text), Magnitude %1d (hundredths, 9999: none),
//   RA %1d (s of time), Dec %1d (arcsec), Alt %1d, Az %1d (0.1 degree), Observer (text),
//   Date "%02d %s %1d %02d:%02d" (day, month abbreviation, year, hour, minute of the stored
//   Julian date, unquoted, no zone change), Duration %1d (min), SiteName (text),
//   SiteLat %.8lf, SiteLong %.8lf (degrees, north and west positive), SiteHeight %.3f,
//   Weather (text), Seeing %1d, InsName (text), InsAperture %.1f (mm), InsFocalRatio %.3f,
//   EyepieceName (text), EyepieceFL %.1f (mm), EyepieceFOV %.1f (degrees),
//   EyepieceBarrel %.3f (inches), BarlowName (text), BarlowPower %.1f, Magnification %.1f,
//   FOV %1d (arcmin), Aids, Notes, Image (texts).
// A site or piece of equipment the record does not name, or that its table no longer holds, gives
// an empty name and zeros, but a focal ratio of 1.
#pragma once

#include <array>
#include <string>

class CObservingLog;

// Abbreviated month names, January first, as UTF-8.
using CsvMonthNames = std::array<std::string, 12>;
// "Jan" to "Dec".
const CsvMonthNames& EnglishMonthNames();

// Makes text fit between double quotes: doubles every double quote and turns line feeds and
// carriage returns into blanks.
void QuoteCsvField(std::string& text);

// The name written for an object-type code: code 0 counts as 9999 and a code the table lacks
// gives "Unknown".
const char* CsvObjectTypeName(int code);

// The whole file for the loaded log.
std::string FormatLogCsv(const CObservingLog& log, const CsvMonthNames& months);

// Loads the log from logPath and writes the file to outputPath through a temporary file beside
// it, renamed over outputPath only when every line was written. Tells the user how it went
// ("Unable to load the observing log database.", "Unable to create output file ...", each with
// the reason on a line of its own, or the number of records written); a failure leaves no half
// file and an existing file as it was.
bool ExportLogToCsv(CObservingLog& log, const std::string& logPath, const std::string& outputPath,
                    const CsvMonthNames& months);
