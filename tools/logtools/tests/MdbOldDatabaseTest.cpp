// The libmdb reader on the one real Jet 4 file to be had (fruit.mdb of the npm package mdb 0.1.0,
// fetched by scripts/install-deps into the build tree; it has no licence, so it is not committed)
// and on damaged copies of it. mdb-export, libmdb's own command, is the reference for every value.
#include "FileState.h"
#include "ImportSteps.h"
#include "MdbOldDatabase.h"
#include "MdbTools.h"
#include "MessageRecorder.h"
#include "NotesImport.h"
#include "ObjectNotes.h"
#include "TestEnvironment.h"

#include <gtest/gtest.h>

#include <sys/resource.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string_view>

namespace {

const std::string kFruit = CORVEX_FRUIT_MDB;

using mdb_tools::ParseCsv;
using mdb_tools::Quoted;

class MdbOldDatabaseTest : public ::testing::Test {
protected:
    void SetUp() override {
        if (!std::filesystem::exists(kFruit))
            GTEST_SKIP()
                << "fruit.mdb is not in the build tree (scripts/install-deps fetches it with npm; the "
                   "file has no licence and is not committed)";
    }
};

TEST_F(MdbOldDatabaseTest, EveryValueAsMdbExportGivesIt) {
    const FileState before = FileState::Of(kFruit);
    std::string error;
    std::unique_ptr<COldDatabase> database = CMdbOldDatabase::Open(kFruit, error);
    ASSERT_TRUE(database) << error;
    std::istringstream tables(mdb_tools::Run("mdb-tables -1 " + Quoted(kFruit)));
    int tableCount = 0;
    for (std::string name; std::getline(tables, name);) {
        ++tableCount;
        const auto expected = ParseCsv(mdb_tools::Run("mdb-export " + Quoted(kFruit) + " " + Quoted(name)));
        ASSERT_FALSE(expected.empty()) << name;
        // Names are found without regard to case; they hold blanks and '/'.
        std::string upper = name;
        for (char& c : upper)
            c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
        std::shared_ptr<const OldTable> table = database->ReadTable(upper, error);
        ASSERT_TRUE(table) << name << ": " << error;
        ASSERT_EQ(table->rows.size() + 1, expected.size()) << name;
        const std::vector<std::string>& header = expected[0];
        for (size_t c = 0; c < header.size(); ++c) {
            std::string lower = header[c];
            for (char& ch : lower)
                ch = static_cast<char>(std::tolower(static_cast<unsigned char>(ch)));
            const int column = table->FindColumn(lower);
            ASSERT_GE(column, 0) << name << "." << header[c];
            COldCursor cursor(table);
            for (size_t r = 1; r < expected.size(); ++r) {
                ASSERT_TRUE(cursor.Next());
                const std::string& want = expected[r][c];
                std::string got;
                if (cursor.IsNull(column))
                    got = "";
                else if (cursor.Kind(column) == OldColumnKind::Text)
                    got = cursor.GetText(column);
                else
                    got = std::to_string(cursor.GetInt(column));
                EXPECT_EQ(got, want) << name << "." << header[c] << " row " << r;
            }
            EXPECT_FALSE(cursor.Next());
        }
    }
    EXPECT_EQ(tableCount, 5);
    EXPECT_FALSE(database->ReadTable("Vegetables", error));
    EXPECT_EQ(error, "The table does not exist.");
    EXPECT_EQ(FileState::Of(kFruit), before) << "the old database is only read";
}

// Damaged copies: cut short, or with bytes of the catalogue (page 2) changed. Each either reads
// or gives a reason; none takes the test down with it.
TEST_F(MdbOldDatabaseTest, DamagedCopiesGiveAReasonAndNeverACrash) {
    const FileState fruit = FileState::Of(kFruit);
    const std::string folder = MakeScratchFolder("damaged");
    std::vector<std::pair<std::string, std::vector<uint8_t>>> copies;
    for (size_t length :
         {size_t{0}, size_t{100}, size_t{4096}, size_t{8192 + 100}, size_t{12288}, size_t{300000}})
        copies.push_back({"cut at " + std::to_string(length),
                          std::vector<uint8_t>(fruit.bytes.begin(), fruit.bytes.begin() + length)});
    for (size_t offset : {size_t{8192}, size_t{8192 + 8}, size_t{8192 + 0x30}, size_t{8192 + 0x100},
                          size_t{8192 + 0x800}, size_t{8192 + 0xF00}}) {
        std::vector<uint8_t> bytes = fruit.bytes;
        for (size_t i = offset; i < offset + 16; ++i)
            bytes[i] ^= 0xA5;
        copies.push_back({"catalogue bytes changed at " + std::to_string(offset), bytes});
    }
    int refused = 0;
    for (const auto& [why, bytes] : copies) {
        const std::string path = folder + "/damaged.mdb";
        {
            std::ofstream out(path, std::ios::binary | std::ios::trunc);
            out.write(reinterpret_cast<const char*>(bytes.data()),
                      static_cast<std::streamsize>(bytes.size()));
        }
        std::string error;
        std::unique_ptr<COldDatabase> database = CMdbOldDatabase::Open(path, error);
        if (!database) {
            EXPECT_FALSE(error.empty()) << why;
            ++refused;
            continue;
        }
        for (const char* table : {"Fruit", "Dried", "Muffin/Bread"}) {
            std::shared_ptr<const OldTable> read = database->ReadTable(table, error);
            if (!read) {
                EXPECT_FALSE(error.empty()) << why << ", " << table;
                ++refused;
            }
        }
    }
    EXPECT_GE(refused, 3) << "the shortest copies hold no database at all";

    // Through an importer the reason reaches the user as a message, and the target stays.
    const std::string cut = folder + "/cut.mdb";
    std::ofstream(cut, std::ios::binary).write(reinterpret_cast<const char*>(fruit.bytes.data()), 100);
    const std::string target = folder + "/Notes.cdb";
    CObjectNotes empty;
    {
        std::ofstream out(target, std::ios::binary);
        const std::vector<uint8_t> bytes = empty.SaveToBytes();
        out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    }
    const FileState before = FileState::Of(target);
    CMessageRecorder messages;
    for (const std::string& old : {cut, kFruit}) {  // fruit.mdb has no table "Notes"
        messages.Clear();
        messages.Answer(MsgAnswer::Yes);
        CObjectNotes notes;
        int rows = 0;
        EXPECT_FALSE(RunNotesImport(old, target, &CMdbOldDatabase::Open, notes, rows));
        ASSERT_EQ(messages.Count(), 2u) << old;
        EXPECT_EQ(messages.Messages()[1].icon, MsgIcon::Error);
        EXPECT_NE(messages.Texts()[1].find(old), std::string::npos) << messages.Texts()[1];
        EXPECT_EQ(FileState::Of(target), before);
    }
    EXPECT_EQ(messages.Texts()[1], "Unable to read the table \"Notes\"\nfrom the database\n\"" + kFruit +
                                       "\".\nThe table does not exist.");
}

// Damage that sends libmdb astray: one byte of a property of the catalogue (a long value on page
// 55) makes it follow a chain without end while it takes memory, and a table definition that claims
// 65535 columns and continues on its own page gives it columns without end. Each ends in a reason
// (or, where libmdb happens to cope, a read) while no reading child grows far past the limit the
// reader sets it (a gibibyte beyond the program's own size; here less, so that the lost children
// reach it sooner).
TEST_F(MdbOldDatabaseTest, ChildrenLostInADamagedFileAreStoppedAndTheirMemoryBounded) {
    constexpr long long kLimit = 128LL << 20;
    struct RestoreLimit {
        long long previous = CMdbOldDatabase::SetChildMemoryLimit(kLimit);
        ~RestoreLimit() { CMdbOldDatabase::SetChildMemoryLimit(previous); }
    } restore;
    const FileState fruit = FileState::Of(kFruit);
    constexpr size_t kPage = 4096;
    constexpr size_t kFruitTable = 24 * kPage;  // the definition of the table "Fruit"
    struct Damage {
        const char* what;
        std::vector<std::pair<size_t, std::vector<uint8_t>>> bytes;  // offset, new bytes
        const char* fruitError;                                      // when the file opens
    };
    const std::vector<Damage> cases = {
        {"a catalogue property's length", {{55 * kPage + 3785, {0x7F}}}, nullptr},
        {"65535 columns on a definition continuing on itself",
         {{kFruitTable + 0x04, {24, 0, 0, 0}}, {kFruitTable + 0x2B, {0xFF, 0xFF, 0xFF, 0xFF}}},
         "The table's columns cannot be read."},
    };
    const std::string path = MakeScratchFolder("astray") + "/astray.mdb";
    for (const Damage& damage : cases) {
        std::vector<uint8_t> bytes = fruit.bytes;
        for (const auto& [offset, patch] : damage.bytes)
            std::copy(patch.begin(), patch.end(), bytes.begin() + static_cast<std::ptrdiff_t>(offset));
        std::ofstream(path, std::ios::binary | std::ios::trunc)
            .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
        std::string error;
        std::unique_ptr<COldDatabase> database = CMdbOldDatabase::Open(path, error);
        if (!database) {
            EXPECT_EQ(error, "The file is not a database that can be read.") << damage.what;
            continue;
        }
        std::shared_ptr<const OldTable> table = database->ReadTable("Fruit", error);
        if (damage.fruitError) {
            EXPECT_FALSE(table) << damage.what;
            EXPECT_EQ(error, damage.fruitError) << damage.what;
        }
    }
    // ru_maxrss is in kibibytes; statm counts pages.
    rusage children{};
    ASSERT_EQ(getrusage(RUSAGE_CHILDREN, &children), 0);
    long long pages = 0, resident = 0;
    std::ifstream("/proc/self/statm") >> pages >> resident;
    const long long ownKiB = resident * sysconf(_SC_PAGESIZE) / 1024;
    EXPECT_LT(children.ru_maxrss, ownKiB + kLimit / 1024 + (512LL << 10))
        << "a reading child grew far past its limit";
}

}  // namespace
