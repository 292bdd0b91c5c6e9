// The history of a search box: the texts searched for, newest first, no text twice (letter case
// ignored), at most 100. The search toolbar's box and the deep-sky and star find dialogs' boxes
// keep one each, in a file of the per-user data folder ("SrchGen.dat", "SrchDSCat.dat",
// "SrchStar.dat").
//
// File: text, one entry a line, each followed by "\n" (a "\r" before it is taken as part of the
// line end; another "\r" becomes a blank), newest first. Lines are read whole, whatever their
// length; empty lines are skipped; a repeated entry keeps its first (newer) place; entries past
// the 100th are dropped. The file is
// replaced whole through a temporary file beside it, so a failed write keeps the old history.
// Entries are Windows-1252 bytes, as the user typed them.
//
// A history file that could not be read (a disk error, no file handles left, a permission) leaves
// the box empty; the user is told so, with the system's reason, where it was read, and the file is
// never written over: the names searched for meanwhile are kept for the run only.
//
// Two copies of the program on one profile each keep a history of their own and write it when
// they close: the one that writes second takes in what the other wrote (ListMerge.h), so neither
// copy's searches are lost. A history that cannot be written is not saved, without a word.
#pragma once

#include "FileLoad.h"

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

inline constexpr const char* kToolbarHistoryFile = "SrchGen.dat";
inline constexpr const char* kDeepSkyHistoryFile = "SrchDSCat.dat";
inline constexpr const char* kStarHistoryFile = "SrchStar.dat";

class CSearchHistory {
public:
    static constexpr size_t kMaxEntries = 100;

    // The history rule: an empty text is ignored; an entry equal to it without regard to letter
    // case is removed; the text goes to the top in its new spelling; the oldest entries beyond
    // 100 fall off.
    void Add(const std::string& text);
    // The index of the entry equal to the text without regard to letter case, or -1.
    int Find(const std::string& text) const;
    const std::vector<std::string>& Entries() const { return m_Entries; }
    void Clear() { m_Entries.clear(); }

    // Reads the history from a file; a missing or unreadable file leaves it empty (false).
    bool Load(const std::string& path);
    // How the last load found its file: read, missing, or not readable with the system's reason.
    const FileLoad& LastLoad() const { return m_Load; }
    // Says that the last load could not read its file, and why; nothing for a file that was read
    // or is not there.
    void ReportNotRead() const;
    // Writes the history to a file; false, the old file untouched, when it cannot be written, and
    // false, with nothing written, when it is the file the last load could not read. What another
    // copy of the program saved to the file since this history read it is merged in first (its
    // names kept, this history's on top), and the history holds the merged list after the save.
    bool Save(const std::string& path);
    // The per-user file of that name (kToolbarHistoryFile ...).
    static std::string FilePath(const char* name);

    // The file's bytes to entries and back.
    static std::vector<std::string> Parse(std::string_view bytes);
    std::string Serialise() const;

    // Letter case folded the way the box's search ignores it: ASCII and the Windows-1252 letters.
    static std::string FoldCase(std::string text);

private:
    std::vector<std::string> m_Entries;
    FileLoad m_Load;
};
