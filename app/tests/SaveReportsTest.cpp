// What every save of the user's work says beyond "saved", on a disk that fails on cue
// (FileCallFaults.h):
//   - a save whose new file is in place but whose folder cannot be synced says that the system
//     could not confirm that the file reached the disk, and why: the observing log, the notes, a
//     target list, charts and world maps, a chart kept in a new file at the end of a session, the
//     settings file, a report the user saves, the quick catalog and the horizon file the user
//     fills in, and the companion tools' files (Catforge's
//     definitions and data catalogs, the settings Prefcarry and Cleanslate write and their
//     backups; the log tools' files in tools/logtools/tests); once a run for each file, as each
//     file is saved again and again;
//   - a save of a file that is there into a folder that takes no new file (made read-only) names
//     what could not be made, the new file in that folder, not the file that is there.
#include "CatforgeDoc.h"
#include "ChartTestFixture.h"
#include "FileCallFaults.h"
#include "Format.h"
#include "HorizonEditorDlg.h"
#include "MapAnnotation.h"
#include "ObjectNotes.h"
#include "ObservingLog.h"
#include "Profile.h"
#include "QuickCatalogDlg.h"
#include "SaveDialogInput.h"
#include "SaveFileDialog.h"
#include "SettingsCopy.h"
#include "SettingsFileBytes.h"
#include "SettingsLists.h"
#include "SettingsReset.h"
#include "TargetList.h"
#include "UnattendedMessages.h"
#include "UnconfirmedSaves.h"
#include "WorldChildFrame.h"
#include "WorldDoc.h"
#include "WorldView.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

ObservationRecord Observation(const std::string& name) {
    ObservationRecord record;
    record.SetName(name);
    record.type = 1;
    return record;
}

// The settings tools work on the settings folder: each row gets a folder of its own.
class ScratchSettingsFolder {
public:
    ScratchSettingsFolder() {
        if (const char* home = std::getenv("XDG_CONFIG_HOME")) m_previous = home;
        m_folder = fs::canonical(MakeScratchFolder("config")).string();
        setenv("XDG_CONFIG_HOME", m_folder.c_str(), 1);
        fs::create_directories(fs::path(ProfileFilePath(VersionProfileName(10))).parent_path());
    }
    ~ScratchSettingsFolder() { setenv("XDG_CONFIG_HOME", m_previous.c_str(), 1); }
    std::string Folder() const {
        return fs::path(ProfileFilePath(VersionProfileName(10))).parent_path().string();
    }

private:
    std::string m_folder;
    std::string m_previous;
};

class SaveReports : public ::testing::Test {
protected:
    CMessageRecorder messages;
};

// ---- Saves without a window ----

TEST_F(SaveReports, EverySaveOfTheUsersWorkSaysOnceWhatTheSystemCouldNotConfirm) {
    std::vector<UnconfirmedSaver> savers;

    const std::string logFolder = fs::canonical(MakeScratchFolder("log")).string();
    CObservingLog log;
    log.SetPath(logFolder + "/Log.cdb");
    savers.push_back({"the observing log",
                      logFolder,
                      [&] {
                          ObservationRecord m42 = Observation("M 42");
                          return log.AddObservation(m42) >= 0 && log.SaveIfModified(false);
                      },
                      {UnconfirmedSaveText("observing log", logFolder + "/Log.cdb")},
                      [&] {
                          ObservationRecord m43 = Observation("M 43");
                          return log.AddObservation(m43) >= 0 && log.SaveIfModified(false);
                      },
                      {}});

    const std::string notesFolder = fs::canonical(MakeScratchFolder("notes")).string();
    ASSERT_TRUE(SaveFileAtomically(notesFolder + "/Notes.cdb", CObjectNotes().SaveToBytes()));
    CObjectNotes notes;
    notes.SetPath(notesFolder + "/Notes.cdb");
    ASSERT_TRUE(notes.Load());
    savers.push_back({"the notes",
                      notesFolder,
                      [&] { return notes.AddNote("M 42", 6, "Trapezium") && notes.Save(); },
                      {UnconfirmedSaveText("notes", notesFolder + "/Notes.cdb")},
                      [&] { return notes.AddNote("M 43", 6, "De Mairan's") && notes.Save(); },
                      {}});

    const std::string listFolder = fs::canonical(MakeScratchFolder("list")).string();
    CTargetList list;
    savers.push_back(
        {"a target list",
         listFolder,
         [&] { return list.Add("M 42", 6, false, false) && list.SaveTo(listFolder + "/Winter.tgl"); },
         {UnconfirmedSaveText("target list", listFolder + "/Winter.tgl")},
         [&] { return list.Add("M 43", 6, false, false) && list.Save(true); },
         {}});

    fs::create_directories(fs::path(AppProfile().FilePath()).parent_path());
    const std::string settingsFolder =
        fs::canonical(fs::path(AppProfile().FilePath()).parent_path()).string();
    const std::string settingsFile =
        settingsFolder + "/" + fs::path(AppProfile().FilePath()).filename().string();
    savers.push_back(
        {"the settings file",
         settingsFolder,
         [&] { return WriteProfileString("ObsLog", "ObserverName", "Caroline") && AppProfile().Sync(); },
         {UnconfirmedSaveText("settings file", settingsFile)},
         [&] { return WriteProfileString("ObsLog", "ObserverName", "William") && AppProfile().Sync(); },
         {}});

    const std::string catforgeFolder = fs::canonical(MakeScratchFolder("catforge")).string();
    CCatforgeDoc definition;
    savers.push_back({"Catforge's catalog definition",
                      catforgeFolder,
                      [&] { return definition.OnSaveDocument(catforgeFolder + "/Messier.cdd"); },
                      {UnconfirmedSaveText("catalog definition", catforgeFolder + "/Messier.cdd")},
                      [&] { return definition.OnSaveDocument(catforgeFolder + "/Messier.cdd"); },
                      {}});
    savers.push_back({"Catforge's data catalog",
                      catforgeFolder,
                      [&] { return definition.WriteDataCatalogFile(catforgeFolder + "/Messier.cvd"); },
                      {UnconfirmedSaveText("data catalog file", catforgeFolder + "/Messier.cvd")},
                      [&] { return definition.WriteDataCatalogFile(catforgeFolder + "/Messier.cvd"); },
                      {}});

    const std::string reportFolder = fs::canonical(MakeScratchFolder("report")).string();
    savers.push_back(
        {"a report the user saves",
         reportFolder,
         [&] { return SaveChosenFile(QString::fromStdString(reportFolder + "/Tonight.txt"), "M 42\n"); },
         {UnconfirmedSaveText("file", reportFolder + "/Tonight.txt")},
         [&] { return SaveChosenFile(QString::fromStdString(reportFolder + "/Tonight.txt"), "M 43\n"); },
         {}});

    const std::string quickFolder = fs::canonical(MakeScratchFolder("quick")).string();
    CQuickCatalogDlg quick;
    quick.Path = quickFolder + "/Garden.qct";
    QuickCatalogEntry entry;
    entry.Name = "Kemble's Cascade";
    savers.push_back({"the quick catalog",
                      quickFolder,
                      [&] {
                          quick.Entries.push_back(entry);
                          return quick.WriteFile();
                      },
                      {UnconfirmedSaveText("quick catalog", quickFolder + "/Garden.qct")},
                      [&] {
                          quick.Entries.push_back(entry);
                          return quick.WriteFile();
                      },
                      {}});

    const std::string horizonFolder = fs::canonical(MakeScratchFolder("horizon")).string();
    CHorizonEditorDlg horizon;
    const auto saveHorizon = [&] {
        TypeIntoNextSaveDialog(QString::fromStdString(horizonFolder), "Garden.hzn", QMessageBox::Yes);
        return horizon.Save();
    };
    savers.push_back({"the horizon file",
                      horizonFolder,
                      saveHorizon,
                      {UnconfirmedSaveText("horizon file", horizonFolder + "/Garden.hzn")},
                      saveHorizon,
                      {}});

    ExpectEverySaverSaysItOnce(savers, messages);
}

// The settings tools write the settings file and, first, a backup of it: each is one file, and a
// second run makes a second backup.
TEST_F(SaveReports, TheSettingsToolsSayItOfTheSettingsFileAndOfItsBackups) {
    {
        ScratchSettingsFolder settings;
        const std::string file = ProfileFilePath(VersionProfileName(9));
        ASSERT_TRUE(SaveFileAtomically(file, std::string_view("[Stars]\nMagLimit=750\n")));
        const UnconfirmedSaver cleanslate{
            "Cleanslate",
            settings.Folder(),
            [] { return ResetVersionSettings(9); },
            {UnconfirmedSaveText("copy of the settings file", file + ".bak"),
             UnconfirmedSaveText("settings file", file)},
            [] { return ResetVersionSettings(9); },
            {UnconfirmedSaveText("copy of the settings file", file + ".bak.1")}};
        ExpectEverySaverSaysItOnce({cleanslate}, messages);
    }
    {
        ScratchSettingsFolder settings;
        const std::string file = ProfileFilePath(VersionProfileName(10));
        ASSERT_TRUE(SaveFileAtomically(ProfileFilePath(VersionProfileName(8)),
                                       std::string_view("[Stars]\nMagLimit=725\n")));
        ASSERT_TRUE(SaveFileAtomically(file, std::string_view("[Stars]\nMagLimit=600\n")));
        std::string backup;
        const UnconfirmedSaver prefcarry{"Prefcarry",
                                         settings.Folder(),
                                         [&] { return CopyOlderSettings(8, backup); },
                                         {UnconfirmedSaveText("copy of the settings file", file + ".bak"),
                                          UnconfirmedSaveText("settings file", file)},
                                         [&] {
                                             return SaveFileAtomically(
                                                        ProfileFilePath(VersionProfileName(8)),
                                                        std::string_view("[Stars]\nMagLimit=700\n")) &&
                                                    CopyOlderSettings(8, backup);
                                         },
                                         {UnconfirmedSaveText("copy of the settings file", file + ".bak.1")}};
        ExpectEverySaverSaysItOnce({prefcarry}, messages);
    }
}

// ---- Charts and world maps ----

class WindowSaveReports : public ChartFixtureTest {
protected:
    CWorldChildFrame* NewWorldMap() {
        app->NewWorldMap(' ', 0.0);
        Flush();
        return qobject_cast<CWorldChildFrame*>(Frame()->ActiveChild());
    }
    static void AddMark(CMapView& view, const char* text) {
        MapAnnotation mark;
        mark.Text = text;
        mark.RA = 1.4632;
        mark.Dec = -0.0942;
        view.GetDocument().m_Annotations.AddText(mark);
        view.GetDocument().SetModifiedFlag(1);
    }
};

// The end of a session keeps a chart's marks in a new file, and the user hears of it on stderr:
// what the system could not confirm with it.
std::string KeptWithTheSessionsEnd(CChildFrame& chart) {
    std::fflush(stderr);
    const std::string file = MakeScratchFolder("stderr") + "/said.txt";
    const int saved = ::dup(2);
    const int to = ::open(file.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    ::dup2(to, 2);
    ::close(to);
    SetMessagesUnattended(true);
    chart.SaveModified();
    SetMessagesUnattended(false);
    std::fflush(stderr);
    ::dup2(saved, 2);
    ::close(saved);
    return WholeFileText(file);
}

TEST_F(WindowSaveReports, ChartsAndWorldMapsSayOnceWhatTheSystemCouldNotConfirm) {
    std::vector<UnconfirmedSaver> savers;
    const std::string root = fs::canonical(folder).string();

    CMapChildFrame* chart = NewChart();
    ASSERT_NE(chart, nullptr);
    CMapView& view = chart->View();
    view.GetDocument().SetPathName(root + "/Orion.cvp");
    savers.push_back({"a chart",
                      root,
                      [&] {
                          AddMark(view, "Trapezium");
                          return view.SaveMapFile(0);
                      },
                      {UnconfirmedSaveText("chart", root + "/Orion.cvp")},
                      [&] {
                          AddMark(view, "Running Man");
                          return view.SaveMapFile(0);
                      },
                      {}});

    CWorldChildFrame* world = NewWorldMap();
    ASSERT_NE(world, nullptr);
    world->View().GetDocument().SetPathName(root + "/Eclipse.cvp");
    savers.push_back({"a world map",
                      root,
                      [&] { return world->View().SaveFile(); },
                      {UnconfirmedSaveText("world map", root + "/Eclipse.cvp")},
                      [&] { return world->View().SaveFile(); },
                      {}});
    ExpectEverySaverSaysItOnce(savers, messages);

    // A chart whose marks the end of a session keeps in a new file beside its own.
    CMapChildFrame* kept = NewChart();
    ASSERT_NE(kept, nullptr);
    kept->View().GetDocument().SetPathName(root + "/Lyra.cvp");
    AddMark(kept->View(), "Ring Nebula");
    std::string said;
    {
        CFileCallFaults disk(root);
        disk.FailEvery("fsync", root, EIO);
        said = KeptWithTheSessionsEnd(*kept);
    }
    const std::vector<KeptElsewhere> keptFiles = WorkKeptElsewhere();
    ASSERT_EQ(keptFiles.size(), 1u) << said;
    EXPECT_EQ(fs::path(keptFiles[0].kept).parent_path().string(), root);
    EXPECT_NE(said.find("[warning] " + UnconfirmedSaveText("chart", keptFiles[0].kept)), std::string::npos)
        << said;
    ForgetWorkKeptElsewhere(keptFiles);
}

// ---- A folder that takes no new file ----

// A save of a file that is there, into a folder that takes no new file (made read-only: here the
// disk refuses every new file in it), names what could not be made, the new file in that folder;
// "Unable to create file" of the file that is there would say something else. The file stays.
TEST_F(WindowSaveReports, ASaveIntoAFolderThatTakesNoNewFileNamesTheNewFile) {
    const std::string root = fs::canonical(folder).string();
    const auto refused = [&root](const std::string& name) {
        return "Unable to create a new file in the folder\n\"" + root + "\"\nto save \"" + name +
               "\"\nPermission denied";
    };

    CObservingLog log;
    log.SetPath(root + "/Log.cdb");
    ObservationRecord m31 = Observation("M 31");
    log.AddObservation(m31);
    ASSERT_TRUE(log.Save());
    ASSERT_TRUE(SaveFileAtomically(root + "/Notes.cdb", CObjectNotes().SaveToBytes()));
    CObjectNotes notes;
    notes.SetPath(root + "/Notes.cdb");
    ASSERT_TRUE(notes.Load());
    ASSERT_TRUE(notes.AddNote("M 31", 1, "Dust lanes") && notes.Save());
    CTargetList list;
    ASSERT_TRUE(list.Add("M 31", 1, false, false) && list.SaveTo(root + "/Autumn.tgl"));
    CMapChildFrame* chart = NewChart();
    ASSERT_NE(chart, nullptr);
    CMapView& view = chart->View();
    view.GetDocument().SetPathName(root + "/Andromeda.cvp");
    ASSERT_TRUE(view.SaveMapFile(0));
    CWorldChildFrame* world = NewWorldMap();
    ASSERT_NE(world, nullptr);
    world->View().GetDocument().SetPathName(root + "/Eclipse.cvp");
    ASSERT_TRUE(world->View().SaveFile());
    ASSERT_TRUE(SaveChosenFile(QString::fromStdString(root + "/Tonight.txt"), "M 31\n"));
    CQuickCatalogDlg quick;
    quick.Path = root + "/Garden.qct";
    ASSERT_TRUE(quick.WriteFile());
    CHorizonEditorDlg horizon;
    TypeIntoNextSaveDialog(QString::fromStdString(root), "Garden.hzn", QMessageBox::Yes);
    ASSERT_TRUE(horizon.Save());

    const struct {
        const char* name;
        std::string file;
        std::function<bool()> save;
    } cases[] = {
        {"the observing log", "Log.cdb",
         [&] {
             ObservationRecord m42 = Observation("M 42");
             return log.AddObservation(m42) >= 0 && log.SaveIfModified(false);
         }},
        {"the notes", "Notes.cdb", [&] { return notes.AddNote("M 42", 6, "Trapezium") && notes.Save(); }},
        {"a target list", "Autumn.tgl", [&] { return list.Add("M 42", 6, false, false) && list.Save(true); }},
        {"a chart", "Andromeda.cvp", [&] { return view.SaveMapFile(0); }},
        {"a world map", "Eclipse.cvp", [&] { return world->View().SaveFile(); }},
        {"a report the user saves", "Tonight.txt",
         [&] { return SaveChosenFile(QString::fromStdString(root + "/Tonight.txt"), "M 42\n"); }},
        {"the quick catalog", "Garden.qct",
         [&] {
             quick.Entries.resize(1);
             return quick.WriteFile();
         }},
        {"the horizon file", "Garden.hzn",
         [&] {
             TypeIntoNextSaveDialog(QString::fromStdString(root), "Garden.hzn", QMessageBox::Yes);
             return horizon.Save();
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string before = WholeFileText(root + "/" + c.file);
        messages.Clear();
        bool saved = true;
        {
            CFileCallFaults disk(root);
            disk.FailEvery("open", "", EACCES);
            saved = c.save();
        }
        EXPECT_FALSE(saved);
        ASSERT_EQ(messages.Count(), 1u);
        EXPECT_EQ(messages.Texts()[0], refused(c.file));
        EXPECT_EQ(WholeFileText(root + "/" + c.file), before);
    }
}

}  // namespace
