// The instrument dialogs offscreen: the eyepiece field, the finder and frame lists with their
// details, their files and their messages.
#include "BinaryReader.h"
#include "EyepieceFovDlg.h"
#include "FinderDlgs.h"
#include "FrameDlgs.h"
#include "InstrumentFiles.h"
#include "MessageRecorder.h"
#include "OpticsDetailsDlg.h"
#include "Profile.h"
#include "QtTestWaits.h"
#include "TestEnvironment.h"
#include "Utility.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QProcess>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

namespace {

template <class T>
T* Child(QWidget* parent, const QString& name) {
    T* child = parent->findChild<T*>(name);
    EXPECT_NE(child, nullptr) << name.toStdString();
    return child;
}

QLineEdit* Edit(QWidget* dialog, int id) {
    return Child<QLineEdit>(dialog, QStringLiteral("edit%1").arg(id));
}

void Click(QWidget* dialog, int id) {
    if (QPushButton* b = Child<QPushButton>(dialog, QStringLiteral("button%1").arg(id))) b->click();
}

// Selects the list line with that text (the first when several have it).
void SelectLine(QWidget* dialog, const char* list, const QString& text, int nth = 0) {
    QListWidget* l = Child<QListWidget>(dialog, list);
    for (int row = 0; row < l->count(); ++row)
        if (l->item(row)->text() == text && nth-- == 0) {
            l->setCurrentRow(row);
            return;
        }
    ADD_FAILURE() << "no line " << text.toStdString();
}

// A mouse click on the list line with that text, as a person chooses it.
void ClickLine(QWidget* dialog, const char* list, const QString& text) {
    QListWidget* l = Child<QListWidget>(dialog, list);
    const QList<QListWidgetItem*> items = l->findItems(text, Qt::MatchExactly);
    ASSERT_EQ(items.size(), 1) << text.toStdString();
    l->scrollToItem(items.first());
    QTest::mouseClick(l->viewport(), Qt::LeftButton, Qt::NoModifier,
                      l->visualItemRect(items.first()).center());
}

QStringList Lines(QWidget* dialog, const char* list) {
    QStringList lines;
    QListWidget* l = Child<QListWidget>(dialog, list);
    for (int row = 0; row < l->count(); ++row)
        lines << l->item(row)->text();
    return lines;
}

// Bytes written by Python's struct module: a writer of its own, independent of ours.
std::vector<uint8_t> PythonBytes(const QString& expression) {
    QProcess python;
    python.start("python3", {"-c", "import struct,sys; sys.stdout.buffer.write(" + expression + ")"});
    EXPECT_TRUE(python.waitForFinished(kTestDeadlineMs));
    const QByteArray out = python.readAllStandardOutput();
    return std::vector<uint8_t>(out.begin(), out.end());
}

class InstrumentDialogsTest : public ::testing::Test {
protected:
    void SetUp() override {
        AppProfile().DeleteAll();
        // A user's data folder of the test's own: a list that went to a new file stays there for
        // the rest of the process, and the next test must not read it.
        const char* data = std::getenv("XDG_DATA_HOME");
        oldData = data ? data : "";
        setenv("XDG_DATA_HOME", MakeScratchFolder("data").c_str(), 1);
        for (const std::string& path : {FinderFilePath(), FrameFilePath()})
            std::filesystem::remove_all(path);
        for (OpticsKind kind : {OpticsKind::Eyepiece, OpticsKind::Telescope}) {
            std::string path;
            GetDataFileName(OpticsFileName(kind), path);
            std::filesystem::remove_all(path);
        }
        StoreDataRoot(MakeScratchFolder("root").c_str());
    }

    void WriteOptics(OpticsKind kind, const std::vector<OpticsEntry>& entries) {
        std::string path;
        ASSERT_TRUE(SaveOpticsList(kind, entries, path));
    }

    void TearDown() override { setenv("XDG_DATA_HOME", oldData.c_str(), 1); }

    CMessageRecorder messages;
    std::string oldData;
};

TEST_F(InstrumentDialogsTest, TheEyepieceFieldComesFromTheTelescopeEyepieceAndBarlow) {
    WriteOptics(OpticsKind::Telescope, {{"Refractor 80 mm", 80, 6}, {"200 mm f/6.3", 200, 6.3}});
    WriteOptics(OpticsKind::Eyepiece, {{"Plossl 10 mm", 10, 52}, {"25 mm", 25, 50}});
    CEyepieceFovDlg dialog;
    dialog.CurrentTelescope = "200";  // a prefix, any case
    dialog.CurrentEyepiece = "25";
    dialog.Barlow = 2;
    struct Seen {
        QString magnification, field;
    };
    std::vector<Seen> seen;
    WhenModalOf<CEyepieceFovDlg>([&](CEyepieceFovDlg* d) {
        seen.push_back({d->MagnificationText(), d->FieldText()});
        // A Barlow of 0 or 150 counts as 1: 1260 / 25 = 50.4x, 50 / 50.4 degrees = 60 minutes.
        for (const char* barlow : {"0", "150"}) {
            Edit(d, 785)->setText(barlow);
            seen.push_back({d->MagnificationText(), d->FieldText()});
        }
        // The other eyepiece: 126x, 52 / 126 degrees = 24.76 minutes.
        Edit(d, 785)->setText("1");
        SelectLine(d, "list242", "Plossl 10 mm");
        seen.push_back({d->MagnificationText(), d->FieldText()});
        d->accept();
    });
    ASSERT_EQ(dialog.exec(), QDialog::Accepted);
    ASSERT_EQ(seen.size(), 4u);
    EXPECT_EQ(seen[0].magnification, "101x");
    EXPECT_EQ(seen[0].field, QString::fromUtf8("0\u00B030'"));
    EXPECT_EQ(seen[1].magnification, "50x");
    EXPECT_EQ(seen[1].field, QString::fromUtf8("1\u00B00'"));
    EXPECT_EQ(seen[2].magnification, "50x");
    EXPECT_EQ(seen[3].magnification, "126x");
    EXPECT_EQ(seen[3].field, QString::fromUtf8("0\u00B025'"));
    // The names chosen become the application's; nothing changed, nothing saved.
    EXPECT_EQ(dialog.CurrentEyepiece, "Plossl 10 mm");
    EXPECT_EQ(dialog.CurrentTelescope, "200 mm f/6.3");
    EXPECT_NEAR(dialog.TrueField, 52.0 / 126.0, 1e-12);
    EXPECT_EQ(messages.Count(), 0u);
}

// The field follows the eyepiece and telescope a person chooses: a line clicked with the mouse
// (the click makes the line current before it selects it) or reached with the arrow keys.
TEST_F(InstrumentDialogsTest, TheFieldFollowsTheLinesClickedOrReachedWithTheKeys) {
    WriteOptics(OpticsKind::Telescope, {{"Refractor 80 mm", 80, 6}, {"200 mm f/6.3", 200, 6.3}});
    WriteOptics(OpticsKind::Eyepiece, {{"Plossl 10 mm", 10, 52}, {"25 mm", 25, 50}});
    CEyepieceFovDlg dialog;
    dialog.CurrentTelescope = "200";
    dialog.CurrentEyepiece = "25";
    dialog.Barlow = 1;
    // Magnification = focal length of the telescope / that of the eyepiece, rounded; true field =
    // apparent field / magnification, in whole minutes.
    const struct {
        const char* list;
        const char* line;  // null: the key
        Qt::Key key;
        const char* magnification;
        const char* field;
    } steps[] = {
        {"list242", "Plossl 10 mm", {}, "126x", "0\u00B025'"},     // 1260 / 10; 52 / 126 deg = 24.8'
        {"list243", "Refractor 80 mm", {}, "48x", "1\u00B05'"},    // 480 / 10; 52 / 48 deg = 65'
        {"list242", "25 mm", {}, "19x", "2\u00B036'"},             // 480 / 25 = 19.2; 50 / 19.2 deg
        {"list243", nullptr, Qt::Key_Up, "50x", "1\u00B00'"},      // 200 mm: 1260 / 25 = 50.4; 59.5'
        {"list242", nullptr, Qt::Key_Down, "126x", "0\u00B025'"},  // Plossl 10 mm
        {"list243", "200 mm f/6.3", {}, "126x", "0\u00B025'"},     // the same line again
    };
    WhenModalOf<CEyepieceFovDlg>([&](CEyepieceFovDlg* d) {
        for (const auto& s : steps) {
            if (s.line) {
                ClickLine(d, s.list, QString::fromUtf8(s.line));
            } else {
                QListWidget* list = Child<QListWidget>(d, s.list);
                list->setFocus();
                QTest::keyClick(list, s.key);
            }
            const std::string step = std::string(s.list) + " " + (s.line ? s.line : "key");
            EXPECT_EQ(d->MagnificationText(), QString::fromUtf8(s.magnification)) << step;
            EXPECT_EQ(d->FieldText(), QString::fromUtf8(s.field)) << step;
        }
        d->accept();
    });
    ASSERT_EQ(dialog.exec(), QDialog::Accepted);
    EXPECT_EQ(dialog.CurrentEyepiece, "Plossl 10 mm");
    EXPECT_EQ(dialog.CurrentTelescope, "200 mm f/6.3");
    EXPECT_NEAR(dialog.TrueField, 52.0 / 126.0, 1e-12);
}

TEST_F(InstrumentDialogsTest, EditsActOnTheSelectedEntryAndAreSavedEvenOnCancel) {
    // Two eyepieces of the same name: the one selected is the one edited and deleted.
    WriteOptics(OpticsKind::Eyepiece, {{"Twin", 20, 40}, {"Twin", 30, 60}, {"Other", 9, 50}});
    WriteOptics(OpticsKind::Telescope, {{"Scope", 100, 10}});
    CEyepieceFovDlg dialog;
    WhenModalOf<CEyepieceFovDlg>([&](CEyepieceFovDlg* d) {
        QListWidget* list = Child<QListWidget>(d, "list242");
        // The second "Twin" line: whichever entry it shows, edit that one.
        SelectLine(d, "list242", "Twin", 1);
        const int index = list->currentItem()->data(Qt::UserRole).toInt();
        WhenModalOf<CEyepieceDetailsDlg>([](CEyepieceDetailsDlg* details) {
            Edit(details, 253)->setText("Twin B");
            details->accept();
        });
        Click(d, 248);
        EXPECT_EQ(d->Eyepieces()[index].Name, "Twin B");
        EXPECT_EQ(d->Eyepieces()[1 - index].Name, "Twin") << "the other one is untouched";
        // Delete asks first; No keeps the entry, Yes removes the selected one.
        SelectLine(d, "list242", "Other");
        messages.Answer(MsgAnswer::No);
        Click(d, 249);
        EXPECT_EQ(d->Eyepieces().size(), 3u);
        messages.Answer(MsgAnswer::Yes);
        Click(d, 249);
        EXPECT_EQ(Lines(d, "list242"), (QStringList{"Twin", "Twin B"}));
        // Add: a new telescope with the dialog's defaults, refused without a name first.
        WhenModalOf<CScopeDetailsDlg>([this](CScopeDetailsDlg* details) {
            EXPECT_EQ(Edit(details, 258)->text(), "200");
            EXPECT_EQ(Edit(details, 257)->text(), "6.3");
            details->accept();
            EXPECT_EQ(messages.Texts().back(), "Please enter a name for the telescope!");
            EXPECT_TRUE(details->isVisible());
            Edit(details, 253)->setText("New scope");
            details->accept();
        });
        Click(d, 244);
        d->reject();
    });
    EXPECT_EQ(dialog.exec(), QDialog::Rejected);
    // Cancel saves the lists that changed, in the user's folder.
    std::vector<OpticsEntry> eyepieces, scopes;
    ASSERT_TRUE(ReadOpticsList(OpticsKind::Eyepiece, eyepieces).Read());
    ASSERT_EQ(eyepieces.size(), 2u);
    ASSERT_TRUE(ReadOpticsList(OpticsKind::Telescope, scopes).Read());
    ASSERT_EQ(scopes.size(), 2u);
    EXPECT_EQ(scopes[1].Name, "New scope");
    EXPECT_DOUBLE_EQ(scopes[1].Value2, 6.3);
}

TEST_F(InstrumentDialogsTest, FinderCirclesMustShrinkAndListsThatCannotBeWrittenAreReported) {
    // Finder.dat a link into a folder that is not there: no finders yet, and the file cannot be
    // written. The refusal names the file the link names, and the new file beside Finder.dat is
    // offered (Yes).
    const std::string gone = MakeScratchFolder("gone") + "/no-such-folder/Finder.dat";
    std::filesystem::create_symlink(gone, FinderFilePath());
    CFinderListDlg list;
    WhenModalOf<CFinderListDlg>([&](CFinderListDlg* d) {
        // OK without a selection is refused.
        d->accept();
        EXPECT_EQ(messages.Texts().back(), "Please select a finder from the list.");
        WhenModalOf<CFinderDetailsDlg>([this](CFinderDetailsDlg* details) {
            // One circle of 5 degrees to start with.
            EXPECT_TRUE(Child<QRadioButton>(details, "radio823")->isChecked());
            EXPECT_EQ(Edit(details, 826)->text(), "5");
            EXPECT_FALSE(Edit(details, 830)->isEnabled());
            Edit(details, 253)->setText("Binoculars");
            Child<QRadioButton>(details, "radio824")->setChecked(true);
            EXPECT_TRUE(Edit(details, 830)->isEnabled());
            EXPECT_FALSE(Edit(details, 834)->isEnabled());
            // 1 degree before 2 degrees: refused.
            Edit(details, 826)->setText("1");
            Edit(details, 828)->setText("0");
            Edit(details, 830)->setText("2");
            details->accept();
            EXPECT_EQ(
                messages.Texts().back(),
                "Please enter the circle diameters in decreasing\norder of size, with the largest circle "
                "first.");
            // 6 degrees, 1 degree 30 minutes, 0 degrees 10 minutes: taken.
            Child<QRadioButton>(details, "radio825")->setChecked(true);
            Edit(details, 826)->setText("6");
            Edit(details, 830)->setText("1");
            Edit(details, 832)->setText("30");
            Edit(details, 834)->setText("0");
            Edit(details, 836)->setText("0");
            details->accept();
            EXPECT_EQ(messages.Texts().back(), "Please enter a circle diameter greater than zero.");
            Edit(details, 836)->setText("10");
            details->accept();
        });
        Click(d, 274);
        EXPECT_EQ(Lines(d, "list182"), QStringList{"Binoculars"});
        messages.Answer(MsgAnswer::Yes);
        d->accept();
        if (d->isVisible()) d->done(QDialog::Rejected);
    });
    ASSERT_EQ(list.exec(), QDialog::Accepted);
    EXPECT_EQ(list.Result.Name, "Binoculars");
    EXPECT_EQ(list.Result.Count, 3);
    EXPECT_EQ(list.Result.Diameters, (std::array<int16_t, 3>{360, 90, 10}));
    EXPECT_EQ(GetProfileString("Annotation", "SelectedFinder"), "Binoculars");
    ASSERT_FALSE(messages.Texts().empty());
    const std::string kept =
        std::filesystem::path(FinderFilePath()).parent_path().string() + "/Finder (1).dat";
    const std::string said = messages.Texts().back();
    EXPECT_EQ(said.rfind("Unable to create file\n\"" + gone + "\"\nNo such file or directory\n\n", 0), 0u)
        << said;
    EXPECT_NE(said.find("\"" + kept + "\"?"), std::string::npos) << said;
    std::vector<uint8_t> saved;
    ASSERT_TRUE(ReadWholeFile(kept, saved));
    EXPECT_EQ(saved, FormatFinderFile({list.Result}));
}

TEST_F(InstrumentDialogsTest, AVersionOneFrameFileIsSavedAsVersionTwoOnAChange) {
    // Written and expected by Python's struct, field by field: a version-1 file of one frame, and
    // the version-2 file of that frame and its copy.
    const QString v1 =
        "struct.pack('<i', 1) + b'DSLR'.ljust(32, b'\\0') + struct.pack('<5H6d2B', 3713, 2475, 600, 400, "
        "1800, "
        "36.0, 24.0, 4.8, 3.6, 20.0, 2000.0, 1, 0)";
    const QString record =
        "b'DSLR'.ljust(32, b'\\0') + struct.pack('<5i6d2B', 3713, 2475, 600, 400, 1800, 36.0, 24.0, 4.8, "
        "3.6, "
        "20.0, 2000.0, 1, 0)";
    const std::vector<uint8_t> original = PythonBytes(v1);
    ASSERT_EQ(original.size(), 96u);
    const std::vector<uint8_t> expected = PythonBytes("struct.pack('<i', 2) + " + record + " + " + record);
    ASSERT_EQ(expected.size(), 4u + 2 * 102u);
    std::ofstream(FrameFilePath(), std::ios::binary)
        .write(reinterpret_cast<const char*>(original.data()), std::streamsize(original.size()));

    WriteProfileString("Annotation", "SelectedFrame", "DSLR");
    CFrameListDlg list;
    WhenModalOf<CFrameListDlg>([](CFrameListDlg* d) {
        // Opened on the selected frame; Copy appends a copy of the same name and selects it.
        Click(d, 307);
        EXPECT_EQ(Lines(d, "list182"), (QStringList{"DSLR", "DSLR"}));
        d->accept();
    });
    ASSERT_EQ(list.exec(), QDialog::Accepted);
    std::vector<uint8_t> saved;
    ASSERT_TRUE(ReadWholeFile(FrameFilePath(), saved));
    EXPECT_EQ(saved, expected);
    EXPECT_EQ(list.Result.Width, 3713);
    EXPECT_EQ(messages.Count(), 0u);
}

// A Frame.dat of a newer version (or damaged) is said as the dialog opens, with what a change does
// to it; the change keeps the file as it was beside it, under the name the message gave, and
// replaces it with the list as changed.
TEST_F(InstrumentDialogsTest, AFrameFileOfANewerVersionIsKeptBesideItAndReplacedByAChange) {
    const std::vector<uint8_t> newer = {3, 0, 0, 0, 'f', 'u', 't', 'u', 'r', 'e'};
    std::ofstream(FrameFilePath(), std::ios::binary).write(reinterpret_cast<const char*>(newer.data()), 10);
    const std::string copy = FrameFilePath() + ".old";
    CFrameListDlg list;
    WhenModalOf<CFrameListDlg>([&](CFrameListDlg* d) {
        // Said as the dialog opens; the list is empty because of it.
        const std::string said = messages.Count() == 1 ? messages.Texts()[0] : std::string();
        EXPECT_NE(said.find("Frame.dat\"\nwas written by a newer version of Corvex, or is damaged."),
                  std::string::npos)
            << said;
        EXPECT_NE(said.find("the file as it is now is first kept as\n\"" + copy + "\"\n"), std::string::npos)
            << said;
        EXPECT_TRUE(Lines(d, "list182").isEmpty());
        Click(d, 275);
        EXPECT_EQ(messages.Texts().back(),
                  "Please select an item from the list before\nclicking the \"Edit\" button.");
        WhenModalOf<CFrameDetailsDlg>([this](CFrameDetailsDlg* details) {
            // A new frame: 36 x 24 mm at 2000 mm in the calculator; the angles come from it.
            EXPECT_EQ(Edit(details, 864)->text(), "36");
            EXPECT_EQ(Edit(details, 842)->text(), "2000");
            Edit(details, 253)->setText("Camera");
            details->accept();
            EXPECT_EQ(messages.Texts().back(), "Please enter a positive width for the frame.");
            Click(details, 869);
            EXPECT_EQ((QStringList{Edit(details, 828)->text(), Edit(details, 830)->text(),
                                   Edit(details, 832)->text()}),
                      (QStringList{"1", "1", "53"}));
            EXPECT_EQ((QStringList{Edit(details, 834)->text(), Edit(details, 836)->text(),
                                   Edit(details, 838)->text()}),
                      (QStringList{"0", "41", "15"}));
            // A guide frame needs its sizes: the calculator says which one is missing.
            Child<QCheckBox>(details, "check857")->setChecked(true);
            EXPECT_TRUE(Edit(details, 866)->isEnabled());
            Click(details, 869);
            EXPECT_EQ(messages.Texts().back(), "Please enter a valid guide frame width.");
            Child<QCheckBox>(details, "check857")->setChecked(false);
            details->accept();
        });
        Click(d, 274);
        d->accept();
        if (d->isVisible()) d->done(QDialog::Rejected);
    });
    ASSERT_EQ(list.exec(), QDialog::Accepted);
    EXPECT_EQ(list.Result.Width, 3713);
    EXPECT_EQ(list.Result.Height, 2475);
    std::vector<uint8_t> kept, after;
    ASSERT_TRUE(ReadWholeFile(copy, kept));
    EXPECT_EQ(kept, newer);
    ASSERT_TRUE(ReadWholeFile(FrameFilePath(), after));
    EXPECT_EQ(after, FormatFrameFile({list.Result}));
}

}  // namespace
