// The end of the desktop session and copies of the program on one profile.
//
// Told to end from outside (SIGTERM, as a logout sends), Corvex32 runs its own exit sequence
// without asking anything: the child program here is Corvex32's main with a step that makes a
// note and an edit first, or opens a question (SessionEndHelper.cpp). The session manager's
// request to save and a question that the end interrupts are tested in this process; the copies
// that hold the profile's lock are child processes of the test (the kernel keeps a lock for the
// process that took it).
#include "AppFixture.h"
#include "Format.h"
#include "LockFile.h"
#include "ObjectNotes.h"
#include "ObservingLog.h"
#include "ProfileFileText.h"
#include "ProfileLock.h"
#include "ProgramSession.h"
#include "QtTestWaits.h"
#include "SettingsFileBytes.h"
#include "TestChild.h"
#include "UnattendedMessages.h"

#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QProcessEnvironment>
#include <QRegularExpression>
#include <QSettings>

#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/time.h>
#include <unistd.h>

#include <algorithm>
#include <csignal>
#include <fstream>
#include <map>
#include <ostream>

namespace {

namespace fs = std::filesystem;

// Corvex32 (SessionEndHelper.cpp) in a child process with its own settings, data folder and data
// root, and what it prints.
class CChildProgram {
public:
    explicit CChildProgram(const std::string& name) : root(MakeScratchFolder(name)) {
        fs::create_directories(root + "/dataroot/star");
        fs::create_directories(root + "/tmp");
        fs::create_directories(fs::path(settings).parent_path());
        // No tip of the day: the test's own question stands for an open dialog.
        std::ofstream(settings) << "[Tip]\nStartUp=1\n";
    }

    // Starts the helper with the given step (empty: the note, the edit and a question); again
    // once it has ended, as the user's next start.
    bool Start(const std::string& step = std::string()) {
        m_Output.clear();
        lines.clear();
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert("XDG_CONFIG_HOME", QString::fromStdString(root + "/config"));
        environment.insert("XDG_DATA_HOME", QString::fromStdString(root + "/data"));
        environment.insert("CORVEX_DATA_ROOT", QString::fromStdString(root + "/dataroot"));
        // A program ended at once (a second signal) leaves its working files in its temporary
        // folder: the test's own, which goes with it.
        environment.insert("TMPDIR", QString::fromStdString(root + "/tmp"));
        environment.insert("QT_QPA_PLATFORM", "offscreen");
        if (step.empty())
            environment.remove("CORVEX_TEST_STEP");
        else
            environment.insert("CORVEX_TEST_STEP", QString::fromStdString(step));
        process.setProcessEnvironment(environment);
        process.setProcessChannelMode(QProcess::SeparateChannels);
        process.start(SESSION_END_HELPER, QStringList());
        return process.waitForStarted(kTestDeadlineMs);
    }

    // Reads the output up to a line that starts with one of the given texts, which it returns
    // (empty when the program ended or went quiet first); the "key value" lines go to `lines`.
    std::string WaitForLine(const std::vector<std::string>& starts) {
        std::string found;
        WaitUntil([&] {
            m_Output += process.readAllStandardOutput().toStdString();
            size_t begin = 0;
            for (size_t end; found.empty() && (end = m_Output.find('\n', begin)) != std::string::npos;
                 begin = end + 1) {
                const std::string line = m_Output.substr(begin, end - begin);
                const size_t blank = line.find(' ');
                if (blank != std::string::npos && blank > 0)
                    lines[line.substr(0, blank)] = line.substr(blank + 1);
                for (const std::string& start : starts)
                    if (line.rfind(start, 0) == 0) found = line;
            }
            m_Output.erase(0, begin);
            return !found.empty() || process.state() == QProcess::NotRunning;
        });
        return found;
    }

    bool Signal(int signal) { return ::kill(static_cast<pid_t>(process.processId()), signal) == 0; }

    // Waits until no signal sent to the program is pending any more: it has been handed to its
    // handler (two of one kind still pending would be one).
    bool WaitUntilDelivered() {
        const std::string status = "/proc/" + std::to_string(process.processId()) + "/status";
        return WaitUntil([&] {
            std::ifstream in(status);
            for (std::string line; std::getline(in, line);) {
                if (line.rfind("ShdPnd:", 0) != 0) continue;
                const std::string mask = line.substr(7);
                return mask.find_first_not_of(" \t0") == std::string::npos;
            }
            return true;  // gone
        });
    }

    // Waits for the end; the error output, which holds what was said while nobody could answer.
    bool Finish(std::string& errors) {
        const bool ended = process.waitForFinished(kTestDeadlineMs * 2);
        errors = process.readAllStandardError().toStdString();
        return ended;
    }

    const std::string root;
    const std::string settings = root + "/config/Corvex Software/Corvex Pro v10.ini";
    QProcess process;
    std::map<std::string, std::string> lines;

private:
    std::string m_Output;
};

struct SignalCase {
    const char* name;
    int signal;
    // Sent at once after the first: a logout sends SIGHUP right after SIGTERM.
    int then = 0;
};

void PrintTo(const SignalCase& c, std::ostream* out) {
    *out << c.name;
}

class SessionEndSignalTest : public ::testing::TestWithParam<SignalCase> {};

TEST_P(SessionEndSignalTest, TheProgramToldToEndSavesWhatItHoldsAndAsksNothing) {
    CChildProgram child("session-end");
    ASSERT_TRUE(child.Start());
    std::map<std::string, std::string>& files = child.lines;
    ASSERT_EQ(child.WaitForLine({"ready"}), "ready") << child.process.readAllStandardError().toStdString();

    ASSERT_TRUE(child.Signal(GetParam().signal));
    if (GetParam().then) {
        ASSERT_TRUE(child.Signal(GetParam().then));
    }
    std::string errors;
    ASSERT_TRUE(child.Finish(errors));
    EXPECT_EQ(child.process.exitStatus(), QProcess::NormalExit) << "ended by the signal itself";
    EXPECT_EQ(child.process.exitCode(), 0);

    // The note, made before the signal, is in its file.
    CObjectNotes notes;
    notes.SetPath(files["notes"]);
    ASSERT_TRUE(notes.Load()) << files["notes"];
    int32_t id = -1;
    const char* note = notes.GetNote("M 31", 1, id);
    EXPECT_STREQ(note ? note : "(no note)", "Dust lane seen");
    // The edit that only the exit saves is in the log.
    CObservingLog log;
    log.SetPath(files["log"]);
    ASSERT_TRUE(log.Load()) << files["log"];
    InstrumentInfo instrument;
    ASSERT_TRUE(log.GetInstrumentInfoAt(0, instrument));
    EXPECT_EQ(instrument.name, "Dark-adapted eye");
    // The first session's log settings, which the exit writes, name the log and its equipment.
    const QSettings written(QString::fromStdString(child.settings), QSettings::IniFormat);
    EXPECT_EQ(written.value("ObsLog/dbLog").toString().toStdString(), files["log"]);
    EXPECT_EQ(written.value("ObsLog/InstrumentID").toString().toStdString(), std::to_string(instrument.id));
    // No copy is left holding the profile.
    EXPECT_FALSE(fs::exists(child.root + "/config/Corvex Software/Corvex Pro v10.lock"));
}

INSTANTIATE_TEST_SUITE_P(Signals, SessionEndSignalTest,
                         ::testing::Values(SignalCase{"logout_SIGTERM", SIGTERM},
                                           SignalCase{"terminal_closed_SIGHUP", SIGHUP},
                                           SignalCase{"logout_SIGTERM_then_SIGHUP", SIGTERM, SIGHUP}),
                         [](const auto& info) { return std::string(info.param.name); });

// Start-up's questions end the start: the program told to end while the second data folder's
// question is open goes, without showing the question again.
TEST(SessionEndChildTest, AnEndWhileTheSecondDataFolderQuestionIsOpenEndsTheProgram) {
    CChildProgram child("data-folder-question");
    // Neither the data root nor the second data folder holds the catalogues: the question comes.
    fs::remove_all(child.root + "/dataroot/star");
    fs::create_directories(child.root + "/cd");
    std::ofstream(child.settings, std::ios::app) << "[Preferences]\nCDPath=" << child.root << "/cd/\n";
    ASSERT_TRUE(child.Start());
    ASSERT_EQ(child.WaitForLine({"shown CCDNotFoundDlg", "ready"}), "shown CCDNotFoundDlg");

    ASSERT_TRUE(child.Signal(SIGTERM));
    std::string errors;
    EXPECT_TRUE(child.Finish(errors)) << "still running after the signal";
    EXPECT_EQ(child.process.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(child.WaitForLine({"shown CCDNotFoundDlg", "ready"}), "")
        << "nothing is shown again, nothing starts";
}

// A second signal of the same kind ends the program at once, whatever the first one's end is
// waiting for (here a step that never returns to the event loop).
TEST(SessionEndChildTest, ASecondSignalOfTheSameKindEndsTheProgramAtOnce) {
    CChildProgram child("second-signal");
    ASSERT_TRUE(child.Start("hung"));
    ASSERT_EQ(child.WaitForLine({"ready"}), "ready");

    ASSERT_TRUE(child.Signal(SIGTERM));
    ASSERT_TRUE(child.WaitUntilDelivered());
    ASSERT_TRUE(child.Signal(SIGTERM));
    std::string errors;
    EXPECT_TRUE(child.Finish(errors)) << "still running after the second signal";
    EXPECT_EQ(child.process.exitStatus(), QProcess::CrashExit) << "ended by the second signal";
}

// A question that the end interrupts takes the way that keeps the work: the notes file, found
// damaged on disk when a note is saved, is kept, and the notes go to a new file beside it, as when
// the end came a moment before the question.
TEST(SessionEndChildTest, AnEndWhileASaveAsksWhereToSaveKeepsTheNotesInANewFile) {
    CChildProgram child("save-question");
    ASSERT_TRUE(child.Start("damaged-notes"));
    ASSERT_EQ(child.WaitForLine({"ready"}), "ready");
    const std::string notesPath = child.lines["notes"];
    const std::string shown = child.WaitForLine({"shown QMessageBox"});
    ASSERT_NE(shown.find("could not be read"), std::string::npos) << shown;

    ASSERT_TRUE(child.Signal(SIGTERM));
    std::string errors;
    ASSERT_TRUE(child.Finish(errors));
    EXPECT_EQ(child.process.exitCode(), 0);

    EXPECT_EQ(WholeFileText(notesPath), "not a notes database") << "overwritten";
    CObjectNotes notes;
    notes.SetPath((fs::path(notesPath).parent_path() / "Notes (1).cdb").string());
    ASSERT_TRUE(notes.Load()) << "no new file: the note was dropped\n" << errors;
    int32_t id = -1;
    const char* note = notes.GetNote("M 31", 1, id);
    EXPECT_STREQ(note ? note : "(no note)", "Dust lane seen");
}

// A chart whose marks were never saved, told to end: nothing is asked, the chart goes to a new file
// in the folder charts were last saved to, the error output says where, and the next start names
// the file.
TEST(SessionEndChildTest, AChartsUnsavedMarksGoToANewFileThatTheNextStartNames) {
    CChildProgram child("chart-marks");
    const std::string charts = child.root + "/charts";
    fs::create_directories(charts);
    std::ofstream(child.settings, std::ios::app) << "[Paths]\nMainFile=" << charts << "/\n";
    ASSERT_TRUE(child.Start("chart-mark"));
    ASSERT_EQ(child.WaitForLine({"ready"}), "ready");
    ASSERT_FALSE(child.lines["chart"].empty()) << "no chart to mark";
    const std::string kept = charts + "/" + child.lines["chart"] + ".cvp";

    ASSERT_TRUE(child.Signal(SIGTERM));
    std::string errors;
    ASSERT_TRUE(child.Finish(errors));
    EXPECT_EQ(child.process.exitCode(), 0);
    ASSERT_TRUE(fs::exists(kept)) << "the marks were dropped\n" << errors;
    EXPECT_EQ(WholeFileText(kept).substr(0, 7), std::string("Corvex\0", 7)) << "a map settings file";
    EXPECT_NE(errors.find("\"" + kept + "\""), std::string::npos) << errors;
    // Remembered for the next start, as every work kept elsewhere is: kind, where from, where to;
    // and what the chart held that had not been saved.
    QSettings written(QString::fromStdString(child.settings), QSettings::IniFormat);
    written.beginGroup("KeptElsewhere");
    QStringList remembered;
    for (const QString& key : written.childKeys())
        remembered << key.left(key.indexOf(QRegularExpression("[0-9]"))) + "=" +
                          written.value(key).toString();
    remembered.sort();
    EXPECT_EQ(remembered.join('|').toStdString(),
              "From=" + child.lines["chart"] + "|Kind=chart|To=" + kept + "|What=annotations");

    ASSERT_TRUE(child.Start("idle"));
    const std::string shown = child.WaitForLine({"shown QMessageBox", "ready"});
    EXPECT_NE(shown.find("\"" + kept + "\""), std::string::npos)
        << "the next start names the file: " << shown;
    ASSERT_TRUE(child.Signal(SIGTERM));
    ASSERT_TRUE(child.Finish(errors));
}

// A settings file that does not read cleanly is kept as it was before anything writes it, the
// program says once where, and the exit, which writes the file anew, reports no failure.
TEST(SessionEndChildTest, ADamagedSettingsFileIsKeptAsItWasAndTheExitSaysNoFailure) {
    CChildProgram child("damaged-settings");
    const std::string bytes = DamagedSettingsText("[Tip]\nStartUp=1\n[Preferences]\nNewMap=1\n");
    std::ofstream(child.settings, std::ios::binary | std::ios::trunc) << bytes;
    {
        const std::string probe = child.root + "/probe.ini";
        std::ofstream(probe, std::ios::binary) << bytes;
        QSettings read(QString::fromStdString(probe), QSettings::IniFormat);
        read.allKeys();  // a section is read when it is first used
        ASSERT_EQ(read.status(), QSettings::FormatError) << "the file must not read cleanly";
    }
    ASSERT_TRUE(child.Start("idle"));
    const std::string first = child.WaitForLine({"shown QMessageBox", "ready"});
    ASSERT_TRUE(child.Signal(SIGTERM));
    std::string errors;
    ASSERT_TRUE(child.Finish(errors));
    EXPECT_EQ(child.process.exitCode(), 0);

    // The copy: a file beside the settings file with the damaged bytes.
    std::vector<std::string> copies;
    for (const auto& entry : fs::directory_iterator(fs::path(child.settings).parent_path()))
        if (entry.path() != child.settings && WholeFileText(entry.path().string()) == bytes)
            copies.push_back(entry.path().string());
    ASSERT_EQ(copies.size(), 1u) << "no copy of the damaged file was kept";
    EXPECT_NE(first.find("\"" + copies[0] + "\""), std::string::npos)
        << "the start names the copy: " << first;
    EXPECT_EQ(errors.find("Unable to save the settings"), std::string::npos) << errors;
    const QSettings rewritten(QString::fromStdString(child.settings), QSettings::IniFormat);
    EXPECT_EQ(rewritten.status(), QSettings::NoError);
    EXPECT_EQ(rewritten.value("Preferences/NewMap").toString().toStdString(), "1");

    // The next start reads a clean file: nothing more is said, no further copy is made.
    ASSERT_TRUE(child.Start("idle"));
    EXPECT_EQ(child.WaitForLine({"shown QMessageBox", "ready"}), "ready");
    ASSERT_TRUE(child.Signal(SIGTERM));
    ASSERT_TRUE(child.Finish(errors));
    size_t files = 0;
    for ([[maybe_unused]] const auto& entry : fs::directory_iterator(fs::path(child.settings).parent_path()))
        ++files;
    EXPECT_EQ(files, 2u) << "the settings file and the one copy";
}

// The settings file of a run, damaged where a case says: stray bytes (NULs among them) from a seed,
// and a line that is not UTF-8 and leaves a quote open before the last section.
struct DamagedRunCase {
    const char* name;
    uint32_t seed;
    const char* before;  // the line the stray bytes go before; empty: at the end
};

void PrintTo(const DamagedRunCase& c, std::ostream* out) {
    *out << c.name;
}

const char kRunSettings[] =
    "[Tip]\nStartUp=1\n[Coordinates]\nInitAlt=30.0\nInitField=60.0\n[Preferences]\nNewMap=1\n"
    "DefaultTelescope=Dobson 250\n";

std::string DamagedRunSettings(const DamagedRunCase& c) {
    auto lineOf = [](const std::string& text, const std::string& start) {
        const size_t at = text.find("\n" + start);
        return at == std::string::npos
                   ? std::string::npos
                   : static_cast<size_t>(std::count(text.begin(), text.begin() + at + 1, '\n'));
    };
    std::string text =
        WithDamageBeforeLine(kRunSettings, lineOf(kRunSettings, "[Preferences]"), kBrokenQuoteLine);
    return WithDamageBeforeLine(text, *c.before ? lineOf(text, c.before) : std::string::npos,
                                StrayBytes(c.seed, 2000));
}

// The files beside the settings file (the lock file of a copy that runs aside).
std::vector<std::string> FilesBeside(const std::string& settings) {
    std::vector<std::string> files;
    for (const auto& entry : fs::directory_iterator(fs::path(settings).parent_path()))
        if (entry.path() != settings) files.push_back(entry.path().string());
    std::sort(files.begin(), files.end());
    return files;
}

class DamagedSettingsRunTest : public ::testing::TestWithParam<DamagedRunCase> {};

// A run on a damaged settings file keeps it as it was, says so once, and at its end writes a clean
// file with every value that read cleanly and the run's own change (another default eyepiece); the
// next start reads it without a word and keeps no further copy.
TEST_P(DamagedSettingsRunTest, TheExitWritesACleanFileAndTheNextStartIsSilent) {
    CChildProgram child(std::string("damaged-run-") + GetParam().name);
    const std::string bytes = DamagedRunSettings(GetParam());
    std::ofstream(child.settings, std::ios::binary | std::ios::trunc) << bytes;
    ASSERT_TRUE(child.Start("eyepiece"));
    const std::string first = child.WaitForLine({"shown QMessageBox", "ready"});
    ASSERT_TRUE(child.Signal(SIGTERM));
    if (first != "ready") {
        EXPECT_EQ(child.WaitForLine({"ready"}), "ready");
    }
    std::string errors;
    ASSERT_TRUE(child.Finish(errors));
    EXPECT_EQ(child.process.exitCode(), 0);

    const std::vector<std::string> beside = FilesBeside(child.settings);
    ASSERT_EQ(beside.size(), 1u) << "one copy of the damaged file, and nothing else";
    EXPECT_TRUE(WholeFileText(beside[0]) == bytes) << beside[0] << " is not the file as it was";
    EXPECT_NE(first.find("\"" + beside[0] + "\""), std::string::npos)
        << "the start names the copy: " << first;
    EXPECT_EQ(errors.find("Unable to save the settings"), std::string::npos) << errors;
    const QSettings written(QString::fromStdString(child.settings), QSettings::IniFormat);
    EXPECT_EQ(written.status(), QSettings::NoError);
    EXPECT_EQ(written.value("Coordinates/InitField").toString().toStdString(), "60.0");
    EXPECT_EQ(written.value("Preferences/NewMap").toString().toStdString(), "1");
    EXPECT_EQ(written.value("Preferences/DefaultTelescope").toString().toStdString(), "Dobson 250");
    EXPECT_EQ(written.value("Preferences/DefaultEyepiece").toString().toStdString(), "Panoptic 24 mm")
        << "the run's change";
    EXPECT_FALSE(written.contains("Comment")) << "the broken line was written back";

    ASSERT_TRUE(child.Start("idle"));
    EXPECT_EQ(child.WaitForLine({"shown QMessageBox", "ready"}), "ready") << "the next start speaks";
    ASSERT_TRUE(child.Signal(SIGTERM));
    ASSERT_TRUE(child.Finish(errors));
    EXPECT_EQ(FilesBeside(child.settings), beside) << "the next start kept another copy";
}

INSTANTIATE_TEST_SUITE_P(StrayBytes, DamagedSettingsRunTest,
                         ::testing::Values(DamagedRunCase{"seed1_before_a_section", 1, "[Coordinates]"},
                                           DamagedRunCase{"seed2_between_two_keys", 2, "InitField="},
                                           DamagedRunCase{"seed3_at_the_end", 3, ""}),
                         [](const auto& info) { return std::string(info.param.name); });

// Writes a damaged settings file at path, and takes every name a copy of it could have; gives the
// file's bytes.
std::string DamagedSettingsWithNoNameForACopy(const std::string& path) {
    const std::string bytes = DamagedRunSettings({"seed1", 1, "[Coordinates]"});
    std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;
    for (int n = 0; n <= 1000; ++n)
        std::ofstream(path + ".damaged" + (n == 0 ? std::string() : "." + std::to_string(n)))
            << "an older copy";
    return bytes;
}

// A damaged settings file of which no copy can be kept (every name for one is taken) is left as
// it is: the start says so, and the exit says that the run's settings were not saved and why, not
// that saving failed.
TEST(SessionEndChildTest, ADamagedSettingsFileThatCannotBeCopiedIsLeftAndTheExitSaysSo) {
    CChildProgram child("damaged-no-copy");
    const std::string bytes = DamagedSettingsWithNoNameForACopy(child.settings);
    ASSERT_TRUE(child.Start("eyepiece"));
    const std::string first = child.WaitForLine({"shown QMessageBox", "ready"});
    EXPECT_NE(first.find("No copy of the file as it was could be made (file exists)"), std::string::npos)
        << first;
    ASSERT_TRUE(child.Signal(SIGTERM));
    if (first != "ready") {
        EXPECT_EQ(child.WaitForLine({"ready"}), "ready");
    }
    std::string errors;
    ASSERT_TRUE(child.Finish(errors));
    EXPECT_EQ(child.process.exitCode(), 0);

    EXPECT_TRUE(WholeFileText(child.settings) == bytes) << "the damaged file was written";
    EXPECT_EQ(errors.find("Unable to save the settings"), std::string::npos) << errors;
    EXPECT_NE(errors.find("The settings of this session have not been saved"), std::string::npos) << errors;
    EXPECT_NE(errors.find("could be made (file exists)"), std::string::npos) << errors;
}

// File > Save Defaults on such a file says at once that the defaults were not saved, and why, not
// only at the exit; the file stays as it was. (The helper closes the start's message.)
TEST(SessionEndChildTest, SaveDefaultsOnADamagedSettingsFileThatCannotBeCopiedSaysSoAtOnce) {
    CChildProgram child("damaged-no-copy-defaults");
    const std::string bytes = DamagedSettingsWithNoNameForACopy(child.settings);
    ASSERT_TRUE(child.Start("save-defaults"));
    const std::string start = child.WaitForLine({"shown QMessageBox"});
    EXPECT_NE(start.find("No copy of the file as it was could be made (file exists)"), std::string::npos)
        << start;
    EXPECT_EQ(child.WaitForLine({"ready"}), "ready");
    EXPECT_EQ(child.lines["said1"],
              "Do you want the settings of this chart to become the defaults|for every new chart?");
    EXPECT_EQ(child.lines["said2"],
              "The settings of this session have not been saved: part of the settings file|\"" +
                  child.settings +
                  "\"|could not be read, and no copy of it as it was could be made (file "
                  "exists), so Corvex has left the file as it is.")
        << "Save Defaults said nothing";
    ASSERT_TRUE(child.Signal(SIGTERM));
    std::string errors;
    ASSERT_TRUE(child.Finish(errors));
    EXPECT_TRUE(WholeFileText(child.settings) == bytes) << "the damaged file was written";
}

// A full temporary folder at the start (here no file of more than some 4,000 bytes can be written
// until the test makes room): the settings file's settings cannot be taken from it. The start says
// so with the reason and runs on the defaults; once there is room again, the exit does not write
// them over the user's own settings, and says that the session's settings were not saved, and why.
TEST(SessionEndChildTest, SettingsThatCouldNotBeReadAtTheStartAreNotWrittenBackAtTheExit) {
    CChildProgram child("unread-settings");
    std::ofstream(child.settings, std::ios::app)
        << "[Preferences]\nNewMap=7\n[Observer]\nName=" << std::string(6000, 'x') << "\n";
    const std::string before = WholeFileText(child.settings);
    child.process.setChildProcessModifier([] {
        std::signal(SIGXFSZ, SIG_IGN);
        rlimit size{};
        getrlimit(RLIMIT_FSIZE, &size);
        size.rlim_cur = 4000;
        setrlimit(RLIMIT_FSIZE, &size);
    });
    ASSERT_TRUE(child.Start("idle"));
    const std::string first = child.WaitForLine({"shown QMessageBox", "ready"});
    const std::string why = "no working copy could be made in the temporary folder: file too large";
    EXPECT_NE(first.find("The settings file|\"" + child.settings + "\"|could not be read:|" + why + "||"),
              std::string::npos)
        << "the start says: " << first;
    // Room again.
    rlimit room{};
    getrlimit(RLIMIT_FSIZE, &room);
    ASSERT_EQ(prlimit(static_cast<pid_t>(child.process.processId()), RLIMIT_FSIZE, &room, nullptr), 0);
    ASSERT_TRUE(child.Signal(SIGTERM));
    if (first != "ready") {
        EXPECT_EQ(child.WaitForLine({"ready"}), "ready");
    }
    std::string errors;
    ASSERT_TRUE(child.Finish(errors));
    EXPECT_EQ(child.process.exitCode(), 0);

    const std::string after = WholeFileText(child.settings);
    const size_t newMap = after.find("NewMap=");
    EXPECT_TRUE(after == before) << "the defaults were written over the settings: "
                                 << (newMap == std::string::npos ? after : after.substr(newMap, 8));
    EXPECT_NE(errors.find("The settings of this session have not been saved: the settings file\n\"" +
                          child.settings + "\"\ncould not be read when Corvex started:\n" + why),
              std::string::npos)
        << errors;
}

// Whether the process holds the file at path open.
bool HoldsOpen(qint64 pid, const std::string& path) {
    std::error_code ec;
    for (const auto& entry : fs::directory_iterator("/proc/" + std::to_string(pid) + "/fd", ec))
        if (fs::read_symlink(entry.path(), ec) == path) return true;
    return false;
}

// Changes one line of the settings file as the settings tools do: as text, under the lock file
// every writer of the file takes.
bool ToolSetsNewMap(const std::string& settings, const std::string& value) {
    std::string text = WholeFileText(settings);
    const size_t at = text.find("NewMap=");
    if (at == std::string::npos) return false;
    text.replace(at, text.find('\n', at) - at, "NewMap=" + value);
    return SaveProfileFileText(settings, text);
}

// Corvex32 started while a settings tool holds the profile waits for the tool before it reads a
// single setting, so that the value the tool set is the one it reads and writes back at its end.
TEST(SessionEndChildTest, AStartWhileASettingsToolIsAtWorkKeepsTheToolsValue) {
    CChildProgram child("tool-at-start");
    std::ofstream(child.settings, std::ios::app) << "[Preferences]\nNewMap=0\n";
    const std::string lockPath = CProfileLock::PathFor(child.settings);
    auto tool = std::make_unique<CProfileLock>(lockPath);
    ProfileLockHolders holders;
    ASSERT_EQ(tool->TakeForTool(0, holders), CProfileLock::Result::Taken);

    ASSERT_TRUE(child.Start("idle"));
    // The program waits for the tool: it has the lock file open.
    ASSERT_TRUE(WaitUntil([&] { return HoldsOpen(child.process.processId(), lockPath); }));
    ASSERT_TRUE(ToolSetsNewMap(child.settings, "5"));
    tool.reset();
    ASSERT_EQ(child.WaitForLine({"shown QMessageBox", "ready"}), "ready");
    ASSERT_TRUE(child.Signal(SIGTERM));
    std::string errors;
    ASSERT_TRUE(child.Finish(errors));
    EXPECT_EQ(child.process.exitCode(), 0);

    const QSettings written(QString::fromStdString(child.settings), QSettings::IniFormat);
    EXPECT_EQ(written.value("Preferences/NewMap").toString().toStdString(), "5")
        << "the tool's value was undone";
}

// Everything the program writes reaches the settings file before it lets go of the profile, also
// what is written as the application goes: a settings tool that takes the profile next keeps its
// value when the program's process ends.
TEST(SessionEndChildTest, TheSettingsAreWrittenBeforeTheProfileIsLetGo) {
    CChildProgram child("tool-at-end");
    std::ofstream(child.settings, std::ios::app) << "[Preferences]\nNewMap=0\n";
    ASSERT_TRUE(child.Start("late"));
    ASSERT_EQ(child.WaitForLine({"shown QMessageBox", "ready"}), "ready");
    ASSERT_TRUE(child.Signal(SIGTERM));
    ASSERT_EQ(child.WaitForLine({"released"}), "released");
    EXPECT_NE(WholeFileText(child.settings).find("NewMap=7"), std::string::npos)
        << "what the program wrote as it went is not in the file:\n"
        << WholeFileText(child.settings);
    {
        CProfileLock tool(CProfileLock::PathFor(child.settings));
        ProfileLockHolders holders;
        ASSERT_EQ(tool.TakeForTool(0, holders), CProfileLock::Result::Taken) << "the program still holds it";
        ASSERT_TRUE(ToolSetsNewMap(child.settings, "5"));
    }
    child.process.write("end\n");
    std::string errors;
    ASSERT_TRUE(child.Finish(errors));
    EXPECT_NE(WholeFileText(child.settings).find("NewMap=5"), std::string::npos)
        << "the tool's value was undone:\n"
        << WholeFileText(child.settings);
}

// Another program that holds the settings file's lock as the program ends (here the test) is waited
// for once, while the main window is there and says what it waits for; the end then says at once
// that the settings were not saved, and neither it nor the program's last save waits again, with no
// window on the screen.
TEST(SessionEndChildTest, AWriterThatHoldsTheSettingsAtTheEndIsWaitedForOnceWithTheWindowShown) {
    CChildProgram child("settings-held");
    ASSERT_TRUE(child.Start("settings-held"));
    ASSERT_EQ(child.WaitForLine({"shown QMessageBox", "ready"}), "ready");
    CLockFile writer(LockFilePathFor(child.settings));
    ASSERT_TRUE(writer.TryLock(0));
    ASSERT_TRUE(child.Signal(SIGTERM));
    std::string errors;
    ASSERT_TRUE(child.Finish(errors));
    writer.Unlock();
    EXPECT_EQ(child.process.exitCode(), 0);
    // Everything it printed (no line starts so).
    child.WaitForLine({"(the end)"});
    EXPECT_EQ(child.lines["wait1"],
              "shown Waiting for another program to finish writing the settings file...");
    EXPECT_EQ(child.lines.count("wait2"), 0u) << "waited again: " << child.lines["wait2"];
    EXPECT_NE(
        errors.find("Unable to save the settings to the file\n\"" + child.settings +
                    "\"\n(another program is writing it).\n\nThe settings of this session have not been "
                    "saved."),
        std::string::npos)
        << errors;
}

// Another program that holds the settings file's lock past the exit's wait: the end says that the
// settings of the session have not been saved, and that stays true. Nothing reaches the file after
// the message, neither the session's settings nor what is written as the program goes, also when
// the other program lets go while the message is open, before the user presses OK.
TEST(SessionEndChildTest, SettingsSaidNotSavedAtTheEndAreNotWrittenAfterwards) {
    const struct {
        const char* name;
        bool letGoBeforeOk;
    } cases[] = {{"let go before OK", true}, {"held until the program has ended", false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        CChildProgram child(c.letGoBeforeOk ? "settings-freed-early" : "settings-freed-late");
        ASSERT_TRUE(child.Start("settings-freed"));
        ASSERT_EQ(child.WaitForLine({"said", "ready"}), "ready");
        CLockFile writer(LockFilePathFor(child.settings));
        ASSERT_TRUE(writer.TryLock(0));
        child.process.write("close\n");
        EXPECT_EQ(
            child.WaitForLine({"said"}),
            "said Unable to save the settings to the file|\"" + child.settings +
                "\"|(another program is writing it).||The settings of this session have not been saved.");
        // The program waits for OK: the file as the message leaves it.
        const std::string atTheMessage = WholeFileText(child.settings);
        if (c.letGoBeforeOk) writer.Unlock();
        // OK, and to any message after it (none is expected).
        child.process.write("ok\nok\nok\n");
        std::string errors;
        ASSERT_TRUE(child.Finish(errors)) << errors;
        writer.Unlock();
        EXPECT_EQ(child.process.exitCode(), 0);
        EXPECT_EQ(child.WaitForLine({"said"}), "") << "said more after the message";
        EXPECT_EQ(atTheMessage.find("Panoptic 24 mm"), std::string::npos);
        EXPECT_TRUE(WholeFileText(child.settings) == atTheMessage) << "written after the message:\n"
                                                                   << WholeFileText(child.settings);
    }
}

class SessionEndTest : public AppFixture {};

// The session manager asks the program to save before the session ends: everything the exit
// would save is saved now, without a question, and saved again at the exit only if it changes.
TEST_F(SessionEndTest, TheSessionManagersRequestSavesTheDatabasesTheListAndTheSettings) {
    ASSERT_TRUE(Start());
    ASSERT_TRUE(app->ObservingLog.AddSite("Hill top", 47.5, -8.2, 600, ""));
    ASSERT_TRUE(app->TargetList.Add("M 13", 4, false, true));
    const std::string listPath = CTargetList::FullPath(app->TargetList.GetPath());
    app->Session().SaveForSessionEnd();
    EXPECT_EQ(messages.Count(), 0u);
    EXPECT_FALSE(app->ObservingLog.IsModified());
    CObservingLog log;
    log.SetPath(app->ObservingLog.GetPath());
    ASSERT_TRUE(log.Load());
    EXPECT_EQ(log.GetSiteCount(), 1);
    EXPECT_FALSE(app->TargetList.IsModified());
    ASSERT_TRUE(fs::exists(listPath)) << listPath;
    const QSettings written(QString::fromStdString(AppProfile().FilePath()), QSettings::IniFormat);
    EXPECT_EQ(written.value("ObsLog/dbLog").toString().toStdString(), app->ObservingLog.GetPath());
    EXPECT_EQ(written.value("TargetList/Path").toString().toStdString(), app->TargetList.GetPath());
    EXPECT_FALSE(MessagesUnattended()) << "questions are asked again if the session goes on";
}

// A note is saved when it is made, as an observation is, not at the exit.
TEST_F(SessionEndTest, ANoteReachesItsFileWhenItIsMade) {
    ASSERT_TRUE(Start());
    ASSERT_TRUE(app->Notes.AddNote("NGC 7000", 6, "North America, with a filter"));
    CObjectNotes file;
    file.SetPath(app->Notes.GetPath());
    ASSERT_TRUE(file.Load());
    int32_t id = -1;
    EXPECT_STREQ(file.GetNote("NGC 7000", 6, id), "North America, with a filter");
}

// A target list without a file name (every "Untitled" name taken) whose question, or the save
// dialog after it, the end interrupts: the list is kept in a file of its own, as when the end came
// before the question.
struct ListQuestionCase {
    const char* name;
    bool dialog;  // the user answered Yes, and the end came while the save dialog was open
};

void PrintTo(const ListQuestionCase& c, std::ostream* out) {
    *out << c.name;
}

class InterruptedListQuestionTest : public AppFixture,
                                    public ::testing::WithParamInterface<ListQuestionCase> {
protected:
    void TearDown() override {
        SetMessagesUnattended(false);
        AppFixture::TearDown();
    }
};

TEST_P(InterruptedListQuestionTest, KeepsTheListInANewFile) {
    ASSERT_TRUE(Start());
    const fs::path folder = fs::path(CTargetList::FullPath("Untitled.tgl")).parent_path();
    fs::create_directories(folder);
    for (int n = 0; n < 1000; ++n)
        std::ofstream(folder /
                      (n == 0 ? std::string("Untitled.tgl") : "Untitled" + std::to_string(n) + ".tgl"));
    ASSERT_TRUE(app->TargetList.New());
    ASSERT_FALSE(app->TargetList.HasPath());
    ASSERT_TRUE(app->TargetList.Add("M 4", 4, false, true));

    const MessageHandler recorder = SetMessageHandler([this](const MessageRequest& request) {
        EXPECT_NE(request.text.find("does not have a filename"), std::string::npos) << request.text;
        if (GetParam().dialog) {
            WhenModal([this](QWidget*) { app->Session().EndUnattended(); });
            return MsgAnswer::Yes;
        }
        // The end comes while the question is open: the box closes as its Escape would.
        app->Session().EndUnattended();
        return MsgAnswer::No;
    });
    app->TargetList.OnAppClose();
    SetMessageHandler(recorder);

    ASSERT_TRUE(app->TargetList.HasPath()) << "the list was dropped";
    const std::string kept = CTargetList::FullPath(app->TargetList.GetPath());
    const std::string text = WholeFileText(kept);
    EXPECT_NE(text.find("M 4"), std::string::npos) << kept;
    EXPECT_FALSE(app->TargetList.IsModified());
    EXPECT_EQ(GetProfileString("TargetList", "Path"), app->TargetList.GetPath());
}

INSTANTIATE_TEST_SUITE_P(Interruptions, InterruptedListQuestionTest,
                         ::testing::Values(ListQuestionCase{"the_question", false},
                                           ListQuestionCase{"the_save_dialog", true}),
                         [](const auto& info) { return std::string(info.param.name); });

// The lock of the profile, in the profile's folder.
class ProfileLockTest : public ::testing::Test {
protected:
    void SetUp() override { AddStringTable(ProgramStringTable()); }
    const std::string path = CProgramSession::ProfileLockPath();
    CMessageRecorder messages;
};

TEST_F(ProfileLockTest, LivesBesideTheSettingsFileUnderItsOwnName) {
    const QFileInfo settings(QString::fromStdString(AppProfile().FilePath()));
    EXPECT_EQ(path, QDir(settings.absolutePath()).filePath("Corvex Pro v10.lock").toStdString());
}

// The copies that hold the profile are child processes; each answers Yes when told of others.
using CopyLock = CProfileLock;

// A copy of the program on the lock at path, in a child process: it claims the profile (going
// on when told of other copies), says "ready", and ends when told to (or at once: crashed).
std::unique_ptr<CTestChild> StartCopy(const std::string& path, bool crash = false,
                                      bool asOrdinaryUser = false) {
    return std::make_unique<CTestChild>(
        [path, crash](CTestChild& parent) {
            CMessageRecorder messages;
            messages.Answer(MsgAnswer::Yes);
            auto* lock = new CopyLock(path);  // a crashed copy never releases it
            if (!CProgramSession::ClaimProfile(*lock)) return 1;
            if (crash) _exit(0);
            parent.Say("ready");
            parent.Hear();
            delete lock;
            return 0;
        },
        asOrdinaryUser);
}

std::string AlreadyRunning(const std::vector<int64_t>& copies) {
    return StrFormat(LoadResString(IDS_ALREADY_RUNNING).c_str(), ProcessNames(copies).c_str());
}

TEST_F(ProfileLockTest, ASecondStartIsToldThatTheProgramRunsAndMayGoOn) {
    // The first copy, started an hour ago (its lock file as old as that): a lock held by a
    // running copy never goes stale with age.
    auto first = StartCopy(path);
    ASSERT_EQ(first->Hear(), "ready");
    const timeval anHourAgo[2] = {{time(nullptr) - 3600, 0}, {time(nullptr) - 3600, 0}};
    ASSERT_EQ(utimes(path.c_str(), anHourAgo), 0);

    for (const MsgAnswer answer : {MsgAnswer::No, MsgAnswer::Yes}) {
        messages.Clear();
        messages.Answer(answer);
        CopyLock second(path);
        EXPECT_EQ(CProgramSession::ClaimProfile(second), answer == MsgAnswer::Yes);
        ASSERT_EQ(messages.Count(), 1u);
        EXPECT_EQ(messages.Messages()[0].text, AlreadyRunning({first->Pid()}));
        EXPECT_EQ(messages.Messages()[0].buttons, MsgButtons::YesNo);
        // A copy that goes on shares the profile, so that later starts know of it too.
        EXPECT_EQ(second.Held(), answer == MsgAnswer::Yes);
    }
    first->Say("end");
    EXPECT_EQ(first->Wait(), 0);
}

TEST_F(ProfileLockTest, TheLockOfACopyThatEndedIsTakenOverWithoutAWord) {
    // A copy that took the lock and then ended without releasing it (it crashed, or was killed).
    auto crashed = StartCopy(path, true);
    ASSERT_EQ(crashed->Wait(), 0);
    ASSERT_TRUE(fs::exists(path));

    CopyLock second(path);
    EXPECT_TRUE(CProgramSession::ClaimProfile(second));
    EXPECT_TRUE(second.Held());
    EXPECT_EQ(messages.Count(), 0u);
}

// A settings tool at work on the profile is never taken for a running copy: the start waits for
// it, and when it is still at work says so and ends.
TEST_F(ProfileLockTest, ASettingsToolAtWorkIsNoRunningCopy) {
    CTestChild tool([this](CTestChild& parent) {
        CProfileLock lock(path);
        ProfileLockHolders holders;
        if (lock.TakeForTool(0, holders) != CProfileLock::Result::Taken) return 1;
        parent.Say("at work");
        parent.Hear();
        return 0;
    });
    ASSERT_EQ(tool.Hear(), "at work");
    {
        CopyLock copy(path);
        EXPECT_FALSE(CProgramSession::ClaimProfile(copy, 0));
        EXPECT_FALSE(copy.Held());
    }
    ASSERT_EQ(messages.Count(), 1u);
    EXPECT_EQ(messages.Texts()[0], StrFormat(LoadResString(IDS_SETTINGS_TOOL_AT_WORK).c_str(),
                                             ProcessNames({tool.Pid()}).c_str()));
    tool.Say("end");
    ASSERT_EQ(tool.Wait(), 0);

    // Finished: the start goes on.
    messages.Clear();
    CopyLock copy(path);
    EXPECT_TRUE(CProgramSession::ClaimProfile(copy, 0));
    EXPECT_EQ(messages.Count(), 0u);
}

// Every copy that runs is known to the next start, also after the copy that started first has
// ended, and the warning names them all.
TEST_F(ProfileLockTest, EveryCopyThatRunsIsNamedAlsoAfterTheFirstHasEnded) {
    auto first = StartCopy(path);
    ASSERT_EQ(first->Hear(), "ready");
    auto second = StartCopy(path);
    ASSERT_EQ(second->Hear(), "ready");

    messages.Answer(MsgAnswer::No);
    {
        CopyLock third(path);
        EXPECT_FALSE(CProgramSession::ClaimProfile(third));
    }
    ASSERT_EQ(messages.Count(), 1u);
    EXPECT_EQ(messages.Texts()[0], AlreadyRunning({first->Pid(), second->Pid()}));

    first->Say("end");
    ASSERT_EQ(first->Wait(), 0);
    messages.Clear();
    messages.Answer(MsgAnswer::No);
    {
        CopyLock third(path);
        EXPECT_FALSE(CProgramSession::ClaimProfile(third)) << "the second copy still runs";
    }
    ASSERT_EQ(messages.Count(), 1u);
    EXPECT_EQ(messages.Texts()[0], AlreadyRunning({second->Pid()}));
    second->Say("end");
    EXPECT_EQ(second->Wait(), 0);
}

// A copy that ended without releasing its lock, in a settings folder that has become read-only
// since (so that the lock file cannot be removed): the next start is told of no copy.
TEST_F(ProfileLockTest, ACopyThatEndedInAFolderThatCannotBeChangedIsNoCopy) {
    const std::string folder = MakeScratchFolder("lock-read-only");
    const std::string lockPath = folder + "/Corvex Pro v10.lock";
    {
        CTestOrdinaryUserFolder reach(folder);
        auto crashed = StartCopy(lockPath, true, true);
        ASSERT_EQ(crashed->Wait(), 0);
        ASSERT_TRUE(fs::exists(lockPath));
        ASSERT_EQ(chmod(folder.c_str(), 0500), 0);

        CTestChild next(
            [&lockPath](CTestChild& parent) {
                CMessageRecorder told;
                told.Answer(MsgAnswer::No);
                CopyLock lock(lockPath);
                const bool started = CProgramSession::ClaimProfile(lock);
                for (const std::string& text : told.Texts())
                    parent.Say(QString::fromStdString(text).replace('\n', '|').toStdString());
                parent.Say(started ? "started" : "not started");
                return 0;
            },
            true);
        EXPECT_EQ(next.Hear(), "started");
        EXPECT_EQ(next.Wait(), 0);
        chmod(folder.c_str(), 0700);
    }
    fs::remove_all(folder);
}

}  // namespace
