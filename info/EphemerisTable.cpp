/*
 * Computes an ephemeris as a flat list of cells, one per chosen column in each row, and keeps the
 * choices that shape it. Generate runs the whole course: it resolves the object, lets the options
 * window edit this table, computes the rows, shows them and frees them. Columns sets both the
 * order of the cells and which calculations are run; its ids are read from small binary item
 * files, while interval, entry count, time base and epoch come from the profile. The windows are
 * reached through callbacks that may be unset.
 */
#include "EphemerisTable.h"

#include "AsteroidCatalog.h"
#include "BinaryReader.h"
#include "BinaryWriter.h"
#include "Codec.h"
#include "CometCatalog.h"
#include "KeptWork.h"
#include "ObserverDoc.h"
#include "Profile.h"
#include "SolarSystem.h"
#include "StringTable.h"
#include "Utility.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <limits>
#include <numbers>
#include <system_error>

namespace {

constexpr const char* kSection = "Ephemeris";
constexpr const char* kDefaultItemFile = "default.eph";
// ListEphemerisItemFiles counts on this being four characters long and in lower case, so a change
// here has to be made there too.
constexpr const char* kItemExtension = ".eph";
// An item file holds a few dozen ids; what lies beyond this many bytes is not read.
constexpr size_t kMaxItemFileBytes = 65536;
// The largest interval field and number of entries the options dialog takes.
constexpr int kMaxField = 9999;
constexpr double kRadToDeg = 180.0 / std::numbers::pi;
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

// Indexed by column id, in the same order as the short headers of the display table; a new column
// needs an entry in both arrays.
const char* const kItemNames[kEphemerisColumnCount] = {
    "Date",
    "Time",
    "Julian date",
    "Geocentric apparent right ascension",
    "Geocentric apparent declination",
    "Distance from the Earth",
    "Radius vector",
    "Rise",
    "Transit",
    "Set",
    "Magnitude",
    "Elongation",
    "Phase angle",
    "Phase",
    "Light time",
    "Apparent diameter",
    "Polar diameter",
    "Equatorial diameter",
    "Topocentric right ascension",
    "Topocentric declination",
    "Altitude",
    "Azimuth",
    "Heliocentric ecliptic longitude",
    "Heliocentric ecliptic latitude",
    "Local sidereal time",
    "Civil twilight begins",
    "Civil twilight ends",
    "Nautical twilight begins",
    "Nautical twilight ends",
    "Astronomical twilight begins",
    "Astronomical twilight ends",
    "Horizontal parallax",
};

bool IsColumnId(int id) {
    return id >= 0 && id < kEphemerisColumnCount;
}

// The Date and Time columns: the calendar fields of a Julian date, rounded to the second.
void DateAndTimeIntegers(double jd, int32_t& date, int32_t& time) {
    int second, minute, hour, day, month, year;
    CObserverDoc::CalendarDate(jd, second, minute, hour, day, month, year);
    // Below year zero the month and day are subtracted, so that the decimal digits stay readable:
    // 15 March of year -44 packs to -440315, where adding them would give -439685. AppendDate
    // undoes this.
    date = year < 0 ? year * 10000 - month * 100 - day : year * 10000 + month * 100 + day;
    time = hour * 10000 + minute * 100 + second;
}

// The element index of an asteroid's or comet's place and its name (Windows-1252); false for an
// index the place list does not hold.
template <typename Place>
bool PlaceOf(const std::vector<Place>& places, int index, int& element, std::string& name) {
    // The sign is tested before the cast, which would turn a negative index into a huge one.
    if (index < 0 || static_cast<size_t>(index) >= places.size()) return false;
    const Place& place = places[static_cast<size_t>(index)];
    element = place.elementIndex;
    // The name field need not end in a zero: a name that fills the array is cut at its size
    // instead of being read past it.
    name.assign(place.name, ::strnlen(place.name, sizeof place.name));
    return true;
}

// The element index (the body index for a body) of the table's object; false when there is none.
bool ObjectElement(int kind, int index, const CCometCatalog& comets, const CAsteroidCatalog& asteroids,
                   int& element, std::string* name = nullptr) {
    // The index means different things by kind: for a body it is the body itself, for the others a
    // position in the place list, which in turn names the orbital element. The element is valid
    // only when true is returned.
    std::string text;
    bool found = false;
    switch (kind) {
        case CEphemerisTable::kBody:
            found = index >= 0 && index < kBodyCount;
            element = index;
            if (found) text = LoadResString(kBodyNameStringBase + index);
            break;
        case CEphemerisTable::kAsteroid:
            // PlaceOf has to run first because it sets the element that the second test checks. A
            // negative element becomes huge in the cast and fails the test too.
            found = PlaceOf(asteroids.Places(), index, element, text) &&
                    static_cast<size_t>(element) < asteroids.Elements().size();
            text = Cp1252ToUtf8(text);
            break;
        case CEphemerisTable::kComet:
            found = PlaceOf(comets.Places(), index, element, text) &&
                    static_cast<size_t>(element) < comets.Elements().size();
            text = "comet " + Cp1252ToUtf8(text);
            break;
        default:
            break;
    }
    // ComputeRows asks without a name; the caller's string is left as it was when nothing is
    // found.
    if (found && name) *name = std::move(text);
    return found;
}

// A row whose small body has no place: every value of the place is left empty rather than shown
// as a zero that reads like data.
void MarkUnplaced(BodyEphemeris& rec) {
    // NaN survives the unit conversions in ComputeRows and is printed as an empty cell by
    // FormatEphemerisCell.
    rec.ra = rec.dec = rec.topoRa = rec.topoDec = rec.altitude = rec.azimuth = kNaN;
    rec.distance = rec.r = rec.lightTime = rec.parallax = kNaN;
    rec.elongation = rec.phaseAngle = rec.fraction = kNaN;
}

std::string Trimmed(const std::string& text) {
    size_t first = 0, last = text.size();
    // The cast matters: isspace is undefined for a negative char, which UTF-8 bytes can be. For
    // text of nothing but spaces first reaches last and the result is empty.
    while (first < last && std::isspace(static_cast<unsigned char>(text[first])))
        ++first;
    while (last > first && std::isspace(static_cast<unsigned char>(text[last - 1])))
        --last;
    return text.substr(first, last - first);
}

}  // namespace

const char* EphemerisItemName(int id) {
    return IsColumnId(id) ? kItemNames[id] : "";
}

// ---- Item files ----

std::vector<int16_t> ParseEphemerisItems(const uint8_t* data, size_t size) {
    std::vector<int16_t> ids;
    if (data == nullptr) return ids;
    size = std::min(size, kMaxItemFileBytes);
    // Each id is two bytes, low byte first: 05 00 is column 5. FF FF gives -1 and is dropped, as
    // is an odd last byte; order and duplicates are kept.
    for (size_t i = 0; i + 2 <= size; i += 2) {
        const auto id = static_cast<int16_t>(data[i] | (data[i + 1] << 8));
        if (IsColumnId(id)) ids.push_back(id);
    }
    return ids;
}

bool ReadEphemerisItemFile(const std::string& path, std::vector<int16_t>& ids, FileLoad* load) {
    std::vector<uint8_t> bytes;
    // A selection that went to a new file beside its own earlier in the run is read from there.
    const FileLoad read = ReadUserList(path, bytes);
    // The outcome is handed over before the failure return, so a caller learns why a read failed.
    // On failure ids keeps its earlier content; a file that is read but holds no valid id gives
    // true and an empty list.
    if (load) *load = read;
    if (!read.Read()) return false;
    ids = ParseEphemerisItems(bytes.data(), bytes.size());
    return true;
}

bool WriteEphemerisItemFile(const std::string& path, const std::vector<int16_t>& ids, FileSaveError* error) {
    std::vector<uint8_t> bytes;
    bytes.reserve(ids.size() * 2);
    for (const int16_t id : ids) {
        // Going through uint16_t keeps the shift free of sign extension. The low byte goes first,
        // as ParseEphemerisItems expects.
        const auto u = static_cast<uint16_t>(id);
        bytes.push_back(static_cast<uint8_t>(u & 0xFF));
        bytes.push_back(static_cast<uint8_t>(u >> 8));
    }
    return SaveFileAtomically(path, bytes, error);
}

bool EphemerisItemFilePath(const std::string& name, std::string& path) {
    // Cleared at once, so that path is empty whenever false is returned.
    path.clear();
    const std::string trimmed = Trimmed(name);
    // A leading dot is refused even after spaces, which rules out names such as "..".
    if (trimmed.empty() || trimmed.front() == '.') return false;
    // A separator would lead into another folder. An embedded zero would end the c_str() text
    // early and lose the extension.
    if (name.find_first_of("/\\") != std::string::npos || name.find('\0') != std::string::npos) return false;
    GetDataFileName((name + kItemExtension).c_str(), path);
    return !path.empty();
}

std::vector<std::string> ListEphemerisItemFiles() {
    namespace fs = std::filesystem;
    std::vector<std::string> names;
    std::error_code error;
    // The error_code overloads do not throw: a folder that cannot be opened gives an empty list,
    // and a failed step ends the walk with the names found so far.
    for (fs::directory_iterator it(GetUserDataFolder(), error), end; !error && it != end;
         it.increment(error)) {
        if (!it->is_regular_file(error)) continue;
        const std::string file = it->path().filename().string();
        // Leaves out a file called just ".eph", which has no name to show, and keeps the
        // subtraction below from wrapping.
        if (file.size() <= 4) continue;
        std::string extension = file.substr(file.size() - 4);
        // Compared in lower case, so "Planets.EPH" is listed, as "Planets" with its own capitals.
        std::transform(extension.begin(), extension.end(), extension.begin(),
                       [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
        // The new file another copy reserved for a selection, while its question is open, is none yet.
        if (extension == kItemExtension && !IsUnwrittenReservation(it->path().string()))
            names.push_back(file.substr(0, file.size() - 4));
    }
    // Directory order is unspecified. The sort is by byte, so capitals come before small letters.
    std::sort(names.begin(), names.end());
    return names;
}

// ---- The table ----

CEphemerisTable::CEphemerisTable() {
    // With an empty profile the table is ten rows, one day apart, in local time. The keys must
    // stay the same as in SaveSettings.
    IntervalDays = GetProfileInt(kSection, "IntervalDay", 1);
    IntervalHours = GetProfileInt(kSection, "IntervalHour", 0);
    IntervalMinutes = GetProfileInt(kSection, "IntervalMin", 0);
    IntervalSeconds = GetProfileInt(kSection, "IntervalSec", 0);
    Entries = GetProfileInt(kSection, "Entries", 10);
    Base = GetProfileInt(kSection, "TimeBase", kLMT);
    // The options dialog's ranges: a profile edited by hand gives no table of millions of rows.
    for (int* field : {&IntervalDays, &IntervalHours, &IntervalMinutes, &IntervalSeconds})
        *field = std::clamp(*field, 0, kMaxField);
    // Unlike the intervals, a count out of range goes back to the default and not to the nearest
    // limit: 20000 gives 10, not 9999.
    if (Entries < 1 || Entries > kMaxField) Entries = 10;
    // The test relies on the time bases being numbered from kLMT up to kTDT.
    if (Base < kLMT || Base > kTDT) Base = kLMT;
    EpochJ2000 = GetProfileInt(kSection, "Epoch", 0) == 1;

    std::string path;
    GetDataFileName(kDefaultItemFile, path);
    std::vector<int16_t> ids;
    // m_DefaultLoad records the outcome even when the read fails, for RunOptions to report later;
    // Columns then stays as constructed.
    if (!path.empty() && ReadEphemerisItemFile(path, ids, &m_DefaultLoad)) Columns = std::move(ids);
}

void CEphemerisTable::SaveSettings() const {
    // Writes the interval, count, base and epoch. The column choice lives in item files, and the
    // start date is not kept between runs.
    WriteProfileInt(kSection, "IntervalDay", IntervalDays);
    WriteProfileInt(kSection, "IntervalHour", IntervalHours);
    WriteProfileInt(kSection, "IntervalMin", IntervalMinutes);
    WriteProfileInt(kSection, "IntervalSec", IntervalSeconds);
    WriteProfileInt(kSection, "Entries", Entries);
    WriteProfileInt(kSection, "TimeBase", Base);
    WriteProfileInt(kSection, "Epoch", EpochJ2000 ? 1 : 0);
}

void CEphemerisTable::Generate(int kind, int index, CObserverDoc& observer, CSolarSystem& solarSystem,
                               CCometCatalog& comets, CAsteroidCatalog& asteroids) {
    int element = 0;
    std::string name;
    // Resolved before anything is stored, so an index the lists do not hold leaves the earlier
    // object and title alone.
    if (!ObjectElement(kind, index, comets, asteroids, element, &name)) return;
    ObjectKind = kind;
    ObjectIndex = index;
    Title = "Ephemeris of " + name;
    // The options window works on this very table, so it has to return before ComputeRows reads
    // the columns, start and interval.
    if (RunOptions(observer)) {
        if (WaitCursor) WaitCursor(true);
        const bool computed = ComputeRows(observer, solarSystem, comets, asteroids);
        // Switched back before the result is examined, so the wait cursor ends on failure too and
        // is gone when the display opens.
        if (WaitCursor) WaitCursor(false);
        if (computed) ShowDisplay();
    }
    // The cells last until DisplayWindow returns, so a window must not keep pointers into them.
    // 9999 rows of 32 columns make 319968 cells; clear alone would keep that capacity, and
    // shrink_to_fit asks for it to be released.
    Cells.clear();
    Cells.shrink_to_fit();
}

bool CEphemerisTable::RunOptions(CObserverDoc& observer) {
    // The observer's local date is taken on the first run only; later runs keep the date last set.
    // The clock time read along with it is not used, so the start hour, minute and second keep
    // their own values.
    if (!DateInitialised) {
        int second, minute, hour;
        observer.GetLocalTime(second, minute, hour, StartDay, StartMonth, StartYear);
        DateInitialised = true;
    }
    // Told where the empty selection shows, not as each chart view is built; the file is never
    // written but by the user's own Save.
    if (!m_DefaultSaid && !m_DefaultLoad.MayBeWrittenOver()) {
        // Set before the report, so the message comes once per table however often the options are
        // opened.
        m_DefaultSaid = true;
        ReportFileNotRead("ephemeris item file", m_DefaultLoad,
                          "No item is chosen for the ephemeris because of that. The file is left as it is.");
    }
    // Without an options window the answer is false, and Generate computes nothing.
    return OptionsWindow && OptionsWindow(*this);
}

void CEphemerisTable::ItemFileSaved(const std::string& path) {
    // Saving over the default file replaces the failed load record, so RunOptions no longer
    // reports it. The paths are compared as text and must be spelled alike.
    if (path == m_DefaultLoad.path) m_DefaultLoad = FileLoad::Found(path);
}

void CEphemerisTable::ShowDisplay() {
    if (DisplayWindow) DisplayWindow(*this);
}

double CEphemerisTable::StartJulianDate() const {
    // The clock time goes in as a fraction of the day: the 15th at 18:00 is day 15.75. The result
    // is in the time base chosen in Base.
    return CObserverDoc::JulianDate(
        StartYear, StartMonth, StartDay + StartHour / 24.0 + StartMinute / 1440.0 + StartSecond / 86400.0);
}

double CEphemerisTable::StepDays() const {
    // One day and six hours make 1.25. With all four fields at zero the step is zero and each row
    // repeats the start time.
    return IntervalDays + IntervalHours / 24.0 + IntervalMinutes / 1440.0 + IntervalSeconds / 86400.0;
}

int CEphemerisTable::RowCount() const {
    // Holds as long as Columns is the list the cells were computed with; changing it afterwards
    // gives a wrong count.
    return Columns.empty() ? 0 : static_cast<int>(Cells.size() / Columns.size());
}

bool CEphemerisTable::ComputeRows(CObserverDoc& observer, CSolarSystem& solarSystem, CCometCatalog& comets,
                                  CAsteroidCatalog& asteroids) {
    // Emptied before the object is looked up, so a false return leaves no rows of an earlier
    // object.
    Cells.clear();
    int element = 0;
    if (!ObjectElement(ObjectKind, ObjectIndex, comets, asteroids, element)) return false;
    // A small body's orbit is loaded once; its rise and set load the same element again.
    if (ObjectKind == kAsteroid) asteroids.LoadOrbit(element);
    if (ObjectKind == kComet) comets.LoadOrbit(element);
    const bool smallBody = ObjectKind != kBody;
    const double start = StartJulianDate();
    const double step = StepDays();
    bool place = false, riseSet = false, twilight = false;
    for (const int16_t id : Columns) {
        // Place, rise and set, and twilight are worked out only if a chosen column needs them. The
        // range tests depend on the numeric order of the ids: a new column that reads rec must
        // fall inside a range or be named here, or no place is computed for it.
        place = place || (id >= kEphRA && id <= kEphRadiusVector) ||
                (id >= kEphMagnitude && id <= kEphHelioLatitude) || id == kEphParallax;
        riseSet = riseSet || (id >= kEphRise && id <= kEphSet);
        twilight = twilight || (id >= kEphCivilBegins && id <= kEphAstroEnds);
    }
    const double timeDifference = observer.TimeDifference();
    // Guards the cast in the next statement, where a negative count would ask for a huge reserve.
    const int rows = std::max(Entries, 0);
    Cells.reserve(static_cast<size_t>(rows) * Columns.size());

    for (int row = 0; row < rows; ++row) {
        // Each row from the start rather than by adding the step again and again, so that ten
        // thousand rows do not gather rounding in their times.
        const double jd = start + row * step;
        // The row's time is needed on two scales: ut goes to the rise, set and twilight routines,
        // dynamical to the places and the sidereal time. The time difference is in days and is
        // added to local time, so five hours behind UT is +5/24.
        double dynamical = jd, ut = jd;
        switch (Base) {
            case kLMT:
                // Delta T of the row's UT: the local date would be off by the zone's hours.
                ut = jd + timeDifference;
                dynamical = ut + observer.DeltaT(ut) / 86400.0;
                break;
            case kUT:
                dynamical = jd + observer.DeltaT(jd) / 86400.0;
                break;
            default:
                // Here the row's time is already dynamical, so delta T is subtracted to reach UT.
                // It is looked up at jd because the UT is not known yet.
                ut = jd - observer.DeltaT(jd) / 86400.0;
                break;
        }
        // Made anew for each row, so a row without a place cannot show the one before it.
        BodyEphemeris rec;
        const int toJ2000 = EpochJ2000 ? 1 : 0;
        if (place) {
            // Stays true for bodies, whose computation reports no failure; the catalogues return
            // false when there is no place.
            bool placed = true;
            if (ObjectKind == kAsteroid)
                placed = asteroids.ComputeEphemeris(observer, &solarSystem, element, dynamical, toJ2000, rec);
            else if (ObjectKind == kComet)
                placed = comets.ComputeEphemeris(observer, &solarSystem, element, dynamical, toJ2000, rec);
            else
                solarSystem.ComputeBody(observer, element, dynamical, toJ2000, rec);
            if (!placed) MarkUnplaced(rec);
        }
        // The routines below take rise, set, transit, while the columns run rise, transit, set. As
        // doubles they could be swapped without a compiler message.
        double rise = kNoEvent, set = kNoEvent, transit = kNoEvent;
        if (riseSet) {
            if (ObjectKind == kAsteroid)
                asteroids.RiseTransitSet(ut, observer, &solarSystem, element, rise, set, transit);
            else if (ObjectKind == kComet)
                comets.RiseTransitSet(ut, observer, &solarSystem, element, rise, set, transit);
            else
                solarSystem.RiseTransitSet(ut, observer, element, rise, set, transit);
        }
        // Index 0 civil (-6 degrees), 1 nautical, 2 astronomical.
        double morning[3] = {kNoEvent, kNoEvent, kNoEvent}, evening[3] = {kNoEvent, kNoEvent, kNoEvent};
        if (twilight) solarSystem.TwilightTimes(ut, observer, morning, evening);
        int32_t date = 0, time = 0;
        // Taken from jd and not from ut, so the date and time shown are in the chosen time base.
        DateAndTimeIntegers(jd, date, time);

        for (const int16_t id : Columns) {
            EphemerisCell cell;
            cell.id = id;
            double& v = cell.value;
            switch (id) {
                case kEphDate:
                    cell.integer = date;
                    break;
                case kEphTime:
                    cell.integer = time;
                    break;
                case kEphJulianDate:
                    v = jd;
                    break;
                case kEphRA:
                    v = rec.ra;
                    break;
                case kEphDec:
                    v = rec.dec;
                    break;
                case kEphDistance:
                    v = rec.distance;
                    break;
                case kEphRadiusVector:
                    v = rec.r;
                    break;
                case kEphRise:
                    v = rise;
                    break;
                case kEphTransit:
                    v = transit;
                    break;
                case kEphSet:
                    v = set;
                    break;
                case kEphMagnitude:
                    // Goes into the integer field, in hundredths, where FormatEphemerisCell looks
                    // for it.
                    cell.integer = rec.magnitude;
                    break;
                case kEphElongation:
                    // Elongation and phase angle are turned into degrees here; right ascension,
                    // declination, altitude and azimuth stay in radians until they are formatted.
                    v = rec.elongation * kRadToDeg;
                    break;
                case kEphPhaseAngle:
                    v = rec.phaseAngle * kRadToDeg;
                    break;
                case kEphPhase:
                    v = rec.fraction;
                    break;
                case kEphLightTime:
                    // Seconds to minutes, as the column header says: 499 becomes about 8.32.
                    v = rec.lightTime / 60.0;
                    break;
                case kEphDiameter:
                case kEphEquatorDiameter:
                    // The record holds the semidiameter, so it is doubled. Asteroids and comets
                    // get an empty cell.
                    v = smallBody ? kNaN : 2 * rec.equatorialSD;
                    break;
                case kEphPolarDiameter:
                    // A polar value of zero means none was given, and the equatorial one stands
                    // in, so both columns then agree.
                    v = smallBody ? kNaN : 2 * (rec.polarSD != 0 ? rec.polarSD : rec.equatorialSD);
                    break;
                case kEphTopoRA:
                    v = rec.topoRa;
                    break;
                case kEphTopoDec:
                    v = rec.topoDec;
                    break;
                case kEphAltitude:
                    v = rec.altitude;
                    break;
                case kEphAzimuth:
                    v = rec.azimuth;
                    break;
                case kEphHelioLongitude:
                    v = smallBody ? kNaN : rec.lon;
                    break;
                case kEphHelioLatitude:
                    v = smallBody ? kNaN : rec.lat;
                    break;
                case kEphSiderealTime:
                    v = observer.LAST(dynamical);
                    break;
                case kEphCivilBegins:
                    // Twilight begins in the morning and ends in the evening, so each pair of
                    // columns reads the same index from the two arrays.
                    v = morning[0];
                    break;
                case kEphCivilEnds:
                    v = evening[0];
                    break;
                case kEphNauticalBegins:
                    v = morning[1];
                    break;
                case kEphNauticalEnds:
                    v = evening[1];
                    break;
                case kEphAstroBegins:
                    v = morning[2];
                    break;
                case kEphAstroEnds:
                    v = evening[2];
                    break;
                case kEphParallax:
                    v = rec.parallax;
                    break;
                default:
                    break;
            }
            // Pushed even for an id the switch does not know, because RowCount and
            // WriteEphemerisTable count on exactly Columns.size() cells per row.
            Cells.push_back(cell);
        }
    }
    // Also true when no column is chosen, so Generate still opens the display, with no rows.
    return true;
}
