/*
 * Writes the detail files for WDS, Hipparcos, the Bright Star Catalogue and binary orbits.
 * Encoders put records field by field into a byte buffer, and each file writer builds the matching
 * indexes from the positions that the records take there. Buffers are completed before saving
 * starts, except that notes are built just before their own files are saved. Saves are chained
 * with &&, so the first failure ends the chain and leaves the files already written in place.
 */
#include "StarDetailWriters.h"

#include "Bsc5Catalog.h"
#include "DataFileWriter.h"
#include "Format.h"

#include <algorithm>

namespace {

// Note texts and an index of { offset, length } after a prefix of prefixBytes zero bytes.
bool WriteNotes(const std::string& dataRoot, const char* indexPath, const char* textPath, size_t prefixBytes,
                const std::vector<std::string>& notes, std::string* error) {
    // The offset is the size of the text before the note is added: "ab" and "cde" give { 0, 2 }
    // and { 2, 3 }. The length is stored as a signed 16-bit number, which sets the limit checked
    // below.
    CBinaryWriter index;
    CBinaryWriter text;
    for (const std::string& note : notes) {
        if (note.size() > INT16_MAX) return WriterFailure(error, "a note longer than 32767 bytes");
        index.WriteZeros(prefixBytes);
        index.WriteI32(static_cast<int32_t>(text.Size()));
        index.WriteI16(static_cast<int16_t>(note.size()));
        text.WriteRawString(note);
    }
    return SaveDataFile(dataRoot, indexPath, index.Bytes(), error) &&
           SaveDataFile(dataRoot, textPath, text.Bytes(), error);
}

}  // namespace

// The fields follow one another without tags, so order and widths are the format. Padding differs
// by field: position angles are filled with blanks, components and spectral type with zero bytes.
void EncodeWdsRecord(const WdsRecord& r, CBinaryWriter& out) {
    out.WriteI16(r.RA);
    out.WriteI16(r.Dec);
    out.WriteFixedString(r.Discoverer, 4);
    out.WriteI16(r.Number);
    WritePaddedField(out, r.Components, 5, '\0');
    out.WriteI16(r.FirstYear);
    out.WriteI16(r.LastYear);
    out.WriteU8(r.ObservationCount);
    WritePaddedField(out, r.FirstPositionAngle, 3, ' ');
    WritePaddedField(out, r.LastPositionAngle, 3, ' ');
    out.WriteU16(r.FirstSeparation);
    out.WriteU16(r.LastSeparation);
    out.WriteI16(r.PrimaryMagnitude);
    out.WriteI16(r.SecondaryMagnitude);
    WritePaddedField(out, r.SpectralType, 9, '\0');
    out.WriteU8(r.DmZone);
    out.WriteI16(r.PmRA);
    out.WriteI16(r.PmDec);
    out.WriteI16(r.DmNumber);
    out.WriteI16(r.NoteIndex);
    out.WriteU16(r.Flags);
}

// Places the code in columns 15-17, the number in 19-22 and the text in 24-79 of an 80-column
// line. An empty code leaves the number blank as well.
std::string WdsSynonymLine(const std::string& code, int number, const std::string& text) {
    std::string line(80, ' ');
    line.replace(14, std::min<size_t>(code.size(), 3), code.substr(0, 3));
    if (!code.empty()) {
        // The format yields at least four characters, so the subtraction cannot wrap; a longer
        // number keeps its last four digits, 12345 becoming "2345".
        const std::string n = StrFormat("%4d", number);
        line.replace(18, 4, n.substr(n.size() - 4));
    }
    line.replace(23, std::min<size_t>(text.size(), 56), text.substr(0, 56));
    return line;
}

bool WriteWdsFiles(const std::string& dataRoot, const std::vector<WdsRecord>& records,
                   std::vector<WdsDiscoverer> discoverers, const std::vector<std::string>& notes,
                   const std::vector<std::string>& synonymLines, std::string* error) {
    CBinaryWriter data;
    std::vector<std::pair<std::string, int32_t>> names;
    std::string previousKey;
    for (size_t i = 0; i < records.size(); ++i) {
        EncodeWdsRecord(records[i], data);
        const std::string key = WdsKey(records[i].Discoverer, records[i].Number);
        if (key.size() >= kWdsNameKeySize) return WriterFailure(error, "a WDS key longer than 11 characters");
        // Only the first record of a run with the same key is indexed: keys A, A, B give A at 0
        // and B at 2. The test looks at the preceding record alone, so records of one pair must
        // stand together, or the key is entered again.
        if (i == 0 || key != previousKey) names.emplace_back(key, static_cast<int32_t>(i));
        previousKey = key;
    }
    // Entries are sorted by the bytes of the key; a key entered twice keeps its lower record index
    // first.
    std::stable_sort(names.begin(), names.end(),
                     [](const auto& a, const auto& b) { return a.first < b.first; });
    CBinaryWriter nameIndex;
    for (const auto& [key, index] : names) {
        nameIndex.WriteFixedString(key, kWdsNameKeySize);
        nameIndex.WriteI32(index);
    }
    // discoverers was passed by value, so the caller's list keeps its order.
    std::stable_sort(discoverers.begin(), discoverers.end(),
                     [](const auto& a, const auto& b) { return a.Code < b.Code; });
    CBinaryWriter discover;
    for (const WdsDiscoverer& d : discoverers) {
        discover.WriteFixedString(d.Code, 4);
        discover.WriteFixedString(d.Name, 40);
    }
    CBinaryWriter synonyms;
    for (const std::string& line : synonymLines) {
        // The text is brought to exactly 80 columns, which with CR LF gives lines of equal length.
        WritePaddedField(synonyms, line, 80, ' ');
        synonyms.WriteRawString("\r\n");
    }
    return SaveDataFile(dataRoot, kWdsRecordFile, data.Bytes(), error) &&
           SaveDataFile(dataRoot, kWdsNameIndexFile, nameIndex.Bytes(), error) &&
           SaveDataFile(dataRoot, kWdsDiscovererFile, discover.Bytes(), error) &&
           WriteNotes(dataRoot, kWdsNotesIndexFile, kWdsNotesFile, 20, notes, error) &&
           SaveDataFile(dataRoot, kWdsSynonymFile, synonyms.Bytes(), error);
}

// Writes the fields in file order; the single-character members are cast to bytes unchanged.
void EncodeHipparcosRecord(const HipparcosRecord& r, CBinaryWriter& out) {
    out.WriteI32(r.Hip);
    out.WriteI16(r.VMagnitude);
    out.WriteI32(r.RA);
    out.WriteI32(r.Dec);
    out.WriteF32(r.Parallax);
    out.WriteF32(r.PmRA);
    out.WriteF32(r.PmDec);
    // The fields in these braced lists must all have the same type, and their order in the list is
    // their order in the file.
    for (uint16_t e : {r.ErrorRA, r.ErrorDec, r.ErrorParallax, r.ErrorPmRA, r.ErrorPmDec})
        out.WriteU16(e);
    for (int16_t v : {r.GoodnessOfFit, r.BT, r.ErrorBT, r.VT, r.ErrorVT, r.BV, r.ErrorBV, r.VI, r.ErrorVI})
        out.WriteI16(v);
    out.WriteF32(r.Hp);
    out.WriteF32(r.ErrorHp);
    for (int16_t v : {r.ScatterHp, r.ObservationsHp, r.HpMaximum, r.HpMinimum})
        out.WriteI16(v);
    out.WriteF32(r.VariabilityPeriod);
    out.WriteI16(r.CcdmRA);
    out.WriteI16(r.CcdmDec);
    out.WriteU8(static_cast<uint8_t>(r.ReferenceComponent));
    out.WriteU8(static_cast<uint8_t>(r.OtherComponent));
    for (int16_t v : {r.PositionAngle, r.Separation, r.ErrorSeparation, r.MagnitudeDifference,
                      r.ErrorMagnitudeDifference, r.VIReduction})
        out.WriteI16(v);
    out.WriteI32(r.Hd);
    out.WriteI16(r.Bd);
    out.WriteI16(r.Cd);
    out.WriteI16(r.Cpd);
    out.WriteU8(r.BdZone);
    out.WriteU8(static_cast<uint8_t>(r.BdSuffix));
    out.WriteU8(r.CdZone);
    out.WriteU8(r.CpdZone);
    out.WriteU8(static_cast<uint8_t>(r.PositionReference));
    out.WriteI8(r.RejectedPercent);
    out.WriteU8(static_cast<uint8_t>(r.TychoReference));
    out.WriteU8(static_cast<uint8_t>(r.VIMethod));
    out.WriteU8(static_cast<uint8_t>(r.HpReference));
    WritePaddedField(out, r.SpectralType, 12, '\0');
    out.WriteU32(r.Flags1);
    out.WriteU32(r.Flags2);
}

bool WriteHipparcosFiles(const std::string& dataRoot, const std::vector<HipparcosRecord>& records,
                         std::string* error) {
    // The first pass finds the size of the index and refuses numbers below 1, which would index
    // before its start in the second pass.
    int maxHip = 0;
    for (const HipparcosRecord& r : records) {
        if (r.Hip < 1) return WriterFailure(error, "a HIP number below 1");
        maxHip = std::max(maxHip, r.Hip);
    }
    std::vector<int32_t> numbers(static_cast<size_t>(maxHip), 0);
    CBinaryWriter data;
    for (size_t i = 0; i < records.size(); ++i) {
        EncodeHipparcosRecord(records[i], data);
        // Entry HIP - 1 holds the 1-based record number, leaving 0 to mean no record. HIP 3
        // followed by HIP 1 gives the index 2, 0, 1. If a number occurs twice, the later record
        // wins.
        numbers[static_cast<size_t>(records[i].Hip - 1)] = static_cast<int32_t>(i + 1);
    }
    CBinaryWriter index;
    for (int32_t n : numbers)
        index.WriteI32(n);
    return SaveDataFile(dataRoot, kHipparcosRecordFile, data.Bytes(), error) &&
           SaveDataFile(dataRoot, kHipparcosIndexFile, index.Bytes(), error);
}

// Records have no index: HR n is the nth fixed-size line, so missing numbers are filled with blank
// lines. Records for 1 and 3 give three lines, the second blank. The map's ordering supplies the
// lowest and highest number directly.
bool WriteBsc5Files(const std::string& dataRoot, const std::map<int, std::string>& records,
                    const std::vector<std::string>& remarkLines, std::string* error) {
    const int last = records.empty() ? 0 : records.rbegin()->first;
    if (!records.empty() && records.begin()->first < 1) return WriterFailure(error, "an HR number below 1");
    CBinaryWriter data;
    for (int hr = 1; hr <= last; ++hr) {
        const auto it = records.find(hr);
        // Two bytes of the record size are left for the CR LF. The temporary string lives until
        // the call returns, long enough for the view taken of it.
        WritePaddedField(data, it == records.end() ? std::string() : it->second, kBsc5RecordSize - 2, ' ');
        data.WriteRawString("\r\n");
    }
    CBinaryWriter remarks;
    for (const std::string& line : remarkLines) {
        WritePaddedField(remarks, line, kBsc5RemarkLineSize - 2, ' ');
        remarks.WriteRawString("\r\n");
    }
    return SaveDataFile(dataRoot, kBsc5RecordFile, data.Bytes(), error) &&
           SaveDataFile(dataRoot, kBsc5RemarkFile, remarks.Bytes(), error);
}

// The orbital elements are written as text of fixed width, not as numbers, so their digits stay as
// given.
void EncodeBinaryOrbitRecord(const BinaryOrbitRecord& r, CBinaryWriter& out) {
    out.WriteFixedString(r.Designation, 14);
    out.WriteI16(r.Ads);
    out.WriteI32(r.Hd);
    out.WriteI32(r.Hip);
    out.WriteI16(r.PrimaryMagnitude);
    out.WriteI16(r.SecondaryMagnitude);
    out.WriteFixedString(r.Period, 12);
    out.WriteFixedString(r.SemiMajorAxis, 11);
    out.WriteFixedString(r.Inclination, 9);
    out.WriteFixedString(r.Node, 8);
    out.WriteFixedString(r.PeriastronEpoch, 11);
    out.WriteFixedString(r.Eccentricity, 8);
    out.WriteFixedString(r.PeriastronArgument, 9);
    out.WriteI8(r.Grade);
    out.WriteI16(r.NoteIndex);
    out.WriteU8(r.Flags);
    out.WriteU8(r.Spare);
}

bool WriteBinaryOrbitFiles(const std::string& dataRoot, const std::vector<BinaryOrbitRecord>& records,
                           const std::vector<std::string>& notes,
                           std::vector<std::pair<Tycho2Id, int32_t>> tychoIndex, std::string* error) {
    CBinaryWriter data;
    for (const BinaryOrbitRecord& r : records)
        EncodeBinaryOrbitRecord(r, data);
    // Sorts the by-value copy by Tycho-2 identifier. The record numbers are written as the caller
    // gave them, so they must already match the order of records.
    std::stable_sort(tychoIndex.begin(), tychoIndex.end(),
                     [](const auto& a, const auto& b) { return a.first < b.first; });
    CBinaryWriter index;
    for (const auto& [id, record] : tychoIndex) {
        index.WriteI64(id);
        index.WriteI32(record);
    }
    return SaveDataFile(dataRoot, kBinaryOrbitRecordFile, data.Bytes(), error) &&
           SaveDataFile(dataRoot, kBinaryOrbitIndexFile, index.Bytes(), error) &&
           WriteNotes(dataRoot, kBinaryOrbitNotesIndexFile, kBinaryOrbitNotesFile, 0, notes, error);
}
