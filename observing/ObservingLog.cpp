/*
 * Holds an observing log in memory as nine record tables and one pool of texts, edits it, and
 * reads and writes it as a single file. LoadSettings picks the path and makes the default file if
 * it is absent, Load parses that file into m_Data, and the add, edit and delete methods then
 * change m_Data and set m_bModified. Save takes in what another copy of the program wrote
 * meanwhile before it writes, using the bytes of the last read as the common base. Records refer
 * to one another and to their texts by id, while lists and search results use positions, which
 * shift when records come and go. Observations stand in name order and the other tables in id
 * order, and the two kinds of search rely on that.
 */
#include "ObservingLog.h"

#include "BinaryReader.h"
#include "BinaryWriter.h"
#include "Codec.h"
#include "ComputerClock.h"
#include "Format.h"
#include "NameCompare.h"
#include "Profile.h"
#include "Utility.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <limits>
#include <string_view>

namespace {

constexpr const char* kSection = "ObsLog";

// The same clock time on the next calendar day.
LogDateTime NextDay(const LogDateTime& t) {
    using namespace std::chrono;
    // Going through sys_days lets the calendar carry into the month and year: 31 December 2023
    // plus one day becomes 1 January 2024.
    const year_month_day date{
        sys_days{year{t.year} / month{static_cast<unsigned>(t.month)} / day{static_cast<unsigned>(t.day)}} +
        days{1}};
    // Starts from a copy, so that the hour, minute and second stay as they were.
    LogDateTime next = t;
    next.year = static_cast<int>(date.year());
    next.month = static_cast<int>(static_cast<unsigned>(date.month()));
    next.day = static_cast<int>(static_cast<unsigned>(date.day()));
    return next;
}

// 00:00 of the same calendar day one year earlier; 29 February becomes the 28th in a common year.
LogDateTime SameDayYearEarlier(const LogDateTime& t) {
    LogDateTime earlier{t.year - 1, t.month, t.day, 0, 0, 0};
    if (earlier.month == 2 && earlier.day == 29 && !std::chrono::year{earlier.year}.is_leap())
        earlier.day = 28;
    return earlier;
}

// Binary search by id, giving the position or -1 when the id is absent or the table empty. It
// needs ascending ids, so it must not be used on the observations. With ids 2, 5, 9 and 9 wanted,
// the middle is first position 1 (id 5), then low moves to 2, where it is found.
template <class Record>
int FindById(const std::vector<Record>& records, int32_t id) {
    int low = 0;
    int high = static_cast<int>(records.size()) - 1;
    while (high >= low) {
        const int middle = (low + high) / 2;
        const int32_t middleId = records[static_cast<size_t>(middle)].id;
        if (middleId == id) return middle;
        if (id < middleId)
            high = middle - 1;
        else
            low = middle + 1;
    }
    return -1;
}

template <class Record>
bool InRange(const std::vector<Record>& records, int index) {
    return index >= 0 && static_cast<size_t>(index) < records.size();
}

// A table's id counter stays below this bound: a file holding it, or a counter not above every
// id of its table, is damaged (the next record would wrap the counter or repeat an id).
constexpr int32_t kIdBound = std::numeric_limits<int32_t>::max();

// Ids ascend in the tables that are searched by id (binary search); the observations, kept in
// name order, need only be unique.
enum class IdOrder { Ascending, Unique };

// Reads a count, that many records and then the table's next id, the layout WriteTable writes.
// Anything out of order throws CFileFormatError, which leaves the table partly filled, so the
// caller must discard it.
template <class Record>
void ReadTable(CBinaryReader& file, LogTable<Record>& table, size_t recordSize,
               IdOrder order = IdOrder::Ascending) {
    const int32_t count = file.ReadI32();
    if (count < 0) throw CFileFormatError("negative record count");
    // Must come before the resize, which would otherwise try to allocate whatever number a damaged
    // file states.
    file.CheckCount(static_cast<uint64_t>(count), recordSize);
    table.records.resize(static_cast<size_t>(count));
    for (Record& record : table.records)
        ReadRecord(file, record);
    table.nextId = file.ReadI32();
    if (table.nextId < 0 || table.nextId >= kIdBound) throw CFileFormatError("next id out of range");
    // A second pass, because the next id stands after the records in the file and is unknown while
    // they are read.
    for (const Record& record : table.records)
        if (record.id < 0 || record.id >= table.nextId) throw CFileFormatError("record id out of range");
    if (order == IdOrder::Ascending) {
        // Equal neighbours are refused as well, so ascending order also proves the ids unique.
        for (size_t i = 1; i < table.records.size(); ++i)
            if (table.records[i].id <= table.records[i - 1].id)
                throw CFileFormatError("record ids out of order");
        return;
    }
    // Every id lies below the next id: unless most ids given out were deleted since, a mark for
    // each finds a repeat at once.
    const auto repeated = [] { return CFileFormatError("repeated record id"); };
    // Decides between one mark for each possible id and a sorted copy of the ids, so that a huge
    // next id with few records does not claim memory for all the ids between. For 1000 records the
    // limit is 5024: a next id of 5000 uses marks, one of 6000 sorts. The 64-bit arithmetic keeps
    // the product from overflowing.
    if (static_cast<uint64_t>(table.nextId) <= 4 * static_cast<uint64_t>(table.records.size()) + 1024) {
        std::vector<bool> seen(static_cast<size_t>(table.nextId));
        for (const Record& record : table.records) {
            if (seen[static_cast<size_t>(record.id)]) throw repeated();
            seen[static_cast<size_t>(record.id)] = true;
        }
        return;
    }
    // Sorts a copy of the ids, since the records themselves must stay in name order. Once sorted,
    // a repeated id stands next to its twin.
    std::vector<int32_t> ids;
    ids.reserve(table.records.size());
    for (const Record& record : table.records)
        ids.push_back(record.id);
    std::sort(ids.begin(), ids.end());
    if (std::adjacent_find(ids.begin(), ids.end()) != ids.end()) throw repeated();
}

// Hands out the table's next id; false, with the table unchanged, once the counter would reach
// the bound that a file may not hold.
template <class Record>
bool TakeNextId(LogTable<Record>& table, int32_t& id) {
    // The last id handed out is 2147483645, which moves the counter to 2147483646, the highest
    // value ReadTable accepts. One more would write a file that could not be read back.
    if (table.nextId < 0 || table.nextId >= kIdBound - 1) return false;
    id = table.nextId++;
    return true;
}

// Must write in the order ReadTable reads: count, records, next id. The next id is stored rather
// than worked out from the records, so the id of a deleted last record is not given out again
// after a reload.
template <class Record>
void WriteTable(CBinaryWriter& file, const LogTable<Record>& table) {
    file.WriteI32(static_cast<int32_t>(table.records.size()));
    for (const Record& record : table.records)
        WriteRecord(file, record);
    file.WriteI32(table.nextId);
}

// The name is a fixed array that may be full to its last byte with no terminator, so the length is
// bounded by the array's size. The view points into the record and goes stale when the table
// inserts or erases.
std::string_view NameOf(const ObservationRecord& record) {
    return std::string_view(record.name, strnlen(record.name, sizeof record.name));
}

}  // namespace

CObservingLog::CObservingLog() {
    ResetSearchCriteria();
}

// Saves nothing itself: changes still in memory are lost unless one of the save methods ran
// before. LoadSettings relies on this for its temporary log.
CObservingLog::~CObservingLog() = default;

LogDateTime CObservingLog::Now() {
    const ClockDateTime t = ComputerClockLocal();
    return {t.year, t.month, t.day, t.hour, t.minute, t.second};
}

std::string CObservingLog::DefaultPath() {
    std::string path;
    GetDataFileName("Database\\Log.cdb", path);
    return path;
}

// ---- Settings and file ----

void CObservingLog::LoadSettings() {
    m_Path = GetProfileString(kSection, "dbLog", "");
    const std::string defaultPath = DefaultPath();
    if (m_Path.empty()) m_Path = defaultPath;
    // A database made on this start: the equipment it offers replaces whatever the profile
    // remembers of an earlier log, whose ids mean nothing in the new one.
    bool created = false;
    // Declared outside the condition because the callback below fills it and its equipment ids are
    // read again further down, after the file is made.
    CObservingLog first;
    // The per-user database starts with the first entries, so that logging works from the first
    // start; one deleted to begin a new log, or lost with a disk, is made again the same way. The
    // profile names it by the full path the last exit wrote. A file the user chose elsewhere is
    // never made here: its drive may only be unmounted, and the log on it comes back with it.
    m_bDefaultPlace = NamesSameFile(m_Path, defaultPath);
    // Cleared on each call, so that an error from an earlier attempt does not linger when nothing
    // has to be made this time.
    m_MakeError = 0;
    if (m_bDefaultPlace)
        created = CreateDatabaseFileIfAbsent(
            m_Path,
            [&first] {
                // Fills the temporary log's tables and also its editor settings, which are copied
                // from it below once the file was really made.
                first.AddFirstEntries();
                return first.SaveToBytes();
            },
            &m_MakeError);
    // The second value of each pair is what a profile without the entry gives; for the ids -1
    // means that nothing is chosen.
    m_Editor.duration = GetProfileInt(kSection, "Duration", 10);
    m_Editor.site = GetProfileInt(kSection, "SiteID", -1);
    m_Editor.seeing = GetProfileInt(kSection, "Seeing", 3);
    m_Editor.instrument = GetProfileInt(kSection, "InstrumentID", -1);
    m_Editor.eyepiece = GetProfileInt(kSection, "EyepieceID", -1);
    m_Editor.barlow = GetProfileInt(kSection, "BarlowID", -1);
    // Has to follow the profile reads above, which would otherwise overwrite the new log's ids
    // with those of the old one.
    if (created) {
        m_Editor.site = first.m_Editor.site;
        m_Editor.instrument = first.m_Editor.instrument;
        m_Editor.eyepiece = first.m_Editor.eyepiece;
        m_Editor.barlow = first.m_Editor.barlow;
    }
    // The profile holds the name as UTF-8 and the editor as Windows-1252; SaveEditorSettings
    // converts it the other way.
    m_Editor.observer = Utf8ToCp1252(GetProfileString(kSection, "ObserverName", ""));
    // Weather and aids start empty, as SaveEditorSettings does not store them.
    m_Editor.weather.clear();
    m_Editor.aids.clear();
    ResetSearchCriteria();
    m_Search.timeOption = GetProfileInt(kSection, "TimeOption", 0);
    // The new log's equipment reaches the profile at once, not only at the exit: a second copy of
    // the program started meanwhile, or a run cut short, offers it as well. (The path is stored at
    // the exit, as ever: a log missing from the default place is made again at the next start.)
    if (created) {
        WriteProfileInt(kSection, "SiteID", m_Editor.site);
        WriteProfileInt(kSection, "InstrumentID", m_Editor.instrument);
        WriteProfileInt(kSection, "EyepieceID", m_Editor.eyepiece);
        WriteProfileInt(kSection, "BarlowID", m_Editor.barlow);
    }
}

// Meant for an empty log: nothing here looks for entries already present, so a second call would
// add them all again. Besides filling the tables it selects the three pieces of equipment in
// m_Editor.
void CObservingLog::AddFirstEntries() {
    AddTypeEntry(kManufacturers, "Unknown");
    for (const char* type : {"Naked eye", "Binoculars", "Refractor", "Newtonian reflector",
                             "Schmidt-Cassegrain", "Maksutov-Cassegrain"})
        AddTypeEntry(kInstrumentTypes, type);
    for (const char* mount : {"Hand-held", "Alt-azimuth", "Dobsonian", "Equatorial"})
        AddTypeEntry(kMountTypes, mount);
    // The escape is an o with umlaut in Windows-1252. It ends before the s because that is no
    // hexadecimal digit; a letter from a to f there would be taken into it.
    for (const char* type : {"Pl\xF6ssl", "Orthoscopic", "Kellner", "Wide field", "Zoom"})
        AddTypeEntry(kEyepieceTypes, type);

    // The eye: a dark-adapted pupil of about 7 mm, with no maker, type, mount or focal ratio to
    // speak of.
    m_Editor.instrument = m_Data.instruments.nextId;
    if (!AddInstrument("Naked eye", -1, -1, -1, 7, 0, "")) m_Editor.instrument = -1;
    m_Editor.eyepiece = m_Data.eyepieces.nextId;
    if (!AddEyepiece("None", -1, -1, 0, 0, 0, "")) m_Editor.eyepiece = -1;
    // A power of 1 changes no magnification.
    m_Editor.barlow = m_Data.barlows.nextId;
    if (!AddBarlow("None", -1, 1, "")) m_Editor.barlow = -1;
}

// Adds a site named after its position and returns the new id, or -1 when no id is left. Latitude
// and longitude are in degrees, with north and west positive.
int32_t CObservingLog::AddPlaceSite(double latitude, double longitude, float height) {
    // Named to the nearest minute of arc, which tells two gardens apart but not two telescopes in
    // one.
    const auto split = [](double degrees, int& whole, int& minutes) {
        // Rounds the whole angle in minutes before splitting it, so that the minutes cannot come
        // out as 60: 51.9999 degrees is 3119.994 minutes, rounds to 3120 and gives 52 degrees 00
        // minutes. The sign is dropped here and returns as the letter in the name.
        const long total = std::lround(std::fabs(degrees) * 60.0);
        whole = static_cast<int>(total / 60);
        minutes = static_cast<int>(total % 60);
    };
    int latDegrees = 0, latMinutes = 0, lonDegrees = 0, lonMinutes = 0;
    split(latitude, latDegrees, latMinutes);
    split(longitude, lonDegrees, lonMinutes);
    // A negative longitude is east. Exactly zero reads as N and W, while a tiny negative latitude
    // still gets its S beside 0 degrees 00 minutes.
    const std::string name =
        StrFormat("Site at %d\xB0%02d' %c, %d\xB0%02d' %c", latDegrees, latMinutes, latitude < 0 ? 'S' : 'N',
                  lonDegrees, lonMinutes, longitude < 0 ? 'E' : 'W');
    const int32_t id = m_Data.sites.nextId;
    return AddSite(name, latitude, longitude, height, "") ? id : -1;
}

// Puts all criteria back to their defaults except the time option, which is carried over. The
// dates then span about a year up to this time tomorrow: at 21:30 on 28 February 2024 the upper
// date is 29 February 2024, 21:30, and the lower one 28 February 2023, 00:00.
void CObservingLog::ResetSearchCriteria() {
    const int timeOption = m_Search.timeOption;
    m_Search = LogSearchCriteria();
    m_Search.timeOption = timeOption;
    m_Search.upperDate = NextDay(Now());
    // Worked out from the upper date, so it must come second.
    m_Search.lowerDate = SameDayYearEarlier(m_Search.upperDate);
}

// Stores the path along with the editor's settings; SaveEditorSettings alone leaves the remembered
// path as it is.
void CObservingLog::SaveSettings() const {
    WriteProfileString(kSection, "dbLog", m_Path);
    SaveEditorSettings();
}

void CObservingLog::SaveEditorSettings() const {
    WriteProfileInt(kSection, "Duration", m_Editor.duration);
    WriteProfileInt(kSection, "SiteID", m_Editor.site);
    WriteProfileInt(kSection, "Seeing", m_Editor.seeing);
    WriteProfileInt(kSection, "InstrumentID", m_Editor.instrument);
    WriteProfileInt(kSection, "EyepieceID", m_Editor.eyepiece);
    WriteProfileInt(kSection, "BarlowID", m_Editor.barlow);
    WriteProfileString(kSection, "ObserverName", Cp1252ToUtf8(m_Editor.observer));
}

// Turns the bytes of a log file into content, false when they are not a valid log. Content may
// then be half filled, so callers pass a fresh one and drop it on failure.
bool CObservingLog::ParseFile(const std::vector<uint8_t>& bytes, Content& content) {
    try {
        CBinaryReader file(bytes);
        // Leaves out the terminating zero of the literal, which is not in the file. The length is
        // compared with what remains before the read, so a shorter file is simply no log.
        const size_t magicSize = sizeof kLogMagic - 1;
        if (file.Remaining() < magicSize || file.ReadRawString(magicSize) != kLogMagic) return false;
        file.ReadI32();  // the version: every version is read as version 1
        // The order of these calls is the file format and has to match SaveToBytes, since nothing
        // in the file names the tables.
        ReadTable(file, content.manufacturers, kTypeListEntrySize);
        ReadTable(file, content.instrumentTypes, kTypeListEntrySize);
        ReadTable(file, content.mountTypes, kTypeListEntrySize);
        ReadTable(file, content.eyepieceTypes, kTypeListEntrySize);
        ReadTable(file, content.eyepieces, kEyepieceRecordSize);
        ReadTable(file, content.barlows, kBarlowRecordSize);
        ReadTable(file, content.instruments, kInstrumentRecordSize);
        ReadTable(file, content.sites, kSiteRecordSize);
        // Observations stand in name order, so their ids may jump about and are only checked for
        // repeats.
        ReadTable(file, content.observations, kObservationRecordSize, IdOrder::Unique);
        // The texts come last, and their reading decides the result once all tables have passed.
        return content.pool.Read(file);
    } catch (const CFileFormatError&) {
        return false;
    }
}

// Replaces the log in memory with the file at m_Path. The file is parsed into a local Content
// first, so a failed load leaves the present log and its flags as they were and only tells
// m_Guard.
bool CObservingLog::Load() {
    std::vector<uint8_t> bytes;
    Content content;
    int error = 0;
    // Set before the read: a file deleted and made again just after it is not taken for a later
    // state of this one.
    CFileRemovalWatch watch;
    watch.Start(m_Path);
    if (!ReadDatabaseFile(m_Path, bytes, &error) || !ParseFile(bytes, content)) {
        m_Guard.LoadFailed(m_Path, error);
        return false;
    }
    m_Data = std::move(content);
    // Notes about deletions and returned records belong to the log just replaced; its ids could
    // stand for other records in this one.
    m_DeletedHere = {};
    m_RecordsBack.clear();
    // Taken from m_Data because content was moved from just above.
    m_FileNextIds = NextIdsOf(m_Data);
    // The raw bytes are kept as the base Save later compares with, so they are moved away only
    // after ParseFile is done with them.
    m_Base.Set(m_Path, std::move(bytes), std::move(watch));
    m_bLoaded = true;
    m_bModified = false;
    m_Guard.LoadSucceeded();
    return true;
}

// Gives the whole log in the form ParseFile reads: signature, version, nine tables, then the
// texts. It changes no state, so it serves equally for a log that was never loaded, as in
// LoadSettings.
std::vector<uint8_t> CObservingLog::SaveToBytes() const {
    CBinaryWriter file;
    // The explicit length keeps the literal's terminating zero out of the file, as ParseFile
    // expects.
    file.WriteRawString(std::string_view(kLogMagic, sizeof kLogMagic - 1));
    file.WriteI32(kLogFormatVersion);
    WriteTable(file, m_Data.manufacturers);
    WriteTable(file, m_Data.instrumentTypes);
    WriteTable(file, m_Data.mountTypes);
    WriteTable(file, m_Data.eyepieceTypes);
    WriteTable(file, m_Data.eyepieces);
    WriteTable(file, m_Data.barlows);
    WriteTable(file, m_Data.instruments);
    WriteTable(file, m_Data.sites);
    WriteTable(file, m_Data.observations);
    m_Data.pool.Write(file);
    return std::move(file.Bytes());
}

// Writes the log through m_Guard with two callbacks: the first merges the file's present content,
// given the bytes it held when last read as base, and the second turns m_Data into bytes when
// called. False leaves m_bModified set, so that a later call tries again.
bool CObservingLog::Save() {
    const bool saved = m_Guard.SaveShared(
        m_Path, m_Base,
        [this](const std::vector<uint8_t>& onDisk, const std::vector<uint8_t>& baseBytes, FileSince since,
               SharedFileMergeWords& words) {
            Content theirs;
            Content base;
            // A file that does not parse is not merged; the callback reports this and leaves
            // m_Data alone.
            if (!ParseFile(onDisk, theirs)) return false;
            // What the file holds is the file's from the moment it is read, whether or not the
            // write that follows succeeds: a delete here of one of its records is to be told
            // when a later merge brings the record back.
            const std::array<int32_t, kLogTableCount> inFile = NextIdsOf(theirs);
            // The marks only rise here. With a mark of 12, a file whose next id is 15 lifts it to
            // 15, so records 12 to 14 now count as the file's; a file with next id 9 leaves it at
            // 12.
            for (size_t t = 0; t < inFile.size(); ++t)
                m_FileNextIds[t] = std::max(m_FileNextIds[t], inFile[t]);
            // Without usable base bytes the merge starts from an empty base. Assigning a new
            // Content also throws away whatever a failed parse had already put in.
            if (baseBytes.empty() || !ParseFile(baseBytes, base)) base = Content();
            // A log that may have been made again never saw this copy's records: those it lacks,
            // or holds otherwise, are this copy's to keep, not deletions or edits of the other
            // copy's. Its ids and texts are handed out in order, never twice, so a file whose next
            // ids went down, or whose texts stand under ids the file read had given to others, was
            // surely made again.
            if (since != FileSince::Stayed) {
                words.madeAgain = !baseBytes.empty() && !MayBeLaterState(base, theirs);
                KeepSurelySame(base, theirs, words.keptAbsent);
            }
            MergeInto(theirs, base, words.bothChanged);
            return true;
        },
        [this] { return SaveToBytes(); });
    if (!saved) return false;
    // The file now holds the log as it is: every record added here is the file's from now on.
    m_FileNextIds = NextIdsOf(m_Data);
    // Stays set once any change was saved. It must be worked out before m_bModified is cleared on
    // the next line.
    m_bSavedChanges = m_bSavedChanges || m_bModified;
    m_bModified = false;
    m_bLoaded = true;
    return true;
}

// True also when there was nothing to save. With empty set, the log is dropped from memory, but
// only after a needed save succeeded: a failed one returns first and keeps the changes.
bool CObservingLog::SaveIfModified(bool empty) {
    if (IsModified() && !Save()) return false;
    if (empty) {
        Clear();
        m_bLoaded = false;
    }
    return true;
}

bool CObservingLog::SaveTo(const std::string& path) {
    return SaveDatabaseTo(*this, path);
}

// Called after a change is made. When m_bSaveEachChange is off it does nothing and returns true;
// otherwise false means that the save failed, and the change is still in memory, marked as
// modified.
bool CObservingLog::ChangeConfirmed() {
    return !m_bSaveEachChange || SaveIfModified(false);
}

bool CObservingLog::SaveAtEndOfRun(const std::function<std::string()>& chooseFile) {
    return SaveDatabaseAtEndOfRun(*this, "observing log", chooseFile);
}

// Empties the tables and texts and the notes kept for merging. The flags are left to the caller:
// SaveIfModified resets m_bLoaded itself.
void CObservingLog::Clear() {
    m_Data = Content();
    m_DeletedHere = {};
    m_RecordsBack.clear();
}

// Remembers a deletion only if the file may hold the record. With a mark of 12, deleting record 7
// is noted, while record 12, added here and not yet saved, leaves no trace because no file can
// bring it back.
void CObservingLog::Deleted(LogRecordTable table, int32_t id) {
    const auto at = static_cast<size_t>(table);
    if (id >= 0 && id < m_FileNextIds[at]) m_DeletedHere[at].insert(id);
}

// Deleted indexes this array by LogRecordTable, so a counter out of place would test ids against
// another table's mark.
std::array<int32_t, kLogTableCount> CObservingLog::NextIdsOf(const Content& content) {
    // In the order of LogRecordTable, which is the file's order.
    return {content.manufacturers.nextId, content.instrumentTypes.nextId, content.mountTypes.nextId,
            content.eyepieceTypes.nextId, content.eyepieces.nextId,       content.barlows.nextId,
            content.instruments.nextId,   content.sites.nextId,           content.observations.nextId};
}

// Hands over the entries of one table and forgets them, so each is reported once; the other
// tables' entries stay for their own call.
std::vector<LogRecordBack> CObservingLog::TakeRecordsBack(LogRecordTable table) {
    std::vector<LogRecordBack> taken;
    // Entries to keep move to the front and those wanted to the back. The stable form preserves
    // the order of arrival in both groups.
    const auto rest = std::stable_partition(m_RecordsBack.begin(), m_RecordsBack.end(),
                                            [table](const LogRecordBack& r) { return r.table != table; });
    taken.assign(rest, m_RecordsBack.end());
    m_RecordsBack.erase(rest, m_RecordsBack.end());
    return taken;
}

// ---- Texts ----

std::string CObservingLog::GetText(int32_t id) const {
    // A null from the pool becomes an empty string, so callers have no pointer to test or keep.
    const char* text = m_Data.pool.GetText(id);
    return text ? std::string(text) : std::string();
}

// Removes the old text, if the field has one (-1 means none), and stores the new one. The field
// then holds the id the pool gives, so a copy of the record made earlier still carries the removed
// id.
void CObservingLog::ReplaceText(int32_t& field, const std::string& text) {
    if (field != -1) m_Data.pool.Remove(field);
    field = m_Data.pool.Add(text);
}

// ---- Type lists ----

LogTable<TypeListEntry>* CObservingLog::TypeTable(int code) {
    switch (code) {
        case kManufacturers:
            return &m_Data.manufacturers;
        case kMountTypes:
            return &m_Data.mountTypes;
        case kInstrumentTypes:
            return &m_Data.instrumentTypes;
        case kEyepieceTypes:
            return &m_Data.eyepieceTypes;
        default:
            // An unknown code gives null, which the callers have to test before they use the
            // table.
            return nullptr;
    }
}

const LogTable<TypeListEntry>* CObservingLog::GetTypeTable(int code) const {
    // The cast lets both versions share one switch. TypeTable only takes an address and changes
    // nothing, and the result is const again for the caller.
    return const_cast<CObservingLog*>(this)->TypeTable(code);
}

// Uses the id up: the counter has moved on, and the next AddTypeEntry gets the one after it. Gives
// -1 for an unknown code or when the ids have run out.
int32_t CObservingLog::NextTypeId(int code) {
    LogTable<TypeListEntry>* table = TypeTable(code);
    int32_t id = -1;
    return table && TakeNextId(*table, id) ? id : -1;
}

int CObservingLog::GetTypeCount(int code) const {
    const LogTable<TypeListEntry>* table = GetTypeTable(code);
    return table ? static_cast<int>(table->records.size()) : 0;
}

bool CObservingLog::GetTypeEntryAt(int code, int index, int32_t& id, int32_t& nameId) const {
    // Both results are set first, so that a caller who ignores the return value finds -1 and not
    // an older id.
    id = -1;
    nameId = -1;
    const LogTable<TypeListEntry>* table = GetTypeTable(code);
    if (!table || !InRange(table->records, index)) return false;
    id = table->records[static_cast<size_t>(index)].id;
    nameId = table->records[static_cast<size_t>(index)].name;
    return true;
}

bool CObservingLog::GetTypeNameAt(int code, int index, int32_t& id, std::string& name) const {
    int32_t nameId = -1;
    const bool found = GetTypeEntryAt(code, index, id, nameId);
    name = GetText(nameId);
    return found;
}

int CObservingLog::FindTypeEntry(int code, int32_t id) const {
    const LogTable<TypeListEntry>* table = GetTypeTable(code);
    return table ? FindById(table->records, id) : -1;
}

std::string CObservingLog::GetTypeName(int code, int32_t id) const {
    const int index = FindTypeEntry(code, id);
    if (index < 0) return std::string();
    // The table cannot be null here, since FindTypeEntry gives -1 for an unknown code.
    return GetText(GetTypeTable(code)->records[static_cast<size_t>(index)].name);
}

bool CObservingLog::AddTypeEntry(int code, const std::string& name) {
    LogTable<TypeListEntry>* table = TypeTable(code);
    TypeListEntry entry;
    // The id is taken before the text goes into the pool, so a refusal leaves the log unchanged.
    // The null test must stand first, as TakeNextId needs a table.
    if (!table || !TakeNextId(*table, entry.id)) return false;
    entry.name = m_Data.pool.Add(name);
    // Appending keeps the ids ascending, because the counter lies above every id in the table.
    table->records.push_back(entry);
    m_bModified = true;
    return true;
}

bool CObservingLog::RenameTypeEntry(int code, int32_t id, const std::string& name) {
    LogTable<TypeListEntry>* table = TypeTable(code);
    if (!table) return false;
    const int index = FindById(table->records, id);
    if (index >= 0) ReplaceText(table->records[static_cast<size_t>(index)].name, name);
    m_bModified = true;
    return true;
}

// Instruments and eyepieces that refer to the entry are not touched: they keep the id, for which
// GetTypeName then gives an empty string. As ids are not handed out again, it cannot come to mean
// another entry.
bool CObservingLog::DeleteTypeEntry(int code, int32_t id) {
    LogTable<TypeListEntry>* table = TypeTable(code);
    if (!table) return false;
    const int index = FindById(table->records, id);
    if (index < 0) return false;
    // The text has to go first, since its id is lost once the entry is erased.
    m_Data.pool.Remove(table->records[static_cast<size_t>(index)].name);
    table->records.erase(table->records.begin() + index);
    Deleted(TypeListRecordTable(code), id);
    m_bModified = true;
    return true;
}

// ---- Eyepieces ----

bool CObservingLog::AddEyepiece(const std::string& name, int32_t manufacturer, int32_t eyepieceType,
                                float focalLength, float apparentField, float barrel,
                                const std::string& comments) {
    EyepieceRecord record;
    // Fails only when the ids have run out, before anything is stored. The manufacturer and type
    // ids are taken as given, and -1 stands for none.
    if (!TakeNextId(m_Data.eyepieces, record.id)) return false;
    record.name = m_Data.pool.Add(name);
    record.manufacturer = manufacturer;
    record.eyepieceType = eyepieceType;
    record.focalLength = focalLength;
    record.apparentField = apparentField;
    record.barrel = barrel;
    record.comments = m_Data.pool.Add(comments);
    m_Data.eyepieces.records.push_back(record);
    m_bModified = true;
    return true;
}

bool CObservingLog::EditEyepiece(int32_t id, const std::string& name, int32_t manufacturer,
                                 int32_t eyepieceType, float focalLength, float apparentField, float barrel,
                                 const std::string& comments) {
    const int index = FindEyepiece(id);
    if (index < 0) return false;
    EyepieceRecord& record = m_Data.eyepieces.records[static_cast<size_t>(index)];
    // The reference leads into the table, so ReplaceText updates the stored record directly. Its
    // id and position stay, which keeps the table sorted.
    ReplaceText(record.name, name);
    ReplaceText(record.comments, comments);
    record.manufacturer = manufacturer;
    record.eyepieceType = eyepieceType;
    record.focalLength = focalLength;
    record.apparentField = apparentField;
    record.barrel = barrel;
    m_bModified = true;
    return true;
}

bool CObservingLog::DeleteEyepiece(int32_t id) {
    const int index = FindEyepiece(id);
    if (index < 0) return false;
    // A reference into the vector, valid only until the erase below, so both texts are removed
    // before it.
    const EyepieceRecord& record = m_Data.eyepieces.records[static_cast<size_t>(index)];
    m_Data.pool.Remove(record.name);
    m_Data.pool.Remove(record.comments);
    m_Data.eyepieces.records.erase(m_Data.eyepieces.records.begin() + index);
    Deleted(LogRecordTable::Eyepieces, id);
    m_bModified = true;
    return true;
}

int CObservingLog::GetEyepieceCount() const {
    return static_cast<int>(m_Data.eyepieces.records.size());
}

bool CObservingLog::GetEyepieceAt(int index, EyepieceRecord& record) const {
    if (!InRange(m_Data.eyepieces.records, index)) {
        // An invalid position yields a default record, so that nothing from an earlier call is
        // left in it.
        record = EyepieceRecord();
        return false;
    }
    record = m_Data.eyepieces.records[static_cast<size_t>(index)];
    return true;
}

// Like GetEyepieceAt, but with the text ids turned into strings, so the result stays valid when
// the log changes afterwards.
bool CObservingLog::GetEyepieceInfoAt(int index, EyepieceInfo& info) const {
    info = EyepieceInfo();
    EyepieceRecord record;
    if (!GetEyepieceAt(index, record)) return false;
    info.id = record.id;
    info.name = GetText(record.name);
    info.manufacturer = record.manufacturer;
    info.eyepieceType = record.eyepieceType;
    info.focalLength = record.focalLength;
    info.apparentField = record.apparentField;
    info.barrel = record.barrel;
    info.comments = GetText(record.comments);
    return true;
}

int CObservingLog::FindEyepiece(int32_t id) const {
    return FindById(m_Data.eyepieces.records, id);
}

bool CObservingLog::GetEyepieceById(int32_t id, EyepieceInfo& info) const {
    // An unknown id needs no test: FindEyepiece gives -1, which is out of range, and info comes
    // back with its defaults.
    return GetEyepieceInfoAt(FindEyepiece(id), info);
}

// ---- Barlow lenses ----

bool CObservingLog::AddBarlow(const std::string& name, int32_t manufacturer, float power,
                              const std::string& comments) {
    BarlowRecord record;
    if (!TakeNextId(m_Data.barlows, record.id)) return false;
    record.name = m_Data.pool.Add(name);
    record.manufacturer = manufacturer;
    record.power = power;
    record.comments = m_Data.pool.Add(comments);
    // The new id is the highest so far, so adding at the end keeps the order FindBarlow depends
    // on.
    m_Data.barlows.records.push_back(record);
    m_bModified = true;
    return true;
}

bool CObservingLog::EditBarlow(int32_t id, const std::string& name, int32_t manufacturer, float power,
                               const std::string& comments) {
    const int index = FindBarlow(id);
    if (index < 0) return false;
    BarlowRecord& record = m_Data.barlows.records[static_cast<size_t>(index)];
    ReplaceText(record.name, name);
    ReplaceText(record.comments, comments);
    record.manufacturer = manufacturer;
    record.power = power;
    m_bModified = true;
    return true;
}

bool CObservingLog::DeleteBarlow(int32_t id) {
    const int index = FindBarlow(id);
    if (index < 0) return false;
    const BarlowRecord& record = m_Data.barlows.records[static_cast<size_t>(index)];
    m_Data.pool.Remove(record.name);
    m_Data.pool.Remove(record.comments);
    // The Barlows behind this one move down a place, so positions obtained earlier are stale from
    // here on, while ids still hold.
    m_Data.barlows.records.erase(m_Data.barlows.records.begin() + index);
    Deleted(LogRecordTable::Barlows, id);
    m_bModified = true;
    return true;
}

int CObservingLog::GetBarlowCount() const {
    return static_cast<int>(m_Data.barlows.records.size());
}

bool CObservingLog::GetBarlowAt(int index, BarlowRecord& record) const {
    if (!InRange(m_Data.barlows.records, index)) {
        record = BarlowRecord();
        return false;
    }
    record = m_Data.barlows.records[static_cast<size_t>(index)];
    return true;
}

bool CObservingLog::GetBarlowInfoAt(int index, BarlowInfo& info) const {
    // Reset before the lookup, so a failed call leaves defaults rather than the lens asked for
    // last.
    info = BarlowInfo();
    BarlowRecord record;
    if (!GetBarlowAt(index, record)) return false;
    info.id = record.id;
    info.name = GetText(record.name);
    info.manufacturer = record.manufacturer;
    info.power = record.power;
    info.comments = GetText(record.comments);
    return true;
}

int CObservingLog::FindBarlow(int32_t id) const {
    return FindById(m_Data.barlows.records, id);
}

bool CObservingLog::GetBarlowById(int32_t id, BarlowInfo& info) const {
    return GetBarlowInfoAt(FindBarlow(id), info);
}

// ---- Instruments ----

bool CObservingLog::AddInstrument(const std::string& name, int32_t manufacturer, int32_t instrumentType,
                                  int32_t mountType, float aperture, float focalRatio,
                                  const std::string& comments) {
    InstrumentRecord record;
    if (!TakeNextId(m_Data.instruments, record.id)) return false;
    record.name = m_Data.pool.Add(name);
    record.manufacturer = manufacturer;
    record.instrumentType = instrumentType;
    record.mountType = mountType;
    // In millimetres, as the 7 for the naked eye shows; that entry also uses a focal ratio of 0 to
    // mean that there is none.
    record.aperture = aperture;
    record.focalRatio = focalRatio;
    record.comments = m_Data.pool.Add(comments);
    m_Data.instruments.records.push_back(record);
    m_bModified = true;
    return true;
}

bool CObservingLog::EditInstrument(int32_t id, const std::string& name, int32_t manufacturer,
                                   int32_t instrumentType, int32_t mountType, float aperture,
                                   float focalRatio, const std::string& comments) {
    const int index = FindInstrument(id);
    // An unknown id returns before any text is replaced, so a failed edit changes neither the
    // record nor the pool.
    if (index < 0) return false;
    InstrumentRecord& record = m_Data.instruments.records[static_cast<size_t>(index)];
    ReplaceText(record.name, name);
    ReplaceText(record.comments, comments);
    record.manufacturer = manufacturer;
    record.instrumentType = instrumentType;
    record.mountType = mountType;
    record.aperture = aperture;
    record.focalRatio = focalRatio;
    m_bModified = true;
    return true;
}

bool CObservingLog::DeleteInstrument(int32_t id) {
    const int index = FindInstrument(id);
    if (index < 0) return false;
    const InstrumentRecord& record = m_Data.instruments.records[static_cast<size_t>(index)];
    m_Data.pool.Remove(record.name);
    m_Data.pool.Remove(record.comments);
    m_Data.instruments.records.erase(m_Data.instruments.records.begin() + index);
    // The id is passed by value, so it can still be used after the record is gone.
    Deleted(LogRecordTable::Instruments, id);
    m_bModified = true;
    return true;
}

int CObservingLog::GetInstrumentCount() const {
    return static_cast<int>(m_Data.instruments.records.size());
}

bool CObservingLog::GetInstrumentAt(int index, InstrumentRecord& record) const {
    if (!InRange(m_Data.instruments.records, index)) {
        record = InstrumentRecord();
        return false;
    }
    record = m_Data.instruments.records[static_cast<size_t>(index)];
    return true;
}

bool CObservingLog::GetInstrumentInfoAt(int index, InstrumentInfo& info) const {
    info = InstrumentInfo();
    InstrumentRecord record;
    if (!GetInstrumentAt(index, record)) return false;
    info.id = record.id;
    info.name = GetText(record.name);
    info.manufacturer = record.manufacturer;
    info.instrumentType = record.instrumentType;
    info.mountType = record.mountType;
    info.aperture = record.aperture;
    info.focalRatio = record.focalRatio;
    info.comments = GetText(record.comments);
    return true;
}

int CObservingLog::FindInstrument(int32_t id) const {
    return FindById(m_Data.instruments.records, id);
}

bool CObservingLog::GetInstrumentById(int32_t id, InstrumentInfo& info) const {
    return GetInstrumentInfoAt(FindInstrument(id), info);
}

// ---- Sites ----

bool CObservingLog::AddSite(const std::string& name, double latitude, double longitude, float height,
                            const std::string& comments) {
    SiteRecord record;
    if (!TakeNextId(m_Data.sites, record.id)) return false;
    record.name = m_Data.pool.Add(name);
    // Degrees, with the signs described at AddPlaceSite. Neither value is checked against a range
    // here.
    record.latitude = latitude;
    record.longitude = longitude;
    record.height = height;
    record.comments = m_Data.pool.Add(comments);
    m_Data.sites.records.push_back(record);
    m_bModified = true;
    return true;
}

bool CObservingLog::EditSite(int32_t id, const std::string& name, double latitude, double longitude,
                             float height, const std::string& comments) {
    const int index = FindSite(id);
    if (index < 0) return false;
    SiteRecord& record = m_Data.sites.records[static_cast<size_t>(index)];
    ReplaceText(record.name, name);
    ReplaceText(record.comments, comments);
    record.latitude = latitude;
    record.longitude = longitude;
    record.height = height;
    m_bModified = true;
    return true;
}

bool CObservingLog::DeleteSite(int32_t id) {
    const int index = FindSite(id);
    if (index < 0) return false;
    const SiteRecord& record = m_Data.sites.records[static_cast<size_t>(index)];
    m_Data.pool.Remove(record.name);
    m_Data.pool.Remove(record.comments);
    m_Data.sites.records.erase(m_Data.sites.records.begin() + index);
    // Lets a later merge tell this deletion from a site that this copy never had.
    Deleted(LogRecordTable::Sites, id);
    m_bModified = true;
    return true;
}

int CObservingLog::GetSiteCount() const {
    return static_cast<int>(m_Data.sites.records.size());
}

bool CObservingLog::GetSiteAt(int index, SiteRecord& record) const {
    if (!InRange(m_Data.sites.records, index)) {
        record = SiteRecord();
        return false;
    }
    record = m_Data.sites.records[static_cast<size_t>(index)];
    return true;
}

bool CObservingLog::GetSiteInfoAt(int index, SiteInfo& info) const {
    info = SiteInfo();
    SiteRecord record;
    if (!GetSiteAt(index, record)) return false;
    info.id = record.id;
    info.name = GetText(record.name);
    info.latitude = record.latitude;
    info.longitude = record.longitude;
    info.height = record.height;
    info.comments = GetText(record.comments);
    return true;
}

int CObservingLog::FindSite(int32_t id) const {
    return FindById(m_Data.sites.records, id);
}

bool CObservingLog::GetSiteById(int32_t id, SiteInfo& info) const {
    return GetSiteInfoAt(FindSite(id), info);
}

// ---- Observations ----

bool CObservingLog::GetObservationAt(int index, ObservationRecord& record) const {
    // Unlike the getters of the equipment tables, this one leaves record unchanged when the
    // position is invalid.
    if (!InRange(m_Data.observations.records, index)) return false;
    record = m_Data.observations.records[static_cast<size_t>(index)];
    return true;
}

// Binary search in the name order that InsertPosition keeps, using the same comparison without
// regard to case. Of several observations with one name it returns whichever it meets first: among
// A, M31, M31, M31, Z it gives position 2, not 1.
int CObservingLog::FindObservationByName(const std::string& name) const {
    const std::vector<ObservationRecord>& records = m_Data.observations.records;
    int low = 0;
    int high = static_cast<int>(records.size()) - 1;
    while (high >= low) {
        const int middle = (low + high) / 2;
        const int order = CompareNamesNoCase(name, NameOf(records[static_cast<size_t>(middle)]));
        if (order == 0) return middle;
        if (order < 0)
            high = middle - 1;
        else
            low = middle + 1;
    }
    return -1;
}

// Takes a position, not an id, and keeps the search results in step with the shortened list.
bool CObservingLog::DeleteObservation(int index) {
    std::vector<ObservationRecord>& records = m_Data.observations.records;
    if (!InRange(records, index)) return false;
    const ObservationRecord& record = records[static_cast<size_t>(index)];
    // Must run before the erase, after which the reference no longer means this record.
    for (int32_t text : {record.observer, record.weather, record.aids, record.notes, record.image})
        m_Data.pool.Remove(text);
    records.erase(records.begin() + index);

    // Search results hold positions in the list of observations. With results 2, 5 and 8, deleting
    // 5 drops its entry, turns 8 into 7 and leaves 2 alone.
    for (auto it = m_QueryResults.begin(); it != m_QueryResults.end();) {
        if (it->index == index) {
            // Keeps the count of selected results equal to the flags that remain.
            if (it->selected) --m_SelectedCount;
            // The erase gives the entry that follows, so the loop goes on without stepping; a step
            // here would skip one.
            it = m_QueryResults.erase(it);
            continue;
        }
        if (it->index > index) --it->index;
        ++it;
    }
    m_bModified = true;
    return true;
}

int CObservingLog::DeleteObservations(std::vector<int> indices) {
    // Highest index first, so that the indices still to delete stay valid.
    std::sort(indices.begin(), indices.end(), std::greater<int>());
    // Repeats would hit the wrong record: once 3 is deleted, the next observation has moved to 3
    // and a second 3 would delete it too. So 3, 7, 3 becomes 7, 3.
    indices.erase(std::unique(indices.begin(), indices.end()), indices.end());
    int deleted = 0;
    for (int index : indices)
        deleted += DeleteObservation(index) ? 1 : 0;
    // One save covers the whole batch, and none is tried if every position was invalid. The
    // returned count tells what left the log in memory, whether or not that save succeeded.
    if (deleted > 0) ChangeConfirmed();
    return deleted;
}

// Goes through the records one by one, because they stand in name order and FindById needs
// ascending ids.
int CObservingLog::FindObservationById(int32_t id) const {
    const std::vector<ObservationRecord>& records = m_Data.observations.records;
    for (size_t i = 0; i < records.size(); ++i)
        if (records[i].id == id) return static_cast<int>(i);
    return -1;
}

// Gives the position before the first greater name, or the end if there is none. Equal names
// therefore keep their order of arrival: a new M31 among A, M31, M31, Z goes to position 3.
int CObservingLog::InsertPosition(const char* name) const {
    const std::string_view key(name, strnlen(name, sizeof ObservationRecord::name));
    const std::vector<ObservationRecord>& records = m_Data.observations.records;
    for (size_t i = 0; i < records.size(); ++i)
        if (CompareNamesNoCase(NameOf(records[i]), key) > 0) return static_cast<int>(i);
    return static_cast<int>(records.size());
}

// Writes the new id into the caller's record and returns the position it was given, or -1 when no
// id is left. The record is stored as it stands, so its text ids must already come from the pool.
int CObservingLog::AddObservation(ObservationRecord& record) {
    if (!TakeNextId(m_Data.observations, record.id)) return -1;
    const int position = InsertPosition(record.name);
    m_Data.observations.records.insert(m_Data.observations.records.begin() + position, record);
    m_bModified = true;
    return position;
}

// Stores a changed observation and returns its position, which differs from index if a new name
// moves it, or -1 for an invalid index. Text ids are stored as given; the pool is not touched.
int CObservingLog::ReplaceObservation(int index, const ObservationRecord& record) {
    std::vector<ObservationRecord>& records = m_Data.observations.records;
    if (!InRange(records, index)) return -1;
    // A working copy that gets the old record's id, whatever id the caller's record carries, and
    // that stays whole through the erase and insert below.
    ObservationRecord stored = record;
    stored.id = records[static_cast<size_t>(index)].id;
    // Has to be tested before the old name is overwritten. A change of case alone does not count,
    // as the list's order ignores case, and the record can stay where it is.
    const bool renamed = !NamesEqualNoCase(NameOf(records[static_cast<size_t>(index)]), NameOf(stored));
    records[static_cast<size_t>(index)] = stored;
    m_bModified = true;
    if (!renamed) return index;

    const int from = index;
    // Taken out before the search, so that the position found is counted in the list without it,
    // which is what the insert needs.
    records.erase(records.begin() + from);
    const int to = InsertPosition(stored.name);
    records.insert(records.begin() + to, stored);

    // Brings the search results in line with the move. Moving 2 to 5 with results 2, 4 and 7:
    // entry 2 is taken out, 4 and 7 become 3 and 6, then 6 becomes 7, and 5 is added, giving 3, 7
    // and 5.
    if (!m_QueryResults.empty()) {
        bool held = false;
        bool selected = false;
        for (auto it = m_QueryResults.begin(); it != m_QueryResults.end(); ++it) {
            if (it->index == from) {
                held = true;
                selected = it->selected;
                m_QueryResults.erase(it);
                // The erase has made the iterator invalid, so the loop must end here; an
                // observation is expected at most once among the results.
                break;
            }
        }
        for (LogQueryResult& result : m_QueryResults)
            if (result.index > from) --result.index;
        // Runs after the pass above because to counts positions with the record already removed.
        for (LogQueryResult& result : m_QueryResults)
            if (result.index >= to) ++result.index;
        // Added after both shifts, or the second would push its own position up by one. It goes to
        // the end of the results and keeps its selected flag, so the count of selected results
        // needs no change.
        if (held) m_QueryResults.push_back({to, selected});
    }
    return to;
}
