// The three log tools' windows offscreen, driven by real clicks: the file choosers are answered by
// the test, the message boxes by the recorder.
#include "DialogWalk.h"
#include "FileState.h"
#include "JetWriter.h"
#include "LedgerhaulDlg.h"
#include "LogFixture.h"
#include "MessageRecorder.h"
#include "ObjectNotes.h"
#include "OldDatabases.h"
#include "QtTestWaits.h"
#include "SaveDialogInput.h"
#include "ScribliftDlg.h"
#include "TallyoutDlg.h"
#include "TestEnvironment.h"
#include "ToolAboutDlg.h"
#include "ToolFileChooser.h"
#include "ToolPathGroup.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>

namespace {

// Drives the dialogs of the three tools through their own buttons and checks the messages and the
// files that result. Two parts can be replaced: a test may set a file chooser that answers path
// requests, and an opener that supplies the old database from memory. Answers are queued before
// the click, because the click returns only when the export or import it started has finished. The
// later tests go without these replacements and use the import windows' own opener on Jet files
// and the real Qt file dialogs.
void Click(QPushButton* button) {
    QTest::mouseClick(button, Qt::LeftButton);
}

// Waits until the window is on screen, so that the clicks that follow meet a window that is ready.
// A failed ASSERT here returns from this helper alone; the calling test carries on.
void Show(QDialog& dialog) {
    dialog.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&dialog));
}

// Clicks the About button and reads the box's two lines before closing it with OK.
std::pair<QString, QString> AboutLines(QPushButton* about) {
    std::pair<QString, QString> lines;
    bool seen = false;
    // Has to be arranged before the click: the box is modal and keeps the click from returning
    // until it is closed. The texts are copied while the box still exists.
    WhenModalOf<CToolAboutDlg>([&](CToolAboutDlg* box) {
        lines = {box->VersionLabel()->text(), box->TextLabel()->text()};
        seen = true;
        Click(box->OkButton());
    });
    Click(about);
    // If no box appeared, the two lines are empty. This check names the real cause before the
    // caller compares them.
    EXPECT_TRUE(seen);
    return lines;
}

// The observation sets just its name, type, date and notes; the other fields keep the fixture's
// defaults, which the export test sees as magnitude 9999 and zeros. The quotes in the note are
// there to be doubled in the CSV.
std::vector<uint8_t> OneObservationLog() {
    log_fixture::LogFile f;
    f.texts = {"Faint \"glow\""};
    f.observations = LeBytes().i32(1);
    f.observations.append(
        log_fixture::ObservationBytes({.name = "M 1", .type = 4, .jd = 2451545.0, .notes = 0}));
    f.observations.i32(1);
    return f.Bytes();
}

TEST(TallyoutDlg, BrowseExportAndAbout) {
    CMessageRecorder messages;
    const std::string folder = MakeScratchFolder("tallyout");
    const std::string logPath = folder + "/Log.cdb";
    WriteFileBytes(logPath, OneObservationLog());
    CTallyoutDlg dialog;
    EXPECT_EQ(dialog.DatabaseGroup()->Path(), CObservingLog::DefaultPath());
    std::vector<ToolFileRequest> requests;
    std::vector<std::string> answers;  // empty: cancel
    // Notes the request, then uses up one queued answer. A test must queue an answer for each time
    // the chooser will be called, as front() on an empty list is undefined. Returning false stands
    // for Cancel and leaves the path alone.
    dialog.SetFileChooser([&](const ToolFileRequest& request, std::string& path) {
        requests.push_back(request);
        const std::string answer = answers.front();
        answers.erase(answers.begin());
        if (answer.empty()) return false;
        path = answer;
        return true;
    });
    Show(dialog);

    // Browse: Cancel keeps the path, OK replaces it.
    answers = {"", logPath};
    Click(dialog.DatabaseGroup()->BrowseButton());
    EXPECT_EQ(dialog.DatabaseGroup()->Path(), CObservingLog::DefaultPath());
    Click(dialog.DatabaseGroup()->BrowseButton());
    EXPECT_EQ(dialog.DatabaseGroup()->Path(), logPath);
    ASSERT_EQ(requests.size(), 2u);
    EXPECT_FALSE(requests[0].save);
    EXPECT_EQ(requests[0].defaultExtension, "cdb");

    // Export: Cancel in the save dialog ends it with nothing loaded or written.
    requests.clear();
    answers = {""};
    Click(dialog.ExportButton());
    EXPECT_EQ(messages.Count(), 0u);
    // The log is still not loaded, which shows that the tool asks for the output file before it
    // reads the database.
    EXPECT_FALSE(dialog.Log().IsLoaded());
    ASSERT_EQ(requests.size(), 1u);
    EXPECT_TRUE(requests[0].save);
    EXPECT_EQ(requests[0].defaultExtension, "csv");

    const std::string csv = folder + "/out.csv";
    answers = {csv};
    Click(dialog.ExportButton());
    EXPECT_EQ(messages.Texts(),
              (std::vector<std::string>{"Written 1 observation records to the file\n\"" + csv + "\"."}));
    const FileState written = FileState::Of(csv);
    const std::string text(written.bytes.begin(), written.bytes.end());
    // The CR LF in front ties the match to the start of a record after the header. Type 4 is
    // written by name, and the whole Julian date as noon.
    EXPECT_NE(text.find("\r\n\"M 1\",\"Globular Cluster\",9999,0,0,0,0,\"\",01 Jan 2000 12:00,"),
              std::string::npos)
        << text;
    // The note ends with three quotes: two for the doubled one in the text and one that closes the
    // field. The empty image field and the line end follow, so the note is also in its right
    // place.
    EXPECT_NE(text.find(",\"Faint \"\"glow\"\"\",\"\"\r\n"), std::string::npos) << text;

    EXPECT_EQ(AboutLines(dialog.AboutButton()).first, QStringLiteral("Tallyout Version 10.0"));
}

// Each tool's window as its program shows it (the title bar adds the program's name), its about
// box and file choosers, walked as a person opens them: every title, column, hint and note whole.
TEST(LogToolWindows, EveryWindowReadsWhole) {
    CMessageRecorder messages;
    // Holds a function that builds the window and not the window itself, so the walk decides when
    // it is created.
    struct Tool {
        QString name;
        std::function<std::unique_ptr<QDialog>()> make;
    };
    const Tool tools[] = {
        {"Tallyout", [] { return std::make_unique<CTallyoutDlg>(); }},
        {"Scriblift", [] { return std::make_unique<CScribliftDlg>(); }},
        {"Ledgerhaul", [] { return std::make_unique<CLedgerhaulDlg>(); }},
    };
    for (const Tool& tool : tools) {
        const DialogWalk walk = WalkToolWindow(tool.name, tool.make);
        EXPECT_GE(walk.dialogsSeen.size(), 2u) << tool.name.toStdString();  // the window and its about box
        EXPECT_TRUE(walk.findings.empty()) << tool.name.toStdString() << ":" << walk.FindingsText();
    }
}

// Both targets start as valid files without entries, so what an import adds is the whole content.
// The dialogs open with their default paths, so a test has to set these paths before it lets an
// import write.
class ImportDlgTest : public ::testing::Test {
protected:
    void SetUp() override {
        folder = MakeScratchFolder("importdlg");
        notesPath = folder + "/Notes.cdb";
        logPath = folder + "/Log.cdb";
        WriteFileBytes(notesPath, log_fixture::NotesBytes({}, {}));
        WriteFileBytes(logPath, log_fixture::LogFile().Bytes());
    }
    std::string folder, notesPath, logPath;
    CMessageRecorder messages;
};

// Ignores the path it is given, so the old file named in the dialog need not exist. Each call
// builds a new database, which lets Import be pressed again. The second row has an empty note, to
// show how such a row is counted and stored.
OldDatabaseOpener NotesOpener() {
    return [](const std::string&, std::string&) -> std::unique_ptr<COldDatabase> {
        auto database = std::make_unique<CMemoryOldDatabase>();
        database->AddTable({"Notes",
                            {{"Name", OldColumnKind::Text},
                             {"Type", OldColumnKind::Integer},
                             {"Notes", OldColumnKind::Text}},
                            {{std::string("M 42"), int64_t{6}, std::string("Trapezium")},
                             {std::string("M 43"), int64_t{6}, std::string("")}}});
        return database;
    };
}

TEST_F(ImportDlgTest, ScribliftChecksAsksAndImports) {
    CScribliftDlg dialog;
    dialog.SetOldDatabaseOpener(NotesOpener());
    EXPECT_EQ(dialog.NewGroup()->Path(), CObjectNotes::DefaultPath());
    EXPECT_EQ(std::filesystem::path(dialog.OldGroup()->Path()).filename(), "CVPNotes.mdb");
    Show(dialog);

    // The old path is checked first. With that filled in and the new one cleared, the second click
    // gets as far as the other message. Neither click asks a question, so no answer is queued yet.
    dialog.OldGroup()->Edit()->clear();
    Click(dialog.ImportButton());
    dialog.OldGroup()->SetPath("/old/CVPNotes.mdb");
    dialog.NewGroup()->Edit()->clear();
    Click(dialog.ImportButton());
    EXPECT_EQ(messages.Texts(),
              (std::vector<std::string>{
                  "Please enter the name of the database file from which information is to be read.",
                  "Please enter the name of the database file into which information is to be written."}));

    // No keeps the file as it was.
    dialog.NewGroup()->SetPath(notesPath);
    const FileState before = FileState::Of(notesPath);
    messages.Clear();
    messages.Answer(MsgAnswer::No);
    Click(dialog.ImportButton());
    // Just the question was shown: after No there is no result message, and the file is compared
    // to show that nothing was written.
    ASSERT_EQ(messages.Count(), 1u);
    EXPECT_EQ(messages.Messages()[0].buttons, MsgButtons::YesNo);
    EXPECT_EQ(FileState::Of(notesPath), before);

    messages.Clear();
    messages.Answer(MsgAnswer::Yes);
    Click(dialog.ImportButton());
    ASSERT_EQ(messages.Count(), 2u);
    EXPECT_EQ(messages.Texts()[1], "Imported 2 object notes.");
    EXPECT_EQ(messages.Messages()[1].caption, "Data Import Successful");
    // Two notes were reported but one is stored, as the empty note of M 43 gets no entry. The key
    // joins name and type, "M 42" and 6 giving "M 42_6", and 0 is the position of its text in the
    // list.
    EXPECT_EQ(FileState::Of(notesPath).bytes, log_fixture::NotesBytes({{"M 42_6", 0}}, {"Trapezium"}));

    EXPECT_EQ(AboutLines(dialog.AboutButton()).first, QStringLiteral("Scriblift Version 10.0"));
}

// An old log with one site and otherwise empty tables.
std::unique_ptr<COldDatabase> SmallOldLog(bool withEquipment) {
    auto database = std::make_unique<CMemoryOldDatabase>();
    // Makes columns of one kind from a list of names, for the wide tables below.
    auto columns = [](std::initializer_list<const char*> names, OldColumnKind kind) {
        std::vector<OldColumn> list;
        for (const char* name : names)
            list.push_back({name, kind});
        return list;
    };
    // The four type tables have the same two columns and no rows, so the summary reports 0 for
    // them.
    for (const char* name : {"Manufacturer", "InstrumentType", "MountType", "EyepieceType"})
        database->AddTable({name, {{"ID", OldColumnKind::Integer}, {"Name", OldColumnKind::Text}}, {}});
    database->AddTable({"Site",
                        {{"ID", OldColumnKind::Integer},
                         {"Name", OldColumnKind::Text},
                         {"Latitude", OldColumnKind::Real},
                         {"Longitude", OldColumnKind::Real},
                         {"Height", OldColumnKind::Real},
                         {"Comments", OldColumnKind::Text}},
                        {{int64_t{1}, std::string("Hill"), 50.0, 8.0, 300.0, std::monostate{}}}});
    // Stops after the type tables and the site, so that the equipment and observation tables are
    // missing altogether, which is not the same as being empty.
    if (!withEquipment) return database;
    // One list of columns serves the three equipment tables, though it mixes fields of eyepieces,
    // instruments and Barlows. The tables have no rows, so no values are needed to match it.
    auto numbers = columns({"ID", "Manufacturer", "Type", "Mount", "Focal length", "FOV", "Barrel diameter",
                            "Aperture", "Focal ratio", "Power"},
                           OldColumnKind::Integer);
    auto texts = columns({"Name", "Comments"}, OldColumnKind::Text);
    numbers.insert(numbers.end(), texts.begin(), texts.end());
    for (const char* name : {"Eyepiece", "Instrument", "Barlow"})
        database->AddTable({name, numbers, {}});
    auto observation =
        columns({"Object type", "Duration", "Site", "Seeing", "Instrument", "Eyepiece", "Barlow",
                 "Magnification", "Altitude", "Azimuth", "Dec", "FOV", "RA", "Magnitude"},
                OldColumnKind::Integer);
    auto observationTexts =
        columns({"Object", "Weather", "Aux items", "Notes", "Image", "Observer"}, OldColumnKind::Text);
    observation.insert(observation.end(), observationTexts.begin(), observationTexts.end());
    // The time is the one column of kind Date, so it is added by itself after the numbers and
    // texts.
    observation.push_back({"Time", OldColumnKind::Date});
    database->AddTable({"Observation", observation, {}});
    return database;
}

TEST_F(ImportDlgTest, LedgerhaulImportsAndSummarises) {
    CLedgerhaulDlg dialog;
    EXPECT_EQ(dialog.NewGroup()->Path(), CObservingLog::DefaultPath());
    EXPECT_EQ(std::filesystem::path(dialog.OldGroup()->Path()).filename(), "CVPLog.mdb");
    bool withEquipment = false;
    // The flag is captured by reference: changing it later changes what the next Import click
    // gets, with no need to set the opener again.
    dialog.SetOldDatabaseOpener(
        [&withEquipment](const std::string&, std::string&) { return SmallOldLog(withEquipment); });
    dialog.NewGroup()->SetPath(logPath);
    Show(dialog);
    // The old log lacks its equipment tables: the import stops at the first and writes nothing.
    const FileState before = FileState::Of(logPath);
    messages.Answer(MsgAnswer::Yes);
    Click(dialog.ImportButton());
    // The eyepiece table is named because it is the first missing one that the import reads. The
    // question was answered with Yes before, so this is the last message and not the only one.
    EXPECT_EQ(messages.Texts().back(), "Unable to read the table \"Eyepiece\"\nfrom the database\n\"" +
                                           dialog.OldGroup()->Path() + "\".\nThe table does not exist.");
    // The type tables and the site could be read before the failure, yet none of them may have
    // reached the file.
    EXPECT_EQ(FileState::Of(logPath), before);

    // Import pressed again opens the old database again, which now has every table.
    withEquipment = true;
    messages.Clear();
    // Clearing the messages starts a new round, and the second import asks its question again, so
    // it needs its own answer.
    messages.Answer(MsgAnswer::Yes);
    Click(dialog.ImportButton());
    ASSERT_EQ(messages.Count(), 2u);
    EXPECT_EQ(
        messages.Texts()[1],
        "Manufacturers: 0\nInstrument types: 0\nMount types: 0\nEyepiece types: 0\nObserving sites: 1\n"
        "Instruments: 0\nEyepieces: 0\nBarlows: 0\nObservations 0\nObservations without a valid time: 0");
    EXPECT_EQ(messages.Messages()[1].caption, "Data Import Successful");
    // A second log object loads the file from disk, so the check rests on what was written and not
    // on what the dialog holds in memory.
    CObservingLog written;
    written.SetPath(logPath);
    ASSERT_TRUE(written.Load());
    SiteInfo site;
    // The site is found under 1, the ID it has in the old table.
    ASSERT_TRUE(written.GetSiteById(1, site));
    EXPECT_EQ(site.name, "Hill");

    const auto about = AboutLines(dialog.AboutButton());
    // This about box shows the name and the version on separate lines, while the other two tools
    // have both on the first line.
    EXPECT_EQ(about.first, QStringLiteral("Ledgerhaul"));
    EXPECT_EQ(about.second, QStringLiteral("Version 1.0"));
    EXPECT_TRUE(dialog.CloseButton()->isDefault());
}

// Both import windows as the user runs them: their own opener (the libmdb child process) on real
// Jet files, the paths typed into the fields.
TEST_F(ImportDlgTest, BothWindowsImportRealJetFiles) {
    const std::string oldLog = folder + "/CVPLog.mdb";
    const std::string oldNotes = folder + "/CVPNotes.mdb";
    // The log has to be Jet 4, since Jet 3 keeps its texts in Windows-1252 and could not hold the
    // Greek and Cyrillic ones. The notes are written as Jet 3, so that the two imports between
    // them read both formats.
    jet::WriteDatabaseFile(oldLog, jet::Format::Jet4,
                           old_databases::LogDatabaseOf(jet::Format::Jet4, 100).tables);
    jet::WriteDatabaseFile(oldNotes, jet::Format::Jet3, old_databases::NotesDatabase(jet::Format::Jet3, 10));

    CLedgerhaulDlg ledgerhaul;
    Show(ledgerhaul);
    ledgerhaul.OldGroup()->Edit()->setText(QString::fromStdString(oldLog));
    ledgerhaul.NewGroup()->Edit()->setText(QString::fromStdString(logPath));
    // The old log's Cyrillic site and its observation's Greek name, Polish observer and Cyrillic
    // notes: the question after the warning, and the summary that says it again.
    messages.Answer(MsgAnswer::Yes);
    // The second answer is for the question about texts that cannot be stored. Its default is No,
    // so the import goes on only because Yes is queued here.
    messages.Answer(MsgAnswer::Yes);
    Click(ledgerhaul.ImportButton());
    ASSERT_EQ(messages.Count(), 3u) << ::testing::PrintToString(messages.Texts());
    // One "?" stands for one character and not for one byte: the site's name has 12 Cyrillic
    // letters, 24 bytes in UTF-8, and becomes 12 question marks. Of the three observation texts
    // two are quoted and the third is counted in "and 1 more". Together with the site that makes
    // the 4 texts named in the messages.
    const std::string lost =
        "Site: 1 text\n  \"\u041E\u0431\u0441\u0435\u0440\u0432\u0430\u0442\u043E\u0440\u0438\u044F\" as "
        "\"????????????\"\n"
        "Observation: 3 texts\n  \"\u03C9 Centauri\" as \"? Centauri\"\n  \"\u0141ukasz\" as \"?ukasz\"\n"
        "  and 1 more";
    EXPECT_EQ(messages.Texts()[1],
              "4 texts in the old database hold characters that the observing log cannot store.\nEach such "
              "character will be stored as \"?\":\n" +
                  lost + "\nProceed with import?");
    EXPECT_EQ(messages.Messages()[1].defaultAnswer, MsgAnswer::No);
    // The same block of lost texts appears again at the end, now in the past tense, after an empty
    // line that sets it apart from the counts.
    EXPECT_EQ(
        messages.Texts()[2],
        "Manufacturers: 5\nInstrument types: 3\nMount types: 3\nEyepiece types: 3\nObserving sites: 4\n"
        "Instruments: 2\nEyepieces: 4\nBarlows: 2\nObservations 108\nObservations without a valid time: 1\n\n"
        "4 texts held characters that the observing log cannot store.\nEach such character was stored as "
        "\"?\":\n" +
            lost);
    CObservingLog log;
    log.SetPath(logPath);
    ASSERT_TRUE(log.Load());
    EXPECT_EQ(log.GetObservationCount(), 108);
    EXPECT_EQ(log.GetTypeName(kManufacturers, 5), "Tele Vue");

    CScribliftDlg scriblift;
    Show(scriblift);
    scriblift.OldGroup()->Edit()->setText(QString::fromStdString(oldNotes));
    scriblift.NewGroup()->Edit()->setText(QString::fromStdString(notesPath));
    messages.Clear();
    messages.Answer(MsgAnswer::Yes);
    Click(scriblift.ImportButton());
    // The question and the result, with no warning between them: these notes hold nothing that the
    // new file cannot store.
    ASSERT_EQ(messages.Count(), 2u) << ::testing::PrintToString(messages.Texts());
    EXPECT_EQ(messages.Texts()[1], "Imported 22 object notes.");
    CObjectNotes notes;
    notes.SetPath(notesPath);
    ASSERT_TRUE(notes.Load());
    int32_t text = -1;
    EXPECT_EQ(notes.GetNote("IC 434", 7, text), nullptr) << "a Null note is counted, not stored";
    // The expected text has two parts with an empty line between them, stored as one note under
    // the object's name and type.
    const char* joined = notes.GetNote("M 31", 1, text);
    ASSERT_NE(joined, nullptr);
    EXPECT_EQ(std::string(joined),
              "Bright core, two dust lanes to the north-west.\r\n\r\nDust lane clear at 80x.");
}

// The tools' file dialogs start at the file they propose, else in the user's documents folder, and
// the save dialog gives a typed name its extension before it asks whether to replace the file,
// also when a folder of that name is where the program was started.
TEST(ToolFileChooser, StartsInTheUsersFoldersAndAsksAboutTheFileWithItsExtension) {
    ScratchUserFolders user;
    // A folder called "log" in the working folder, the same name that is typed into the save
    // dialog further down. It must not be taken for the file that is meant.
    std::filesystem::create_directory(user.Working + "/log");
    const std::string folder = MakeScratchFolder("tool-files");
    // The stream is a temporary and closes at the end of this statement, so the file is complete
    // before a dialog looks for it.
    std::ofstream(folder + "/log.csv") << "kept\n";
    const auto request = [](bool save, std::string initial) {
        ToolFileRequest r;
        r.save = save;
        r.initialPath = std::move(initial);
        r.nameFilters = "CSV Files (*.csv);;All files (*)";
        r.defaultExtension = "csv";
        return r;
    };
    const struct {
        const char* name;
        ToolFileRequest request;
        std::string folder, file;
    } cases[] = {
        {"open, nothing proposed", request(false, ""), user.Documents, ""},
        {"save, nothing proposed", request(true, ""), user.Documents, ""},
        {"save, a name without its folder", request(true, "Untitled.csv"), user.Documents, "Untitled.csv"},
        {"open, a file", request(false, folder + "/log.csv"), folder, "log.csv"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Must be set up before the chooser is called, since that call returns only when its
        // dialog is closed. The dialog ends without a choice, so the chooser returns false.
        const auto seen = NoteNextFileDialog();
        std::string path;
        EXPECT_FALSE(ChooseFileWithQt(c.request, path));
        // The folder and name are filled in from the dialog, so comparing them makes sense only if
        // one was opened.
        ASSERT_TRUE(seen->opened);
        EXPECT_EQ(seen->folder.toStdString(), c.folder);
        EXPECT_EQ(seen->name.toStdString(), c.file);
    }

    // Types "log" without an extension and answers the question about replacing with Yes. The
    // question has to name log.csv, which shows that the extension was added before the dialog
    // looked for an existing file.
    const auto run = TypeIntoNextSaveDialog(QString::fromStdString(folder), "log", QMessageBox::Yes);
    std::string path;
    EXPECT_TRUE(ChooseFileWithQt(request(true, ""), path));
    EXPECT_TRUE(run->qtDialog);
    EXPECT_EQ(run->question.toStdString(), "log.csv already exists.\nDo you want to replace it?");
    // The path returned carries the extension too, so the caller writes to the same file that the
    // user agreed to replace.
    EXPECT_EQ(path, folder + "/log.csv");
}

}  // namespace
