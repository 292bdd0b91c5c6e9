// The observation editor and the search dialog offscreen, driven by clicks and keys: the order
// and texts of the editor's checks, Cancel, "<<" and ">>", the picture, the text copy, and the
// site the search dialog hands to the editor.
#include "LogUiFixture.h"
#include "ObsSearchDlg.h"
#include "ObservationDlg.h"
#include "UpDown.h"

#include <QApplication>
#include <QClipboard>
#include <QDateTimeEdit>
#include <QPlainTextEdit>
#include <QStyle>
#include <QStyleOptionComboBox>

#include <functional>

namespace {

using ObservationEditor = LogWindowsFixture;

constexpr double kRadiansPerDegree = 3.14159265358979323846 / 180.0;

const std::vector<FixtureObservation> kThree = {
    {"M 31", 1, FixtureJulianDate(2023, 10, 5, 21.5), 0, 0, 0, 0, "JS", "Dust lane", "calm"},
    {"M 42", 6, FixtureJulianDate(2023, 12, 1, 23.0)},
    {"NGC 253", 1, FixtureJulianDate(2023, 11, 1, 20.0)},
};

}  // namespace

TEST_F(ObservationEditor, TheEditorChecksItsFieldsInOrderAndStaysOpen) {
    LoadLog({});
    ObservationForm form;  // as the chart's log command starts: no object, nothing chosen
    form.time = {2024, 3, 15, 22, 30, 0};
    CObservationDlg dialog(log, form, &host);
    dialog.show();
    ASSERT_TRUE(WaitUntil([&] { return dialog.isVisible(); }));

    Type(&dialog, "edit210", "24");
    Type(&dialog, "edit638", "-91");
    Type(&dialog, "edit179", "400");
    const std::vector<std::pair<std::function<void()>, std::string>> steps = {
        {[] {}, "Please enter an integer between 0 and 23."},
        {[&] { Type(&dialog, "edit210", "23"); }, "Please enter a number between -90 and 90."},
        {[&] { Type(&dialog, "edit638", "45.5"); }, "Please enter a number between -327 and 327."},
        {[&] { Type(&dialog, "edit179", "3.4"); }, "Please enter an object name."},
        {[&] { Type(&dialog, "edit253", "M 31"); }, "Please select an object type."},
        {[&] { Choose(&dialog, "combo623", 1); }, "Please select a site name."},
        {[&] { Choose(&dialog, "combo616", 1); }, "Please select an instrument name."},
        {[&] { Choose(&dialog, "combo612", 0); }, "Please select an eyepiece name."},
        {[&] { Choose(&dialog, "combo617", 0); }, "Please select a Barlow name."},
    };
    for (const auto& [fix, expected] : steps) {
        fix();
        messages.Clear();
        Click(&dialog, "button1");
        ASSERT_EQ(messages.Count(), 1u) << expected;
        EXPECT_EQ(messages.Messages()[0].text, expected);
        EXPECT_EQ(messages.Messages()[0].icon, MsgIcon::Error);
        EXPECT_TRUE(dialog.isVisible()) << expected;
    }
    EXPECT_EQ(dialog.Form().name, "");  // nothing taken while refused

    // The last choice makes the equipment complete: 80x and 0 degrees 39 minutes are shown.
    messages.Clear();
    Choose(&dialog, "combo618", 0);
    EXPECT_EQ(Text(&dialog, "edit250"), "80");
    EXPECT_EQ(Text(&dialog, "edit217") + " " + Text(&dialog, "edit218"), "0 39");
    QTest::keyClick(Child<QComboBox>(&dialog, "combo621"), Qt::Key_Down);  // seeing I
    QTest::mouseClick(Child<CUpDown>(&dialog, "spin390")->findChildren<QAbstractButton*>().first(),
                      Qt::LeftButton);
    EXPECT_EQ(Text(&dialog, "edit216"), "South");
    auto* notes = Child<QPlainTextEdit>(&dialog, "text301");
    QTest::keyClicks(notes, "Dust lane");
    QTest::keyClick(notes, Qt::Key_Return);
    QTest::keyClicks(notes, "M 32 nearby");
    Click(&dialog, "button1");
    EXPECT_EQ(messages.Count(), 0u);
    EXPECT_FALSE(dialog.isVisible());
    EXPECT_EQ(dialog.Navigation(), 0);
    const ObservationForm& taken = dialog.Form();
    EXPECT_EQ(taken.name, "M 31");
    EXPECT_EQ(taken.type, 1);
    EXPECT_EQ(taken.raHours, 23);
    EXPECT_DOUBLE_EQ(taken.altitude, 45.5);
    EXPECT_DOUBLE_EQ(taken.magnitude, 3.4);
    EXPECT_EQ(taken.decSouth, 1);
    EXPECT_EQ(taken.site, 1);
    EXPECT_EQ(taken.seeingIndex, 0);
    EXPECT_EQ(taken.barlow, 0);
    EXPECT_EQ(taken.time, (LogDateTime{2024, 3, 15, 22, 30, 0}));
    EXPECT_EQ(taken.notes, "Dust lane\r\nM 32 nearby");
}

TEST_F(ObservationEditor, CancelStoresNothingAndKeepsTheRememberedValues) {
    LoadLog(kThree);
    LogEditorDefaults& remembered = log.GetEditorDefaults();
    remembered.site = 1, remembered.instrument = 0, remembered.eyepiece = 0, remembered.barlow = 0;
    remembered.duration = 15, remembered.observer = "JS";
    host.observer.SetTime(0, 30, 22, 15, 3, 2024);
    bool shown = false;
    WhenModalOf<CObservationDlg>([&](CObservationDlg* d) {
        shown = true;
        EXPECT_EQ(Text(d, "edit253"), "M 81");
        EXPECT_EQ(Child<QComboBox>(d, "combo616")->currentText(), "Hill");
        Type(d, "edit620", "99");
        Type(d, "edit717", "XY");
        Click(d, "button2");
    });
    EXPECT_FALSE(log.LogObservation("M 81", 1, host.observer, 0, 0, 0, 0, 690));
    EXPECT_TRUE(shown);
    EXPECT_EQ(log.GetObservationCount(), 3);
    EXPECT_EQ(remembered.duration, 15);
    EXPECT_EQ(remembered.observer, "JS");
    EXPECT_FALSE(log.IsModified());
}

TEST_F(ObservationEditor, PreviousAndNextStoreLikeOk) {
    LoadLog(kThree);
    for (const auto& [button, result] : {std::pair{"button331", 2}, std::pair{"button332", 1}}) {
        WhenModalOf<CObservationDlg>([&, button = QString(button)](CObservationDlg* d) {
            EXPECT_TRUE(Child<QPushButton>(d, "button331")->isEnabled());
            EXPECT_TRUE(Child<QPushButton>(d, "button332")->isEnabled());
            Type(d, "edit619", "windy " + button);
            Click(d, button);
        });
        bool changed = false;
        int newIndex = -1;
        EXPECT_EQ(log.EditObservation(1, true, true, changed, newIndex), result);
        EXPECT_TRUE(changed);
        ObservationRecord r;
        log.GetObservationAt(1, r);
        EXPECT_EQ(log.GetText(r.weather), "windy " + std::string(button));
    }
    // Without neighbours both are disabled.
    WhenModalOf<CObservationDlg>([&](CObservationDlg* d) {
        EXPECT_FALSE(Child<QPushButton>(d, "button331")->isEnabled());
        EXPECT_FALSE(Child<QPushButton>(d, "button332")->isEnabled());
        Click(d, "button2");
    });
    bool changed = true;
    int newIndex = -1;
    EXPECT_EQ(log.EditObservation(0, false, false, changed, newIndex), 0);
    EXPECT_FALSE(changed);
}

TEST_F(ObservationEditor, APicturePathEnablesViewAndTheCopyHoldsTheObservation) {
    LoadLog(kThree);
    ObservationForm form;
    ASSERT_TRUE(ObservationFormOfRecord(log, 0, form));
    CObservationDlg dialog(log, form, &host);
    dialog.show();
    ASSERT_TRUE(WaitUntil([&] { return dialog.isVisible(); }));
    EXPECT_FALSE(Child<QPushButton>(&dialog, "button633")->isEnabled());

    WhenModalOf<CObsImageDlg>([&](CObsImageDlg* d) {
        EXPECT_TRUE(d->PathEdit()->text().isEmpty());
        QTest::keyClicks(d->PathEdit(), "/pictures/m31.jpg");
        Click(d, "button1");
    });
    Click(&dialog, "button431");
    EXPECT_TRUE(Child<QPushButton>(&dialog, "button633")->isEnabled());
    Click(&dialog, "button633");
    ASSERT_EQ(host.calls.size(), 1u);
    EXPECT_EQ(host.calls[0], "picture /pictures/m31.jpg | Picture   M 31");

    // Clearing the path disables View again.
    WhenModalOf<CObsImageDlg>([&](CObsImageDlg* d) {
        d->PathEdit()->clear();
        Click(d, "button1");
    });
    Click(&dialog, "button431");
    EXPECT_FALSE(Child<QPushButton>(&dialog, "button633")->isEnabled());

    Click(&dialog, "button307");
    const QString copy = QApplication::clipboard()->text();
    EXPECT_TRUE(copy.startsWith("Object details:\r\nName: M 31\r\nObject Type: Galaxy\r\n"))
        << copy.toStdString();
    EXPECT_TRUE(copy.contains("Observation Time: 05 Oct 2023 21:30\r\n")) << copy.toStdString();
    EXPECT_TRUE(copy.contains("Site: Garden\r\n"));
    EXPECT_TRUE(copy.endsWith("Notes:\r\nDust lane\r\n")) << copy.toStdString();
}

TEST_F(ObservationEditor, TheSiteChosenInTheSearchIsOfferedNextByTheEditor) {
    LoadLog(kThree);
    log.GetEditorDefaults().site = 0;
    bool searched = false;
    WhenModalOf<CObsSearchDlg>([&](CObsSearchDlg* d) {
        searched = true;
        Click(d, "radio705");  // only this site
        Choose(d, "combo616", 1);
        Click(d, "button1");
    });
    // Nothing was observed at the Hill: the message, no list.
    log.Search();
    EXPECT_TRUE(searched);
    ASSERT_EQ(messages.Count(), 1u);
    EXPECT_EQ(messages.Messages()[0].icon, MsgIcon::Information);
    EXPECT_EQ(log.GetEditorDefaults().site, 1);

    std::string offered;
    WhenModalOf<CObservationDlg>([&](CObservationDlg* d) {
        offered = Child<QComboBox>(d, "combo616")->currentText().toStdString();
        Click(d, "button2");
    });
    log.LogObservation("M 33", 1, host.observer, 0, 0, 0, 0, 9999);
    EXPECT_EQ(offered, "Hill");
}

TEST_F(ObservationEditor, ADeletedBarlowLeavesTheEditorAskingForOne) {
    LoadLog(kThree);
    // Another Barlow lens stays in the log (an empty list is opened for filling instead).
    ASSERT_TRUE(log.AddBarlow("Barlow 3x", 0, 3, ""));
    ASSERT_TRUE(log.DeleteBarlow(0));
    bool asked = false;
    WhenModalOf<CObservationDlg>([&](CObservationDlg* d) {
        EXPECT_EQ(Child<QComboBox>(d, "combo618")->currentIndex(), -1);
        Click(d, "button1");
        asked = messages.Count() == 1 && messages.Messages()[0].text == "Please select a Barlow name.";
        EXPECT_TRUE(d->isVisible());
        Click(d, "button2");
    });
    bool changed = true;
    int newIndex = -1;
    log.EditObservation(0, false, false, changed, newIndex);
    EXPECT_TRUE(asked);
    EXPECT_FALSE(changed);
}

TEST_F(ObservationEditor, EverySeeingGradeIsShownWhole) {
    LoadLog({});
    ObservationForm form;
    form.time = {2024, 3, 15, 22, 30, 0};
    CObservationDlg dialog(log, form, &host);
    dialog.show();
    ASSERT_TRUE(WaitUntil([&] { return dialog.isVisible(); }));
    auto* seeing = Child<QComboBox>(&dialog, "combo621");
    ASSERT_NE(seeing, nullptr);
    ASSERT_EQ(seeing->count(), 5);
    for (int i = 0; i < seeing->count(); ++i) {
        // The grade chosen with the keyboard, as the closed list then shows it.
        GiveFocus(seeing);
        QTest::keyClick(seeing, Qt::Key_Home);
        for (int step = 0; step < i; ++step)
            QTest::keyClick(seeing, Qt::Key_Down);
        ASSERT_EQ(seeing->currentIndex(), i);
        QStyleOptionComboBox option;
        option.initFrom(seeing);
        option.currentText = seeing->currentText();
        const QRect field = seeing->style()->subControlRect(QStyle::CC_ComboBox, &option,
                                                            QStyle::SC_ComboBoxEditField, seeing);
        EXPECT_GE(field.width(), seeing->fontMetrics().horizontalAdvance(seeing->currentText()))
            << seeing->currentText().toStdString();
    }
}

TEST_F(ObservationEditor, ATypedNameFillsTheTypePlaceAndMagnitudeTheChartKnows) {
    LoadLog(kThree);
    // The chart knows M 13 (a globular cluster at 16h 41m 41s +36 27' 37", mag. 5.80, 62.5 degrees
    // up at azimuth 101.3); nothing else.
    std::vector<std::string> asked;
    CObservationNameSource chart(host.observer,
                                 [&asked](const std::string& name, int type, ObservedObject& found) {
                                     asked.push_back(StrFormat("%s %d", name.c_str(), type));
                                     if (name != "M 13") return false;
                                     found.type = 4;
                                     found.placed = true;
                                     found.ra = (16 + 41 / 60.0 + 41 / 3600.0) * 15 * kRadiansPerDegree;
                                     found.dec = (36 + 27 / 60.0 + 37 / 3600.0) * kRadiansPerDegree;
                                     found.altitude = 62.5 * kRadiansPerDegree;
                                     found.azimuth = 101.3 * kRadiansPerDegree;
                                     found.magnitude = 580;
                                     return true;
                                 });
    WhenModalOf<CObservationDlg>([&](CObservationDlg* d) {
        auto* name = Child<QLineEdit>(d, "edit253");
        ASSERT_TRUE(GiveFocus(name));
        // A name the chart does not know changes nothing; Tab leaves the field.
        QTest::keyClicks(name, "Nowhere 1");
        QTest::keyClick(name, Qt::Key_Tab);
        EXPECT_EQ(Child<QComboBox>(d, "combo623")->currentIndex(), -1);
        EXPECT_EQ(Text(d, "edit210"), "0");
        ASSERT_TRUE(GiveFocus(name));
        QTest::keyClick(name, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClicks(name, "M 13");
        QTest::keyClick(name, Qt::Key_Tab);
        EXPECT_EQ(Child<QComboBox>(d, "combo623")->currentText(), "Globular Cluster");
        EXPECT_EQ(Text(d, "edit210") + " " + Text(d, "edit211") + " " + Text(d, "edit212"), "16 41 41");
        EXPECT_EQ(Text(d, "edit213") + " " + Text(d, "edit214") + " " + Text(d, "edit215") + " " +
                      Text(d, "edit216"),
                  "36 27 37 North");
        EXPECT_EQ(Text(d, "edit638") + " " + Text(d, "edit639") + " " + Text(d, "edit179"), "62.5 101.3 5.8");
        // Leaving the field again without typing asks nothing more.
        ASSERT_TRUE(GiveFocus(name));
        QTest::keyClick(name, Qt::Key_Tab);
        Click(d, "button2");
    });
    EXPECT_FALSE(log.LogObservation("", -1, host.observer, 0, 0, 0, 0, 9999));
    EXPECT_EQ(asked, (std::vector<std::string>{"Nowhere 1 0", "M 13 0"}));
}
