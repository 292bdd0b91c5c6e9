// The observing log as the program saves it: every change the user confirms reaches the file at
// once, the observation editor's choices reach the profile when an observation is stored, and a
// log that cannot be saved at the end is offered a retry or another file while the main window is
// there, or kept in a new file when nobody can answer. And the log's and the notes' files as the
// start finds them: missing from the default place, they are made again; missing from a place the
// user chose, they are said once, and nothing is made there.
#include "AppFixture.h"
#include "CommandIds.h"
#include "KeptWork.h"
#include "LogListDlg.h"
#include "LogWindows.h"
#include "ObjectNotes.h"
#include "ObsSearchResultsDlg.h"
#include "ObservationForm.h"
#include "ObserverDoc.h"
#include "ObservingLog.h"
#include "ProgramMenus.h"
#include "ProgramSession.h"
#include "UnattendedMessages.h"

#include <QItemSelectionModel>
#include <QListWidget>
#include <QTableView>

#include <algorithm>
#include <cstring>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

// The log as its file holds it.
std::unique_ptr<CObservingLog> LogOnDisk(const std::string& path) {
    auto log = std::make_unique<CObservingLog>();
    log->SetPath(path);
    if (!log->Load()) return nullptr;
    return log;
}

bool HasSite(const CObservingLog& log, const std::string& name) {
    for (int i = 0; i < log.GetSiteCount(); ++i) {
        SiteInfo site;
        if (log.GetSiteInfoAt(i, site) && site.name == name) return true;
    }
    return false;
}

// The observation editor answered as the user would: the function changes the form, then OK.
class EditorAnswer {
public:
    explicit EditorAnswer(std::function<void(ObservationForm&)> change) {
        ObservingLogWindows windows;
        windows.observationEditor = [change = std::move(change)](CObservingLog&, ObservationForm& form,
                                                                 int&) {
            change(form);
            return true;
        };
        m_Replaced = SetObservingLogWindows(std::move(windows));
    }
    ~EditorAnswer() { SetObservingLogWindows(std::move(m_Replaced)); }

private:
    ObservingLogWindows m_Replaced;
};

// A setting as the settings file holds it (not as this process caches it): the text after
// "key=" in the section's lines; empty when it is not there.
std::string SettingOnDisk(const std::string& section, const std::string& key) {
    std::ifstream file(AppProfile().FilePath());
    std::string line;
    bool inSection = false;
    while (std::getline(file, line)) {
        if (!line.empty() && line.front() == '[')
            inSection = line == "[" + section + "]";
        else if (inSection && line.rfind(key + "=", 0) == 0)
            return line.substr(key.size() + 1);
    }
    return std::string();
}

// The way to a command through a chart's menus, as the user reads it: "File > Preferences > ...",
// without the mnemonics' "&" and the "..." of a command that opens a dialog.
std::string MenuPathTo(int command) {
    const auto plain = [](std::string text) {
        std::erase(text, '&');
        if (text.ends_with("...")) text.resize(text.size() - 3);
        return text;
    };
    std::vector<std::string> popups;
    for (const MenuEntry& entry : MenuLayout(MenuKind::Chart)) {
        popups.resize(static_cast<size_t>(entry.depth));
        if (entry.id == kMenuPopup) {
            popups.push_back(plain(entry.text));
        } else if (entry.id == command) {
            std::string path;
            for (const std::string& popup : popups)
                path += popup + " > ";
            return path + plain(FindCommandText(command)->text);
        }
    }
    return "(not in the menus)";
}

// The messages that name path between double quotes.
std::vector<std::string> Naming(const CMessageRecorder& messages, const std::string& path) {
    std::vector<std::string> texts = messages.Texts();
    std::erase_if(texts, [&path](const std::string& text) {
        return text.find("\"" + path + "\"") == std::string::npos;
    });
    return texts;
}

class DatabaseSaves : public AppFixture {
protected:
    // The log's file moved where nothing can be written: a plain file stands where its folder
    // should be.
    std::string BlockLogFolder() {
        blocked = MakeScratchFolder("exit-save") + "/Database";
        std::ofstream(blocked) << "not a folder";
        app->ObservingLog.SetPath(blocked + "/Log.cdb");
        return blocked + "/Log.cdb";
    }

    std::string blocked;
};

}  // namespace

// Closing the main window with a log that cannot be written: the user hears why and is asked,
// while the window is there, whether to try again, choose another file or keep Corvex open.
TEST_F(DatabaseSaves, ALogThatCannotBeSavedIsOfferedARetryWhileTheMainWindowIsThere) {
    ASSERT_TRUE(Start());
    const std::string path = BlockLogFolder();
    ASSERT_TRUE(app->ObservingLog.AddSite("Hill top", 47.5, -8.2, 600, ""));

    struct Asked {
        std::string text;
        MsgButtons buttons;
        bool windowThere;
    };
    std::vector<Asked> asked;
    int questions = 0;
    const MessageHandler recorder = SetMessageHandler([&](const MessageRequest& request) {
        asked.push_back({request.text, request.buttons, Frame() && Frame()->isVisible()});
        if (request.buttons != MsgButtons::RetrySaveAsCancel) return SafeAnswer(request.buttons);
        // First Cancel; then the folder is put right and the save tried again.
        if (++questions == 1) return MsgAnswer::Cancel;
        fs::remove(blocked);
        fs::create_directory(blocked);
        return MsgAnswer::Retry;
    });
    Frame()->close();
    Flush();
    const bool stayedOpen = Frame() && Frame()->isVisible();
    if (Frame()) {
        Frame()->close();
        Flush();
    }
    const bool closedAfterRetry = !Frame();
    app->ExitInstance();
    SetMessageHandler(recorder);

    EXPECT_TRUE(stayedOpen) << "Cancel keeps Corvex open";
    EXPECT_TRUE(closedAfterRetry);
    ASSERT_EQ(questions, 2);
    for (const Asked& a : asked)
        EXPECT_TRUE(a.windowThere) << "asked after the main window had gone: " << a.text;
    ASSERT_FALSE(asked.empty());
    EXPECT_EQ(asked[0].text, "Unable to create file\n\"" + path + "\"\nNot a directory");
    const std::unique_ptr<CObservingLog> saved = LogOnDisk(path);
    ASSERT_TRUE(saved) << "the log was dropped";
    EXPECT_TRUE(HasSite(*saved, "Hill top"));
}

// With nobody to answer (the session ends), the log goes to a new file in the user's data folder,
// and the settings name that file, so that the next start reads it.
TEST_F(DatabaseSaves, WithNobodyToAskTheLogGoesToANewFileThatTheSettingsName) {
    ASSERT_TRUE(Start());
    BlockLogFolder();
    ASSERT_TRUE(app->ObservingLog.AddSite("Hill top", 47.5, -8.2, 600, ""));
    const std::string kept = (fs::path(CObservingLog::DefaultPath()).parent_path() / "Log (1).cdb").string();
    SetMessagesUnattended(true);
    CloseFrame();
    app->ExitInstance();
    SetMessagesUnattended(false);

    const std::unique_ptr<CObservingLog> saved = LogOnDisk(kept);
    ASSERT_TRUE(saved) << kept;
    EXPECT_TRUE(HasSite(*saved, "Hill top"));
    EXPECT_EQ(SettingOnDisk("ObsLog", "dbLog"), kept);
}

// The session ends while the exit's question about a log that cannot be saved is open: the log is
// kept in a new file, and the next start says once where it went and where it could not be saved;
// the start after it says nothing more.
TEST_F(DatabaseSaves, TheNextStartSaysOnceWhereTheLogWent) {
    ASSERT_TRUE(Start());
    const std::string path = BlockLogFolder();
    ASSERT_TRUE(app->ObservingLog.AddSite("Hill top", 47.5, -8.2, 600, ""));
    const std::string kept = (fs::path(CObservingLog::DefaultPath()).parent_path() / "Log (1).cdb").string();
    fs::remove(kept);  // an earlier test's
    const MessageHandler recorder = SetMessageHandler([this](const MessageRequest& request) {
        // The end comes while the question is open: the box closes as its Escape would.
        if (request.buttons == MsgButtons::RetrySaveAsCancel) app->Session().EndUnattended();
        return SafeAnswer(request.buttons);
    });
    CloseFrame();
    app->ExitInstance();
    SetMessageHandler(recorder);
    ASSERT_TRUE(MessagesUnattended());
    SetMessagesUnattended(false);
    app.reset();

    const auto startAndEnd = [this] {
        messages.Clear();
        if (!Start()) return std::vector<std::string>{"(no start)"};
        const std::vector<std::string> said = messages.Texts();
        CloseFrame();
        app->ExitInstance();
        app.reset();
        return said;
    };
    EXPECT_EQ(startAndEnd(),
              (std::vector<std::string>{
                  "When Corvex last ended, some of your work could not be saved to its own file, and "
                  "nobody could be asked where to save it, so it was kept in a new file:\n\n"
                  "The observing log could not be saved to\n\"" +
                  path + "\".\nIt is in\n\"" + kept + "\".\n\nCorvex uses the new file from now on."}));
    EXPECT_EQ(startAndEnd(), std::vector<std::string>()) << "said once";
    fs::remove(kept);
}

// Two copies that could not read the log ended at once (a logout) and each kept its observation in a
// new file of its own: the next start names both files, and which one it reads from now on.
TEST_F(DatabaseSaves, TheNextStartNamesEveryKeptLogAndTheOneItUses) {
    const std::string folder = fs::path(CObservingLog::DefaultPath()).parent_path().string();
    fs::create_directories(folder);
    const std::string path = folder + "/Log.cdb";
    const std::string first = folder + "/Log (1).cdb", second = folder + "/Log (2).cdb";
    for (const std::string& file : {first, second}) {
        CObservingLog log;
        log.SetPath(file);
        log.AddFirstEntries();
        ASSERT_TRUE(log.Save());
    }
    RememberWorkKeptElsewhere({"observing log", path, first, ""});
    RememberWorkKeptElsewhere({"observing log", path, second, ""});
    // Both copies named their own file in the settings; the one that ended last is read now.
    WriteProfileString("ObsLog", "dbLog", second);
    ASSERT_TRUE(Start());
    ASSERT_EQ(app->ObservingLog.GetPath(), second);
    EXPECT_EQ(messages.Texts(),
              (std::vector<std::string>{
                  "When Corvex last ended, some of your work could not be saved to its own file, and "
                  "nobody could be asked where to save it, so it was kept in a new file:\n\n"
                  "The observing log could not be saved to\n\"" +
                  path + "\".\nIt is in\n\"" + first +
                  "\".\n\n"
                  "The observing log could not be saved to\n\"" +
                  path + "\".\nIt is in\n\"" + second +
                  "\".\n\n"
                  "Corvex uses\n\"" +
                  second + "\"\nas its observing log from now on; the other files stay as they are."}));
    CloseFrame();
    app->ExitInstance();
    app.reset();
    fs::remove(first);
    fs::remove(second);
}

// The log could not be read at the start, and the user chose the new file that the question named
// for this run's work. The next start says so as the user's choice (nobody was left unasked), and
// that the file that could not be read is as it was; the start after it says nothing more.
TEST_F(DatabaseSaves, TheNextStartNamesTheNewFileTheUserChoseAsTheirChoice) {
    const std::string folder = fs::path(CObservingLog::DefaultPath()).parent_path().string();
    fs::create_directories(folder);
    const std::string path = folder + "/Log.cdb";
    const std::string chosen = folder + "/Log (1).cdb";
    fs::remove(chosen);  // an earlier test's
    std::ofstream(path) << "not a log";
    WriteProfileString("ObsLog", "dbLog", path);
    ASSERT_TRUE(Start());
    ASSERT_FALSE(app->ObservingLog.IsLoaded());
    ASSERT_TRUE(app->ObservingLog.AddSite("Hill top", 47.5, -8.2, 600, ""));
    messages.Clear();
    messages.Answer(MsgAnswer::Yes);  // to the new file
    ASSERT_TRUE(app->ObservingLog.SaveIfModified(false));
    ASSERT_EQ(messages.Count(), 1u);
    EXPECT_NE(messages.Texts()[0].find("to the new file\n\"" + chosen + "\"?"), std::string::npos)
        << messages.Texts()[0];
    CloseFrame();
    app->ExitInstance();
    app.reset();

    const auto startAndEnd = [this] {
        messages.Clear();
        if (!Start()) return std::vector<std::string>{"(no start)"};
        const std::vector<std::string> said = messages.Texts();
        CloseFrame();
        app->ExitInstance();
        app.reset();
        return said;
    };
    EXPECT_EQ(startAndEnd(),
              (std::vector<std::string>{
                  "When Corvex last ran, some of your work could not be saved to its own file, because "
                  "that file could not be read, so you chose a new file for it:\n\n"
                  "The observing log could not be saved to\n\"" +
                  path + "\".\nIt is in\n\"" + chosen +
                  "\".\n\nCorvex uses the new file from now on. The file that could not be read is left "
                  "as it was."}));
    EXPECT_EQ(startAndEnd(), std::vector<std::string>()) << "said once";
    fs::remove(path);
    fs::remove(chosen);
}

// A new observation: its site (the chart's place, added for the first observation), instrument
// and eyepiece are in the settings file as soon as it is stored, so that a run cut short does not
// leave the next observation without them.
TEST_F(DatabaseSaves, TheObservationEditorsChoicesReachTheSettingsFileWhenStored) {
    ASSERT_TRUE(Start());
    InstrumentRecord instrument;
    EyepieceRecord eyepiece;
    ASSERT_TRUE(app->ObservingLog.GetInstrumentAt(0, instrument));
    ASSERT_TRUE(app->ObservingLog.GetEyepieceAt(0, eyepiece));
    const EditorAnswer editor([&](ObservationForm& form) {
        form.name = "M 13";
        form.type = 4;
        form.instrument = instrument.id;
        form.eyepiece = eyepiece.id;
    });
    CObserverDoc observer;
    ASSERT_TRUE(app->LogObservation("M 13", 4, observer, 0, 0, 0, 0, 9999));
    const LogEditorDefaults& chosen = app->ObservingLog.GetEditorDefaults();
    ASSERT_GE(chosen.site, 0);
    ASSERT_EQ(chosen.instrument, instrument.id);
    EXPECT_EQ(SettingOnDisk("ObsLog", "SiteID"), std::to_string(chosen.site));
    EXPECT_EQ(SettingOnDisk("ObsLog", "InstrumentID"), std::to_string(chosen.instrument));
    EXPECT_EQ(SettingOnDisk("ObsLog", "EyepieceID"), std::to_string(chosen.eyepiece));
}

// An edit confirmed in the results window (Info, then OK), a deletion there, and a deletion in a
// list editor reach the file when they are confirmed, where another copy sees them and a crash
// cannot take them.
TEST_F(DatabaseSaves, EditsAndDeletionsReachTheFileWhenConfirmed) {
    ASSERT_TRUE(Start());
    CObservingLog& log = app->ObservingLog;
    const std::string path = log.GetPath();
    ASSERT_TRUE(log.AddSite("Garden", 51.5, 0.1, 20, ""));
    for (const char* name : {"M 31", "M 42"}) {
        ObservationRecord record;
        record.SetName(name);
        record.type = 1;
        record.julianDate = 2460000.5;
        ASSERT_GE(log.AddObservation(record), 0);
    }
    ASSERT_TRUE(log.Save());

    log.QueryByName("", true);
    CObsSearchResultsDlg results(log);
    results.show();
    ASSERT_TRUE(WaitFor([&] { return results.isVisible(); }));
    const auto selectRow = [&results](const std::string& name) {
        for (int row = 0; row < results.List()->model()->rowCount(); ++row)
            for (int column = 0; column < results.List()->model()->columnCount(); ++column)
                if (results.List()->model()->index(row, column).data().toString().toStdString() == name) {
                    results.List()->selectionModel()->select(
                        results.List()->model()->index(row, 0),
                        QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
                    return true;
                }
        return false;
    };

    {
        const EditorAnswer editor([](ObservationForm& form) { form.notes = "Trapezium resolved"; });
        ASSERT_TRUE(selectRow("M 42"));
        results.OnEdit();
    }
    std::unique_ptr<CObservingLog> onDisk = LogOnDisk(path);
    ASSERT_TRUE(onDisk);
    ObservationRecord m42;
    ASSERT_TRUE(onDisk->GetObservationAt(onDisk->FindObservationByName("M 42"), m42));
    EXPECT_EQ(onDisk->GetText(m42.notes), "Trapezium resolved") << "the edit waits for the exit";

    ASSERT_TRUE(selectRow("M 31"));
    messages.Answer(MsgAnswer::Yes);
    results.OnDelete();
    onDisk = LogOnDisk(path);
    ASSERT_TRUE(onDisk);
    EXPECT_EQ(onDisk->FindObservationByName("M 31"), -1) << "the deletion waits for the exit";

    CObserverDoc observer;
    CLogListDlg sites(SiteListTable(log, observer));
    const QList<QListWidgetItem*> garden = sites.List()->findItems("Garden", Qt::MatchExactly);
    ASSERT_EQ(garden.size(), 1);
    sites.List()->setCurrentItem(garden.front());
    messages.Answer(MsgAnswer::Yes);
    sites.OnDelete();
    onDisk = LogOnDisk(path);
    ASSERT_TRUE(onDisk);
    EXPECT_FALSE(HasSite(*onDisk, "Garden")) << "the site list's deletion waits for the exit";
}

// ---- The files as the start finds them ----

// A user who deletes Log.cdb and Notes.cdb after a run to begin afresh finds both made again at the
// next start, the log with its first entries, and Log Observation and Query Log on; nothing is said.
TEST_F(DatabaseSaves, ALogAndNotesDeletedAfterARunAreMadeAgainAtTheNextStart) {
    CMapView* view = nullptr;
    ASSERT_NO_FATAL_FAILURE(StartWithChart(view));
    const std::string log = app->ObservingLog.GetPath();
    const std::string notes = app->Notes.GetPath();
    CloseFrame();
    app->ExitInstance();
    app.reset();
    // The exit remembers the full paths.
    ASSERT_EQ(SettingOnDisk("ObsLog", "dbLog"), log);
    ASSERT_EQ(SettingOnDisk("ObsLog", "dbNotes"), notes);
    ASSERT_TRUE(fs::remove(log));
    ASSERT_TRUE(fs::remove(notes));

    messages.Clear();
    ASSERT_NO_FATAL_FAILURE(StartWithChart(view));
    EXPECT_EQ(messages.Texts(), std::vector<std::string>());
    EXPECT_TRUE(fs::exists(log));
    EXPECT_TRUE(fs::exists(notes));
    EXPECT_TRUE(app->ObservingLog.IsLoaded());
    EXPECT_TRUE(app->Notes.IsLoaded());
    Frame()->OnTimer(CMainFrame::kFrameTimer);
    EXPECT_TRUE(app->Commands().Action(cmd::MPlanningLog)->isEnabled());
    EXPECT_TRUE(app->Commands().Action(cmd::MPlanningQuery)->isEnabled());

    // Log Observation stores the observation in the new log, with the first entries' equipment.
    {
        const EditorAnswer editor([](ObservationForm& form) {
            form.name = "M 13";
            form.type = 4;
        });
        app->Commands().Action(cmd::MPlanningLog)->trigger();
    }
    const std::unique_ptr<CObservingLog> saved = LogOnDisk(log);
    ASSERT_TRUE(saved);
    const int m13 = saved->FindObservationByName("M 13");
    ASSERT_GE(m13, 0);
    ObservationRecord record;
    ASSERT_TRUE(saved->GetObservationAt(m13, record));
    InstrumentInfo instrument;
    ASSERT_TRUE(saved->GetInstrumentById(record.instrument, instrument));
    EXPECT_EQ(instrument.name, "Naked eye");
    EXPECT_TRUE(app->Notes.AddNote("M 13", 4, "Propeller easy at 200x"));
}

// A log and notes on a drive that is not mounted: the start says each once, with its path, what is
// off and where another file is chosen; nothing is made there, the commands stay off, nothing more is
// said in the run, and the profile goes on naming the user's files for when the drive is back.
TEST_F(DatabaseSaves, ALogAndNotesOnADriveNotMountedAreSaidOnceAndNothingIsMadeThere) {
    const std::string drive = MakeScratchFolder("media") + "/usb-stick";
    const std::string log = drive + "/Astronomy/Log.cdb";
    const std::string notes = drive + "/Astronomy/Notes.cdb";
    WriteProfileString("ObsLog", "dbLog", log);
    WriteProfileString("ObsLog", "dbNotes", notes);

    ASSERT_TRUE(Start());
    const std::vector<std::string> said = messages.Texts();
    const std::vector<std::string> aboutLog = Naming(messages, log);
    const std::vector<std::string> aboutNotes = Naming(messages, notes);
    ASSERT_EQ(aboutLog.size(), 1u) << "the log's file is said once";
    ASSERT_EQ(aboutNotes.size(), 1u) << "the notes' file is said once";
    const std::string where = "choose it under " + MenuPathTo(cmd::MFilePrefDataConfigure) + ".";
    EXPECT_NE(aboutLog[0].find("Log Observation, Query Log"), std::string::npos) << aboutLog[0];
    EXPECT_NE(aboutLog[0].find(where), std::string::npos) << aboutLog[0] << "\n-- not: " << where;
    EXPECT_NE(aboutNotes[0].find("Notes cannot be shown or written"), std::string::npos) << aboutNotes[0];
    EXPECT_NE(aboutNotes[0].find(where), std::string::npos) << aboutNotes[0];
    // In the order the start reads them: the notes first.
    EXPECT_LT(std::find(said.begin(), said.end(), aboutNotes[0]),
              std::find(said.begin(), said.end(), aboutLog[0]));
    EXPECT_FALSE(fs::exists(drive)) << "the start made the drive's folder";
    EXPECT_FALSE(app->ObservingLog.IsLoaded());
    EXPECT_FALSE(app->Notes.IsLoaded());

    Frame()->OnTimer(CMainFrame::kSplashTimer);
    Frame()->OnTimer(CMainFrame::kFrameTimer);
    EXPECT_FALSE(app->Commands().Action(cmd::MPlanningLog)->isEnabled());
    EXPECT_FALSE(app->Commands().Action(cmd::MPlanningQuery)->isEnabled());
    CloseFrame();
    app->ExitInstance();
    EXPECT_EQ(messages.Texts(), said) << "said once, at the start";
    EXPECT_FALSE(fs::exists(drive)) << "the exit made the drive's folder";
    EXPECT_EQ(SettingOnDisk("ObsLog", "dbLog"), log);
    EXPECT_EQ(SettingOnDisk("ObsLog", "dbNotes"), notes);
}

// A log missing from the default place that cannot be made there is said with the system's reason,
// rather than leaving Log Observation off without a word.
TEST_F(DatabaseSaves, ALogThatCannotBeMadeAtTheDefaultPlaceIsSaidWithWhy) {
    const std::string log = CObservingLog::DefaultPath();
    fs::remove(log);
    fs::remove_all(log + ".lock");
    fs::create_directory(log + ".lock");  // no lock file can be made there, even by root

    ASSERT_TRUE(Start());
    const std::vector<std::string> aboutLog = Naming(messages, log);
    fs::remove(log + ".lock");
    ASSERT_EQ(aboutLog.size(), 1u);
    EXPECT_NE(aboutLog[0].find("could not be made"), std::string::npos) << aboutLog[0];
    EXPECT_NE(aboutLog[0].find(std::strerror(EISDIR)), std::string::npos) << aboutLog[0];
    EXPECT_NE(aboutLog[0].find("Log Observation, Query Log"), std::string::npos) << aboutLog[0];
    EXPECT_FALSE(app->ObservingLog.IsLoaded());
    EXPECT_TRUE(app->Notes.IsLoaded());
}
