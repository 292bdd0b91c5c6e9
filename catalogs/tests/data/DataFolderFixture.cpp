/*
 * Loads a data folder into memory once per test program and answers lookups over its star records.
 * The suite set-up reads the manifest's counts, copies the catalogue files into a map that it
 * hands to the readers, then opens the star catalogue and indexes its records by identifier and by
 * sky cell. The results live in file-level variables shared by the suites built on the fixture, so
 * the lookups are valid only after that set-up. A problem it reports is kept as text, which fails
 * each test before its body runs.
 */
#include "DataFolderFixture.h"

#include "BinaryReader.h"
#include "ChartCoreStrings.h"
#include "Constellations.h"
#include "DeepSkyReader.h"
#include "GcvsCatalog.h"
#include "RegionBoundaries.h"
#include "StarCatalog.h"
#include "StarFileAccess.h"
#include "StringTable.h"
#include "Utility.h"

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <utility>

namespace {
std::string g_problem;
std::map<std::string, int64_t> g_counts;
std::vector<Tycho2Record> g_records;
std::vector<std::pair<Tycho2Id, int>> g_ids;
// Records by whole-degree cell of their J2000 place, for the searches by place.
std::map<std::pair<int, int>, std::vector<int>> g_cells;
// The folder's catalogue files, read once. Served from memory, the same readers read the same
// bytes, and these walks over every entry of every index look at no data folder for a lookup.
starfiles::MemoryDataFiles g_files;

std::pair<int, int> CellOf(double raDeg, double decDeg) {
    // Floor, not truncation: a declination of -0.5 belongs to cell -1, while a cast alone would
    // merge it with +0.5 in cell 0.
    return {static_cast<int>(std::floor(raDeg)), static_cast<int>(std::floor(decDeg))};
}

// Reads every file of the folder that the catalogue readers take (all but the world map's) into
// g_files; each must first be found under its program name as the program finds it. An empty
// text on success, else what is wrong.
std::string LoadCatalogueFiles(const std::string& folder) {
    namespace fs = std::filesystem;
    for (const auto& entry : fs::recursive_directory_iterator(folder)) {
        if (!entry.is_regular_file()) continue;
        const std::string relative = fs::relative(entry.path(), folder).generic_string();
        if (relative.rfind("World/", 0) == 0) continue;
        std::string programName = relative, located;
        std::replace(programName.begin(), programName.end(), '/', '\\');
        std::error_code error;
        // Compares the files themselves, not their path texts, which may differ in separators or
        // case. The error code overload reports a failed comparison as false instead of throwing.
        if (!LocateDataFile(programName.c_str(), located) || !fs::equivalent(located, entry.path(), error))
            return programName + " is not found where it lies (" + located + ")";
        std::vector<uint8_t> bytes;
        if (!ReadWholeFile(entry.path().string(), bytes)) return "cannot read " + entry.path().string();
        if (!g_files.emplace(starfiles::MemoryDataFileKey(programName), std::move(bytes)).second)
            return programName + " is there twice, in names that differ only in case";
    }
    return {};
}
}  // namespace

const std::string& DataFolderTest::Folder() {
    static const std::string folder = CORVEX_DATA_FOLDER;
    return folder;
}

std::string DataFolderTest::ReferencePath(const char* name) {
    return std::string(CORVEX_REFERENCE_FOLDER) + "/" + name;
}

void DataFolderTest::SetUpTestSuite() {
    // GoogleTest calls this once for each suite, so a later suite reuses the loaded records, or
    // the earlier problem, without a second load.
    if (!g_problem.empty() || !g_records.empty()) return;
    const std::string manifest = Folder() + "/manifest.txt";
    if (!std::filesystem::exists(manifest) || !std::filesystem::exists(ReferencePath("magnitude-bins.txt"))) {
        g_problem = "The data folder " + Folder() +
                    " (or its reference folder) is missing: run scripts/prepare-data " + Folder() +
                    " (scripts/test does) before these tests.";
        return;
    }
    std::ifstream in(manifest);
    std::string line;
    while (std::getline(in, line)) {
        std::istringstream fields(line);
        std::string kind, name, value;
        if (std::getline(fields, kind, '\t') && kind == "count" && std::getline(fields, name, '\t') &&
            std::getline(fields, value))
            g_counts[name] = std::stoll(value);
    }
    AddStringTable(ChartCoreStringTable());
    StoreDataRoot(Folder().c_str());
    StoreCDPath(nullptr);
    g_problem = LoadCatalogueFiles(Folder());
    if (!g_problem.empty()) return;
    // Must come before the catalogue is opened below, so that its readers take their bytes from
    // g_files.
    starfiles::SetMemoryDataFiles(&g_files);
    if (!LoadGscRegionTable() || !OpenTycho2Catalog()) {
        g_problem = "The star catalogue of " + Folder() + " cannot be opened.";
        return;
    }
    const int count = Tycho2RecordCount();
    g_records.resize(static_cast<size_t>(count));
    g_ids.reserve(static_cast<size_t>(count));
    for (int i = 0; i < count; ++i) {
        GetTycho2Record(i, g_records[static_cast<size_t>(i)]);
        const Tycho2Record& r = g_records[static_cast<size_t>(i)];
        g_ids.emplace_back(r.Id(), i);
        // Places are stored in 1/3600000 degree: an RA of 37800000 is 10.5 degrees and falls in
        // cell 10.
        g_cells[CellOf(r.RA / 3600000.0, r.Dec / 3600000.0)].push_back(i);
    }
    std::sort(g_ids.begin(), g_ids.end());
}

// Deliberately empty: the loaded data stays for the suites that follow.
void DataFolderTest::TearDownTestSuite() {}

void DataFolderTest::SetUp() {
    if (!g_problem.empty()) FAIL() << g_problem;
}

const std::map<std::string, int64_t>& DataFolderTest::Counts() {
    return g_counts;
}

std::vector<uint8_t> DataFolderTest::Bytes(const char* relativePath) {
    std::string path;
    std::vector<uint8_t> bytes;
    EXPECT_TRUE(LocateDataFile(relativePath, path) && ReadWholeFile(path, bytes)) << relativePath;
    return bytes;
}

const std::vector<Tycho2Record>& DataFolderTest::Records() {
    return g_records;
}

int DataFolderTest::RecordOf(Tycho2Id id) {
    // Record indices start at 0, so (id, 0) sorts at or before every entry of that identifier, and
    // a repeated identifier gives its lowest index.
    const auto it = std::lower_bound(g_ids.begin(), g_ids.end(), std::make_pair(id, 0));
    return it != g_ids.end() && it->first == id ? it->second : -1;
}

int DataFolderTest::NearestRecord(double raDeg, double decDeg, double maxArcsec) {
    constexpr double kDeg = 3.141592653589793 / 180.0;
    int best = -1;
    // Starting at the limit with a strict comparison leaves out a record exactly maxArcsec away.
    double bestDistance = maxArcsec;
    // Only the nine cells around the place are searched, so maxArcsec must be small against a
    // cell's width on the sky, which shrinks with cos(dec).
    for (int dr = -1; dr <= 1; ++dr)
        for (int dd = -1; dd <= 1; ++dd) {
            auto cell = CellOf(raDeg, decDeg);
            // Wraps across 0h: from cell 359 a step of +1 gives 720 % 360 = 0, and from cell 0 a
            // step of -1 gives 359.
            cell.first = (cell.first + dr + 360) % 360;
            cell.second += dd;
            const auto it = g_cells.find(cell);
            if (it == g_cells.end()) continue;
            for (int k : it->second) {
                const Tycho2Record& r = g_records[static_cast<size_t>(k)];
                const double ra = r.RA / 3600000.0 * kDeg, dec = r.Dec / 3600000.0 * kDeg;
                const double c = std::sin(dec) * std::sin(decDeg * kDeg) +
                                 std::cos(dec) * std::cos(decDeg * kDeg) * std::cos(ra - raDeg * kDeg);
                // Rounding can push the cosine just above 1 for a coinciding place; acos would
                // then give NaN, which fails the comparison below and loses the best match.
                const double d = std::acos(std::min(1.0, c)) / kDeg * 3600.0;
                if (d < bestDistance) {
                    bestDistance = d;
                    best = k;
                }
            }
        }
    return best;
}
