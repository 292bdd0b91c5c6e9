// The ephemeris item files on a disk that fails on cue: "default.eph", read when a chart view is
// built, and the stored selections of the ephemeris options. A read that fails is said with the
// system's reason and is never taken for "no file": the selection shown stays the one the user
// had, and no save replaces the file without the user's word. This program stands between the
// whole process and the C library's file calls (FileCallFaults.h), so that a read can fail as a
// failing disk, a permission or a process out of file handles fails it, also for a test run as
// root.
#include "EphemerisOptionsDlg.h"
#include "EphemerisTable.h"
#include "FileCallFaults.h"
#include "FileLoad.h"
#include "LoadFaults.h"
#include "MessageRecorder.h"
#include "ObserverDoc.h"
#include "Profile.h"
#include "TestEnvironment.h"
#include "Utility.h"

#include <QComboBox>
#include <QListWidget>

#include <gtest/gtest.h>

#include <cerrno>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>

namespace {

namespace fs = std::filesystem;

std::string Bytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// The user's data folder, where the item files live: absolute, without links or a last slash.
std::string DataFolder() {
    return fs::canonical(GetUserDataFolder()).string();
}

std::vector<int16_t> Ids(std::initializer_list<int> ids) {
    return std::vector<int16_t>(ids.begin(), ids.end());
}

// A stored selection chosen in the combo box, as its drop-down list chooses it.
void Choose(CEphemerisOptionsDlg& dialog, const QString& name) {
    QComboBox* combo = dialog.SelectionCombo();
    combo->setCurrentIndex(combo->findText(name));
    dialog.OnSelectionChosen(name);
}

// Adds an item of the left list as the ">>" button does.
void AddItem(CEphemerisOptionsDlg& dialog, int id) {
    dialog.AvailableList()->setCurrentRow(id);
    dialog.OnAdd();
}

class EphemerisItemFiles : public ::testing::Test {
protected:
    void SetUp() override {
        folder = DataFolder();
        for (const char* name : kFiles)
            fs::remove(folder + "/" + name);
        AppProfile().DeleteSection("Ephemeris");
    }
    void TearDown() override {
        for (const char* name : kFiles)
            fs::remove(folder + "/" + name);
    }

    static constexpr const char* kFiles[] = {"default.eph", "Altitude.eph", "Zenith.eph", "Zenith (1).eph"};

    CMessageRecorder messages;
    std::string folder;
};

}  // namespace

// Reading an item file gives one answer: read, no file, or could not be read with the system's
// reason.
TEST_F(EphemerisItemFiles, EachWayAReadEndsIsOneAnswer) {
    const std::string altitude = folder + "/Altitude.eph";
    ASSERT_TRUE(WriteEphemerisItemFile(altitude, {kEphAltitude, kEphAzimuth}));
    struct Case {
        const char* what;
        std::string path;
        int fail;  // errno of every open of path; 0: none
        bool read;
        FileLoadState state;
        int code;
    } const cases[] = {
        {"a stored selection", altitude, 0, true, FileLoadState::Read, 0},
        {"no file", folder + "/None.eph", 0, false, FileLoadState::Missing, ENOENT},
        {"a folder", folder, 0, false, FileLoadState::Unreadable, EISDIR},
        {"a permission", altitude, EACCES, false, FileLoadState::Unreadable, EACCES},
        {"no file handles", altitude, EMFILE, false, FileLoadState::Unreadable, EMFILE},
    };
    for (const Case& c : cases) {
        CFileCallFaults faults(folder);
        if (c.fail != 0) faults.FailEvery("open", c.path, c.fail);
        std::vector<int16_t> ids{kEphDate};
        FileLoad load;
        EXPECT_EQ(ReadEphemerisItemFile(c.path, ids, &load), c.read) << c.what;
        EXPECT_EQ(load.state, c.state) << c.what;
        EXPECT_EQ(load.code, c.code) << c.what;
        EXPECT_EQ(ids, c.read ? Ids({kEphAltitude, kEphAzimuth}) : Ids({kEphDate})) << c.what;
    }
}

// A "default.eph" that cannot be read when the chart view is built leaves no item chosen, and the
// user is told why when the options first open, once; the file stays as it is.
TEST_F(EphemerisItemFiles, ADefaultSelectionThatCannotBeReadIsSaidOnceWhenTheOptionsOpen) {
    const std::string path = folder + "/default.eph";
    ASSERT_TRUE(WriteEphemerisItemFile(path, {kEphAltitude, kEphAzimuth}));
    const std::string old = Bytes(path);
    std::unique_ptr<CEphemerisTable> table;
    {
        CFileCallFaults faults(folder);
        faults.FailEvery("open", path, EIO);
        table = std::make_unique<CEphemerisTable>();
    }
    std::vector<size_t> toldBefore;
    table->OptionsWindow = [&](CEphemerisTable& t) {
        toldBefore.push_back(messages.Count());
        EXPECT_TRUE(t.Columns.empty());
        return false;
    };
    CObserverDoc observer;
    table->RunOptions(observer);
    table->RunOptions(observer);
    EXPECT_EQ(toldBefore, (std::vector<size_t>{1, 1}));
    ASSERT_EQ(messages.Count(), 1u);
    EXPECT_EQ(messages.Texts()[0],
              "The ephemeris item file\n\"" + path +
                  "\"\ncould not be read:\nInput/output error\n\nNo item is chosen for the "
                  "ephemeris because of that. The file is left as it is.");
    EXPECT_EQ(Bytes(path), old);
}

// A stored selection that cannot be read is said with the system's reason; the selection shown
// stays the one the user had and the name shown goes back to it. Saving under that name after all
// asks first, in words that say the file could not be read, also when the look at the file fails:
// a look that fails is no proof that nothing is there.
TEST_F(EphemerisItemFiles, AStoredSelectionThatCannotBeReadIsSaidWithItsReasonAndNotWrittenOverUnasked) {
    const std::string path = folder + "/Altitude.eph";
    ASSERT_TRUE(WriteEphemerisItemFile(path, {kEphAltitude}));
    const std::string old = Bytes(path);
    CEphemerisTable table;
    table.Columns = {kEphDate};
    CEphemerisOptionsDlg dialog(table);
    {
        CFileCallFaults faults(folder);
        faults.FailEvery("open", path, EACCES);
        Choose(dialog, "Altitude");
    }
    EXPECT_EQ(messages.Texts(), (std::vector<std::string>{"Unable to open the ephemeris item file\n\"" +
                                                          path + "\"\nPermission denied"}));
    EXPECT_EQ(dialog.SelectedIds(), Ids({kEphDate}));
    EXPECT_EQ(dialog.SelectionCombo()->currentText(), "");
    EXPECT_EQ(dialog.CurrentName(), "");

    messages.Clear();
    AddItem(dialog, kEphMagnitude);
    dialog.SelectionCombo()->setEditText("Altitude");
    {
        CFileCallFaults faults(folder);
        faults.FailEvery("stat", path, EIO);
        faults.FailEvery("access", path, EIO);
        dialog.OnSave();  // the question is answered No
    }
    EXPECT_EQ(messages.Texts(),
              (std::vector<std::string>{"The ephemeris item file\n\"" + path +
                                        "\"\ncould not be read:\nPermission denied\n\nCorvex "
                                        "has not shown you what it holds.\nDo you want to "
                                        "overwrite it?"}));
    EXPECT_EQ(Bytes(path), old);
}

// Save under the name of a selection that could not be read: one chosen in the combo box, or
// "default.eph" as the table was built. The question whether to replace it says that it could not
// be read, and why, as what it holds was never shown; No keeps it, Yes replaces it, and nothing more
// is asked.
TEST_F(EphemerisItemFiles, ASelectionNotReadIsReplacedOnTheUsersYesToAQuestionThatSaysSo) {
    struct Case {
        const char* name;
        bool chosen;  // chosen in the combo box; else read as the table was built
    } const cases[] = {{"Altitude", true}, {"default", false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string path = folder + "/" + c.name + ".eph";
        ASSERT_TRUE(WriteEphemerisItemFile(path, {kEphAltitude}));
        const std::string old = Bytes(path);
        std::unique_ptr<CEphemerisTable> table;
        std::unique_ptr<CEphemerisOptionsDlg> dialog;
        {
            CFileCallFaults faults(folder);
            faults.FailEvery("open", path, EACCES);
            table = std::make_unique<CEphemerisTable>();
            table->Columns = {kEphDate};
            dialog = std::make_unique<CEphemerisOptionsDlg>(*table);
            if (c.chosen) Choose(*dialog, c.name);
        }
        messages.Clear();
        AddItem(*dialog, kEphMagnitude);
        dialog->SelectionCombo()->setEditText(c.name);
        dialog->OnSave();  // answered No
        const std::string question = "The ephemeris item file\n\"" + path +
                                     "\"\ncould not be read:\nPermission denied\n\nCorvex has not shown you "
                                     "what it holds.\nDo you want to overwrite it?";
        EXPECT_EQ(messages.Texts(), std::vector<std::string>{question});
        EXPECT_EQ(Bytes(path), old);
        EXPECT_TRUE(dialog->Changed());

        messages.Answer(MsgAnswer::Yes);
        dialog->OnSave();
        EXPECT_EQ(messages.Texts(), (std::vector<std::string>{question, question}));
        std::vector<int16_t> ids;
        ASSERT_TRUE(ReadEphemerisItemFile(path, ids));
        EXPECT_EQ(ids, Ids({kEphDate, kEphMagnitude}));
        EXPECT_FALSE(dialog->Changed());
        EXPECT_FALSE(fs::exists(folder + "/" + c.name + " (1).eph"));
        messages.Clear();
    }
}

// Save of a selection the user may not write (read-only, another user's): said with the file and
// the system's words, without advice about the characters of file names, and the new file beside it
// is offered. Yes puts the selection there; chosen again, it is read from there.
TEST_F(EphemerisItemFiles, ASelectionThatRefusesTheSaveIsOfferedTheNewFileBesideIt) {
    const std::string path = folder + "/Zenith.eph", kept = folder + "/Zenith (1).eph";
    ASSERT_TRUE(WriteEphemerisItemFile(path, {kEphAltitude}));
    const std::string old = Bytes(path);
    CEphemerisTable table;
    table.Columns = {kEphDate};
    CEphemerisOptionsDlg dialog(table);
    dialog.SelectionCombo()->setEditText("Zenith");
    messages.Answer(MsgAnswer::Yes);  // overwrite it? yes
    messages.Answer(MsgAnswer::Yes);  // to the new file beside it? yes
    {
        CFileCallFaults faults(folder);
        faults.FailEvery("access", path, EACCES);
        dialog.OnSave();
    }
    ASSERT_EQ(messages.Count(), 2u);
    EXPECT_EQ(messages.Texts()[1].rfind("Unable to write file\n\"" + path +
                                            "\"\nPermission denied\n\nDo you want to save the ephemeris item "
                                            "file as you changed it to the new file\n\"" +
                                            kept + "\"?",
                                        0),
              0u)
        << messages.Texts()[1];
    EXPECT_EQ(Bytes(path), old);
    EXPECT_FALSE(dialog.Changed());

    messages.Clear();
    CEphemerisOptionsDlg again(table);
    Choose(again, "Zenith");
    EXPECT_EQ(messages.Count(), 0u);
    EXPECT_EQ(again.SelectedIds(), Ids({kEphDate})) << "the selection as the new file holds it";
}

// Every call of the read of "default.eph" as a chart view is built fails in turn; then the options
// are changed and the view's settings saved, which never writes the file.
TEST_F(EphemerisItemFiles, EveryFailingReadOfTheDefaultSelectionKeepsTheFile) {
    const std::string path = folder + "/default.eph";
    std::unique_ptr<CEphemerisTable> table;
    std::vector<int16_t> shown;
    CObserverDoc observer;
    LoadUnderTest test;
    test.name = "default ephemeris item file";
    test.root = folder;
    test.file = path;
    test.prepare = [&] {
        fs::remove(path);
        ASSERT_TRUE(WriteEphemerisItemFile(path, {kEphAltitude, kEphAzimuth}));
    };
    test.load = [&] {
        table = std::make_unique<CEphemerisTable>();
        table->OptionsWindow = [&](CEphemerisTable& t) {
            shown = t.Columns;
            t.Columns.push_back(kEphMagnitude);
            return true;
        };
    };
    test.loadedWhole = [&] { return table->Columns == Ids({kEphAltitude, kEphAzimuth}); };
    test.change = [&] { table->RunOptions(observer); };
    test.save = [&] { table->SaveSettings(); };
    test.saved = [&]() -> std::string {
        std::vector<int16_t> ids;
        if (!ReadEphemerisItemFile(path, ids)) return "the file cannot be read back";
        return ids == Ids({kEphAltitude, kEphAzimuth}) ? std::string() : "the file changed";
    };
    test.finish = [&] { table.reset(); };
    ExpectEveryLoadFaultKeepsTheFile(test, messages);
}

// Every call of the load of a stored selection fails in turn; then an item is added and the
// selection saved with the Save button, under the name the dialog shows (the selection's own,
// after the question).
TEST_F(EphemerisItemFiles, EveryFailingReadOfAStoredSelectionKeepsTheFile) {
    const std::string path = folder + "/Altitude.eph";
    CEphemerisTable table;
    table.Columns = {kEphDate};
    std::unique_ptr<CEphemerisOptionsDlg> dialog;
    LoadUnderTest test;
    test.name = "ephemeris item file";
    test.root = folder;
    test.file = path;
    test.prepare = [&] {
        fs::remove(path);
        ASSERT_TRUE(WriteEphemerisItemFile(path, {kEphAltitude, kEphAzimuth}));
        dialog = std::make_unique<CEphemerisOptionsDlg>(table);
    };
    test.load = [&] { Choose(*dialog, "Altitude"); };
    test.loadedWhole = [&] { return dialog->SelectedIds() == Ids({kEphAltitude, kEphAzimuth}); };
    test.change = [&] { AddItem(*dialog, kEphMagnitude); };
    test.save = [&] {
        if (!dialog->SelectionCombo()->currentText().isEmpty()) messages.Answer(MsgAnswer::Yes);
        dialog->OnSave();
    };
    test.saved = [&]() -> std::string {
        std::vector<int16_t> ids;
        if (!ReadEphemerisItemFile(path, ids)) return "the file cannot be read back";
        return ids == Ids({kEphAltitude, kEphAzimuth, kEphMagnitude})
                   ? std::string()
                   : "the file holds " + std::to_string(ids.size()) + " items";
    };
    test.finish = [&] { dialog.reset(); };
    ExpectEveryLoadFaultKeepsTheFile(test, messages);
}
