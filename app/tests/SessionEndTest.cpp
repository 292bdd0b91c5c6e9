// The end of the desktop session and a second copy of the program on one profile.
//
// Told to end from outside (SIGTERM, as a logout sends), Corvex32 runs its own exit sequence
// without asking anything: the child program here is Corvex32's main with a step that makes a
// note and an edit first (SessionEndHelper.cpp). The session manager's request to save, a
// second start on a profile in use, and the lock a running copy holds are tested in this process.
#include "AppFixture.h"
#include "Format.h"
#include "LockFile.h"
#include "ObjectNotes.h"
#include "ObservingLog.h"
#include "ProgramSession.h"
#include "UnattendedMessages.h"

#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QProcessEnvironment>
#include <QSettings>

#include <sys/time.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <fstream>
#include <map>
#include <ostream>

namespace {

namespace fs = std::filesystem;

// Reads the child's output up to the line "ready"; its "key value" lines before it go to `lines`.
bool WaitForReady(QProcess& child, std::map<std::string, std::string>& lines) {
    QByteArray output;
    WaitUntil([&] {
        output += child.readAllStandardOutput();
        return output.contains("ready\n") || child.state() == QProcess::NotRunning;
    });
    for (const QByteArray& line : output.split('\n')) {
        const qsizetype blank = line.indexOf(' ');
        if (blank > 0) lines[line.left(blank).toStdString()] = line.mid(blank + 1).toStdString();
    }
    return output.contains("ready\n");
}

struct SignalCase {
    const char* name;
    int signal;
};

void PrintTo(const SignalCase& c, std::ostream* out) {
    *out << c.name;
}

class SessionEndSignalTest : public ::testing::TestWithParam<SignalCase> {};

TEST_P(SessionEndSignalTest, TheProgramToldToEndSavesWhatItHoldsAndAsksNothing) {
    // A first start: its own settings, data folder and data root.
    const std::string root = MakeScratchFolder("session-end");
    fs::create_directories(root + "/dataroot/star");
    const std::string settings = root + "/config/Corvex Software/Corvex Pro v10.ini";
    fs::create_directories(fs::path(settings).parent_path());
    // No tip of the day: the test's own question stands for an open dialog.
    std::ofstream(settings) << "[Tip]\nStartUp=1\n";
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert("XDG_CONFIG_HOME", QString::fromStdString(root + "/config"));
    environment.insert("XDG_DATA_HOME", QString::fromStdString(root + "/data"));
    environment.insert("CORVEX_DATA_ROOT", QString::fromStdString(root + "/dataroot"));
    environment.insert("QT_QPA_PLATFORM", "offscreen");
    QProcess child;
    child.setProcessEnvironment(environment);
    child.setProcessChannelMode(QProcess::SeparateChannels);
    child.start(SESSION_END_HELPER, QStringList());
    ASSERT_TRUE(child.waitForStarted(kTestDeadlineMs));
    std::map<std::string, std::string> files;
    ASSERT_TRUE(WaitForReady(child, files)) << child.readAllStandardError().toStdString();

    ASSERT_EQ(::kill(static_cast<pid_t>(child.processId()), GetParam().signal), 0);
    ASSERT_TRUE(child.waitForFinished(kTestDeadlineMs * 2));
    EXPECT_EQ(child.exitStatus(), QProcess::NormalExit) << "ended by the signal itself";
    EXPECT_EQ(child.exitCode(), 0);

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
    const QSettings written(QString::fromStdString(settings), QSettings::IniFormat);
    EXPECT_EQ(written.value("ObsLog/dbLog").toString().toStdString(), files["log"]);
    EXPECT_EQ(written.value("ObsLog/InstrumentID").toString().toStdString(), std::to_string(instrument.id));
    // No copy is left holding the profile.
    EXPECT_FALSE(fs::exists(root + "/config/Corvex Software/Corvex Pro v10.lock"));
}

INSTANTIATE_TEST_SUITE_P(Signals, SessionEndSignalTest,
                         ::testing::Values(SignalCase{"logout_SIGTERM", SIGTERM},
                                           SignalCase{"terminal_closed_SIGHUP", SIGHUP}),
                         [](const auto& info) { return std::string(info.param.name); });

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

TEST_F(ProfileLockTest, ASecondStartIsToldThatTheProgramRunsAndMayGoOn) {
    // The first copy: this process, started an hour ago (its lock as old as that).
    CLockFile first(path);
    ASSERT_TRUE(CProgramSession::ClaimProfile(first));
    const timeval anHourAgo[2] = {{time(nullptr) - 3600, 0}, {time(nullptr) - 3600, 0}};
    ASSERT_EQ(utimes(path.c_str(), anHourAgo), 0);
    EXPECT_EQ(messages.Count(), 0u);

    for (const MsgAnswer answer : {MsgAnswer::No, MsgAnswer::Yes}) {
        messages.Clear();
        messages.Answer(answer);
        CLockFile second(path);
        EXPECT_EQ(CProgramSession::ClaimProfile(second), answer == MsgAnswer::Yes);
        ASSERT_EQ(messages.Count(), 1u);
        EXPECT_EQ(messages.Messages()[0].text,
                  StrFormat(LoadResString(IDS_ALREADY_RUNNING).c_str(), static_cast<long long>(getpid())));
        EXPECT_EQ(messages.Messages()[0].buttons, MsgButtons::YesNo);
        EXPECT_FALSE(second.IsLocked()) << "the first copy keeps the profile";
    }
    first.Unlock();
}

TEST_F(ProfileLockTest, TheLockOfACopyThatEndedIsTakenOverWithoutAWord) {
    // A copy that took the lock and then ended without releasing it (it crashed, or was killed).
    fs::create_directories(fs::path(path).parent_path());
    const pid_t crashed = fork();
    ASSERT_GE(crashed, 0);
    if (crashed == 0) {
        CLockFile lock(path);
        _exit(lock.TryLock() ? 0 : 1);  // no destructor: the lock file stays
    }
    int status = 0;
    ASSERT_EQ(waitpid(crashed, &status, 0), crashed);
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    ASSERT_TRUE(fs::exists(path));

    CLockFile second(path);
    EXPECT_TRUE(CProgramSession::ClaimProfile(second));
    EXPECT_TRUE(second.IsLocked());
    EXPECT_EQ(messages.Count(), 0u);
}

}  // namespace
