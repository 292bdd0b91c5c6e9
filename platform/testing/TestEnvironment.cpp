#include "TestEnvironment.h"

#include <clocale>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <stdexcept>
#include <string>

#include <unistd.h>

namespace fs = std::filesystem;

namespace {

// The test run's root, and the last look at it. Made before every other object of the program
// with a static lifetime (init_priority), so that it is destroyed after all of them: by then the
// root has been removed (at exit, TearDownTestEnvironment), and whatever wrote into it after that
// (a settings file written as its object is destroyed) has made it again. Such a program fails:
// it would leave a folder behind in the temporary folder at every run.
class CTestRoot {
public:
    ~CTestRoot() {
        if (path.empty() || !removed || std::getenv("CORVEX_KEEP_TEST_FILES")) return;
        std::error_code ec;
        if (!fs::exists(path, ec)) return;
        std::fprintf(stderr,
                     "The test folder %s was written to after the tests had ended and it had been "
                     "removed (by the destructor of an object with a static lifetime).\n",
                     path.c_str());
        fs::remove_all(path, ec);
        std::fflush(nullptr);
        _exit(1);
    }

    std::string path;
    bool removed = false;
};

CTestRoot g_root __attribute__((init_priority(101)));
int g_scratchCounter = 0;

}  // namespace

void SetUpTestEnvironment() {
    std::string pattern = (fs::temp_directory_path() / "corvex-test-XXXXXX").string();
    if (!mkdtemp(pattern.data())) throw std::runtime_error("cannot create the test folder");
    g_root.path = pattern;
    fs::create_directories(g_root.path + "/config");
    fs::create_directories(g_root.path + "/data");
    fs::create_directories(g_root.path + "/cache");
    fs::create_directories(g_root.path + "/scratch");
    // The session's folder of its own (Qt makes one in the temporary folder without it, which
    // would stay there): closed to others, as a session's is.
    fs::create_directories(g_root.path + "/runtime");
    fs::permissions(g_root.path + "/runtime", fs::perms::owner_all, fs::perm_options::replace);
    setenv("XDG_CONFIG_HOME", (g_root.path + "/config").c_str(), 1);
    setenv("XDG_DATA_HOME", (g_root.path + "/data").c_str(), 1);
    setenv("XDG_CACHE_HOME", (g_root.path + "/cache").c_str(), 1);
    setenv("XDG_RUNTIME_DIR", (g_root.path + "/runtime").c_str(), 1);
    setenv("LC_ALL", "C", 1);
    setenv("LANG", "C", 1);
    setenv("QT_QPA_PLATFORM", "offscreen", 1);
    setenv("QT_FONT_DPI", "96", 1);
    setenv("TZ", "UTC", 1);
    std::setlocale(LC_ALL, "C");
    // Removed at exit, after the objects with a static lifetime made from here on (the program's
    // profile among them, which writes its pending settings as it goes) are destroyed: they were
    // made after this call, so the exit destroys them before it runs this one.
    std::atexit(TearDownTestEnvironment);
}

void TearDownTestEnvironment() {
    if (g_root.path.empty() || g_root.removed || std::getenv("CORVEX_KEEP_TEST_FILES")) return;
    std::error_code ec;
    fs::remove_all(g_root.path, ec);
    g_root.removed = true;
}

const std::string& TestRoot() {
    return g_root.path;
}

std::string MakeScratchFolder(const std::string& name) {
    const std::string path = g_root.path + "/scratch/" + name + "-" + std::to_string(++g_scratchCounter);
    fs::create_directories(path);
    return path;
}

std::string SourceRoot() {
    const char* s = std::getenv("CORVEX_SOURCE_DIR");
    return s ? std::string(s) : std::string(CORVEX_SOURCE_DIR_DEFAULT);
}
