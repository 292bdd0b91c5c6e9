/*
 * Searches the eclipse lists for the eclipses that can be seen from the observer's site, and
 * stores the settings and the results. SearchEclipses walks the list files year by year, drops the
 * types the display option hides, and passes each remaining entry to the solar or lunar
 * examination, which runs the engine and fills a result only if the eclipse is visible. Results
 * are encoded to a versioned binary file, whose reader must follow the writer field by field.
 * EclipseSearchSettingsError is a separate step, to be called before a search because the search
 * does not check its years.
 */
#include "EclipseSearch.h"

#include "BinaryReader.h"
#include "BinaryWriter.h"
#include "EclipseSearchBodies.h"
#include "LunarEclipse.h"
#include "ObserverDoc.h"
#include "Profile.h"
#include "SolarEclipse.h"
#include "SolarSystem.h"
#include "Utility.h"

#include <cmath>
#include <cstring>

namespace {
constexpr char kMagic[] = "EclipseSearch";
// The 13 letters without the terminating NUL, which is neither written nor compared.
constexpr size_t kMagicSize = 13;
constexpr double kRadToDeg = 57.29577951308232;
const char* const kSection = "EclipseSearch";

// The option means different things for the two kinds. Option 2 hides partial solar eclipses but
// leaves only total lunar ones; option 1 hides penumbral lunar eclipses and has no effect on solar
// ones.
bool Shown(bool solar, char type, int displayOption) {
    if (solar) return !(displayOption == 2 && type == 'P');
    if (displayOption == 1 && type == 'N') return false;
    if (displayOption == 2 && type != 'T') return false;
    return true;
}
}  // namespace

EclipseSearchSettings ReadEclipseSearchSettings() {
    EclipseSearchSettings s;
    s.startYear = GetProfileInt(kSection, "StartYear", 2001);
    s.endYear = GetProfileInt(kSection, "EndYear", 2010);
    s.displayOption = GetProfileInt(kSection, "DisplayOption", 0);
    s.solar = GetProfileInt(kSection, "Solar", 1);
    s.lunar = GetProfileInt(kSection, "Lunar", 1);
    return s;
}

void WriteEclipseSearchSettings(const EclipseSearchSettings& s) {
    WriteProfileInt(kSection, "StartYear", s.startYear);
    WriteProfileInt(kSection, "EndYear", s.endYear);
    WriteProfileInt(kSection, "DisplayOption", s.displayOption);
    WriteProfileInt(kSection, "Solar", s.solar);
    WriteProfileInt(kSection, "Lunar", s.lunar);
}

// Gives the first rule that is broken, or an empty string when the settings can be used. Year
// -1999 is 2000 BC, and equal start and end years are accepted as a search of one year.
std::string EclipseSearchSettingsError(const EclipseSearchSettings& s) {
    if (!s.solar && !s.lunar)
        return "You must select at least one of the solar\nor lunar eclipse search options.";
    if (s.startYear < -1999 || s.startYear > 3000)
        return "Please enter a start year between 2000 BC and 3000 AD.";
    if (s.endYear < -1999 || s.endYear > 3000) return "Please enter an end year between 2000 BC and 3000 AD.";
    if (s.endYear < s.startYear) return "The end year must be after the start year.";
    return std::string();
}

// The header takes 13 + 4 x 2 = 21 bytes and each record 8 + 3 + 7 x 8 = 67. A change to the
// fields must be made in the decoder as well, and in the size constants it checks against.
std::vector<uint8_t> EncodeEclipseSearchResults(int startYear, int endYear,
                                                const std::vector<EclipseSearchResult>& results) {
    CBinaryWriter w;
    w.WriteBytes(kMagic, kMagicSize);
    w.WriteI16(kEclipseSearchVersion);
    w.WriteI16(static_cast<int16_t>(startYear));
    w.WriteI16(static_cast<int16_t>(endYear));
    w.WriteI16(static_cast<int16_t>(results.size()));
    for (const EclipseSearchResult& r : results) {
        uint8_t entry[kEclipseListEntrySize];
        EncodeEclipseListEntry(r.entry, entry);
        w.WriteBytes(entry, sizeof entry);
        w.WriteU8(r.solar);
        w.WriteU8(r.total);
        w.WriteU8(r.annular);
        for (double v : {r.greatest, r.magnitude, r.altitude, r.start, r.end, r.centralStart, r.centralEnd})
            w.WriteF64(v);
    }
    return w.Bytes();
}

bool DecodeEclipseSearchResults(std::span<const uint8_t> bytes, int& startYear, int& endYear,
                                std::vector<EclipseSearchResult>& results) {
    // The size is tested first, so that memcmp has all the bytes of the magic to compare.
    if (bytes.size() < kEclipseSearchHeaderSize || std::memcmp(bytes.data(), kMagic, kMagicSize) != 0)
        return false;
    try {
        CBinaryReader r(bytes);
        r.ReadSpan(kMagicSize);
        // Older version numbers are accepted and read with the same layout; only a higher one is
        // refused.
        if (r.ReadI16() > kEclipseSearchVersion) return false;
        const int start = r.ReadI16(), end = r.ReadI16(), count = r.ReadI16();
        // The count comes from the file, so it is held against the bytes present before any memory
        // is reserved: 2 records need 134 bytes after the header. Bytes beyond the last record are
        // ignored.
        if (count < 0 ||
            static_cast<size_t>(count) * kEclipseSearchRecordSize > bytes.size() - kEclipseSearchHeaderSize)
            return false;
        std::vector<EclipseSearchResult> read(static_cast<size_t>(count));
        for (EclipseSearchResult& x : read) {
            x.entry = DecodeEclipseListEntry(r.ReadSpan(kEclipseListEntrySize).data());
            x.solar = r.ReadU8();
            x.total = r.ReadU8();
            x.annular = r.ReadU8();
            for (double* v :
                 {&x.greatest, &x.magnitude, &x.altitude, &x.start, &x.end, &x.centralStart, &x.centralEnd})
                *v = r.ReadF64();
        }
        // The outputs are set only once everything has been read, so a failed decode leaves the
        // caller's years and results as they were.
        startYear = start;
        endYear = end;
        results = std::move(read);
        return true;
    } catch (const CFileFormatError&) {
        return false;
    }
}

std::string EclipseSearchFilePath() {
    std::string path;
    GetDataFileName("EclipseSearch.dat", path);
    return path;
}

bool WriteEclipseSearchFile(const std::string& path, int startYear, int endYear,
                            const std::vector<EclipseSearchResult>& results, FileSaveError* error) {
    return SaveFileAtomically(path, EncodeEclipseSearchResults(startYear, endYear, results), error);
}

bool ReadEclipseSearchFile(const std::string& path, int& startYear, int& endYear,
                           std::vector<EclipseSearchResult>& results, FileLoad* load) {
    std::vector<uint8_t> bytes;
    FileLoad read = ReadUserFile(path, bytes);
    // The magic, then a version this program does not know.
    if (read.Read() && bytes.size() >= kMagicSize + 2 && std::memcmp(bytes.data(), kMagic, kMagicSize) == 0 &&
        static_cast<int16_t>(bytes[kMagicSize] | bytes[kMagicSize + 1] << 8) > kEclipseSearchVersion)
        read = read.AsNewer();
    // Reported before decoding, so a caller can tell a file that was read but holds no usable
    // results from one that could not be read.
    if (load) *load = read;
    return read.Read() && DecodeEclipseSearchResults(bytes, startYear, endYear, results);
}

int EclipseSearchSteps(const EclipseSearchSettings& s) {
    // Both end years count: 2001 to 2010 is 10 steps, or 20 with both kinds. The search counts
    // only years that have a list entry, so its progress can stop below this number.
    const int years = s.endYear - s.startYear + 1;
    return s.solar && s.lunar ? 2 * years : years;
}

// Returns false and leaves result untouched when the eclipse is not visible at the site. The list
// time is UT, so Delta T is added for the engine and taken off again for the stored times.
bool ExamineSolarEclipse(const EclipseListEntry& entry, CObserverDoc& observer, CSolarSystem& ss,
                         EclipseSearchResult& result, EclipseSearchBodiesMode mode) {
    const double jd = EclipseListJulianDate(entry);
    const double deltaT = observer.DeltaT(jd);
    CSolarEclipse eclipse;
    eclipse.m_DeltaT = deltaT;
    const double jdTT = jd + deltaT / 86400.0;
    if (mode == EclipseSearchBodiesMode::Interpolated) {
        // Built afresh for each eclipse around its own time, and used only while the elements are
        // computed.
        CEclipseSearchBodies bodies(observer, ss, jdTT);
        eclipse.ComputeElements(observer, bodies.Ephemeris(), jdTT);
    } else {
        eclipse.ComputeElements(observer, ss, jdTT);
    }
    SolarEclipseLocalCircumstances c;
    if (!eclipse.LocalCircumstances(observer, c) || !c.visible) return false;
    // The engine's epoch in local civil time; contact times are hours from it, so 6 hours adds
    // 0.25 day.
    const double base = eclipse.m_T0 - deltaT / 86400.0 - observer.TimeDifference();
    // Starts from the defaults, so a partial eclipse does not keep the central times of an earlier
    // result.
    result = EclipseSearchResult{};
    result.entry = entry;
    result.solar = 1;
    result.total = c.total;
    result.annular = c.annular;
    result.greatest = base + c.time[kSolarMaximum] / 24.0;
    result.magnitude = c.magnitude;
    result.altitude = c.sunAltitude[kSolarMaximum] * kRadToDeg;
    result.start = base + c.time[kSolarC1] / 24.0;
    result.end = base + c.time[kSolarC4] / 24.0;
    if (c.total || c.annular) {
        result.centralStart = base + c.time[kSolarC2] / 24.0;
        result.centralEnd = base + c.time[kSolarC3] / 24.0;
    }
    return true;
}

// Visible here means that the Moon is at or above the horizon at one or more of the instants that
// occur. When it is not, or the engine finds no eclipse, result is left untouched.
bool ExamineLunarEclipse(const EclipseListEntry& entry, CObserverDoc& observer, CSolarSystem& ss,
                         EclipseSearchResult& result, EclipseSearchBodiesMode mode) {
    const double jd = EclipseListJulianDate(entry);
    const double deltaT = observer.DeltaT(jd);
    CLunarEclipse eclipse;
    eclipse.m_DeltaT = deltaT;
    const double jdTT = jd + deltaT / 86400.0;
    const bool interpolated = mode == EclipseSearchBodiesMode::Interpolated;
    // The full-series path makes no nodes (a window centred on no time).
    CEclipseSearchBodies bodies(observer, ss, interpolated ? jdTT : std::nan(""));
    // In interpolated mode the same bodies serve the elements here and the Moon's altitudes below,
    // so they have to outlive this step.
    if (interpolated)
        eclipse.ComputeElements(observer, bodies.Ephemeris(), jdTT);
    else
        eclipse.ComputeElements(observer, ss, jdTT);
    LunarEclipseCircumstances c;
    eclipse.Circumstances(observer, c);
    if (c.type == 0) return false;
    double altitude[7] = {};
    bool seen = false;
    for (int i = 0; i < 7; ++i) {
        if (c.time[i] == kLunarNoContact) continue;
        const double when = eclipse.m_T0 + c.time[i] / 24.0;
        // NaN >= 0 is false, so an altitude that is not filled in does not make the eclipse count
        // as seen.
        double h = std::nan("");
        if (interpolated) {
            bodies.MoonAltitude(when, h);
        } else {
            BodyEphemeris moon;
            ss.ComputeBody(observer, kBodyMoon, when, 0, moon);
            h = moon.altitude;
        }
        altitude[i] = h;
        if (h >= 0) seen = true;
    }
    if (!seen) return false;
    const double base = eclipse.m_T0 - deltaT / 86400.0 - observer.TimeDifference();
    // Replaces the engine's marker for a missing contact with kEclipseNoTime, so that the marker
    // is never added to a date.
    auto at = [&](int i) { return c.time[i] == kLunarNoContact ? kEclipseNoTime : base + c.time[i] / 24.0; };
    result = EclipseSearchResult{};
    result.entry = entry;
    result.solar = 0;
    // From here on the list's letter, not the engine's type, decides which magnitude and which
    // contacts are stored. A penumbral eclipse gets no start or end, and only 'T' gets central
    // times.
    result.total = entry.type == 'T' ? 1 : 0;
    result.greatest = at(kLunarGreatest);
    result.magnitude = entry.type == 'N' ? c.penumbralMagnitude : c.umbralMagnitude;
    result.altitude = altitude[kLunarGreatest] * kRadToDeg;
    if (entry.type != 'N') {
        result.start = at(kLunarU1);
        result.end = at(kLunarU4);
    }
    if (entry.type == 'T') {
        result.centralStart = at(kLunarU2);
        result.centralEnd = at(kLunarU3);
    }
    return true;
}

std::vector<EclipseSearchResult> SearchEclipses(const EclipseSearchSettings& s, CObserverDoc& observer,
                                                CSolarSystem& ss, const EclipseSearchProgress& progress,
                                                const EclipseListSource& source,
                                                EclipseSearchBodiesMode mode) {
    std::vector<EclipseSearchResult> results;
    // Runs on through both kinds, so progress does not start again when the lunar lists begin.
    int years = 0;
    // All solar results come before the lunar ones; the two are not merged by date.
    for (const bool solar : {true, false}) {
        if (solar ? !s.solar : !s.lunar) continue;
        int file = EclipseListFileOfYear(s.startYear);
        std::vector<EclipseListEntry> entries = source(solar, file);
        if (entries.empty()) continue;
        size_t at = 0;
        // The first entry of the start year or later; a file with none goes on in the next one.
        bool haveYear = false;
        int lastYear = 0;
        while (true) {
            // Goes on in the next file when this one is used up: a search from 1990 to 2005 starts
            // in file 4 and continues in file 5. An empty file ends the search for this kind.
            if (at >= entries.size()) {
                if (++file > kEclipseListFiles) break;
                entries = source(solar, file);
                at = 0;
                if (entries.empty()) break;
                continue;
            }
            // The reference points into entries, which is replaced only at the top of a later
            // pass, so it holds for the rest of this one.
            const EclipseListEntry& e = entries[at++];
            if (e.year < s.startYear) continue;
            // Stopping here relies on the lists being in date order; entries after the first late
            // one are not looked at.
            if (e.year > s.endYear) break;
            // lastYear alone is not enough, since its initial 0 is also a real year, 1 BC.
            if (!haveYear || e.year != lastYear) {
                haveYear = true;
                lastYear = e.year;
                ++years;
                // Called before the display option is applied, so years whose eclipses are all
                // hidden still move the progress on. It is called again for each result found,
                // with the same year count.
                if (progress) progress(years, static_cast<int>(results.size()));
            }
            if (!Shown(solar, e.type, s.displayOption)) continue;
            EclipseSearchResult r;
            if (solar ? ExamineSolarEclipse(e, observer, ss, r, mode)
                      : ExamineLunarEclipse(e, observer, ss, r, mode)) {
                results.push_back(r);
                if (progress) progress(years, static_cast<int>(results.size()));
            }
        }
    }
    return results;
}
