// What every save of the user's work says beyond "saved", on a disk that fails on cue
// (FileCallFaults.h):
//   - a save whose new file is in place but whose folder cannot be synced says that the system
//     could not confirm that the file reached the disk, and why: the observing log, the notes, a
//     target list, charts and world maps, a chart kept in a new file at the end of a session, the
//     settings file, a report the user saves, the quick catalog and the horizon file the user
//     fills in, the instrument lists (eyepieces, telescopes, finders, camera frames), the keyboard
//     shortcuts, the add-ins, the lists of user data catalogs and overlay files, eclipse line,
//     report item and ephemeris item files, an asteroid catalogue, a table of events, and the
//     companion tools' files (Catforge's
//     definitions and data catalogs, the settings Prefcarry and Cleanslate write and their
//     backups; the log tools' files in tools/logtools/tests); once a run for each file, as each
//     file is saved again and again;
//   - a save of a file that is there into a folder that takes no new file (made read-only) names
//     what could not be made, the new file in that folder, not the file that is there.
#include "AddInListDlg.h"
#include "AddInManager.h"
#include "AsterPageCatalog.h"
#include "CatforgeDoc.h"
#include "ChartTestFixture.h"
#include "EclipseLineList.h"
#include "EclipseLinesDlg.h"
#include "ElementFiles.h"
#include "EphemerisOptionsDlg.h"
#include "EphemerisTable.h"
#include "EventTableExport.h"
#include "ExternalFileList.h"
#include "EyepieceFovDlg.h"
#include "FileCallFaults.h"
#include "FinderDlgs.h"
#include "Format.h"
#include "FrameDlgs.h"
#include "HorizonEditorDlg.h"
#include "InstrumentFiles.h"
#include "MainFrame.h"
#include "MapAnnotation.h"
#include "ObjectNotes.h"
#include "ObservingLog.h"
#include "Profile.h"
#include "QtTestWaits.h"
#include "QuickCatalogDlg.h"
#include "ReportItems.h"
#include "ReportOptionsDlg.h"
#include "SaveDialogInput.h"
#include "SaveFileDialog.h"
#include "SettingsCopy.h"
#include "SettingsFileBytes.h"
#include "SettingsLists.h"
#include "SettingsReset.h"
#include "ShortcutListDlg.h"
#include "ShortcutTable.h"
#include "TargetList.h"
#include "UnattendedMessages.h"
#include "UnconfirmedSaves.h"
#include "UserFileLists.h"
#include "WorldChildFrame.h"
#include "WorldDoc.h"
#include "WorldView.h"

#include <QComboBox>
#include <QListWidget>
#include <QPushButton>

#include <gtest/gtest.h>

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

// A record with just a name and a type. The tests tell their observations apart by the name alone,
// so adding "M 42" and then "M 43" gives the log a new change to save each time.
ObservationRecord Observation(const std::string& name) {
    ObservationRecord record;
    record.SetName(name);
    record.type = 1;
    return record;
}

// An asteroid of the user's own catalogue (the orbit of Vesta, roughly).
AsteroidElements Asteroid(int number, const char* name) {
    // Only the number and the name come from the caller: Ceres and Vesta get the same orbit here.
    // The tests look at how the catalogue is saved, not at the elements, so the shared values do
    // no harm.
    AsteroidElements a;
    a.number = number;
    SetSmallBodyName(a.name, name);
    a.epochYear = 2022, a.epochMonth = 8, a.epochDay = 9;
    a.meanAnomaly = 169.4, a.semiMajorAxis = 2.3615, a.eccentricity = 0.0885;
    a.argPerihelion = 151.0, a.ascendingNode = 103.8, a.inclination = 7.14;
    a.absMagH = 3.2;
    return a;
}

// The folder of a file the program keeps in the user's data folder, as the system names it.
std::string FolderOf(const std::string& path) {
    // canonical() resolves links and throws when the folder does not exist, so this may be called
    // only once something has created the folder. InstrumentLists, for one, must have saved its
    // files before FolderOf(FinderFilePath()) is asked for.
    return fs::canonical(fs::path(path).parent_path()).string();
}

// A button of a dialog, by the program's id ("button276"), pressed.
void Press(QWidget* dialog, int id) {
    // The buttons are found by their Qt object name, so id 276 becomes "button276". A button that
    // was renamed or left out of the dialog gives null here.
    auto* button = dialog->findChild<QPushButton*>(QStringLiteral("button%1").arg(id));
    // A fatal assertion leaves only this helper, not the test that called it. The caller runs on
    // after a missing button, with the failure recorded; the return here keeps the click from
    // going through a null pointer.
    ASSERT_NE(button, nullptr) << "no button " << id;
    button->click();
}

// The first line of an instrument list (list182: finders, frames; 242 eyepieces; 243 telescopes).
void ChooseFirstLine(QWidget* dialog, const char* list) {
    auto* lines = dialog->findChild<QListWidget*>(list);
    ASSERT_NE(lines, nullptr) << "no list " << list;
    // The list must have a line before row 0 is taken below, as item(0) of an empty list is null.
    // This is why the lists written for these tests need entries to spare.
    ASSERT_GT(lines->count(), 0) << list << " is empty";
    // Whether setCurrentRow also selects the row depends on the list's selection mode. Selecting
    // the item as well makes the line both current and selected in a list that allows a selection,
    // whichever of the two the dialog looks at.
    lines->setCurrentRow(0);
    lines->item(0)->setSelected(true);
}

// The user's own instrument lists, of three entries each, and the changes a user makes to them in
// their dialogs, each saved when the dialog closes: a finder or an eyepiece or a telescope deleted,
// a camera frame copied.
struct InstrumentLists {
    // Writes the lists to disk so that the dialogs find them when they open. The checks are EXPECT
    // and not ASSERT because a constructor cannot use the fatal ones, which return a value-less
    // result from the function; a failed save is recorded and construction goes on.
    explicit InstrumentLists(CMessageRecorder& answers) : messages(answers) {
        // Three finders last for two deletions: the list goes from three to two to one, and
        // ChooseFirstLine still finds a line after each. With two, the second deletion would empty
        // the list and its check would fail. The eyepieces and telescopes have three for the same
        // reason.
        std::vector<FinderRecord> finders(3);
        std::vector<FrameRecord> frames(1);
        for (size_t i = 0; i < finders.size(); ++i) {
            finders[i].Name = "Finder " + std::to_string(i + 1);
            finders[i].Count = 1;
            finders[i].Diameters = {300, 0, 0};
        }
        // One frame is enough, since copying makes the list longer and so there is a first line to
        // choose at every later opening too.
        frames[0].Name = "DSLR";
        EXPECT_TRUE(SaveFinderList(finders));
        EXPECT_TRUE(SaveFrameList(frames));
        // The last argument is filled in with the path of the list's file. The tests read
        // eyepieces and telescopes afterwards to find the folder and to build the expected
        // message, so both are of use only once this constructor has run.
        EXPECT_TRUE(SaveOpticsList(OpticsKind::Eyepiece,
                                   {{"Plossl 25", 25, 50}, {"Plossl 10", 10, 52}, {"Nagler 7", 7, 82}},
                                   eyepieces));
        EXPECT_TRUE(SaveOpticsList(OpticsKind::Telescope,
                                   {{"Refractor", 80, 6}, {"Newtonian", 200, 6}, {"Maksutov", 127, 12}},
                                   telescopes));
    }
    // Gives true if the dialog closed by its own OK. If the save failed and the dialog stayed
    // open, CloseIfStillOpen ends it with Rejected and the result is false.
    bool DeleteAFinder() {
        CFinderListDlg dialog;
        // The steps are handed over before exec(), which does not return until the dialog has
        // closed. Set after it, they would come too late and the dialog would wait for a user.
        WhenModalOf<CFinderListDlg>([this](CFinderListDlg* d) {
            ChooseFirstLine(d, "list182");
            // The answer is laid ready before the button is pressed, because the question comes up
            // inside the click and has to be answered there.
            messages.Answer(MsgAnswer::Yes);
            Press(d, 276);
            // Chooses a line again in the shortened list, which also checks that the deletion has
            // not left it empty.
            ChooseFirstLine(d, "list182");
            // The folder starts to refuse new files only now, when the dialog has read its list
            // and the change is made. What fails is then the save at OK and nothing before it.
            if (refuse) refuse();
            d->accept();
            // A change its file did not take keeps the dialog open: the user leaves it.
            CloseIfStillOpen(d);
        });
        return dialog.exec() == QDialog::Accepted;
    }
    // Works as DeleteAFinder does, but lays no answer ready, as copying is expected to ask
    // nothing. It makes the list longer, so it can be repeated without running out of lines.
    bool CopyAFrame() {
        CFrameListDlg dialog;
        WhenModalOf<CFrameListDlg>([this](CFrameListDlg* d) {
            ChooseFirstLine(d, "list182");
            Press(d, 307);
            if (refuse) refuse();
            d->accept();
            CloseIfStillOpen(d);
        });
        return dialog.exec() == QDialog::Accepted;
    }
    // Eyepieces (list 242, Delete 249) or telescopes (list 243, Delete 246); the dialog saves a
    // changed list also at Cancel.
    bool DeleteOptics(const char* list, int button) {
        CEyepieceFovDlg dialog;
        WhenModalOf<CEyepieceFovDlg>([&](CEyepieceFovDlg* d) {
            ChooseFirstLine(d, list);
            messages.Answer(MsgAnswer::Yes);
            Press(d, button);
            if (refuse) refuse();
            // Cancel is what sets off the save here, so refuse has to run before it, as it runs
            // before accept() in the other dialogs.
            d->reject();
            CloseIfStillOpen(d);
        });
        return dialog.exec() == QDialog::Rejected;
    }
    void CloseIfStillOpen(QDialog* d) {
        // A dialog that closed is hidden by now, so one that is still visible has refused to
        // close. The flag is written anew on each call and speaks only of the last dialog that was
        // passed in.
        stayedOpen = d->isVisible();
        // done() and not reject(): in the optics dialog reject() tries the save again, which would
        // fail again and leave exec() waiting. Without this line a refused save would hang the
        // test.
        if (stayedOpen) d->done(QDialog::Rejected);
    }

    // The recorder of the fixture, held by reference: it must outlive this object, and the answers
    // put into it are taken by the dialogs opened here.
    CMessageRecorder& messages;
    // The files of the two optics lists, written by SaveOpticsList in the constructor.
    std::string eyepieces, telescopes;
    // Called just before a dialog saves (the tests of a folder that takes no new file).
    std::function<void()> refuse;
    // Whether the last dialog stayed open after its OK or Cancel.
    bool stayedOpen = false;
};

// A line selection in the eclipse line dialog, saved under a name in folder (asked whether to
// overwrite it: Yes).
bool SaveEclipseLines(CMessageRecorder& messages, const std::string& folder,
                      const std::function<void()>& refuse) {
    // Gives true if the dialog itself regards the selection as saved. refuse may be empty; if set,
    // it is called once, just before the save button is pressed.
    CEclipseLinesDlg dialog;
    // The slash is added because the file's path is then this text and the name: the folder
    // "/tmp/x" and the name "Africa" give "/tmp/x/Africa.EclipseLine", which is the path looked
    // for below.
    dialog.Folder = folder + "/";
    dialog.Lines = {{kLineCentral, 0}};
    bool saved = false;
    WhenModalOf<CEclipseLinesDlg>([&](CEclipseLinesDlg* d) {
        d->Names()->setEditText("Africa");
        // An answer is laid ready only when the file is there, since only then does the dialog
        // ask. The first save of a run thus needs none, and the second needs a Yes.
        if (fs::exists(folder + "/Africa.EclipseLine")) messages.Answer(MsgAnswer::Yes);
        if (refuse) refuse();
        Press(d, 506);
        // Read while the dialog is still open. Pressing the button does not close it, so the
        // outcome is taken from its state: the typed name has become the current one and no change
        // is left unsaved.
        saved = d->CurrentName() == "Africa" && !d->IsChanged();
        // Ends the dialog whether or not the save worked, so that exec() below returns.
        d->reject();
    });
    dialog.exec();
    return saved;
}

// The columns of the target-list report, saved as the report item file "Evening".
bool SaveReportItems(CMessageRecorder& messages, const std::function<void()>& refuse) {
    // This dialog is never run: its button is pressed on the object as built, so no WhenModalOf is
    // needed and refuse can be called in plain order, after the dialog has been filled.
    CTargetReportOptionsDlg dialog(nullptr, "Evening", 0, {0, 3});
    dialog.Sets()->setEditText("Evening");
    if (fs::exists(ReportSetPath(ReportKind::Targets, "Evening"))) messages.Answer(MsgAnswer::Yes);
    if (refuse) refuse();
    Press(&dialog, CReportOptionsDlg::IDC_SAVE);
    // Text typed into an editable combo box is not yet one of its items. findText looks through
    // the items only, so the name must have been listed, and Modified must have been reset, for
    // the save to count.
    return dialog.Sets()->findText("Evening") >= 0 && !dialog.Modified();
}

// The ephemeris columns, saved as the ephemeris item file "Evening".
bool SaveEphemerisItems(CMessageRecorder& messages, const std::function<void()>& refuse) {
    CEphemerisTable table;
    table.Columns = {kEphDate, kEphTime};
    // The dialog is built on a table of this function's own, with two columns chosen, so nothing
    // of an open ephemeris is touched. As with the report items, it is not run but only has its
    // button pressed.
    CEphemerisOptionsDlg dialog(table);
    dialog.SelectionCombo()->setEditText("Evening");
    std::string path;
    // Fills in path, which is needed here only to know whether the dialog will ask about
    // overwriting. The tests check the function's own result where they build their expected
    // texts.
    EphemerisItemFilePath("Evening", path);
    if (fs::exists(path)) messages.Answer(MsgAnswer::Yes);
    if (refuse) refuse();
    Press(&dialog, 506);
    return dialog.CurrentName() == "Evening";
}

// The settings tools work on the settings folder: each row gets a folder of its own.
class ScratchSettingsFolder {
public:
    // Moves the settings folder to a fresh scratch folder for as long as the object lives. The
    // variable belongs to the whole process, so two of these must not overlap except as nested
    // blocks.
    ScratchSettingsFolder() {
        // The old value is copied into a string at once, because the pointer from getenv may no
        // longer hold after the setenv below.
        if (const char* home = std::getenv("XDG_CONFIG_HOME")) m_previous = home;
        m_folder = fs::canonical(MakeScratchFolder("config")).string();
        setenv("XDG_CONFIG_HOME", m_folder.c_str(), 1);
        // Must follow setenv, so that the path asked for is the one in the scratch folder. The
        // folder is created here because the tests write settings files into it directly, before a
        // tool has run.
        fs::create_directories(fs::path(ProfileFilePath(VersionProfileName(10))).parent_path());
    }
    ~ScratchSettingsFolder() { setenv("XDG_CONFIG_HOME", m_previous.c_str(), 1); }
    // The folder is taken from the file of version 10, yet the tests also use it for versions 8
    // and 9. They rely on the files of all three lying side by side.
    std::string Folder() const {
        return fs::path(ProfileFilePath(VersionProfileName(10))).parent_path().string();
    }

private:
    std::string m_folder;
    std::string m_previous;
};

class SaveReports : public ::testing::Test {
protected:
    // Records the messages the program shows and gives the answers laid ready for its questions.
    // Each test gets a fixture of its own, so nothing said in one is left over in the next.
    CMessageRecorder messages;
};

// ---- Saves without a window ----

TEST_F(SaveReports, EverySaveOfTheUsersWorkSaysOnceWhatTheSystemCouldNotConfirm) {
    // Each entry holds a name, the folder whose sync is to fail, a save, the texts expected of it,
    // a second save, and the texts expected of that. An empty last list means that the repeat must
    // say nothing. The saves run only in ExpectEverySaverSaysItOnce at the end, and they hold
    // references to the locals below, so all of those must live until then.
    std::vector<UnconfirmedSaver> savers;

    // The same resolved name is used for the log's path and for the expected text. A temporary
    // folder reached through a link would otherwise have two names, and the comparison could fail
    // on that alone.
    const std::string logFolder = fs::canonical(MakeScratchFolder("log")).string();
    CObservingLog log;
    log.SetPath(logFolder + "/Log.cdb");
    savers.push_back({"the observing log",
                      logFolder,
                      [&] {
                          // SaveIfModified needs a change to save, so each run adds an observation
                          // first. The index of the first one may be 0, which is why success is
                          // tested as >= 0.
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
    // An empty notes file is written first so that Load has something to read. This happens while
    // the disk still works and is no part of what is tested.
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
    // The two saves depend on their order: SaveTo gives the list its file, and the later
    // Save(true) is given no path and goes to that same file. Both must therefore act on the one
    // list object.
    savers.push_back(
        {"a target list",
         listFolder,
         [&] { return list.Add("M 42", 6, false, false) && list.SaveTo(listFolder + "/Winter.tgl"); },
         {UnconfirmedSaveText("target list", listFolder + "/Winter.tgl")},
         [&] { return list.Add("M 43", 6, false, false) && list.Save(true); },
         {}});

    // The folder may not exist yet, and canonical() on the next lines would throw then.
    fs::create_directories(fs::path(AppProfile().FilePath()).parent_path());
    const std::string settingsFolder =
        fs::canonical(fs::path(AppProfile().FilePath()).parent_path()).string();
    // Only the folder is resolved, and the file name is added again. The expected message thus
    // names the file by its resolved folder, unlike a path used just as FilePath gives it.
    const std::string settingsFile =
        settingsFolder + "/" + fs::path(AppProfile().FilePath()).filename().string();
    // The observer's name changes from Caroline to William between the two runs, so the second
    // Sync has a different value to write. Otherwise silence at the second run could mean only
    // that nothing was saved.
    savers.push_back(
        {"the settings file",
         settingsFolder,
         [&] { return WriteProfileString("ObsLog", "ObserverName", "Caroline") && AppProfile().Sync(); },
         {UnconfirmedSaveText("settings file", settingsFile)},
         [&] { return WriteProfileString("ObsLog", "ObserverName", "William") && AppProfile().Sync(); },
         {}});

    const std::string catforgeFolder = fs::canonical(MakeScratchFolder("catforge")).string();
    // One document serves both Catforge entries, and both files lie in one folder. The two are
    // still expected to report apart, because what is said once is said for a file and not for a
    // folder.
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
    // The path is handed in as already chosen, so no file dialog opens. The kind of file in the
    // message is plainly "file", as such a report has no name of its own in the program.
    savers.push_back(
        {"a report the user saves",
         reportFolder,
         [&] { return SaveChosenFile(QString::fromStdString(reportFolder + "/Tonight.txt"), "M 42\n"); },
         {UnconfirmedSaveText("file", reportFolder + "/Tonight.txt")},
         [&] { return SaveChosenFile(QString::fromStdString(reportFolder + "/Tonight.txt"), "M 43\n"); },
         {}});

    const std::string quickFolder = fs::canonical(MakeScratchFolder("quick")).string();
    CQuickCatalogDlg quick;
    // With the path set in advance, WriteFile has a file to go to and the dialog need not be
    // shown.
    quick.Path = quickFolder + "/Garden.qct";
    QuickCatalogEntry entry;
    entry.Name = "Kemble's Cascade";
    savers.push_back({"the quick catalog",
                      quickFolder,
                      [&] {
                          // The entry is added once more at each run, so the catalogue holds one
                          // and then two of them, and the two files written differ.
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
        // Must come before Save, which opens the dialog and waits in it. It serves the next dialog
        // only, so each run sets it again; the Yes is for the second run, when Garden.hzn is
        // already there.
        TypeIntoNextSaveDialog(QString::fromStdString(horizonFolder), "Garden.hzn", QMessageBox::Yes);
        return horizon.Save();
    };
    savers.push_back({"the horizon file",
                      horizonFolder,
                      saveHorizon,
                      {UnconfirmedSaveText("horizon file", horizonFolder + "/Garden.hzn")},
                      saveHorizon,
                      {}});

    // Built before the folder is asked for on the next line: its constructor writes the lists, and
    // FolderOf needs the folder to exist.
    InstrumentLists instruments(messages);
    const std::string instrumentFolder = FolderOf(FinderFilePath());
    // Each run opens the dialog afresh and deletes one finder, so the three become two and then
    // one.
    savers.push_back({"the finder list",
                      instrumentFolder,
                      [&] { return instruments.DeleteAFinder(); },
                      {UnconfirmedSaveText("finder list", FinderFilePath())},
                      [&] { return instruments.DeleteAFinder(); },
                      {}});
    savers.push_back({"the frame list",
                      instrumentFolder,
                      [&] { return instruments.CopyAFrame(); },
                      {UnconfirmedSaveText("frame list", FrameFilePath())},
                      [&] { return instruments.CopyAFrame(); },
                      {}});
    // The eyepieces and the telescopes are changed in the same dialog but kept in two files. Each
    // file has its own text, so the telescopes below must still be reported after the eyepieces
    // have been.
    savers.push_back({"the eyepiece list",
                      FolderOf(instruments.eyepieces),
                      [&] { return instruments.DeleteOptics("list242", 249); },
                      {UnconfirmedSaveText("eyepiece list", instruments.eyepieces)},
                      [&] { return instruments.DeleteOptics("list242", 249); },
                      {}});
    savers.push_back({"the telescope list",
                      FolderOf(instruments.telescopes),
                      [&] { return instruments.DeleteOptics("list243", 246); },
                      {UnconfirmedSaveText("telescope list", instruments.telescopes)},
                      [&] { return instruments.DeleteOptics("list243", 246); },
                      {}});

    // OK in the keyboard and add-in dialogs saves their files at once.
    CShortcutTable shortcuts;
    // The dialog is accepted as it opens, with nothing changed. The step is set again at each run
    // because it serves one dialog.
    const auto confirmShortcuts = [&] {
        WhenModalOf<CShortcutListDlg>([](CShortcutListDlg* d) { d->accept(); });
        return shortcuts.RunDialog(nullptr);
    };
    savers.push_back({"the keyboard shortcuts",
                      FolderOf(CShortcutTable::FilePath()),
                      confirmShortcuts,
                      {UnconfirmedSaveText("keyboard shortcut list", CShortcutTable::FilePath())},
                      confirmShortcuts,
                      {}});
    CAddInManager addIns;
    const auto configureAddIns = [&] {
        WhenModalOf<CAddInListDlg>([](CAddInListDlg* d) { d->accept(); });
        addIns.Configure(nullptr);
        // No result is taken from Configure, so the file is looked for instead. It is there from
        // the first run on, so at the repeat the messages are what counts.
        return fs::exists(CAddInManager::FilePath());
    };
    savers.push_back({"the add-ins",
                      FolderOf(CAddInManager::FilePath()),
                      configureAddIns,
                      {UnconfirmedSaveText("add-in list", CAddInManager::FilePath())},
                      configureAddIns,
                      {}});

    const std::string eclipseFolder = fs::canonical(MakeScratchFolder("eclipse")).string();
    // The null pointer becomes an empty std::function, which SaveEclipseLines tests before calling
    // it. No folder refuses files in this test; only the sync fails.
    const auto saveLines = [&] { return SaveEclipseLines(messages, eclipseFolder, nullptr); };
    savers.push_back({"an eclipse line file",
                      eclipseFolder,
                      saveLines,
                      {UnconfirmedSaveText("eclipse line file", eclipseFolder + "/Africa.EclipseLine")},
                      saveLines,
                      {}});
    const std::string reportItems = ReportSetPath(ReportKind::Targets, "Evening");
    const auto saveReportItems = [&] { return SaveReportItems(messages, nullptr); };
    savers.push_back({"a report item file",
                      FolderOf(reportItems),
                      saveReportItems,
                      {UnconfirmedSaveText("report item file", reportItems)},
                      saveReportItems,
                      {}});
    std::string ephemerisItems;
    // Fatal on purpose: the path goes into FolderOf and into the expected text below, and neither
    // makes sense without it.
    ASSERT_TRUE(EphemerisItemFilePath("Evening", ephemerisItems));
    const auto saveEphemerisItems = [&] { return SaveEphemerisItems(messages, nullptr); };
    savers.push_back({"an ephemeris item file",
                      FolderOf(ephemerisItems),
                      saveEphemerisItems,
                      {UnconfirmedSaveText("ephemeris item file", ephemerisItems)},
                      saveEphemerisItems,
                      {}});

    const std::string asteroidFolder = fs::canonical(MakeScratchFolder("asteroids")).string();
    // The page needs a catalogue to open, so one with two asteroids is written while the disk
    // still works.
    ASSERT_TRUE(
        WriteAsteroidCatalog(asteroidFolder + "/Mine.cat", {Asteroid(1, "Ceres"), Asteroid(4, "Vesta")}));
    // Show hands the page its file and OnEditCatalog then begins the editing of it; the saves
    // below rely on both having been done once, in this order.
    CAsterPageCatalog asteroidPage;
    asteroidPage.Show(0, asteroidFolder + "/Mine.cat");
    asteroidPage.OnEditCatalog();
    savers.push_back({"an asteroid catalogue",
                      asteroidFolder,
                      [&] {
                          // OnAll is called with true here and with false in the second run, so
                          // Take has a different state to keep each time.
                          asteroidPage.OnAll(true);
                          return asteroidPage.Take();
                      },
                      {UnconfirmedSaveText("asteroid catalog", asteroidFolder + "/Mine.cat")},
                      [&] {
                          asteroidPage.OnAll(false);
                          return asteroidPage.Take();
                      },
                      {}});

    const std::string tableFolder = fs::canonical(MakeScratchFolder("tables")).string();
    // Stands in for the question where to put the table. The prompt is shared by the whole program
    // and holds a reference to tableFolder, so it must be taken out again before this test
    // returns.
    SetTablePathPrompt([&](const std::string&, const std::string&) { return tableFolder + "/Venus.tbl"; });
    const auto exportTable = [] { return ExportTableFile(nullptr, "Venus", "TITLE Venus\n"); };
    savers.push_back({"a table of events",
                      tableFolder,
                      exportTable,
                      {UnconfirmedSaveText("data table file", tableFolder + "/Venus.tbl")},
                      exportTable,
                      {}});

    // Only here do the saves run. What was prepared above was written on a disk that still worked.
    ExpectEverySaverSaysItOnce(savers, messages);
    SetTablePathPrompt(nullptr);
}

// The settings tools write the settings file and, first, a backup of it: each is one file, and a
// second run makes a second backup.
TEST_F(SaveReports, TheSettingsToolsSayItOfTheSettingsFileAndOfItsBackups) {
    {
        // The block ends the object before the next one is built, so the first row's folder is put
        // back and the second starts from the original setting.
        ScratchSettingsFolder settings;
        const std::string file = ProfileFilePath(VersionProfileName(9));
        // The file must be there before the reset, for otherwise there is nothing to back up. Its
        // path is asked for after the scratch folder is in place.
        ASSERT_TRUE(SaveFileAtomically(file, std::string_view("[Stars]\nMagLimit=750\n")));
        // The first run touches two files and expects two texts: for the backup, ".bak", and for
        // the settings file. The second run expects one, for ".bak.1": that backup is a new file,
        // while the settings file has already been spoken of.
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
        // Version 8 is the source of the copy and version 10 the target. Both need a file: the
        // first to be copied from, the second so that there is something to back up as ".bak".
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
                                             // The older file gets a new limit, 700 after 725, so
                                             // that the second copy has something different to
                                             // bring. This direct write adds no text to the
                                             // expected ones: the list after it holds the second
                                             // backup alone.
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
    // Opens a world map and gives back the window that is active afterwards. The cast gives null
    // if that is not a world map, so callers check the result before using it.
    CWorldChildFrame* NewWorldMap() {
        app->NewWorldMap(' ', 0.0);
        Flush();
        return qobject_cast<CWorldChildFrame*>(Frame()->ActiveChild());
    }
    static void AddMark(CMapView& view, const char* text) {
        // All marks get the same place, whatever their text says; only the text tells them apart.
        // The mark goes straight into the document and not through a command of the view, so the
        // modified flag is set by hand.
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
    // Text still waiting in the buffer belongs to what ran before. Without this flush it would be
    // written later, into the file that is to hold only this chart's messages.
    std::fflush(stderr);
    const std::string file = MakeScratchFolder("stderr") + "/said.txt";
    // Keeps a second descriptor of the real stderr, the only way back to it once descriptor 2 has
    // been pointed at the file. The redirection works on the descriptor, so it catches what is
    // written to stderr by any route.
    const int saved = ::dup(2);
    const int to = ::open(file.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    ::dup2(to, 2);
    ::close(to);
    // Unattended messages go to stderr instead of opening a window that nobody would close. The
    // mode is switched on just around the save and off again at once, as the other saves expect
    // the recorder to get their messages.
    SetMessagesUnattended(true);
    // The result is not looked at. The caller judges by the text that comes back and by the list
    // of work kept elsewhere.
    chart.SaveModified();
    SetMessagesUnattended(false);
    // Must come before descriptor 2 is put back: text still in the buffer would otherwise go to
    // the real stderr and be missing from the file.
    std::fflush(stderr);
    ::dup2(saved, 2);
    ::close(saved);
    return WholeFileText(file);
}

// Charts and world maps, and the main window's lists of user data catalogs and overlay files.
TEST_F(WindowSaveReports, ChartsWorldMapsAndTheMainWindowsListsSayOnceWhatTheSystemCouldNotConfirm) {
    std::vector<UnconfirmedSaver> savers;
    const std::string root = fs::canonical(folder).string();

    CMapChildFrame* chart = NewChart();
    ASSERT_NE(chart, nullptr);
    CMapView& view = chart->View();
    // Gives the chart its file without a dialog. view refers into the chart's window, so the
    // window must stay open until the saves below have run.
    view.GetDocument().SetPathName(root + "/Orion.cvp");
    savers.push_back({"a chart",
                      root,
                      [&] {
                          // A new mark before each save, with another text, so that the chart
                          // differs from what its file holds.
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

    // The list has one entry, and its file doubles.cvd is never made: what is saved is the list
    // that names it, not the catalogue. The overlay entry below is of the same kind.
    UserCatalogList = {{"Doubles", "", root + "/doubles.cvd", 2, 6}};
    savers.push_back({"the list of user data catalogs",
                      FolderOf(UserCatalogListPath()),
                      [&] { return Frame()->SaveCatalogList(); },
                      {UnconfirmedSaveText("list of user data catalogs", UserCatalogListPath())},
                      [&] { return Frame()->SaveCatalogList(); },
                      {}});
    OverlayList = {{"Orion", root + "/orion.cvo", 0, 3}};
    savers.push_back({"the list of overlay files",
                      FolderOf(OverlayListPath()),
                      [&] { return Frame()->SaveOverlayList(); },
                      {UnconfirmedSaveText("list of overlay files", OverlayListPath())},
                      [&] { return Frame()->SaveOverlayList(); },
                      {}});
    ExpectEverySaverSaysItOnce(savers, messages);

    // A chart whose marks the end of a session keeps in a new file beside its own.
    CMapChildFrame* kept = NewChart();
    ASSERT_NE(kept, nullptr);
    kept->View().GetDocument().SetPathName(root + "/Lyra.cvp");
    AddMark(kept->View(), "Ring Nebula");
    std::string said;
    {
        // The faults last only as long as this object. The block ends them before the results are
        // checked, and said is declared outside so that it survives.
        CFileCallFaults disk(root);
        // Names the folder itself and not a file in it, so the sync of the folder fails while the
        // new file can be written and put in place. That is the case in which a save succeeds but
        // is not confirmed.
        disk.FailEvery("fsync", root, EIO);
        said = KeptWithTheSessionsEnd(*kept);
    }
    const std::vector<KeptElsewhere> keptFiles = WorkKeptElsewhere();
    // Fatal because the first element is read on the following lines. The text from stderr is
    // shown on failure, as it is the best hint at what happened instead.
    ASSERT_EQ(keptFiles.size(), 1u) << said;
    EXPECT_EQ(fs::path(keptFiles[0].kept).parent_path().string(), root);
    // The text must name the new file and not Lyra.cvp, since the marks are in the new one. It is
    // searched for within the output, as other lines may have been written there too.
    EXPECT_NE(said.find("[warning] " + UnconfirmedSaveText("chart", keptFiles[0].kept)), std::string::npos)
        << said;
    // The record of kept work outlasts this test, so the entry is removed lest a later test find
    // it.
    ForgetWorkKeptElsewhere(keptFiles);
}

// ---- A folder that takes no new file ----

// A save of a file that is there, into a folder that takes no new file (made read-only: here the
// disk refuses every new file in it), names what could not be made, the new file in that folder;
// "Unable to create file" of the file that is there would say something else. The file stays.
TEST_F(WindowSaveReports, ASaveIntoAFolderThatTakesNoNewFileNamesTheNewFile) {
    const std::string root = fs::canonical(folder).string();
    // The whole message a refused save must give. For "Log.cdb" it names the folder on its second
    // line and then 'to save "Log.cdb"'. The last line is the system's text for EACCES, the error
    // the disk is told to give further down, so the two must be changed together. The parameter
    // folder hides the fixture's member of that name.
    const auto refused = [](const std::string& folder, const std::string& name) {
        return "Unable to create a new file in the folder\n\"" + folder + "\"\nto save \"" + name +
               "\"\nPermission denied";
    };

    CObservingLog log;
    log.SetPath(root + "/Log.cdb");
    ObservationRecord m31 = Observation("M 31");
    log.AddObservation(m31);
    // From here on every file of the table below is saved once on a working disk. The test is
    // about files that are already there, so a first save that fails ends it.
    ASSERT_TRUE(log.Save());
    ASSERT_TRUE(SaveFileAtomically(root + "/Notes.cdb", CObjectNotes().SaveToBytes()));
    CObjectNotes notes;
    notes.SetPath(root + "/Notes.cdb");
    ASSERT_TRUE(notes.Load());
    ASSERT_TRUE(notes.AddNote("M 31", 1, "Dust lanes") && notes.Save());
    CTargetList list;
    // SaveTo also settles which file the later Save(true) in the table writes.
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
    // Written without entries; the case in the table raises the number to one, so the refused save
    // has a change to lose.
    ASSERT_TRUE(quick.WriteFile());
    CHorizonEditorDlg horizon;
    TypeIntoNextSaveDialog(QString::fromStdString(root), "Garden.hzn", QMessageBox::Yes);
    ASSERT_TRUE(horizon.Save());
    CCatforgeDoc definition;
    ASSERT_TRUE(definition.OnSaveDocument(root + "/Messier.cdd"));
    ASSERT_TRUE(definition.WriteDataCatalogFile(root + "/Messier.cvd"));
    ASSERT_TRUE(SaveEclipseLines(messages, root, nullptr));
    // Used by this save and again by the refused one. It refers to root, so it is taken out at the
    // end of the test.
    SetTablePathPrompt([&](const std::string&, const std::string&) { return root + "/Venus.tbl"; });
    ASSERT_TRUE(ExportTableFile(nullptr, "Venus", "TITLE Venus\n"));
    ASSERT_TRUE(WriteAsteroidCatalog(root + "/Mine.cat", {Asteroid(4, "Vesta")}));
    CAsterPageCatalog asteroidPage;
    asteroidPage.Show(0, root + "/Mine.cat");
    asteroidPage.OnEditCatalog();
    // In the user's data folder.
    InstrumentLists instruments(messages);
    // Saved directly here, as only the file is needed. The refused save goes through the dialog,
    // because the dialog staying open is part of what is checked.
    CShortcutTable shortcuts;
    ASSERT_TRUE(shortcuts.Save());
    CAddInManager addIns;
    ASSERT_TRUE(addIns.Save());
    ASSERT_TRUE(SaveReportItems(messages, nullptr));
    ASSERT_TRUE(SaveEphemerisItems(messages, nullptr));
    std::string ephemerisItems;
    ASSERT_TRUE(EphemerisItemFilePath("Evening", ephemerisItems));
    const std::string reportItems = ReportSetPath(ReportKind::Targets, "Evening");
    // These lists belong to the whole program and are written by the main window on the two saves
    // below; the table saves them again unchanged.
    UserCatalogList = {{"Doubles", "", root + "/doubles.cvd", 2, 6}};
    OverlayList = {{"Orion", root + "/orion.cvo", 0, 3}};
    ASSERT_TRUE(Frame()->SaveCatalogList());
    ASSERT_TRUE(Frame()->SaveOverlayList());
    // Asked for after InstrumentLists has saved, so the folder is sure to exist for FolderOf.
    const std::string data = FolderOf(FinderFilePath());
    const auto inData = [](const std::string& path) { return fs::path(path).filename().string(); };

    // Makes the folder take no new file: before the save, or, for a save from a dialog, when the
    // dialog has read what it shows (refusesItself).
    std::function<void()> refuse;
    // Passes the call on to the variable and does not copy it. The variable is empty now and gets
    // a new function for each case of the loop; a copy taken here would stay empty and throw when
    // called.
    instruments.refuse = [&] { refuse(); };
    // One row for each kind of file. refusesItself is true for a save that calls refuse on its
    // own, from inside a dialog; for the others the loop calls it first. A row with the wrong
    // value would either fail too early or not have the folder refuse at all.
    const struct {
        const char* name;
        std::string folder;
        std::string file;
        std::function<bool()> save;
        bool refusesItself = false;
    } cases[] = {
        {"the observing log", root, "Log.cdb",
         [&] {
             ObservationRecord m42 = Observation("M 42");
             return log.AddObservation(m42) >= 0 && log.SaveIfModified(false);
         }},
        {"the notes", root, "Notes.cdb",
         [&] { return notes.AddNote("M 42", 6, "Trapezium") && notes.Save(); }},
        {"a target list", root, "Autumn.tgl",
         [&] { return list.Add("M 42", 6, false, false) && list.Save(true); }},
        {"a chart", root, "Andromeda.cvp", [&] { return view.SaveMapFile(0); }},
        {"a world map", root, "Eclipse.cvp", [&] { return world->View().SaveFile(); }},
        {"a report the user saves", root, "Tonight.txt",
         [&] { return SaveChosenFile(QString::fromStdString(root + "/Tonight.txt"), "M 42\n"); }},
        {"the quick catalog", root, "Garden.qct",
         [&] {
             // Brings the catalogue from no entries to one.
             quick.Entries.resize(1);
             return quick.WriteFile();
         }},
        {"the horizon file", root, "Garden.hzn",
         [&] {
             TypeIntoNextSaveDialog(QString::fromStdString(root), "Garden.hzn", QMessageBox::Yes);
             return horizon.Save();
         }},
        {"Catforge's catalog definition", root, "Messier.cdd",
         [&] { return definition.OnSaveDocument(root + "/Messier.cdd"); }},
        {"Catforge's data catalog", root, "Messier.cvd",
         [&] { return definition.WriteDataCatalogFile(root + "/Messier.cvd"); }},
        {"an eclipse line file", root, "Africa.EclipseLine",
         [&] { return SaveEclipseLines(messages, root, refuse); }, true},
        {"a table of events", root, "Venus.tbl",
         [&] { return ExportTableFile(nullptr, "Venus", "TITLE Venus\n"); }},
        {"an asteroid catalogue", root, "Mine.cat",
         [&] {
             asteroidPage.OnAll(true);
             return asteroidPage.Take();
         }},
        {"the finder list", data, "Finder.dat", [&] { return instruments.DeleteAFinder(); }, true},
        {"the frame list", data, "Frame.dat", [&] { return instruments.CopyAFrame(); }, true},
        {"the eyepiece list", FolderOf(instruments.eyepieces), inData(instruments.eyepieces),
         [&] { return instruments.DeleteOptics("list242", 249); }, true},
        {"the telescope list", FolderOf(instruments.telescopes), inData(instruments.telescopes),
         [&] { return instruments.DeleteOptics("list243", 246); }, true},
        {"the keyboard shortcuts", data, inData(CShortcutTable::FilePath()),
         [&] {
             // The same order as in the instrument dialogs: the dialog is open and filled, then
             // the folder refuses, then OK. CloseIfStillOpen is borrowed from instruments so that
             // stayedOpen is set for this dialog as well.
             WhenModalOf<CShortcutListDlg>([&](CShortcutListDlg* d) {
                 refuse();
                 d->accept();
                 instruments.CloseIfStillOpen(d);
             });
             return shortcuts.RunDialog(nullptr);
         },
         true},
        {"the add-ins", data, inData(CAddInManager::FilePath()),
         [&] {
             WhenModalOf<CAddInListDlg>([&](CAddInListDlg* d) {
                 refuse();
                 d->accept();
                 instruments.CloseIfStillOpen(d);
             });
             addIns.Configure(nullptr);
             // No result is taken from Configure, so a dialog that closed by its own OK counts as
             // saved.
             return !instruments.stayedOpen;
         },
         true},
        {"a report item file", FolderOf(reportItems), inData(reportItems),
         [&] { return SaveReportItems(messages, refuse); }, true},
        {"an ephemeris item file", FolderOf(ephemerisItems), inData(ephemerisItems),
         [&] { return SaveEphemerisItems(messages, refuse); }, true},
        {"the list of user data catalogs", data, inData(UserCatalogListPath()),
         [&] { return Frame()->SaveCatalogList(); }},
        {"the list of overlay files", data, inData(OverlayListPath()),
         [&] { return Frame()->SaveOverlayList(); }},
    };
    // The names must match those in the table letter for letter. One that does not is held to the
    // plain message and fails there, as its real message goes on with the offer. Nine of the 23
    // rows are left out: the log, notes, target list, chart, world map, report, both Catforge
    // files and the table of events.
    const std::set<std::string> kListsOfferingANewFile = {"the quick catalog",
                                                          "the horizon file",
                                                          "an eclipse line file",
                                                          "a report item file",
                                                          "an ephemeris item file",
                                                          "the finder list",
                                                          "the frame list",
                                                          "the eyepiece list",
                                                          "the telescope list",
                                                          "the keyboard shortcuts",
                                                          "the add-ins",
                                                          "the list of user data catalogs",
                                                          "the list of overlay files",
                                                          "an asteroid catalogue"};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Read before anything is refused, to be compared with the file after the failed save.
        const std::string before = WholeFileText(c.folder + "/" + c.file);
        messages.Clear();
        bool saved = true;
        {
            // Empty until refuse fills it, so the moment the faults begin is chosen by the save.
            // The closing brace ends them, so the file can be read again and the next row starts
            // on a working disk.
            std::optional<CFileCallFaults> disk;
            refuse = [&] {
                // Drops what was said on the way, such as the question before a deletion, so that
                // only the messages of the save itself are counted.
                messages.Clear();
                disk.emplace(c.folder);
                // EACCES is what gives the "Permission denied" in the expected texts. Only new
                // files are refused: the file that is there can still be read.
                disk->FailNewFiles(EACCES);
            };
            if (!c.refusesItself) refuse();
            saved = c.save();
            // Guards the rows with refusesItself: if a dialog never came to the point of calling
            // refuse, the save met a working disk and the checks below would mean nothing.
            EXPECT_TRUE(disk.has_value()) << "the folder never refused";
        }
        // The function refers to disk, which is gone since the brace above; it must not be called
        // again before the next round sets a new one.
        refuse = nullptr;
        // The program's dialogs say "saved" by closing; the other savers by what they give back.
        if (!c.refusesItself) {
            EXPECT_FALSE(saved);
        }
        // What is said besides the question whether to replace the file.
        std::vector<std::string> said;
        // Questions are left out because a save over an existing file may ask first, after the
        // list was cleared. What remains must be one message and no more.
        for (const MessageRequest& m : messages.Messages())
            if (m.icon != MsgIcon::Question) said.push_back(m.text);
        // A list that its file cannot take is offered a new file beside it; here the folder takes
        // none either, and the user is told the change is not saved.
        const bool offersNewFile = kListsOfferingANewFile.count(c.name) != 0;
        // Exactly one: a second message would tell the user twice of one failure, and none would
        // hide it. Fatal because said[0] is read below.
        ASSERT_EQ(said.size(), 1u);
        // The text stops at "changes to the " because the words that follow differ from list to
        // list. The start and the end of the message are therefore compared separately.
        const std::string tail =
            "\n\nAnd no new file could be made beside it either:\nPermission denied\nYour "
            "changes to the ";
        // A string, so that == below compares the letters and not the addresses of two char
        // pointers.
        const std::string name = c.name;
        if (name == "the finder list" || name == "the frame list" || name == "the eyepiece list" ||
            name == "the telescope list" || name == "the keyboard shortcuts" || name == "the add-ins") {
            // Asked only of the six dialogs that pass through CloseIfStillOpen. For the other rows
            // the flag still holds the value of an earlier dialog and says nothing.
            EXPECT_TRUE(instruments.stayedOpen) << "the dialog closed on a change that was not saved";
        }
        if (offersNewFile) {
            // rfind with position 0 looks only at the beginning, so a result of 0 means that the
            // message starts with the expected text.
            EXPECT_EQ(said[0].rfind(refused(c.folder, c.file) + tail, 0), 0u) << said[0];
            // " are not saved." is 15 characters long, with its leading space and the full stop.
            EXPECT_EQ(said[0].substr(said[0].size() - 15), " are not saved.") << said[0];
        } else {
            // No offer of another file here, so the message must match as a whole.
            EXPECT_EQ(said[0], refused(c.folder, c.file));
        }
        // A failed save must leave the old bytes as they were, neither emptied nor half written.
        EXPECT_EQ(WholeFileText(c.folder + "/" + c.file), before);
    }
    SetTablePathPrompt(nullptr);
}

}  // namespace
