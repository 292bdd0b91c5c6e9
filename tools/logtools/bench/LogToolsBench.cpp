// Export of 100,000 observations with notes, load included (goal: under 1 s), import of 100,000
// observation rows from an old database held in memory (goal: under 2 s), and the whole import
// of an old Jet 4 log of 100,000 observations as Ledgerhaul runs it: the file read through the
// libmdb child process, the new log loaded, filled and saved (goal: under 10 s).
#include "JetWriter.h"
#include "LogCsvExport.h"
#include "LogImport.h"
#include "MdbOldDatabase.h"
#include "MessageBox.h"
#include "ObservingLog.h"
#include "OldDatabases.h"

#include <benchmark/benchmark.h>

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

namespace {

constexpr int kObservations = 100000;

// Spreads the names over NGC 1 to NGC 7840 in a scattered but repeatable order: i = 0, 1, 2 give
// 1, 80, 159. As 7919 and 7840 share no factor, every number comes up once before any repeats. The
// product stays within int for kObservations rows, at about 792 million; a much larger count would
// overflow.
std::string ObjectName(int i) {
    return "NGC " + std::to_string((i * 7919) % 7840 + 1);
}

std::string TempFolder() {
    // Made on the first call and kept in a static, so all the benchmarks of one run share the
    // folder.
    static const std::string folder = [] {
        std::string pattern = (std::filesystem::temp_directory_path() / "logtools-bench-XXXXXX").string();
        // mkdtemp writes the generated name over the X characters, so it needs a buffer it may
        // change.
        std::string made = mkdtemp(pattern.data());
        std::atexit([] { std::filesystem::remove_all(TempFolder()); });
        return made;
    }();
    return folder;
}

void BM_ExportLogToCsv(benchmark::State& state) {
    const std::string logPath = TempFolder() + "/Log.cdb";
    {
        // This log only produces the file; it is freed at the end of the block, before the timing
        // starts.
        CObservingLog log;
        log.AddSite("Back garden", 51.5, 0.25, 35.0f, "");
        log.AddInstrument("TV-85", -1, -1, -1, 85.0f, 7.0f, "");
        log.AddEyepiece("Nagler 13", -1, -1, 13.0f, 82.0f, 1.25f, "");
        // The texts hold commas, quotes and a line break, the characters that make a CSV field
        // need quoting, so these rows are not the easy case.
        for (int i = 0; i < kObservations; ++i)
            log.ImportObservation(ObjectName(i), 1, 850, 3600 + i % 80000, 100000, 450, 1800, "JS",
                                  2451545.0 + i * 0.1, 30, 0, "Clear, calm", 3, 0, 0, -1, 65.0f, 60, "UHC",
                                  "A faint \"glow\" with a darker lane,\r\nbest with averted vision", "");
        log.SortObservations();
        log.SetPath(logPath);
        log.Save();
    }
    const std::string out = TempFolder() + "/log.csv";
    // The closing message is not part of the measurement.
    const MessageHandler previous = SetMessageHandler([](const MessageRequest&) { return MsgAnswer::Ok; });
    // Each round starts with an empty log and hands over the path, so the load is timed again
    // every time.
    for (auto _ : state) {
        CObservingLog log;
        benchmark::DoNotOptimize(ExportLogToCsv(log, logPath, out, EnglishMonthNames()));
    }
    // The handler outlives this function, so the former one is put back for whatever runs next.
    SetMessageHandler(previous);
    state.counters["bytes"] = static_cast<double>(std::filesystem::file_size(out));
}
BENCHMARK(BM_ExportLogToCsv)->Unit(benchmark::kMillisecond);

void BM_ImportObservations(benchmark::State& state) {
    // Only the Observation table gets rows; the lookup and equipment tables have columns alone, so
    // the time measured is that of the observations.
    std::vector<OldTable> tables;
    for (const char* name : {"Manufacturer", "InstrumentType", "MountType", "EyepieceType"})
        tables.push_back({name, {{"ID", OldColumnKind::Integer}, {"Name", OldColumnKind::Text}}, {}});
    auto columns = [](std::initializer_list<const char*> names, OldColumnKind kind) {
        std::vector<OldColumn> list;
        for (const char* name : names)
            list.push_back({name, kind});
        return list;
    };
    std::vector<OldColumn> equipment =
        columns({"ID", "Manufacturer", "Type", "Mount", "Focal length", "FOV", "Barrel diameter", "Aperture",
                 "Focal ratio", "Power", "Latitude", "Longitude", "Height"},
                OldColumnKind::Real);
    for (const OldColumn& c : columns({"Name", "Comments"}, OldColumnKind::Text))
        equipment.push_back(c);
    for (const char* name : {"Site", "Eyepiece", "Instrument", "Barlow"})
        tables.push_back({name, equipment, {}});
    // The columns are added in the order in which the loop below pushes values: 13 integers, 6
    // texts, then the magnification and the time. A row has no names of its own, so a change to
    // one order has to be made in the other.
    OldTable observations{"Observation",
                          columns({"Object type", "Duration", "Site", "Seeing", "Instrument", "Eyepiece",
                                   "Barlow", "Altitude", "Azimuth", "Dec", "FOV", "RA", "Magnitude"},
                                  OldColumnKind::Integer),
                          {}};
    for (const OldColumn& c :
         columns({"Object", "Weather", "Aux items", "Notes", "Image", "Observer"}, OldColumnKind::Text))
        observations.columns.push_back(c);
    observations.columns.push_back({"Magnification", OldColumnKind::Real});
    observations.columns.push_back({"Time", OldColumnKind::Date});
    observations.rows.reserve(kObservations);
    for (int i = 0; i < kObservations; ++i) {
        std::vector<OldValue> row;
        // Spelled as int64_t throughout so that the list has a single element type and each value
        // enters OldValue as an integer.
        for (int64_t v : {int64_t{1}, int64_t{30}, int64_t{0}, int64_t{3}, int64_t{0}, int64_t{0},
                          int64_t{-1}, int64_t{450}, int64_t{1800}, int64_t{100000}, int64_t{60},
                          int64_t{3600 + i % 80000}, int64_t{850}})
            row.push_back(v);
        for (const std::string& text :
             {ObjectName(i), std::string("Clear"), std::string("UHC"),
              std::string("A faint glow with a darker lane"), std::string(), std::string("JS")})
            row.push_back(text);
        row.push_back(65.0);
        row.push_back(36526.0 + i * 0.1);
        observations.rows.push_back(std::move(row));
    }
    tables.push_back(std::move(observations));
    CMemoryOldDatabase database;
    for (OldTable& table : tables)
        database.AddTable(std::move(table));
    // The database is built once, outside the timing, and read again by each round; the log and
    // the counts are new each time, so the check below sees one round's rows.
    for (auto _ : state) {
        CObservingLog log;
        LogImportCounts counts;
        benchmark::DoNotOptimize(ImportOldLog(database, "old.mdb", log, counts));
        // Without this check an import that dropped rows would pass for a fast one.
        if (counts.observations != kObservations) state.SkipWithError("rows missing");
    }
}
BENCHMARK(BM_ImportObservations)->Unit(benchmark::kMillisecond);

void BM_ImportJet4Log(benchmark::State& state) {
    // The written-out observations of the test fixture, then generated ones up to 100,000. The
    // tables are let go before the import: the tool's own process holds only what it reads.
    const std::string oldPath = TempFolder() + "/CVPLog.mdb";
    size_t rows = 0;
    {
        const old_databases::LogDatabase old =
            old_databases::LogDatabaseOf(jet::Format::Jet4, kObservations - 8);
        // Counted from the table itself, so the check after the import compares with what was
        // really written to the file.
        rows = old_databases::TableNamed(old.tables, "Observation").rows.size();
        jet::WriteDatabaseFile(oldPath, jet::Format::Jet4, old.tables);
    }
    const std::string target = TempFolder() + "/Imported.cdb";
    // The bytes of an empty log, made once, serve as the target file of every round.
    const std::vector<uint8_t> empty = CObservingLog().SaveToBytes();
    // ConfirmImport and ConfirmStoredTexts go on only with Yes, so that is the answer given here,
    // with nobody there to click.
    const MessageHandler previous = SetMessageHandler([](const MessageRequest&) { return MsgAnswer::Yes; });
    for (auto _ : state) {
        // The previous round left its import in the target. Writing the empty log back gives each
        // round the same start, and the pause keeps that out of the time.
        state.PauseTiming();
        std::FILE* file = std::fopen(target.c_str(), "wb");
        std::fwrite(empty.data(), 1, empty.size(), file);
        std::fclose(file);
        state.ResumeTiming();
        CObservingLog log;
        LogImportCounts counts;
        // The counts are compared only if the import reported success.
        if (!RunLogImport(oldPath, target, &CMdbOldDatabase::Open, log, counts) ||
            counts.observations != static_cast<int>(rows))
            state.SkipWithError("the import failed");
    }
    SetMessageHandler(previous);
    state.counters["old MB"] = static_cast<double>(std::filesystem::file_size(oldPath)) / 1e6;
}
// Wall-clock time is used because the CPU time of this process would leave out the work of the
// child process that reads the old file.
BENCHMARK(BM_ImportJet4Log)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
