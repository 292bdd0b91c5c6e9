#include "NotesImport.h"

#include "Codec.h"
#include "DatabaseReasons.h"
#include "Format.h"
#include "ImportSteps.h"
#include "MessageBox.h"
#include "ObjectNotes.h"

#include <algorithm>
#include <unordered_map>
#include <vector>

namespace {

constexpr size_t kNameLimit = 31;
constexpr const char* kNotesName = "the notes database";

}  // namespace

bool RunNotesImport(const std::string& oldPath, const std::string& newPath, const OldDatabaseOpener& open,
                    CObjectNotes& notes, int& rows) {
    rows = 0;
    if (!ConfirmImport(oldPath, newPath)) return false;
    std::unique_ptr<COldDatabase> database = OpenOldDatabase(open, oldPath);
    if (!database) return false;
    notes.SetPath(newPath);
    if (!notes.Load()) {
        ShowMessage(StrFormat("Unable to open database\n\"%s\".\n", newPath.c_str()) +
                        WhyDatabaseDidNotLoad(newPath, "a notes database"),
                    MsgIcon::Error);
        return false;
    }

    OpenedOldTable table;
    if (!OpenOldTable(
            *database, oldPath, "Notes",
            {{"Name", OldValueUse::Text}, {"Type", OldValueUse::Number}, {"Notes", OldValueUse::Text}},
            table))
        return false;

    struct Note {
        std::string name;
        int type;
        std::string text;
    };
    std::vector<Note> merged;
    std::unordered_map<std::string, size_t> byKey;
    COldCursor& cursor = *table.cursor;
    CStoredTexts texts;
    while (cursor.Next()) {
        ++rows;
        const std::string written = cursor.GetText(table.columns[2]);
        if (written.empty()) continue;
        // The name before the text, so that the question shows them in the row's order.
        std::string name = texts.Store("Notes", cursor.GetText(table.columns[0]));
        name.resize(std::min(name.size(), kNameLimit));
        const int type = static_cast<int>(cursor.GetInt(table.columns[1]));
        const std::string text = texts.Store("Notes", written);
        const std::string key = CObjectNotes::MakeKey(name, type);
        if (key.size() >= sizeof NoteEntry::key) {
            // Only a type code far beyond any in use makes a key too long for the new database.
            ReportUnreadableTable(
                "Notes", oldPath,
                StrFormat("The note of \"%s\" (object type %1d) cannot be stored: its name and type are too "
                          "long together.",
                          Cp1252ToUtf8(name).c_str(), type));
            return false;
        }
        const auto found = byKey.find(key);
        if (found == byKey.end()) {
            byKey.emplace(key, merged.size());
            merged.push_back({name, type, text});
        } else {
            merged[found->second].text += "\r\n\r\n" + text;
        }
    }

    if (!ConfirmStoredTexts(texts, kNotesName)) return false;
    notes.Clear();
    for (const Note& note : merged)
        notes.AddNote(note.name, note.type, note.text);
    if (!notes.Save()) return false;  // the save has said why
    ShowMessage(StrFormat("Imported %1d object notes.", rows) + StoredTextsSummary(texts, kNotesName),
                MsgIcon::Information, MsgButtons::Ok, kImportSuccessCaption);
    return true;
}
