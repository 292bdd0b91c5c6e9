// The observing log as CSV: a golden file typed from the column table for a log assembled byte by
// byte, the file read back by Python's csv module, and the failures that must leave no file.
#include "FileSizeLimit.h"
#include "FileState.h"
#include "LogCsvExport.h"
#include "LogFixture.h"
#include "MessageRecorder.h"
#include "ObservingLog.h"
#include "TestEnvironment.h"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

namespace {

using log_fixture::LogFile;
using log_fixture::Observation;
using log_fixture::ObservationBytes;

// Runs the CSV export from a log file on disk to the bytes it writes. The fixture puts the sample
// log into a scratch folder, each export test passes its path and an output path to
// ExportLogToCsv, and the recorder collects the messages, so a test can compare both the file and
// the wording. The header text is shared by the golden file and the empty-log test, so a renamed
// or moved column shows in both. The quoting and the type names are also tested on their own,
// without a log.
const std::string kHeader =
    "\"Object\",\"ObjectType\",\"Magnitude\",\"RA\",\"Dec\",\"Alt\",\"Az\",\"Observer\",\"Date\","
    "\"Duration\","
    "\"SiteName\",\"SiteLat\",\"SiteLong\",\"SiteHeight\",\"Weather\",\"Seeing\",\"InsName\",\"InsAperture\","
    "\"InsFocalRatio\",\"EyepieceName\",\"EyepieceFL\",\"EyepieceFOV\",\"EyepieceBarrel\",\"BarlowName\","
    "\"BarlowPower\",\"Magnification\",\"FOV\",\"Aids\",\"Notes\",\"Image\"\r\n";

// Three observations in name order: one with every reference found, one naming a site and an
// instrument that are gone, one with an unknown type code.
std::vector<uint8_t> SampleLog() {
    LogFile f;
    // The records below name their texts by position in this list, counted from 0: observer 4 is
    // "JS", notes 6 is the text with quotes and line breaks. Add new texts at the end, or the
    // numbers in the records point at the wrong ones. The single byte E9 in the last text must
    // come out as the two UTF-8 bytes C3 A9.
    f.texts = {"Back garden", "TV-85",  "Nagler 13", "Powermate", "JS", "Windy", "Say \"hi\",\r\nnext\nline",
               "m31.jpg",     "Caf\xE9"};
    // A table starts with its record count, here 1. The record follows with its id 0 and the
    // position of its name, 2 for "Nagler 13"; the three floats are the focal length, field and
    // barrel that the golden file prints as 13.0, 82.0 and 1.250.
    f.eyepieces =
        LeBytes().i32(1).i32(0).i32(2).i32(0).i32(0).f32(13.0f).f32(82.0f).f32(1.25f).i32(-1).i32(1);
    // Barlow 0 takes its name from text 3, "Powermate", and its power 2.5 is printed with one
    // decimal.
    f.barlows = LeBytes().i32(1).i32(0).i32(3).i32(0).f32(2.5f).i32(-1).i32(1);
    // Instrument 0 was deleted; only 1 is left.
    f.instruments = LeBytes().i32(1).i32(1).i32(1).i32(0).i32(0).i32(0).f32(85.0f).f32(7.0f).i32(-1).i32(2);
    // Site 0 is named by text 0. Latitude and longitude are doubles and are printed with eight
    // decimals, the height is a float printed with three: 51.50000000, 0.25000000 and 35.000.
    f.sites = LeBytes().i32(1).i32(0).i32(0).f64(51.5).f64(0.25).f32(35.0f).i32(-1).i32(1);
    // The record whose references are found: site 0, instrument 1, eyepiece 0 and Barlow 0 exist
    // in the tables above. A Julian date changes its whole number at noon, so 2451545.0 is printed
    // as 01 Jan 2000 12:00. The -1 in aids stands for no text and gives an empty field.
    Observation m31{.id = 0,
                    .name = "M 31",
                    .type = 1,
                    .magnitude = 344,
                    .ra = 2565,
                    .dec = 148000,
                    .altitude = -15,
                    .azimuth = 3599,
                    .observer = 4,
                    .jd = 2451545.0,
                    .duration = 5,
                    .site = 0,
                    .weather = 5,
                    .seeing = 3,
                    .instrument = 1,
                    .eyepiece = 0,
                    .barlow = 0,
                    .magnification = 20.5f,
                    .fieldOfView = 120,
                    .aids = -1,
                    .notes = 6,
                    .image = 7};
    // Site 7 and instrument 0 are not in the tables, so their names are exported empty and their
    // numbers as 0, except the focal ratio, which becomes 1.000. The date ends in .5 and so falls
    // on midnight: 10 Oct 1995 00:00.
    Observation ngc{.id = 2,
                    .name = "NGC 7000",
                    .type = 0,
                    .magnitude = 9999,
                    .ra = 75600,
                    .dec = -159000,
                    .altitude = 512,
                    .azimuth = 1805,
                    .observer = 8,
                    .jd = 2450000.5,
                    .duration = 45,
                    .site = 7,
                    .seeing = 2,
                    .instrument = 0};
    // Barlow 9 does not exist and gives the same empty name and 0.0 as a record that names no
    // Barlow. The negative magnitude must come through as the plain number -150. The date's .25 is
    // six hours after noon, hence 18:00.
    Observation sh2{.id = 1,
                    .name = "Sh2-155",
                    .type = 777,
                    .magnitude = -150,
                    .jd = 2460311.25,
                    .site = -1,
                    .seeing = 5,
                    .barlow = 9};
    f.observations = LeBytes().i32(3);
    // The ids run 0, 2, 1 in this order, so an export sorted by id would put Sh2-155 before NGC
    // 7000 and fail against the golden file.
    f.observations.append(ObservationBytes(m31)).append(ObservationBytes(ngc)).append(ObservationBytes(sh2));
    // The closing number is one above the highest observation id, 2. The instrument table follows
    // the same pattern: its one record has id 1 and the table ends with 2.
    f.observations.i32(3);
    return f.Bytes();
}

// Typed from the column table: formats, not-found values and quoting.
const std::string kSampleCsv =
    kHeader +
    "\"M 31\",\"Galaxy\",344,2565,148000,-15,3599,\"JS\",01 Jan 2000 12:00,5,\"Back garden\",51.50000000,"
    "0.25000000,35.000,\"Windy\",3,\"TV-85\",85.0,7.000,\"Nagler "
    "13\",13.0,82.0,1.250,\"Powermate\",2.5,20.5,120,"
    "\"\",\"Say \"\"hi\"\",  next line\",\"m31.jpg\"\r\n"
    "\"NGC 7000\",\"Unknown\",9999,75600,-159000,512,1805,\"Caf\xC3\xA9\",10 Oct 1995 "
    "00:00,45,\"\",0.00000000,"
    "0.00000000,0.000,\"\",2,\"\",0.0,1.000,\"\",0.0,0.0,0.000,\"\",0.0,0.0,0,\"\",\"\",\"\"\r\n"
    "\"Sh2-155\",\"Unknown\",-150,0,0,0,0,\"\",01 Jan 2024 "
    "18:00,0,\"\",0.00000000,0.00000000,0.000,\"\",5,\"\","
    "0.0,1.000,\"\",0.0,0.0,0.000,\"\",0.0,0.0,0,\"\",\"\",\"\"\r\n";

// Takes the bytes as they are, with no change of line ends or encoding, so the comparisons also
// cover CR LF and the UTF-8 form of accented letters.
std::string ReadText(const std::string& path) {
    const FileState state = FileState::Of(path);
    return std::string(state.bytes.begin(), state.bytes.end());
}

// The recorder is not passed to the export calls, so it has to be a living member before a test
// makes the first one. The log object starts out unloaded, and the export loads it from the path
// it is given.
class LogCsvExportTest : public ::testing::Test {
protected:
    void SetUp() override {
        folder = MakeScratchFolder("csv");
        logPath = folder + "/Log.cdb";
        WriteFileBytes(logPath, SampleLog());
    }
    std::string folder, logPath;
    CMessageRecorder messages;
    CObservingLog log;
};

TEST_F(LogCsvExportTest, WritesTheGoldenFileAndSaysHowManyRecords) {
    const std::string out = folder + "/log.csv";
    ASSERT_TRUE(ExportLogToCsv(log, logPath, out, EnglishMonthNames()));
    EXPECT_EQ(ReadText(out), kSampleCsv);
    // Exactly one message: the missing site and instrument in the sample are exported as empty
    // values and bring no warning.
    ASSERT_EQ(messages.Count(), 1u);
    EXPECT_EQ(messages.Messages()[0].text, "Written 3 observation records to the file\n\"" + out + "\".");
    EXPECT_EQ(messages.Messages()[0].icon, MsgIcon::Information);
}

TEST_F(LogCsvExportTest, AnEmptyLogGivesTheHeaderOnly) {
    // A LogFile with nothing filled in still gives the bytes of a valid log. An empty log
    // therefore counts as a success, with a file and a message that says 0 records, and not as a
    // log that failed to load.
    WriteFileBytes(logPath, LogFile().Bytes());
    const std::string out = folder + "/empty.csv";
    ASSERT_TRUE(ExportLogToCsv(log, logPath, out, EnglishMonthNames()));
    EXPECT_EQ(ReadText(out), kHeader);
    EXPECT_EQ(messages.Texts(),
              (std::vector<std::string>{"Written 0 observation records to the file\n\"" + out + "\"."}));
}

TEST(QuoteCsvField, DoublesQuotesAndBlanksLineBreaks) {
    struct Case {
        std::string in, out;
    };
    // A CR and a LF each become one blank, so the pair CR LF leaves two: "x\r\ny\rz\n" turns into
    // "x  y z ". The last case makes sure that the bytes of a multi-byte UTF-8 character, here a
    // curly quote, are neither doubled nor blanked.
    for (const Case& c :
         std::vector<Case>{{"", ""},
                           {"plain", "plain"},
                           {"\"", "\"\""},
                           {"a\"\"b", "a\"\"\"\"b"},
                           {"x\r\ny\rz\n", "x  y z "},
                           {"caf\xC3\xA9 \"\xE2\x80\x9C\"", "caf\xC3\xA9 \"\"\xE2\x80\x9C\"\""}}) {
        std::string text = c.in;
        // Works on the string in place and adds no quotes around it; the enclosing quotes in the
        // golden file come from elsewhere.
        QuoteCsvField(text);
        EXPECT_EQ(text, c.out) << c.in;
    }
}

// The codes have gaps: 12 and 104 have names while 13, right after 12, has none. A lookup that
// took the codes as one unbroken range would fail here. The results are C strings, so their text
// is compared and not their pointers.
TEST(CsvObjectTypeName, ZeroAndUnknownCodesAreUnknown) {
    EXPECT_STREQ(CsvObjectTypeName(0), "Unknown");
    EXPECT_STREQ(CsvObjectTypeName(9999), "Unknown");
    EXPECT_STREQ(CsvObjectTypeName(13), "Unknown");
    EXPECT_STREQ(CsvObjectTypeName(-1), "Unknown");
    EXPECT_STREQ(CsvObjectTypeName(12), "X-Ray Source");
    EXPECT_STREQ(CsvObjectTypeName(104), "Variable Star");
}

// An independent reader: Python's csv module must see 30 fields a row, the values as written
// (line breaks as blanks) and CR LF after every record.
TEST_F(LogCsvExportTest, PythonsCsvModuleReadsTheFile) {
    const std::string out = folder + "/python.csv";
    ASSERT_TRUE(ExportLogToCsv(log, logPath, out, EnglishMonthNames()));
    const std::string script = folder + "/read.py";
    {
        std::FILE* f = std::fopen(script.c_str(), "w");
        ASSERT_NE(f, nullptr);
        // Splitting at CR LF must leave an empty last part, which proves that the file ends with a
        // line end, and no lone CR or LF in the others. Opening with newline='' hands the line
        // ends to the csv module unchanged. The field count covers the header too; the printed
        // columns count from 0, so r[7] is the observer and r[28] the notes.
        std::fputs(
            "import csv, sys\n"
            "data = open(sys.argv[1], 'rb').read()\n"
            "lines = data.split(b'\\r\\n')\n"
            "assert lines[-1] == b'' and all(b'\\n' not in l and b'\\r' not in l for l in lines), 'line "
            "ends'\n"
            "rows = list(csv.reader(open(sys.argv[1], newline='', encoding='utf-8')))\n"
            "assert all(len(r) == 30 for r in rows), [len(r) for r in rows]\n"
            "for r in rows[1:]:\n"
            "    print('|'.join([r[0], r[1], r[2], r[7], r[8], r[17], r[18], r[28]]))\n",
            f);
        // The script has to be closed before Python starts, or its text could still sit in the
        // stream's buffer.
        std::fclose(f);
    }
    // Standard error joins the output, so when an assert in the script fails, its traceback is
    // read here and shown with the failed check below.
    std::FILE* pipe = popen(("python3 '" + script + "' '" + out + "' 2>&1").c_str(), "r");
    ASSERT_NE(pipe, nullptr);
    std::string output;
    char buffer[4096];
    while (size_t n = std::fread(buffer, 1, sizeof buffer, pipe))
        output.append(buffer, n);
    // The pipe is read to its end first. A failed assert makes Python exit with a code other than
    // 0, which pclose returns.
    ASSERT_EQ(pclose(pipe), 0) << output;
    EXPECT_EQ(output,
              "M 31|Galaxy|344|JS|01 Jan 2000 12:00|85.0|7.000|Say \"hi\",  next line\n"
              "NGC 7000|Unknown|9999|Caf\xC3\xA9|10 Oct 1995 00:00|0.0|1.000|\n"
              "Sh2-155|Unknown|-150||01 Jan 2024 18:00|0.0|1.000|\n");
}

// Each failure leaves no file where there was none, an existing file as it was, and no success
// message.
TEST_F(LogCsvExportTest, FailuresLeaveNoFileAndNoSuccessMessage) {
    const std::string existing = folder + "/existing.csv";
    WriteFileBytes(existing, {'o', 'l', 'd', '\n'});
    const FileState before = FileState::Of(existing);
    const std::string fresh = folder + "/fresh.csv";
    // Run after a failure to check both targets at once. The search for ".csv." finds a leftover
    // working file whose name continues after that of the output, such as "existing.csv." with an
    // ending, which a look at the two targets alone would miss.
    auto expectUntouched = [&](const std::string& why) {
        EXPECT_EQ(FileState::Of(existing), before) << why;
        EXPECT_FALSE(std::filesystem::exists(fresh)) << why;
        for (const auto& entry : std::filesystem::directory_iterator(folder))
            EXPECT_EQ(entry.path().string().find(".csv."), std::string::npos) << why << ": " << entry.path();
    };

    // A log that cannot be loaded, with the reason on a line of its own: missing, a folder, one
    // the user may not read (root may read anything, so only for other users), and a foreign file.
    const std::string unreadable = folder + "/unreadable.cdb";
    WriteFileBytes(unreadable, SampleLog());
    // Mode 0200 leaves the owner the right to write but not to read, so opening the log for
    // loading is refused.
    ASSERT_EQ(chmod(unreadable.c_str(), 0200), 0);
    struct Unloadable {
        std::string path, reason;
    };
    // The existing output file also serves as the foreign log, as its four bytes are no database.
    // In one round it is therefore both input and output, and must still be left as it was.
    std::vector<Unloadable> unloadable = {
        {folder + "/missing.cdb", "No such file or directory"},
        {folder, "Is a directory"},
        {existing, "The file is not an observing log database, or it is damaged."},
    };
    if (geteuid() != 0) unloadable.push_back({unreadable, "Permission denied"});
    for (const Unloadable& bad : unloadable) {
        messages.Clear();
        for (const std::string& out : {existing, fresh})
            EXPECT_FALSE(ExportLogToCsv(log, bad.path, out, EnglishMonthNames()));
        // Two exports were tried, one to each target, so the same message is expected twice.
        EXPECT_EQ(messages.Texts(),
                  std::vector<std::string>(2, "Unable to load the observing log database.\n" + bad.reason));
        expectUntouched("log " + bad.path);
    }
    std::filesystem::remove(unreadable);

    // The output cannot be created: its folder is missing.
    messages.Clear();
    const std::string nowhere = folder + "/no such folder/log.csv";
    // The log itself is good here. The same log object has just been through several failed loads,
    // and a message about the output shows that these do not stop a later load.
    EXPECT_FALSE(ExportLogToCsv(log, logPath, nowhere, EnglishMonthNames()));
    EXPECT_EQ(messages.Texts(), (std::vector<std::string>{"Unable to create output file\n\"" + nowhere +
                                                          "\".\nNo such file or directory"}));

    // The write fails part-way: no file may grow beyond 64 bytes, less than the header line.
    for (const std::string& out : {existing, fresh}) {
        messages.Clear();
        bool exported = true;
        {
            // The limit lives in this inner block, so it ends before the checks below and cannot
            // disturb what they write.
            CScopedFileSizeLimit limit(64);
            ASSERT_TRUE(limit.Active());
            exported = ExportLogToCsv(log, logPath, out, EnglishMonthNames());
        }
        EXPECT_FALSE(exported);
        // Where the file is there, the new file beside it was what could not be made whole.
        const std::string said = out == existing
                                     ? "Unable to create a new file in the folder\n\"" + folder +
                                           "\"\nto save \"existing.csv\"\nFile too large"
                                     : "Unable to create output file\n\"" + out + "\".\nFile too large";
        EXPECT_EQ(messages.Texts(), (std::vector<std::string>{said}));
        expectUntouched("size limit " + out);
    }

    // A folder that refuses new files (root may write anywhere, so only for other users).
    if (geteuid() != 0) {
        // A folder of its own, so that the missing right to create files does not affect the other
        // cases. Mode 0500 still lets the owner list and enter it.
        const std::string locked = MakeScratchFolder("locked");
        ASSERT_EQ(chmod(locked.c_str(), 0500), 0);
        messages.Clear();
        EXPECT_FALSE(ExportLogToCsv(log, logPath, locked + "/log.csv", EnglishMonthNames()));
        // The rights are given back before the checks, so the folder is an ordinary one again
        // whatever their result.
        chmod(locked.c_str(), 0700);
        EXPECT_EQ(messages.Texts(), (std::vector<std::string>{"Unable to create output file\n\"" + locked +
                                                              "/log.csv\".\nPermission denied"}));
        EXPECT_FALSE(std::filesystem::exists(locked + "/log.csv"));
    }
}

}  // namespace
