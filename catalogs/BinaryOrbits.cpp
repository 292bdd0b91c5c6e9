/*
 * Finds and reads double-star orbits from mapped catalogue files and computes where the companion
 * appears on a given date. LookupBinaryOrbit turns a Tycho-2 record index into an orbit record
 * index, which ReadBinaryOrbits expands into the star's orbit records and its note. A record
 * chosen from that list then goes to BinaryOrbitPosition. Orbital elements stay as text in the
 * record and become numbers in that last step. Lookup and reading map their files on each call, so
 * no state is kept here between calls.
 */
#include "BinaryOrbits.h"

#include "StarFileAccess.h"
#include "Tycho2Catalog.h"

#include <charconv>
#include <cmath>
#include <numbers>

using namespace starfiles;

namespace {

constexpr int kKeplerIterationCap = 100;
// Largest last Newton step, in radians, that counts as converged.
constexpr double kKeplerTolerance = 1e-8;

// The decimal number at the start of a text, as the C library's atof reads it but always with
// the C locale's point: blanks skipped, an optional sign; no number gives 0.
double DecimalValue(const std::string& text) {
    size_t i = text.find_first_not_of(" \t");
    if (i == std::string::npos) return 0.0;
    bool negative = false;
    // The sign is taken by hand because std::from_chars does not accept a leading plus.
    if (text[i] == '+' || text[i] == '-') {
        negative = text[i] == '-';
        ++i;
    }
    double value = 0.0;
    const auto result = std::from_chars(text.data() + i, text.data() + text.size(), value);
    // A number outside the range of double also gives 0, while trailing text after a valid number
    // is ignored.
    if (result.ec != std::errc()) return 0.0;
    return negative ? -value : value;
}

}  // namespace

// Needs 101 readable bytes at p. Fields are packed without padding, so some integers sit at odd
// offsets, such as NoteIndex at 97, and must go through the Load helpers.
BinaryOrbitRecord DecodeBinaryOrbitRecord(const uint8_t* p) {
    BinaryOrbitRecord r;
    r.Designation = LoadFixedText(p, 14);
    r.Ads = LoadI16(p + 14);
    r.Hd = LoadI32(p + 16);
    r.Hip = LoadI32(p + 20);
    r.PrimaryMagnitude = LoadI16(p + 24);
    r.SecondaryMagnitude = LoadI16(p + 26);
    r.Period = LoadFixedText(p + 28, 12);
    r.SemiMajorAxis = LoadFixedText(p + 40, 11);
    r.Inclination = LoadFixedText(p + 51, 9);
    r.Node = LoadFixedText(p + 60, 8);
    r.PeriastronEpoch = LoadFixedText(p + 68, 11);
    r.Eccentricity = LoadFixedText(p + 79, 8);
    r.PeriastronArgument = LoadFixedText(p + 87, 9);
    r.Grade = static_cast<int8_t>(p[96]);
    r.NoteIndex = LoadI16(p + 97);
    r.Flags = p[99];
    r.Spare = p[100];
    return r;
}

int LookupBinaryOrbit(int tycho2RecordIndex) {
    if (tycho2RecordIndex < 0) return -1;
    // The catalogue is opened before its record bytes are requested.
    OpenTycho2Catalog();
    const uint8_t* record = Tycho2RecordBytes(tycho2RecordIndex);
    if (!record) return -1;
    const Tycho2Id id = Tycho2RecordId(record);
    CCatalogFile file;
    if (!MapDataFile(kBinaryOrbitIndexFile, file)) return -1;
    const int64_t count = EntryCount(file.Size(), kBinaryOrbitIndexEntrySize);
    if (count <= 0) return -1;
    // Each entry holds an 8-byte id followed by a 4-byte record index; the search depends on
    // entries being sorted by id.
    const int64_t at = BinarySearch(file.Data(), count, kBinaryOrbitIndexEntrySize, id,
                                    [](const uint8_t* p) { return LoadI64(p); });
    if (at < 0) return -1;
    const int32_t index = LoadI32(file.Data() + static_cast<size_t>(at) * kBinaryOrbitIndexEntrySize + 8);
    return index >= 0 ? index : -1;
}

int ReadBinaryOrbits(int recordIndex, std::vector<BinaryOrbitRecord>& records, std::string& note) {
    records.clear();
    note.clear();
    if (recordIndex < 0) return 0;
    CCatalogFile file;
    if (!MapDataFile(kBinaryOrbitRecordFile, file)) return 0;
    const int64_t count = EntryCount(file.Size(), kBinaryOrbitRecordSize);
    if (recordIndex >= count) return 0;
    const uint8_t* base = file.Data();
    const auto at = [base](int64_t i) { return base + static_cast<size_t>(i) * kBinaryOrbitRecordSize; };
    const std::string key = LoadFixedText(at(recordIndex), 14);
    // Orbits of one star are neighbours with equal designations, so the run is widened both ways.
    // If records 4 to 6 match, index 5 gives first = 4 and last = 6, and three records are
    // returned.
    int64_t first = recordIndex;
    while (first > 0 && LoadFixedText(at(first - 1), 14) == key)
        --first;
    int64_t last = recordIndex;
    while (last + 1 < count && LoadFixedText(at(last + 1), 14) == key)
        ++last;
    for (int64_t i = first; i <= last; ++i)
        records.push_back(DecodeBinaryOrbitRecord(at(i)));

    // The run contains at least recordIndex itself, so front() is valid. Its note serves the whole
    // run, and a negative index means there is none.
    const int noteIndex = records.front().NoteIndex;
    if (noteIndex >= 0) {
        std::vector<uint8_t> entry;
        // A note entry is a 4-byte offset and a 2-byte length into the notes file. If either read
        // fails, the note stays empty but the records are still returned.
        if (ReadDataFileRange(kBinaryOrbitNotesIndexFile,
                              static_cast<uint64_t>(noteIndex) * kBinaryOrbitNoteEntrySize,
                              kBinaryOrbitNoteEntrySize, entry)) {
            const int32_t offset = LoadI32(entry.data());
            const int16_t length = LoadI16(entry.data() + 4);
            std::vector<uint8_t> text;
            if (offset >= 0 && length >= 0 &&
                ReadDataFileRange(kBinaryOrbitNotesFile, static_cast<uint64_t>(offset),
                                  static_cast<size_t>(length), text))
                note = LoadFixedText(text.data(), text.size());
        }
    }
    return static_cast<int>(records.size());
}

// Separation comes out in the unit of SemiMajorAxis and positionAngle in degrees from 0 up to but
// excluding 360. Both are left untouched when the result is false.
bool BinaryOrbitPosition(const BinaryOrbitRecord& record, double jd, double& separation,
                         double& positionAngle) {
    const double degrees = std::numbers::pi / 180.0;
    const double period = DecimalValue(record.Period);
    const double a = DecimalValue(record.SemiMajorAxis);
    const double i = DecimalValue(record.Inclination) * degrees;
    const double node = DecimalValue(record.Node) * degrees;
    const double periastron = DecimalValue(record.PeriastronEpoch);
    const double e = DecimalValue(record.Eccentricity);
    const double omega = DecimalValue(record.PeriastronArgument) * degrees;
    for (double v : {jd, period, a, i, node, periastron, e, omega})
        if (!std::isfinite(v)) return false;
    // The period is a divisor, and e below 1 keeps the orbit closed and Newton's denominator above
    // zero.
    if (period == 0.0 || !(e >= 0.0 && e < 1.0)) return false;

    // Converts the Julian date to a decimal year, the scale of Period and PeriastronEpoch:
    // 2455197.5 gives 3652.5 / 365.25 + 2000 = 2010.0.
    const double t = (jd - 2451545.0) / 365.25 + 2000.0;
    // Whole revolutions do not change the position; reducing M into (-pi, pi] keeps Newton's
    // iteration well started at any distance from T.
    double M = std::remainder((t - periastron) * 2.0 * std::numbers::pi / period, 2.0 * std::numbers::pi);
    // A tiny period can overflow the quotient, and the remainder of an infinity is NaN.
    if (!std::isfinite(M)) return false;
    // Newton from E = M can cycle near e = 1 (it never settles for e = 0.99 at some M); for such
    // orbits start from Danby's guess M + 0.85 e sign(sin M) instead (Danby, Fundamentals of
    // Celestial Mechanics, 1988). The root, and so the position, is the same.
    double E = e < 0.8 ? M : M + 0.85 * e * (std::sin(M) >= 0 ? 1.0 : -1.0);
    bool converged = false;
    for (int n = 0; n < kKeplerIterationCap; ++n) {
        // Newton step for Kepler's equation E - e sin E = M.
        const double dE = (M + e * std::sin(E) - E) / (1.0 - e * std::cos(E));
        E += dE;
        if (std::fabs(dE) <= kKeplerTolerance) {
            converged = true;
            break;
        }
    }
    if (!converged) return false;

    // tan(v/2) = sqrt((1 + e)/(1 - e)) tan(E/2), written with atan2 so that E = pi is no pole.
    const double v =
        2.0 * std::atan2(std::sqrt(1.0 + e) * std::sin(E / 2.0), std::sqrt(1.0 - e) * std::cos(E / 2.0));
    const double u = v + omega;
    const double cosI = std::cos(i);
    // The tilt shrinks only the part perpendicular to the line of nodes. An inclination above 90
    // degrees makes cosI negative, which reverses the apparent direction of motion.
    double theta = std::atan2(std::sin(u) * cosI, std::cos(u)) + node;
    theta = std::fmod(theta, 2.0 * std::numbers::pi);
    // fmod keeps the sign, so -10 degrees becomes 350.
    if (theta < 0) theta += 2.0 * std::numbers::pi;
    // At periastron E = 0, so a = 2 and e = 0.5 give r = 1.
    const double r = a * (1.0 - e * std::cos(E));
    separation = r * std::sqrt(std::sin(u) * std::sin(u) * cosI * cosI + std::cos(u) * std::cos(u));
    positionAngle = theta / degrees;
    // Adding a full turn to a tiny negative angle can round to exactly 360.
    if (positionAngle >= 360.0) positionAngle = 0.0;
    return true;
}
