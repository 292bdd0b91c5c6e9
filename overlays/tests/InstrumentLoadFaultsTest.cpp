// The instrument lists and the horizon file against a disk that fails on cue (FileCallFaults.h):
// a list whose file could not be read is said when its dialog opens, with the system's reason, and
// the dialog's OK never writes over that file; what the user added goes to a new file beside it
// when the user wants it, and that file is the list's for the rest of the run. A file that refuses
// a save offers the same, and the dialog keeps the change until a file takes it; a damaged file is
// kept beside it before a change replaces it. Then the run over every file call of each load, each
// followed by the user's change and the save after it (LoadFaults.h). And two copies of the program
// on one profile, each changing a list while the other's dialog is open.
#include "EyepieceFovDlg.h"
#include "FileCallFaults.h"
#include "FinderDlgs.h"
#include "FrameDlgs.h"
#include "HorizonEditorDlg.h"
#include "HorizonProfile.h"
#include "InstrumentFiles.h"
#include "KeptWork.h"
#include "LoadFaults.h"
#include "MessageRecorder.h"
#include "OpticsDetailsDlg.h"
#include "Profile.h"
#include "QtTestWaits.h"
#include "SaveDialogInput.h"
#include "TestEnvironment.h"
#include "Utility.h"

#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>

#include <gtest/gtest.h>

#include <cerrno>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <memory>

namespace {

namespace fs = std::filesystem;

std::string FileText(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

std::string AsText(const std::vector<uint8_t>& bytes) {
    return std::string(bytes.begin(), bytes.end());
}

void WriteText(const std::string& path, const std::string& text) {
    fs::create_directories(fs::path(path).parent_path());
    ASSERT_TRUE(SaveFileAtomically(path, std::string_view(text)));
}

// The user's data folder, as the program names it (no trailing '/').
std::string UserFolder() {
    std::string folder = GetUserDataFolder();
    while (folder.size() > 1 && folder.back() == '/')
        folder.pop_back();
    return folder;
}

std::string UserCopy(OpticsKind kind) {
    std::string path;
    GetDataFileName(OpticsFileName(kind), path);
    return path;
}

void Click(QWidget* dialog, int id) {
    auto* button = dialog->findChild<QPushButton*>(QStringLiteral("button%1").arg(id));
    ASSERT_NE(button, nullptr) << id;
    button->click();
}

void Type(QWidget* dialog, int id, const QString& text) {
    auto* edit = dialog->findChild<QLineEdit*>(QStringLiteral("edit%1").arg(id));
    ASSERT_NE(edit, nullptr) << id;
    edit->setText(text);
}

// Add in the list dialogs, as a person does it: the button, a name in the details, OK.
void AddFinder(QWidget* list, const QString& name) {
    WhenModalOf<CFinderDetailsDlg>([name](CFinderDetailsDlg* details) {
        Type(details, 253, name);
        details->accept();
    });
    Click(list, 274);
}

void AddFrame(QWidget* list, const QString& name) {
    WhenModalOf<CFrameDetailsDlg>([name](CFrameDetailsDlg* details) {
        Type(details, 253, name);
        Click(details, 869);  // the angles of the default 36 x 24 mm sensor at 2000 mm
        details->accept();
    });
    Click(list, 274);
}

void AddOptics(QWidget* dialog, OpticsKind kind, const QString& name) {
    WhenModalOf<COpticsDetailsDlg>([name](COpticsDetailsDlg* details) {
        Type(details, 253, name);
        details->accept();
    });
    Click(dialog, kind == OpticsKind::Eyepiece ? 247 : 244);
}

// Delete in a list dialog, as a person does it: the line of that name, the button, Yes.
void Remove(QWidget* dialog, const char* list, int button, CMessageRecorder& messages, const QString& name) {
    auto* lines = dialog->findChild<QListWidget*>(list);
    ASSERT_NE(lines, nullptr) << list;
    const QList<QListWidgetItem*> found = lines->findItems(name, Qt::MatchExactly);
    ASSERT_FALSE(found.isEmpty()) << name.toStdString();
    lines->setCurrentItem(found.front());
    messages.Answer(MsgAnswer::Yes);
    Click(dialog, button);
}

FinderRecord Finder(const std::string& name, int16_t diameter) {
    FinderRecord r;
    r.Name = name;
    r.Count = 1;
    r.Diameters = {diameter, 0, 0};
    return r;
}

FrameRecord Frame(const std::string& name, int32_t width, int32_t height) {
    FrameRecord r;
    r.Name = name;
    r.Width = width;
    r.Height = height;
    return r;
}

const std::vector<FinderRecord> kFinders = {Finder("Finder 8x50", 360), Finder("Telrad", 240)};
const std::vector<FrameRecord> kFrames = {Frame("DSLR", 3713, 2475), Frame("Webcam", 200, 150)};
const std::vector<OpticsEntry> kEyepieces = {{"Plossl 25 mm", 25, 52}, {"Nagler 7 mm", 7, 82}};
const std::vector<OpticsEntry> kTelescopes = {{"Refractor 80 mm", 80, 6}, {"Newtonian 200 mm", 200, 6}};

// Altitudes 0..59 over and over: every byte of the file tells.
HorizonAltitudes Ramp() {
    HorizonAltitudes a{};
    for (size_t i = 0; i < a.size(); ++i)
        a[i] = static_cast<int8_t>(i % 60);
    return a;
}

std::string HorizonText(const HorizonAltitudes& altitudes) {
    return std::string(reinterpret_cast<const char*>(altitudes.data()), altitudes.size());
}

// The four lists as the user has them.
void WriteLists() {
    WriteText(FinderFilePath(), AsText(FormatFinderFile(kFinders)));
    WriteText(FrameFilePath(), AsText(FormatFrameFile(kFrames)));
    WriteText(UserCopy(OpticsKind::Eyepiece), FormatOpticsList(kEyepieces, OpticsKind::Eyepiece));
    WriteText(UserCopy(OpticsKind::Telescope), FormatOpticsList(kTelescopes, OpticsKind::Telescope));
}

std::vector<uint8_t> AsBytes(const std::string& text) {
    return std::vector<uint8_t>(text.begin(), text.end());
}

template <class Record>
std::vector<std::string> NamesOf(const std::vector<Record>& records) {
    std::vector<std::string> names;
    for (const Record& r : records)
        names.push_back(r.Name);
    return names;
}

// One of the four lists, as the user meets it in its dialog.
struct ListUnderTest {
    const char* what;  // as the messages name it
    std::string file;  // its own file
    std::string kept;  // the new file beside it, when one is taken
    // The names in the bytes of a file of this list.
    std::function<std::vector<std::string>(const std::string& bytes)> namesIn;
    // Runs the list's dialog, acting on it while it is open.
    std::function<void(const std::function<void(QDialog*)>& act)> open;
    // The names the dialog holds.
    std::function<std::vector<std::string>(QDialog*)> names;
    // Add, with a name in the details and their OK.
    std::function<void(QDialog*, const QString& name)> add;
    // Delete the entry of that name, answering Yes.
    std::function<void(QDialog*, CMessageRecorder& messages, const QString& name)> remove;
    // After OK: the name of the entry chosen.
    std::function<std::string(QDialog*)> chosen;
};

template <class Dialog>
void OpenDialog(const std::function<void(QDialog*)>& act) {
    Dialog dialog;
    WhenModalOf<Dialog>([&act](Dialog* d) {
        act(d);
        // Left open by the test: closed without its Cancel, which may save.
        if (d->isVisible()) d->done(QDialog::Rejected);
    });
    dialog.exec();
}

ListUnderTest FinderList() {
    return {"finder list",
            FinderFilePath(),
            UserFolder() + "/Finder (1).dat",
            [](const std::string& bytes) {
                std::vector<FinderRecord> records;
                ParseFinderFile(AsBytes(bytes), records);
                return NamesOf(records);
            },
            OpenDialog<CFinderListDlg>,
            [](QDialog* d) { return NamesOf(static_cast<CFinderListDlg*>(d)->Records()); },
            [](QDialog* d, const QString& name) { AddFinder(d, name); },
            [](QDialog* d, CMessageRecorder& messages, const QString& name) {
                Remove(d, "list182", 276, messages, name);
            },
            [](QDialog* d) { return static_cast<CFinderListDlg*>(d)->Result.Name; }};
}

std::vector<ListUnderTest> FourLists() {
    const auto optics = [](OpticsKind kind, const char* what, const std::string& kept) {
        return ListUnderTest{
            what,
            UserCopy(kind),
            kept,
            [](const std::string& bytes) { return NamesOf(ParseOpticsList(bytes)); },
            OpenDialog<CEyepieceFovDlg>,
            [kind](QDialog* d) {
                const auto* dialog = static_cast<CEyepieceFovDlg*>(d);
                return NamesOf(kind == OpticsKind::Eyepiece ? dialog->Eyepieces() : dialog->Telescopes());
            },
            [kind](QDialog* d, const QString& name) { AddOptics(d, kind, name); },
            [kind](QDialog* d, CMessageRecorder& messages, const QString& name) {
                if (kind == OpticsKind::Eyepiece)
                    Remove(d, "list242", 249, messages, name);
                else
                    Remove(d, "list243", 246, messages, name);
            },
            [kind](QDialog* d) {
                const auto* dialog = static_cast<CEyepieceFovDlg*>(d);
                return kind == OpticsKind::Eyepiece ? dialog->CurrentEyepiece : dialog->CurrentTelescope;
            }};
    };
    return {FinderList(),
            {"frame list", FrameFilePath(), UserFolder() + "/Frame (1).dat",
             [](const std::string& bytes) {
                 std::vector<FrameRecord> records;
                 ParseFrameFile(AsBytes(bytes), records);
                 return NamesOf(records);
             },
             OpenDialog<CFrameListDlg>,
             [](QDialog* d) { return NamesOf(static_cast<CFrameListDlg*>(d)->Records()); },
             [](QDialog* d, const QString& name) { AddFrame(d, name); },
             [](QDialog* d, CMessageRecorder& messages, const QString& name) {
                 Remove(d, "list182", 276, messages, name);
             },
             [](QDialog* d) { return static_cast<CFrameListDlg*>(d)->Result.Name; }},
            optics(OpticsKind::Eyepiece, "eyepiece list", UserFolder() + "/Data/eyepiece (1).dat"),
            optics(OpticsKind::Telescope, "telescope list", UserFolder() + "/Data/scope (1).dat")};
}

// What the user saw of one visit to a list's dialog.
struct Visit {
    std::vector<std::string> shown;  // the list as the dialog opened
    size_t told = 0;                 // the messages said by then
    std::vector<bool> openAfterOk;   // whether the dialog was still open after each OK
    std::vector<std::string> held;   // the list the dialog held after the first OK
};

// Opens the list's dialog, adds an entry of that name and presses OK, once for each set of answers
// (queued for what that OK asks), for as long as the dialog stays open.
Visit AddAndOk(const ListUnderTest& list, CMessageRecorder& messages, const QString& name,
               const std::vector<std::vector<MsgAnswer>>& oks) {
    Visit visit;
    list.open([&](QDialog* d) {
        visit.shown = list.names(d);
        visit.told = messages.Count();
        list.add(d, name);
        for (const std::vector<MsgAnswer>& answers : oks) {
            for (MsgAnswer answer : answers)
                messages.Answer(answer);
            d->accept();
            visit.openAfterOk.push_back(d->isVisible());
            if (visit.openAfterOk.size() == 1) visit.held = list.names(d);
            if (!d->isVisible()) break;
        }
    });
    return visit;
}

std::string Said(const CMessageRecorder& messages) {
    std::string said;
    for (const std::string& text : messages.Texts())
        said += "[" + text + "] ";
    return said;
}

class InstrumentLoadFaultsTest : public ::testing::Test {
protected:
    void SetUp() override {
        AppProfile().DeleteAll();
        // A user's data folder of the test's own: a list that went to a new file stays there for
        // the rest of the process, and the next test must not read it.
        const char* data = std::getenv("XDG_DATA_HOME");
        oldData = data ? data : "";
        setenv("XDG_DATA_HOME", MakeScratchFolder("data").c_str(), 1);
        fs::remove_all(UserFolder());
        // No shipped lists unless a test makes them.
        dataRoot = MakeScratchFolder("root");
        StoreDataRoot(dataRoot.c_str());
    }
    void TearDown() override { setenv("XDG_DATA_HOME", oldData.c_str(), 1); }

    CMessageRecorder messages;
    std::string dataRoot;
    std::string oldData;
};

// A list whose file cannot be read (made unreadable, as chmod 0200 makes it for a user who is not
// root), opened in its dialog, one entry added, OK: the user was told why when the dialog opened,
// the file is as it was, and with the user's Yes the list as changed is in a new file beside it; the
// rest of OK (the choice made) goes on.
TEST_F(InstrumentLoadFaultsTest, AnUnreadableListIsSaidAtOpeningAndOkKeepsItsFile) {
    WriteLists();
    struct Case {
        const char* what;
        std::string file;
        std::string kept;                       // the new file beside it
        std::function<void()> run;              // opens the dialog; adds one entry while it is open; OK
        std::function<std::string()> keptText;  // what the new file holds: the entry added alone
        std::function<void()> afterOk;
    };
    CFinderListDlg finders;
    CFrameListDlg frames;
    CEyepieceFovDlg eyepieces, telescopes;
    // What had been said when the dialog showed.
    size_t toldAtOpening = 0;
    const auto opened = [&] { toldAtOpening = messages.Count(); };
    const FinderRecord binoculars = Finder("Binoculars", 300);
    const Case cases[] = {
        {"finder list", FinderFilePath(), UserFolder() + "/Finder (1).dat",
         [&] {
             WhenModalOf<CFinderListDlg>([&](CFinderListDlg* d) {
                 opened();
                 EXPECT_TRUE(d->Records().empty());
                 AddFinder(d, "Binoculars");
                 messages.Answer(MsgAnswer::Yes);
                 d->accept();
             });
             EXPECT_EQ(finders.exec(), QDialog::Accepted);
         },
         [&] { return AsText(FormatFinderFile({binoculars})); },
         [&] {
             EXPECT_EQ(finders.Result.Name, "Binoculars");
             EXPECT_EQ(GetProfileString("Annotation", "SelectedFinder"), "Binoculars");
         }},
        {"frame list", FrameFilePath(), UserFolder() + "/Frame (1).dat",
         [&] {
             WhenModalOf<CFrameListDlg>([&](CFrameListDlg* d) {
                 opened();
                 EXPECT_TRUE(d->Records().empty());
                 AddFrame(d, "Camera");
                 messages.Answer(MsgAnswer::Yes);
                 d->accept();
             });
             EXPECT_EQ(frames.exec(), QDialog::Accepted);
         },
         [&] { return AsText(FormatFrameFile({frames.Result})); },
         [&] {
             EXPECT_EQ(frames.Result.Name, "Camera");
             EXPECT_EQ(frames.Result.Width, 3713);
             EXPECT_EQ(GetProfileString("Annotation", "SelectedFrame"), "Camera");
         }},
        {"eyepiece list", UserCopy(OpticsKind::Eyepiece), UserFolder() + "/Data/eyepiece (1).dat",
         [&] {
             WhenModalOf<CEyepieceFovDlg>([&](CEyepieceFovDlg* d) {
                 opened();
                 EXPECT_TRUE(d->Eyepieces().empty());
                 AddOptics(d, OpticsKind::Eyepiece, "Ortho 9 mm");
                 messages.Answer(MsgAnswer::Yes);
                 d->accept();
             });
             EXPECT_EQ(eyepieces.exec(), QDialog::Accepted);
         },
         [] {
             return FormatOpticsList({{"Ortho 9 mm", 25, 50}}, OpticsKind::Eyepiece);
         },
         [&] {
             EXPECT_EQ(eyepieces.CurrentEyepiece, "Ortho 9 mm");
             EXPECT_EQ(FileText(UserCopy(OpticsKind::Telescope)),
                       FormatOpticsList(kTelescopes, OpticsKind::Telescope));
         }},
        {"telescope list", UserCopy(OpticsKind::Telescope), UserFolder() + "/Data/scope (1).dat",
         [&] {
             WhenModalOf<CEyepieceFovDlg>([&](CEyepieceFovDlg* d) {
                 opened();
                 EXPECT_TRUE(d->Telescopes().empty());
                 // The eyepiece list as the case before kept it in a new file, for the rest of the
                 // run.
                 EXPECT_EQ(NamesOf(d->Eyepieces()), std::vector<std::string>{"Ortho 9 mm"})
                     << "the other list is read";
                 AddOptics(d, OpticsKind::Telescope, "Dobsonian");
                 messages.Answer(MsgAnswer::Yes);
                 d->accept();
             });
             EXPECT_EQ(telescopes.exec(), QDialog::Accepted);
         },
         [] {
             return FormatOpticsList({{"Dobsonian", 200, 6.3}}, OpticsKind::Telescope);
         },
         [&] { EXPECT_EQ(telescopes.CurrentTelescope, "Dobsonian"); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const std::string before = FileText(c.file);
        messages.Clear();
        toldAtOpening = 0;
        {
            CFileCallFaults disk(UserFolder());
            disk.FailEvery("open", c.file, EACCES);
            c.run();
        }
        EXPECT_EQ(FileText(c.file), before) << "the file that could not be read is as it was";
        ASSERT_GE(toldAtOpening, 1u) << "nothing said when the dialog opened";
        const std::string first = messages.Texts()[0];
        EXPECT_NE(first.find(std::string("The ") + c.what + "\n\"" + c.file +
                             "\"\ncould not be read:\nPermission denied"),
                  std::string::npos)
            << first;
        ASSERT_TRUE(fs::exists(c.kept)) << "the list as changed is kept beside the file";
        EXPECT_EQ(FileText(c.kept), c.keptText());
        c.afterOk();
    }
}

// Each load of a list gives one answer: the file read, none there, one that could not be read
// (with the system's reason) or one a newer version wrote; none is taken for another, and a list
// whose file was not read is empty. A user's copy that could not be read is not replaced by the
// shipped list.
TEST_F(InstrumentLoadFaultsTest, EachLoadOfAListIsOneAnswer) {
    const std::string shipped = dataRoot + "/Data/eyepiece.dat";
    const std::string eyepieces = UserCopy(OpticsKind::Eyepiece);
    const std::string horizon = MakeScratchFolder("answers") + "/Garden.hzn";
    const auto ship = [shipped] {
        WriteText(shipped, FormatOpticsList({{"Shipped 20 mm", 20, 50}}, OpticsKind::Eyepiece));
    };
    const auto finders = [](size_t& n) {
        std::vector<FinderRecord> records{Finder("stale", 60)};
        const FileLoad load = ReadFinderList(records);
        n = records.size();
        return load;
    };
    const auto frames = [](size_t& n) {
        std::vector<FrameRecord> records(1);
        const FileLoad load = ReadFrameList(records);
        n = records.size();
        return load;
    };
    const auto optics = [](size_t& n) {
        std::vector<OpticsEntry> entries(1);
        const FileLoad load = ReadOpticsList(OpticsKind::Eyepiece, entries);
        n = entries.size();
        return load;
    };
    // n: 1 when the file's altitudes were taken.
    const auto altitudes = [horizon](size_t& n) {
        HorizonAltitudes read{};
        const FileLoad load = ReadHorizonFile(horizon, read);
        n = read == Ramp() ? 1 : 0;
        return load;
    };
    const auto none = [] {};
    const struct {
        const char* what;
        std::function<void()> make;  // besides the four lists
        std::string unreadable;      // a file whose every open fails with "Permission denied"
        std::function<FileLoad(size_t&)> load;
        FileLoadState state;
        int code;
        std::string path;
        size_t entries;
    } cases[] = {
        {"finders", none, "", finders, FileLoadState::Read, 0, FinderFilePath(), kFinders.size()},
        {"no finders", [] { fs::remove(FinderFilePath()); }, "", finders, FileLoadState::Missing, ENOENT,
         FinderFilePath(), 0},
        {"finders unreadable", none, FinderFilePath(), finders, FileLoadState::Unreadable, EACCES,
         FinderFilePath(), 0},
        {"finders of a newer version",
         [] { WriteText(FinderFilePath(), AsText(FormatFinderFile(kFinders)).replace(0, 1, 1, '\2')); }, "",
         finders, FileLoadState::Newer, 0, FinderFilePath(), 0},
        {"frames unreadable", none, FrameFilePath(), frames, FileLoadState::Unreadable, EACCES,
         FrameFilePath(), 0},
        {"frames of a newer version",
         [] { WriteText(FrameFilePath(), AsText(FormatFrameFile(kFrames)).replace(0, 1, 1, '\3')); }, "",
         frames, FileLoadState::Newer, 0, FrameFilePath(), 0},
        {"the user's eyepieces", ship, "", optics, FileLoadState::Read, 0, eyepieces, kEyepieces.size()},
        {"the shipped eyepieces, the user having none",
         [ship, eyepieces] {
             ship();
             fs::remove(eyepieces);
         },
         "", optics, FileLoadState::Read, 0, shipped, 1},
        {"the user's eyepieces unreadable, a shipped list there", ship, eyepieces, optics,
         FileLoadState::Unreadable, EACCES, eyepieces, 0},
        {"the shipped eyepieces unreadable, the user having none",
         [ship, eyepieces] {
             ship();
             fs::remove(eyepieces);
         },
         shipped, optics, FileLoadState::Unreadable, EACCES, shipped, 0},
        {"no eyepieces anywhere", [eyepieces] { fs::remove(eyepieces); }, "", optics, FileLoadState::Missing,
         ENOENT, eyepieces, 0},
        {"a horizon", [horizon] { WriteText(horizon, HorizonText(Ramp())); }, "", altitudes,
         FileLoadState::Read, 0, horizon, 1},
        {"no horizon", none, "", altitudes, FileLoadState::Missing, ENOENT, horizon, 0},
        {"a horizon unreadable", [horizon] { WriteText(horizon, HorizonText(Ramp())); }, horizon, altitudes,
         FileLoadState::Unreadable, EACCES, horizon, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        fs::remove_all(UserFolder());
        fs::remove_all(dataRoot + "/Data");
        fs::remove(horizon);
        WriteLists();
        c.make();
        CFileCallFaults disk(TestRoot());
        if (!c.unreadable.empty()) disk.FailEvery("open", c.unreadable, EACCES);
        size_t entries = 99;
        const FileLoad load = c.load(entries);
        EXPECT_EQ(load.state, c.state);
        EXPECT_EQ(load.code, c.code);
        EXPECT_EQ(load.path, c.path);
        EXPECT_EQ(entries, c.entries);
    }
    EXPECT_EQ(messages.Count(), 0u) << "a read says nothing by itself";
}

// A horizon file that cannot be read as a chart is made is said, with the reason, and no line is
// drawn from it. The horizon editor opened on that profile saves over the file only when the user
// has agreed to replace it: chosen again in the save dialog, whose question says that the file could
// not be read, and why, and confirmed there, the file is replaced, with no second question and no
// new file beside it.
TEST_F(InstrumentLoadFaultsTest, AnUnreadableHorizonFileIsSaidAndReplacedWhenTheUserConfirmsIt) {
    const std::string folder = fs::canonical(MakeScratchFolder("garden")).string();
    const std::string file = folder + "/Garden.hzn";
    WriteText(file, HorizonText(Ramp()));
    WriteProfileString("Horizon", "Filename", file);
    HorizonAltitudes edited{};
    edited[90] = 45;
    std::shared_ptr<SaveDialogRun> run;
    {
        CFileCallFaults disk(folder);
        disk.FailEvery("open", file, EIO);
        CHorizonProfile profile;
        EXPECT_FALSE(profile.IsLoaded());
        ASSERT_EQ(messages.Count(), 1u);
        EXPECT_NE(messages.Texts()[0].find("The horizon file\n\"" + file +
                                           "\"\ncould not be read:\nInput/output error"),
                  std::string::npos)
            << messages.Texts()[0];

        // As the grids list opens the editor: OK with a change asks to save it first (Yes), and the
        // save dialog names the file (replace it: Yes).
        CHorizonEditorDlg editor;
        editor.Altitudes = profile.Altitudes();
        editor.FileName = profile.FileName();
        editor.FileRead = profile.FileRead();
        WhenModalOf<CHorizonEditorDlg>([&](CHorizonEditorDlg* dlg) {
            dlg->SetMarkerAltitude(0, 45);
            messages.Answer(MsgAnswer::Yes);  // save the changes first? yes
            messages.Answer(MsgAnswer::Yes);  // replace the file that could not be read? yes
            run = TypeIntoNextSaveDialog(QString::fromStdString(folder), "Garden.hzn", QMessageBox::Yes);
            dlg->accept();
            EXPECT_FALSE(dlg->IsModified());
            dlg->accept();
            if (dlg->isVisible()) dlg->done(QDialog::Rejected);
        });
        EXPECT_EQ(editor.exec(), QDialog::Accepted);
        EXPECT_EQ(editor.Altitudes, edited);
    }
    EXPECT_TRUE(run->question.isEmpty()) << "the program's question, in place of Qt's";
    EXPECT_EQ(FileText(file), HorizonText(edited)) << "the file the user agreed to replace";
    EXPECT_FALSE(fs::exists(folder + "/Garden (1).hzn"));
    ASSERT_EQ(messages.Count(), 3u) << Said(messages);
    EXPECT_EQ(messages.Texts()[2],
              "The horizon file\n\"" + file +
                  "\"\ncould not be read:\nInput/output error\n\nCorvex has not shown you "
                  "what it holds.\nDo you want to replace it?");
    EXPECT_EQ(GetProfileString("Horizon", "Filename", ""), file);
}

// A horizon file that Open could not read (said with the reason), saved over in the editor: the
// save dialog's question says that it could not be read, and why; No leaves the dialog open and the
// file as it was. A file that was read gets Qt's own question.
TEST_F(InstrumentLoadFaultsTest, SaveOverAHorizonFileOpenCouldNotReadSaysSo) {
    const std::string folder = fs::canonical(MakeScratchFolder("ridge")).string();
    const std::string file = folder + "/Ridge.hzn", other = folder + "/Valley.hzn";
    WriteText(file, HorizonText(Ramp()));
    WriteText(other, HorizonText(Ramp()));
    CHorizonEditorDlg editor;
    std::shared_ptr<SaveDialogRun> notRead, read;
    {
        CFileCallFaults disk(folder);
        disk.FailEvery("open", file, EACCES);
        TypeIntoNextSaveDialog(QString::fromStdString(folder), "Ridge.hzn", QMessageBox::No);
        editor.Open();
    }
    ASSERT_EQ(messages.Count(), 1u);
    EXPECT_EQ(messages.Texts()[0], "Unable to open file\n\"" + file + "\"\nPermission denied");
    editor.SetMarkerAltitude(0, 45);
    notRead = TypeIntoNextSaveDialog(QString::fromStdString(folder), "Ridge.hzn", QMessageBox::Yes);
    EXPECT_FALSE(editor.Save());  // the question answered No
    read = TypeIntoNextSaveDialog(QString::fromStdString(folder), "Valley.hzn", QMessageBox::No);
    EXPECT_FALSE(editor.Save());
    EXPECT_TRUE(notRead->question.isEmpty());
    EXPECT_TRUE(notRead->stayedOpen);
    ASSERT_EQ(messages.Count(), 2u) << Said(messages);
    EXPECT_EQ(messages.Texts()[1],
              "The horizon file\n\"" + file +
                  "\"\ncould not be read:\nPermission denied\n\nCorvex has not shown you "
                  "what it holds.\nDo you want to replace it?");
    EXPECT_EQ(read->question.toStdString(), "Valley.hzn already exists.\nDo you want to replace it?");
    EXPECT_EQ(FileText(file), HorizonText(Ramp()));
    EXPECT_EQ(FileText(other), HorizonText(Ramp()));
    EXPECT_TRUE(editor.IsModified());
}

// The horizon's own file refuses the save (the system does not let the new file take its place, as
// for another user's file): chosen in the save dialog and confirmed, the save says that the file
// could not be written, with the system's words, and offers the new file beside it; Yes puts the
// horizon there, and the editor keeps naming the file, which stays as it was.
TEST_F(InstrumentLoadFaultsTest, AHorizonFileThatRefusesTheSaveIsOfferedTheNewFileBesideIt) {
    const std::string folder = fs::canonical(MakeScratchFolder("hill")).string();
    const std::string file = folder + "/Hill.hzn", kept = folder + "/Hill (1).hzn";
    WriteText(file, HorizonText(Ramp()));
    CHorizonEditorDlg editor;
    editor.Altitudes = Ramp();
    editor.FileName = file;
    editor.FileRead = FileLoad::Found(file);
    editor.SetMarkerAltitude(0, 45);
    HorizonAltitudes edited = Ramp();
    edited[90] = 45;
    std::shared_ptr<SaveDialogRun> run;
    {
        CFileCallFaults disk(folder);
        disk.FailEvery("rename", file, EACCES);
        messages.Answer(MsgAnswer::Yes);  // to the new file beside it? yes
        run = TypeIntoNextSaveDialog(QString::fromStdString(folder), "Hill.hzn", QMessageBox::Yes);
        EXPECT_TRUE(editor.Save());
    }
    EXPECT_EQ(run->question.toStdString(), "Hill.hzn already exists.\nDo you want to replace it?");
    ASSERT_EQ(messages.Count(), 1u) << Said(messages);
    EXPECT_EQ(
        messages.Texts()[0].rfind("Unable to write file\n\"" + file +
                                      "\"\nPermission denied\n\nDo you want to save the horizon file as "
                                      "you changed it to the new file\n\"" +
                                      kept + "\"?",
                                  0),
        0u)
        << messages.Texts()[0];
    EXPECT_EQ(FileText(file), HorizonText(Ramp()));
    EXPECT_EQ(FileText(kept), HorizonText(edited));
    EXPECT_EQ(editor.FileName, file);
    EXPECT_FALSE(editor.IsModified());
}

// A list whose file cannot be read all through the run (every open of it refused), changed and
// kept in a new file beside it with the user's Yes, is that list for the rest of the run: its
// dialog opened again shows it as kept, says nothing, and takes the next change to the same new
// file without a question. The file that could not be read is as it was.
TEST_F(InstrumentLoadFaultsTest, AListKeptInANewFileIsTheListShownAndSavedForTheRestOfTheRun) {
    for (const ListUnderTest& list : FourLists()) {
        SCOPED_TRACE(list.what);
        WriteLists();
        const std::string before = FileText(list.file);
        Visit first, second;
        size_t saidLater = 0;
        {
            CFileCallFaults disk(UserFolder());
            disk.FailEvery("open", list.file, EACCES);
            messages.Clear();
            first = AddAndOk(list, messages, "Kept", {{MsgAnswer::Yes}});
            messages.Clear();
            second = AddAndOk(list, messages, "Later", {std::vector<MsgAnswer>()});
            saidLater = messages.Count();
        }
        EXPECT_TRUE(first.shown.empty());
        EXPECT_EQ(first.told, 1u) << "the file that could not be read is said";
        EXPECT_EQ(first.openAfterOk, std::vector<bool>{false});
        EXPECT_EQ(second.shown, std::vector<std::string>{"Kept"}) << "the list as the new file holds it";
        EXPECT_EQ(saidLater, 0u) << Said(messages);
        EXPECT_EQ(second.openAfterOk, std::vector<bool>{false});
        EXPECT_EQ(list.namesIn(FileText(list.kept)), (std::vector<std::string>{"Kept", "Later"}));
        EXPECT_EQ(FileText(list.file), before);
    }
    EXPECT_TRUE(fs::exists(UserFolder() + "/Finder (1).dat"));
    EXPECT_FALSE(fs::exists(UserFolder() + "/Finder (2).dat")) << "one new file a list and run";
}

// A list's own file refuses the save and the user takes a new file for it; later in the run that
// new file cannot be read. The dialog opened then shows the list empty, and its OK offers a further
// new file, which holds only what was added then. The next start is told which new file holds the
// whole list and which only what was added after the first could not be read.
TEST_F(InstrumentLoadFaultsTest, ASecondNewFileOfTheRunIsKnownToHoldOnlyWhatWasAddedToIt) {
    for (const ListUnderTest& list : FourLists()) {
        SCOPED_TRACE(list.what);
        WriteLists();
        ForgetWorkKeptElsewhere(WorkKeptElsewhere());
        std::string second = list.kept;
        second.replace(second.rfind("(1)"), 3, "(2)");
        std::vector<std::string> whole = list.namesIn(FileText(list.file));
        whole.push_back("Kept");
        Visit later;
        {
            CFileCallFaults disk(UserFolder());
            disk.FailEvery("access", list.file, EACCES);
            AddAndOk(list, messages, "Kept", {{MsgAnswer::Yes}});
            disk.FailEvery("open", list.kept, EIO);
            later = AddAndOk(list, messages, "Later", {{MsgAnswer::Yes}});
        }
        EXPECT_TRUE(later.shown.empty());
        EXPECT_EQ(list.namesIn(FileText(list.kept)), whole);
        EXPECT_EQ(list.namesIn(FileText(second)), std::vector<std::string>{"Later"});
        std::vector<std::pair<std::string, std::string>> told;
        for (const KeptElsewhere& k : WorkKeptElsewhere())
            told.emplace_back(k.kept, NotReadWhileKept(k));
        EXPECT_EQ(told,
                  (std::vector<std::pair<std::string, std::string>>{{list.kept, ""}, {second, list.kept}}));
    }
}

// A list file that takes no save (read-only: the look whether it may be written says no) is said
// with the file and the system's reason, and the new file beside it is offered. No keeps the dialog
// open with the change in it; OK again and Yes put the list, as changed, in the new file. The file
// is as it was.
TEST_F(InstrumentLoadFaultsTest, AChangeTheListFileRefusesStaysInTheDialogUntilANewFileTakesIt) {
    for (const ListUnderTest& list : FourLists()) {
        SCOPED_TRACE(list.what);
        WriteLists();
        const std::string before = FileText(list.file);
        std::vector<std::string> changed = list.namesIn(before);
        changed.push_back("Added");
        messages.Clear();
        Visit visit;
        {
            CFileCallFaults disk(UserFolder());
            disk.FailEvery("access", list.file, EACCES);
            visit = AddAndOk(list, messages, "Added", {{MsgAnswer::No}, {MsgAnswer::Yes}});
        }
        EXPECT_EQ(visit.openAfterOk, (std::vector<bool>{true, false}));
        EXPECT_EQ(visit.held, changed) << "the change is in the open dialog";
        ASSERT_EQ(messages.Count(), 2u) << Said(messages);
        for (const std::string& text : messages.Texts()) {
            EXPECT_EQ(text.rfind("Unable to write file\n\"" + list.file + "\"\nPermission denied\n\n", 0), 0u)
                << text;
            EXPECT_NE(text.find("\"" + list.kept + "\"?"), std::string::npos) << text;
        }
        EXPECT_EQ(FileText(list.file), before);
        EXPECT_EQ(list.namesIn(FileText(list.kept)), changed);
    }
}

// Two copies of the program on one profile, each with the list's dialog open: the second deletes
// an entry, adds one and presses OK; then the first adds one and presses OK. The file keeps what
// both did (the first copy's list without the entry the second deleted, the second's addition
// after it), the first copy's choice is the entry it added, and nothing is said. The first copy's
// dialog opened again shows that list, and its next change merges nothing and says nothing. The
// same for a telescope or eyepiece list both copies read from the shipped one, the user having
// none yet: the entry of the shipped list that the second copy deleted stays deleted.
TEST_F(InstrumentLoadFaultsTest, TwoCopiesEachChangingTheListWhileTheOthersDialogIsOpenKeepBoth) {
    std::vector<std::pair<ListUnderTest, bool>> rounds;  // a list, and whether it is read shipped
    for (const ListUnderTest& list : FourLists()) {
        rounds.emplace_back(list, false);
        if (list.file == UserCopy(OpticsKind::Eyepiece) || list.file == UserCopy(OpticsKind::Telescope))
            rounds.emplace_back(list, true);
    }
    for (const auto& round : rounds) {
        // Named, not bound: a lambda below takes list.
        const ListUnderTest& list = round.first;
        const bool shipped = round.second;
        SCOPED_TRACE(std::string(list.what) + (shipped ? ", shipped" : ""));
        const std::string shippedFile = dataRoot + "/Data/" + fs::path(list.file).filename().string();
        fs::remove_all(dataRoot + "/Data");
        WriteLists();
        if (shipped) {
            WriteText(shippedFile, FileText(list.file));
            fs::remove(list.file);
        }
        std::vector<std::string> expected = list.namesIn(FileText(shipped ? shippedFile : list.file));
        ASSERT_EQ(expected.size(), 2u);
        const QString deleted = QString::fromStdString(expected.front());
        messages.Clear();
        std::vector<bool> openAfterOk;
        std::string chosen;
        list.open([&](QDialog* first) {
            list.open([&](QDialog* second) {
                list.remove(second, messages, deleted);
                messages.Clear();  // the question before the delete
                list.add(second, "Second");
                second->accept();
                openAfterOk.push_back(second->isVisible());
            });
            list.add(first, "First");
            first->accept();
            openAfterOk.push_back(first->isVisible());
            chosen = list.chosen(first);
        });
        EXPECT_EQ(openAfterOk, (std::vector<bool>{false, false}));
        EXPECT_EQ(chosen, "First");
        expected = {expected.back(), "First", "Second"};
        EXPECT_EQ(list.namesIn(FileText(list.file)), expected);
        EXPECT_EQ(messages.Count(), 0u) << Said(messages);
        EXPECT_FALSE(fs::exists(list.kept)) << "nothing was kept beside the file";

        const Visit again = AddAndOk(list, messages, "Third", {std::vector<MsgAnswer>()});
        EXPECT_EQ(again.shown, expected);
        expected.push_back("Third");
        EXPECT_EQ(list.namesIn(FileText(list.file)), expected);
        EXPECT_EQ(messages.Count(), 0u) << Said(messages);
        EXPECT_FALSE(fs::exists(list.kept));
    }
}

// The eyepiece dialog saves its lists at Cancel too: a change that no file took keeps it open, and
// the Cancel after that leaves without the change, asking nothing more.
TEST_F(InstrumentLoadFaultsTest, CancelAfterARefusedSaveLeavesTheEyepieceDialog) {
    WriteLists();
    const std::string file = UserCopy(OpticsKind::Eyepiece);
    const std::string before = FileText(file);
    CEyepieceFovDlg dialog;
    std::vector<bool> openAfterCancel;
    std::vector<size_t> said;
    {
        CFileCallFaults disk(UserFolder());
        disk.FailEvery("access", file, EACCES);
        WhenModalOf<CEyepieceFovDlg>([&](CEyepieceFovDlg* d) {
            AddOptics(d, OpticsKind::Eyepiece, "Added");
            for (int i = 0; i < 2 && d->isVisible(); ++i) {
                d->reject();  // the offer of a new file: No
                openAfterCancel.push_back(d->isVisible());
                said.push_back(messages.Count());
            }
            if (d->isVisible()) d->done(QDialog::Rejected);
        });
        EXPECT_EQ(dialog.exec(), QDialog::Rejected);
    }
    EXPECT_EQ(openAfterCancel, (std::vector<bool>{true, false}));
    EXPECT_EQ(said, (std::vector<size_t>{1, 1})) << Said(messages);
    EXPECT_EQ(FileText(file), before);
    EXPECT_FALSE(fs::exists(UserFolder() + "/Data/eyepiece (1).dat"));
}

// A Finder.dat that holds 47 bytes of text where its version should be reads as a file a newer
// version wrote, or a damaged one: said so as the dialog opens, with what a change does to it. The
// change keeps the file as it was beside it, under the name the message gave, then replaces it;
// the list opened again is the list saved, and nothing more is said.
TEST_F(InstrumentLoadFaultsTest, ADamagedFinderFileIsKeptBesideItAndReplacedByAChange) {
    const std::string damage = "Club finders: see the notice board in the dome.";
    ASSERT_EQ(damage.size(), 47u);
    WriteText(FinderFilePath(), damage);
    const std::string copy = FinderFilePath() + ".old";
    const Visit first = AddAndOk(FinderList(), messages, "Binoculars", {std::vector<MsgAnswer>()});
    EXPECT_TRUE(first.shown.empty());
    ASSERT_EQ(first.told, 1u);
    EXPECT_EQ(
        messages.Texts()[0],
        "The finder list\n\"" + FinderFilePath() +
            "\"\nwas written by a newer version of Corvex, or is damaged.\n\nThe list is shown empty "
            "because of that. If you change the finder list, the file as it is now is first kept as\n\"" +
            copy + "\"\nand the finder list is saved in its place.");
    EXPECT_EQ(first.openAfterOk, std::vector<bool>{false});
    EXPECT_EQ(FileText(copy), damage);
    EXPECT_EQ(FileText(FinderFilePath()), AsText(FormatFinderFile({Finder("Binoculars", 300)})));

    const Visit again = AddAndOk(FinderList(), messages, "Telrad", {std::vector<MsgAnswer>()});
    EXPECT_EQ(again.shown, std::vector<std::string>{"Binoculars"});
    EXPECT_EQ(messages.Count(), 1u) << Said(messages);
    EXPECT_EQ(FileText(copy), damage);
    EXPECT_FALSE(fs::exists(copy + ".1"));
}

// A horizon that went to a new file (its own could not be read) is the horizon of the rest of the
// run: a chart made after it draws it, the editor's Open of its file shows it, and the editor's save
// that asks nothing (no file dialog asked to replace it) goes to the same new file.
TEST_F(InstrumentLoadFaultsTest, AHorizonKeptInANewFileIsTheHorizonForTheRestOfTheRun) {
    const std::string folder = fs::canonical(MakeScratchFolder("garden")).string();
    const std::string file = folder + "/Garden.hzn";
    const std::string kept = folder + "/Garden (1).hzn";
    WriteText(file, HorizonText(Ramp()));
    WriteProfileString("Horizon", "Filename", file);
    HorizonAltitudes first{};
    first[90] = 45;  // marker A stands at azimuth 90
    HorizonAltitudes second = first;
    second[270] = 30;  // marker B at 270
    bool loaded = false;
    HorizonAltitudes drawn{}, opened{};
    std::string openedName;
    size_t saidLater = 0;
    {
        CFileCallFaults disk(folder);
        disk.FailEvery("open", file, EIO);
        {
            CHorizonProfile unread;
            CHorizonEditorDlg editor;
            editor.Altitudes = unread.Altitudes();
            editor.FileName = unread.FileName();
            editor.FileRead = unread.FileRead();
            editor.SetMarkerAltitude(0, 45);
            messages.Answer(MsgAnswer::Yes);
            EXPECT_TRUE(editor.SaveTo(editor.FileName));
        }
        messages.Clear();
        CHorizonProfile chart;
        loaded = chart.IsLoaded();
        drawn = chart.Altitudes();
        CHorizonEditorDlg editor;
        editor.Altitudes = chart.Altitudes();
        editor.FileName = chart.FileName();
        editor.FileRead = chart.FileRead();
        editor.SetMarkerAltitude(1, 30);
        EXPECT_TRUE(editor.SaveTo(file));
        CHorizonEditorDlg other;
        TypeIntoNextSaveDialog(QString::fromStdString(folder), "Garden.hzn", QMessageBox::No);
        other.Open();
        opened = other.Altitudes;
        openedName = other.FileName;
        saidLater = messages.Count();
    }
    EXPECT_TRUE(loaded);
    EXPECT_EQ(drawn, first);
    EXPECT_EQ(saidLater, 0u) << Said(messages);
    EXPECT_EQ(FileText(kept), HorizonText(second));
    EXPECT_EQ(opened, second);
    EXPECT_EQ(openedName, file);
    EXPECT_EQ(FileText(file), HorizonText(Ramp()));
    EXPECT_FALSE(fs::exists(folder + "/Garden (2).hzn"));
}

// ---- Every call of each load, then the user's change and the dialog's save ----

TEST_F(InstrumentLoadFaultsTest, EveryFailingReadOfTheFinderListKeepsTheFile) {
    std::unique_ptr<CFinderListDlg> dialog;
    std::vector<FinderRecord> changed = kFinders;
    changed.push_back(Finder("Binoculars", 300));
    LoadUnderTest test;
    test.name = "finder list";
    test.root = UserFolder();
    test.file = FinderFilePath();
    test.prepare = [&] {
        dialog.reset();
        fs::remove_all(test.root);
        WriteLists();
    };
    test.load = [&] {
        dialog = std::make_unique<CFinderListDlg>();
        dialog->LoadList();
    };
    test.loadedWhole = [&] { return dialog->Records().size() == kFinders.size(); };
    test.change = [&] { AddFinder(dialog.get(), "Binoculars"); };
    test.save = [&] { dialog->accept(); };
    test.saved = [&]() -> std::string {
        return FileText(test.file) == AsText(FormatFinderFile(changed)) ? "" : "the file lacks a finder";
    };
    test.finish = [&] { dialog.reset(); };
    ExpectEveryLoadFaultKeepsTheFile(test, messages);
}

TEST_F(InstrumentLoadFaultsTest, EveryFailingReadOfTheFrameListKeepsTheFile) {
    std::unique_ptr<CFrameListDlg> dialog;
    LoadUnderTest test;
    test.name = "frame list";
    test.root = UserFolder();
    test.file = FrameFilePath();
    test.prepare = [&] {
        dialog.reset();
        fs::remove_all(test.root);
        WriteLists();
    };
    test.load = [&] {
        dialog = std::make_unique<CFrameListDlg>();
        dialog->LoadList();
    };
    test.loadedWhole = [&] { return dialog->Records().size() == kFrames.size(); };
    test.change = [&] { AddFrame(dialog.get(), "Camera"); };
    test.save = [&] { dialog->accept(); };
    test.saved = [&]() -> std::string {
        std::vector<FrameRecord> changed = kFrames;
        changed.push_back(dialog->Result);
        if (dialog->Result.Name != "Camera") return "the frame added is not the one chosen";
        return FileText(test.file) == AsText(FormatFrameFile(changed)) ? "" : "the file lacks a frame";
    };
    test.finish = [&] { dialog.reset(); };
    ExpectEveryLoadFaultKeepsTheFile(test, messages);
}

// The eyepiece dialog reads both lists as it opens; each run fails the calls of both reads, and
// checks the list it changes.
void RunOpticsLoad(OpticsKind kind, CMessageRecorder& messages) {
    std::unique_ptr<CEyepieceFovDlg> dialog;
    const bool eyepiece = kind == OpticsKind::Eyepiece;
    const std::vector<OpticsEntry>& old = eyepiece ? kEyepieces : kTelescopes;
    std::vector<OpticsEntry> changed = old;
    changed.push_back(eyepiece ? OpticsEntry{"Ortho 9 mm", 25, 50} : OpticsEntry{"Dobsonian", 200, 6.3});
    const auto entries = [&]() -> const std::vector<OpticsEntry>& {
        return eyepiece ? dialog->Eyepieces() : dialog->Telescopes();
    };
    LoadUnderTest test;
    test.name = eyepiece ? "eyepiece list" : "telescope list";
    test.root = UserFolder();
    test.file = UserCopy(kind);
    test.prepare = [&] {
        dialog.reset();
        fs::remove_all(test.root);
        WriteLists();
    };
    test.load = [&] {
        dialog = std::make_unique<CEyepieceFovDlg>();
        dialog->LoadLists();
    };
    test.loadedWhole = [&] { return entries().size() == old.size(); };
    test.change = [&] { AddOptics(dialog.get(), kind, QString::fromStdString(changed.back().Name)); };
    test.save = [&] { dialog->accept(); };
    test.saved = [&]() -> std::string {
        return FileText(test.file) == FormatOpticsList(changed, kind) ? "" : "the file lacks an entry";
    };
    test.finish = [&] { dialog.reset(); };
    ExpectEveryLoadFaultKeepsTheFile(test, messages);
}

TEST_F(InstrumentLoadFaultsTest, EveryFailingReadOfTheEyepieceListKeepsTheFile) {
    RunOpticsLoad(OpticsKind::Eyepiece, messages);
}

TEST_F(InstrumentLoadFaultsTest, EveryFailingReadOfTheTelescopeListKeepsTheFile) {
    RunOpticsLoad(OpticsKind::Telescope, messages);
}

// The horizon file named in the profile is read as a chart is made; the horizon editor, opened on
// that profile from the grids list, raises the horizon at marker A and saves it to the file it came
// from (the step after the save dialog, which is not run here).
TEST_F(InstrumentLoadFaultsTest, EveryFailingReadOfTheHorizonFileKeepsTheFile) {
    const std::string folder = fs::canonical(MakeScratchFolder("horizons")).string();
    std::unique_ptr<CHorizonProfile> profile;
    std::unique_ptr<CHorizonEditorDlg> editor;
    HorizonAltitudes changed = Ramp();
    changed[90] = 45;
    LoadUnderTest test;
    test.name = "horizon file";
    test.root = folder;
    test.file = folder + "/Garden.hzn";
    test.prepare = [&] {
        editor.reset();
        profile.reset();
        fs::remove_all(folder);
        WriteText(test.file, HorizonText(Ramp()));
        WriteProfileString("Horizon", "Filename", test.file);
    };
    test.load = [&] { profile = std::make_unique<CHorizonProfile>(); };
    test.loadedWhole = [&] { return profile->IsLoaded() && profile->Altitudes() == Ramp(); };
    test.change = [&] {
        editor = std::make_unique<CHorizonEditorDlg>();
        editor->Altitudes = profile->Altitudes();
        editor->FileName = profile->FileName();
        editor->FileRead = profile->FileRead();
        editor->SetMarkerAltitude(0, 45);  // marker A stands at azimuth 90
    };
    test.save = [&] { editor->SaveTo(editor->FileName); };
    test.saved = [&]() -> std::string {
        return FileText(test.file) == HorizonText(changed) ? "" : "the file is not the profile as raised";
    };
    test.finish = [&] {
        editor.reset();
        profile.reset();
    };
    ExpectEveryLoadFaultKeepsTheFile(test, messages);
}

}  // namespace
