#include "Utility.h"

#include <dirent.h>
#include <strings.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

struct Paths {
    std::string dataRoot;
    std::string cdRoot;
    bool hasCD = false;
    std::string imageFolders;
    std::string imageExtensions;
    std::string imageCache;
    std::string bgImageCache;
};

Paths& State() {
    static Paths paths;
    return paths;
}

std::string WithSlash(std::string folder) {
    folder = ToNativePath(std::move(folder));
    if (!folder.empty() && folder.back() != '/') folder += '/';
    return folder;
}

std::vector<std::string> SplitList(const std::string& text, char sep) {
    std::vector<std::string> out;
    size_t start = 0;
    while (start <= text.size()) {
        size_t end = text.find(sep, start);
        if (end == std::string::npos) end = text.size();
        std::string item = text.substr(start, end - start);
        while (!item.empty() && item.front() == ' ')
            item.erase(item.begin());
        while (!item.empty() && item.back() == ' ')
            item.pop_back();
        if (!item.empty()) out.push_back(item);
        start = end + 1;
    }
    return out;
}

bool IsRegularFile(const std::string& path) {
    struct stat st {};
    return ::stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

// The entry of folder whose name equals name, exactly or else without regard to ASCII case.
bool MatchEntry(const std::string& folder, const std::string& name, std::string& match) {
    struct stat st {};
    if (::stat((folder + name).c_str(), &st) == 0) {
        match = name;
        return true;
    }
    DIR* dir = ::opendir(folder.empty() ? "." : folder.c_str());
    if (!dir) return false;
    bool found = false;
    while (dirent* e = ::readdir(dir)) {
        if (::strcasecmp(e->d_name, name.c_str()) == 0) {
            match = e->d_name;
            found = true;
            break;
        }
    }
    ::closedir(dir);
    return found;
}

bool FindFileWithExtensions(const std::string& folder, const std::string& base,
                            const std::vector<std::string>& extensions, std::string& fullPath) {
    if (folder.empty()) return false;
    for (const auto& ext : extensions) {
        std::string path;
        if (ResolvePathNoCase(WithSlash(folder), base + "." + ext, path) && IsRegularFile(path)) {
            fullPath = path;
            return true;
        }
    }
    return false;
}

std::string BGFolder() {
    const std::string& stored = State().bgImageCache;
    if (!stored.empty()) return WithSlash(stored);
    std::string path;
    GetDataFileName("BkImage", path);
    return WithSlash(path);
}

}  // namespace

std::string ToNativePath(std::string path) {
    for (char& c : path)
        if (c == '\\') c = '/';
    return path;
}

void StoreDataPath(const char* programPath) {
    if (const char* env = std::getenv("CORVEX_DATA_ROOT"); env && *env) {
        StoreDataRoot(env);
        return;
    }
    fs::path program = programPath ? fs::path(programPath) : fs::path();
    std::error_code ec;
    fs::path folder = program.parent_path();
    if (!folder.empty()) folder = fs::weakly_canonical(folder, ec);
    StoreDataRoot((folder / ".." / "share" / "corvex").lexically_normal().string().c_str());
}

void StoreDataRoot(const char* folder) {
    State().dataRoot = WithSlash(folder ? folder : "");
}

const char* GetDataPath() {
    return State().dataRoot.c_str();
}

void StoreCDPath(const char* cdPath) {
    State().hasCD = cdPath && *cdPath;
    State().cdRoot = State().hasCD ? WithSlash(cdPath) : std::string();
}

const char* GetCDPath() {
    return State().hasCD ? State().cdRoot.c_str() : nullptr;
}

void StoreImageDirectoryPath(const char* folders) {
    State().imageFolders = folders ? folders : "";
}
const char* GetImageDirectoryPath() {
    return State().imageFolders.c_str();
}
void StoreImageExtensions(const char* extensions) {
    State().imageExtensions = extensions ? extensions : "";
}
const char* GetImageExtensions() {
    return State().imageExtensions.c_str();
}
void StoreImageCacheDirectory(const char* folder) {
    State().imageCache = folder ? folder : "";
}
const char* GetImageCacheDirectory() {
    return State().imageCache.c_str();
}
void StoreBGImageCacheDirectory(const char* folder) {
    State().bgImageCache = folder ? folder : "";
}
const char* GetBGImageCacheDirectory() {
    return State().bgImageCache.c_str();
}

bool ResolvePathNoCase(const std::string& baseFolder, const std::string& relativePath,
                       std::string& fullPath) {
    std::string current = WithSlash(baseFolder);
    const std::vector<std::string> parts = SplitList(ToNativePath(relativePath), '/');
    if (parts.empty()) return false;
    for (size_t i = 0; i < parts.size(); ++i) {
        if (parts[i] == ".") continue;
        if (parts[i] == "..") return false;  // data names never leave their root
        std::string match;
        if (!MatchEntry(current, parts[i], match)) return false;
        current += match;
        if (i + 1 < parts.size()) current += '/';
    }
    fullPath = current;
    return true;
}

bool LocateDataFile(const char* relativePath, std::string& fullPath) {
    fullPath.clear();
    if (!relativePath || !*relativePath) return false;
    const std::string rel = ToNativePath(relativePath);
    if (rel.front() == '/') {
        if (!IsRegularFile(rel)) return false;
        fullPath = rel;
        return true;
    }
    for (const std::string* root : {&State().dataRoot, &State().cdRoot}) {
        if (root->empty()) continue;
        std::string path;
        if (ResolvePathNoCase(*root, rel, path) && IsRegularFile(path)) {
            fullPath = path;
            return true;
        }
    }
    return false;
}

std::string GetUserDataFolder() {
    std::string base;
    if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg && xdg[0] == '/') {
        base = xdg;
    } else if (const char* home = std::getenv("HOME"); home && *home) {
        base = std::string(home) + "/.local/share";
    } else {
        base = "/tmp";
    }
    const std::string folder = WithSlash(base) + "Corvex Software/Corvex Pro v10/";
    std::error_code ec;
    fs::create_directories(folder, ec);
    return folder;
}

void GetDataFileName(const char* name, std::string& fullPath) {
    std::string rel = ToNativePath(name ? name : "");
    while (!rel.empty() && rel.front() == '/')
        rel.erase(rel.begin());
    fullPath = GetUserDataFolder() + rel;
    const fs::path parent = fs::path(fullPath).parent_path();
    std::error_code ec;
    fs::create_directories(parent, ec);
}

bool FindImageFile(const std::string& key, std::string& fullPath) {
    if (key.empty()) return false;
    std::string exts = State().imageExtensions;
    if (exts.empty()) exts = "JPG;BMP;TIF;PNG";
    const std::vector<std::string> extensions = SplitList(exts, ';');
    std::vector<std::string> folders = SplitList(State().imageFolders, ';');
    if (folders.empty()) folders.push_back(State().dataRoot);
    folders.push_back(State().imageCache);
    for (const auto& folder : folders)
        if (FindFileWithExtensions(folder, key, extensions, fullPath)) return true;
    return false;
}

bool FindBGImageFile(const char* name, std::string& fullPath) {
    if (!name || !*name) return false;
    std::string path;
    if (ResolvePathNoCase(BGFolder(), std::string(name) + ".fit", path) && IsRegularFile(path)) {
        fullPath = path;
        return true;
    }
    return false;
}

void GetBGPath(const char* name, std::string& fullPath) {
    const std::string folder = BGFolder();
    std::error_code ec;
    fs::create_directories(folder, ec);
    if (name && *name) {
        fullPath = folder + ToNativePath(name) + ".fit";
        return;
    }
    std::string pattern = folder + "IMGXXXXXX.fit";
    const int fd = ::mkstemps(pattern.data(), 4);
    if (fd >= 0) {
        ::close(fd);
        fullPath = pattern;
    } else {
        fullPath.clear();
    }
}
