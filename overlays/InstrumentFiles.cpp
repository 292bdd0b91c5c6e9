/*
 * Reads, writes and merges the user's lists of eyepieces, scopes, finders and camera frames, and
 * does the arithmetic for fields and frame angles. The optics lists are text with the name in
 * fixed columns; finders and frames are a version number followed by records of fixed size.
 * Parsing and formatting work in memory only, and the read and save functions add the path and the
 * file access around them. Merging tells entries apart by their written form, so a change to a
 * format also changes which entries count as equal.
 */
#include "InstrumentFiles.h"

#include "BinaryReader.h"
#include "BinaryWriter.h"
#include "Format.h"
#include "ListMerge.h"
#include "Utility.h"

#include <algorithm>
#include <charconv>
#include <cmath>

namespace {

constexpr size_t kNameField = 32;
constexpr size_t kMaxName = 31;
constexpr size_t kMaxLine = 127;
constexpr size_t kValueColumn = 32;  // the values are read from here; the writer starts them one later
constexpr double kArcsecPerRadian = 206264.80624709636;

// A number as "%lf" reads one: blanks skipped, C locale; false without one.
bool ReadNumber(const char*& p, const char* end, double& value) {
    while (p < end && (*p == ' ' || *p == '\t'))
        ++p;
    // from_chars does not accept a leading plus sign, though "%lf" does.
    if (p < end && *p == '+') ++p;
    // Also accepts "inf" and "nan", which the finite test then refuses. p moves only on success,
    // so a second call goes on right after the first number.
    const auto [last, error] = std::from_chars(p, end, value);
    if (error != std::errc() || !std::isfinite(value)) return false;
    p = last;
    return true;
}

std::string TrimRight(std::string s) {
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t'))
        s.pop_back();
    return s;
}

std::string CutName(const std::string& name) {
    return name.substr(0, std::min(name.size(), kMaxName));
}

// The list whose own file is at path, from the file that holds it this run (a new file the user
// took for it, when a save could not go to its own).
template <class Record, class Parse>
FileLoad ReadList(const std::string& path, std::vector<Record>& records, Parse parse) {
    // Cleared before the read, so a missing or unreadable file gives an empty list and not the
    // previous one.
    records.clear();
    std::vector<uint8_t> bytes;
    const FileLoad load = ReadUserList(path, bytes);
    if (!load.Read()) return load;
    // Only a newer version changes the answer. A file too short for its version number still
    // counts as read, with an empty list.
    if (parse(bytes, records) == ListFileState::Newer) return load.AsNewer();
    return load;
}

// The order and widths here must match ParseFinderFile; the merge key is made from these bytes
// too.
void WriteFinderRecord(CBinaryWriter& file, const FinderRecord& r) {
    file.WriteFixedString(r.Name, kNameField);
    file.WriteI16(r.Count);
    for (int16_t d : r.Diameters)
        file.WriteI16(d);
}

// The order must match ParseFrameFile, which reads the angles, the sizes in millimetres and the
// two flags in this same sequence.
void WriteFrameRecord(CBinaryWriter& file, const FrameRecord& r) {
    file.WriteFixedString(r.Name, kNameField);
    for (int32_t a : {r.Width, r.Height, r.GuideWidth, r.GuideHeight, r.GuideSeparation})
        file.WriteI32(a);
    for (double d : {r.SensorWidth, r.SensorHeight, r.GuideSensorWidth, r.GuideSensorHeight,
                     r.GuideSensorSeparation, r.FocalLength})
        file.WriteF64(d);
    file.WriteU8(r.RotationCircles);
    file.WriteU8(r.GuideFrame);
}

// The bytes a record takes in its file: what tells two records apart when lists are merged.
template <class Record>
std::string RecordKey(const Record& r, void (*write)(CBinaryWriter&, const Record&)) {
    // Made by the same function that writes the file, so a difference the file would not keep does
    // not make two records distinct.
    CBinaryWriter file;
    write(file, r);
    return std::string(file.Bytes().begin(), file.Bytes().end());
}

}  // namespace

const char* OpticsFileName(OpticsKind kind) {
    return kind == OpticsKind::Eyepiece ? "Data\\eyepiece.dat" : "Data\\scope.dat";
}

// A line that does not parse is passed over without a word, and the rest of the list is still
// read.
std::vector<OpticsEntry> ParseOpticsList(const std::string& text) {
    std::vector<OpticsEntry> entries;
    size_t start = 0;
    while (start < text.size()) {
        size_t end = text.find('\n', start);
        if (end == std::string::npos) end = text.size();
        // The line is cut to 127 characters, but start moves on from its real end, so the tail of
        // a long line is not taken for another entry.
        std::string line = text.substr(start, std::min(end - start, kMaxLine));
        start = end + 1;
        if (!line.empty() && line.back() == '\r') line.pop_back();
        // More than 32 characters are needed so that the value pointer below lies inside the line.
        // A semicolon marks a comment only in the first column.
        if (line.empty() || line[0] == ';' || line.size() <= kValueColumn) continue;
        OpticsEntry entry;
        // The name is columns 0 to 30 and the values are looked for from column 32; column 31 is
        // not read.
        entry.Name = TrimRight(line.substr(0, kMaxName));
        const char* p = line.data() + kValueColumn;
        const char* last = line.data() + line.size();
        // Both numbers are required; whatever follows the second is ignored.
        if (entry.Name.empty() || !ReadNumber(p, last, entry.Value1) || !ReadNumber(p, last, entry.Value2))
            continue;
        entries.push_back(entry);
    }
    return entries;
}

std::string FormatOpticsList(const std::vector<OpticsEntry>& entries, OpticsKind kind) {
    std::string text;
    for (const OpticsEntry& e : entries) {
        std::string line = CutName(e.Name);
        // Pads to 33 characters, so even a name of 31 is followed by two blanks; the reader starts
        // on the second one and skips it.
        line.resize(kValueColumn + 1, ' ');
        // The kind decides which value keeps a decimal: 12.5 and 50 are written "12.5 50" for an
        // eyepiece, while 2000 and 150 are written "2000 150.0" for a scope. Further decimals are
        // lost on saving.
        line += kind == OpticsKind::Eyepiece ? StrFormat("%.1f %.0f\n", e.Value1, e.Value2)
                                             : StrFormat("%.0f %.1f\n", e.Value1, e.Value2);
        text += line;
    }
    return text;
}

std::string OpticsUserCopyPath(OpticsKind kind) {
    std::string path;
    GetDataFileName(OpticsFileName(kind), path);
    return path;
}

FileLoad ReadOpticsList(OpticsKind kind, std::vector<OpticsEntry>& entries) {
    entries.clear();
    std::string text;
    const FileLoad user = ReadUserListText(OpticsUserCopyPath(kind), text);
    // Only a copy that is not there leaves the list to the shipped one: one that could not be
    // read may hold entries the shipped list lacks.
    if (user.state != FileLoadState::Missing) {
        // When the copy exists but was not read, entries stays empty and the caller learns why
        // from the state returned.
        if (user.Read()) entries = ParseOpticsList(text);
        return user;
    }
    std::string shipped;
    if (!LocateDataFile(OpticsFileName(kind), shipped)) return user;
    const FileLoad load = ReadUserFileText(shipped, text);
    if (load.Read()) entries = ParseOpticsList(text);
    // A shipped list gone between the look and the read: no list, as when it was not found.
    return load.state == FileLoadState::Missing ? user : load;
}

bool SaveOpticsList(OpticsKind kind, const std::vector<OpticsEntry>& entries, std::string& path,
                    FileSaveError* error) {
    // Set before saving, so the caller can name the file after a failure as well. The target is
    // the user's copy, even when the entries came from the shipped list.
    path = OpticsUserCopyPath(kind);
    return SaveFileAtomically(path, std::string_view(FormatOpticsList(entries, kind)), error);
}

// ---- Finders ----

ListFileState ParseFinderFile(std::span<const uint8_t> bytes, std::vector<FinderRecord>& records) {
    records.clear();
    CBinaryReader file(bytes);
    if (file.Remaining() < 4) return ListFileState::Missing;
    // A newer file is refused before any record is read, leaving the list empty; version numbers
    // up to the current one share one record layout.
    if (file.ReadI32() > kFinderFileVersion) return ListFileState::Newer;
    // Only whole records are taken; a shorter remainder at the end is ignored.
    while (file.Remaining() >= kFinderRecordSize) {
        FinderRecord r;
        r.Name = file.ReadFixedString(kNameField);
        r.Count = file.ReadI16();
        for (int16_t& d : r.Diameters)
            d = file.ReadI16();
        // Tested after all the record's fields are read, so a dropped record does not shift the
        // next one. The second and third diameters are not checked.
        if (r.Count < 1 || r.Count > 3 || r.Diameters[0] <= 0) continue;
        records.push_back(r);
    }
    return ListFileState::Read;
}

std::vector<uint8_t> FormatFinderFile(const std::vector<FinderRecord>& records) {
    CBinaryWriter file;
    file.WriteI32(kFinderFileVersion);
    for (const FinderRecord& r : records)
        WriteFinderRecord(file, r);
    return std::move(file.Bytes());
}

// ---- Frames ----

ListFileState ParseFrameFile(std::span<const uint8_t> bytes, std::vector<FrameRecord>& records) {
    records.clear();
    CBinaryReader file(bytes);
    if (file.Remaining() < 4) return ListFileState::Missing;
    const int32_t version = file.ReadI32();
    if (version > kFrameFileVersion) return ListFileState::Newer;
    // Up to version 1 the angles are unsigned 16-bit numbers, at most 65535 arcseconds (18 degrees
    // 12 minutes 15 seconds); later ones take 32 bits. The record size has to follow the same
    // choice, or the loop would stop at the wrong place.
    const bool widened = version <= 1;
    const size_t size = widened ? kFrameRecordSizeV1 : kFrameRecordSize;
    while (file.Remaining() >= size) {
        FrameRecord r;
        r.Name = file.ReadFixedString(kNameField);
        int32_t* angles[] = {&r.Width, &r.Height, &r.GuideWidth, &r.GuideHeight, &r.GuideSeparation};
        for (int32_t* a : angles)
            *a = widened ? int32_t{file.ReadU16()} : file.ReadI32();
        for (double* d : {&r.SensorWidth, &r.SensorHeight, &r.GuideSensorWidth, &r.GuideSensorHeight,
                          &r.GuideSensorSeparation, &r.FocalLength})
            *d = file.ReadF64();
        r.RotationCircles = file.ReadU8();
        r.GuideFrame = file.ReadU8();
        records.push_back(r);
    }
    return ListFileState::Read;
}

std::vector<uint8_t> FormatFrameFile(const std::vector<FrameRecord>& records) {
    CBinaryWriter file;
    file.WriteI32(kFrameFileVersion);
    for (const FrameRecord& r : records)
        WriteFrameRecord(file, r);
    return std::move(file.Bytes());
}

std::string FinderFilePath() {
    std::string path;
    GetDataFileName("Finder.dat", path);
    return path;
}

std::string FrameFilePath() {
    std::string path;
    GetDataFileName("Frame.dat", path);
    return path;
}

FileLoad ReadFinderList(std::vector<FinderRecord>& records) {
    return ReadList(FinderFilePath(), records, ParseFinderFile);
}

FileLoad ReadFrameList(std::vector<FrameRecord>& records) {
    return ReadList(FrameFilePath(), records, ParseFrameFile);
}

bool SaveFinderList(const std::vector<FinderRecord>& records, FileSaveError* error) {
    return SaveFileAtomically(FinderFilePath(), FormatFinderFile(records), error);
}

bool SaveFrameList(const std::vector<FrameRecord>& records, FileSaveError* error) {
    return SaveFileAtomically(FrameFilePath(), FormatFrameFile(records), error);
}

// ---- Saves that take in another copy's changes ----

ListWriter OpticsListWriter(OpticsKind kind, const std::vector<OpticsEntry>& entries) {
    // The entries are held by reference and formatted when the writer is called: they must outlive
    // it, and changes made to them in between are written.
    return [kind, &entries](const std::string& path, FileSaveError* error) {
        return SaveFileAtomically(path, std::string_view(FormatOpticsList(entries, kind)), error);
    };
}

ListMerge OpticsListMerge(OpticsKind kind, std::vector<OpticsEntry>& entries) {
    // A text list carries no version, so this parse has no reason to refuse a file and returns
    // true even for an empty list.
    const auto parse = [](const std::vector<uint8_t>& bytes, std::vector<OpticsEntry>& out) {
        out = ParseOpticsList(std::string(bytes.begin(), bytes.end()));
        return true;
    };
    // The key is the printed line, so eyepieces of 12.01 and 12.04 that agree otherwise count as
    // the same entry, both being written as 12.0.
    const auto key = [kind](const OpticsEntry& e) { return FormatOpticsList({e}, kind); };
    return ListMergeOf(entries, parse, key);
}

ListWriter FinderListWriter(const std::vector<FinderRecord>& records) {
    // The records are captured by reference and must live as long as the writer.
    return [&records](const std::string& path, FileSaveError* error) {
        return SaveFileAtomically(path, FormatFinderFile(records), error);
    };
}

ListMerge FinderListMerge(std::vector<FinderRecord>& records) {
    const auto parse = [](const std::vector<uint8_t>& bytes, std::vector<FinderRecord>& out) {
        // False for a newer file and for one too short to hold a version, so neither is taken as a
        // valid empty list.
        return ParseFinderFile(bytes, out) == ListFileState::Read;
    };
    return ListMergeOf(records, parse, [](const FinderRecord& r) { return RecordKey(r, WriteFinderRecord); });
}

ListWriter FrameListWriter(const std::vector<FrameRecord>& records) {
    // As with the finders, the records are read at the time of the call, not when the writer is
    // made.
    return [&records](const std::string& path, FileSaveError* error) {
        return SaveFileAtomically(path, FormatFrameFile(records), error);
    };
}

ListMerge FrameListMerge(std::vector<FrameRecord>& records) {
    const auto parse = [](const std::vector<uint8_t>& bytes, std::vector<FrameRecord>& out) {
        // Old 16-bit files are widened while parsing, so their records get the same keys as equal
        // records from a current file.
        return ParseFrameFile(bytes, out) == ListFileState::Read;
    };
    return ListMergeOf(records, parse, [](const FrameRecord& r) { return RecordKey(r, WriteFrameRecord); });
}

// ---- Numbers ----

double BarlowPower(double typed) {
    // A factor outside 0.1 to 99 counts as no Barlow at all. The finite test is needed because NaN
    // would pass both comparisons; factors under 1, such as 0.5, are accepted.
    if (!std::isfinite(typed) || typed < 0.1 || typed > 99) return 1.0;
    return typed;
}

bool ComputeTrueField(double ft, double fe, double ae, double barlow, double& magnification,
                      double& trueFieldDeg) {
    magnification = 0;
    trueFieldDeg = -1;
    // Written as negated comparisons so that NaN is refused too. The outputs then keep 0 and -1,
    // which mark an unknown result.
    if (!(ft > 0) || !(fe > 0)) return false;
    // With ft 2000, fe 25 and a Barlow of 2 the magnification is 160, and an ae of 50 gives a true
    // field of 0.3125 degrees.
    magnification = ft / fe * BarlowPower(barlow);
    trueFieldDeg = ae / magnification;
    return true;
}

int RoundedMagnification(double magnification) {
    return static_cast<int>(std::trunc(magnification + 0.5));
}

int TrueFieldMinutes(double trueFieldDeg) {
    // Rounds to the nearest minute for positive fields: 0.3125 degrees is 18.75 minutes, giving
    // 19.
    return static_cast<int>(std::trunc(trueFieldDeg * 60 + 0.5));
}

int FrameAngleArcsec(double sizeMm, double focalMm) {
    // Twice the angle of half the size, as the frame is centred on the axis: 36 mm at a focal
    // length of 2000 mm gives about 3712.7, rounded to 3713 arcseconds.
    return NearestInt(2.0 * kArcsecPerRadian * std::atan(sizeMm / 2.0 / focalMm));
}

void SplitArcsec(int32_t arcsec, int& degrees, int& minutes, int& seconds) {
    // 3713 splits into 1, 1 and 53. For a negative angle each part is negative or zero, so
    // JoinArcsec still restores the value.
    degrees = arcsec / 3600;
    minutes = (arcsec % 3600) / 60;
    seconds = arcsec % 60;
}

int32_t JoinArcsec(int degrees, int minutes, int seconds) {
    // The parts need not be in range: 0 degrees 90 minutes gives 5400, the same as 1 degree 30
    // minutes.
    return degrees * 3600 + minutes * 60 + seconds;
}
