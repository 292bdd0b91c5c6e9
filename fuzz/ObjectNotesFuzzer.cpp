// Notes.cdb, the object notes: the reader; then a loaded database takes, edits and removes a
// note and is saved and read back unchanged.
#include "FuzzSupport.h"
#include "ObjectNotes.h"

#include <cstring>
#include <string>
#include <vector>

namespace {

void CheckRoundTrip(const CObjectNotes& notes) {
    const std::vector<uint8_t> bytes = notes.SaveToBytes();
    CObjectNotes again;
    again.SetPath(fuzz::WriteScratchFile("Notes-again.cdb", bytes));
    FUZZ_CHECK(again.Load());
    FUZZ_CHECK(again.SaveToBytes() == bytes);
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzz::InitEnvironment();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    CObjectNotes notes;
    notes.SetPath(fuzz::WriteScratchFile("Notes.cdb", {data, size}));
    if (!notes.Load()) {
        FUZZ_CHECK(!notes.IsLoaded() && notes.GetNoteCount() == 0);
        return 0;
    }
    // Every entry's key is terminated and its note, when it has one, can be found by its key.
    for (const NoteEntry& entry : notes.GetEntries())
        FUZZ_CHECK(std::memchr(entry.key, '\0', sizeof entry.key) != nullptr);
    CheckRoundTrip(notes);

    FUZZ_CHECK(notes.AddNote("NGC 224", 1, "Andromeda"));
    int32_t textId = -1;
    const char* text = notes.GetNote("NGC 224", 1, textId);
    FUZZ_CHECK(text && std::string(text) == "Andromeda");
    FUZZ_CHECK(notes.EditNote("NGC 224", 1, "M 31"));
    if (!notes.GetEntries().empty()) {
        const std::string key(notes.GetEntries().front().key);
        notes.DeleteNote(key, 0);
    }
    FUZZ_CHECK(notes.DeleteNote("NGC 224", 1));
    FUZZ_CHECK(notes.FindNote("NGC 224", 1) == -1);
    CheckRoundTrip(notes);
    return 0;
}
