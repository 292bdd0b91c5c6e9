#include "KeptWork.h"

#include "AtomicSave.h"
#include "Format.h"
#include "Profile.h"
#include "TempFile.h"

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <system_error>

namespace fs = std::filesystem;

namespace {

constexpr const char* kKeptSection = "KeptElsewhere";
// Bounds the entries read back, whatever the count in the profile says.
constexpr int kMostKept = 100;

std::string WithoutTrailingSlash(std::string folder) {
    while (folder.size() > 1 && folder.back() == '/')
        folder.pop_back();
    return folder;
}

}  // namespace

std::string NewFileNameBeside(const std::string& path) {
    const fs::path original(path);
    const std::string stem = original.stem().string();
    const std::string extension = original.extension().string();
    for (int n = 1; n <= 1000; ++n) {
        const fs::path candidate =
            original.parent_path() / StrFormat("%s (%d)%s", stem.c_str(), n, extension.c_str());
        if (std::error_code ec; !fs::exists(candidate, ec)) return candidate.string();
    }
    return std::string();
}

std::string ReserveNewFile(const std::string& folder, const std::string& name, bool plainName, int* error) {
    const std::string path = (fs::path(folder) / name).string();
    int why = EEXIST;
    // A name found free may be taken by another copy before this one makes it: the next is tried.
    for (int attempt = 0; attempt < 10; ++attempt) {
        const std::string candidate = plainName && attempt == 0 ? path : NewFileNameBeside(path);
        if (candidate.empty()) break;
        FileSaveError failure;
        if (SaveNewFile(candidate, "", 0, 0600, &failure)) return candidate;
        why = failure.code;
        if (failure.step != FileSaveError::Step::Create || failure.code != EEXIST) break;
    }
    if (error) *error = why;
    return std::string();
}

std::string ReserveNewFileBeside(const std::string& path, int* error) {
    const fs::path original(path);
    return ReserveNewFile(original.parent_path().string(), original.filename().string(), false, error);
}

void ReleaseReservedFile(const std::string& path) {
    struct stat st {};
    if (!path.empty() && ::lstat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode) && st.st_size == 0)
        ::unlink(path.c_str());
}

std::vector<std::string> SpareFolders(const std::string& defaultFolder, const std::string& userDataFolder) {
    const std::string temporary = WithoutTrailingSlash(TempFolder());
    std::vector<std::string> folders;
    const auto add = [&](const std::string& folder) {
        const std::string f = WithoutTrailingSlash(folder);
        if (f.empty() || f == temporary || f == "/tmp") return;
        if (std::find(folders.begin(), folders.end(), f) == folders.end()) folders.push_back(f);
    };
    add(defaultFolder);
    add(userDataFolder);
    if (const char* home = std::getenv("HOME"); home && home[0] == '/') add(home);
    return folders;
}

std::string KeepWorkInNewFile(const std::vector<KeepingFolder>& folders, const std::string& name,
                              bool plainName, const std::function<bool(const std::string& path)>& write) {
    // A folder named twice is tried again only when it may now be made (the work's own folder is
    // often the first spare folder too).
    std::vector<KeepingFolder> tried;
    for (const KeepingFolder& folder : folders) {
        if (folder.path.empty()) continue;
        const auto same = std::find_if(tried.begin(), tried.end(),
                                       [&folder](const KeepingFolder& t) { return t.path == folder.path; });
        if (same != tried.end() && (same->make || !folder.make)) continue;
        tried.push_back(folder);
        std::error_code ec;
        if (folder.make) fs::create_directories(folder.path, ec);
        const std::string candidate = ReserveNewFile(folder.path, name, plainName);
        if (candidate.empty()) continue;
        if (write(candidate)) return candidate;
        // Left as it was reserved, or the whole file the failed write left in its place: either
        // way it holds nothing of the work.
        fs::remove(candidate, ec);
    }
    return std::string();
}

std::string RememberWorkKeptElsewhere(const KeptElsewhere& kept) {
    // Each entry under keys of its own, named by when and by which process it was kept: two copies
    // of the program ending at once (both told to end at logout) share the settings file, whose
    // saves merge their keys, and neither entry may take the other's place. The names sort in the
    // order the work was kept.
    static int keptThisRun = 0;
    const long long ms = std::chrono::duration_cast<std::chrono::milliseconds>(
                             std::chrono::system_clock::now().time_since_epoch())
                             .count();
    const std::string id = StrFormat("%014lld-%07d-%03d", ms, static_cast<int>(::getpid()), ++keptThisRun);
    WriteProfileString(kKeptSection, "Kind" + id, kept.kind);
    WriteProfileString(kKeptSection, "From" + id, kept.original);
    if (!kept.Lost()) WriteProfileString(kKeptSection, "To" + id, kept.kept);
    if (kept.chosen) WriteProfileString(kKeptSection, "Chosen" + id, "1");
    if (!kept.what.empty()) WriteProfileString(kKeptSection, "What" + id, kept.what);
    return id;
}

std::vector<KeptElsewhere> WorkKeptElsewhere() {
    // Every entry has its kind; work that no file took has no "To".
    std::vector<std::string> ids;
    for (const std::string& key : AppProfile().Keys(kKeptSection))
        if (key.rfind("Kind", 0) == 0) ids.push_back(key.substr(4));
    std::sort(ids.begin(), ids.end());
    if (ids.size() > static_cast<size_t>(kMostKept)) ids.resize(kMostKept);
    std::vector<KeptElsewhere> kept;
    for (const std::string& id : ids) {
        KeptElsewhere k{GetProfileString(kKeptSection, "Kind" + id),
                        GetProfileString(kKeptSection, "From" + id),
                        GetProfileString(kKeptSection, "To" + id),
                        id,
                        GetProfileString(kKeptSection, "Chosen" + id) == "1",
                        GetProfileString(kKeptSection, "What" + id)};
        if (!k.kind.empty()) kept.push_back(std::move(k));
    }
    return kept;
}

void ForgetWorkKeptElsewhere(const std::vector<KeptElsewhere>& told) {
    for (const KeptElsewhere& k : told)
        for (const char* field : {"Kind", "From", "To", "Chosen", "What"})
            AppProfile().DeleteKey(kKeptSection, field + k.id);
}
