// Test support: a disk that fails on cue. A test program that links this file stands between the
// whole process (the program's own code, the settings class, the C++ library) and the C library's
// file calls: its own definitions of open, read, stat, write, fsync, rename, link, unlink, the
// record locks and the rest come first in the symbol search and hand each call on. While a
// CFileCallFaults lives, every such call on a file or folder under its root is counted, and the one
// chosen fails with the error chosen (no space, permission denied, an I/O error), as a full disk, a
// folder made read-only, a failing drive or a process out of file handles would fail it; the calls
// before and after it go through.
//
// The looks at a file count as much as the writes: a save that cannot read the file it is about to
// replace (to take in another copy's changes) must not take the failure for "nothing changed".
//
// A save is tried once with nothing failing, to count its calls, then once for every call in turn:
// the test checks what each failure left on the disk and in memory.
//
// The type of file system that statfs reports can be set for the root (ReportFileSystem): a
// folder on a disk of another computer, mounted over the network, is watched otherwise.
//
// The calls that set file watches stand apart (kinds "inotify_init", for inotify_init and
// inotify_init1, and "inotify_add_watch", on the folder watched): they are not numbered for
// FailCall nor listed by Made, so that a save counted once and then failed call by call makes the
// same calls each time, whether or not the process's watches were set already. FailEvery fails them
// as the kernel refuses them when the user's limits are reached (EMFILE for instances, ENOSPC for
// watches), and WatchCalls counts them.
//
// Calls made by the C library inside itself (the open inside fopen, stdio's own reads and writes,
// mkstemp's open) do not pass through here; fopen, the stream reads (fread, fgets, getc, getline)
// and mkstemp and its kin are stood between as a whole instead, and so are realpath (which reads
// links inside itself) and opendir (which opens its folder inside itself): a folder's reads are
// counted as "readdir" on that folder. The C++ library's file streams
// open through fopen and read through read, so they are counted too.
#pragma once

#include <string>
#include <vector>

// One call counted: its kind ("open", "read", "stat", "access", "write", "fsync", "close",
// "rename", "link", "unlink", "mkdir", "lock", "ftruncate", "fchmod", "readlink", "realpath",
// "opendir", "readdir"), the file or folder it was
// made on (for a rename or a link, the new name, and from: the name it had), and whether it was
// made to fail.
struct FileCall {
    std::string call;
    std::string path;
    std::string from;
    bool failed = false;
};

class CFileCallFaults {
public:
    // Counts the calls on files under root (an absolute folder) while it lives.
    explicit CFileCallFaults(std::string root);
    ~CFileCallFaults();
    CFileCallFaults(const CFileCallFaults&) = delete;
    CFileCallFaults& operator=(const CFileCallFaults&) = delete;

    // From now on, the n-th counted call (1 = the next one) fails with error (errno); 0: none.
    // Counting starts again from here.
    void FailCall(int n, int error);
    // The calls counted since the last FailCall (or since this object was made).
    int Calls() const;
    // Whether the chosen call has failed yet.
    bool Failed() const;
    // From now on every call of kind call on path (empty: on any file under the root) fails with
    // error, as a file system without hard links fails every link, or a folder that cannot be
    // synced every sync of it; until StopFailing.
    void FailEvery(const std::string& call, const std::string& path, int error);
    // From now on every call that may make a file under the root fails with error: an open that
    // creates (O_CREAT, O_TMPFILE), creat, mkstemp and its kin, fopen to write or append; as a
    // folder made read-only refuses every new file in it, while the files there can still be read.
    // Counted as the calls they are ("open"); until StopFailing.
    void FailNewFiles(int error);
    void StopFailing();
    // From now on statfs reports the file system type (a magic number of linux/magic.h, such as
    // NFS_SUPER_MAGIC) for files and folders under the root, as a folder mounted from another
    // computer has it; 0: the real type again. Not counted among the calls.
    void ReportFileSystem(long type);
    // The calls of kind call ("inotify_init", "inotify_add_watch") made while this object lives;
    // with failedOnly, those that failed.
    int WatchCalls(const std::string& call, bool failedOnly = false) const;
    // The calls counted since the last FailCall, in order; the index of the first of kind call on
    // path at or after from, or -1.
    std::vector<FileCall> Made() const;
    int Find(const std::string& call, const std::string& path, int from = 0) const;
    // The counted calls, one line each ("write /tmp/x/.Log.cdb.AbC123"), for a failure's message;
    // the one made to fail is marked.
    std::string Listing() const;
    // What the failed call was ("rename /tmp/x/Log.cdb"); empty when none failed.
    std::string FailedCall() const;
};

// The system's words for error, as a message quotes them ("No space left on device").
std::string ErrorText(int error);
