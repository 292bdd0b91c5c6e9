// Object notes: one free-text note per sky object, filed under the object's name and type, kept
// in one whole-file database (Notes.cdb). The program holds one for the whole run; the notes
// tool compiles the same reader and writer.
//
// Notes.cdb (little-endian, no padding):
//   13 bytes  "CorvexNotesDB" (no terminator)
//   int32     format version (written as 1, not checked on reading)
//   int32     entry count n
//   n x 42    NoteEntry, in key order
//   the string pool block (StringPool.h), which holds the note texts
//
// Keys are "<name>_<type>" with the name cut to 31 characters ("NGC 224_1"), sorted and searched
// as plain bytes (case matters). Callers file objects of type 0 under 9999. Every note operation
// does nothing unless the database was loaded.
//
// Two copies of the program may share one notes file: when the other copy wrote it since this
// copy read it, a save applies this copy's changed notes (added, edited or deleted since the file
// was read) to the file's notes and keeps the others' (DatabaseFile.h). A note deleted here goes,
// unless the other copy edited it since: an edit wins over a delete whichever copy saves first. A
// note added or edited here takes this copy's text where the other copy left the note as this copy
// read it; where both wrote it, the note keeps both texts, this copy's first, then the other's
// under a line that says where it came from, and the user is told. In a file that may have been
// made again meanwhile (deleted and written anew from another copy's notes, or nobody could watch
// it) a note of this copy's that the file lacks was deleted by nobody: it is filed there as added
// here, and where nobody could tell, the user hears which.
#pragma once

#include "DatabaseFile.h"
#include "StringPool.h"

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

// 42 bytes: 0 char[38] key, NUL-terminated   38 int32 note (text id, -1: no text)
struct NoteEntry {
    char key[38] = {};
    int32_t text = -1;
};

inline constexpr size_t kNoteEntrySize = 42;
inline constexpr char kNotesMagic[] = "CorvexNotesDB";  // 13 bytes on disk, without the NUL
inline constexpr int32_t kNotesFormatVersion = 1;

class CObjectNotes : public CStringPool {
public:
    CObjectNotes() = default;
    ~CObjectNotes() = default;
    CObjectNotes(const CObjectNotes&) = delete;
    CObjectNotes& operator=(const CObjectNotes&) = delete;

    // Path from profile "ObsLog" "dbNotes"; without one the notes live in the user's data folder
    // as "Database/Notes.cdb" (DefaultPath). When the file there is missing (the first start, or
    // notes deleted since), an empty database is created. A missing file anywhere else is left
    // missing (Load fails; the start says so).
    void LoadSettings();
    // As LoadSettings found the path: whether it names the default file, which is made when
    // missing; and why it could not be made (errno; 0 when it was, or did not need to be).
    bool AtDefaultPlace() const { return m_bDefaultPlace; }
    int MakeError() const { return m_MakeError; }
    void SaveSettings() const;
    // Reads the file into a separate copy, which replaces the notes only when the whole file was
    // read and checked; otherwise false with nothing changed. Sets the loaded flag on success.
    bool Load();
    // Writes the whole database over its file (temporary file and rename), merging this copy's
    // changes into the file's notes when another copy wrote the file since; false when the user
    // declined writing over a file that could not be read or the write failed (reported).
    bool Save();
    // Saves when the notes hold changes that are not in the file; with empty, then empties the
    // notes and clears the loaded flag, unless the save failed (the notes are then kept). False
    // when a save failed.
    bool SaveIfModified(bool empty);
    // Saves the notes to another file, which becomes their file; on failure the path stays.
    bool SaveTo(const std::string& path);
    // The user declined writing over the file that could not be read: nothing is saved there.
    bool SaveDeclined() const { return m_Guard.Declined(); }
    // The save at the end of the run, as the observing log's (CObservingLog::SaveAtEndOfRun).
    bool SaveAtEndOfRun(const std::function<std::string()>& chooseFile);
    // With on, every note added, edited or deleted is saved at once, as the program does; the
    // notes tool, which files many notes, saves once at its end.
    void SetSaveEachChange(bool on) { m_bSaveEachChange = on; }
    // Empties the entries and the pool.
    void Clear();

    // The index of the entry with the key formed from name (used as given) and type, or -1.
    int FindNote(const std::string& name, int type) const;
    // The note's text, or null when not loaded, when there is no entry or when the entry holds no
    // text. With an entry, textId receives its text id; otherwise textId is left alone. The
    // pointer is valid until the notes next change.
    const char* GetNote(const std::string& name, int type, int32_t& textId) const;
    // Files a new note. Not loaded: false. An empty text: true, nothing stored. When the object
    // already has an entry its text is replaced instead, so an object never has two entries.
    bool AddNote(const std::string& name, int type, const std::string& text);
    // Replaces the note's text (an empty text leaves the entry without text). False when not
    // loaded or when the object has no entry.
    bool EditNote(const std::string& name, int type, const std::string& text);
    // Removes the note and its text. True whenever loaded, also when there was no entry.
    bool DeleteNote(const std::string& name, int type);

    int GetNoteCount() const { return static_cast<int>(m_Entries.size()); }
    const std::vector<NoteEntry>& GetEntries() const { return m_Entries; }
    const std::string& GetPath() const { return m_Path; }
    void SetPath(const std::string& path) { m_Path = path; }
    bool IsLoaded() const { return m_bLoaded; }
    // Why the last load did not take the file at the path: the system's reason (ENOENT when there
    // was none), or 0 when it was loaded or was read but held no notes.
    int LoadError() const { return m_Guard.HasFailedLoad() ? m_Guard.FailedError() : 0; }
    // Whether the file at the path lacks changes made in this run: changes not saved yet (every
    // change sets the flag, a successful save or load clears it), or changes saved to another
    // file before the path was changed.
    bool IsModified() const { return m_bModified || (m_bSavedChanges && m_Path != m_Base.path); }
    static std::string DefaultPath();
    // The key of an object: "%s_%1d" of the name as given and the type.
    static std::string MakeKey(const std::string& name, int type);
    // The whole file as it would be saved.
    std::vector<uint8_t> SaveToBytes() const;

private:
    static std::string CutName(const std::string& name);
    // Reads a whole notes file; false when it is not one.
    static bool ParseFile(const std::vector<uint8_t>& bytes, std::vector<NoteEntry>& entries,
                          CStringPool& pool);
    // The notes another copy wrote, with this copy's changes since base applied, become the notes.
    // With mayBeMadeAgain the file may have been made again since this copy saw base there
    // (SharedFileMerge); words receives what the user is to hear.
    void MergeInto(std::vector<NoteEntry>& entries, CStringPool& pool, const std::vector<uint8_t>& base,
                   bool mayBeMadeAgain, SharedFileMergeWords& words);
    // After a change: the note reaches the file at once when each change is saved.
    void Changed();

    std::vector<NoteEntry> m_Entries;
    std::string m_Path;
    bool m_bLoaded = false;
    bool m_bModified = false;
    bool m_bSavedChanges = false;  // changes of this run that reached the file
    bool m_bSaveEachChange = false;
    bool m_bDefaultPlace = false;  // LoadSettings found the default file's path
    int m_MakeError = 0;           // why LoadSettings could not make the default file
    DatabaseFileBase m_Base;       // the file as last read or written
    CDatabaseFileGuard m_Guard{"notes"};
};
