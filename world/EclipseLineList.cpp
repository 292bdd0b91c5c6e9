/*
 * Holds the list of curves to trace for a solar eclipse and converts it to and from file bytes,
 * list-control values and display texts. Saving builds all the bytes in memory and hands them over
 * in one piece; loading fetches the whole file first and then parses it from memory. No state is
 * shared between calls. Reading does not check types or parameters, so a caller that needs sound
 * entries asks IsEclipseLineEntryValid itself.
 */
#include "EclipseLineList.h"

#include "BinaryReader.h"
#include "BinaryWriter.h"
#include "Format.h"

std::vector<EclipseLineEntry> DefaultEclipseLines() {
    return {{kLineCentral, 0},       {kLineTotalLimits, 0}, {kLinePartialLimits, 0}, {kLineHorizonMaximum, 0},
            {kLineRisingSetting, 0}, {kLineMagnitude, 75},  {kLineMagnitude, 50},    {kLineMagnitude, 25}};
}

void WriteEclipseLines(CBinaryWriter& file, const std::vector<EclipseLineEntry>& lines) {
    file.WriteU32(kEclipseLineMagic);
    file.WriteU16(kEclipseLineVersion);
    for (const EclipseLineEntry& e : lines) {
        file.WriteI16(e.type);
        file.WriteI16(e.parameter);
    }
}

bool ReadEclipseLines(CBinaryReader& file, std::vector<EclipseLineEntry>& lines) {
    // The length test must come before ReadU32; input shorter than the magic is treated like a
    // foreign file.
    if (file.Remaining() < 4 || file.ReadU32() != kEclipseLineMagic) return false;
    if (file.Remaining() < 2) return true;  // no version, so no entries either
    file.ReadU16();                         // the version is not checked
    // Each pass needs a whole 4-byte entry: with 10 bytes left, two entries are read and 2 bytes
    // stay unread.
    while (file.Remaining() >= 4) {
        EclipseLineEntry e;
        e.type = file.ReadI16();
        e.parameter = file.ReadI16();
        lines.push_back(e);
    }
    return true;
}

bool ReadEclipseLineFile(const std::string& path, std::vector<EclipseLineEntry>& lines, FileLoad* load) {
    std::vector<uint8_t> bytes;
    // A list that went to a new file beside its own earlier in the run is read from there.
    const FileLoad found = ReadUserList(path, bytes);
    if (load) *load = found;
    if (!found.Read()) return false;
    CBinaryReader reader(bytes);
    // Parsed into a list of its own and then appended, so lines keeps its earlier entries and
    // changes only on success.
    std::vector<EclipseLineEntry> read;
    if (!ReadEclipseLines(reader, read)) return false;
    lines.insert(lines.end(), read.begin(), read.end());
    return true;
}

bool WriteEclipseLineFile(const std::string& path, const std::vector<EclipseLineEntry>& lines,
                          std::string* error) {
    FileSaveError failure;
    if (WriteEclipseLineFile(path, lines, &failure)) return true;
    // Set only on failure; after a successful save the string keeps whatever it held before.
    if (error) *error = failure.Reason();
    return false;
}

bool WriteEclipseLineFile(const std::string& path, const std::vector<EclipseLineEntry>& lines,
                          FileSaveError* error) {
    CBinaryWriter writer;
    WriteEclipseLines(writer, lines);
    return SaveFileAtomically(path, writer.Bytes(), error);
}

// The parameter must stay within 0 to 99 to keep the bands apart: magnitude 75 gives 175 and
// outlines every 60 minutes give 260, but a magnitude of 100 would give 200, the value of outlines
// 0.
int EclipseLineItemValue(const EclipseLineEntry& entry) {
    switch (entry.type) {
        case kLineMagnitude:
            return 100 + entry.parameter;
        case kLineOutlines:
            return 200 + entry.parameter;
        default:
            return entry.type;
    }
}

EclipseLineEntry EclipseLineFromItemValue(int value) {
    // The higher band is tested first, since 260 would also pass the test for 100.
    if (value >= 200) return {kLineOutlines, static_cast<int16_t>(value - 200)};
    if (value >= 100) return {kLineMagnitude, static_cast<int16_t>(value - 100)};
    return {static_cast<int16_t>(value), 0};
}

std::string EclipseLineText(const EclipseLineEntry& entry) {
    switch (entry.type) {
        case kLineCentral:
            return "Central line";
        case kLineTotalLimits:
            return "Limits of total eclipse";
        case kLinePartialLimits:
            return "Limits of partial eclipse";
        case kLineHorizonMaximum:
            return "Max eclipse on horizon";
        case kLineRisingSetting:
            return "Rising/setting curves";
        case kLineMagnitude:
            return StrFormat("Magnitude %2d%%", entry.parameter);
        case kLineOutlines:
            return StrFormat("Outline curves every %2d min", entry.parameter);
        default:
            return std::string();
    }
}

bool IsEclipseLineListName(const std::string& name) {
    return !name.empty() && name != "." && name != ".." && name.find('/') == std::string::npos &&
           name.find('\0') == std::string::npos;
}

bool IsEclipseLineEntryValid(const EclipseLineEntry& entry) {
    // Relies on the types from kLineCentral to kLineRisingSetting being consecutive numbers.
    if (entry.type >= kLineCentral && entry.type <= kLineRisingSetting) return true;
    return (entry.type == kLineMagnitude || entry.type == kLineOutlines) && entry.parameter >= 0 &&
           entry.parameter <= 99;
}
