// The installed tree, as the build's install step lays it out under a prefix (README.md,
// "Installing"): every program starts from there, finds its libraries through its own run path and
// stays up until it is stopped; each desktop entry names an installed program and its installed
// icon; the data folder is installed when it has been built and named when it has not; and the
// companion tools link no other deliverable.
//
// The install runs once for the whole program, into a fresh prefix, with a small data folder of
// the test's own standing for the real one (which is large and may not be built).
#include "TestEnvironment.h"
#include "ToolIcon.h"

#include <QByteArray>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QPainter>
#include <QPixmap>
#include <QProcess>
#include <QProcessEnvironment>
#include <QStandardPaths>
#include <QStringList>
#include <QSvgRenderer>
#include <QThread>

#include <gtest/gtest.h>

#include <unistd.h>
#include <algorithm>
#include <cmath>
#include <deque>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

const std::vector<std::string> kPrograms = {"corvex32",   "catforge",  "tallyout",  "scriblift",
                                            "ledgerhaul", "prefcarry", "cleanslate"};
// The shared libraries of the tree; the programs find them in lib/corvex of the prefix.
const std::vector<std::string> kOwnLibraries = {"libcorvexplatform.so", "libutility.so",
                                                "libobserver_core.so", "libobserver.so"};
// The observer library, the deliverable Corvex32 links and the tools must not.
const std::vector<std::string> kObserverLibraries = {"libobserver_core.so", "libobserver.so"};

struct Output {
    bool finished = false;
    int status = -1;
    QString text;
};

// Runs a program to its end with stdout and stderr together; generous deadline for a busy machine.
Output RunToEnd(const QString& program, const QStringList& arguments, int deadlineMs = 600000) {
    QProcess process;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.remove("LD_LIBRARY_PATH");
    process.setProcessEnvironment(environment);
    process.setProcessChannelMode(QProcess::MergedChannels);
    process.start(program, arguments);
    Output out;
    out.finished = process.waitForFinished(deadlineMs);
    out.status = out.finished && process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
    out.text = QString::fromLocal8Bit(process.readAll());
    return out;
}

void WriteFile(const fs::path& path, const std::string& text) {
    fs::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary) << text;
}

std::string ReadFile(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// The keys of a desktop entry's [Desktop Entry] group.
std::map<std::string, std::string> ReadDesktopEntry(const fs::path& path) {
    std::map<std::string, std::string> keys;
    std::ifstream in(path);
    std::string line;
    bool inGroup = false;
    while (std::getline(in, line)) {
        if (line.empty() || line[0] == '#') continue;
        if (line[0] == '[') {
            inGroup = line == "[Desktop Entry]";
            continue;
        }
        const auto equals = line.find('=');
        if (inGroup && equals != std::string::npos) keys[line.substr(0, equals)] = line.substr(equals + 1);
    }
    return keys;
}

// The main thread's state letter and the process's processor time in clock ticks, from
// /proc/<pid>/stat (the command name in parentheses may hold spaces, so fields count from its end).
bool ReadProcessStat(qint64 pid, char& state, long long& ticks) {
    const std::string text = ReadFile("/proc/" + std::to_string(pid) + "/stat");
    const auto close = text.rfind(')');
    if (close == std::string::npos || close + 2 >= text.size()) return false;
    std::vector<std::string> fields;
    std::string field;
    for (char c : text.substr(close + 2)) {
        if (c == ' ') {
            fields.push_back(field);
            field.clear();
        } else {
            field += c;
        }
    }
    fields.push_back(field);
    // Fields 3 (state), 14 (utime) and 15 (stime) of proc(5), counted from 3.
    if (fields.size() < 13) return false;
    state = fields[0].empty() ? '?' : fields[0][0];
    ticks = std::stoll(fields[11]) + std::stoll(fields[12]);
    return true;
}

// One installed program started from the prefix, with folders of its own for its settings and
// files, and the record of its recent processor use.
struct Started {
    std::string name;
    std::unique_ptr<QProcess> process;
    struct Sample {
        qint64 ms;
        char state;
        long long ticks;
    };
    std::deque<Sample> samples;
    bool up = false;
};

// A program has come up when it waits in its event loop: its window (or the first question it
// asks) is showing and it has nothing more to do. That is told from outside by the process
// sleeping, using next to no processor time, over two seconds; a program still starting is
// running or waiting for its turn, not sleeping.
bool ComesUp(Started& s, qint64 nowMs) {
    char state = '?';
    long long ticks = 0;
    if (!ReadProcessStat(s.process->processId(), state, ticks)) return false;
    s.samples.push_back({nowMs, state, ticks});
    while (s.samples.size() > 1 && nowMs - s.samples[1].ms >= 2000)
        s.samples.pop_front();
    const auto& first = s.samples.front();
    if (nowMs - first.ms < 2000) return false;
    const long long ticksPerSecond = sysconf(_SC_CLK_TCK);
    const double busy = double(ticks - first.ticks) / ticksPerSecond / ((nowMs - first.ms) / 1000.0);
    const auto sleeping =
        std::count_if(s.samples.begin(), s.samples.end(), [](const auto& x) { return x.state == 'S'; });
    return busy < 0.05 && sleeping * 10 >= long(s.samples.size()) * 8;
}

// The image a picture gives at size x size on transparency.
QImage Render(QSvgRenderer& svg, int size) {
    QImage image(size, size, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    svg.render(&painter);
    return image;
}

// The mean difference of two pictures' channels, 0 to 255.
double MeanDifference(const QImage& a, const QImage& b) {
    const QImage x = a.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    const QImage y = b.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    if (x.size() != y.size()) return 255;
    double sum = 0;
    for (int row = 0; row < x.height(); ++row)
        for (int col = 0; col < x.width(); ++col) {
            const QRgb p = x.pixel(col, row), q = y.pixel(col, row);
            sum += std::abs(qRed(p) - qRed(q)) + std::abs(qGreen(p) - qGreen(q)) +
                   std::abs(qBlue(p) - qBlue(q)) + std::abs(qAlpha(p) - qAlpha(q));
        }
    return sum / (4.0 * x.width() * x.height());
}

class InstallTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        s_prefix = MakeScratchFolder("prefix");
        s_builtData = MakeScratchFolder("built") + "/corvex";
        WriteFile(fs::path(s_builtData) / "ReadMe.txt", "the data folder\n");
        WriteFile(fs::path(s_builtData) / "star" / "Stars.txt", "a folder of the data folder\n");
        s_install = Install(s_builtData);
    }

    // The build's install step into the prefix, with the data folder taken from dataFolder (the
    // install script's own is the build's share/corvex).
    static Output Install(const std::string& dataFolder) {
        return RunToEnd(CORVEX_CMAKE_COMMAND,
                        {QString::fromStdString("-DCMAKE_INSTALL_PREFIX=" + s_prefix),
                         QString::fromStdString("-DCORVEX_INSTALL_DATA_FROM=" + dataFolder), "-P",
                         CORVEX_BUILD_DIR "/cmake_install.cmake"});
    }

    void SetUp() override {
        ASSERT_TRUE(s_install.finished && s_install.status == 0)
            << "the install step failed (is every target built? scripts/build builds them):\n"
            << s_install.text.toStdString();
    }

    static fs::path Prefix() { return s_prefix; }

    static std::string s_prefix;
    static std::string s_builtData;
    static Output s_install;
};

std::string InstallTest::s_prefix;
std::string InstallTest::s_builtData;
Output InstallTest::s_install;

TEST_F(InstallTest, EveryProgramFindsItsLibrariesInThePrefixAndStaysUpUntilStopped) {
    const QString ownLibraries =
        QFileInfo(QString::fromStdString((Prefix() / "lib" / "corvex").string())).canonicalFilePath() + "/";
    // The background-image plugin, opened from the program's folder, needs nothing the system
    // does not have.
    const Output plugin =
        RunToEnd("ldd", {QString::fromStdString((Prefix() / "bin" / "libget_dss.so").string())}, 120000);
    EXPECT_TRUE(plugin.finished && plugin.status == 0 && !plugin.text.contains("not found"))
        << plugin.text.toStdString();

    std::vector<Started> started;
    for (const auto& name : kPrograms) {
        SCOPED_TRACE(name);
        const fs::path program = Prefix() / "bin" / name;
        ASSERT_TRUE(fs::exists(program)) << program;
        ASSERT_EQ(access(program.c_str(), X_OK), 0) << program << " is not executable";

        // Each library is found, and the tree's own ones in the prefix, through the program's
        // run path (no library path is set), not in the build folder they were copied from.
        const Output ldd = RunToEnd("ldd", {QString::fromStdString(program.string())}, 120000);
        ASSERT_TRUE(ldd.finished && ldd.status == 0) << ldd.text.toStdString();
        EXPECT_FALSE(ldd.text.contains("not found")) << ldd.text.toStdString();
        QStringList fromPrefix;
        for (const QString& line : ldd.text.split('\n')) {
            const QString library = line.trimmed().section(' ', 0, 0);
            if (std::find(kOwnLibraries.begin(), kOwnLibraries.end(), library.toStdString()) ==
                kOwnLibraries.end())
                continue;
            const QString found = QFileInfo(line.section("=> ", 1).section(" (", 0, 0)).canonicalFilePath();
            EXPECT_EQ(found, ownLibraries + library) << line.toStdString();
            fromPrefix << library;
        }
        // Every program uses the platform library: the check reads what it should.
        EXPECT_TRUE(fromPrefix.contains("libcorvexplatform.so")) << ldd.text.toStdString();

        // Started with folders of its own for settings and files, and no display.
        const std::string home = MakeScratchFolder("home-" + name);
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.remove("LD_LIBRARY_PATH");
        environment.insert("QT_QPA_PLATFORM", "offscreen");
        environment.insert("HOME", QString::fromStdString(home));
        // A temporary folder of its own too: a program stopped from outside may leave its working
        // files there, which go with the test's folder.
        for (const char* folder :
             {"XDG_CONFIG_HOME", "XDG_DATA_HOME", "XDG_CACHE_HOME", "XDG_RUNTIME_DIR", "TMPDIR"}) {
            const fs::path path = fs::path(home) / folder;
            fs::create_directories(path);
            fs::permissions(path, fs::perms::owner_all, fs::perm_options::replace);
            environment.insert(folder, QString::fromStdString(path.string()));
        }
        Started s;
        s.name = name;
        s.process = std::make_unique<QProcess>();
        s.process->setProcessEnvironment(environment);
        s.process->setProcessChannelMode(QProcess::MergedChannels);
        s.process->setWorkingDirectory(QString::fromStdString(home));
        s.process->start(QString::fromStdString(program.string()), {});
        ASSERT_TRUE(s.process->waitForStarted(60000)) << s.process->errorString().toStdString();
        started.push_back(std::move(s));
    }

    // Each comes up and is still running afterwards; none ends on its own.
    auto endedOnItsOwn = [](Started& s) {
        if (s.process->state() == QProcess::NotRunning || s.process->waitForFinished(10)) {
            ADD_FAILURE() << s.name << " ended on its own (exit code " << s.process->exitCode()
                          << (s.process->exitStatus() == QProcess::CrashExit ? ", crashed" : "") << "):\n"
                          << QString::fromLocal8Bit(s.process->readAll()).toStdString();
            return true;
        }
        return false;
    };
    QElapsedTimer clock;
    clock.start();
    const qint64 deadlineMs = 180000;
    bool failed = false;
    for (;;) {
        bool allUp = true;
        for (auto& s : started) {
            if (endedOnItsOwn(s)) {
                failed = true;
                continue;
            }
            if (!s.up) s.up = ComesUp(s, clock.elapsed());
            allUp = allUp && s.up;
        }
        if (failed || allUp || clock.elapsed() > deadlineMs) break;
        QThread::msleep(100);
    }
    for (auto& s : started)
        if (!failed && !s.up)
            ADD_FAILURE() << s.name << " did not come up within " << deadlineMs / 1000 << " s";
    if (!failed) {
        const qint64 upAt = clock.elapsed();
        while (clock.elapsed() - upAt < 3000) {
            for (auto& s : started)
                if (endedOnItsOwn(s)) failed = true;
            if (failed) break;
            QThread::msleep(100);
        }
    }

    // Stopped: each ends when asked.
    for (auto& s : started) {
        if (s.process->state() == QProcess::NotRunning) continue;
        s.process->terminate();
        if (!s.process->waitForFinished(60000)) {
            s.process->kill();
            s.process->waitForFinished(60000);
        }
    }
}

TEST_F(InstallTest, EachDesktopEntryStartsAnInstalledProgramWithItsIcon) {
    const fs::path applications = Prefix() / "share" / "applications";
    std::vector<std::string> entries;
    for (const auto& file : fs::directory_iterator(applications))
        entries.push_back(file.path().filename().string());
    std::sort(entries.begin(), entries.end());
    std::vector<std::string> expected;
    for (const auto& name : kPrograms)
        expected.push_back(name + ".desktop");
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(entries, expected);

    for (const auto& name : kPrograms) {
        SCOPED_TRACE(name);
        const auto keys = ReadDesktopEntry(applications / (name + ".desktop"));
        ASSERT_TRUE(keys.count("Exec")) << "no Exec line";
        const std::string exec = keys.at("Exec").substr(0, keys.at("Exec").find(' '));
        EXPECT_EQ(exec, name);
        EXPECT_TRUE(fs::exists(Prefix() / "bin" / exec));

        // The menus look the icon up by name in the icon theme, hicolor being every desktop's
        // fallback theme.
        ASSERT_TRUE(keys.count("Icon")) << "no Icon line";
        EXPECT_EQ(keys.at("Icon"), name);
        const fs::path icon =
            Prefix() / "share" / "icons" / "hicolor" / "scalable" / "apps" / (keys.at("Icon") + ".svg");
        ASSERT_TRUE(fs::exists(icon)) << icon;
        QSvgRenderer svg(QString::fromStdString(icon.string()));
        ASSERT_TRUE(svg.isValid()) << icon;

        // The picture is the one the program's windows show.
        if (name == "corvex32") {
            EXPECT_EQ(ReadFile(icon),
                      ReadFile(fs::path(SourceRoot()) / "resources" / "icons" / "program.svg"));
            continue;
        }
        for (int size : {16, 32, 48, 64}) {
            const QImage drawn = ToolIcon().pixmap(size, size).toImage();
            EXPECT_LT(MeanDifference(Render(svg, size), drawn), 2.0) << "at " << size << " pixels";
        }
    }
    // Catforge's file type comes with it.
    EXPECT_NE(ReadDesktopEntry(applications / "catforge.desktop")["MimeType"].find(
                  "application/x-catforge-definition"),
              std::string::npos);
    EXPECT_TRUE(fs::exists(Prefix() / "share" / "mime" / "packages" / "catforge-definition.xml"));
}

TEST_F(InstallTest, TheDesktopEntriesPassTheDesktopsOwnCheck) {
    const QString validator = QStandardPaths::findExecutable("desktop-file-validate");
    if (validator.isEmpty())
        GTEST_SKIP() << "desktop-file-validate (Debian package desktop-file-utils) is not installed, so the "
                        "entries are not checked against the rules desktops follow when they read them";
    for (const auto& name : kPrograms) {
        const fs::path entry = Prefix() / "share" / "applications" / (name + ".desktop");
        const Output check = RunToEnd(validator, {QString::fromStdString(entry.string())}, 120000);
        // Hints are suggestions: an entry in two of the menu's main categories (Education and
        // Science) is shown under both, as meant.
        const bool faulty = check.text.contains(": error:") || check.text.contains(": warning:");
        EXPECT_TRUE(check.finished && check.status == 0 && !faulty) << name << ":\n"
                                                                    << check.text.toStdString();
    }
}

TEST_F(InstallTest, TheDataFolderIsInstalledWhenBuiltAndNamedWhenNot) {
    EXPECT_EQ(ReadFile(Prefix() / "share" / "corvex" / "ReadMe.txt"), "the data folder\n");
    EXPECT_EQ(ReadFile(Prefix() / "share" / "corvex" / "star" / "Stars.txt"),
              "a folder of the data folder\n");
    EXPECT_FALSE(s_install.text.contains("data folder is not installed")) << s_install.text.toStdString();

    // Installing again before the data folder is built installs the rest and says why the data
    // folder is missing and how to build it.
    const std::string missing = MakeScratchFolder("unbuilt") + "/corvex";
    const Output again = Install(missing);
    ASSERT_TRUE(again.finished) << again.text.toStdString();
    EXPECT_EQ(again.status, 0) << again.text.toStdString();
    const QString said = QString(again.text).simplified();
    EXPECT_TRUE(said.contains("The data folder is not installed: it has not been built"))
        << again.text.toStdString();
    EXPECT_TRUE(said.contains(QString::fromStdString("scripts/prepare-data " + missing)))
        << again.text.toStdString();
    EXPECT_TRUE(fs::exists(Prefix() / "bin" / "corvex32"));
}

TEST_F(InstallTest, TheCompanionToolsLinkNoOtherDeliverable) {
    auto needed = [](const std::string& name) {
        const Output elf =
            RunToEnd("readelf", {"-d", QString::fromStdString((Prefix() / "bin" / name).string())}, 120000);
        EXPECT_EQ(elf.status, 0) << elf.text.toStdString();
        QStringList libraries;
        for (const QString& line : elf.text.split('\n'))
            if (line.contains("(NEEDED)")) libraries << line.section('[', 1).section(']', 0, 0);
        return libraries;
    };
    // Corvex32 links the observer library: the check reads what it should.
    EXPECT_TRUE(needed("corvex32").contains("libobserver.so"));
    for (const auto& name : kPrograms) {
        if (name == "corvex32") continue;
        const QStringList libraries = needed(name);
        EXPECT_FALSE(libraries.isEmpty()) << name;
        for (const auto& observer : kObserverLibraries)
            EXPECT_FALSE(libraries.contains(QString::fromStdString(observer)))
                << name << " links " << observer << ": " << libraries.join(' ').toStdString();
    }
}

}  // namespace
