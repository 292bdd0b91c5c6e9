/*
 * Packs star measurements into the bit fields of the GSC stream and joins the regions into one
 * data file with a table of start offsets. Each region is a run of 16-bit headers whose two low
 * bits tell what follows: 0 a full record, 1 a further measurement, 3 a gap in the star numbers.
 * Values too large for their bit field are replaced by a code and appended after the record, in a
 * fixed order that a reader has to follow. Regions are packed in memory first, so a value that
 * cannot be coded stops the work before a file is saved.
 */
#include "GscPacker.h"

#include "BinaryWriter.h"
#include "DataFileWriter.h"
#include "Format.h"

namespace {

// Two's complement range: 9 bits hold -256 to 255.
bool FitsSigned(int64_t value, int bits) {
    return value >= -(int64_t{1} << (bits - 1)) && value < (int64_t{1} << (bits - 1));
}

// Keeps the low bits, so -1 in 9 bits becomes 511. The callers check the range first, since larger
// values would be cut silently; bits must stay below 32 for the shift.
uint32_t Field(int64_t value, int bits) {
    return static_cast<uint32_t>(value) & ((1u << bits) - 1);
}

bool PackFull(const GscMeasurement& m, int32_t centreRA, int32_t centreDec, CBinaryWriter& out,
              std::string* error) {
    const int64_t dRA = int64_t{m.RA} - centreRA;
    const int64_t dDec = int64_t{m.Dec} - centreDec;
    // The bias of 200 makes the field unsigned: magnitudes from -200 to 1847 fit its 11 bits.
    const int magnitudeField = m.Magnitude + 200;
    if (!FitsSigned(dRA, 22) || !FitsSigned(dDec, 19))
        return WriterFailure(error, "a GSC offset beyond its field");
    if (magnitudeField < 0 || magnitudeField > 0x7FF)
        return WriterFailure(error, "a GSC magnitude beyond its field");
    if (m.PositionError < 0 || m.PositionError > 0xFFFF || m.MagnitudeError < 0 || m.MagnitudeError > 0xFF ||
        m.Band < 0 || m.Band > 0xFF || m.Class < 0 || m.Class > 0x7F)
        return WriterFailure(error, "a GSC error, band or class beyond its field");
    // The highest value of each field is its escape code, so a position error of exactly 15 must
    // be escaped too.
    const bool escPosition = m.PositionError >= 15;
    const bool escMagnitudeError = m.MagnitudeError >= 63;
    const bool escBand = m.Band >= 3;
    // The first word holds RA in bits 0-21, position error in 22-25 and magnitude error in 26-31;
    // the second holds Dec in 0-18, magnitude in 19-29 and band in 30-31.
    const uint32_t w0 = Field(dRA, 22) | (uint32_t(escPosition ? 15 : m.PositionError) << 22) |
                        (uint32_t(escMagnitudeError ? 63 : m.MagnitudeError) << 26);
    const uint32_t w1 =
        Field(dDec, 19) | (uint32_t(magnitudeField) << 19) | (uint32_t(escBand ? 3 : m.Band) << 30);
    out.WriteU32(w0);
    out.WriteU32(w1);
    out.WriteU8(static_cast<uint8_t>((m.Multiple ? 1 : 0) | (m.Class << 1)));
    if (escPosition) out.WriteU16(static_cast<uint16_t>(m.PositionError));
    if (escMagnitudeError) out.WriteU8(static_cast<uint8_t>(m.MagnitudeError));
    if (escBand) out.WriteU8(static_cast<uint8_t>(m.Band));
    return true;
}

// Differences are taken from the star's full record, not from the preceding measurement, so each
// one can be restored from the full record alone. The magnitude error has 10 bits here and no
// escape, which is why its limit is 0x3FF instead of the 0xFF of a full record.
bool PackFurther(const GscMeasurement& m, const GscMeasurement& reference, CBinaryWriter& out,
                 std::string* error) {
    const int64_t dRA = int64_t{m.RA} - reference.RA;
    const int64_t dDec = int64_t{m.Dec} - reference.Dec;
    const int64_t dMagnitude = int64_t{m.Magnitude} - reference.Magnitude;
    if (!FitsSigned(dRA, 32) || !FitsSigned(dDec, 16) || !FitsSigned(dMagnitude, 16))
        return WriterFailure(error, "a GSC difference beyond its escape field");
    if (m.PositionError < 0 || m.PositionError > 0xFFFF || m.MagnitudeError < 0 || m.MagnitudeError > 0x3FF ||
        m.Band < 0 || m.Band > 0xFF || m.Class < 0 || m.Class > 7)
        return WriterFailure(error, "a GSC error, band or class beyond its field");
    // The escape codes are values of the signed fields themselves, so 254 and 255 (RA), 255 (Dec)
    // and 511 (magnitude) can only be written through their escapes.
    const bool raInline = FitsSigned(dRA, 9) && dRA != 254 && dRA != 255;
    // An RA difference of 254 fits 9 bits but is a code, so it goes out as code 254 followed by
    // the 16-bit value 254; 40000 goes out as code 255 with 32 bits.
    const bool raShort = !raInline && FitsSigned(dRA, 16);
    const bool decInline = FitsSigned(dDec, 9) && dDec != 255;
    const bool magnitudeInline = FitsSigned(dMagnitude, 10) && dMagnitude != 511;
    const bool escPosition = m.PositionError >= 15;
    const bool escBand = m.Band >= 3;
    const uint32_t w = Field(raInline ? dRA : (raShort ? 254 : 255), 9) |
                       (Field(decInline ? dDec : 255, 9) << 9) |
                       (uint32_t(escPosition ? 15 : m.PositionError) << 18) |
                       (Field(magnitudeInline ? dMagnitude : 511, 10) << 22);
    const uint16_t s = static_cast<uint16_t>((m.Multiple ? 1 : 0) | (m.Class << 1) |
                                             ((escBand ? 3 : m.Band) << 4) | (m.MagnitudeError << 6));
    out.WriteU32(w);
    out.WriteU16(s);
    // Appended values follow in the order position error, magnitude, RA, Dec, band. Nothing in the
    // stream labels them, so the order is part of the format.
    if (escPosition) out.WriteU16(static_cast<uint16_t>(m.PositionError));
    if (!magnitudeInline) out.WriteI16(static_cast<int16_t>(dMagnitude));
    if (!raInline) {
        if (raShort)
            out.WriteI16(static_cast<int16_t>(dRA));
        else
            out.WriteI32(static_cast<int32_t>(dRA));
    }
    if (!decInline) out.WriteI16(static_cast<int16_t>(dDec));
    if (escBand) out.WriteU8(static_cast<uint8_t>(m.Band));
    return true;
}

// A plate code has 14 bits, since the header gives its two low bits to the record kind.
bool PlateFits(int plateCode) {
    return plateCode >= 0 && plateCode <= 0x3FFF;
}

}  // namespace

bool PackGscRegion(std::span<const GscPackedStar> stars, int32_t centreRA, int32_t centreDec,
                   std::vector<uint8_t>& bytes, std::string* error) {
    CBinaryWriter out;
    int counter = 0;
    for (const GscPackedStar& star : stars) {
        if (star.Measurements.empty()) return WriterFailure(error, "a GSC star without measurements");
        // Numbers that follow on need no gap record. Stars 1, 2 and 5 give gaps 0, 0 and 2, the
        // last written as (2 << 2) | 3 = 11. A repeated number, or a first number of 0, gives -1
        // and is refused.
        const int gap = star.Number - counter - 1;
        if (gap < 0)
            return WriterFailure(error, StrFormat("GSC star numbers out of order at %d", star.Number));
        if (gap > 0x3FFF) return WriterFailure(error, "a GSC gap above 16383");
        if (gap > 0) out.WriteU16(static_cast<uint16_t>((gap << 2) | 3));
        const GscMeasurement& full = star.Measurements.front();
        for (const GscMeasurement& m : star.Measurements)
            if (!PlateFits(m.PlateCode)) return WriterFailure(error, "a GSC plate code above 16383");
        out.WriteU16(static_cast<uint16_t>(full.PlateCode << 2));
        if (!PackFull(full, centreRA, centreDec, out, error)) return false;
        for (size_t i = 1; i < star.Measurements.size(); ++i) {
            out.WriteU16(static_cast<uint16_t>((star.Measurements[i].PlateCode << 2) | 1));
            if (!PackFurther(star.Measurements[i], full, out, error)) return false;
        }
        counter = star.Number;
    }
    // The caller's vector is replaced only here, so a failed call leaves it as it was.
    bytes = out.Bytes();
    return true;
}

bool WriteGscFiles(const std::string& dataRoot, std::span<const RegionBoundary> boundaries,
                   const std::map<int, std::vector<GscPackedStar>>& regions, std::string* error) {
    if (boundaries.size() != kStarRegionCount)
        return WriterFailure(error, "the region table needs 9537 entries");
    CBinaryWriter data;
    CBinaryWriter starts;
    for (int k = 0; k < kStarRegionCount; ++k) {
        // The start is noted before the region's bytes are added; a region without stars thus has
        // the same start as the next one. Keys outside the table's range are not looked up.
        starts.WriteU32(static_cast<uint32_t>(data.Size()));
        const auto it = regions.find(k);
        if (it == regions.end()) continue;
        int32_t centreRA = 0;
        int32_t centreDec = 0;
        GscRegionCentre(boundaries[static_cast<size_t>(k)], centreRA, centreDec);
        std::vector<uint8_t> bytes;
        if (!PackGscRegion(it->second, centreRA, centreDec, bytes, error)) return false;
        data.WriteBytes(bytes.data(), bytes.size());
    }
    // The closing offset gives the last region an end, making kStarRegionCount + 1 entries.
    starts.WriteU32(static_cast<uint32_t>(data.Size()));
    return SaveDataFile(dataRoot, kGscDataFile, data.Bytes(), error) &&
           SaveDataFile(dataRoot, kGscRegionStartFile, starts.Bytes(), error);
}
