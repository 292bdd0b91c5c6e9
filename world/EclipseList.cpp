/*
 * Reads the eclipse lists, and turns their entries into texts and Julian dates. A year picks a
 * file number, the number a path, and the file's bytes are cut into fixed-size entries whose order
 * is kept. Failures on the way give an empty list, not an error. Years are astronomical throughout
 * and become BC years only in the date text.
 */
#include "EclipseList.h"

#include "BinaryReader.h"
#include "Format.h"
#include "MoonPhases.h"
#include "ObserverDoc.h"
#include "Utility.h"

EclipseListEntry DecodeEclipseListEntry(const uint8_t* b) {
    EclipseListEntry e;
    // The two bytes are joined unsigned and then reinterpreted as signed, which brings negative
    // years back: 0x31, 0xF8 gives 0xF831, or -1999.
    e.year = static_cast<int16_t>(static_cast<uint16_t>(b[0] | (b[1] << 8)));
    e.month = b[2];
    e.day = b[3];
    e.hour = b[4];
    e.minute = b[5];
    e.type = static_cast<char>(b[6]);
    e.unused = b[7];
    return e;
}

void EncodeEclipseListEntry(const EclipseListEntry& e, uint8_t* b) {
    const auto year = static_cast<uint16_t>(e.year);
    b[0] = static_cast<uint8_t>(year & 0xFF);
    b[1] = static_cast<uint8_t>(year >> 8);
    b[2] = e.month;
    b[3] = e.day;
    b[4] = e.hour;
    b[5] = e.minute;
    b[6] = static_cast<uint8_t>(e.type);
    b[7] = e.unused;
}

std::vector<EclipseListEntry> DecodeEclipseList(std::span<const uint8_t> bytes) {
    std::vector<EclipseListEntry> entries;
    entries.reserve(bytes.size() / kEclipseListEntrySize);
    // Adding the entry size before comparing keeps the last read inside the data: 20 bytes give
    // two entries and leave 4.
    for (size_t at = 0; at + kEclipseListEntrySize <= bytes.size(); at += kEclipseListEntrySize)
        entries.push_back(DecodeEclipseListEntry(bytes.data() + at));
    return entries;
}

std::string EclipseListRelativePath(bool solar, int file) {
    return StrFormat(solar ? "data\\solar%1d.dat" : "data\\lunar%1d.dat", file);
}

std::vector<EclipseListEntry> ReadEclipseListFile(bool solar, int file) {
    if (file < 1 || file > kEclipseListFiles) return {};
    std::string path;
    if (!LocateDataFile(EclipseListRelativePath(solar, file).c_str(), path)) return {};
    std::vector<uint8_t> bytes;
    if (!ReadWholeFile(path, bytes)) return {};
    return DecodeEclipseList(bytes);
}

int EclipseListFileOfYear(int year) {
    // Year -1000 is 1001 BC, the last of file 1; -999 is 1000 BC and opens file 2.
    if (year < -999) return 1;
    if (year <= 0) return 2;
    if (year <= 1000) return 3;
    if (year <= 2000) return 4;
    return 5;
}

const char* EclipseListFileRange(int file) {
    static constexpr const char* kRanges[kEclipseListFiles] = {
        "2000BC to 1001BC", "1000BC to 1BC", "1AD to 1000AD", "1001AD to 2000AD", "2001AD to 3000AD"};
    return file >= 1 && file <= kEclipseListFiles ? kRanges[file - 1] : "";
}

const char* EclipseListTypeWord(bool solar, char type) {
    switch (type) {
        case 'A':
            return solar ? "Annular" : "";
        case 'H':
            return solar ? "Hybrid" : "";
        case 'P':
            return "Partial";
        case 'T':
            return "Total";
        case 'N':
            return solar ? "" : "Penumbral";
        default:
            return "";
    }
}

std::string EclipseListDateText(int year, int month, int day) {
    // The month is range-checked here because decoding takes the byte as it comes.
    const std::string m = month >= 1 && month <= 12 ? MonthAbbreviationText(month) : std::string();
    // There is no year 0 in the BC count, so 0 becomes 1BC and -1999 becomes 2000BC.
    if (year <= 0) return StrFormat("%4dBC %s %02d", 1 - year, m.c_str(), day);
    return StrFormat("%4d %s %02d", year, m.c_str(), day);
}

double EclipseListJulianDate(const EclipseListEntry& e) {
    // The time goes in as a fraction of the day: 18:00 on the 8th is day 8.75.
    return CObserverDoc::JulianDate(e.year, e.month, e.day + e.hour / 24.0 + e.minute / 1440.0);
}
