// The current target list: the objects the user means to observe, each with its object type and,
// once observed, the date. The application holds exactly one for the whole run; it is kept in a
// small text file (.tgl) in the user's data folder "Target", and the path of the last list is
// remembered in the profile ("TargetList" "Path").
//
// .tgl file (text; lines end with CR LF):
//   line 1      the title as typed (may be empty)
//   one line per entry, in list order:
//     columns 1-32   the name, left-aligned, blank-padded (cut to 32 characters)
//     columns 33-    "%4hd %1hd %4hd %02hd %02hd": type, observed (0/1), year, month, day
//                    (year, month and day 0 when not observed)
// Reading takes the name from the first 31 columns less trailing blanks and the five numbers
// from column 33 on; a line too short to hold them, without five numbers or with a number
// outside the 16-bit range of its field is skipped.
//
// Entries added through Add are unique by type and name without regard to case
// (CompareNamesNoCase); MarkObserved and MarkNotObserved match names exactly.
//
// Dialogs and the change notice go through a CTargetListHost, so the model runs without a
// display; messages go through ShowMessage. Names and titles are Windows-1252 bytes.
//
// Two copies of the program may share one list file. A save first looks at the file again: when
// the other copy has written it since this copy read it, this copy's changes since then (entries
// added, removed or marked, and the title) are applied to the list the file holds now, which this
// copy then shows. An entry removed here stays when the other copy changed it since (marked it
// observed or not observed): a change wins over a removal whichever copy saves first. In a file
// that may have been made again meanwhile (deleted and written anew from another copy's list, or
// nobody could watch it: DatabaseFile.h) an entry of this copy's that the file lacks was removed by
// nobody: it is kept there, and where nobody could tell, the user hears which.
//
// A list file that is there but cannot be read (a disk or network error, no file handles left, a
// permission) is never taken for a missing one, nor written over. The user is told why, once, and
// the list shown is empty because of that, titled after its file ("Spring" for Spring.tgl), as its
// own title cannot be read; it stays that file's list, so the profile goes on naming it and the
// next start reads it again. What the user adds meanwhile goes, with the user's word, to
// a new file beside it, made for the user alone ("Spring (1).tgl"); so does a save whose look at
// the file it replaces fails. A list the user opens that cannot be read leaves the list shown as it
// was.
#pragma once

#include "DatabaseFile.h"
#include "FileLoad.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

class QWidget;

// One target.
struct TargetListEntry {
    std::string name;
    int type = 9999;  // ObjectType code; 9999 unknown
    int day = 0;
    int month = 0;
    int year = 0;
    bool observed = false;
};

// One object of a chart's object list, handed to the target list window to start a new list.
struct TargetEntry {
    char name[32] = {};
    int16_t type = 0;  // ObjectType code
    int16_t observed = 0;
    int16_t day = 0;
    int16_t month = 0;
    int16_t year = 0;
};

// What a file dialog of the target list shows.
struct TargetListFileRequest {
    std::string folder;            // the folder the dialog starts in (the data folder "Target")
    std::string initialPath;       // initial file name; empty for none
    std::string filter;            // "Name (*.ext)|*.ext|...||"
    std::string defaultExtension;  // "tgl"
    std::string title = {};        // the dialog's title; empty for the system's own
};

// What the target list needs of the application: the system file dialogs and the notice that
// the list changed (every chart then refreshes its target-list layer and its tour window).
class CTargetListHost {
public:
    virtual ~CTargetListHost() = default;
    // The save dialog (overwrite prompt, the folder must exist): true with the chosen full path.
    virtual bool ChooseSaveFile(const TargetListFileRequest& request, std::string& path) = 0;
    // The open dialog (the file must exist), owned by owner: true with the chosen full path.
    virtual bool ChooseOpenFile(const TargetListFileRequest& request, QWidget* owner, std::string& path) = 0;
    // Sent synchronously: every chart has reacted when this returns.
    virtual void TargetListChanged() = 0;
};

class CTargetList {
public:
    CTargetList();
    ~CTargetList();
    CTargetList(const CTargetList&) = delete;
    CTargetList& operator=(const CTargetList&) = delete;

    // The dialogs and the change notice; without a host the dialogs answer Cancel.
    void SetHost(CTargetListHost* host) { m_Host = host; }

    // Reads "TargetList" "Path" and resets the list; the file is read on first use.
    void LoadSettings();
    // No entries, title "Untitled", no list; path and flags stay.
    void Reset();
    // Reads the list from its file: false without a path or a file (silently: a new list may
    // take its place). A file that is there but cannot be read is said with the system's reason,
    // and the list is then that file's, empty, titled after the file, not modified (HasList);
    // false too.
    bool Load();
    // Writes the list over its file and removes its position cache; when another copy of the
    // program wrote the file since this copy read it, this copy's changes are first merged into
    // the file's list (and the change notice sent). False without a path or when the file cannot
    // be written ("Unable to create file" when reportErrors). A file that could not be read, at
    // the load or now, is not written over: when reportErrors the user is asked whether the list
    // goes to a new file beside it (true when it went there), once a run; later saves of the run
    // write that new file. Without reportErrors nothing is written.
    bool Save(bool reportErrors);
    // Asks for a file and saves there. False when cancelled or when the save failed; the list
    // then stays modified.
    bool SaveAs();
    // Saves the list, or asks whether to save a list without a file name. False when the list
    // should be kept: the save failed, or the user chose to save and then cancelled the dialog.
    // While nobody can answer (the session is ending), a list without a file name is saved under
    // a new "Untitled" name in the "Target" folder.
    bool SaveWithPrompt();
    // Offers to save a modified list, then asks for a list file to open and reads it. False, with
    // the list shown as it was, when cancelled or when the file could not be read (said, with the
    // system's reason).
    bool Open(QWidget* owner = nullptr);
    // Offers to save a modified list, then starts a new modified "Untitled" list. Its file is
    // "Untitled.tgl" in the "Target" folder or, when that exists, the first free "UntitledN.tgl".
    // Open and New offer no save of a list that holds nothing to keep: no entries, the title
    // "Untitled" and no file yet (a new list never used), which leaves no empty file behind.
    bool New();
    // At the main frame's close: offers to save a modified list and stores the path. A list
    // whose file cannot be written is offered a retry or another file, in a question that says
    // why the write failed (said once: not before it as well), or goes to a new file when nobody
    // can answer (KeepAfterFailedSave, DatabaseFile.h). A file that refuses the write (one the user
    // may not write) is offered, in place of a retry, a new file beside it ("Summer (1).tgl"),
    // which takes the list's saves for the rest of the run. False when the list could not be
    // saved although the user wanted it saved; the frame may stay open. A list whose file could
    // not be read, or refused it, keeps that file as its own wherever its changes went: the profile
    // names it.
    bool OnAppClose();
    // Saves the list to another file, which becomes its file; on failure the path stays.
    bool SaveTo(const std::string& path);
    void SetTitle(const std::string& title);

    // Iteration (loads the list, or starts a new one, on first use).
    bool GetFirst(std::string& name, int& type, bool& observed, int& day, int& month, int& year);
    bool GetNext(std::string& name, int& type, bool& observed, int& day, int& month, int& year);

    // Appends the object unless an entry of that type with that name (any case) exists; verbose
    // tells the user the outcome, notify marks the list modified and sends the change notice.
    bool Add(const std::string& name, int type, bool verbose, bool notify);
    bool AddObject(const std::string& name, int type, bool verbose, bool notify) {
        return Add(name, type, verbose, notify);
    }
    // Tells the user (warning) that the object is in the list already, under that name.
    void ShowAlreadyListed(const std::string& name) const;
    // Removes the first entry of that type with that name (any case).
    bool Remove(const std::string& name, int type, bool notify);
    // The first entry of that type whose name matches exactly becomes observed on that date.
    bool MarkObserved(const std::string& name, int type, int day, int month, int year, bool notify);
    bool MarkNotObserved(const std::string& name, int type, bool notify);
    // Marks the list modified, removes its position cache and sends the change notice.
    void MarkModified();
    // Removes the position cache (.tgc) of the list's file.
    void DeleteCache();
    // Merges another list file: mode 0 keeps the earlier of two observation dates, mode 1 the
    // later; an unobserved line never clears an observed entry.
    bool Merge(const std::string& path, int mode);

    const std::string& GetTitle() const { return m_Title; }
    const std::string& GetPath() const { return m_Path; }
    bool HasPath() const { return m_bHasPath; }
    bool HasList() const { return m_bHasList; }
    // At the start: the list the profile names is read now rather than at its first use, so that
    // a file that is there but cannot be read is said with the start's other words about the
    // user's files (a missing one still begins a new list at first use).
    void ReadAtStart();
    bool IsModified() const { return m_bModified; }
    // The list was to be read from its file, which was there but could not be read: the entries
    // are not the file's (nothing derived from them, such as the position cache, is the file's).
    bool FileNotRead() const;
    const std::vector<TargetListEntry>& GetEntries() const { return m_Entries; }

    // The data folder "Target", ending with '/'.
    static std::string TargetFolder();
    // A list path as a full path: relative paths are taken inside the "Target" folder.
    static std::string FullPath(const std::string& path);
    // The position cache belonging to a list path: the extension of its file name replaced by
    // "tgc" (".tgc" appended when the file name has none).
    static std::string CachePath(const std::string& path);
    // Parses one entry line; false when it is too short or lacks its five numbers.
    static bool ParseLine(std::string_view line, TargetListEntry& entry);
    // One entry line without its line end.
    static std::string FormatLine(const TargetListEntry& entry);
    // A whole list file: its title line and the entries of its lines that parse.
    static void ParseFile(const std::vector<uint8_t>& bytes, std::string& title,
                          std::vector<TargetListEntry>& entries);

private:
    // How a save of the list came out.
    enum class ListSave { Written, Declined, Failed };
    ListSave SaveList(bool reportErrors);
    // A save to a file that could not be read (load: how): to the new file beside it that the
    // user took, or asked for, never over the file.
    ListSave SaveBesideFileNotRead(const FileLoad& load, bool reportErrors);
    // The whole list as its file holds it.
    std::vector<uint8_t> FileBytes() const;
    // Writes the whole list to path, a file other than the one it was read from (no merge): the
    // list is then saved. A failure, or a save the system could not confirm, is said when
    // reportErrors.
    bool WriteWholeTo(const std::string& path, bool reportErrors);
    // The list read from its file (full path), as the load found it; watch was set before the read.
    void TakeFile(const std::string& full, std::vector<uint8_t> bytes, CFileRemovalWatch watch);
    // The list another copy wrote (title and entries), with this copy's changes since the file's
    // base contents applied, becomes the list. With mayBeMadeAgain the file may have been made again
    // since this copy saw base there (SharedFileMerge); words receives what the user is to hear.
    void MergeInto(std::string title, std::vector<TargetListEntry> entries, const std::vector<uint8_t>& base,
                   bool mayBeMadeAgain, SharedFileMergeWords& words);
    // The list as the end of the run saves it.
    EndOfRunSave EndOfRun();
    // No entries, the title "Untitled" and no file: a new list that was never used.
    bool IsUnusedNewList() const;
    // The first "Untitled.tgl", "Untitled1.tgl", ... not in the "Target" folder; empty when none.
    static std::string FreeUntitledName();
    // Saves a list without a file name while nobody can answer: under a new name of its own.
    bool SaveUnattended();
    int FindNoCase(const std::string& name, int type) const;
    int FindExact(const std::string& name, int type) const;
    void EnsureList();
    void Notify();

    CTargetListHost* m_Host = nullptr;
    std::string m_Path;
    std::string m_Title;
    bool m_bHasList = false;
    bool m_bModified = false;
    bool m_bHasPath = false;
    int m_Cursor = 0;
    std::vector<TargetListEntry> m_Entries;
    DatabaseFileBase m_Base;  // the list's file (full path) as last read or written
    // How the list's file was found when the list was last read from it: one that could not be
    // read is never written over by this run.
    FileLoad m_Load;
    // A write of the list that failed, held for the question that follows it.
    struct HeldFailure {
        std::string words;     // the failure, as a message says it
        bool refused = false;  // the file, or its folder, refused the write (a permission)
    };
    // While set (at the end of the run), a write of the list that fails is held here for the
    // question that follows it rather than said on its own.
    HeldFailure* m_HeldFailure = nullptr;
    // A file of the list that a save (or the load) could not read, or that refused the list at the
    // end of the run, and what became of the list.
    struct NotRead {
        std::string path;       // the file (full path); empty: none
        std::string keptIn;     // the new file beside it that the user took for the list
        bool declined = false;  // the user did not want the list in a new file
    } m_NotRead;
};
