// The world map's eclipse dialogs offscreen with real clicks and keys: the eclipse lines (adding
// and refusing lines, the two number dialogs, stored lists and the questions before loading one),
// the eclipse settings, the central-line table with its copy, and the three commands on a world
// view of the eclipse of 2024 April 8.
#include "BinaryWriter.h"
#include "CentralLineTableDlg.h"
#include "CommandIds.h"
#include "EclipseLineNameDlg.h"
#include "EclipseLinesDlg.h"
#include "EclipseNumberDlg.h"
#include "EclipseSettingsDlg.h"
#include "ListTable.h"
#include "MessageRecorder.h"
#include "Profile.h"
#include "QtTestWaits.h"
#include "RecordingChartHost.h"
#include "TestAngles.h"
#include "TestEnvironment.h"
#include "Utility.h"
#include "WorldDoc.h"
#include "WorldEclipseCommands.h"
#include "WorldView.h"

#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QHeaderView>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTreeWidget>

#include <filesystem>
#include <fstream>
#include <iterator>

#include <gtest/gtest.h>

namespace {

// Reads column 0 of the top-level items in list order, so comparing the result with a QStringList
// checks the order of the lines as well as their names.
QStringList Texts(const QTreeWidget* list) {
    QStringList texts;
    for (int i = 0; i < list->topLevelItemCount(); ++i)
        texts << list->topLevelItem(i)->text(0);
    return texts;
}

// Gives the drop-down entries only. The text in the combo box's edit is not among them, so the
// tests compare currentText() separately.
QStringList ComboTexts(const QComboBox* combo) {
    QStringList texts;
    for (int i = 0; i < combo->count(); ++i)
        texts << combo->itemText(i);
    return texts;
}

// visualItemRect is in the coordinates of the viewport, so the click has to go to the viewport and
// not to the tree widget itself.
void ClickItem(QTreeWidget* list, int index) {
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {},
                      list->visualItemRect(list->topLevelItem(index)).center());
}

void DoubleClickItem(QTreeWidget* list, int index) {
    // The point is worked out once, before the first click, so that the click and the double click
    // land on the same spot.
    const QPoint at = list->visualItemRect(list->topLevelItem(index)).center();
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, at);
    QTest::mouseDClick(list->viewport(), Qt::LeftButton, {}, at);
}

void Click(QWidget* dialog, const char* name) {
    QPushButton* button = dialog->findChild<QPushButton*>(name);
    // ASSERT_NE leaves only this helper when the button is missing: the failure is recorded with
    // the button's name and the calling test goes on.
    ASSERT_NE(button, nullptr) << name;
    QTest::mouseClick(button, Qt::LeftButton);
}

// Presses the real OK button, so the dialog's own checks run. A refused value leaves the dialog
// open, which SettingsCopiedBackOnlyByOk relies on.
void ClickOk(QWidget* dialog) {
    QTest::mouseClick(dialog->findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Ok), Qt::LeftButton);
}

// Replaces an edit's text by typing.
void Type(QLineEdit* edit, const QString& text) {
    // After the focus is set, selecting all and pressing Backspace empties the edit whatever it
    // held, so `text` replaces the old value instead of being added to it.
    ASSERT_TRUE(GiveFocus(edit));
    edit->selectAll();
    QTest::keyClick(edit, Qt::Key_Backspace);
    QTest::keyClicks(edit, text);
}

// Picks a stored list in the combo box's drop-down list with the mouse.
void ChooseStored(QComboBox* combo, const QString& name) {
    const int index = combo->findText(name);
    // findText gives -1 for a name that is not in the list; the helper then stops before it opens
    // the drop-down list.
    ASSERT_GE(index, 0) << name.toStdString();
    combo->showPopup();
    QAbstractItemView* view = combo->view();
    // The row's rectangle is asked for only once the list is on screen, as the click below needs
    // the place where the row is really shown.
    ASSERT_TRUE(WaitUntil([view] { return view->isVisible(); }));
    const QRect rect = view->visualRect(view->model()->index(index, 0));
    // The dialog's whole reaction to the choice, with the questions and name dialogs it opens,
    // runs inside this click. Answers must therefore be queued before ChooseStored is called.
    QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, rect.center());
}

// The number dialogs open with their value selected in the focused edit; `keys` is typed over it
// (nothing: the value stands), then Return, or Escape when cancel.
template <class Dialog>
void AnswerNumber(int edit, const QString& expected, const QString& keys, bool cancel, bool* seen) {
    // Only arms the answer: call it before the click that opens the dialog, since that click does
    // not return until the dialog closes. The arguments are captured by value because this
    // function has long returned by then, and `seen` must point to something that is still alive.
    WhenModalOf<Dialog>([=](Dialog* d) {
        auto* field = d->template findChild<QLineEdit*>(QStringLiteral("edit%1").arg(edit));
        EXPECT_EQ(field->text(), expected);
        // The whole value has to be selected, otherwise the typed keys would be added to it: "25"
        // over an unselected "50" would not give 25.
        EXPECT_EQ(field->selectedText(), expected);
        EXPECT_TRUE(WaitUntil([field] { return QApplication::focusWidget() == field; }));
        if (!keys.isEmpty()) QTest::keyClicks(field, keys);
        QTest::keyClick(field, cancel ? Qt::Key_Escape : Qt::Key_Return);
        *seen = true;
    });
}

// Reads in binary mode so that no byte is translated. A file that cannot be opened gives an empty
// string, which fails a comparison with expected bytes.
std::string Bytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

void WriteLines(const std::string& path, const std::vector<EclipseLineEntry>& lines) {
    ASSERT_TRUE(WriteEclipseLineFile(path, lines));
}

std::vector<EclipseLineEntry> ReadLines(const std::string& path) {
    std::vector<EclipseLineEntry> lines;
    // A failed read is recorded with its path but does not stop the test, since ASSERT macros
    // cannot be used in a function that returns a value.
    EXPECT_TRUE(ReadEclipseLineFile(path, lines)) << path;
    return lines;
}

// Gives each test a scratch folder for its list files, a count of the beeps and a recorder that
// answers the message boxes, so no test waits for a user.
class EclipseLineDialogs : public ::testing::Test {
protected:
    void SetUp() override {
        folder = MakeScratchFolder("eclipselines") + "/";
        // Beep is shared by the whole class and this lambda holds `this`, so TearDown has to
        // replace it before the fixture is destroyed.
        CEclipseLinesDlg::Beep = [this] { ++beeps; };
    }
    void TearDown() override {
        CEclipseLinesDlg::Beep = [] {};
    }

    // Ends with "/", so the tests append file names to it directly.
    std::string folder;
    int beeps = 0;
    CMessageRecorder messages;
};

// The numbers start at 50% and 60 minutes and then at the last ones entered, which this test
// alone changes.
TEST_F(EclipseLineDialogs, LinesAddedRefusedAndRemoved) {
    CEclipseLinesDlg dialog;
    dialog.Folder = folder;
    dialog.Lines = {{kLineCentral, 0}, {9, 0}, {kLineMagnitude, 150}};  // two no list can carry
    // One flag per expected number dialog. They are checked after exec(), so a dialog that never
    // opened is noticed even though its own checks never ran.
    bool asked[6] = {};
    WhenModalOf<CEclipseLinesDlg>([&](CEclipseLinesDlg* d) {
        QTreeWidget* left = d->Available();
        QTreeWidget* right = d->Selected();
        EXPECT_EQ(left->headerItem()->text(0), "Available Lines");
        EXPECT_EQ(right->headerItem()->text(0), "Selected Lines");
        EXPECT_EQ(Texts(left),
                  (QStringList{"Central line", "Limits of total eclipse", "Limits of partial eclipse",
                               "Max eclipse on horizon", "Rising/setting curves", "Line of equal magnitude",
                               "Outline curves"}));
        // The first available line is selected on opening;
        // SaveBeforeLoadingAskedForANameWithAWayOut uses this to add the central line without
        // selecting it first.
        EXPECT_TRUE(left->topLevelItem(0)->isSelected());
        // Of the three lines passed in, type 9 and the 150% magnitude are dropped on opening and
        // only the central line is shown.
        EXPECT_EQ(Texts(right), QStringList{"Central line"});

        // Removing with nothing selected beeps and shows no message. The count is still 1 at the
        // end, so the refused duplicates below do not beep.
        Click(d, "button503");  // nothing selected on the right
        EXPECT_EQ(beeps, 1);

        // Row 5 is "Line of equal magnitude", the type that asks for a percentage before it is
        // added.
        ClickItem(left, 5);
        AnswerNumber<CEclipseMagnitudeDlg>(596, "50", "", false, &asked[0]);
        Click(d, "button502");
        AnswerNumber<CEclipseMagnitudeDlg>(596, "50", "", false, &asked[1]);
        Click(d, "button502");  // 50% again: refused
        // Lines of equal magnitude are told apart by their value: a second 50% was refused, while
        // 25% goes in beside the first.
        AnswerNumber<CEclipseMagnitudeDlg>(596, "50", "25", false, &asked[2]);
        Click(d, "button502");
        ClickItem(left, 6);
        AnswerNumber<CEclipseIntervalDlg>(603, "60", "", false, &asked[3]);
        Click(d, "button502");
        // The interval does not tell outline sets apart: 30 minutes is refused although the list
        // holds 60, because a list takes one outline set.
        AnswerNumber<CEclipseIntervalDlg>(603, "60", "30", false, &asked[4]);
        DoubleClickItem(left, 6);  // a second outline set, whatever its interval: refused
        ClickItem(left, 5);
        // The dialog now proposes 25, the last magnitude entered. Escape leaves the list at four
        // lines.
        AnswerNumber<CEclipseMagnitudeDlg>(596, "25", "", true, &asked[5]);
        Click(d, "button502");  // Cancel adds nothing
        EXPECT_EQ(Texts(right), (QStringList{"Central line", "Magnitude 50%", "Magnitude 25%",
                                             "Outline curves every 60 min"}));
        EXPECT_TRUE(d->IsChanged());

        // A double click on the right removes a line, as one on the left adds it.
        DoubleClickItem(right, 0);
        EXPECT_EQ(Texts(right),
                  (QStringList{"Magnitude 50%", "Magnitude 25%", "Outline curves every 60 min"}));
        EXPECT_EQ(beeps, 1);
        ClickOk(d);
    });
    EXPECT_EQ(dialog.exec(), QDialog::Accepted);
    for (bool seen : asked)
        EXPECT_TRUE(seen);
    // The two refusals in order: the second 50% line and the second outline set.
    EXPECT_EQ(messages.Texts(), (std::vector<std::string>{"This line is already on the map",
                                                          "This line is already on the map"}));
    EXPECT_EQ(messages.Messages().at(0).icon, MsgIcon::Error);
    // The outlines keep their first interval of 60, so the refused 30 did not overwrite it.
    EXPECT_EQ(dialog.Lines, (std::vector<EclipseLineEntry>{
                                {kLineMagnitude, 50}, {kLineMagnitude, 25}, {kLineOutlines, 60}}));
}

TEST_F(EclipseLineDialogs, ListsStoredByNameAndRefusedNames) {
    {
        // The inner block closes the stream, so the text is on disk before the dialog reads the
        // folder.
        std::ofstream bad(folder + "Bad.EclipseLine", std::ios::binary);
        bad << "not a list of lines";
    }
    // Neither this file nor notes.txt may appear among the names: the ending is compared with its
    // capitals, which leaves "Bad" alone in the list.
    std::ofstream(folder + "lower.eclipseline") << "x";
    std::ofstream(folder + "notes.txt") << "x";
    const std::string africa = folder + "Africa.EclipseLine";

    CEclipseLinesDlg dialog;
    dialog.Folder = folder;
    dialog.Lines = {{kLineCentral, 0}};
    // The answers, one per message in order: overwrite Africa? No; save the changed list before
    // loading Bad? No; before loading Africa? Yes.
    for (MsgAnswer a : {MsgAnswer::Ok, MsgAnswer::No, MsgAnswer::Ok, MsgAnswer::Ok, MsgAnswer::Ok,
                        MsgAnswer::No, MsgAnswer::Ok, MsgAnswer::Yes})
        messages.Answer(a);
    // Armed before exec(), which blocks until the dialog is closed; everything in the lambda runs
    // while the dialog is open.
    WhenModalOf<CEclipseLinesDlg>([&](CEclipseLinesDlg* d) {
        QComboBox* names = d->Names();
        EXPECT_EQ(ComboTexts(names), QStringList{"Bad"});
        EXPECT_EQ(names->currentText(), "");
        Click(d, "button506");  // no name
        Type(names->lineEdit(), "Africa");
        Click(d, "button506");
        // Compares the exact bytes written for a list with one central line. The length 10 is
        // given because the string holds zero bytes, at which a plain C string would end.
        EXPECT_EQ(Bytes(africa), std::string("\x3C\x94\xA2\x40\x01\x00\x00\x00\x00\x00", 10));
        // A newly saved name goes to the end of the drop-down list and is not sorted in: "Africa"
        // follows "Bad".
        EXPECT_EQ(ComboTexts(names), (QStringList{"Bad", "Africa"}));
        EXPECT_EQ(d->CurrentName(), "Africa");
        EXPECT_FALSE(d->IsChanged());

        DoubleClickItem(d->Available(), 4);  // rising/setting curves
        Click(d, "button506");               // Africa exists: No keeps it
        // After No the file still holds its single line, and the list in the dialog still counts
        // as changed.
        EXPECT_EQ(ReadLines(africa).size(), 1u);
        EXPECT_TRUE(d->IsChanged());

        // Names that contain a path separator or are a folder's own dots are refused, each with
        // one message.
        for (const char* name : {"a/b", "..", "."}) {
            Type(names->lineEdit(), name);
            Click(d, "button506");
        }
        EXPECT_FALSE(std::filesystem::exists(folder + "a"));
        // The name ".." with the ending ".EclipseLine" would give "...EclipseLine"; no such file
        // may be left behind.
        EXPECT_FALSE(std::filesystem::exists(folder + "...EclipseLine"));

        // Not saved first, and a foreign file does not load: the list stays as it is.
        names->setEditText("Africa");
        ChooseStored(names, "Bad");
        EXPECT_EQ(Texts(d->Selected()), (QStringList{"Central line", "Rising/setting curves"}));
        // After the failed load the edit shows the name of the list still in the dialog, not the
        // name that was picked.
        EXPECT_EQ(names->currentText(), "Africa");

        // The changed list is saved under its own name without a question, then Africa is read back.
        ChooseStored(names, "Africa");
        // Both lines come back from Africa, which held only the central line before, so the save
        // took place before the read.
        EXPECT_EQ(Texts(d->Selected()), (QStringList{"Central line", "Rising/setting curves"}));
        EXPECT_FALSE(d->IsChanged());
        d->reject();
    });
    EXPECT_EQ(dialog.exec(), QDialog::Rejected);
    EXPECT_EQ(dialog.Lines, (std::vector<EclipseLineEntry>{{kLineCentral, 0}}));  // Cancel gives nothing back
    // Cancel keeps the dialog's result from the caller but does not undo the file saved while it
    // was open.
    EXPECT_EQ(ReadLines(africa), (std::vector<EclipseLineEntry>{{kLineCentral, 0}, {kLineRisingSetting, 0}}));
    // A format string: `created` below puts the full path of the refused file in place of %s.
    const std::string refused =
        "Unable to create the eclipse line file\n\"%s\". Please make sure that you haven't\n"
        "used any character which is illegal in a filename,\nsuch as \"/\", \"\\\", \">\", \"<\".";
    const std::string changed =
        "The list of lines has changed.\nWould you like to save the current list\nbefore loading the new "
        "item list?";
    auto created = [&](const char* name) {
        return StrFormat(refused.c_str(), (folder + name + ".EclipseLine").c_str());
    };
    // Eight messages for the eight queued answers, in the same order. An extra or missing message
    // would shift every later answer to the wrong question.
    EXPECT_EQ(messages.Texts(),
              (std::vector<std::string>{
                  "Please enter a name for this line selection\nbefore clicking the \"Save\" button.",
                  "The eclipse line file \"" + africa + "\"\nalready exists. Do you want to overwrite it?",
                  created("a/b"), created(".."), created("."), changed,
                  "Unable to open the eclipse line file\n\"" + folder + "Bad.EclipseLine\"", changed}));
    EXPECT_EQ(messages.Messages().at(1).icon, MsgIcon::Question);
    EXPECT_EQ(messages.Messages().at(1).buttons, MsgButtons::YesNo);
}

// Saving before loading under a name typed in dialog 3012: an empty name is asked again, No to
// overwriting starts again, Cancel gives up the load; then a new name is written and the list read.
TEST_F(EclipseLineDialogs, SaveBeforeLoadingAskedForANameWithAWayOut) {
    // Two stored lists: Africa is the one to load, Europe the name that is already taken.
    WriteLines(folder + "Africa.EclipseLine", {{kLineCentral, 0}, {kLineMagnitude, 50}});
    WriteLines(folder + "Europe.EclipseLine", {{kLineCentral, 0}});
    CEclipseLinesDlg dialog;
    dialog.Folder = folder;
    dialog.Lines = {{kLinePartialLimits, 0}};
    // Yes to saving before the first load, No to overwriting Europe, Yes to saving before the
    // second load. The empty name brings no message of its own, so three answers are enough.
    for (MsgAnswer a : {MsgAnswer::Yes, MsgAnswer::No, MsgAnswer::Yes})
        messages.Answer(a);
    int named = 0;
    // The answers given in dialog 3012, one per opening: Return on nothing, "Europe", Escape,
    // then "Asia".
    std::function<void()> nameNext = [&] {
        WhenModalOf<CEclipseLineNameDlg>([&](CEclipseLineNameDlg* d) {
            auto* edit = d->findChild<QLineEdit*>("edit253");
            EXPECT_TRUE(WaitUntil([edit] { return QApplication::focusWidget() == edit; }));
            // `named` counts the openings over both loads: steps 0 to 2 belong to the first choice
            // of Africa, step 3 to the second.
            const int step = named++;
            if (step == 1) Type(edit, "Europe");
            if (step == 3) Type(edit, "Asia");
            if (step < 3) nameNext();
            QTest::keyClick(edit, step == 2 ? Qt::Key_Escape : Qt::Key_Return);
        });
    };
    WhenModalOf<CEclipseLinesDlg>([&](CEclipseLinesDlg* d) {
        QComboBox* names = d->Names();
        EXPECT_EQ(ComboTexts(names), (QStringList{"Africa", "Europe"}));
        // Adding a line makes the list differ from the one it opened with, so loading another list
        // has to ask first.
        Click(d, "button502");  // the central line, selected on opening
        nameNext();
        ChooseStored(names, "Africa");
        EXPECT_EQ(named, 3);
        // Escape in the name dialog gives up the load as well as the save: the lines, the changed
        // mark and the empty name are as before.
        EXPECT_EQ(Texts(d->Selected()), (QStringList{"Limits of partial eclipse", "Central line"}));
        EXPECT_TRUE(d->IsChanged());
        EXPECT_EQ(names->currentText(), "");

        nameNext();
        ChooseStored(names, "Africa");
        EXPECT_EQ(named, 4);
        // With "Asia" written, the load goes through and Africa's two lines replace the list.
        EXPECT_EQ(Texts(d->Selected()), (QStringList{"Central line", "Magnitude 50%"}));
        EXPECT_EQ(d->CurrentName(), "Africa");
        EXPECT_EQ(ComboTexts(names), (QStringList{"Africa", "Europe", "Asia"}));
        ClickOk(d);
    });
    EXPECT_EQ(dialog.exec(), QDialog::Accepted);
    EXPECT_EQ(dialog.Lines, (std::vector<EclipseLineEntry>{{kLineCentral, 0}, {kLineMagnitude, 50}}));
    // Asia holds the list as it was before the load, in the order the lines were added.
    EXPECT_EQ(ReadLines(folder + "Asia.EclipseLine"),
              (std::vector<EclipseLineEntry>{{kLinePartialLimits, 0}, {kLineCentral, 0}}));
    // No to overwriting left Europe with its own single line.
    EXPECT_EQ(ReadLines(folder + "Europe.EclipseLine"), (std::vector<EclipseLineEntry>{{kLineCentral, 0}}));
    ASSERT_EQ(messages.Count(), 3u);
    EXPECT_EQ(messages.Texts()[1], "The eclipse line file \"" + folder +
                                       "Europe.EclipseLine\"\nalready exists. Do you want to overwrite it?");
}

TEST_F(EclipseLineDialogs, SettingsCopiedBackOnlyByOk) {
    CSolarEclipse eclipse;
    eclipse.m_DeltaT = 69.2;
    // Both flags are set beforehand, so that finding them 0 after OK shows that the dialog's
    // result cleared them.
    eclipse.m_ElementsFitted = eclipse.m_CurvesTraced = 1;
    WhenModalOf<CEclipseSettingsDlg>([&](CEclipseSettingsDlg* d) {
        QStringList shown;
        for (int id : {597, 598, 599, 600, 601})
            shown << d->findChild<QLineEdit*>(QStringLiteral("edit%1").arg(id))->text();
        // Delta T is the value set above; the others are those of a newly made CSolarEclipse.
        EXPECT_EQ(shown, (QStringList{"69.2", "0.2725076", "0.2725076", "0.5", "-0.25"}));
        auto* umbra = d->findChild<QLineEdit*>("edit599");
        Type(umbra, "1.5");
        ClickOk(d);
        // A refused number shows its message and keeps the dialog open, so the same edit can be
        // corrected and OK pressed again.
        EXPECT_TRUE(d->isVisible());
        Type(umbra, "0.272281");
        // One step beyond the lower limit: -999 is the last value allowed.
        Type(d->findChild<QLineEdit*>("edit601"), "-1000");
        ClickOk(d);
        EXPECT_TRUE(d->isVisible());
        Type(d->findChild<QLineEdit*>("edit601"), "2");
        // Delta T may be negative, so -12.5 is accepted.
        Type(d->findChild<QLineEdit*>("edit597"), "-12.5");
        ClickOk(d);
    });
    EXPECT_TRUE(EditSettings(eclipse, nullptr));
    EXPECT_EQ(messages.Texts(), (std::vector<std::string>{"Please enter a number between 0 and 1.",
                                                          "Please enter a number between -999 and 999."}));
    EXPECT_EQ(eclipse.m_DeltaT, -12.5);
    EXPECT_EQ(eclipse.m_KUmbra, 0.272281);
    EXPECT_EQ(eclipse.m_KPenumbra, 0.2725076);
    EXPECT_EQ(eclipse.m_MoonLat, 2.0);
    // New settings make the fitted elements and the traced curves out of date, so both flags drop
    // to 0 and the next computation does them again.
    EXPECT_EQ(eclipse.m_ElementsFitted, 0);
    EXPECT_EQ(eclipse.m_CurvesTraced, 0);

    eclipse.m_ElementsFitted = eclipse.m_CurvesTraced = 1;
    WhenModalOf<CEclipseSettingsDlg>([&](CEclipseSettingsDlg* d) {
        Type(d->findChild<QLineEdit*>("edit597"), "100");
        QTest::keyClick(d, Qt::Key_Escape);
    });
    EXPECT_FALSE(EditSettings(eclipse, nullptr));
    EXPECT_EQ(eclipse.m_DeltaT, -12.5);
    // Cancel leaves the flag at 1: nothing changed, so nothing needs to be computed again.
    EXPECT_EQ(eclipse.m_ElementsFitted, 1);
}

// ---- The central-line table ----

EclipseCurvePoint Point(int kind, double utSeconds, double lonDeg, double latDeg, double duration,
                        double width, double altitude) {
    // Builds a curve point from degrees and seconds after 18:00 UT. The 69 s added to the time are
    // taken off again by the table, which is given the same Delta T: utSeconds = 45 is stored as
    // 114 s and shown as 18h 00m 45s.
    EclipseCurvePoint p;
    p.kind = static_cast<int16_t>(kind);
    // 2024 April 8, 18:00 UT, in dynamical time with Delta T = 69 s.
    p.time = 2460409.25 + (69.0 + utSeconds) / 86400.0;
    // Longitudes count positive to the west: 104.4 is shown as 104°W and -3.6 as 004°E.
    p.longitude = lonDeg * kDeg;
    p.latitude = latDeg * kDeg;
    p.duration = duration;
    p.width = width;
    p.sunAltitude = altitude;
    return p;
}

std::vector<EclipseCurvePoint> CentralFixture() {
    // Two points of the central line among two of other kinds, which the table must leave out. The
    // negative duration is shown without its sign: 268.26 s becomes 04m 28.3s.
    return {Point(kCurveCentral, 45, 104.4, 25.2833, -268.26, 197.6, 69.84),
            Point(kCurveTotalNorth, 50, 104.0, 26.0, 0, 0, 0),
            // East and south; 12 deg 59.97' is shown as the next whole degree.
            Point(kCurveCentral, 600, -3.6, -(12 + 59.97 / 60), 65.0, 845.0, -0.3),
            Point(kCurveOutline, 700, 90.0, 10.0, 0, 0, 0)};
}

class CentralLineTable : public ::testing::Test {
protected:
    // The column layout is kept in the profile and ColumnLayoutReadAndWrittenByOk writes one, so
    // each test starts without it.
    void SetUp() override { AppProfile().DeleteSection("SolarEclipse"); }
    LogFont font = DefaultScreenFonts()[kFontReportText];
};

TEST_F(CentralLineTable, CentralPointsOnlyCopiedInFixedColumns) {
    CCentralLineTableDlg dialog(CentralFixture(), 69.0, font);
    WhenModalOf<CCentralLineTableDlg>([&](CCentralLineTableDlg* d) {
        QTreeWidget* list = d->List();
        ASSERT_EQ(list->topLevelItemCount(), 2);
        Click(d, "button307");
        const QString copied = QApplication::clipboard()->text();
        // Values are rounded for display: 25.2833° is 25° and 16.998', shown as 25°17.0'N, and
        // 197.6 km as 198km.
        EXPECT_EQ(copied,
                  QString::fromUtf8("Time (UT)    Long    Lat         Duration   Width  Alt    \r\n"
                                    "18h 00m 45s  104°W   25°17.0'N   04m 28.3s  198km  69.8°  \r\n"
                                    "18h 10m 00s  004°E   13°00.0'S   01m 05.0s  845km  -0.3°  \r\n"));
        // The columns are 13, 8, 12, 11, 7 and 7 characters wide with their trailing blanks, 58 in
        // all. The count is in characters, so the degree sign counts once.
        for (const QString& line : copied.split("\r\n", Qt::SkipEmptyParts))
            EXPECT_EQ(line.size(), 58);
        // The copy follows the list's order: the widest path first after two clicks on Width.
        QHeaderView* header = list->header();
        for (int i = 0; i < 2; ++i)
            QTest::mouseClick(header->viewport(), Qt::LeftButton, {},
                              QPoint(header->sectionViewportPosition(4) + header->sectionSize(4) / 2,
                                     header->height() / 2));
        EXPECT_EQ(list->topLevelItem(0)->text(4), "845km");
        Click(d, "button307");
        // Element 0 of the split text is the heading, so element 1 is the first row.
        EXPECT_TRUE(QApplication::clipboard()->text().split("\r\n")[1].startsWith("18h 10m 00s"));
        QTest::keyClick(d, Qt::Key_Escape);
    });
    dialog.exec();
    EXPECT_EQ(GetProfileString("SolarEclipse", "CentralLineCol0"), "");  // Escape keeps no layout
}

TEST_F(CentralLineTable, TextWiderThanItsColumnPushesTheNextOnes) {
    CCentralLineTableDlg dialog({Point(kCurveCentral, 0, 0.4, 0.0, 0.0, 12345.4, 5.0)}, 69.0, font);
    WhenModalOf<CCentralLineTableDlg>([&](CCentralLineTableDlg* d) {
        // "12345km" fills all 7 places of the Width column, so the column grows to 9 to keep two
        // blanks after the text, and the heading grows with it so that Alt stays aligned.
        EXPECT_EQ(d->CopyText("\n"),
                  QString::fromUtf8("Time (UT)    Long    Lat         Duration   Width    Alt    \n"
                                    "18h 00m 00s  000°W   00°00.0'N   00m 00.0s  12345km  5.0°   \n"));
        d->reject();
    });
    dialog.exec();
}

TEST_F(CentralLineTable, ColumnLayoutReadAndWrittenByOk) {
    // Each entry is a column's width and its place on screen: "70 0" puts column 1 first, 70
    // pixels wide, and "50 4" puts column 5 in the fifth place.
    const char* saved[6] = {"90 1", "70 0", "100 2", "80 3", "60 5", "50 4"};
    for (int i = 0; i < 6; ++i)
        WriteProfileString("SolarEclipse", StrFormat("CentralLineCol%1d", i), saved[i]);
    CCentralLineTableDlg dialog(CentralFixture(), 69.0, font);
    WhenModalOf<CCentralLineTableDlg>([&](CCentralLineTableDlg* d) {
        QHeaderView* header = d->List()->header();
        EXPECT_EQ(header->logicalIndex(0), 1);
        EXPECT_EQ(header->logicalIndex(4), 5);
        EXPECT_EQ(header->sectionSize(2), 100);
        header->resizeSection(3, 120);
        ClickOk(d);
    });
    EXPECT_EQ(dialog.exec(), QDialog::Accepted);
    // OK writes the new width with the unchanged place; columns that were not touched are written
    // back as they were read.
    EXPECT_EQ(GetProfileString("SolarEclipse", "CentralLineCol3"), "120 3");
    EXPECT_EQ(GetProfileString("SolarEclipse", "CentralLineCol0"), "90 1");
    EXPECT_EQ(GetProfileString("SolarEclipse", "CentralLineCol5"), "50 4");
}

// ---- The commands on a world map ----

TEST(WorldEclipseCommands, LinesSettingsAndTableOnTheMapOf2024April8) {
    // Set before the document and the view are made, so that their data are found in the source
    // tree.
    StoreDataRoot((SourceRoot() + "/data/root").c_str());
    CMessageRecorder messages;
    CRecordingChartHost program;
    // The list entry: 2024 April 8, 18:17 UT.
    CWorldDoc doc('T', 2460409.5 - 0.5 + (18 + 17 / 60.0) / 24.0);
    // Set before the first computation. The table's first row is compared below using the same
    // 69.2 s.
    doc.m_Eclipse.m_DeltaT = 69.2;
    CWorldView view(program, doc);
    view.resize(800, 600);
    // FindUpdate and FindHandler below look up the commands registered here.
    RegisterWorldEclipseCommands(view);
    view.RecomputeAndRedraw(true);
    ASSERT_TRUE(doc.m_Eclipse.m_ElementsValid);
    ASSERT_TRUE(doc.m_Eclipse.m_HasCentralLine);
    CCmdUI ui(cmd::MMapCentralLine);
    (*view.FindUpdate(cmd::MMapCentralLine))(ui);
    EXPECT_TRUE(ui.IsEnabled());
    size_t central = 0;
    for (const EclipseCurvePoint& p : doc.m_Eclipse.m_Points)
        central += p.kind == kCurveCentral;
    ASSERT_GT(central, 0u);
    // Other curves must be there too, otherwise the row count of the table could not show that it
    // leaves them out.
    ASSERT_LT(central, doc.m_Eclipse.m_Points.size());

    // The table: a row for every point of the central line, the first at its UT.
    WhenModalOf<CCentralLineTableDlg>([&](CCentralLineTableDlg* d) {
        EXPECT_EQ(d->List()->topLevelItemCount(), static_cast<int>(central));
        const EclipseCurvePoint* first = nullptr;
        for (const EclipseCurvePoint& p : doc.m_Eclipse.m_Points)
            if (!first && p.kind == kCurveCentral) first = &p;
        // Row 0 has to be the first central point in the order of tracing, with its time turned
        // into UT by the document's Delta T.
        EXPECT_EQ(d->List()->topLevelItem(0)->text(0), CCentralLineTableDlg::Cells(*first, 69.2)[0]);
        d->reject();
    });
    (*view.FindHandler(cmd::MMapCentralLine))(cmd::MMapCentralLine);

    // The lines: only the central line is left, and the map is traced again with it.
    WhenModalOf<CEclipseLinesDlg>([&](CEclipseLinesDlg* d) {
        QTreeWidget* right = d->Selected();
        // Removes the second row until one is left, which works because the central line stands
        // first in the map's list.
        while (right->topLevelItemCount() > 1)
            DoubleClickItem(right, 1);
        EXPECT_EQ(Texts(right), QStringList{"Central line"});
        ClickOk(d);
    });
    (*view.FindHandler(cmd::MMapEclipseLines))(cmd::MMapEclipseLines);
    // The command has computed the map again by the time its handler returns; no redraw has to be
    // awaited.
    EXPECT_TRUE(doc.m_Computed);
    EXPECT_EQ(doc.m_Eclipse.m_Lines, (std::vector<EclipseLineEntry>{{kLineCentral, 0}}));
    // Checked first, because the loop below would pass without testing anything if no point had
    // been traced.
    ASSERT_FALSE(doc.m_Eclipse.m_Points.empty());
    for (const EclipseCurvePoint& p : doc.m_Eclipse.m_Points)
        EXPECT_EQ(p.kind, kCurveCentral);
    ASSERT_FALSE(doc.m_Curves.m_Points.empty());

    // The settings: with a Delta T ten minutes larger the elements are fitted again at the new
    // dynamical time.
    const double before = doc.m_Eclipse.m_T0;
    WhenModalOf<CEclipseSettingsDlg>([&](CEclipseSettingsDlg* d) {
        // 669.2 is the old 69.2 s plus 600 s.
        Type(d->findChild<QLineEdit*>("edit597"), "669.2");
        ClickOk(d);
    });
    (*view.FindHandler(cmd::MMapEclipseSettings))(cmd::MMapEclipseSettings);
    EXPECT_EQ(doc.m_Eclipse.m_DeltaT, 669.2);
    EXPECT_TRUE(doc.m_Eclipse.m_ElementsFitted);
    EXPECT_TRUE(doc.m_Computed);
    // The reference instant m_T0 is in dynamical time, so it moves when Delta T changes while the
    // eclipse's UT stays the same.
    EXPECT_NE(doc.m_Eclipse.m_T0, before);
    // None of the three commands showed a message box on the way.
    EXPECT_TRUE(messages.Texts().empty());
}

}  // namespace
