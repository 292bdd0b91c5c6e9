/*
 * Checks the notes store both through its calls and byte by byte in its file. Most tests begin
 * with LoadEmpty, since notes can be added only after a load has succeeded; they then change notes
 * and compare the results, in places with files built by NotesFile. The parameterised cases load
 * damaged files from a second path and expect a refusal that leaves the notes in memory alone. The
 * last two tests point a loaded store at a path that cannot be used and record the message boxes
 * that follow.
 */
#include "ObjectNotes.h"

#include "LeBytes.h"
#include "MessageRecorder.h"
#include "Profile.h"
#include "TestEnvironment.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <ostream>
#include <string>

namespace fs = std::filesystem;

namespace {

// Notes.cdb assembled by hand: magic, version, count, 42-byte entries {char[38] key; int32 text},
// then the pool block.
LeBytes NotesFile(const std::vector<std::pair<std::string, int32_t>>& entries, const LeBytes& pool) {
    // Entries are written in the order given, without sorting or checks, so the same helper can
    // build files with wrong keys. The header takes 13 + 4 + 4 = 21 bytes, and the pool starts at
    // 21 + 42 times the number of entries.
    LeBytes file;
    file.raw("CorvexNotesDB").i32(1).i32(static_cast<int32_t>(entries.size()));
    for (const auto& [key, text] : entries)
        file.fixed(key, 38).i32(text);
    return file.append(pool);
}

// An empty pool is four zero integers, 16 bytes.
const LeBytes kEmptyPool = LeBytes().i32(0).i32(0).i32(0).i32(0);

// A loaded, empty notes database in its own folder.
void LoadEmpty(CObjectNotes& notes, const std::string& folderName) {
    // The path must be set first, as both the written file and the load use it; later saves go to
    // the same file.
    notes.SetPath(MakeScratchFolder(folderName) + "/Notes.cdb");
    WriteFileBytes(notes.GetPath(), NotesFile({}, kEmptyPool).data);
    ASSERT_TRUE(notes.Load());
}

}  // namespace

TEST(ObjectNotes, FileMatchesTheDocumentedLayout) {
    CObjectNotes notes;
    LoadEmpty(notes, "notes-bytes");
    ASSERT_TRUE(notes.Save());
    EXPECT_EQ(ReadFileBytes(notes.GetPath()).size(), 37u);  // 13 + 4 + 4 + 16

    // Texts are numbered in the order they are added: 0, 1 and 2.
    ASSERT_TRUE(notes.AddNote("NGC 224", 1, "Andromeda"));
    ASSERT_TRUE(notes.AddNote("M 13", 4, "Great cluster"));
    ASSERT_TRUE(notes.AddNote("alpha Cen", 8, "Rigil"));
    ASSERT_TRUE(notes.Save());

    // Keys in plain byte order: capitals before small letters.
    const LeBytes pool =
        LeBytes().i32(3).i32(0).i32(0).i32(1).i32(10).i32(2).i32(24).i32(0).i32(3).i32(30).raw(
            std::string("Andromeda\0Great cluster\0Rigil\0", 30));
    // Sorting moves the entries but not the texts, so the text numbers read 1, 0, 2. The texts
    // start at 0, 10 and 24, each counted with its closing zero byte, and end at 30.
    const LeBytes expected = NotesFile({{"M 13_4", 1}, {"NGC 224_1", 0}, {"alpha Cen_8", 2}}, pool);
    EXPECT_EQ(ReadFileBytes(notes.GetPath()), expected.data);

    CObjectNotes reloaded;
    reloaded.SetPath(notes.GetPath());
    ASSERT_TRUE(reloaded.Load());
    // Starts at a value no text has, which shows that GetNote really sets it.
    int32_t id = -5;
    EXPECT_STREQ(reloaded.GetNote("M 13", 4, id), "Great cluster");
    EXPECT_EQ(id, 1);
    EXPECT_EQ(reloaded.SaveToBytes(), expected.data);
}

TEST(ObjectNotes, KeysJoinTheNameCutTo31CharactersAndTheType) {
    EXPECT_EQ(CObjectNotes::MakeKey("NGC 224", 1), "NGC 224_1");
    EXPECT_EQ(CObjectNotes::MakeKey("Comet X", 9999), "Comet X_9999");

    CObjectNotes notes;
    LoadEmpty(notes, "notes-cut");
    // The 40 characters are cut to 31. With an underscore, a four-digit type and the closing zero
    // the key needs 37 bytes, which fits the 38 of the file.
    const std::string longName = std::string(31, 'a') + "123456789";
    ASSERT_TRUE(notes.AddNote(longName, 1, "first"));
    int32_t id = -1;
    EXPECT_STREQ(notes.GetNote(std::string(31, 'a') + "XYZ", 1, id), "first");  // shares the note
    EXPECT_EQ(std::string(notes.GetEntries()[0].key), std::string(31, 'a') + "_1");
    EXPECT_EQ(notes.GetNote(longName, 2, id), nullptr);
    // Case matters in keys.
    EXPECT_EQ(notes.GetNote(std::string(31, 'A'), 1, id), nullptr);
}

TEST(ObjectNotes, AddingToAnObjectThatHasANoteEditsIt) {
    CObjectNotes notes;
    LoadEmpty(notes, "notes-twice");
    ASSERT_TRUE(notes.AddNote("M 57", 5, "Ring"));
    ASSERT_TRUE(notes.AddNote("M 57", 5, "Ring, central star seen"));
    // GetNoteCount counts the entries and GetCount the texts in the pool; both must stay at 1.
    EXPECT_EQ(notes.GetNoteCount(), 1);
    EXPECT_EQ(notes.GetCount(), 1);  // the old text left the pool
    int32_t id = -1;
    EXPECT_STREQ(notes.GetNote("M 57", 5, id), "Ring, central star seen");

    // An entry emptied by an edit has no text; the information window then adds anew.
    ASSERT_TRUE(notes.EditNote("M 57", 5, ""));
    EXPECT_EQ(notes.GetNote("M 57", 5, id), nullptr);
    // An entry without text sets the number to -1, whereas a missing entry leaves it untouched.
    EXPECT_EQ(id, -1);
    ASSERT_TRUE(notes.AddNote("M 57", 5, "again"));
    // The emptied entry is filled again, not joined by a second one with the same key, which a
    // later load would refuse.
    EXPECT_EQ(notes.GetNoteCount(), 1);
    EXPECT_STREQ(notes.GetNote("M 57", 5, id), "again");
}

TEST(ObjectNotes, EmptyTextsAbsentEntriesAndTheModifiedFlag) {
    CObjectNotes notes;
    LoadEmpty(notes, "notes-edges");
    // Adding an empty text succeeds but creates no entry and does not mark the notes as modified.
    EXPECT_TRUE(notes.AddNote("M 1", 9, ""));
    EXPECT_EQ(notes.GetNoteCount(), 0);
    EXPECT_FALSE(notes.IsModified());
    EXPECT_FALSE(notes.EditNote("M 1", 9, "x"));
    EXPECT_TRUE(notes.DeleteNote("M 1", 9));  // nothing there: true, nothing changed
    EXPECT_FALSE(notes.IsModified());

    int32_t id = 42;
    EXPECT_EQ(notes.GetNote("M 1", 9, id), nullptr);
    EXPECT_EQ(id, 42);  // left alone without an entry

    ASSERT_TRUE(notes.AddNote("M 1", 9, "Crab"));
    ASSERT_TRUE(notes.DeleteNote("M 1", 9));
    EXPECT_EQ(notes.GetNoteCount(), 0);
    EXPECT_EQ(notes.GetCount(), 0);
    // The flag records that something was changed, although the notes are again as empty as when
    // loaded.
    EXPECT_TRUE(notes.IsModified());
}

TEST(ObjectNotes, WithoutALoadedFileNothingIsStoredOrSaved) {
    CObjectNotes notes;
    notes.SetPath(MakeScratchFolder("notes-missing") + "/Notes.cdb");
    // A missing file at a path set by hand is a failed load, unlike the default path, where an
    // empty file is created.
    EXPECT_FALSE(notes.Load());
    EXPECT_FALSE(notes.AddNote("M 1", 9, "Crab"));
    EXPECT_FALSE(notes.EditNote("M 1", 9, "Crab"));
    EXPECT_FALSE(notes.DeleteNote("M 1", 9));
    int32_t id = -1;
    EXPECT_EQ(notes.GetNote("M 1", 9, id), nullptr);
    CMessageRecorder messages;
    if (notes.IsLoaded()) notes.SaveIfModified(true);  // as at exit
    // True because there is nothing to save; no file appears and no message is shown.
    EXPECT_TRUE(notes.SaveIfModified(false));
    EXPECT_FALSE(fs::exists(notes.GetPath()));
    EXPECT_EQ(messages.Count(), 0u);
}

TEST(ObjectNotes, WithoutAStoredPathTheNotesLiveInTheUserDataFolder) {
    // With the stored path and the old file gone, LoadSettings and Load behave as on a first
    // start.
    AppProfile().DeleteSection("ObsLog");
    const std::string path = CObjectNotes::DefaultPath();
    fs::remove(path);
    CObjectNotes notes;
    notes.LoadSettings();
    EXPECT_EQ(notes.GetPath(), path);
    EXPECT_NE(path.find("/Database/Notes.cdb"), std::string::npos);
    ASSERT_TRUE(notes.Load());  // created empty on the first start
    EXPECT_TRUE(notes.AddNote("M 45", 3, "Pleiades"));
    notes.SaveSettings();
    EXPECT_EQ(GetProfileString("ObsLog", "dbNotes"), path);
    // Clears the profile and the file again, so that later tests do not find this path or its
    // note.
    AppProfile().DeleteSection("ObsLog");
    fs::remove(path);
}

// The name also becomes part of the test's name, so it may hold only letters, digits and
// underscores.
struct BadNotesFile {
    const char* name;
    std::vector<uint8_t> bytes;
};

// GoogleTest finds this by its argument type and prints the name of the case instead of its bytes.
void PrintTo(const BadNotesFile& file, std::ostream* out) {
    *out << file.name;
}

class ObjectNotesBadFile : public ::testing::TestWithParam<BadNotesFile> {};

TEST_P(ObjectNotesBadFile, IsRefusedAndTheNotesInMemoryStay) {
    CObjectNotes notes;
    LoadEmpty(notes, "notes-bad");
    ASSERT_TRUE(notes.AddNote("M 8", 6, "Lagoon"));
    // Changed only after the note was added, so that the bad file is loaded over notes already in
    // memory.
    notes.SetPath(notes.GetPath() + ".bad");
    WriteFileBytes(notes.GetPath(), GetParam().bytes);
    EXPECT_FALSE(notes.Load()) << GetParam().name;
    EXPECT_TRUE(notes.IsLoaded());
    int32_t id = -1;
    EXPECT_STREQ(notes.GetNote("M 8", 6, id), "Lagoon");
}

// One entry and one text: 21 + 42 + 31 = 94 bytes. The explicit length of 7 keeps the closing zero
// in the pool.
std::vector<uint8_t> GoodNotes() {
    return NotesFile({{"M 8_6", 0}},
                     LeBytes().i32(1).i32(0).i32(0).i32(0).i32(1).i32(7).raw(std::string("Lagoon\0", 7)))
        .data;
}

// The size must not exceed the present one, or resize would add zeros. Cutting at 40 ends inside
// the entry at bytes 21 to 62; cutting 3 off the end leaves the text incomplete.
std::vector<uint8_t> Cut(std::vector<uint8_t> bytes, size_t size) {
    bytes.resize(size);
    return bytes;
}

// The cases about key order use -1, an entry without text, so that only their keys are wrong. "M
// 13_4" must come before "M 8_6", as '1' sorts before '8'.
INSTANTIATE_TEST_SUITE_P(
    Cases, ObjectNotesBadFile,
    ::testing::Values(
        BadNotesFile{"foreign_magic", LeBytes().raw("CorvexLogDB").i32(1).i32(0).data},
        BadNotesFile{"negative_count",
                     [] {
                         auto b = NotesFile({}, kEmptyPool).data;
                         b[17] = b[18] = b[19] = b[20] = 0xFF;  // count -1
                         return b;
                     }()},
        BadNotesFile{"count_beyond_the_data",
                     [] {
                         auto b = NotesFile({}, kEmptyPool).data;
                         // The count is stored low byte first at bytes 17 to 20. Five entries
                         // would need 210 bytes, but only the 16 of the pool follow.
                         b[17] = 5;
                         return b;
                     }()},
        BadNotesFile{"cut_in_an_entry", Cut(GoodNotes(), 40)},
        BadNotesFile{"cut_in_the_pool", Cut(GoodNotes(), GoodNotes().size() - 3)},
        BadNotesFile{"text_offset_outside_the_pool",
                     [] {
                         auto b = GoodNotes();
                         // The pool starts at 63 with its count, then the text's number at +4 and
                         // its offset at +8. Offset 99 lies beyond the 7 bytes of text.
                         b[63 + 8] = 99;  // the entry's offset field
                         return b;
                     }()},
        // Lookups are binary searches over the keys, and a deleted note removes its
        // text: keys must ascend, texts must exist and belong to one note.
        BadNotesFile{"keys_out_of_order", NotesFile({{"M 8_6", -1}, {"M 13_4", -1}}, kEmptyPool).data},
        BadNotesFile{"repeated_key", NotesFile({{"M 8_6", -1}, {"M 8_6", -1}}, kEmptyPool).data},
        BadNotesFile{"text_missing_from_the_pool", NotesFile({{"M 8_6", 3}}, kEmptyPool).data},
        BadNotesFile{
            "text_shared_by_two_notes",
            NotesFile({{"M 13_4", 0}, {"M 8_6", 0}},
                      LeBytes().i32(1).i32(0).i32(0).i32(0).i32(1).i32(7).raw(std::string("Lagoon\0", 7)))
                .data}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(ObjectNotesFailedLoad, ANewPathThatCannotBeReadIsNotWrittenOver) {
    // The database settings: save to the old file, take the new path, load it (which fails), and
    // the notes, still loaded, would next be saved to the new path.
    const std::string folder = MakeScratchFolder("notes-switch");
    CObjectNotes notes;
    LoadEmpty(notes, "notes-switch-old");
    ASSERT_TRUE(notes.AddNote("M 27", 5, "Dumbbell"));
    // Leaves nothing unsaved before the switch, so the refusals below come from the failed load
    // and not from a pending change.
    ASSERT_TRUE(notes.SaveIfModified(false));
    const std::string other = folder + "/Other.cdb";
    const std::vector<uint8_t> foreign = LeBytes().raw("something else entirely").data;
    WriteFileBytes(other, foreign);
    notes.SetPath(other);
    EXPECT_FALSE(notes.Load());
    EXPECT_TRUE(notes.IsLoaded());

    CMessageRecorder messages;
    messages.Answer(MsgAnswer::No);
    // The two calls raise one message box between them, answered No; both report failure and the
    // foreign file keeps its bytes.
    EXPECT_FALSE(notes.SaveIfModified(true));
    EXPECT_FALSE(notes.SaveIfModified(true));
    EXPECT_EQ(ReadFileBytes(other), foreign);
    EXPECT_EQ(messages.Count(), 1u);
    int32_t id = -1;
    EXPECT_STREQ(notes.GetNote("M 27", 5, id), "Dumbbell");  // kept, not cleared
}

TEST(ObjectNotesFailedSave, IsReportedWithTheSystemsReasonAndKeepsTheNotes) {
    CObjectNotes notes;
    LoadEmpty(notes, "notes-nosave");
    ASSERT_TRUE(notes.AddNote("M 51", 1, "Whirlpool"));
    // Uses the notes file itself as a folder, so creating a file beneath it must fail with "Not a
    // directory".
    notes.SetPath(notes.GetPath() + "/not a folder/Notes.cdb");
    CMessageRecorder messages;
    EXPECT_FALSE(notes.SaveIfModified(true));
    ASSERT_EQ(messages.Count(), 1u);
    EXPECT_EQ(messages.Texts()[0], "Unable to create file\n\"" + notes.GetPath() + "\"\nNot a directory");
    EXPECT_TRUE(notes.IsLoaded());
    EXPECT_EQ(notes.GetNoteCount(), 1);
}
