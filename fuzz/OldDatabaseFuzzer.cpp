// The older versions' Jet databases (.mdb) that the log tools import from: opening the file, reading
// tables whole, walking them with the getters the importers use, and the observing-log import on
// the file. The reader runs libmdb in a child process per table, so a damaged file must end in a
// reason, never a crash, a hang or a table that breaks its promises.
#include "FuzzSupport.h"
#include "LogImport.h"
#include "MdbOldDatabase.h"
#include "ObservingLog.h"

#include <memory>
#include <string>
#include <variant>

namespace {

// What a table read whole promises its cursor: one value per column in every row, each of the kind
// its column gives (or Null), texts no longer than a memo may be.
void CheckTable(const std::shared_ptr<const OldTable>& table) {
    const size_t columns = table->columns.size();
    for (const std::vector<OldValue>& row : table->rows) {
        FUZZ_CHECK(row.size() == columns);
        for (size_t c = 0; c < columns; ++c) {
            const OldValue& value = row[c];
            if (std::holds_alternative<std::monostate>(value)) continue;
            switch (table->columns[c].kind) {
                case OldColumnKind::Integer:
                    FUZZ_CHECK(std::holds_alternative<int64_t>(value));
                    break;
                case OldColumnKind::Real:
                case OldColumnKind::Date:
                    FUZZ_CHECK(std::holds_alternative<double>(value));
                    break;
                case OldColumnKind::Text:
                    FUZZ_CHECK(std::holds_alternative<std::string>(value));
                    FUZZ_CHECK(std::get<std::string>(value).size() <= CMdbOldDatabase::kMaxMemoBytes);
                    break;
                case OldColumnKind::Other:
                    FUZZ_CHECK(!"a column of another type gives Null only");
                    break;
            }
        }
    }
    // The importers read every column by the use its kind serves.
    COldCursor cursor(table);
    while (cursor.Next()) {
        for (size_t c = 0; c < columns; ++c) {
            const int column = static_cast<int>(c);
            FUZZ_CHECK(cursor.FindColumn(table->columns[c].name) >= 0);
            const OldColumnKind kind = cursor.Kind(column);
            if (OldColumnServes(kind, OldValueUse::Number)) {
                (void)cursor.GetInt(column);
                (void)cursor.GetDouble(column);
            }
            if (OldColumnServes(kind, OldValueUse::Text)) (void)cursor.GetText(column);
            OldDateTime date;
            if (OldColumnServes(kind, OldValueUse::Date) && cursor.GetDate(column, date)) {
                FUZZ_CHECK(date.year >= 100 && date.year <= 9999);
                FUZZ_CHECK(date.month >= 1 && date.month <= 12 && date.day >= 1 && date.day <= 31);
                FUZZ_CHECK(date.hour >= 0 && date.hour < 24 && date.minute >= 0 && date.minute < 60);
                FUZZ_CHECK(date.second >= 0 && date.second < 60);
            }
        }
    }
}

bool SameTable(const OldTable& a, const OldTable& b) {
    if (a.name != b.name || a.columns.size() != b.columns.size() || a.rows != b.rows) return false;
    for (size_t c = 0; c < a.columns.size(); ++c)
        if (a.columns[c].name != b.columns[c].name || a.columns[c].kind != b.columns[c].kind) return false;
    return true;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzz::InitEnvironment();
    // A damaged catalogue can send libmdb along a chain without end, taking memory until the reader
    // stops its child. Under the sanitizers a child takes well over the time limit of a run to grow
    // by a gibibyte, so here the children are stopped sooner, as the reader's own test does.
    CMdbOldDatabase::SetChildMemoryLimit(128LL << 20);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string path = fuzz::WriteScratchFile("old.mdb", {data, size});
    std::string error;
    std::unique_ptr<COldDatabase> database = CMdbOldDatabase::Open(path, error);
    if (!database) {
        FUZZ_CHECK(!error.empty());
        return 0;
    }
    // A table of the seeds, the notes import's table and the log import's largest.
    bool compared = false;
    for (const char* name : {"Fruit", "Notes", "Observation"}) {
        error.clear();
        std::shared_ptr<const OldTable> table = database->ReadTable(name, error);
        if (!table) {
            FUZZ_CHECK(!error.empty());
            continue;
        }
        CheckTable(table);
        if (!compared) {
            // The file is only read, so reading a table again gives the same table.
            compared = true;
            std::shared_ptr<const OldTable> again = database->ReadTable(name, error);
            FUZZ_CHECK(again && SameTable(*table, *again));
        }
    }
    CObservingLog log;
    LogImportCounts counts;
    if (ImportOldLog(*database, path, log, counts))
        FUZZ_CHECK(counts.observations == log.GetObservationCount());
    return 0;
}
