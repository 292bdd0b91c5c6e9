#include "LogImport.h"

#include "Format.h"
#include "ImportSteps.h"
#include "MessageBox.h"
#include "ObserverDoc.h"
#include "ObservingLog.h"

#include <algorithm>
#include <limits>
#include <optional>

namespace {

constexpr int kNoMagnitude = 9999;
// The highest id the new log can hold: a log file's next id (one above the highest) must stay
// below the largest 32-bit number.
constexpr int64_t kLargestId = std::numeric_limits<int32_t>::max() - 2;

// Readers of one row that put the Null rules in one place.
class CRow {
public:
    CRow(const OpenedOldTable& table) : m_Cursor(*table.cursor), m_Columns(table.columns) {}
    int64_t Number(size_t need, int64_t ifNull = 0) const {
        const int c = m_Columns[need];
        return m_Cursor.IsNull(c) ? ifNull : m_Cursor.GetInt(c);
    }
    int32_t Ref(size_t need) const { return static_cast<int32_t>(Number(need, -1)); }
    double Real(size_t need) const {
        const int c = m_Columns[need];
        return m_Cursor.IsNull(c) ? 0.0 : m_Cursor.GetDouble(c);
    }
    std::string Text(size_t need) const { return m_Cursor.GetText(m_Columns[need]); }
    bool Date(size_t need, OldDateTime& date) const { return m_Cursor.GetDate(m_Columns[need], date); }

private:
    COldCursor& m_Cursor;
    const std::vector<int>& m_Columns;
};

constexpr OldValueUse kNumber = OldValueUse::Number;
constexpr OldValueUse kText = OldValueUse::Text;

// A row's id as the new log keeps it; false, after telling the user, for one it cannot hold
// (a key the old program handed out is never negative).
bool TakeId(const CRow& row, const std::string& oldPath, const char* table, int32_t& id) {
    const int64_t old = row.Number(0);
    if (old < 0 || old > kLargestId) {
        ReportUnreadableTable(table, oldPath,
                              StrFormat("A row has the ID %lld, which the observing log cannot hold.",
                                        static_cast<long long>(old)));
        return false;
    }
    id = static_cast<int32_t>(old);
    return true;
}

// The first id two records of an id-sorted table share, if any.
template <class Record>
std::optional<int32_t> RepeatedId(const std::vector<Record>& records) {
    const auto at = std::adjacent_find(records.begin(), records.end(),
                                       [](const Record& a, const Record& b) { return a.id == b.id; });
    if (at == records.end()) return std::nullopt;
    return at->id;
}

bool ImportTypeList(COldDatabase& database, const std::string& oldPath, const char* table, int code,
                    CObservingLog& log, int& count) {
    OpenedOldTable opened;
    if (!OpenOldTable(database, oldPath, table, {{"ID", kNumber}, {"Name", kText}}, opened)) return false;
    const CRow row(opened);
    int32_t id = 0;
    while (opened.cursor->Next()) {
        if (!TakeId(row, oldPath, table, id)) return false;
        log.ImportTypeEntry(code, id, row.Text(1));
        ++count;
    }
    log.SortTypeList(code);
    return true;
}

bool ImportSites(COldDatabase& database, const std::string& oldPath, CObservingLog& log, int& count) {
    OpenedOldTable opened;
    if (!OpenOldTable(database, oldPath, "Site",
                      {{"ID", kNumber},
                       {"Name", kText},
                       {"Latitude", kNumber},
                       {"Longitude", kNumber},
                       {"Height", kNumber},
                       {"Comments", kText}},
                      opened))
        return false;
    const CRow row(opened);
    int32_t id = 0;
    while (opened.cursor->Next()) {
        if (!TakeId(row, oldPath, "Site", id)) return false;
        log.ImportSite(id, row.Text(1), row.Real(2), row.Real(3), static_cast<float>(row.Real(4)),
                       row.Text(5));
        ++count;
    }
    log.SortSites();
    return true;
}

bool ImportEyepieces(COldDatabase& database, const std::string& oldPath, CObservingLog& log, int& count) {
    OpenedOldTable opened;
    if (!OpenOldTable(database, oldPath, "Eyepiece",
                      {{"ID", kNumber},
                       {"Name", kText},
                       {"Manufacturer", kNumber},
                       {"Type", kNumber},
                       {"Focal length", kNumber},
                       {"FOV", kNumber},
                       {"Barrel diameter", kNumber},
                       {"Comments", kText}},
                      opened))
        return false;
    const CRow row(opened);
    int32_t id = 0;
    while (opened.cursor->Next()) {
        if (!TakeId(row, oldPath, "Eyepiece", id)) return false;
        log.ImportEyepiece(id, row.Text(1), row.Ref(2), row.Ref(3), static_cast<float>(row.Real(4)),
                           static_cast<float>(row.Real(5)), static_cast<float>(row.Real(6)), row.Text(7));
        ++count;
    }
    log.SortEyepieces();
    return true;
}

bool ImportInstruments(COldDatabase& database, const std::string& oldPath, CObservingLog& log, int& count) {
    OpenedOldTable opened;
    if (!OpenOldTable(database, oldPath, "Instrument",
                      {{"ID", kNumber},
                       {"Name", kText},
                       {"Manufacturer", kNumber},
                       {"Type", kNumber},
                       {"Mount", kNumber},
                       {"Aperture", kNumber},
                       {"Focal ratio", kNumber},
                       {"Comments", kText}},
                      opened))
        return false;
    const CRow row(opened);
    int32_t id = 0;
    while (opened.cursor->Next()) {
        if (!TakeId(row, oldPath, "Instrument", id)) return false;
        log.ImportInstrument(id, row.Text(1), row.Ref(2), row.Ref(3), row.Ref(4),
                             static_cast<float>(row.Real(5)), static_cast<float>(row.Real(6)), row.Text(7));
        ++count;
    }
    log.SortInstruments();
    return true;
}

bool ImportBarlows(COldDatabase& database, const std::string& oldPath, CObservingLog& log, int& count) {
    OpenedOldTable opened;
    if (!OpenOldTable(database, oldPath, "Barlow",
                      {{"ID", kNumber},
                       {"Name", kText},
                       {"Manufacturer", kNumber},
                       {"Power", kNumber},
                       {"Comments", kText}},
                      opened))
        return false;
    const CRow row(opened);
    int32_t id = 0;
    while (opened.cursor->Next()) {
        if (!TakeId(row, oldPath, "Barlow", id)) return false;
        log.ImportBarlow(id, row.Text(1), row.Ref(2), static_cast<float>(row.Real(3)), row.Text(4));
        ++count;
    }
    log.SortBarlows();
    return true;
}

bool ImportObservations(COldDatabase& database, const std::string& oldPath, CObservingLog& log,
                        LogImportCounts& counts) {
    enum Need : size_t {
        kObject,
        kType,
        kTime,
        kDuration,
        kSite,
        kWeather,
        kSeeing,
        kInstrument,
        kEyepiece,
        kBarlow,
        kAux,
        kMagnification,
        kNotes,
        kAltitude,
        kAzimuth,
        kDec,
        kFov,
        kImage,
        kObserver,
        kRa,
        kMagnitude
    };
    OpenedOldTable opened;
    if (!OpenOldTable(database, oldPath, "Observation",
                      {{"Object", kText},     {"Object type", kNumber}, {"Time", OldValueUse::Date},
                       {"Duration", kNumber}, {"Site", kNumber},        {"Weather", kText},
                       {"Seeing", kNumber},   {"Instrument", kNumber},  {"Eyepiece", kNumber},
                       {"Barlow", kNumber},   {"Aux items", kText},     {"Magnification", kNumber},
                       {"Notes", kText},      {"Altitude", kNumber},    {"Azimuth", kNumber},
                       {"Dec", kNumber},      {"FOV", kNumber},         {"Image", kText},
                       {"Observer", kText},   {"RA", kNumber},          {"Magnitude", kNumber}},
                      opened))
        return false;
    const CRow row(opened);
    while (opened.cursor->Next()) {
        // The time as it stood in the old table, to the minute: seconds are dropped and no zone is
        // applied.
        OldDateTime time;
        double julianDate = 0;
        if (row.Date(kTime, time))
            julianDate = CObserverDoc::JulianDate(time.year, time.month,
                                                  time.day + (time.hour + time.minute / 60.0) / 24.0);
        else
            ++counts.observationsWithoutTime;
        log.ImportObservation(
            row.Text(kObject), static_cast<int>(row.Number(kType)),
            static_cast<int>(row.Number(kMagnitude, kNoMagnitude)), static_cast<int32_t>(row.Number(kRa)),
            static_cast<int32_t>(row.Number(kDec)), static_cast<int>(row.Number(kAltitude)),
            static_cast<int>(row.Number(kAzimuth)), row.Text(kObserver), julianDate,
            static_cast<int>(row.Number(kDuration)), row.Ref(kSite), row.Text(kWeather),
            static_cast<int>(row.Number(kSeeing)), row.Ref(kInstrument), row.Ref(kEyepiece), row.Ref(kBarlow),
            static_cast<float>(row.Real(kMagnification)), static_cast<int>(row.Number(kFov)), row.Text(kAux),
            row.Text(kNotes), row.Text(kImage));
        ++counts.observations;
    }
    log.SortObservations();
    return true;
}

// In the old database each table's ID was its key; a table whose ids repeat is damaged. Its rows
// cannot keep their ids in the new log, which refuses a file where two records share one (every
// reference to the id would be ambiguous), so the import stops before anything is written.
bool IdsAreUnique(const CObservingLog& log, const std::string& oldPath) {
    struct Check {
        const char* table;
        std::optional<int32_t> repeated;
    };
    const Check checks[] = {
        {"Manufacturer", RepeatedId(log.GetTypeTable(kManufacturers)->records)},
        {"InstrumentType", RepeatedId(log.GetTypeTable(kInstrumentTypes)->records)},
        {"MountType", RepeatedId(log.GetTypeTable(kMountTypes)->records)},
        {"EyepieceType", RepeatedId(log.GetTypeTable(kEyepieceTypes)->records)},
        {"Site", RepeatedId(log.GetSites().records)},
        {"Eyepiece", RepeatedId(log.GetEyepieces().records)},
        {"Instrument", RepeatedId(log.GetInstruments().records)},
        {"Barlow", RepeatedId(log.GetBarlows().records)},
    };
    for (const Check& check : checks) {
        if (!check.repeated) continue;
        ReportUnreadableTable(check.table, oldPath,
                              StrFormat("More than one of its rows has the ID %1d.", *check.repeated));
        return false;
    }
    return true;
}

}  // namespace

bool ImportOldLog(COldDatabase& database, const std::string& oldPath, CObservingLog& log,
                  LogImportCounts& counts) {
    counts = LogImportCounts();
    return ImportTypeList(database, oldPath, "Manufacturer", kManufacturers, log, counts.manufacturers) &&
           ImportTypeList(database, oldPath, "InstrumentType", kInstrumentTypes, log,
                          counts.instrumentTypes) &&
           ImportTypeList(database, oldPath, "MountType", kMountTypes, log, counts.mountTypes) &&
           ImportTypeList(database, oldPath, "EyepieceType", kEyepieceTypes, log, counts.eyepieceTypes) &&
           ImportSites(database, oldPath, log, counts.sites) &&
           ImportEyepieces(database, oldPath, log, counts.eyepieces) &&
           ImportInstruments(database, oldPath, log, counts.instruments) &&
           ImportBarlows(database, oldPath, log, counts.barlows) &&
           ImportObservations(database, oldPath, log, counts);
}

bool RunLogImport(const std::string& oldPath, const std::string& newPath, const OldDatabaseOpener& open,
                  CObservingLog& log, LogImportCounts& counts) {
    counts = LogImportCounts();
    if (!ConfirmImport(oldPath, newPath)) return false;
    std::unique_ptr<COldDatabase> database = OpenOldDatabase(open, oldPath);
    if (!database) return false;
    log.SetPath(newPath);
    if (!log.Load()) {
        ShowMessage(StrFormat("Unable to open database\n\"%s\".", newPath.c_str()), MsgIcon::Error);
        return false;
    }
    log.Clear();
    if (!ImportOldLog(*database, oldPath, log, counts)) return false;
    if (!IdsAreUnique(log, oldPath)) return false;
    if (!log.Save()) return false;  // the save has said why
    ShowMessage(
        StrFormat("Manufacturers: %1d\nInstrument types: %1d\nMount types: %1d\nEyepiece types: %1d\n"
                  "Observing sites: %1d\nInstruments: %1d\nEyepieces: %1d\nBarlows: %1d\nObservations %1d\n"
                  "Observations without a valid time: %1d",
                  counts.manufacturers, counts.instrumentTypes, counts.mountTypes, counts.eyepieceTypes,
                  counts.sites, counts.instruments, counts.eyepieces, counts.barlows, counts.observations,
                  counts.observationsWithoutTime),
        MsgIcon::Information, MsgButtons::Ok, kImportSuccessCaption);
    return true;
}
