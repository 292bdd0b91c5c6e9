/*
 * Replaces the content of an observing log with the rows of an old database's tables. RunLogImport
 * asks first, opens the old database, loads and clears the target in memory, fills it through
 * ImportOldLog, checks ids and lossy texts, and saves last, so a stop at an earlier step comes
 * before the new content is written. The table importers share one pattern: open the table, read
 * each row through CRow, hand it to the log, count it, and sort at the end. The tally of texts
 * that lose characters builds up in the counts during reading and feeds both the later question
 * and the closing summary.
 */
#include "LogImport.h"

#include "DatabaseReasons.h"
#include "Format.h"
#include "ImportSteps.h"
#include "MessageBox.h"
#include "ObserverDoc.h"
#include "ObservingLog.h"

#include <algorithm>
#include <limits>
#include <optional>

namespace {

// Zero would not do for a missing magnitude, because it is a real brightness; this value replaces
// a Null in that column alone.
constexpr int kNoMagnitude = 9999;
// Used for both the question and the summary, so that they name the database alike.
constexpr const char* kLogName = "the observing log";
// The highest id the new log can hold: a log file's next id (one above the highest) must stay
// below the largest 32-bit number.
constexpr int64_t kLargestId = std::numeric_limits<int32_t>::max() - 2;

// Readers of one row that put the Null rules and the storing of texts in one place.
class CRow {
public:
    // Holds references into the opened table and to the tally, so both must outlive it. One object
    // serves the whole loop: it has no row of its own and reads whichever row the cursor stands
    // on.
    CRow(const OpenedOldTable& table, const char* name, CStoredTexts& texts)
        : m_Cursor(*table.cursor), m_Columns(table.columns), m_Table(name), m_Texts(texts) {}
    // The argument is a position in the list of needs given to OpenOldTable, not a column number
    // of the old table; m_Columns translates one into the other, so the old table may hold its
    // columns in another order.
    int64_t Number(size_t need, int64_t ifNull = 0) const {
        const int c = m_Columns[need];
        return m_Cursor.IsNull(c) ? ifNull : m_Cursor.GetInt(c);
    }
    // Null becomes -1 and not 0, since 0 is an id that TakeId accepts for a real row.
    int32_t Ref(size_t need) const { return static_cast<int32_t>(Number(need, -1)); }
    double Real(size_t need) const {
        const int c = m_Columns[need];
        return m_Cursor.IsNull(c) ? 0.0 : m_Cursor.GetDouble(c);
    }
    // Storing also counts a text that loses characters, so each cell should be read just once: a
    // second call for the same cell would count it again.
    std::string Text(size_t need) const { return m_Texts.Store(m_Table, m_Cursor.GetText(m_Columns[need])); }
    // The result must be checked before the date is used; ImportObservations counts the rows where
    // it is false.
    bool Date(size_t need, OldDateTime& date) const { return m_Cursor.GetDate(m_Columns[need], date); }

private:
    COldCursor& m_Cursor;
    const std::vector<int>& m_Columns;
    const std::string m_Table;
    CStoredTexts& m_Texts;
};

constexpr OldValueUse kNumber = OldValueUse::Number;
constexpr OldValueUse kText = OldValueUse::Text;

// A row's id as the new log keeps it; false, after telling the user, for one it cannot hold
// (a key the old program handed out is never negative).
bool TakeId(const CRow& row, const std::string& oldPath, const char* table, int32_t& id) {
    // Relies on ID being the first need in the list of each table that has its ids checked. A Null
    // ID reads as 0, so two rows without one would show up later as a repeated 0.
    const int64_t old = row.Number(0);
    // Compared while still 64 bits wide, before the cast below could change the value: 2147483645
    // is accepted, 2147483646 is refused.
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
    // Only neighbours are compared, which is why the table must be sorted first: the ids 1, 4, 4,
    // 7 give 4, while 4, 1, 4 would give nothing.
    const auto at = std::adjacent_find(records.begin(), records.end(),
                                       [](const Record& a, const Record& b) { return a.id == b.id; });
    if (at == records.end()) return std::nullopt;
    return at->id;
}

// Serves all four type lists, which have the same two columns; the code tells the log which of its
// lists the entries go to, while the table name is used for reading and for messages.
bool ImportTypeList(COldDatabase& database, const std::string& oldPath, const char* table, int code,
                    CObservingLog& log, int& count, CStoredTexts& texts) {
    OpenedOldTable opened;
    if (!OpenOldTable(database, oldPath, table, {{"ID", kNumber}, {"Name", kText}}, opened)) return false;
    const CRow row(opened, table, texts);
    int32_t id = 0;
    while (opened.cursor->Next()) {
        // The id is checked before the row's text is read, so a refused row adds nothing to the
        // tally or the count.
        if (!TakeId(row, oldPath, table, id)) return false;
        log.ImportTypeEntry(code, id, row.Text(1));
        ++count;
    }
    // Sorted once after the last row; the search for repeated ids in IdsAreUnique depends on it.
    log.SortTypeList(code);
    return true;
}

bool ImportSites(COldDatabase& database, const std::string& oldPath, CObservingLog& log, int& count,
                 CStoredTexts& texts) {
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
    const CRow row(opened, "Site", texts);
    int32_t id = 0;
    while (opened.cursor->Next()) {
        if (!TakeId(row, oldPath, "Site", id)) return false;
        // Read into variables first because C++ leaves open the order in which a call's arguments
        // are evaluated. Inside the call below, the comments could be stored before the name, and
        // the examples shown to the user could differ between builds.
        const std::string name = row.Text(1), comments = row.Text(5);  // in this order
        // The numbers 2 to 4 are positions in the list of needs above, so a column inserted there
        // shifts them all.
        log.ImportSite(id, name, row.Real(2), row.Real(3), static_cast<float>(row.Real(4)), comments);
        ++count;
    }
    log.SortSites();
    return true;
}

bool ImportEyepieces(COldDatabase& database, const std::string& oldPath, CObservingLog& log, int& count,
                     CStoredTexts& texts) {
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
    const CRow row(opened, "Eyepiece", texts);
    int32_t id = 0;
    while (opened.cursor->Next()) {
        if (!TakeId(row, oldPath, "Eyepiece", id)) return false;
        const std::string name = row.Text(1), comments = row.Text(7);  // in this order
        // Manufacturer and type point at entries of the type lists, so a Null there becomes -1;
        // the three measurements that follow become 0 instead.
        log.ImportEyepiece(id, name, row.Ref(2), row.Ref(3), static_cast<float>(row.Real(4)),
                           static_cast<float>(row.Real(5)), static_cast<float>(row.Real(6)), comments);
        ++count;
    }
    log.SortEyepieces();
    return true;
}

bool ImportInstruments(COldDatabase& database, const std::string& oldPath, CObservingLog& log, int& count,
                       CStoredTexts& texts) {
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
    const CRow row(opened, "Instrument", texts);
    int32_t id = 0;
    while (opened.cursor->Next()) {
        if (!TakeId(row, oldPath, "Instrument", id)) return false;
        const std::string name = row.Text(1), comments = row.Text(7);  // in this order
        // The three references (manufacturer, type, mount) come before the two measurements, in
        // the order of the needs.
        log.ImportInstrument(id, name, row.Ref(2), row.Ref(3), row.Ref(4), static_cast<float>(row.Real(5)),
                             static_cast<float>(row.Real(6)), comments);
        ++count;
    }
    log.SortInstruments();
    return true;
}

bool ImportBarlows(COldDatabase& database, const std::string& oldPath, CObservingLog& log, int& count,
                   CStoredTexts& texts) {
    OpenedOldTable opened;
    if (!OpenOldTable(database, oldPath, "Barlow",
                      {{"ID", kNumber},
                       {"Name", kText},
                       {"Manufacturer", kNumber},
                       {"Power", kNumber},
                       {"Comments", kText}},
                      opened))
        return false;
    const CRow row(opened, "Barlow", texts);
    int32_t id = 0;
    while (opened.cursor->Next()) {
        if (!TakeId(row, oldPath, "Barlow", id)) return false;
        const std::string name = row.Text(1), comments = row.Text(4);  // in this order
        // Power is a measurement and not a reference, so it is read with Real and a Null gives 0.
        log.ImportBarlow(id, name, row.Ref(2), static_cast<float>(row.Real(3)), comments);
        ++count;
    }
    log.SortBarlows();
    return true;
}

// Takes all the counts, unlike the other importers, because it fills two of them and reaches the
// shared tally through them. No ID is read here, so neither TakeId nor the check for repeats
// applies.
bool ImportObservations(COldDatabase& database, const std::string& oldPath, CObservingLog& log,
                        LogImportCounts& counts) {
    // Each value is the position of its column in the list of needs below: kObject is 0, kTime 2,
    // kMagnitude 20. The two must be changed together, or a field would be filled from another
    // column.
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
    const CRow row(opened, "Observation", counts.texts);
    while (opened.cursor->Next()) {
        // The time as it stood in the old table, to the minute: seconds are dropped and no zone is
        // applied.
        OldDateTime time;
        // Stays 0 when the row has no valid time; such a row is still imported and counted among
        // the observations as well.
        double julianDate = 0;
        // The time of day goes in as a fraction of the day: for 21:30 on the 5th, (21 + 30 / 60.0)
        // / 24.0 is about 0.8958, so the day passed on is about 5.8958.
        if (row.Date(kTime, time))
            julianDate = CObserverDoc::JulianDate(time.year, time.month,
                                                  time.day + (time.hour + time.minute / 60.0) / 24.0);
        else
            ++counts.observationsWithoutTime;
        // The texts in a fixed order (the object, then the pool's order), so that the first ones
        // the question shows are the same on every run.
        const std::string object = row.Text(kObject);
        const std::string observer = row.Text(kObserver);
        const std::string weather = row.Text(kWeather);
        const std::string aids = row.Text(kAux);
        const std::string notes = row.Text(kNotes);
        const std::string image = row.Text(kImage);
        // The numbers can be read inside the call, in whatever order, because reading them records
        // nothing; the texts above cannot.
        log.ImportObservation(object, static_cast<int>(row.Number(kType)),
                              static_cast<int>(row.Number(kMagnitude, kNoMagnitude)),
                              static_cast<int32_t>(row.Number(kRa)), static_cast<int32_t>(row.Number(kDec)),
                              static_cast<int>(row.Number(kAltitude)), static_cast<int>(row.Number(kAzimuth)),
                              observer, julianDate, static_cast<int>(row.Number(kDuration)), row.Ref(kSite),
                              weather, static_cast<int>(row.Number(kSeeing)), row.Ref(kInstrument),
                              row.Ref(kEyepiece), row.Ref(kBarlow),
                              static_cast<float>(row.Real(kMagnification)),
                              static_cast<int>(row.Number(kFov)), aids, notes, image);
        ++counts.observations;
    }
    // Here the sort puts the records in the log's stored order, by object name, which the table's
    // own order need not follow.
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
    // The names are those of the old tables, as the message must name the table the user has. All
    // eight searches run before the loop, but only the first repeat in this order is reported, so
    // the user gets one message.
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
    // Clears the tally of texts too, so a second import with the same counts does not add to the
    // first.
    counts = LogImportCounts();
    CStoredTexts& texts = counts.texts;
    // The && chain runs from left to right and stops at the first table that fails, so one message
    // is shown and later tables are not read. The log may then be partly filled and must not be
    // saved. The order also sets the order of the tables in the lines about lost characters.
    return ImportTypeList(database, oldPath, "Manufacturer", kManufacturers, log, counts.manufacturers,
                          texts) &&
           ImportTypeList(database, oldPath, "InstrumentType", kInstrumentTypes, log, counts.instrumentTypes,
                          texts) &&
           ImportTypeList(database, oldPath, "MountType", kMountTypes, log, counts.mountTypes, texts) &&
           ImportTypeList(database, oldPath, "EyepieceType", kEyepieceTypes, log, counts.eyepieceTypes,
                          texts) &&
           ImportSites(database, oldPath, log, counts.sites, texts) &&
           ImportEyepieces(database, oldPath, log, counts.eyepieces, texts) &&
           ImportInstruments(database, oldPath, log, counts.instruments, texts) &&
           ImportBarlows(database, oldPath, log, counts.barlows, texts) &&
           ImportObservations(database, oldPath, log, counts);
}

bool RunLogImport(const std::string& oldPath, const std::string& newPath, const OldDatabaseOpener& open,
                  CObservingLog& log, LogImportCounts& counts) {
    // Reset before the first question, so that a run the user declines leaves zeros and not the
    // figures of an earlier one.
    counts = LogImportCounts();
    if (!ConfirmImport(oldPath, newPath)) return false;
    std::unique_ptr<COldDatabase> database = OpenOldDatabase(open, oldPath);
    if (!database) return false;
    log.SetPath(newPath);
    // The loaded content is thrown away just below; loading it first makes sure that the file
    // about to be replaced is an observing log that can be read.
    if (!log.Load()) {
        ShowMessage(StrFormat("Unable to open database\n\"%s\".\n", newPath.c_str()) +
                        WhyDatabaseDidNotLoad(newPath, "an observing log database"),
                    MsgIcon::Error);
        return false;
    }
    // Without this the target's former entries would mix with the imported ones and their ids
    // could clash.
    log.Clear();
    if (!ImportOldLog(*database, oldPath, log, counts)) return false;
    // Must follow the import, which sorts the tables, and comes before the question, so the user
    // is not asked about an import that cannot be finished.
    if (!IdsAreUnique(log, oldPath)) return false;
    // Asked only now because the tally is complete once every table has been read; answering No
    // still leaves the target's file unwritten.
    if (!ConfirmStoredTexts(counts.texts, kLogName)) return false;
    if (!log.Save()) return false;  // the save has said why
    // The arguments must follow the order of the labels, where instruments come before eyepieces:
    // all are of the same type, so a swap would compile and show wrong figures.
    ShowMessage(
        StrFormat("Manufacturers: %1d\nInstrument types: %1d\nMount types: %1d\nEyepiece types: %1d\n"
                  "Observing sites: %1d\nInstruments: %1d\nEyepieces: %1d\nBarlows: %1d\nObservations %1d\n"
                  "Observations without a valid time: %1d",
                  counts.manufacturers, counts.instrumentTypes, counts.mountTypes, counts.eyepieceTypes,
                  counts.sites, counts.instruments, counts.eyepieces, counts.barlows, counts.observations,
                  counts.observationsWithoutTime) +
            StoredTextsSummary(counts.texts, kLogName),
        MsgIcon::Information, MsgButtons::Ok, kImportSuccessCaption);
    return true;
}
