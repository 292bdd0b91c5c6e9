// The two importers on real Jet files end to end: the old notes and observing-log databases of
// both formats (support/OldDatabases.h), written with the test writer, read through the libmdb
// child process and imported into Notes.cdb and Log.cdb. What lands in the new file is compared
// field by field with what was written, by the rules the tools follow: names cut to 31 characters,
// texts in Windows-1252 ('?' for a letter it lacks), a Null text or an empty one as no text, a Null
// number as 0, a Null reference as -1, a Null magnitude as 9999, a Null time as Julian date 0, the
// seconds of a time dropped. Julian dates are checked against ERFA. Damaged copies of the files
// are refused with the message the user sees, and the target stays byte for byte as it was.
#include "FileState.h"
#include "JetWriter.h"
#include "LeBytes.h"
#include "LogFixture.h"
#include "LogImport.h"
#include "MdbOldDatabase.h"
#include "MessageRecorder.h"
#include "NameCompare.h"
#include "NotesImport.h"
#include "ObjectNotes.h"
#include "ObservingLog.h"
#include "OldDatabases.h"
#include "TestEnvironment.h"

#include <erfa.h>
#include <gtest/gtest.h>
#include <iconv.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <map>
#include <optional>
#include <regex>

namespace {

using jet::Format;
using jet::Table;
using jet::Value;
using old_databases::Moment;
using old_databases::TableNamed;

// Times are compared to well under a second: a millisecond, in days.
constexpr double kJulianDateTolerance = 0.001 / 86400.0;
constexpr size_t kNameLimit = 31;
constexpr int kGeneratedNotes = 2000;
constexpr int kGeneratedObservations = 3000;

std::string FormatName(Format format) {
    return format == Format::Jet3 ? "Jet3" : "Jet4";
}

// A UTF-8 text as the tools keep it: Windows-1252, each character that code page lacks a '?'.
// glibc's converter is the reference, one character at a time.
std::string ExpectedCp1252(const std::string& utf8) {
    std::string out;
    for (size_t i = 0; i < utf8.size();) {
        size_t n = 1;
        while (i + n < utf8.size() && (static_cast<unsigned char>(utf8[i + n]) & 0xC0) == 0x80)
            ++n;
        std::string one = utf8.substr(i, n);
        i += n;
        iconv_t cd = iconv_open("CP1252", "UTF-8");
        char converted[8];
        char* in = one.data();
        size_t inLeft = one.size();
        char* outPtr = converted;
        size_t outLeft = sizeof converted;
        const bool ok = iconv(cd, &in, &inLeft, &outPtr, &outLeft) != static_cast<size_t>(-1);
        iconv_close(cd);
        out += ok ? std::string(converted, sizeof converted - outLeft) : std::string("?");
    }
    return out;
}

std::string Cut(const std::string& text) {
    return text.substr(0, std::min(text.size(), kNameLimit));
}

// What the user reads of texts that lose characters (`texts` of them, "4 texts"), as written here
// by hand: the question before the import, and what the summary adds after it.
std::string LostCharactersQuestion(const std::string& texts, const char* database, const std::string& lines) {
    return texts + " in the old database hold characters that " + database +
           " cannot store.\nEach such character will be stored as \"?\":\n" + lines +
           "\nProceed with import?";
}
std::string LostCharactersSummary(const std::string& texts, const char* database, const std::string& lines) {
    return "\n\n" + texts + " held characters that " + database +
           " cannot store.\nEach such character was stored as \"?\":\n" + lines;
}

// The Jet 3 file holds Windows-1252 only, and its import says nothing of lost characters; the
// Jet 4 file's import asks first and its summary says it again.
void ExpectToldOfLostCharacters(const CMessageRecorder& messages, Format format, const std::string& summary,
                                const std::string& texts, const char* database, const std::string& lines) {
    if (format == Format::Jet3) {
        EXPECT_EQ(messages.Count(), 2u);
        EXPECT_EQ(messages.Texts().back(), summary);
        return;
    }
    ASSERT_EQ(messages.Count(), 3u);
    EXPECT_EQ(messages.Texts()[1], LostCharactersQuestion(texts, database, lines));
    EXPECT_EQ(messages.Texts()[2], summary + LostCharactersSummary(texts, database, lines));
}

// One old table's values by column name.
class COldRows {
public:
    explicit COldRows(const Table& table) : m_Table(table) {}
    size_t Count() const { return m_Table.rows.size(); }
    const Value& At(size_t row, const std::string& column) const {
        for (size_t c = 0; c < m_Table.columns.size(); ++c)
            if (m_Table.columns[c].name == column) return m_Table.rows[row][c];
        ADD_FAILURE() << "no column " << column;
        static const Value kNull;
        return kNull;
    }
    bool IsNull(size_t row, const std::string& column) const {
        return std::holds_alternative<std::monostate>(At(row, column));
    }
    int64_t Number(size_t row, const std::string& column, int64_t ifNull = 0) const {
        return IsNull(row, column) ? ifNull : std::get<int64_t>(At(row, column));
    }
    double Real(size_t row, const std::string& column) const {
        return IsNull(row, column) ? 0.0 : std::get<double>(At(row, column));
    }
    // The text as the tools keep it ("" for Null).
    std::string Text(size_t row, const std::string& column) const {
        return IsNull(row, column) ? std::string() : ExpectedCp1252(std::get<std::string>(At(row, column)));
    }

private:
    const Table& m_Table;
};

// The Julian date of a time as written, its seconds dropped; ERFA's calendar conversion is the
// reference (proleptic Gregorian, as the old databases count).
double ExpectedJulianDate(const std::optional<Moment>& time) {
    if (!time) return 0.0;
    double mjdZero = 0, mjd = 0;
    EXPECT_EQ(eraCal2jd(time->year, time->month, time->day, &mjdZero, &mjd), 0);
    return mjdZero + mjd + (time->hour + time->minute / 60.0) / 24.0;
}

class EndToEndTest : public ::testing::TestWithParam<Format> {
protected:
    void SetUp() override {
        folder = MakeScratchFolder("end-to-end-" + FormatName(GetParam()));
        old = folder + "/CVPOld.mdb";
    }
    std::string folder, old;
    CMessageRecorder messages;
};

// ---- The notes ----

using NotesImportEndToEnd = EndToEndTest;

TEST_P(NotesImportEndToEnd, EveryNoteComesAcrossUnderItsKey) {
    const std::vector<Table> tables = old_databases::NotesDatabase(GetParam(), kGeneratedNotes);
    jet::WriteDatabaseFile(old, GetParam(), tables);
    const std::string target = folder + "/Notes.cdb";
    WriteFileBytes(target, log_fixture::NotesBytes({{"Old note_1", 0}}, {"replaced by the import"}));

    messages.Answer(MsgAnswer::Yes);
    messages.Answer(MsgAnswer::Yes);  // store what the code page lacks as "?"
    CObjectNotes notes;
    int rows = 0;
    ASSERT_TRUE(RunNotesImport(old, target, &CMdbOldDatabase::Open, notes, rows))
        << ::testing::PrintToString(messages.Texts());
    const COldRows written(TableNamed(tables, "Notes"));
    EXPECT_EQ(rows, static_cast<int>(written.Count()));
    // The Jet 3 file holds Windows-1252 only; the Jet 4 file a Greek name and a note with Greek and
    // Cyrillic letters, which the user is told of before the import goes on, and again after.
    const std::string lost =
        "Notes: 2 texts\n  \"\u03C9 Centauri\" as \"? Centauri\"\n  \"\u03A9 Cen \u2013 35\u00B0 S\u2026 "
        "resolved to "
        "the core; \u0431\u043B\u0435...\" as \"? Cen \u2013 35\u00B0 S\u2026 resolved to the core; ???...\"";
    const std::string summary = "Imported " + std::to_string(written.Count()) + " object notes.";
    ExpectToldOfLostCharacters(messages, GetParam(), summary, "2 texts", "the notes database", lost);

    // Rows with one key join in table order; a row without text gives no note.
    std::map<std::string, std::string> expected;
    for (size_t r = 0; r < written.Count(); ++r) {
        const std::string text = written.Text(r, "Notes");
        if (text.empty()) continue;
        const std::string key =
            CObjectNotes::MakeKey(Cut(written.Text(r, "Name")), static_cast<int>(written.Number(r, "Type")));
        auto [at, added] = expected.emplace(key, text);
        if (!added) at->second += "\r\n\r\n" + text;
    }
    CObjectNotes stored;
    stored.SetPath(target);
    ASSERT_TRUE(stored.Load());
    std::map<std::string, std::string> got;
    for (const NoteEntry& entry : stored.GetEntries()) {
        const char* text = stored.GetText(entry.text);
        EXPECT_TRUE(got.emplace(entry.key, text ? text : "").second) << "one entry a key: " << entry.key;
    }
    EXPECT_EQ(got.size(), expected.size());
    for (const auto& [key, text] : expected) {
        const auto at = got.find(key);
        ASSERT_NE(at, got.end()) << key;
        EXPECT_EQ(at->second, text) << key;
    }
    // The cases written out by hand, spelled out.
    EXPECT_EQ(got["Caldwell 14 Double Cluster in P_3"], "cut");
    EXPECT_EQ(got["M 31_1"], "Bright core, two dust lanes to the north-west.\r\n\r\nDust lane clear at 80x.");
    EXPECT_EQ(got["_8"], "A star without a name");
    EXPECT_EQ(got["Vega_0"], "Type left empty");
    EXPECT_FALSE(got.count("NGC 7000_6")) << "an empty note is counted, not stored";
    EXPECT_GT(got["NGC 2237_6"].size(), 6000u) << "a memo over one page arrives whole";
    if (GetParam() == Format::Jet3)
        EXPECT_EQ(got["Barnard\x92s Loop_6"],
                  "Faint \x96 seen with an H-beta filter\x85 \x80"
                  "40 well spent");
    else
        EXPECT_EQ(got["? Centauri_6"], "? Cen \x96 35\xB0 S\x85 resolved to the core; ?????");
}

// A memo longer than the reader takes whole (a mebibyte) is refused rather than cut.
TEST_P(NotesImportEndToEnd, AMemoTooLongToReadWholeIsRefused) {
    std::vector<Table> tables = old_databases::NotesDatabase(GetParam(), 0);
    tables[0].rows.back()[GetParam() == Format::Jet3 ? 2 : 3] =
        std::string(CMdbOldDatabase::kMaxMemoBytes + 10, 'n');
    jet::WriteDatabaseFile(old, GetParam(), tables);
    const std::string target = folder + "/Notes.cdb";
    WriteFileBytes(target, log_fixture::NotesBytes({}, {}));
    const FileState before = FileState::Of(target);
    messages.Answer(MsgAnswer::Yes);
    CObjectNotes notes;
    int rows = 0;
    EXPECT_FALSE(RunNotesImport(old, target, &CMdbOldDatabase::Open, notes, rows));
    EXPECT_EQ(messages.Texts().back(),
              "Unable to read the table \"Notes\"\nfrom the database\n\"" + old +
                  "\".\nRow 12 cannot be decoded: the text in its column \"Notes\" is "
                  "too long to be read.");
    EXPECT_EQ(FileState::Of(target), before);
}

// ---- The observing log ----

using LogImportEndToEnd = EndToEndTest;

struct TypeListCase {
    const char* table;
    int code;
};

TEST_P(LogImportEndToEnd, EveryRecordComesAcrossFieldByField) {
    const old_databases::LogDatabase database =
        old_databases::LogDatabaseOf(GetParam(), kGeneratedObservations);
    jet::WriteDatabaseFile(old, GetParam(), database.tables);
    const std::string target = folder + "/Log.cdb";
    {
        CObservingLog previous;
        previous.AddSite("Replaced site", 1, 2, 3, "replaced");
        WriteFileBytes(target, previous.SaveToBytes());
    }
    messages.Answer(MsgAnswer::Yes);
    messages.Answer(MsgAnswer::Yes);  // store what the code page lacks as "?"
    CObservingLog imported;
    LogImportCounts counts;
    ASSERT_TRUE(RunLogImport(old, target, &CMdbOldDatabase::Open, imported, counts))
        << ::testing::PrintToString(messages.Texts());
    CObservingLog log;
    log.SetPath(target);
    ASSERT_TRUE(log.Load());

    // Type lists: sorted by id (equal ids in table order), next id one above the highest.
    for (const TypeListCase& list :
         {TypeListCase{"Manufacturer", kManufacturers}, TypeListCase{"InstrumentType", kInstrumentTypes},
          TypeListCase{"MountType", kMountTypes}, TypeListCase{"EyepieceType", kEyepieceTypes}}) {
        const COldRows rows(TableNamed(database.tables, list.table));
        std::vector<std::pair<int64_t, std::string>> expected;
        for (size_t r = 0; r < rows.Count(); ++r)
            expected.emplace_back(rows.Number(r, "ID"), rows.Text(r, "Name"));
        std::stable_sort(expected.begin(), expected.end(),
                         [](const auto& a, const auto& b) { return a.first < b.first; });
        std::vector<std::pair<int64_t, std::string>> got;
        for (const TypeListEntry& e : log.GetTypeTable(list.code)->records)
            got.emplace_back(e.id, log.GetText(e.name));
        EXPECT_EQ(got, expected) << list.table;
        EXPECT_EQ(log.GetTypeTable(list.code)->nextId, expected.empty() ? 0 : expected.back().first + 1)
            << list.table;
    }
    EXPECT_EQ(log.GetTypeName(kInstrumentTypes, 3),
              "Schmidt\x96"
              "Cassegrain");
    EXPECT_EQ(log.GetTypeName(kEyepieceTypes, 0), "Pl\xF6ssl");

    // Sites, eyepieces, instruments and Barlow lenses: by id, numbers copied unchanged (so
    // compared exactly), Null references -1.
    {
        const COldRows rows(TableNamed(database.tables, "Site"));
        ASSERT_EQ(log.GetSiteCount(), static_cast<int>(rows.Count()));
        for (size_t r = 0; r < rows.Count(); ++r) {
            SiteInfo site;
            ASSERT_TRUE(log.GetSiteById(static_cast<int32_t>(rows.Number(r, "ID")), site)) << r;
            EXPECT_EQ(site.name, rows.Text(r, "Name"));
            EXPECT_EQ(site.latitude, rows.Real(r, "Latitude"));
            EXPECT_EQ(site.longitude, rows.Real(r, "Longitude"));
            EXPECT_EQ(site.height, static_cast<float>(rows.Real(r, "Height")));
            EXPECT_EQ(site.comments, rows.Text(r, "Comments"));
        }
    }
    {
        const COldRows rows(TableNamed(database.tables, "Eyepiece"));
        ASSERT_EQ(log.GetEyepieceCount(), static_cast<int>(rows.Count()));
        for (size_t r = 0; r < rows.Count(); ++r) {
            EyepieceInfo e;
            ASSERT_TRUE(log.GetEyepieceById(static_cast<int32_t>(rows.Number(r, "ID")), e)) << r;
            EXPECT_EQ(e.name, rows.Text(r, "Name"));
            EXPECT_EQ(e.manufacturer, rows.Number(r, "Manufacturer", -1));
            EXPECT_EQ(e.eyepieceType, rows.Number(r, "Type", -1));
            EXPECT_EQ(e.focalLength, static_cast<float>(rows.Real(r, "Focal length")));
            EXPECT_EQ(e.apparentField, static_cast<float>(rows.Real(r, "FOV")));
            EXPECT_EQ(e.barrel, static_cast<float>(rows.Real(r, "Barrel diameter")));
            EXPECT_EQ(e.comments, rows.Text(r, "Comments"));
        }
    }
    {
        const COldRows rows(TableNamed(database.tables, "Instrument"));
        ASSERT_EQ(log.GetInstrumentCount(), static_cast<int>(rows.Count()));
        for (size_t r = 0; r < rows.Count(); ++r) {
            InstrumentInfo i;
            ASSERT_TRUE(log.GetInstrumentById(static_cast<int32_t>(rows.Number(r, "ID")), i)) << r;
            EXPECT_EQ(i.name, rows.Text(r, "Name"));
            EXPECT_EQ(i.manufacturer, rows.Number(r, "Manufacturer", -1));
            EXPECT_EQ(i.instrumentType, rows.Number(r, "Type", -1));
            EXPECT_EQ(i.mountType, rows.Number(r, "Mount", -1));
            EXPECT_EQ(i.aperture, static_cast<float>(rows.Real(r, "Aperture")));
            EXPECT_EQ(i.focalRatio, static_cast<float>(rows.Real(r, "Focal ratio")));
            EXPECT_EQ(i.comments, rows.Text(r, "Comments"));
        }
    }
    {
        const COldRows rows(TableNamed(database.tables, "Barlow"));
        ASSERT_EQ(log.GetBarlowCount(), static_cast<int>(rows.Count()));
        for (size_t r = 0; r < rows.Count(); ++r) {
            BarlowInfo b;
            ASSERT_TRUE(log.GetBarlowById(static_cast<int32_t>(rows.Number(r, "ID")), b)) << r;
            EXPECT_EQ(b.name, rows.Text(r, "Name"));
            EXPECT_EQ(b.manufacturer, rows.Number(r, "Manufacturer", -1));
            EXPECT_EQ(b.power, static_cast<float>(rows.Real(r, "Power")));
            EXPECT_EQ(b.comments, rows.Text(r, "Comments"));
        }
    }

    // Observations: numbered 0, 1, 2, ... in table order, whatever their old ids.
    const COldRows rows(TableNamed(database.tables, "Observation"));
    const auto& records = log.GetObservations().records;
    ASSERT_EQ(records.size(), rows.Count());
    EXPECT_EQ(log.GetObservations().nextId, static_cast<int32_t>(rows.Count()));
    std::vector<const ObservationRecord*> byId(rows.Count(), nullptr);
    for (const ObservationRecord& o : records) {
        ASSERT_GE(o.id, 0);
        ASSERT_LT(static_cast<size_t>(o.id), byId.size());
        byId[static_cast<size_t>(o.id)] = &o;
    }
    int withoutTime = 0;
    for (size_t r = 0; r < rows.Count(); ++r) {
        ASSERT_NE(byId[r], nullptr) << "observation " << r;
        const ObservationRecord& o = *byId[r];
        SCOPED_TRACE("observation " + std::to_string(r) + " (" + rows.Text(r, "Object") + ")");
        EXPECT_EQ(std::string(o.name), Cut(rows.Text(r, "Object")));
        EXPECT_EQ(o.type, rows.Number(r, "Object type"));
        EXPECT_EQ(o.magnitude, rows.Number(r, "Magnitude", 9999));
        EXPECT_EQ(o.ra, rows.Number(r, "RA"));
        EXPECT_EQ(o.dec, rows.Number(r, "Dec"));
        EXPECT_EQ(o.altitude, rows.Number(r, "Altitude"));
        EXPECT_EQ(o.azimuth, rows.Number(r, "Azimuth"));
        EXPECT_NEAR(o.julianDate, ExpectedJulianDate(database.times[r]), kJulianDateTolerance);
        withoutTime += database.times[r] ? 0 : 1;
        EXPECT_EQ(o.duration, rows.Number(r, "Duration"));
        EXPECT_EQ(o.site, rows.Number(r, "Site", -1));
        EXPECT_EQ(o.seeing, rows.Number(r, "Seeing"));
        EXPECT_EQ(o.instrument, rows.Number(r, "Instrument", -1));
        EXPECT_EQ(o.eyepiece, rows.Number(r, "Eyepiece", -1));
        EXPECT_EQ(o.barlow, rows.Number(r, "Barlow", -1));
        EXPECT_EQ(o.magnification, static_cast<float>(rows.Real(r, "Magnification")));
        EXPECT_EQ(o.fieldOfView, rows.Number(r, "FOV"));
        for (const auto& [id, column] :
             {std::pair{o.observer, "Observer"}, std::pair{o.weather, "Weather"},
              std::pair{o.aids, "Aux items"}, std::pair{o.notes, "Notes"}, std::pair{o.image, "Image"}}) {
            const std::string text = rows.Text(r, column);
            if (text.empty())
                EXPECT_EQ(id, -1) << column;
            else
                EXPECT_EQ(log.GetText(id), text) << column;
        }
    }
    // Stored in name order without regard to case; equal names keep their table order.
    for (size_t k = 1; k < records.size(); ++k) {
        const int order = CompareNamesNoCase(records[k - 1].name, records[k].name);
        EXPECT_TRUE(order < 0 || (order == 0 && records[k - 1].id < records[k].id))
            << records[k - 1].name << " before " << records[k].name;
    }
    // Two written out by hand: 1897-08-14 03:25:40 is JD 2414150.642361 (03:25; day 0 of the
    // stored dates, 1899-12-30, is JD 2415018.5, 868 days later), and the non-Latin-1 observer.
    EXPECT_NEAR(byId[1]->julianDate, 2414150.5 + (3 + 25 / 60.0) / 24.0, kJulianDateTolerance);
    EXPECT_EQ(log.GetText(byId[4]->observer), GetParam() == Format::Jet3 ? "J\xFCrgen \x8Aimek" : "?ukasz");

    EXPECT_EQ(counts.observations, static_cast<int>(rows.Count()));
    EXPECT_EQ(counts.observationsWithoutTime, withoutTime);
    const std::string summary =
        "Manufacturers: 5\nInstrument types: 3\nMount types: 3\nEyepiece types: 3\nObserving sites: 4\n"
        "Instruments: 2\nEyepieces: 4\nBarlows: 2\nObservations " +
        std::to_string(rows.Count()) + "\nObservations without a valid time: " + std::to_string(withoutTime);
    // The Jet 3 file holds Windows-1252 only; the Jet 4 file a Cyrillic site, and an observation
    // whose name, observer and notes hold Greek, Polish and Cyrillic letters, which the user is
    // told of before the import goes on, and again after.
    const std::string lost =
        "Site: 1 text\n  \"\u041E\u0431\u0441\u0435\u0440\u0432\u0430\u0442\u043E\u0440\u0438\u044F\" as "
        "\"????????????\"\n"
        "Observation: 3 texts\n  \"\u03C9 Centauri\" as \"? Centauri\"\n  \"\u0141ukasz\" as \"?ukasz\"\n"
        "  and 1 more";
    ExpectToldOfLostCharacters(messages, GetParam(), summary, "4 texts", "the observing log", lost);
}

// Old logs the import refuses, nothing written: one without one of its tables (here the Barlow
// lenses), and one whose key was damaged so that two rows share an id.
TEST_P(LogImportEndToEnd, LogsThatCannotComeAcrossWholeAreRefused) {
    struct Case {
        const char* what;
        std::function<void(std::vector<Table>&)> change;
        std::string message;
    };
    const std::vector<Case> cases = {
        {"no Barlow table",
         [](std::vector<Table>& t) {
             std::erase_if(t, [](const Table& table) { return table.name == "Barlow"; });
         },
         "Unable to read the table \"Barlow\"\nfrom the database\n\"" + old +
             "\".\nThe table does not exist."},
        {"an eyepiece id two rows share",
         [](std::vector<Table>& t) {
             Table& eyepieces = t[5];
             eyepieces.rows.push_back(eyepieces.rows.front());
         },
         "Unable to read the table \"Eyepiece\"\nfrom the database\n\"" + old +
             "\".\nMore than one of its rows has the ID 4."},
    };
    const std::string target = folder + "/Log.cdb";
    WriteFileBytes(target, CObservingLog().SaveToBytes());
    const FileState before = FileState::Of(target);
    for (const Case& c : cases) {
        old_databases::LogDatabase database = old_databases::LogDatabaseOf(GetParam(), 10);
        ASSERT_EQ(database.tables[5].name, "Eyepiece");
        c.change(database.tables);
        jet::WriteDatabaseFile(old, GetParam(), database.tables);
        messages.Clear();
        messages.Answer(MsgAnswer::Yes);
        CObservingLog log;
        LogImportCounts counts;
        EXPECT_FALSE(RunLogImport(old, target, &CMdbOldDatabase::Open, log, counts)) << c.what;
        EXPECT_EQ(messages.Texts().back(), c.message) << c.what;
        EXPECT_EQ(FileState::Of(target), before) << c.what;
    }
}

// ---- Letters the new databases cannot hold ----

// An old database whose texts hold letters of other scripts: a Jet 4 file (UTF-16) and a Jet 3
// file written on a Cyrillic system (code page 1251, which its header names). The new databases
// hold Windows-1252 only.
struct ScriptCase {
    const char* name;
    Format format;
    uint16_t codePage;
    // The log's site, observation name, observer and weather (a text the new log holds as it is),
    // and a note's object name and text; each as written and as stored.
    std::pair<std::string, std::string> site, object, observer, weather, noteName, note;
    std::string logLines, notesLines;  // what the question says of them
};

void PrintTo(const ScriptCase& c, std::ostream* out) {
    *out << c.name;
}

// A table's rows replaced by these, each given by column name; the other columns Null (a Yes/No
// column No: it has no Null; a numbered column the row's number).
void SetRows(Table& table, const std::vector<std::vector<std::pair<std::string, Value>>>& rows) {
    table.rows.clear();
    for (const auto& values : rows) {
        std::vector<Value> row(table.columns.size(), std::monostate{});
        for (size_t c = 0; c < table.columns.size(); ++c) {
            if (table.columns[c].type == jet::Type::YesNo) row[c] = false;
            if (table.columns[c].autoNumber) row[c] = static_cast<int64_t>(table.rows.size() + 1);
        }
        for (const auto& [name, value] : values) {
            const auto at = std::find_if(table.columns.begin(), table.columns.end(),
                                         [&name = name](const jet::Column& c) { return c.name == name; });
            ASSERT_NE(at, table.columns.end()) << name;
            row[static_cast<size_t>(at - table.columns.begin())] = value;
        }
        table.rows.push_back(row);
    }
}

class OtherScripts : public ::testing::TestWithParam<ScriptCase> {
protected:
    void SetUp() override { folder = MakeScratchFolder(std::string("scripts-") + GetParam().name); }
    std::string folder;
    CMessageRecorder messages;
};

// The log import says, before anything is written, how many texts in which tables lose letters
// and what they become; No leaves the target byte for byte as it was, Yes stores them with "?"
// (the letters Windows-1252 holds kept) and the summary says it again.
TEST_P(OtherScripts, TheLogImportAsksBeforeItStoresQuestionMarks) {
    const ScriptCase& c = GetParam();
    std::vector<Table> tables = old_databases::LogDatabaseOf(c.format, 0).tables;
    for (Table& t : tables)
        t.rows.clear();
    for (Table& t : tables) {
        if (t.name == "Site")
            SetRows(
                t,
                {{{"ID", int64_t{7}}, {"Name", c.site.first}, {"Latitude", 55.6989}, {"Longitude", -37.5}}});
        if (t.name == "Observation")
            SetRows(t, {{{"ID", int64_t{1}},
                         {"Object", c.object.first},
                         {"Observer", c.observer.first},
                         {"Weather", c.weather.first},
                         {"Site", int64_t{7}},
                         {"Time", Moment{1987, 5, 2, 23, 15, 0}.Stored()}}});
    }
    const std::string old = folder + "/CVPLog.mdb";
    jet::WriteDatabaseFile(old, c.format, tables, nullptr, c.codePage);
    const std::string target = folder + "/Log.cdb";
    WriteFileBytes(target, log_fixture::LogFile().Bytes());
    const FileState before = FileState::Of(target);

    const std::string question = LostCharactersQuestion("3 texts", "the observing log", c.logLines);
    messages.Answer(MsgAnswer::Yes);
    messages.Answer(MsgAnswer::No);
    CObservingLog stopped;
    LogImportCounts counts;
    EXPECT_FALSE(RunLogImport(old, target, &CMdbOldDatabase::Open, stopped, counts));
    ASSERT_EQ(messages.Count(), 2u) << ::testing::PrintToString(messages.Texts());
    EXPECT_EQ(messages.Texts()[1], question);
    EXPECT_EQ(messages.Messages()[1].icon, MsgIcon::Question);
    EXPECT_EQ(messages.Messages()[1].buttons, MsgButtons::YesNo);
    EXPECT_EQ(messages.Messages()[1].defaultAnswer, MsgAnswer::No);
    EXPECT_EQ(FileState::Of(target), before) << "stopped at the question, the target is as it was";

    messages.Clear();
    messages.Answer(MsgAnswer::Yes);
    messages.Answer(MsgAnswer::Yes);
    CObservingLog imported;
    ASSERT_TRUE(RunLogImport(old, target, &CMdbOldDatabase::Open, imported, counts));
    ASSERT_EQ(messages.Count(), 3u);
    EXPECT_EQ(messages.Texts()[1], question);
    EXPECT_EQ(
        messages.Texts()[2],
        "Manufacturers: 0\nInstrument types: 0\nMount types: 0\nEyepiece types: 0\nObserving sites: 1\n"
        "Instruments: 0\nEyepieces: 0\nBarlows: 0\nObservations 1\nObservations without a valid time: 0" +
            LostCharactersSummary("3 texts", "the observing log", c.logLines));
    CObservingLog log;
    log.SetPath(target);
    ASSERT_TRUE(log.Load());
    SiteInfo site;
    ASSERT_TRUE(log.GetSiteById(7, site));
    EXPECT_EQ(site.name, c.site.second);
    ASSERT_EQ(log.GetObservationCount(), 1);
    const ObservationRecord& o = log.GetObservations().records[0];
    EXPECT_EQ(std::string(o.name), c.object.second);
    EXPECT_EQ(log.GetText(o.observer), c.observer.second);
    EXPECT_EQ(log.GetText(o.weather), c.weather.second);
}

// The notes import likewise.
TEST_P(OtherScripts, TheNotesImportAsksBeforeItStoresQuestionMarks) {
    const ScriptCase& c = GetParam();
    std::vector<Table> tables = old_databases::NotesDatabase(c.format, 0);
    SetRows(tables[0], {{{"Name", c.noteName.first}, {"Type", int64_t{1}}, {"Notes", c.note.first}},
                        {{"Name", std::string("M 13")}, {"Type", int64_t{4}}, {"Notes", c.weather.first}}});
    const std::string old = folder + "/CVPNotes.mdb";
    jet::WriteDatabaseFile(old, c.format, tables, nullptr, c.codePage);
    const std::string target = folder + "/Notes.cdb";
    WriteFileBytes(target, log_fixture::NotesBytes({{"M 42_6", 0}}, {"kept"}));
    const FileState before = FileState::Of(target);

    const std::string question = LostCharactersQuestion("2 texts", "the notes database", c.notesLines);
    messages.Answer(MsgAnswer::Yes);
    messages.Answer(MsgAnswer::No);
    CObjectNotes stopped;
    int rows = 0;
    EXPECT_FALSE(RunNotesImport(old, target, &CMdbOldDatabase::Open, stopped, rows));
    ASSERT_EQ(messages.Count(), 2u) << ::testing::PrintToString(messages.Texts());
    EXPECT_EQ(messages.Texts()[1], question);
    EXPECT_EQ(messages.Messages()[1].defaultAnswer, MsgAnswer::No);
    EXPECT_EQ(FileState::Of(target), before) << "stopped at the question, the target is as it was";

    messages.Clear();
    messages.Answer(MsgAnswer::Yes);
    messages.Answer(MsgAnswer::Yes);
    CObjectNotes imported;
    ASSERT_TRUE(RunNotesImport(old, target, &CMdbOldDatabase::Open, imported, rows));
    ASSERT_EQ(messages.Count(), 3u);
    EXPECT_EQ(messages.Texts()[2], "Imported 2 object notes." +
                                       LostCharactersSummary("2 texts", "the notes database", c.notesLines));
    CObjectNotes notes;
    notes.SetPath(target);
    ASSERT_TRUE(notes.Load());
    int32_t id = -1;
    const char* text = notes.GetNote(c.noteName.second, 1, id);
    ASSERT_NE(text, nullptr);
    EXPECT_EQ(std::string(text), c.note.second);
    text = notes.GetNote("M 13", 4, id);
    ASSERT_NE(text, nullptr);
    EXPECT_EQ(std::string(text), c.weather.second);
}

INSTANTIATE_TEST_SUITE_P(
    Jet4AndCyrillicJet3, OtherScripts,
    ::testing::Values(
        ScriptCase{
            "Jet4",
            Format::Jet4,
            1252,
            {"\u041E\u0431\u0441\u0435\u0440\u0432\u0430\u0442\u043E\u0440\u0438\u044F", "????????????"},
            {"\u03C9 Centauri", "? Centauri"},
            {"\u0141ukasz", "?ukasz"},
            {"Tr\u00E8s clair \u2013 5 \u00B0"
             "C",
             "Tr\xE8s clair \x96 5 \xB0"
             "C"},
            {"\u03C9 Centauri", "? Centauri"},
            {"\u0411\u043B\u0435\u0441\u043A und Staub", "????? und Staub"},
            "Site: 1 text\n  \"\u041E\u0431\u0441\u0435\u0440\u0432\u0430\u0442\u043E\u0440\u0438\u044F\" as "
            "\"????????????\"\nObservation: 2 texts\n  \"\u03C9 Centauri\" as \"? Centauri\"\n  "
            "\"\u0141ukasz\" "
            "as \"?ukasz\"",
            "Notes: 2 texts\n  \"\u03C9 Centauri\" as \"? Centauri\"\n  \"\u0411\u043B\u0435\u0441\u043A und "
            "Staub\" as \"????? und Staub\""},
        ScriptCase{
            "Jet3CodePage1251",
            Format::Jet3,
            1251,
            {"\u041E\u0431\u0441\u0435\u0440\u0432\u0430\u0442\u043E\u0440\u0438\u044F", "????????????"},
            {"\u0422\u0443\u043C\u0430\u043D\u043D\u043E\u0441\u0442\u044C \u0410\u043D\u0434\u0440\u043E"
             "\u043C\u0435\u0434\u044B",
             "?????????? ?????????"},
            {"\u0421\u0435\u0440\u0433\u0435\u0439", "??????"},
            {"Clear \u2013 5 \u00B0"
             "C",
             "Clear \x96 5 \xB0"
             "C"},
            {"\u0422\u0443\u043C\u0430\u043D\u043D\u043E\u0441\u0442\u044C \u0410\u043D\u0434\u0440\u043E"
             "\u043C\u0435\u0434\u044B",
             "?????????? ?????????"},
            {"\u0411\u043B\u0435\u0441\u043A und Staub", "????? und Staub"},
            "Site: 1 text\n  \"\u041E\u0431\u0441\u0435\u0440\u0432\u0430\u0442\u043E\u0440\u0438\u044F\" as "
            "\"????????????\"\nObservation: 2 texts\n  "
            "\"\u0422\u0443\u043C\u0430\u043D\u043D\u043E\u0441\u0442"
            "\u044C \u0410\u043D\u0434\u0440\u043E\u043C\u0435\u0434\u044B\" as \"?????????? ?????????\"\n  "
            "\"\u0421\u0435\u0440\u0433\u0435\u0439\" as \"??????\"",
            "Notes: 2 texts\n  \"\u0422\u0443\u043C\u0430\u043D\u043D\u043E\u0441\u0442\u044C \u0410\u043D"
            "\u0434\u0440\u043E\u043C\u0435\u0434\u044B\" as \"?????????? ?????????\"\n  \"\u0411\u043B\u0435"
            "\u0441\u043A und Staub\" as \"????? und Staub\""}),
    [](const auto& info) { return std::string(info.param.name); });

// ---- Damaged copies ----

enum class Tool { Notes, Log };

struct DamageCase {
    Format format;
    Tool tool;
};

std::string CaseName(const DamageCase& c) {
    return FormatName(c.format) + (c.tool == Tool::Notes ? "Notes" : "Log");
}

class DamagedCopies : public ::testing::TestWithParam<DamageCase> {};

// Each damaged copy of a good old database is refused with the message the user sees, and the
// target database stays byte for byte (and in its modification time) as it was.
TEST_P(DamagedCopies, AreRefusedAndLeaveTheTargetAsItWas) {
    const DamageCase param = GetParam();
    const bool notes = param.tool == Tool::Notes;
    const std::string table = notes ? "Notes" : "Observation";
    jet::Layout layout;
    const std::vector<uint8_t> good =
        jet::WriteDatabase(param.format,
                           notes ? old_databases::NotesDatabase(param.format, 500)
                                 : old_databases::LogDatabaseOf(param.format, 500).tables,
                           &layout);
    const size_t page = layout.pageSize;
    const std::vector<uint32_t>& dataPages = layout.dataPages.at(table);
    ASSERT_GT(dataPages.size(), 2u);
    ASSERT_TRUE(layout.longValuePages.count(table));
    const uint32_t middle = dataPages[dataPages.size() / 2];

    const std::string folder = MakeScratchFolder("damaged-" + CaseName(param));
    const std::string old = folder + "/CVPOld.mdb";
    const std::string target = folder + (notes ? "/Notes.cdb" : "/Log.cdb");
    if (notes)
        WriteFileBytes(target, log_fixture::NotesBytes({{"M 42_6", 0}}, {"kept"}));
    else
        WriteFileBytes(target, log_fixture::LogFile().Bytes());
    const FileState before = FileState::Of(target);

    auto zeroPage = [page](uint32_t number) {
        return [page, number](std::vector<uint8_t>& b) {
            std::fill(b.begin() + static_cast<std::ptrdiff_t>(number * page),
                      b.begin() + static_cast<std::ptrdiff_t>((number + 1) * page), 0);
        };
    };
    auto cutAt = [](size_t length) { return [length](std::vector<uint8_t>& b) { b.resize(length); }; };
    const std::string unreadableFile =
        "Unable to open database\n\"" + old + "\".\nThe file is not a database that can be read.";
    const std::string unreadableCatalogue =
        "Unable to open database\n\"" + old + "\".\nThe list of tables in the file cannot be read.";
    const std::string unreadableTable =
        "Unable to read the table \"" + table + "\"\nfrom the database\n\"" + old + "\".";
    // The reader's reason, on the line after the table's message (row numbers depend on the file).
    const std::string rowsMissing = R"(The table holds \d+ rows, but \d+ could be read\.)";
    const std::string memoLost =
        R"(Row \d+ cannot be decoded: part of the text in its column "Notes" is lost\.)";
    struct Case {
        const char* what;
        std::function<void(std::vector<uint8_t>&)> damage;
        std::string message;
        std::string reason;  // a pattern; empty: none follows
    };
    const std::vector<Case> cases = {
        // A cut may also take a long-value page whose row lies before it.
        {"cut short in the middle of the table's rows", cutAt(middle * page + page / 2), unreadableTable,
         rowsMissing + "|" + memoLost},
        {"cut short inside the header page", cutAt(1000), unreadableCatalogue, ""},
        {"a data page of zeros", zeroPage(middle), unreadableTable, rowsMissing},
        {"a long-value page of zeros", zeroPage(layout.longValuePages.at(table).front()), unreadableTable,
         memoLost},
        {"the table's definition page of zeros", zeroPage(layout.definitionPage.at(table)), unreadableTable,
         R"(The table's definition cannot be read\.)"},
        {"the catalogue's definition page of zeros", zeroPage(2), unreadableCatalogue, ""},
        {"an unknown version byte", [](std::vector<uint8_t>& b) { b[0x14] = 0x07; }, unreadableFile, ""},
        // Read with the other format's page size, the catalogue is not where it should be.
        {"the other format's version byte", [](std::vector<uint8_t>& b) { b[0x14] ^= 0x01; },
         unreadableCatalogue, ""},
    };
    for (const Case& c : cases) {
        std::vector<uint8_t> bytes = good;
        c.damage(bytes);
        WriteFileBytes(old, bytes);
        CMessageRecorder messages;
        messages.Answer(MsgAnswer::Yes);
        bool imported = true;
        if (notes) {
            CObjectNotes n;
            int rows = 0;
            imported = RunNotesImport(old, target, &CMdbOldDatabase::Open, n, rows);
        } else {
            CObservingLog log;
            LogImportCounts counts;
            imported = RunLogImport(old, target, &CMdbOldDatabase::Open, log, counts);
        }
        EXPECT_FALSE(imported) << c.what;
        ASSERT_FALSE(messages.Texts().empty()) << c.what;
        const std::string text = messages.Texts().back();
        if (c.reason.empty()) {
            EXPECT_EQ(text, c.message) << c.what;
        } else {
            EXPECT_EQ(text.substr(0, c.message.size() + 1), c.message + "\n") << c.what;
            EXPECT_TRUE(std::regex_match(text.substr(std::min(text.size(), c.message.size() + 1)),
                                         std::regex(c.reason)))
                << c.what << ": " << text;
        }
        EXPECT_EQ(messages.Messages().back().icon, MsgIcon::Error) << c.what;
        EXPECT_EQ(FileState::Of(target), before) << c.what;
    }
}

// ---- A long text with a page of its chain lost ----

// Where a memo over several long-value pages lies: the tool that imports it, the table and the
// column, and the row (from 0) whose memo it is.
struct BrokenMemoCase {
    Format format;
    Tool tool;
    const char* table;
    const char* column;
    size_t row;
};

std::string BrokenMemoName(const BrokenMemoCase& c) {
    return FormatName(c.format) + c.table + std::string(c.column);
}

void PrintTo(const BrokenMemoCase& c, std::ostream* out) {
    *out << BrokenMemoName(c);
}

class BrokenMemoChains : public ::testing::TestWithParam<BrokenMemoCase> {};

// libmdb reads a chain with one page lost as if it ended there and gives the text cut (with only
// a warning on stderr), so each page of the chain in turn is zeroed: the import is refused with
// the table and the reason in the message, and the target stays byte for byte as it was.
TEST_P(BrokenMemoChains, AreRefusedAndLeaveTheTargetAsItWas) {
    const BrokenMemoCase param = GetParam();
    const bool notes = param.tool == Tool::Notes;
    jet::Layout layout;
    const std::vector<Table> tables = notes ? old_databases::NotesDatabase(param.format, 0)
                                            : old_databases::LogDatabaseOf(param.format, 10).tables;
    const std::vector<uint8_t> good = jet::WriteDatabase(param.format, tables, &layout);
    ASSERT_TRUE(layout.memoChains.count(param.table));
    const std::vector<jet::MemoChain>& chains = layout.memoChains.at(param.table);
    const auto chain = std::find_if(chains.begin(), chains.end(), [&param](const jet::MemoChain& c) {
        return c.row == param.row && c.column == param.column;
    });
    ASSERT_NE(chain, chains.end());
    ASSERT_GE(chain->pages.size(), 3u) << "a chain with a page in its middle";
    const COldRows written(TableNamed(tables, param.table));
    ASSERT_GE(written.Text(param.row, param.column).size(), 5900u);

    const std::string folder = MakeScratchFolder("broken-memo-" + BrokenMemoName(param));
    const std::string old = folder + (notes ? "/CVPNotes.mdb" : "/CVPLog.mdb");
    const std::string target = folder + (notes ? "/Notes.cdb" : "/Log.cdb");
    if (notes)
        WriteFileBytes(target, log_fixture::NotesBytes({{"M 42_6", 0}}, {"kept"}));
    else
        WriteFileBytes(target, log_fixture::LogFile().Bytes());
    const FileState before = FileState::Of(target);
    const std::string message =
        "Unable to read the table \"" + std::string(param.table) + "\"\nfrom the database\n\"" + old +
        "\".\nRow " + std::to_string(param.row + 1) +
        " cannot be decoded: part of the text in its column \"" + param.column + "\" is lost.";
    for (size_t k = 0; k < chain->pages.size(); ++k) {
        SCOPED_TRACE("page " + std::to_string(k) + " of the chain zeroed");
        std::vector<uint8_t> bytes = good;
        jet::ZeroPage(bytes, layout, chain->pages[k]);
        WriteFileBytes(old, bytes);
        CMessageRecorder messages;
        messages.Answer(MsgAnswer::Yes);
        bool imported = true;
        if (notes) {
            CObjectNotes n;
            int rows = 0;
            imported = RunNotesImport(old, target, &CMdbOldDatabase::Open, n, rows);
        } else {
            CObservingLog log;
            LogImportCounts counts;
            imported = RunLogImport(old, target, &CMdbOldDatabase::Open, log, counts);
        }
        EXPECT_FALSE(imported);
        ASSERT_FALSE(messages.Texts().empty());
        EXPECT_EQ(messages.Texts().back(), message);
        EXPECT_EQ(messages.Messages().back().icon, MsgIcon::Error);
        EXPECT_EQ(FileState::Of(target), before);
    }
}

// A note, an observation's notes and a site's comments, each a report of some 6,000 characters:
// three pages a chain in Jet 3 (single bytes) and in Jet 4 (two bytes a character: too long to be
// stored compressed).
INSTANTIATE_TEST_SUITE_P(BothFormatsThreePlaces, BrokenMemoChains,
                         ::testing::Values(BrokenMemoCase{Format::Jet3, Tool::Notes, "Notes", "Notes", 11},
                                           BrokenMemoCase{Format::Jet3, Tool::Log, "Observation", "Notes", 0},
                                           BrokenMemoCase{Format::Jet3, Tool::Log, "Site", "Comments", 0},
                                           BrokenMemoCase{Format::Jet4, Tool::Notes, "Notes", "Notes", 11},
                                           BrokenMemoCase{Format::Jet4, Tool::Log, "Observation", "Notes", 0},
                                           BrokenMemoCase{Format::Jet4, Tool::Log, "Site", "Comments", 0}),
                         [](const auto& info) { return BrokenMemoName(info.param); });

INSTANTIATE_TEST_SUITE_P(BothFormatsAndTools, DamagedCopies,
                         ::testing::Values(DamageCase{Format::Jet3, Tool::Notes},
                                           DamageCase{Format::Jet3, Tool::Log},
                                           DamageCase{Format::Jet4, Tool::Notes},
                                           DamageCase{Format::Jet4, Tool::Log}),
                         [](const auto& info) { return CaseName(info.param); });

INSTANTIATE_TEST_SUITE_P(BothFormats, NotesImportEndToEnd, ::testing::Values(Format::Jet3, Format::Jet4),
                         [](const auto& info) { return FormatName(info.param); });
INSTANTIATE_TEST_SUITE_P(BothFormats, LogImportEndToEnd, ::testing::Values(Format::Jet3, Format::Jet4),
                         [](const auto& info) { return FormatName(info.param); });

}  // namespace
