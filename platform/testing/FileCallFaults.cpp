/*
 * Defines the C library's file calls under their own names, so that a test can make chosen ones
 * fail. A call on the folder under test is typically numbered and recorded, and then either
 * returns an error with errno set or goes on to the real function found through dlsym. Opening a
 * file notes its descriptor and path, which lets later calls on that descriptor be counted.
 * CFileCallFaults switches this on and off and sets what fails; it works on one state shared by
 * the whole process, so one object may live at a time.
 */
#include "FileCallFaults.h"

#include <dirent.h>
#include <dlfcn.h>
#include <fcntl.h>
#include <stdarg.h>
#include <sys/file.h>
#include <sys/inotify.h>
#include <sys/stat.h>
#include <sys/statfs.h>
#include <sys/types.h>
#include <sys/uio.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstring>
#include <map>
#include <mutex>

namespace {

// What the calls under the root have been so far. Plain data that is ready before any constructor
// runs: the process's own start-up makes file calls before main.
struct FaultState {
    // Guards every member but active. It is not recursive, and resolving a path may come back
    // through the readlink defined below, which takes it too, so no path is resolved while it is
    // held.
    std::mutex mutex;
    // Read without the lock, so that calls made while no faults are set up pass straight to the C
    // library.
    std::atomic<bool> active{false};
    std::string root;
    // Counted from 1; 0 matches no call, since calls is raised before the two are compared.
    int failAt = 0;
    int error = 0;
    // Raised together with made and cleared with it, so call number n is made[n - 1].
    int calls = 0;
    // True once the numbered call has failed; errors from standing or newFilesError leave it
    // false.
    bool failed = false;
    std::string failedCall;
    std::vector<FileCall> made;
    // Calls that fail whenever they are made: kind, path (empty: any under the root), error.
    struct Standing {
        // The kind is the name the wrappers pass, not always the function's own: creat, mkstemp
        // and fopen are all "open", pwrite is "write" and statx is "stat".
        std::string call, path;
        int error;
    };
    std::vector<Standing> standing;
    // The error of every call that may make a file (FailNewFiles); 0: none.
    int newFilesError = 0;
    // The path is the one given at opening: after a rename the descriptor's calls are still
    // recorded under the old name.
    std::map<int, std::string> files;  // descriptors open on files under the root
    // The calls that set file watches, apart from the numbered ones: kind -> made, failed.
    std::map<std::string, std::pair<int, int>> watchCalls;
    // The type of file system that statfs reports for files under the root; 0: the real one.
    long fileSystem = 0;
};

// Built on first use, so a file call made by another object's constructor before main finds it
// ready.
FaultState& State() {
    static FaultState state;
    return state;
}

template <class Function>
Function Next(const char* name) {
    // RTLD_NEXT finds the definition that follows this one in the search order, normally the C
    // library's; a plain call by name would come back to the wrapper and recurse without end.
    return reinterpret_cast<Function>(::dlsym(RTLD_NEXT, name));
}

// Linux shows each open descriptor as a link under /proc/self/fd, so the link of descriptor 5
// names the folder it was opened on. The path asked for is absolute, so the readlink below needs
// no further lookup to resolve it.
std::string FolderOfFd(int fd) {
    char link[64];
    std::snprintf(link, sizeof link, "/proc/self/fd/%d", fd);
    char target[PATH_MAX];
    const ssize_t n = ::readlink(link, target, sizeof target - 1);
    // readlink writes no closing zero, hence the string is built from the length it returns; a
    // failure gives an empty one.
    return n > 0 ? std::string(target, static_cast<size_t>(n)) : std::string();
}

// The absolute path a call names (relative to the working folder, or to dirfd for the *at calls).
std::string Absolute(int dirfd, const char* path) {
    // A null path gives an empty text, which lies under no root.
    if (!path) return std::string();
    if (path[0] == '/') return path;
    std::string base;
    if (dirfd == AT_FDCWD) {
        char cwd[PATH_MAX];
        if (::getcwd(cwd, sizeof cwd)) base = cwd;
    } else {
        base = FolderOfFd(dirfd);
    }
    // With the working folder /tmp/a, the name x becomes /tmp/a/x. Dots and links stay as written,
    // so one file can be recorded under different texts.
    return base + "/" + path;
}

// A comparison of text. With the root /tmp/a, the path /tmp/a/x matches because position 6 holds a
// slash, and /tmp/a itself matches by its length; /tmp/ab is turned away for the b in that place.
bool UnderRoot(const FaultState& state, const std::string& path) {
    if (state.root.empty() || path.size() < state.root.size()) return false;
    if (path.compare(0, state.root.size(), state.root) != 0) return false;
    return path.size() == state.root.size() || path[state.root.size()] == '/';
}

// Counts a call on path (from: the name a rename or link takes it from; makes: the call may make a
// file) and says whether it fails; errno is then set.
bool CountAndFail(FaultState& state, const char* call, const std::string& path, const std::string& from = {},
                  bool makes = false) {
    const std::lock_guard<std::mutex> lock(state.mutex);
    ++state.calls;
    // The weakest of three reasons comes first: a matching standing entry replaces it, the last
    // such entry winning, and the numbered call is tried only when neither gave an error.
    int error = makes ? state.newFilesError : 0;
    for (const FaultState::Standing& s : state.standing)
        if (s.call == call && (s.path.empty() || s.path == path)) error = s.error;
    // With FailCall(3, ENOSPC) calls 1 and 2 go through, the third fails and the fourth goes
    // through again. If a standing error hits the third, the number is passed by and failed stays
    // false.
    if (error == 0 && !state.failed && state.calls == state.failAt) {
        state.failed = true;
        state.failedCall = std::string(call) + " " + path;
        error = state.error;
    }
    // The flag marks failures made here; a call that the real function refuses is recorded as not
    // failed.
    state.made.push_back({call, path, from, error != 0});
    if (error == 0) return false;
    // Set last, since the allocations above may change errno.
    errno = error;
    return true;
}

// For the calls that set file watches (path: the folder watched; empty for an instance, which
// names none and is counted whenever the faults are active): true (and errno set) when this one
// fails. They fail only as FailEvery asks.
// The file system type the test has statfs report for path, when it is under the root; 0: none.
long ReportedFileSystem(const char* path) {
    // Asked after the real statfs has answered, and neither numbered nor recorded, so it does not
    // shift the numbers FailCall goes by.
    FaultState& state = State();
    if (!state.active.load() || !path) return 0;
    const std::string absolute = Absolute(AT_FDCWD, path);
    const std::lock_guard<std::mutex> lock(state.mutex);
    return UnderRoot(state, absolute) ? state.fileSystem : 0;
}

// Goes through the same standing list as CountAndFail but leaves calls and made alone, so a watch
// set in between does not shift later call numbers.
bool WatchFails(const char* call, const char* path) {
    FaultState& state = State();
    if (!state.active.load()) return false;
    const std::string absolute = path ? Absolute(AT_FDCWD, path) : std::string();
    const std::lock_guard<std::mutex> lock(state.mutex);
    // Only a named path is held against the root; a call with a null path goes on with an empty
    // text, which matches the standing entries that have no path.
    if (path && !UnderRoot(state, absolute)) return false;
    int error = 0;
    for (const FaultState::Standing& s : state.standing)
        if (s.call == call && (s.path.empty() || s.path == absolute)) error = s.error;
    // The first call of a kind makes its pair, with both counts at 0.
    std::pair<int, int>& counted = state.watchCalls[call];
    ++counted.first;
    if (error == 0) return false;
    ++counted.second;
    errno = error;
    return true;
}

// For calls that name a path: true (and errno set) when this one fails.
bool FailsOnPath(const char* call, int dirfd, const char* path, int fromDir = AT_FDCWD,
                 const char* from = nullptr, bool makes = false) {
    FaultState& state = State();
    if (!state.active.load()) return false;
    const std::string absolute = Absolute(dirfd, path);
    bool counted = false;
    {
        // The lock ends with this block because CountAndFail takes it again.
        const std::lock_guard<std::mutex> lock(state.mutex);
        counted = UnderRoot(state, absolute);
    }
    // The second path is resolved only for a call that counts, and after the lock is let go.
    return counted &&
           CountAndFail(state, call, absolute, from ? Absolute(fromDir, from) : std::string(), makes);
}

// The same for a call that opens path, and may make it: with flags that create.
bool OpenFails(int dirfd, const char* path, int flags) {
    // O_TMPFILE includes the bits of O_DIRECTORY, so it is compared whole: opening a folder sets
    // some of its bits but not all, and must not count as making a file.
    const bool makes = (flags & O_CREAT) || (flags & O_TMPFILE) == O_TMPFILE;
    return FailsOnPath("open", dirfd, path, AT_FDCWD, nullptr, makes);
}

// The same for a call that always makes a file (creat, mkstemp and its kin).
bool MakingFails(const char* path) {
    // For the mkstemp family the name is still the template, as in /tmp/a/fXXXXXX, so the open is
    // recorded under that, while later calls on the descriptor carry the name filled in.
    return FailsOnPath("open", AT_FDCWD, path, AT_FDCWD, nullptr, true);
}

// For calls on a descriptor: true (and errno set) when this one fails.
bool FailsOnFd(const char* call, int fd) {
    FaultState& state = State();
    if (!state.active.load()) return false;
    std::string path;
    {
        const std::lock_guard<std::mutex> lock(state.mutex);
        const auto it = state.files.find(fd);
        // Descriptors opened outside the root, or before the faults were set up, are not in the
        // map and pass uncounted.
        if (it == state.files.end()) return false;
        // Copied, since the entry may be gone once the lock is let go for CountAndFail.
        path = it->second;
    }
    return CountAndFail(state, call, path);
}

// A descriptor just opened on path: its later calls are counted when path lies under the root.
int Opened(int fd, int dirfd, const char* path) {
    FaultState& state = State();
    if (fd < 0 || !state.active.load()) return fd;
    const std::string absolute = Absolute(dirfd, path);
    const std::lock_guard<std::mutex> lock(state.mutex);
    // Both branches are needed: the system hands out numbers again, so if 7 once stood for a file
    // under the root and is now opened elsewhere, the old entry must go.
    if (UnderRoot(state, absolute))
        state.files[fd] = absolute;
    else
        state.files.erase(fd);
    return fd;
}

// Runs even when no faults are active; erasing a number that is not in the map does nothing.
void Closed(int fd) {
    FaultState& state = State();
    const std::lock_guard<std::mutex> lock(state.mutex);
    state.files.erase(fd);
}

// A stream just opened on path (stdio opens its descriptor inside the C library, out of sight):
// its descriptor's later calls, and the stream's own reads, are counted like a descriptor's.
FILE* OpenedStream(FILE* stream, const char* path) {
    if (stream) Opened(::fileno(stream), AT_FDCWD, path);
    return stream;
}

// For the reads of a stream: true (with errno and the stream's error flag set, as a read error of
// the disk leaves them) when this one fails.
bool StreamFails(FILE* stream) {
    if (!stream || !State().active.load()) return false;
    const int fd = ::fileno(stream);
    // Each library call on the stream counts as one read, even when the data is already in its
    // buffer. A stream without a descriptor has a negative number and is let through.
    if (fd < 0 || !FailsOnFd("read", fd)) return false;
    const int error = errno;
    // The bit that ferror tests in the GNU C library's FILE; without it a caller would take the
    // early return for the end of the file.
    stream->_flags |= _IO_ERR_SEEN;
    errno = error;
    return true;
}

// For the *at calls that look at dirfd itself when path is empty (AT_EMPTY_PATH).
bool FailsOnPathOrFd(const char* call, int dirfd, const char* path, int flags) {
    // An empty path with this flag means the file that dirfd stands for, so it is looked up among
    // the descriptors.
    if ((flags & AT_EMPTY_PATH) && path && path[0] == '\0') return FailsOnFd(call, dirfd);
    return FailsOnPath(call, dirfd, path);
}

// F_GETLK and its kin only ask about a lock and so are not listed; the OFD commands set locks that
// belong to the open file instead of the process.
bool IsLockCommand(int cmd) {
    return cmd == F_SETLK || cmd == F_SETLKW || cmd == F_OFD_SETLK || cmd == F_OFD_SETLKW;
}

// A caller passes a mode only with these flags, and reading an argument that was not passed is
// undefined; 0 is handed on then, which open ignores.
mode_t ModeArgument(int flags, va_list& arguments) {
    if ((flags & O_CREAT) || (flags & O_TMPFILE) == O_TMPFILE)
        return static_cast<mode_t>(va_arg(arguments, int));
    return 0;
}

}  // namespace

// Starts with an empty record and nothing set to fail, and turns the counting on as the last step.
// root has to be absolute, since it is compared with absolute paths.
CFileCallFaults::CFileCallFaults(std::string root) {
    FaultState& state = State();
    const std::lock_guard<std::mutex> lock(state.mutex);
    // /tmp/a// becomes /tmp/a. UnderRoot looks for the slash right after the root, so with one
    // left on it would turn /tmp/a/x away.
    while (root.size() > 1 && root.back() == '/')
        root.pop_back();
    state.root = std::move(root);
    state.failAt = 0;
    state.error = 0;
    state.calls = 0;
    state.failed = false;
    state.failedCall.clear();
    state.made.clear();
    state.standing.clear();
    // Descriptors noted under an earlier object are forgotten; only files opened from here on are
    // followed.
    state.files.clear();
    state.watchCalls.clear();
    state.fileSystem = 0;
    state.newFilesError = 0;
    state.active.store(true);
}

// A call in another thread that read active just before this meets an empty root and an empty map
// once it gets the lock.
CFileCallFaults::~CFileCallFaults() {
    FaultState& state = State();
    const std::lock_guard<std::mutex> lock(state.mutex);
    state.active.store(false);
    state.root.clear();
    state.files.clear();
}

// Starts the count anew, so n = 1 is the next counted call. Descriptors already open stay
// followed, and what FailEvery and FailNewFiles set stays in force.
void CFileCallFaults::FailCall(int n, int error) {
    FaultState& state = State();
    const std::lock_guard<std::mutex> lock(state.mutex);
    state.failAt = n;
    state.error = error;
    state.calls = 0;
    state.failed = false;
    state.failedCall.clear();
    state.made.clear();
}

// A path has to be given as Absolute will build it, character for character. Entries add up until
// StopFailing, and of two that match one call the later decides.
void CFileCallFaults::FailEvery(const std::string& call, const std::string& path, int error) {
    FaultState& state = State();
    const std::lock_guard<std::mutex> lock(state.mutex);
    state.standing.push_back({call, path, error});
}

// Changes only what statfs and statfs64 answer; the other calls act on the files as before.
void CFileCallFaults::ReportFileSystem(long type) {
    FaultState& state = State();
    const std::lock_guard<std::mutex> lock(state.mutex);
    state.fileSystem = type;
}

// Hits an open that may create even when the file exists already, since only the flags or the mode
// are looked at. A standing error for the same call goes before it.
void CFileCallFaults::FailNewFiles(int error) {
    FaultState& state = State();
    const std::lock_guard<std::mutex> lock(state.mutex);
    state.newFilesError = error;
}

// A call number given to FailCall and not yet reached stays set, and the counts and the record are
// kept.
void CFileCallFaults::StopFailing() {
    FaultState& state = State();
    const std::lock_guard<std::mutex> lock(state.mutex);
    state.standing.clear();
    state.newFilesError = 0;
}

// The first count holds the failed calls too: three made, one of them failed, give 3, or 1 with
// failedOnly. A kind not called yet gives 0.
int CFileCallFaults::WatchCalls(const std::string& call, bool failedOnly) const {
    FaultState& state = State();
    const std::lock_guard<std::mutex> lock(state.mutex);
    const auto found = state.watchCalls.find(call);
    if (found == state.watchCalls.end()) return 0;
    return failedOnly ? found->second.second : found->second.first;
}

// A copy, so the caller can go through it while further file calls are recorded.
std::vector<FileCall> CFileCallFaults::Made() const {
    FaultState& state = State();
    const std::lock_guard<std::mutex> lock(state.mutex);
    return state.made;
}

// Gives an index from 0, or -1 when nothing matches. Index 4 is the fifth call, so FailCall(5,
// error) hits it when the same steps are run again, and passing 5 as from looks for the next
// match.
int CFileCallFaults::Find(const std::string& call, const std::string& path, int from) const {
    FaultState& state = State();
    const std::lock_guard<std::mutex> lock(state.mutex);
    for (size_t i = static_cast<size_t>(std::max(from, 0)); i < state.made.size(); ++i)
        if (state.made[i].call == call && state.made[i].path == path) return static_cast<int>(i);
    return -1;
}

int CFileCallFaults::Calls() const {
    FaultState& state = State();
    const std::lock_guard<std::mutex> lock(state.mutex);
    return state.calls;
}

// Stays false when a run made fewer calls than the number asked for, by which a test that steps n
// upwards can tell that it has passed the last one.
bool CFileCallFaults::Failed() const {
    FaultState& state = State();
    const std::lock_guard<std::mutex> lock(state.mutex);
    return state.failed;
}

// One line to a call, as in "  rename /tmp/a/x (from /tmp/a/x.tmp)   <- fails", in the order of
// their numbers.
std::string CFileCallFaults::Listing() const {
    FaultState& state = State();
    const std::lock_guard<std::mutex> lock(state.mutex);
    std::string text;
    for (const FileCall& c : state.made)
        text += "  " + c.call + " " + c.path + (c.from.empty() ? "" : " (from " + c.from + ")") +
                (c.failed ? "   <- fails" : "") + "\n";
    return text;
}

// Kind and path, as in "write /tmp/a/x"; empty while the numbered call has not failed.
std::string CFileCallFaults::FailedCall() const {
    FaultState& state = State();
    const std::lock_guard<std::mutex> lock(state.mutex);
    return state.failedCall;
}

std::string ErrorText(int error) {
    return std::strerror(error);
}

// The C library's calls, each counted and handed on. (On 64-bit Linux the "64" names are the same
// calls; the settings class and the C++ library use either.)
extern "C" {

// The question comes before the real call, so an open that is made to fail leaves the disk
// untouched: no file is made or emptied.
int open(const char* path, int flags, ...) {
    va_list arguments;
    va_start(arguments, flags);
    const mode_t mode = ModeArgument(flags, arguments);
    va_end(arguments);
    if (OpenFails(AT_FDCWD, path, flags)) return -1;
    // Looked up by the first call that gets this far and kept for the later ones.
    static const auto next = Next<int (*)(const char*, int, ...)>("open");
    return Opened(next(path, flags, mode), AT_FDCWD, path);
}

int open64(const char* path, int flags, ...) {
    va_list arguments;
    va_start(arguments, flags);
    const mode_t mode = ModeArgument(flags, arguments);
    va_end(arguments);
    if (OpenFails(AT_FDCWD, path, flags)) return -1;
    static const auto next = Next<int (*)(const char*, int, ...)>("open64");
    return Opened(next(path, flags, mode), AT_FDCWD, path);
}

// A relative path is taken from dirfd, both for the question and for the note of the new
// descriptor.
int openat(int dirfd, const char* path, int flags, ...) {
    va_list arguments;
    va_start(arguments, flags);
    const mode_t mode = ModeArgument(flags, arguments);
    va_end(arguments);
    if (OpenFails(dirfd, path, flags)) return -1;
    static const auto next = Next<int (*)(int, const char*, int, ...)>("openat");
    return Opened(next(dirfd, path, flags, mode), dirfd, path);
}

int openat64(int dirfd, const char* path, int flags, ...) {
    va_list arguments;
    va_start(arguments, flags);
    const mode_t mode = ModeArgument(flags, arguments);
    va_end(arguments);
    if (OpenFails(dirfd, path, flags)) return -1;
    static const auto next = Next<int (*)(int, const char*, int, ...)>("openat64");
    return Opened(next(dirfd, path, flags, mode), dirfd, path);
}

int creat(const char* path, mode_t mode) {
    if (MakingFails(path)) return -1;
    static const auto next = Next<int (*)(const char*, mode_t)>("creat");
    return Opened(next(path, mode), AT_FDCWD, path);
}

int creat64(const char* path, mode_t mode) {
    if (MakingFails(path)) return -1;
    static const auto next = Next<int (*)(const char*, mode_t)>("creat64");
    return Opened(next(path, mode), AT_FDCWD, path);
}

int mkstemp(char* name) {
    if (MakingFails(name)) return -1;
    static const auto next = Next<int (*)(char*)>("mkstemp");
    // Fills name in place, which is why the descriptor is noted from the same pointer only
    // afterwards.
    const int fd = next(name);
    return Opened(fd, AT_FDCWD, name);
}

int mkstemp64(char* name) {
    if (MakingFails(name)) return -1;
    static const auto next = Next<int (*)(char*)>("mkstemp64");
    return Opened(next(name), AT_FDCWD, name);
}

int mkostemp(char* name, int flags) {
    if (MakingFails(name)) return -1;
    static const auto next = Next<int (*)(char*, int)>("mkostemp");
    return Opened(next(name, flags), AT_FDCWD, name);
}

int mkostemp64(char* name, int flags) {
    if (MakingFails(name)) return -1;
    static const auto next = Next<int (*)(char*, int)>("mkostemp64");
    return Opened(next(name, flags), AT_FDCWD, name);
}

int mkstemps(char* name, int suffix) {
    if (MakingFails(name)) return -1;
    static const auto next = Next<int (*)(char*, int)>("mkstemps");
    return Opened(next(name, suffix), AT_FDCWD, name);
}

int mkostemps(char* name, int suffix, int flags) {
    if (MakingFails(name)) return -1;
    static const auto next = Next<int (*)(char*, int, int)>("mkostemps");
    return Opened(next(name, suffix, flags), AT_FDCWD, name);
}

// A write that is made to fail writes nothing at all; a short write is not imitated.
ssize_t write(int fd, const void* data, size_t size) {
    if (FailsOnFd("write", fd)) return -1;
    static const auto next = Next<ssize_t (*)(int, const void*, size_t)>("write");
    return next(fd, data, size);
}

ssize_t pwrite(int fd, const void* data, size_t size, off_t offset) {
    if (FailsOnFd("write", fd)) return -1;
    static const auto next = Next<ssize_t (*)(int, const void*, size_t, off_t)>("pwrite");
    return next(fd, data, size, offset);
}

ssize_t pwrite64(int fd, const void* data, size_t size, off_t offset) {
    if (FailsOnFd("write", fd)) return -1;
    static const auto next = Next<ssize_t (*)(int, const void*, size_t, off_t)>("pwrite64");
    return next(fd, data, size, offset);
}

// Counts once, however many parts it hands over.
ssize_t writev(int fd, const struct iovec* parts, int count) {
    if (FailsOnFd("write", fd)) return -1;
    static const auto next = Next<ssize_t (*)(int, const struct iovec*, int)>("writev");
    return next(fd, parts, count);
}

int fsync(int fd) {
    if (FailsOnFd("fsync", fd)) return -1;
    static const auto next = Next<int (*)(int)>("fsync");
    return next(fd);
}

// Shares its kind with fsync, so a test need not know which of the two the code uses.
int fdatasync(int fd) {
    if (FailsOnFd("fsync", fd)) return -1;
    static const auto next = Next<int (*)(int)>("fdatasync");
    return next(fd);
}

int ftruncate(int fd, off_t length) {
    if (FailsOnFd("ftruncate", fd)) return -1;
    static const auto next = Next<int (*)(int, off_t)>("ftruncate");
    return next(fd, length);
}

int ftruncate64(int fd, off_t length) {
    if (FailsOnFd("ftruncate", fd)) return -1;
    static const auto next = Next<int (*)(int, off_t)>("ftruncate64");
    return next(fd, length);
}

int fchmod(int fd, mode_t mode) {
    if (FailsOnFd("fchmod", fd)) return -1;
    static const auto next = Next<int (*)(int, mode_t)>("fchmod");
    return next(fd, mode);
}

int close(int fd) {
    // A close that fails has closed the descriptor all the same (as on Linux): the error only
    // says that data written before may not have reached the disk.
    const bool fails = FailsOnFd("close", fd);
    // The real close may set errno itself, so the chosen error is kept here and put back.
    const int error = errno;
    // Comes before the real close: afterwards another thread may be given the same number for a
    // file of its own, and that entry would be erased.
    Closed(fd);
    static const auto next = Next<int (*)(int)>("close");
    const int result = next(fd);
    if (!fails) return result;
    errno = error;
    return -1;
}

// File watches (FileRemovalWatch.h): the process's instance and a watch of a folder.

int inotify_init() {
    if (WatchFails("inotify_init", nullptr)) return -1;
    static const auto next = Next<int (*)()>("inotify_init");
    return next();
}

// Counted under the same kind as inotify_init, so one FailEvery entry covers both.
int inotify_init1(int flags) {
    if (WatchFails("inotify_init", nullptr)) return -1;
    static const auto next = Next<int (*)(int)>("inotify_init1");
    return next(flags);
}

// The file system's type, as a folder shared by several computers has it.
int statfs(const char* path, struct statfs* buffer) {
    static const auto next = Next<int (*)(const char*, struct statfs*)>("statfs");
    const int result = next(path, buffer);
    if (result == 0) {
        // Only a successful answer is altered, and only in its type; the sizes stay those of the
        // real file system.
        const long type = ReportedFileSystem(path);
        if (type != 0) buffer->f_type = type;
    }
    return result;
}

int statfs64(const char* path, struct statfs64* buffer) {
    static const auto next = Next<int (*)(const char*, struct statfs64*)>("statfs64");
    const int result = next(path, buffer);
    if (result == 0) {
        const long type = ReportedFileSystem(path);
        if (type != 0) buffer->f_type = type;
    }
    return result;
}

int inotify_add_watch(int fd, const char* path, uint32_t mask) {
    if (WatchFails("inotify_add_watch", path)) return -1;
    static const auto next = Next<int (*)(int, const char*, uint32_t)>("inotify_add_watch");
    return next(fd, path, mask);
}

// The new name is the recorded path and the one held against the root, while the old one goes into
// from; a file moved out of the root is therefore not counted.
int rename(const char* from, const char* to) {
    if (FailsOnPath("rename", AT_FDCWD, to, AT_FDCWD, from)) return -1;
    static const auto next = Next<int (*)(const char*, const char*)>("rename");
    return next(from, to);
}

int renameat(int fromDir, const char* from, int toDir, const char* to) {
    if (FailsOnPath("rename", toDir, to, fromDir, from)) return -1;
    static const auto next = Next<int (*)(int, const char*, int, const char*)>("renameat");
    return next(fromDir, from, toDir, to);
}

// The flags, such as RENAME_NOREPLACE, are passed on but not recorded.
int renameat2(int fromDir, const char* from, int toDir, const char* to, unsigned flags) {
    if (FailsOnPath("rename", toDir, to, fromDir, from)) return -1;
    static const auto next = Next<int (*)(int, const char*, int, const char*, unsigned)>("renameat2");
    return next(fromDir, from, toDir, to, flags);
}

// Recorded under the new name, with the existing file in from.
int link(const char* from, const char* to) {
    if (FailsOnPath("link", AT_FDCWD, to, AT_FDCWD, from)) return -1;
    static const auto next = Next<int (*)(const char*, const char*)>("link");
    return next(from, to);
}

int linkat(int fromDir, const char* from, int toDir, const char* to, int flags) {
    if (FailsOnPath("link", toDir, to, fromDir, from)) return -1;
    static const auto next = Next<int (*)(int, const char*, int, const char*, int)>("linkat");
    return next(fromDir, from, toDir, to, flags);
}

int unlink(const char* path) {
    if (FailsOnPath("unlink", AT_FDCWD, path)) return -1;
    static const auto next = Next<int (*)(const char*)>("unlink");
    return next(path);
}

// With AT_REMOVEDIR this removes a folder, and it is still recorded as "unlink".
int unlinkat(int dirfd, const char* path, int flags) {
    if (FailsOnPath("unlink", dirfd, path)) return -1;
    static const auto next = Next<int (*)(int, const char*, int)>("unlinkat");
    return next(dirfd, path, flags);
}

// The C library does the removal inside itself, without coming back to unlink above, so one remove
// counts once.
int remove(const char* path) {
    if (FailsOnPath("unlink", AT_FDCWD, path)) return -1;
    static const auto next = Next<int (*)(const char*)>("remove");
    return next(path);
}

int mkdir(const char* path, mode_t mode) {
    if (FailsOnPath("mkdir", AT_FDCWD, path)) return -1;
    static const auto next = Next<int (*)(const char*, mode_t)>("mkdir");
    return next(path, mode);
}

int mkdirat(int dirfd, const char* path, mode_t mode) {
    if (FailsOnPath("mkdir", dirfd, path)) return -1;
    static const auto next = Next<int (*)(int, const char*, mode_t)>("mkdirat");
    return next(dirfd, path, mode);
}

// Reads. (The C++ library's file streams open through fopen and read through read.)

ssize_t read(int fd, void* data, size_t size) {
    // The read that finds the end counts too: a file of two blocks read in a loop until 0 comes
    // back makes three calls.
    if (FailsOnFd("read", fd)) return -1;
    static const auto next = Next<ssize_t (*)(int, void*, size_t)>("read");
    return next(fd, data, size);
}

// The form that fortified builds call, where room is the known size of the buffer; it needs a
// wrapper of its own because it does not pass through read.
ssize_t __read_chk(int fd, void* data, size_t size, size_t room) {
    if (FailsOnFd("read", fd)) return -1;
    static const auto next = Next<ssize_t (*)(int, void*, size_t, size_t)>("__read_chk");
    return next(fd, data, size, room);
}

ssize_t pread(int fd, void* data, size_t size, off_t offset) {
    if (FailsOnFd("read", fd)) return -1;
    static const auto next = Next<ssize_t (*)(int, void*, size_t, off_t)>("pread");
    return next(fd, data, size, offset);
}

ssize_t pread64(int fd, void* data, size_t size, off_t offset) {
    if (FailsOnFd("read", fd)) return -1;
    static const auto next = Next<ssize_t (*)(int, void*, size_t, off_t)>("pread64");
    return next(fd, data, size, offset);
}

ssize_t readv(int fd, const struct iovec* parts, int count) {
    if (FailsOnFd("read", fd)) return -1;
    static const auto next = Next<ssize_t (*)(int, const struct iovec*, int)>("readv");
    return next(fd, parts, count);
}

ssize_t preadv(int fd, const struct iovec* parts, int count, off_t offset) {
    if (FailsOnFd("read", fd)) return -1;
    static const auto next = Next<ssize_t (*)(int, const struct iovec*, int, off_t)>("preadv");
    return next(fd, parts, count, offset);
}

ssize_t preadv64(int fd, const struct iovec* parts, int count, off_t offset) {
    if (FailsOnFd("read", fd)) return -1;
    static const auto next = Next<ssize_t (*)(int, const struct iovec*, int, off_t)>("preadv64");
    return next(fd, parts, count, offset);
}

// Looks at a file: the stat family as the C library exports it since 2.33, and statx.

int stat(const char* path, struct stat* buffer) {
    // Looking for a file that does not exist counts as well, since the question is put before the
    // real function looks.
    if (FailsOnPath("stat", AT_FDCWD, path)) return -1;
    static const auto next = Next<int (*)(const char*, struct stat*)>("stat");
    return next(path, buffer);
}

int stat64(const char* path, struct stat64* buffer) {
    if (FailsOnPath("stat", AT_FDCWD, path)) return -1;
    static const auto next = Next<int (*)(const char*, struct stat64*)>("stat64");
    return next(path, buffer);
}

// lstat looks at a link itself and stat at what it points to; the record does not tell them apart.
int lstat(const char* path, struct stat* buffer) {
    if (FailsOnPath("stat", AT_FDCWD, path)) return -1;
    static const auto next = Next<int (*)(const char*, struct stat*)>("lstat");
    return next(path, buffer);
}

int lstat64(const char* path, struct stat64* buffer) {
    if (FailsOnPath("stat", AT_FDCWD, path)) return -1;
    static const auto next = Next<int (*)(const char*, struct stat64*)>("lstat64");
    return next(path, buffer);
}

int fstat(int fd, struct stat* buffer) {
    if (FailsOnFd("stat", fd)) return -1;
    static const auto next = Next<int (*)(int, struct stat*)>("fstat");
    return next(fd, buffer);
}

int fstat64(int fd, struct stat64* buffer) {
    if (FailsOnFd("stat", fd)) return -1;
    static const auto next = Next<int (*)(int, struct stat64*)>("fstat64");
    return next(fd, buffer);
}

int fstatat(int dirfd, const char* path, struct stat* buffer, int flags) {
    if (FailsOnPathOrFd("stat", dirfd, path, flags)) return -1;
    static const auto next = Next<int (*)(int, const char*, struct stat*, int)>("fstatat");
    return next(dirfd, path, buffer, flags);
}

int fstatat64(int dirfd, const char* path, struct stat64* buffer, int flags) {
    if (FailsOnPathOrFd("stat", dirfd, path, flags)) return -1;
    static const auto next = Next<int (*)(int, const char*, struct stat64*, int)>("fstatat64");
    return next(dirfd, path, buffer, flags);
}

// With an empty path and AT_EMPTY_PATH this does the work of fstat, and is then counted by the
// descriptor in the same way.
int statx(int dirfd, const char* path, int flags, unsigned int mask, struct statx* buffer) {
    if (FailsOnPathOrFd("stat", dirfd, path, flags)) return -1;
    static const auto next = Next<int (*)(int, const char*, int, unsigned int, struct statx*)>("statx");
    return next(dirfd, path, flags, mask, buffer);
}

// A kind of its own, so a test can refuse the check of access and leave stat working.
int access(const char* path, int how) {
    if (FailsOnPath("access", AT_FDCWD, path)) return -1;
    static const auto next = Next<int (*)(const char*, int)>("access");
    return next(path, how);
}

int faccessat(int dirfd, const char* path, int how, int flags) {
    if (FailsOnPathOrFd("access", dirfd, path, flags)) return -1;
    static const auto next = Next<int (*)(int, const char*, int, int)>("faccessat");
    return next(dirfd, path, how, flags);
}

// Streams of the C library.

FILE* fopen(const char* path, const char* mode) {
    // The w and a modes may make the file; r and r+ need it to exist, so FailNewFiles leaves them
    // alone.
    if (FailsOnPath("open", AT_FDCWD, path, AT_FDCWD, nullptr, mode && std::strpbrk(mode, "wa") != nullptr))
        return nullptr;
    static const auto next = Next<FILE* (*)(const char*, const char*)>("fopen");
    return OpenedStream(next(path, mode), path);
}

FILE* fopen64(const char* path, const char* mode) {
    if (FailsOnPath("open", AT_FDCWD, path, AT_FDCWD, nullptr, mode && std::strpbrk(mode, "wa") != nullptr))
        return nullptr;
    static const auto next = Next<FILE* (*)(const char*, const char*)>("fopen64");
    return OpenedStream(next(path, mode), path);
}

int fclose(FILE* stream) {
    // As close: the stream is gone whatever the result.
    const int fd = stream ? ::fileno(stream) : -1;
    const bool fails = fd >= 0 && FailsOnFd("close", fd);
    const int error = errno;
    // Forgotten before the real call for the same reason as in close: the number may be given out
    // again at once.
    if (fd >= 0) Closed(fd);
    static const auto next = Next<int (*)(FILE*)>("fclose");
    // Runs also when an error is to be returned, so buffered data is still handed on and the
    // stream is freed.
    const int result = next(stream);
    if (!fails) return result;
    errno = error;
    return EOF;
}

size_t fread(void* data, size_t size, size_t count, FILE* stream) {
    if (StreamFails(stream)) return 0;
    static const auto next = Next<size_t (*)(void*, size_t, size_t, FILE*)>("fread");
    return next(data, size, count, stream);
}

size_t fread_unlocked(void* data, size_t size, size_t count, FILE* stream) {
    if (StreamFails(stream)) return 0;
    static const auto next = Next<size_t (*)(void*, size_t, size_t, FILE*)>("fread_unlocked");
    return next(data, size, count, stream);
}

// Here room comes second, before the item size, unlike in __read_chk, where it is last.
size_t __fread_chk(void* data, size_t room, size_t size, size_t count, FILE* stream) {
    if (StreamFails(stream)) return 0;
    static const auto next = Next<size_t (*)(void*, size_t, size_t, size_t, FILE*)>("__fread_chk");
    return next(data, room, size, count, stream);
}

// Null also means the end of the file, so a caller needs ferror to see which of the two it was.
char* fgets(char* line, int size, FILE* stream) {
    if (StreamFails(stream)) return nullptr;
    static const auto next = Next<char* (*)(char*, int, FILE*)>("fgets");
    return next(line, size, stream);
}

char* fgets_unlocked(char* line, int size, FILE* stream) {
    if (StreamFails(stream)) return nullptr;
    static const auto next = Next<char* (*)(char*, int, FILE*)>("fgets_unlocked");
    return next(line, size, stream);
}

char* __fgets_chk(char* line, size_t room, int size, FILE* stream) {
    if (StreamFails(stream)) return nullptr;
    static const auto next = Next<char* (*)(char*, size_t, int, FILE*)>("__fgets_chk");
    return next(line, room, size, stream);
}

// Each character counts as a read of its own: ten characters taken this way raise the count by
// ten.
int fgetc(FILE* stream) {
    if (StreamFails(stream)) return EOF;
    static const auto next = Next<int (*)(FILE*)>("fgetc");
    return next(stream);
}

int getc(FILE* stream) {
    if (StreamFails(stream)) return EOF;
    static const auto next = Next<int (*)(FILE*)>("getc");
    return next(stream);
}

int _IO_getc(FILE* stream) {
    if (StreamFails(stream)) return EOF;
    static const auto next = Next<int (*)(FILE*)>("_IO_getc");
    return next(stream);
}

// On a failure made here line and size are left as they were, so the caller still owns the buffer
// it passed.
ssize_t getdelim(char** line, size_t* size, int delimiter, FILE* stream) {
    if (StreamFails(stream)) return -1;
    static const auto next = Next<ssize_t (*)(char**, size_t*, int, FILE*)>("getdelim");
    return next(line, size, delimiter, stream);
}

ssize_t getline(char** line, size_t* size, FILE* stream) {
    if (StreamFails(stream)) return -1;
    static const auto next = Next<ssize_t (*)(char**, size_t*, FILE*)>("getline");
    return next(line, size, stream);
}

// Links and folders: what a save reads to find the file a link names, and what a load or a search
// for a free name reads of a folder. (A folder stream is never null here: the C library's own
// calls take none.) (The C library's realpath reads links inside itself, out of
// sight: it is stood between as a whole.)

ssize_t readlink(const char* path, char* target, size_t size) {
    // FolderOfFd comes through here as well, with a path under /proc/self/fd, which a root in an
    // ordinary folder does not contain.
    if (FailsOnPath("readlink", AT_FDCWD, path)) return -1;
    static const auto next = Next<ssize_t (*)(const char*, char*, size_t)>("readlink");
    return next(path, target, size);
}

ssize_t readlinkat(int dirfd, const char* path, char* target, size_t size) {
    if (FailsOnPath("readlink", dirfd, path)) return -1;
    static const auto next = Next<ssize_t (*)(int, const char*, char*, size_t)>("readlinkat");
    return next(dirfd, path, target, size);
}

// resolved may be null; the real function then allocates the result and the caller frees it. A
// failure made here allocates nothing.
char* realpath(const char* path, char* resolved) {
    if (FailsOnPath("realpath", AT_FDCWD, path)) return nullptr;
    static const auto next = Next<char* (*)(const char*, char*)>("realpath");
    return next(path, resolved);
}

char* __realpath_chk(const char* path, char* resolved, size_t room) {
    if (FailsOnPath("realpath", AT_FDCWD, path)) return nullptr;
    static const auto next = Next<char* (*)(const char*, char*, size_t)>("__realpath_chk");
    return next(path, resolved, room);
}

char* canonicalize_file_name(const char* path) {
    if (FailsOnPath("realpath", AT_FDCWD, path)) return nullptr;
    static const auto next = Next<char* (*)(const char*)>("canonicalize_file_name");
    return next(path);
}

DIR* opendir(const char* path) {
    if (FailsOnPath("opendir", AT_FDCWD, path)) return nullptr;
    static const auto next = Next<DIR* (*)(const char*)>("opendir");
    DIR* folder = next(path);
    // Without this note readdir would find no path for the stream's descriptor and go uncounted.
    if (folder) Opened(::dirfd(folder), AT_FDCWD, path);
    return folder;
}

DIR* fdopendir(int fd) {
    // The descriptor was opened (and counted) on its folder already.
    if (FailsOnFd("opendir", fd)) return nullptr;
    static const auto next = Next<DIR* (*)(int)>("fdopendir");
    return next(fd);
}

// Null also marks the end of the folder, where errno is left unchanged, so a caller has to set it
// to 0 beforehand to tell the two apart. The call that finds the end counts like those that give
// an entry.
struct dirent* readdir(DIR* folder) {
    if (FailsOnFd("readdir", ::dirfd(folder))) return nullptr;
    static const auto next = Next<struct dirent* (*)(DIR*)>("readdir");
    return next(folder);
}

struct dirent64* readdir64(DIR* folder) {
    if (FailsOnFd("readdir", ::dirfd(folder))) return nullptr;
    static const auto next = Next<struct dirent64* (*)(DIR*)>("readdir64");
    return next(folder);
}

// Not counted. The descriptor is asked for first, because the real call frees the stream.
int closedir(DIR* folder) {
    Closed(::dirfd(folder));
    static const auto next = Next<int (*)(DIR*)>("closedir");
    return next(folder);
}

// Letting a lock go is neither counted nor failed; taking one, shared or exclusive, counts as
// "lock".
int flock(int fd, int operation) {
    if (!(operation & LOCK_UN) && FailsOnFd("lock", fd)) return -1;
    static const auto next = Next<int (*)(int, int)>("flock");
    return next(fd, operation);
}

int fcntl(int fd, int cmd, ...) {
    va_list arguments;
    va_start(arguments, cmd);
    // Taken as one pointer-sized value whatever the command, and handed on unchanged.
    void* argument = va_arg(arguments, void*);
    va_end(arguments);
    // The argument is read as a struct flock only once the command is known to set a lock; for
    // other commands it may be a number or absent.
    if (IsLockCommand(cmd) && static_cast<const struct flock*>(argument)->l_type != F_UNLCK &&
        FailsOnFd("lock", fd))
        return -1;
    static const auto next = Next<int (*)(int, int, ...)>("fcntl");
    return next(fd, cmd, argument);
}

// The name used by code built for 64-bit file offsets; its locks are counted under the same kind
// as those of fcntl.
int fcntl64(int fd, int cmd, ...) {
    va_list arguments;
    va_start(arguments, cmd);
    void* argument = va_arg(arguments, void*);
    va_end(arguments);
    if (IsLockCommand(cmd) && static_cast<const struct flock*>(argument)->l_type != F_UNLCK &&
        FailsOnFd("lock", fd))
        return -1;
    static const auto next = Next<int (*)(int, int, ...)>("fcntl64");
    return next(fd, cmd, argument);
}

}  // extern "C"
