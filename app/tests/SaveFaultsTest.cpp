// Every save of the user's work against a disk that fails at one call: the observing log, the
// notes, a target list, the settings file, a chart's and a world map's map settings files and the
// settings tools' backups. Each save runs once with nothing failing, to count the file calls it
// makes (open, read, stat, write, fsync, close, rename, link, unlink, the folder's open and sync,
// the locks), then once for every one of those calls in turn, failing with no space, permission
// denied, an I/O error and no file handles left. The saves that take in another copy's changes run
// a second time with such a change waiting in the file, so that the read before the merge is among
// the calls that fail. After each failure:
//   - the file on disk is the old one or the new one, whole, with the mode it had (or, where the
//     file system could not give the new file that mode, never more open than it was);
//   - a save that says it is done left the new file; one that failed kept the work in memory and
//     told the user why, in the system's words;
//   - another copy's change in the file is still there;
//   - no temporary file is left beside the file;
//   - the next save, with the disk well again, writes the work once: nothing added twice, nothing
//     dropped, in the file and in memory.
// Every problem found is listed with the call that failed, so that one run names all of them.
#include "ChartTestFixture.h"
#include "DialogSupport.h"
#include "FileCallFaults.h"
#include "Format.h"
#include "MapAnnotation.h"
#include "ObjectNotes.h"
#include "ObservingLog.h"
#include "Profile.h"
#include "ProfileFileText.h"
#include "SettingsCopy.h"
#include "SettingsLists.h"
#include "SettingsReset.h"
#include "TargetList.h"
#include "WorldChildFrame.h"
#include "WorldDoc.h"
#include "WorldView.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

// What one save needs for the run over every call. The hooks run in this order for each fault:
// prepare, otherCopy (in the run with another copy), save (with the fault), disk, held, stray
// files; then save again and once.
struct SaveUnderTest {
    std::string name;
    std::string root;  // the folder whose calls are counted and failed
    // The file saved: its mode must be the one it had, whatever failed (a file only the user may
    // read stays so).
    std::string file;
    // The old file on disk and in memory, with the change not yet saved.
    std::function<void()> prepare;
    // Another copy of the program saves a change of its own to the file after this one read it;
    // unset for saves that take in no other copy's changes. While otherWaiting is set, disk and
    // once expect that change in the file, in the old version and in the new one alike.
    std::function<void()> otherCopy;
    bool otherWaiting = false;
    // One save as the program runs it; true when it says the work is saved.
    std::function<bool()> save;
    // "old", "new", or what is wrong with the file.
    std::function<std::string()> disk;
    // The unsaved change is still in memory (asked after a failed save).
    std::function<bool()> held;
    // After the second save: empty when the work is in the file and in memory exactly once, else
    // what is wrong.
    std::function<std::string()> once;
    // The names the folder may hold after a save, and a test of names that may stay as well.
    std::set<std::string> files;
    std::function<bool(const std::string& name)> mayStay;
};

// What a save left under its root that it should not have.
std::vector<std::string> StrayFiles(const SaveUnderTest& save) {
    std::vector<std::string> stray;
    std::error_code ec;
    for (auto it = fs::recursive_directory_iterator(save.root, ec);
         !ec && it != fs::recursive_directory_iterator(); it.increment(ec)) {
        const std::string name = fs::relative(it->path(), save.root).string();
        if (it->is_directory()) continue;
        if (save.files.count(name) || (save.mayStay && save.mayStay(name))) continue;
        stray.push_back(name);
    }
    return stray;
}

bool ToldWhy(const CMessageRecorder& messages, int error) {
    const std::string reason = ErrorText(error);
    for (const std::string& text : messages.Texts()) {
        // The system's words, as they stand or as the middle of a sentence.
        std::string lowered = reason;
        lowered[0] = static_cast<char>(std::tolower(static_cast<unsigned char>(lowered[0])));
        if (text.find(reason) != std::string::npos || text.find(lowered) != std::string::npos) return true;
    }
    return false;
}

struct FaultKind {
    int error;
    const char* name;
};
constexpr FaultKind kFaults[] = {
    {ENOSPC, "no space"}, {EACCES, "permission denied"}, {EIO, "I/O error"}, {EMFILE, "no file handles"}};

// The mode the saved file is given before each save: one that no new file gets by itself.
constexpr mode_t kFileMode = 0640;

mode_t ModeOf(const std::string& path) {
    struct stat st {};
    return ::stat(path.c_str(), &st) == 0 ? st.st_mode & 07777 : 0;
}

// The old file and the unsaved change, with the file in kFileMode and, in the run with another
// copy, that copy's change in the file.
void Prepare(SaveUnderTest& save) {
    save.prepare();
    if (::testing::Test::HasFatalFailure()) return;
    if (save.otherWaiting) save.otherCopy();
    if (!save.file.empty()) ::chmod(save.file.c_str(), kFileMode);
}

// Runs the save once for every call it makes and every kind of fault; the problems found, one line
// each. calls receives how many calls the save makes.
std::vector<std::string> FailEveryCall(SaveUnderTest& save, CMessageRecorder& messages, int& calls,
                                       std::string& listing) {
    std::vector<std::string> problems;
    CFileCallFaults faults(save.root);
    const std::string run = save.otherWaiting ? " (another copy's change waiting)" : "";

    Prepare(save);
    if (::testing::Test::HasFatalFailure()) return problems;
    faults.FailCall(0, 0);
    if (!save.save()) problems.push_back("the save fails with nothing failing" + run);
    calls = faults.Calls();
    const std::string clean = faults.Listing();
    listing = clean;
    if (save.disk() != "new") problems.push_back("the save with nothing failing leaves " + save.disk() + run);

    for (int n = 1; n <= calls; ++n) {
        for (const FaultKind& fault : kFaults) {
            faults.FailCall(0, 0);
            Prepare(save);
            if (::testing::Test::HasFatalFailure()) return problems;
            messages.Clear();
            faults.FailCall(n, fault.error);
            const bool saved = save.save();
            const std::string failedCall = faults.FailedCall();
            faults.FailCall(0, 0);
            const std::string where = StrFormat("%s%s, call %d (%s) fails with %s: ", save.name.c_str(),
                                                run.c_str(), n, failedCall.c_str(), fault.name);
            const std::string disk = save.disk();
            if (disk != "old" && disk != "new") problems.push_back(where + "the file on disk is " + disk);
            // A file system that cannot give the new file the old one's mode leaves it as it was
            // made, for the user alone: never more open than the old file.
            const bool modeRefused = failedCall.rfind("fchmod ", 0) == 0 && disk == "new";
            if (!save.file.empty() && modeRefused && (ModeOf(save.file) & ~kFileMode) != 0)
                problems.push_back(where + StrFormat("the file's mode is %o, more open than %o",
                                                     ModeOf(save.file), static_cast<unsigned>(kFileMode)));
            else if (!save.file.empty() && !modeRefused && ModeOf(save.file) != kFileMode)
                problems.push_back(where + StrFormat("the file's mode is %o, not %o", ModeOf(save.file),
                                                     static_cast<unsigned>(kFileMode)));
            if (saved && disk != "new")
                problems.push_back(where + "the save says it is done but the file is " + disk);
            if (!saved && !save.held())
                problems.push_back(where + "the save failed and the change is gone from memory");
            if (!saved && !ToldWhy(messages, fault.error)) {
                std::string said;
                for (const std::string& text : messages.Texts())
                    said += " [" + text + "]";
                problems.push_back(where + "the save failed without the system's reason (\"" +
                                   ErrorText(fault.error) +
                                   "\"); said:" + (said.empty() ? " nothing" : said));
            }
            for (const std::string& name : StrayFiles(save))
                problems.push_back(where + "left " + name);

            messages.Clear();
            const bool again = save.save();
            if (!again) {
                std::string said;
                for (const std::string& text : messages.Texts())
                    said += " [" + text + "]";
                problems.push_back(where + "the next save, with nothing failing, fails too; said:" + said);
            } else if (const std::string wrong = save.once(); !wrong.empty()) {
                problems.push_back(where + "after the next save " + wrong);
            }
            for (const std::string& name : StrayFiles(save))
                problems.push_back(where + "after the next save, left " + name);
        }
    }
    if (calls == 0) problems.push_back("the save made no file call under " + save.root + ":\n" + clean);
    return problems;
}

// The whole run over every call, and for a save that takes in another copy's changes the run
// again with such a change waiting: no problem found, and the save makes file calls at all.
void ExpectEveryFaultKeepsTheWork(SaveUnderTest& save, CMessageRecorder& messages) {
    for (const bool other : {false, true}) {
        if (other && !save.otherCopy) break;
        save.otherWaiting = other;
        int calls = 0;
        std::string listing;
        const std::vector<std::string> problems = FailEveryCall(save, messages, calls, listing);
        save.otherWaiting = false;
        EXPECT_GT(calls, 0);
        std::string lines;
        for (const std::string& line : problems)
            lines += "  " + line + "\n";
        // The calls and the count, for the record of what the run covers.
        std::printf("[ calls    ] %s%s: %d calls, %zu problems\n%s", save.name.c_str(),
                    other ? " with another copy's change waiting" : "", calls, problems.size(),
                    listing.c_str());
        EXPECT_TRUE(problems.empty()) << save.name << (other ? " with another copy's change waiting" : "")
                                      << ": " << problems.size() << " problems over " << calls << " calls:\n"
                                      << lines;
    }
}

size_t Occurrences(const std::string& text, const std::string& part) {
    size_t count = 0;
    for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1))
        ++count;
    return count;
}

std::string FileText(const std::string& path) {
    std::vector<uint8_t> bytes;
    if (!ReadWholeFile(path, bytes)) return std::string();
    return std::string(bytes.begin(), bytes.end());
}

// A database's lock file that nobody holds: left where a failing disk would not let it be made
// whole or removed, it holds nothing, and the next save takes it over.
bool UnheldLockFile(const std::string& folder, const std::string& name) {
    if (name.size() < 5 || name.compare(name.size() - 5, 5, ".lock") != 0) return false;
    const int fd = ::open((folder + "/" + name).c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return false;
    const bool free = ::flock(fd, LOCK_EX | LOCK_NB) == 0;
    ::close(fd);
    return free;
}

void EmptyFolder(const std::string& folder) {
    std::error_code ec;
    fs::remove_all(folder, ec);
    fs::create_directories(folder);
}

// ---- The two databases and the target list ----

ObservationRecord Observation(const std::string& name) {
    ObservationRecord record;
    record.SetName(name);
    record.type = 1;
    return record;
}

int CountObservations(const CObservingLog& log, const std::string& name) {
    int count = 0;
    for (const ObservationRecord& record : log.GetObservations().records)
        count += name == record.name;
    return count;
}

class DatabaseSaveFaults : public ::testing::Test {
protected:
    void SetUp() override { root = fs::canonical(MakeScratchFolder("faults")).string(); }
    CMessageRecorder messages;
    std::string root;
};

// The observing log at root/Log.cdb; with linked, that is a relative link to real/Log.cdb, as a
// profile's log kept in a folder of the user's own is reached.
void ExpectEveryLogFaultKeepsTheWork(const std::string& root, bool linked, CMessageRecorder& messages) {
    const std::string path = root + "/Log.cdb";
    const std::string file = linked ? root + "/real/Log.cdb" : path;
    std::unique_ptr<CObservingLog> log;
    SaveUnderTest save;
    save.name = linked ? "observing log through a link" : "observing log";
    save.root = root;
    save.file = file;
    save.files = {"Log.cdb"};
    if (linked) save.files.insert("real/Log.cdb");
    save.mayStay = [&](const std::string& name) { return UnheldLockFile(root, name); };
    save.prepare = [&] {
        EmptyFolder(root);
        if (linked) {
            fs::create_directory(root + "/real");
            fs::create_symlink("real/Log.cdb", path);
        }
        CObservingLog first;
        first.SetPath(file);
        ObservationRecord m31 = Observation("M 31");
        first.AddObservation(m31);
        ASSERT_TRUE(first.Save());
        log = std::make_unique<CObservingLog>();
        log->SetPath(path);
        ASSERT_TRUE(log->Load());
        ObservationRecord m42 = Observation("M 42");
        log->AddObservation(m42);
    };
    // The second copy logs NGC 7000 after this one read the file.
    save.otherCopy = [&] {
        CObservingLog other;
        other.SetPath(path);
        ASSERT_TRUE(other.Load());
        ObservationRecord ngc7000 = Observation("NGC 7000");
        other.AddObservation(ngc7000);
        ASSERT_TRUE(other.Save());
    };
    save.save = [&] { return log->SaveIfModified(false); };
    const auto state = [&](const CObservingLog& onDisk) -> std::string {
        const int m31 = CountObservations(onDisk, "M 31"), m42 = CountObservations(onDisk, "M 42");
        const int other = CountObservations(onDisk, "NGC 7000"), theirs = save.otherWaiting ? 1 : 0;
        if (m31 == 1 && m42 == 0 && other == theirs && onDisk.GetObservationCount() == 1 + theirs)
            return "old";
        if (m31 == 1 && m42 == 1 && other == theirs && onDisk.GetObservationCount() == 2 + theirs)
            return "new";
        return StrFormat("a log of %d observations (M 31 %d times, M 42 %d times, NGC 7000 %d times)",
                         onDisk.GetObservationCount(), m31, m42, other);
    };
    save.disk = [&]() -> std::string {
        CObservingLog onDisk;
        onDisk.SetPath(path);
        if (!onDisk.Load()) return "unreadable";
        return state(onDisk);
    };
    save.held = [&] { return CountObservations(*log, "M 42") == 1 && log->IsModified(); };
    save.once = [&]() -> std::string {
        if (save.disk() != "new") return "the file is " + save.disk();
        if (state(*log) != "new") return "the log in memory is " + state(*log);
        if (linked && !fs::is_symlink(path)) return "the link was replaced by a file";
        return std::string();
    };
    ExpectEveryFaultKeepsTheWork(save, messages);
}

TEST_F(DatabaseSaveFaults, TheObservingLogKeepsEveryObservationOnce) {
    ExpectEveryLogFaultKeepsTheWork(root, false, messages);
}

// Through a link the save also reads the link and resolves the folder of the file it names: each
// of those calls fails in turn too.
TEST_F(DatabaseSaveFaults, TheObservingLogReachedThroughALinkKeepsEveryObservationOnce) {
    ExpectEveryLogFaultKeepsTheWork(root, true, messages);
}

TEST_F(DatabaseSaveFaults, TheNotesKeepEveryNoteOnce) {
    const std::string path = root + "/Notes.cdb";
    std::unique_ptr<CObjectNotes> notes;
    const auto count = [](const CObjectNotes& n, const std::string& name) {
        return n.FindNote(name, 6) >= 0 ? 1 : 0;
    };
    SaveUnderTest save;
    save.name = "notes";
    save.root = root;
    save.file = path;
    save.files = {"Notes.cdb"};
    save.mayStay = [&](const std::string& name) { return UnheldLockFile(root, name); };
    save.prepare = [&] {
        EmptyFolder(root);
        ASSERT_TRUE(SaveFileAtomically(path, CObjectNotes().SaveToBytes()));
        CObjectNotes first;
        first.SetPath(path);
        ASSERT_TRUE(first.Load());
        ASSERT_TRUE(first.AddNote("M 31", 6, "Dust lanes"));
        ASSERT_TRUE(first.Save());
        notes = std::make_unique<CObjectNotes>();
        notes->SetPath(path);
        ASSERT_TRUE(notes->Load());
        ASSERT_TRUE(notes->AddNote("M 42", 6, "Trapezium in 4 stars"));
    };
    save.otherCopy = [&] {
        CObjectNotes other;
        other.SetPath(path);
        ASSERT_TRUE(other.Load());
        ASSERT_TRUE(other.AddNote("NGC 7000", 6, "Gulf of Mexico with the OIII filter"));
        ASSERT_TRUE(other.Save());
    };
    save.save = [&] { return notes->SaveIfModified(false); };
    const auto state = [&](const CObjectNotes& n) -> std::string {
        const int theirs = save.otherWaiting ? 1 : 0;
        if (count(n, "M 31") && count(n, "NGC 7000") == theirs) {
            if (n.GetNoteCount() == 1 + theirs && !count(n, "M 42")) return "old";
            if (n.GetNoteCount() == 2 + theirs && count(n, "M 42")) return "new";
        }
        return StrFormat("%d notes (M 42 %d, NGC 7000 %d)", n.GetNoteCount(), count(n, "M 42"),
                         count(n, "NGC 7000"));
    };
    save.disk = [&]() -> std::string {
        CObjectNotes onDisk;
        onDisk.SetPath(path);
        if (!onDisk.Load()) return "unreadable";
        return state(onDisk);
    };
    save.held = [&] { return count(*notes, "M 42") == 1 && notes->IsModified(); };
    save.once = [&]() -> std::string {
        if (save.disk() != "new") return "the file is " + save.disk();
        if (state(*notes) != "new") return "memory holds " + state(*notes);
        return std::string();
    };
    ExpectEveryFaultKeepsTheWork(save, messages);
}

TEST_F(DatabaseSaveFaults, ATargetListKeepsEveryTargetOnce) {
    const std::string path = root + "/Spring.tgl";
    std::unique_ptr<CTargetList> list;
    SaveUnderTest save;
    save.name = "target list";
    save.root = root;
    save.file = path;
    save.files = {"Spring.tgl"};
    // The list's own position cache may be made beside it.
    save.mayStay = [&](const std::string& name) {
        return name == "Spring.tgc" || UnheldLockFile(root, name);
    };
    save.prepare = [&] {
        EmptyFolder(root);
        list = std::make_unique<CTargetList>();
        ASSERT_TRUE(list->Add("M 31", 1, false, false));
        ASSERT_TRUE(list->SaveTo(path));
        ASSERT_TRUE(list->Add("M 42", 6, false, false));
    };
    // The second copy's list: the file's M 31 and its own NGC 7000, as it writes it.
    save.otherCopy = [&] {
        CTargetList other;
        ASSERT_TRUE(other.Add("M 31", 1, false, false));
        ASSERT_TRUE(other.Add("NGC 7000", 6, false, false));
        ASSERT_TRUE(other.SaveTo(path));
    };
    save.save = [&] { return list->Save(true); };
    save.disk = [&]() -> std::string {
        const std::string text = FileText(path);
        const size_t m31 = Occurrences(text, "M 31"), m42 = Occurrences(text, "M 42");
        const size_t other = Occurrences(text, "NGC 7000"), theirs = save.otherWaiting ? 1 : 0;
        if (m31 == 1 && m42 == 0 && other == theirs) return "old";
        if (m31 == 1 && m42 == 1 && other == theirs) return "new";
        return "\"" + text + "\"";
    };
    const auto entries = [&](const std::string& wanted) {
        std::string name;
        int type = 0, day = 0, month = 0, year = 0;
        bool observed = false;
        int found = 0;
        for (bool more = list->GetFirst(name, type, observed, day, month, year); more;
             more = list->GetNext(name, type, observed, day, month, year))
            found += name == wanted;
        return found;
    };
    save.held = [&] { return entries("M 42") == 1; };
    save.once = [&]() -> std::string {
        if (save.disk() != "new") return "the file is " + save.disk();
        if (entries("M 42") != 1) return "the list in memory lost M 42 or holds it twice";
        if (entries("NGC 7000") != (save.otherWaiting ? 1 : 0))
            return "the list in memory does not hold the other copy's NGC 7000 once";
        return std::string();
    };
    ExpectEveryFaultKeepsTheWork(save, messages);
}

// ---- The settings file and the settings tools ----

// The values of an INI file as text, "Section/key" -> value; a line that is not a value or a
// section header makes the file unreadable (empty map, false).
bool IniValues(const std::string& text, std::map<std::string, std::string>& values) {
    values.clear();
    std::string section;
    size_t start = 0;
    while (start < text.size()) {
        size_t end = text.find('\n', start);
        if (end == std::string::npos) end = text.size();
        std::string line = text.substr(start, end - start);
        start = end + 1;
        if (!line.empty() && line.back() == '\r') line.pop_back();
        if (line.empty()) continue;
        if (line.front() == '[' && line.back() == ']') {
            section = line.substr(1, line.size() - 2);
            continue;
        }
        const size_t equals = line.find('=');
        if (equals == std::string::npos) return false;
        values[section + "/" + line.substr(0, equals)] = line.substr(equals + 1);
    }
    return true;
}

// A settings tool's backup of the file name: whole, as a run of the tool found the file (the old
// file, or the one that an earlier run, which went through in spite of its fault, left).
bool WholeBackup(const std::string& folder, const std::string& file, const std::string& name,
                 const std::vector<std::string>& versions) {
    if (file.rfind(name + ".bak", 0) != 0) return false;
    const std::string text = FileText(folder + "/" + file);
    return !text.empty() && std::find(versions.begin(), versions.end(), text) != versions.end();
}

constexpr int kFillerValues = 40;

// A section of forty values, as a settings file holds it.
std::string FillerSection() {
    std::string text = "[Filler]\n";
    for (int i = 0; i < kFillerValues; ++i)
        text += StrFormat("Value%02d=%d\n", i, 1000 + i);
    return text;
}

// The settings file as it must be: every filler value and the value under test, or what is wrong.
// otherKey, when given, is another copy's value that must be there as "1".
std::string SettingsFileState(const std::string& path, const std::string& key, const std::string& oldValue,
                              const std::string& newValue, const std::string& otherKey = {}) {
    std::map<std::string, std::string> values;
    const std::string text = FileText(path);
    if (text.empty()) return "empty or missing";
    if (!IniValues(text, values)) return "not a settings file";
    for (int i = 0; i < kFillerValues; ++i)
        if (values[StrFormat("Filler/Value%02d", i)] != StrFormat("%d", 1000 + i))
            return StrFormat("missing Filler/Value%02d", i);
    if (!otherKey.empty() && values[otherKey] != "1") return "without the other copy's " + otherKey;
    if (values[key] == oldValue) return "old";
    if (values[key] == newValue) return "new";
    return key + " = \"" + values[key] + "\"";
}

class SettingsSaveFaults : public ::testing::Test {
protected:
    void SetUp() override {
        folder = fs::path(AppProfile().FilePath()).parent_path().string();
        fs::create_directories(folder);
        folder = fs::canonical(folder).string();
    }
    CMessageRecorder messages;
    std::string folder;
};

// The settings file; with linked, a relative link to dotfiles/<name> beside it, as a user who keeps
// the settings with other files of theirs has it.
void ExpectEverySettingsFaultKeepsTheValues(const std::string& folder, bool linked,
                                            CMessageRecorder& messages) {
    const std::string path = AppProfile().FilePath();
    const std::string name = fs::path(path).filename().string();
    const std::string target = linked ? folder + "/dotfiles/" + name : path;
    SaveUnderTest save;
    save.name = linked ? "settings through a link" : "settings";
    save.root = folder;
    save.file = target;
    save.files = {name};
    if (linked) save.files.insert("dotfiles/" + name);
    save.mayStay = [&](const std::string& file) { return UnheldLockFile(folder, file); };
    save.prepare = [&] {
        AppProfile().DeleteAll();
        std::error_code ec;
        fs::remove_all(folder + "/dotfiles", ec);
        for (int i = 0; i < kFillerValues; ++i)
            WriteProfileInt("Filler", StrFormat("Value%02d", i), 1000 + i);
        WriteProfileString("ObsLog", "ObserverName", "Caroline");
        ASSERT_TRUE(AppProfile().Sync());
        if (linked) {
            fs::create_directory(folder + "/dotfiles");
            fs::rename(path, target);
            fs::create_symlink("dotfiles/" + name, path);
        }
        WriteProfileString("ObsLog", "ObserverName", "William");
    };
    // Another copy of the program saved a setting of its own meanwhile.
    save.otherCopy = [&] {
        ASSERT_TRUE(SaveFileAtomically(path, FileText(path) + "[Telescope]\nTracking=1\n"));
    };
    save.save = [&] { return CommitSettings(); };
    save.disk = [&] {
        return SettingsFileState(path, "ObsLog/ObserverName", "Caroline", "William",
                                 save.otherWaiting ? "Telescope/Tracking" : "");
    };
    save.held = [&] { return GetProfileString("ObsLog", "ObserverName") == "William"; };
    save.once = [&]() -> std::string {
        const std::string state = save.disk();
        if (state != "new") return "the file is " + state;
        if (linked && !fs::is_symlink(path)) return "the link was replaced by a file";
        return std::string();
    };
    ExpectEveryFaultKeepsTheWork(save, messages);
    AppProfile().DeleteAll();
    std::error_code ec;
    fs::remove_all(folder + "/dotfiles", ec);
}

TEST_F(SettingsSaveFaults, TheSettingsFileKeepsEveryValue) {
    ExpectEverySettingsFaultKeepsTheValues(folder, false, messages);
}

// Through a link the save also reads the link and resolves the folder of the file it names: each
// of those calls fails in turn too.
TEST_F(SettingsSaveFaults, TheSettingsFileReachedThroughALinkKeepsEveryValue) {
    ExpectEverySettingsFaultKeepsTheValues(folder, true, messages);
}

// Cleanslate's reset of an older version's settings: its backup, then the file.
TEST_F(SettingsSaveFaults, ASettingsResetKeepsTheFileOrItsBackup) {
    const std::string path = ProfileFilePath(VersionProfileName(9));
    const std::string name = fs::path(path).filename().string();
    std::string oldText = FillerSection();
    oldText += "[Stars]\nMagLimit=750\n";
    SaveUnderTest save;
    save.name = "settings reset";
    save.root = folder;
    save.file = path;
    save.files = {name};
    // A backup is the file as a reset found it, whole: the old one, or after a reset that went
    // through in spite of the fault, the reset one.
    std::string newText;
    save.mayStay = [&](const std::string& file) {
        return UnheldLockFile(folder, file) || WholeBackup(folder, file, name, {oldText, newText});
    };
    save.prepare = [&] {
        EmptyFolder(folder);
        ASSERT_TRUE(SaveFileAtomically(path, std::string_view(oldText)));
    };
    save.save = [&] {
        const bool reset = ResetVersionSettings(9);
        if (reset && newText.empty()) newText = FileText(path);
        return reset;
    };
    save.disk = [&]() -> std::string {
        const std::string text = FileText(path);
        if (text == oldText) return "old";
        // The reset keeps the filler and removes the stars' section.
        if (text.find("MagLimit") == std::string::npos && Occurrences(text, "Value") == kFillerValues)
            return "new";
        return "\"" + text.substr(0, 80) + "...\"";
    };
    save.held = [] { return true; };  // the tool holds nothing: the file is as it was
    save.once = [&]() -> std::string {
        const std::string state = save.disk();
        return state == "new" ? std::string() : "the file is " + state;
    };
    ExpectEveryFaultKeepsTheWork(save, messages);
}

// Prefcarry's copy of an older version's settings into version 10: its backup, then the file.
TEST_F(SettingsSaveFaults, ASettingsCopyKeepsTheFileOrItsBackup) {
    const std::string source = ProfileFilePath(VersionProfileName(8));
    const std::string target = ProfileFilePath(VersionProfileName(10));
    const std::string name = fs::path(target).filename().string();
    const std::string sourceName = fs::path(source).filename().string();
    std::string oldText = FillerSection();
    oldText += "[Stars]\nMagLimit=600\n";
    const std::string sourceText = "[Stars]\nMagLimit=725\n";
    SaveUnderTest save;
    save.name = "settings copy";
    save.root = folder;
    save.file = target;
    save.files = {name, sourceName};
    std::string newText;
    save.mayStay = [&](const std::string& file) {
        return UnheldLockFile(folder, file) || WholeBackup(folder, file, name, {oldText, newText});
    };
    save.prepare = [&] {
        EmptyFolder(folder);
        ASSERT_TRUE(SaveFileAtomically(source, std::string_view(sourceText)));
        ASSERT_TRUE(SaveFileAtomically(target, std::string_view(oldText)));
    };
    save.save = [&] {
        std::string backup;
        const bool copied = CopyOlderSettings(8, backup);
        if (copied && newText.empty()) newText = FileText(target);
        return copied;
    };
    save.disk = [&] { return SettingsFileState(target, "Stars/MagLimit", "600", "725"); };
    save.held = [] { return true; };
    save.once = [&]() -> std::string {
        const std::string state = save.disk();
        return state == "new" ? std::string() : "the file is " + state;
    };
    ExpectEveryFaultKeepsTheWork(save, messages);
}

// ---- A chart's map settings file ----

class ChartSaveFaults : public ChartFixtureTest {};

TEST_F(ChartSaveFaults, AChartFileKeepsItsMarks) {
    CMapChildFrame* chart = NewChart();
    ASSERT_NE(chart, nullptr);
    CMapView& view = chart->View();
    const std::string root = fs::canonical(folder).string();
    const std::string path = root + "/Orion.cvp";
    std::vector<uint8_t> oldBytes, newBytes;
    CAnnotationList& marks = view.GetDocument().m_Annotations;
    SaveUnderTest save;
    save.name = "chart file";
    save.root = root;
    save.file = path;
    save.files = {"Orion.cvp"};
    save.prepare = [&] {
        EmptyFolder(root);
        marks.RemoveAll();
        view.GetDocument().SetPathName(path);
        ASSERT_TRUE(view.SaveMapFile(0));
        ASSERT_TRUE(ReadWholeFile(path, oldBytes));
        MapAnnotation text;
        text.Text = "Trapezium";
        text.RA = 1.4632;
        text.Dec = -0.0942;
        marks.AddText(text);
    };
    save.save = [&] {
        const bool saved = view.SaveMapFile(0);
        if (saved && newBytes.empty()) ReadWholeFile(path, newBytes);
        return saved;
    };
    save.disk = [&]() -> std::string {
        std::vector<uint8_t> bytes;
        if (!ReadWholeFile(path, bytes)) return "missing";
        if (bytes == oldBytes) return "old";
        if (bytes == newBytes || newBytes.empty()) return "new";
        return StrFormat("%zu bytes of neither version", bytes.size());
    };
    save.held = [&] { return marks.Count() == 1; };
    save.once = [&]() -> std::string {
        if (save.disk() != "new") return "the file is " + save.disk();
        return marks.Count() == 1 ? std::string() : StrFormat("the chart holds %d marks", marks.Count());
    };
    ExpectEveryFaultKeepsTheWork(save, messages);
}

TEST_F(ChartSaveFaults, AWorldMapFileKeepsItsMarks) {
    app->NewWorldMap(' ', 0.0);
    auto* frame = qobject_cast<CWorldChildFrame*>(Frame()->ActiveChild());
    ASSERT_NE(frame, nullptr);
    CWorldView& view = frame->View();
    CWorldDoc& doc = view.GetDocument();
    const std::string root = fs::canonical(folder).string();
    const std::string path = root + "/Eclipse 2026.cvp";
    std::vector<uint8_t> oldBytes, newBytes;
    LogFont font;
    font.faceName = "DejaVu Sans";
    SaveUnderTest save;
    save.name = "world map file";
    save.root = root;
    save.file = path;
    save.files = {"Eclipse 2026.cvp"};
    save.prepare = [&] {
        EmptyFolder(root);
        doc.m_Annotations.RemoveAll();
        doc.SetPathName(path);
        ASSERT_TRUE(view.SaveFile());
        ASSERT_TRUE(ReadWholeFile(path, oldBytes));
        doc.m_Annotations.AddText(0, 0, 0.0656, 0.7348, "Totality at Burgos", font, 0, -120, 1440, 720, false,
                                  true, 6, 0, 0, 0, 0);
        doc.m_Modified = true;
    };
    save.save = [&] {
        const bool saved = view.SaveFile();
        if (saved && newBytes.empty()) ReadWholeFile(path, newBytes);
        return saved;
    };
    save.disk = [&]() -> std::string {
        std::vector<uint8_t> bytes;
        if (!ReadWholeFile(path, bytes)) return "missing";
        if (bytes == oldBytes) return "old";
        if (bytes == newBytes || newBytes.empty()) return "new";
        return StrFormat("%zu bytes of neither version", bytes.size());
    };
    save.held = [&] { return doc.m_Annotations.Count() == 1 && doc.m_Modified; };
    save.once = [&]() -> std::string {
        if (save.disk() != "new") return "the file is " + save.disk();
        return doc.m_Annotations.Count() == 1
                   ? std::string()
                   : StrFormat("the map holds %d marks", doc.m_Annotations.Count());
    };
    ExpectEveryFaultKeepsTheWork(save, messages);
}

}  // namespace
