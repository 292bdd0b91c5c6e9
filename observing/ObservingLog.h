// The observing log: observations with the equipment and sites they were made with, held wholly
// in memory and kept in one whole-file database (Log.cdb). The program holds one for the whole
// run; the log tools compile the same reader and writer.
//
// Log.cdb (little-endian, no padding):
//   11 bytes  "CorvexLogDB" (no terminator)
//   int32     format version (written as 1; any version is read the same way)
//   nine tables, each: int32 count n, n records, int32 next id, in this order:
//     Manufacturers, Instrument Types, Mount Types, Eyepiece Types (TypeListEntry, 8 bytes),
//     Eyepieces (32), Barlows (20), Instruments (32), Sites (32), Observations (106)
//   the string pool block (StringPool.h); nothing follows it.
// Records are laid out in ObservingLogRecords.h.
//
// Every table but Observations is in ascending id order (new records take the table's next id
// and are appended), so lookups by id are binary searches. Observations are kept in the name
// order of CompareNamesNoCase; records with equal names stay in the order they were added.
//
// Texts are Windows-1252 bytes, as stored. The log shows no messages of its own except about its
// file: a file that could not be read is never written over, and a failed save is reported
// (DatabaseFile.h).
//
// Two copies of the program may share one log file. A save first looks at the file again: when
// the other copy has written it since this copy read it, this copy's changes since then (records
// added, edited and deleted, found by comparing the log with the file as last read) are applied
// to what the file holds now, and that becomes the log (ObservingLogMerge.cpp). A record deleted in
// one copy outlives its deletion when the other copy edited it or came to refer to it (an
// observation logged at a deleted site); the copy that deleted it learns of it through
// TakeRecordsBack, so that its list can say why the record is there again. A file that left its
// place since this copy read it (deleted, moved to the trash) and was made again by a copy that
// never saw this copy's records is no later state of it, and neither, as far as anyone can tell,
// is a file that no watch could follow (the kernel refused one, or its folder is on a network file
// system): this copy's records that it lacks are kept (and, where nobody could tell, the user hears
// which), and a record it holds under an id of this copy's is the same record only when it surely
// is: an observation of the same time, and equipment, sites and type-list names that such
// observations (or such equipment) use in both, or that are the same in every field. An edit of any
// other field then folds into one record, and a record made again under an id this copy used stays
// apart. Two copies that changed one record change it field by field; where both changed one
// field, this copy's value stands and the user hears the other's (the notes of an observation and
// the comments keep both texts).
#pragma once

#include "DatabaseFile.h"
#include "ObservingLogRecords.h"
#include "StringPool.h"

#include <array>
#include <cstdint>
#include <functional>
#include <set>
#include <string>
#include <vector>

class CObserverDoc;

// A calendar date and clock time (the search bounds of the log).
struct LogDateTime {
    int year = 2000;
    int month = 1;
    int day = 1;
    int hour = 0;
    int minute = 0;
    int second = 0;
    bool operator==(const LogDateTime&) const = default;
};

// The values last chosen in the observation editor, offered again for the next observation.
struct LogEditorDefaults {
    int duration = 10;  // minutes
    int32_t site = -1;  // ref
    int seeing = 3;     // Antoniadi 1..5
    int32_t instrument = -1;
    int32_t eyepiece = -1;
    int32_t barlow = -1;
    std::string weather;
    std::string aids;
    std::string observer;
};

// The criteria of the last observation search (the site and instrument searched for are the
// editor's remembered site and instrument).
struct LogSearchCriteria {
    LogDateTime lowerDate;
    LogDateTime upperDate;
    int timeOption = 0;  // default time of new observations: 0 UT, 1 local mean time
    bool nameFlag = false;
    std::string name;
    bool typeFlag = false;
    int type = -1;
    bool siteFlag = false;
    bool instrumentFlag = false;
    bool dateFlag = false;
    bool observerFlag = false;
    std::string observer;
    std::string notes;
};

// Records with their texts looked up. A failed lookup leaves the neutral values: -1 ids and
// refs, empty texts, zero numbers and a focal ratio of 1.
struct EyepieceInfo {
    int32_t id = -1;
    std::string name;
    int32_t manufacturer = -1;
    int32_t eyepieceType = -1;
    float focalLength = 0;
    float apparentField = 0;
    float barrel = 0;
    std::string comments;
};

struct BarlowInfo {
    int32_t id = -1;
    std::string name;
    int32_t manufacturer = -1;
    float power = 0;
    std::string comments;
};

struct InstrumentInfo {
    int32_t id = -1;
    std::string name;
    int32_t manufacturer = -1;
    int32_t instrumentType = -1;
    int32_t mountType = -1;
    float aperture = 0;
    float focalRatio = 1;
    std::string comments;
};

struct SiteInfo {
    int32_t id = -1;
    std::string name;
    double latitude = 0;   // degrees, north positive
    double longitude = 0;  // degrees, west positive
    float height = 0;      // metres
    std::string comments;
};

// Codes of the four type lists.
enum LogTypeList { kManufacturers = 0, kMountTypes = 1, kInstrumentTypes = 2, kEyepieceTypes = 3 };

// The nine tables of the log in file order, which puts every table before the tables whose
// records refer to it.
enum class LogRecordTable {
    Manufacturers,
    InstrumentTypes,
    MountTypes,
    EyepieceTypes,
    Eyepieces,
    Barlows,
    Instruments,
    Sites,
    Observations
};
inline constexpr int kLogTableCount = 9;

// The table of a type list (codes 0 to 3).
inline LogRecordTable TypeListRecordTable(int code) {
    switch (code) {
        case kMountTypes:
            return LogRecordTable::MountTypes;
        case kInstrumentTypes:
            return LogRecordTable::InstrumentTypes;
        case kEyepieceTypes:
            return LogRecordTable::EyepieceTypes;
        default:
            return LogRecordTable::Manufacturers;
    }
}

// A record deleted in this copy that came back when another copy's changes were taken in.
struct LogRecordBack {
    LogRecordTable table = LogRecordTable::Sites;
    int32_t id = -1;
    // Why it was kept: records saved by the other copy refer to it (an observation made at a
    // site, an eyepiece of a maker); otherwise the other copy changed it.
    bool inUse = false;
    bool operator==(const LogRecordBack&) const = default;
};

inline constexpr char kLogMagic[] = "CorvexLogDB";  // 11 bytes on disk, without the NUL
inline constexpr int32_t kLogFormatVersion = 1;

template <class Record>
struct LogTable {
    std::vector<Record> records;
    int32_t nextId = 0;
};

class CObservingLog {
public:
    CObservingLog();
    ~CObservingLog();
    CObservingLog(const CObservingLog&) = delete;
    CObservingLog& operator=(const CObservingLog&) = delete;

    // ---- Settings and file ----

    // Reads profile section "ObsLog" (path, remembered editor values, time option) and resets the
    // search criteria. Without a stored path the log lives in the user's data folder as
    // "Database/Log.cdb" (DefaultPath). When the file there is missing (the first start, or a log
    // deleted since), a database holding the first entries (AddFirstEntries) is created, and the
    // editor offers its instrument, eyepiece and Barlow lens (written to the profile at once). A
    // missing file anywhere else is left missing (Load fails; the start says so).
    void LoadSettings();
    // As LoadSettings found the path: whether it names the default file (DefaultPath), which is
    // made when missing.
    bool AtDefaultPlace() const { return m_bDefaultPlace; }
    // Why LoadSettings could not make the missing default file (errno); 0 when it made it, or
    // did not need to.
    int MakeError() const { return m_MakeError; }
    // Writes "dbLog", "Duration", "SiteID", "Seeing", "InstrumentID", "EyepieceID", "BarlowID" and
    // "ObserverName" to "ObsLog".
    void SaveSettings() const;
    // Reads the file at the path. The file is read whole into a separate copy, which replaces the
    // log only when every table and the pool were read and checked; otherwise false and the log is
    // unchanged. Sets the loaded flag on success; the modified flag is left alone.
    bool Load();
    // Writes the whole log over its file (temporary file and rename). When another copy of the
    // program wrote the file since this copy read it, this copy's changes are first merged into
    // the file's log, which the log then holds. False, with the log kept as it is, when the user
    // declined writing over a file that could not be read or the write failed (reported). After a
    // successful save the log counts as loaded from that file and is no longer modified.
    bool Save();
    // Saves when the log holds changes that are not in its file. With empty, then clears the log
    // and its loaded flag, but only when nothing failed: a log that could not be saved keeps its
    // data. False when a save failed.
    bool SaveIfModified(bool empty);
    // Saves the log to another file, which becomes its file; on failure the path stays as it was.
    bool SaveTo(const std::string& path);
    // The user declined writing over the file that could not be read: nothing is saved there.
    bool SaveDeclined() const { return m_Guard.Declined(); }
    // The save at the end of the run, when the log holds changes its file lacks: a failed save
    // offers a retry or another file (chooseFile; empty answer: cancelled) or keeps the program
    // open (false); without anyone to ask, the log goes to a new file beside its own, or in the
    // user's data folder, and the user is told where (SaveAtEndOfRun, DatabaseFile.h).
    bool SaveAtEndOfRun(const std::function<std::string()>& chooseFile);
    // With on (the program's log), every change the user confirms reaches the file at once: a
    // new or edited observation, deleted observations and each change made in the list editors;
    // and the observation editor's remembered choices reach the profile when an observation is
    // stored, so that the next one offers them even after a crash. The log tools, which fill a
    // log whole, save once at their end.
    void SetSaveEachChange(bool on) { m_bSaveEachChange = on; }
    bool SavesEachChange() const { return m_bSaveEachChange; }
    // The user confirmed a change: saved at once when each change is saved. False when that save
    // failed (reported; the change stays in memory for the next save).
    bool ChangeConfirmed();
    // Writes the observation editor's remembered values ("Duration", "SiteID", "Seeing",
    // "InstrumentID", "EyepieceID", "BarlowID", "ObserverName") to "ObsLog".
    void SaveEditorSettings() const;
    // Empties the nine tables, resets their next ids to 0 and clears the string pool.
    void Clear();

    const std::string& GetPath() const { return m_Path; }
    void SetPath(const std::string& path) { m_Path = path; }
    bool IsLoaded() const { return m_bLoaded; }
    // Why the last load did not take the file at the path: the system's reason (ENOENT when there
    // was none), or 0 when it was loaded or was read but held no log.
    int LoadError() const { return m_Guard.HasFailedLoad() ? m_Guard.FailedError() : 0; }
    // Whether the file at the path lacks changes made in this run: changes not saved yet (every
    // change sets the flag, a successful save or load clears it), or changes saved to another
    // file before the path was changed.
    bool IsModified() const { return m_bModified || (m_bSavedChanges && m_Path != m_Base.path); }
    void SetModified() { m_bModified = true; }
    // The file that holds the log when the profile names none.
    static std::string DefaultPath();
    // The entries a new observer needs before the first observation, so that no list has to be
    // filled first: an unknown manufacturer, the common instrument, mount and eyepiece types, the
    // naked eye as an instrument and "None" as eyepiece and Barlow lens, which become the editor's
    // remembered equipment. Sites are left to the first observation, which takes the chart's
    // place (no chart exists when the log is created).
    void AddFirstEntries();
    // Adds a site at an observer's place (degrees, north and west positive; metres), named by its
    // latitude and longitude. The new site's id, or -1 when the table has no id left.
    int32_t AddPlaceSite(double latitude, double longitude, float height);

    // ---- Type lists (codes 0 to 3; any other code addresses no list) ----
    // Every Add member gives the new record its table's next id, and refuses (false or -1,
    // nothing changed) once a table's ids are used up.

    // Hands out the list's next id; -1 for no list or when its ids are used up.
    int32_t NextTypeId(int code);
    int GetTypeCount(int code) const;
    bool GetTypeEntryAt(int code, int index, int32_t& id, int32_t& nameId) const;
    bool GetTypeNameAt(int code, int index, int32_t& id, std::string& name) const;
    int FindTypeEntry(int code, int32_t id) const;
    // The name of the entry with that id; empty when there is none.
    std::string GetTypeName(int code, int32_t id) const;
    bool AddTypeEntry(int code, const std::string& name);
    bool RenameTypeEntry(int code, int32_t id, const std::string& name);
    bool DeleteTypeEntry(int code, int32_t id);

    // ---- Eyepieces, Barlow lenses, instruments and sites ----

    bool AddEyepiece(const std::string& name, int32_t manufacturer, int32_t eyepieceType, float focalLength,
                     float apparentField, float barrel, const std::string& comments);
    bool EditEyepiece(int32_t id, const std::string& name, int32_t manufacturer, int32_t eyepieceType,
                      float focalLength, float apparentField, float barrel, const std::string& comments);
    bool DeleteEyepiece(int32_t id);
    int GetEyepieceCount() const;
    bool GetEyepieceAt(int index, EyepieceRecord& record) const;
    bool GetEyepieceInfoAt(int index, EyepieceInfo& info) const;
    int FindEyepiece(int32_t id) const;
    bool GetEyepieceById(int32_t id, EyepieceInfo& info) const;

    bool AddBarlow(const std::string& name, int32_t manufacturer, float power, const std::string& comments);
    bool EditBarlow(int32_t id, const std::string& name, int32_t manufacturer, float power,
                    const std::string& comments);
    bool DeleteBarlow(int32_t id);
    int GetBarlowCount() const;
    bool GetBarlowAt(int index, BarlowRecord& record) const;
    bool GetBarlowInfoAt(int index, BarlowInfo& info) const;
    int FindBarlow(int32_t id) const;
    bool GetBarlowById(int32_t id, BarlowInfo& info) const;

    bool AddInstrument(const std::string& name, int32_t manufacturer, int32_t instrumentType,
                       int32_t mountType, float aperture, float focalRatio, const std::string& comments);
    bool EditInstrument(int32_t id, const std::string& name, int32_t manufacturer, int32_t instrumentType,
                        int32_t mountType, float aperture, float focalRatio, const std::string& comments);
    bool DeleteInstrument(int32_t id);
    int GetInstrumentCount() const;
    bool GetInstrumentAt(int index, InstrumentRecord& record) const;
    bool GetInstrumentInfoAt(int index, InstrumentInfo& info) const;
    int FindInstrument(int32_t id) const;
    bool GetInstrumentById(int32_t id, InstrumentInfo& info) const;

    bool AddSite(const std::string& name, double latitude, double longitude, float height,
                 const std::string& comments);
    bool EditSite(int32_t id, const std::string& name, double latitude, double longitude, float height,
                  const std::string& comments);
    bool DeleteSite(int32_t id);
    int GetSiteCount() const;
    bool GetSiteAt(int index, SiteRecord& record) const;
    bool GetSiteInfoAt(int index, SiteInfo& info) const;
    int FindSite(int32_t id) const;
    bool GetSiteById(int32_t id, SiteInfo& info) const;

    // ---- Observations ----

    int GetObservationCount() const { return static_cast<int>(m_Data.observations.records.size()); }
    bool GetObservationAt(int index, ObservationRecord& record) const;
    // The index of a record whose name equals the given one without regard to case, or -1.
    int FindObservationByName(const std::string& name) const;
    // Removes the record and its five texts; the query result set follows the removal.
    bool DeleteObservation(int index);
    // Deletes the observations at these indices (any order) as one change the user confirmed.
    // The number deleted.
    int DeleteObservations(std::vector<int> indices);
    // The index of the observation with that id, or -1.
    int FindObservationById(int32_t id) const;
    // Gives the record the next observation id and inserts it before the first record whose name
    // sorts after it. Returns its index, or -1 when the ids are used up. The record's text ids
    // pass to the log.
    int AddObservation(ObservationRecord& record);
    // Stores the record (keeping the stored id) at index. When the name changed other than in
    // case, the record moves to its new place in the name order and the query result set follows
    // it. Returns the record's index, or -1 when index is out of range.
    int ReplaceObservation(int index, const ObservationRecord& record);

    // ---- Import from the older versions' databases (the log import tool) ----
    //
    // Each Import operation appends one record as given, old id included, and marks the log
    // modified. Once a table is filled, its Sort operation puts it back in ascending id order (a
    // stable sort) and sets its next id above the highest id (0 for an empty table).

    void ImportTypeEntry(int code, int32_t id, const std::string& name);
    void ImportSite(int32_t id, const std::string& name, double latitude, double longitude, float height,
                    const std::string& notes);
    void ImportEyepiece(int32_t id, const std::string& name, int32_t manufacturer, int32_t eyepieceType,
                        float focalLength, float apparentField, float barrel, const std::string& notes);
    void ImportInstrument(int32_t id, const std::string& name, int32_t manufacturer, int32_t instrumentType,
                          int32_t mountType, float aperture, float focalRatio, const std::string& notes);
    void ImportBarlow(int32_t id, const std::string& name, int32_t manufacturer, float power,
                      const std::string& notes);
    void SortTypeList(int code);
    void SortSites();
    void SortEyepieces();
    void SortInstruments();
    void SortBarlows();
    // Appends one observation under the next observation id: the name cut to 31 characters, the
    // type code as given (0 included), the Julian date as given, and the five texts added to the
    // pool in this order: observer, weather, aids, notes, image (-1 for an empty text). After the
    // last one, SortObservations restores the name order.
    void ImportObservation(const std::string& name, int type, int magnitude, int32_t ra, int32_t dec,
                           int altitude, int azimuth, const std::string& observer, double julianDate,
                           int duration, int32_t site, const std::string& weather, int seeing,
                           int32_t instrument, int32_t eyepiece, int32_t barlow, float magnification,
                           int fieldOfView, const std::string& aids, const std::string& notes,
                           const std::string& image);
    // Puts the observations in the name order of CompareNamesNoCase, equal names keeping their
    // order: the order that adding them one by one gives, in one sort.
    void SortObservations();

    // ---- Queries over the observations (ObservingLogQuery.cpp) ----
    //
    // A query fills the result set with entries of observation indices, all selected; filters
    // only deselect. The set holds each observation once.

    // With clearFirst, empties the set first. A name (cut to 31 characters) adds the observation
    // found by name, then its neighbours of the same name below it (walking down), then those
    // above it (walking up); an empty name adds every observation in index order. The selected
    // count becomes the size of the set.
    void QueryByName(const std::string& name, bool clearFirst);
    // Lists the observations of one object in the results window, or says there are none. Type 0
    // is taken as 9999; type -1 lists every type.
    void ShowObjectRecords(const std::string& name, int type);
    // The same for an object known under several names.
    void ShowRecordsForNames(const std::vector<std::string>& names, int type);
    // The date of the earliest (or latest) observation of an object under any of its names, of
    // its type unless the type is -1 or 9999 (0 counts as 9999), and with filterByObserver only
    // those by that observer (compared without regard to case). False when there is none.
    bool FindObservedDate(const std::vector<std::string>& names, int type, const std::string& observer,
                          bool filterByObserver, bool earliest, double& julianDate);
    // The search of the stored criteria once the dialog has been answered: the name query, then
    // the type, site, instrument, date (lowerJD to upperJD, both inclusive), observer and notes
    // filters. Returns the selected count.
    int ApplySearchCriteria(double lowerJD, double upperJD);
    // Deselects every selected entry whose observation has another type.
    void DeselectOtherTypes(int type);

    // ---- The log's windows ----
    //
    // They run the dialogs observing_ui installs (LogWindows.h). Search, LogObservation and
    // EditObservation need the observer library's calendar and are defined in observing_log_core
    // (ObservationEntry.cpp); the program links it, the log tools do not need it.

    // The search dialog on the stored criteria; on OK the search, then the results window or the
    // message that nothing matched.
    void Search();
    // The observation editor for a new observation of an object (right ascension, declination,
    // altitude and azimuth in radians; magnitude in hundredths, 9999 for none). True when an
    // observation was added.
    bool LogObservation(const std::string& name, int type, CObserverDoc& observer, double ra, double dec,
                        double altitude, double azimuth, int magnitude);
    // The observation editor on the observation at index (a valid index), with its "<<" and ">>"
    // buttons enabled as given. Returns 0, or 2 when closed with "<<" and 1 with ">>". changed
    // tells whether the record was stored; newIndex is its index afterwards (it moves when its
    // name changed).
    int EditObservation(int index, bool previousEnabled, bool nextEnabled, bool& changed, int& newIndex);
    // The list editors of the sites, the four type lists, instruments, eyepieces and Barlow lenses.
    void EditSites(CObserverDoc& observer);
    void EditTypeList(int code);
    void EditInstruments();
    void EditEyepieces();
    void EditBarlows();

    // ---- Texts, query results, remembered values ----

    // The texts of the records. Changing a text of a record: Remove the old id, then store the
    // result of Add with the new text (-1 for an empty text).
    CStringPool& GetStringPool() { return m_Data.pool; }
    const CStringPool& GetStringPool() const { return m_Data.pool; }
    // The text of a pool id; empty for -1 or an unknown id.
    std::string GetText(int32_t id) const;

    std::vector<LogQueryResult>& GetQueryResults() { return m_QueryResults; }
    const std::vector<LogQueryResult>& GetQueryResults() const { return m_QueryResults; }
    int GetSelectedCount() const { return m_SelectedCount; }
    void SetSelectedCount(int count) { m_SelectedCount = count; }

    LogEditorDefaults& GetEditorDefaults() { return m_Editor; }
    const LogEditorDefaults& GetEditorDefaults() const { return m_Editor; }
    LogSearchCriteria& GetSearchCriteria() { return m_Search; }
    const LogSearchCriteria& GetSearchCriteria() const { return m_Search; }

    // The tables, for readers that walk them whole (reports, export).
    const LogTable<TypeListEntry>* GetTypeTable(int code) const;
    const LogTable<EyepieceRecord>& GetEyepieces() const { return m_Data.eyepieces; }
    const LogTable<BarlowRecord>& GetBarlows() const { return m_Data.barlows; }
    const LogTable<InstrumentRecord>& GetInstruments() const { return m_Data.instruments; }
    const LogTable<SiteRecord>& GetSites() const { return m_Data.sites; }
    const LogTable<ObservationRecord>& GetObservations() const { return m_Data.observations; }

    // The whole file as it would be saved.
    std::vector<uint8_t> SaveToBytes() const;

    // Records of the table deleted in this copy that came back since, in the order they came
    // back: taking in another copy's changes keeps a record that the other copy changed or that
    // its records refer to. Each is handed out once, so that the list showing it again says why
    // once.
    std::vector<LogRecordBack> TakeRecordsBack(LogRecordTable table);

    // The computer's clock (ComputerClock.h) in the computer's own zone: the date the default
    // search range of LoadSettings ends after.
    static LogDateTime Now();

private:
    struct Content {
        LogTable<TypeListEntry> manufacturers;
        LogTable<TypeListEntry> instrumentTypes;
        LogTable<TypeListEntry> mountTypes;
        LogTable<TypeListEntry> eyepieceTypes;
        LogTable<EyepieceRecord> eyepieces;
        LogTable<BarlowRecord> barlows;
        LogTable<InstrumentRecord> instruments;
        LogTable<SiteRecord> sites;
        LogTable<ObservationRecord> observations;
        CStringPool pool;
    };

    static bool ParseFile(const std::vector<uint8_t>& bytes, Content& content);
    // Applies this copy's changes since the file was last read or written (base) to theirs, the
    // log another copy wrote; the log becomes theirs, the editor's remembered equipment and the
    // query result set following the records. Records deleted here that the merged log holds
    // again are handed to TakeRecordsBack. A record both copies changed is merged field by field;
    // bothChanged receives, for the user, what became of the other copy's value where both changed
    // one field.
    void MergeInto(Content& theirs, const Content& base, std::vector<std::string>& bothChanged);
    // For a file that may have been made again (SharedFileMerge): keeps of base only the records
    // that theirs holds under the same id as surely the same record (an observation of the same
    // time; equipment, sites and type-list names used in both by such records, or the same in every
    // field), so that this copy's others are added to it as its own. Those of them that theirs
    // lacks and this copy holds as read go to keptAbsent, described for the user. A record theirs
    // gives the id of one of base to is a record of its own, and this copy's delete of base's is
    // forgotten.
    void KeepSurelySame(Content& base, const Content& theirs, std::vector<std::string>& keptAbsent);
    // Whether theirs may be a later state of base, as far as it shows: no table's next id is
    // below base's, and its pool may be a later state of base's (CStringPool::MayBeLaterStateOf).
    static bool MayBeLaterState(const Content& base, const Content& theirs);
    // A record of the table deleted here, which a later merge may bring back when it was the
    // file's.
    void Deleted(LogRecordTable table, int32_t id);
    // The next ids of every table of a log, indexed by LogRecordTable.
    static std::array<int32_t, kLogTableCount> NextIdsOf(const Content& content);
    LogTable<TypeListEntry>* TypeTable(int code);
    void ReplaceText(int32_t& field, const std::string& text);
    int InsertPosition(const char* name) const;
    void ResetSearchCriteria();

    Content m_Data;
    std::vector<LogQueryResult> m_QueryResults;
    int m_SelectedCount = 0;
    std::string m_Path;
    bool m_bLoaded = false;
    bool m_bModified = false;
    bool m_bSavedChanges = false;  // changes of this run that reached the file
    bool m_bSaveEachChange = false;
    bool m_bDefaultPlace = false;  // LoadSettings found the default file's path
    int m_MakeError = 0;           // why LoadSettings could not make the default file
    DatabaseFileBase m_Base;       // the file as last read or written
    LogEditorDefaults m_Editor;
    LogSearchCriteria m_Search;
    // The ids of records of the file deleted here, table by table, since the log was read; and
    // those of them that came back, not yet handed out. A record is the file's when its id lies
    // below its table's next id in the file as last read or written (m_FileNextIds): the file gave
    // that id out, to that record alone, and a copy that read the file before the delete reached
    // it may still hold the record and bring it back, however many saves later. A record added
    // here and deleted before a save took it there is nothing any other copy holds: its delete is
    // not kept, as the other copy may give its id to a new record of its own.
    std::array<std::set<int32_t>, kLogTableCount> m_DeletedHere;
    std::array<int32_t, kLogTableCount> m_FileNextIds{};
    std::vector<LogRecordBack> m_RecordsBack;
    CDatabaseFileGuard m_Guard{"observing log"};
};
