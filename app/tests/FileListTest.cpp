// The list files of the user data catalogs and the overlays, the external viewer's arguments and
// the command line.
#include "BinaryWriter.h"
#include "CorvexApp.h"
#include "ExternalFileList.h"
#include "TestEnvironment.h"

#include <filesystem>
#include <fstream>

#include <gtest/gtest.h>

namespace {

std::string Scratch(const char* name) {
    return MakeScratchFolder("lists") + "/" + name;
}

void WriteHeader(CBinaryWriter& w, int16_t version, int32_t count) {
    w.WriteI16(version);
    w.WriteI32(count);
}

void WriteRecord(CBinaryWriter& w, const std::string& path, int16_t low, int16_t high) {
    w.WriteFixedString(path, kFileListPathSize);
    w.WriteI16(low);
    w.WriteI16(high);
}

TEST(FileList, RoundTrip) {
    const std::string path = Scratch("overlay.dat");
    const std::vector<FileListRecord> records = {{"/data/a.cvo", 0, 9}, {"/data/b.cvo", -1, -1}, {"", 3, 3}};
    ASSERT_TRUE(WriteFileList(path, records));
    EXPECT_EQ(std::filesystem::file_size(path), 6 + 3 * kFileListRecordSize);
    std::vector<FileListRecord> back;
    ASSERT_TRUE(ReadFileList(path, back));
    ASSERT_EQ(back.size(), 3u);
    for (size_t i = 0; i < 3; ++i) {
        EXPECT_EQ(back[i].path, records[i].path);
        EXPECT_EQ(back[i].LevelLow, records[i].LevelLow);
        EXPECT_EQ(back[i].LevelHigh, records[i].LevelHigh);
    }
}

TEST(FileList, CountsAreCheckedAgainstTheFile) {
    struct Case {
        const char* what;
        int16_t version;
        int32_t count;
        int written;
        bool ok;
    } const cases[] = {
        {"exact", 1, 2, 2, true},
        {"version 0", 0, 1, 1, true},
        {"newer version", 2, 1, 1, false},
        {"negative version", -1, 1, 1, false},
        {"count beyond the file", 1, 3, 2, false},
        {"huge count", 1, 0x7FFFFFFF, 1, false},
        {"negative count", 1, -5, 0, false},
        {"empty list", 1, 0, 0, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        CBinaryWriter w;
        WriteHeader(w, c.version, c.count);
        for (int i = 0; i < c.written; ++i)
            WriteRecord(w, "/x/y.cvd", 1, 2);
        const std::string path = Scratch("usercat.dat");
        ASSERT_TRUE(SaveFileAtomically(path, w.Bytes()));
        std::vector<FileListRecord> records = {{"stale", 0, 0}};
        EXPECT_EQ(ReadFileList(path, records), c.ok);
        EXPECT_EQ(records.size(), c.ok ? static_cast<size_t>(c.count) : 0u);
    }
    std::vector<FileListRecord> records;
    EXPECT_FALSE(ReadFileList(Scratch("missing.dat"), records));
}

TEST(FileList, PathFieldIsTerminatedAndLevelsChecked) {
    CBinaryWriter w;
    WriteHeader(w, 1, 1);
    // A path field with no terminator and bytes after it; levels no view level can be.
    std::string field(kFileListPathSize, 'p');
    w.WriteRawString(field);
    w.WriteI16(10);
    w.WriteI16(-7);
    const std::string path = Scratch("overlay.dat");
    ASSERT_TRUE(SaveFileAtomically(path, w.Bytes()));
    std::vector<FileListRecord> records;
    ASSERT_TRUE(ReadFileList(path, records));
    EXPECT_EQ(records[0].path, std::string(kFileListPathSize, 'p'));
    EXPECT_EQ(records[0].LevelLow, -1);
    EXPECT_EQ(records[0].LevelHigh, -1);
}

TEST(FileList, FailedWriteIsReported) {
    // A folder that cannot exist (its parent is a file): the write fails, whoever runs it.
    const std::string blocker = Scratch("blocker");
    std::ofstream(blocker) << "x";
    std::string error;
    EXPECT_FALSE(WriteFileList(blocker + "/overlay.dat", {{"/new.cvo", 1, 2}}, &error));
    EXPECT_FALSE(error.empty());
}

TEST(ExternalViewer, PlaceholderIsReplacedInItsWord) {
    const std::string path = "/home/me/My Pictures/M 31.jpg";
    const struct {
        const char* command;
        std::vector<std::string> arguments;
    } cases[] = {
        // The default command puts the path, as one argument, between quotes.
        {"\"%f%\"", {path}},
        // No command, or no placeholder: the path alone.
        {"", {path}},
        {"--fullscreen", {path}},
        // The placeholder in capitals is found; the rest keeps its case.
        {"--View %F% -Zoom", {"--View", path, "-Zoom"}},
        // The character right after the placeholder is passed on.
        {"--file=%f%X", {"--file=" + path + "X"}},
        // Only the first placeholder is replaced.
        {"%f% %f%", {path, "%f%"}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(CCorvexApp::ExternalViewerArguments(c.command, path), c.arguments) << c.command;
}

TEST(CommandLine, FilePrintAndPrinter) {
    const auto a = CCorvexApp::ParseCommandLine({"chart.cvp"});
    EXPECT_EQ(a.file, "chart.cvp");
    EXPECT_FALSE(a.print);
    const auto b = CCorvexApp::ParseCommandLine({"-p", "chart.cvp"});
    EXPECT_TRUE(b.print);
    EXPECT_EQ(b.file, "chart.cvp");
    EXPECT_TRUE(b.printerName.empty());
    const auto c = CCorvexApp::ParseCommandLine({"--printer", "/tmp/out.pdf", "chart.cvp"});
    EXPECT_TRUE(c.print);
    EXPECT_EQ(c.printerName, "/tmp/out.pdf");
    EXPECT_EQ(c.file, "chart.cvp");
    // An option without its file asks for nothing.
    const auto d = CCorvexApp::ParseCommandLine({"-p"});
    EXPECT_FALSE(d.print);
    EXPECT_TRUE(d.file.empty());
}

}  // namespace
