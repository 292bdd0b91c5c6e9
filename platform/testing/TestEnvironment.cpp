#include "TestEnvironment.h"

#include <clocale>
#include <cstdlib>
#include <filesystem>
#include <stdexcept>
#include <string>

namespace fs = std::filesystem;

namespace {
std::string g_root;
int g_scratchCounter = 0;
}  // namespace

void SetUpTestEnvironment() {
    std::string pattern = (fs::temp_directory_path() / "corvex-test-XXXXXX").string();
    if (!mkdtemp(pattern.data())) throw std::runtime_error("cannot create the test folder");
    g_root = pattern;
    fs::create_directories(g_root + "/config");
    fs::create_directories(g_root + "/data");
    fs::create_directories(g_root + "/cache");
    fs::create_directories(g_root + "/scratch");
    setenv("XDG_CONFIG_HOME", (g_root + "/config").c_str(), 1);
    setenv("XDG_DATA_HOME", (g_root + "/data").c_str(), 1);
    setenv("XDG_CACHE_HOME", (g_root + "/cache").c_str(), 1);
    setenv("LC_ALL", "C", 1);
    setenv("LANG", "C", 1);
    setenv("QT_QPA_PLATFORM", "offscreen", 1);
    setenv("QT_FONT_DPI", "96", 1);
    setenv("TZ", "UTC", 1);
    std::setlocale(LC_ALL, "C");
}

void TearDownTestEnvironment() {
    if (g_root.empty() || std::getenv("CORVEX_KEEP_TEST_FILES")) return;
    std::error_code ec;
    fs::remove_all(g_root, ec);
}

const std::string& TestRoot() {
    return g_root;
}

std::string MakeScratchFolder(const std::string& name) {
    const std::string path = g_root + "/scratch/" + name + "-" + std::to_string(++g_scratchCounter);
    fs::create_directories(path);
    return path;
}

std::string SourceRoot() {
    const char* s = std::getenv("CORVEX_SOURCE_DIR");
    return s ? std::string(s) : std::string(CORVEX_SOURCE_DIR_DEFAULT);
}
