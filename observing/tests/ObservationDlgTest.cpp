// The observation editor and the search dialog offscreen, driven by clicks and keys: the order
// and texts of the editor's checks, Cancel, "<<" and ">>", the picture, the text copy, and the
// site the search dialog hands to the editor.
#include "CommonNameChoiceDlg.h"
#include "LogUiFixture.h"
#include "ObsSearchDlg.h"
#include "ObservationDlg.h"
#include "ProgramStrings.h"
#include "UpDown.h"

#include <QApplication>
#include <QClipboard>
#include <QDateTimeEdit>
#include <QPlainTextEdit>
#include <QStyle>
#include <QStyleOptionComboBox>
#include <QStyleOptionFrame>
#include <QTimer>

#include <cstdlib>
#include <ctime>
#include <functional>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

namespace {

using ObservationEditor = LogWindowsFixture;

constexpr double kRadiansPerDegree = 3.14159265358979323846 / 180.0;

// Clicks OK; when the editor is still open after that (it refused), Cancel, so that a failing
// test ends instead of waiting on an open dialog. A list the editor opens over itself for filling
// while it refuses is closed again at once, for the same reason.
void ConfirmOrGiveUp(QDialog* dialog) {
    QTimer closer;
    QObject::connect(&closer, &QTimer::timeout, [dialog] {
        auto* other = qobject_cast<QDialog*>(QApplication::activeModalWidget());
        if (other && other != dialog) other->reject();
    });
    closer.start(5);
    QTest::mouseClick(dialog->findChild<QPushButton*>("button1"), Qt::LeftButton);
    closer.stop();
    if (dialog->isVisible()) dialog->reject();
}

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

TEST_F(ObservationEditor, ADeletedBarlowIsShownAsNoneAndKept) {
    LoadLog(kThree);
    // Another Barlow lens stays in the log; the observation still refers to the deleted one.
    ASSERT_TRUE(log.AddBarlow("Barlow 3x", 0, 3, ""));
    ASSERT_TRUE(log.DeleteBarlow(0));
    std::string shown;
    WhenModalOf<CObservationDlg>([&](CObservationDlg* d) {
        shown = Child<QComboBox>(d, "combo618")->currentText().toStdString();
        ConfirmOrGiveUp(d);
    });
    bool changed = false;
    int newIndex = -1;
    log.EditObservation(0, false, false, changed, newIndex);
    EXPECT_EQ(shown, "None");
    EXPECT_EQ(messages.Count(), 0u) << (messages.Count() ? messages.Texts()[0] : "");
    EXPECT_TRUE(changed);
    ObservationRecord stored;
    ASSERT_TRUE(log.GetObservationAt(0, stored));
    EXPECT_EQ(stored.barlow, 0);  // still the deleted lens's id, not the 3x that took its place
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

// A name that finds nothing, typed after one that filled in its object, logs no other object: the
// type, place and magnitude filled in for R Lep go back to none (an altitude typed by hand stays),
// and OK asks, as the target list's Add does, whether to log the name all the same. No keeps the
// editor open on the name; Yes logs it with what the user gave. So after a name that begins the
// common names of several objects whose choice is cancelled.
TEST_F(ObservationEditor, ANameThatFindsNothingLogsNoOtherObject) {
    AddStringTable(ProgramStringTable());
    LoadLog(kThree);
    // The chart knows R Lep (a star at 5h 00m 52s -14 45' 56", mag. 8.08) and two common names
    // that begin with "Whirlpool"; nothing else.
    CObservationNameSource chart(host.observer, [](const std::string& name, int, ObservedObject& found) {
        if (name == "Whirlpool") {
            found.choices = {{"Whirlpool Galaxy", "NGC 5194"}, {"Whirlpool Nebula", "NGC 5195"}};
            return false;
        }
        if (name != "R Lep") return false;
        found.name = "R Lep";
        found.type = 8;
        found.placed = true;
        found.ra = (5 + 0 / 60.0 + 52 / 3600.0) * 15 * kRadiansPerDegree;
        found.dec = -(14 + 45 / 60.0 + 56 / 3600.0) * kRadiansPerDegree;
        found.altitude = 20.4 * kRadiansPerDegree;
        found.azimuth = 150.2 * kRadiansPerDegree;
        found.magnitude = 808;
        return true;
    });
    const auto object = [](QWidget* d) {
        return (Child<QComboBox>(d, "combo623")->currentText() + " | " + Text(d, "edit210") + " " +
                Text(d, "edit211") + " " + Text(d, "edit212") + " | " + Text(d, "edit213") + " " +
                Text(d, "edit214") + " " + Text(d, "edit215") + " " + Text(d, "edit216") + " | " +
                Text(d, "edit638") + " " + Text(d, "edit639") + " " + Text(d, "edit179"))
            .toStdString();
    };
    const auto typeName = [](QWidget* d, const QString& typed) {
        auto* name = Child<QLineEdit>(d, "edit253");
        ASSERT_TRUE(GiveFocus(name));
        QTest::keyClick(name, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClicks(name, typed);
        QTest::keyClick(name, Qt::Key_Tab);
    };
    struct Case {
        const char* typed;
        bool cancelsAChoice;
    } const cases[] = {{"Zorblax", false}, {"Whirlpool", true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        const std::string question = std::string("The object \"") + c.typed +
                                     "\" could not be found\nin the program's catalogs.\nLog it anyway?";
        const int before = log.GetObservationCount();
        bool done = false;
        WhenModalOf<CObservationDlg>([&](CObservationDlg* d) {
            typeName(d, "R Lep");
            ASSERT_EQ(object(d), "Star | 5 0 52 | 14 45 56 South | 20.4 150.2 8.08");
            Type(d, "edit638", "31.5");  // by hand
            bool cancelled = false;
            if (c.cancelsAChoice)
                WhenModalOf<CCommonNameChoiceDlg>([&cancelled](CCommonNameChoiceDlg* choice) {
                    choice->reject();
                    cancelled = true;
                });
            typeName(d, c.typed);
            EXPECT_EQ(cancelled, c.cancelsAChoice);
            EXPECT_EQ(object(d), " | 0 0 0 | 0 0 0 North | 31.5 0 99.99");

            // No: the editor stays open on the name.
            messages.Clear();
            messages.Answer(MsgAnswer::No);
            Click(d, "button1");
            ASSERT_EQ(messages.Count(), 1u);
            EXPECT_EQ(messages.Texts()[0], question);
            EXPECT_EQ(messages.Messages()[0].icon, MsgIcon::Question);
            ASSERT_TRUE(d->isVisible());
            EXPECT_EQ(d->focusWidget(), Child<QLineEdit>(d, "edit253"));

            // Yes: the fields are checked on, and the name is not asked about again.
            messages.Clear();
            messages.Answer(MsgAnswer::Yes);
            Click(d, "button1");
            EXPECT_EQ(messages.Texts(),
                      (std::vector<std::string>{question, "Please select an object type."}));
            Choose(d, "combo623", Child<QComboBox>(d, "combo623")->findData(kObjectUnknown));
            Choose(d, "combo616", 0);
            messages.Clear();
            ConfirmOrGiveUp(d);
            EXPECT_EQ(messages.Count(), 0u) << (messages.Count() ? messages.Texts()[0] : "");
            done = true;
        });
        EXPECT_TRUE(log.LogObservation("", -1, host.observer, 0, 0, 0, 0, 9999));
        ASSERT_TRUE(done);
        ASSERT_EQ(log.GetObservationCount(), before + 1);
        ObservationRecord stored;
        int at = 0;
        while (at < log.GetObservationCount() && log.GetObservationAt(at, stored) &&
               std::string(stored.name) != c.typed)
            ++at;
        ASSERT_STREQ(stored.name, c.typed);
        EXPECT_EQ(stored.type, kObjectUnknown);
        EXPECT_EQ(stored.ra, 0);
        EXPECT_EQ(stored.dec, 0);
        EXPECT_EQ(stored.magnitude, 9999);
        EXPECT_EQ(stored.altitude, 315);
        EXPECT_EQ(stored.azimuth, 0);
        ASSERT_TRUE(log.DeleteObservation(at));
    }
}

// ---- Observations as the import from the older database leaves them ----
//
// The import copies the old table's refs as they stood (0 or an id without a row for "no Barlow
// lens") and its texts whole, however long. Opening such an observation and pressing OK must write
// the log back byte for byte; only what the user changed may differ.

namespace {

// "Jürgen Müller" in Windows-1252: longer than the 8 characters the observer field takes typed.
const std::string kLongObserver =
    "J\xFC"
    "rgen M\xFC"
    "ller";

// The old program's observation of M 57: every field set, the magnification stored (so that the
// editor does not compute it from the equipment), made with the log's first site and equipment.
FixtureObservation ImportedObservation() {
    FixtureObservation o("M 57", 5, FixtureJulianDate(2023, 8, 12, 22.75), 0, 0, 0, 0, "JM",
                         "Ring clearly seen\r\ncentral star not", "Clear, calm");
    o.ra = 18 * 3600 + 53 * 60 + 35;
    o.dec = 33 * 3600 + 1 * 60 + 45;
    o.magnitude = 880;
    o.altitude = 612;
    o.azimuth = 2705;
    o.duration = 20;
    o.seeing = 2;
    o.magnification = 120;
    o.fieldOfView = 26;
    o.aids = "OIII filter";
    return o;
}

// The window log's equipment and sites with one observation, its refs as given.
LogFixture ImportedLog(const FixtureObservation& o) {
    LogFixture f = WindowLogFixture({});
    f.observations = {o};
    return f;
}

// The 106 bytes of the first observation in a file written in the layout of f (the tables before
// the observations hold as many records as f has).
std::vector<uint8_t> FirstObservationBytes(const std::vector<uint8_t>& file, const LogFixture& f) {
    size_t at = 11 + 4;  // magic, version
    for (const auto* list : {&f.manufacturers, &f.instrumentTypes, &f.mountTypes, &f.eyepieceTypes})
        at += 4 + 8 * list->size() + 4;
    at += 4 + 32 * f.eyepieces.size() + 4;
    at += 4 + 20 * f.barlows.size() + 4;
    at += 4 + 32 * f.instruments.size() + 4;
    at += 4 + 32 * f.sites.size() + 4;
    at += 4;  // the observations' count
    if (file.size() < at + kObservationRecordSize) return {};
    return std::vector<uint8_t>(file.begin() + static_cast<std::ptrdiff_t>(at),
                                file.begin() + static_cast<std::ptrdiff_t>(at + kObservationRecordSize));
}

// Sets the process's local time zone (a POSIX rule, so no zone database is needed) while alive.
class ScopedTimeZone {
public:
    explicit ScopedTimeZone(const char* rule) {
        if (const char* old = std::getenv("TZ")) m_Old = old;
        setenv("TZ", rule, 1);
        tzset();
    }
    ~ScopedTimeZone() {
        if (m_Old)
            setenv("TZ", m_Old->c_str(), 1);
        else
            unsetenv("TZ");
        tzset();
    }
    ScopedTimeZone(const ScopedTimeZone&) = delete;
    ScopedTimeZone& operator=(const ScopedTimeZone&) = delete;

private:
    std::optional<std::string> m_Old;
};

// The United Kingdom's clocks: GMT, and BST from 01:00 on the last Sunday of March, so that
// 01:00 to 02:00 of 31 March 2024 does not exist as a local time.
constexpr const char* kUkClocks = "GMT0BST,M3.5.0/1,M10.5.0";

}  // namespace

TEST_F(ObservationEditor, AnImportedObservationWithoutBarlowIsStoredAsItWas) {
    FixtureObservation o = ImportedObservation();
    o.barlow = 0;  // the old table's 0: the old log had no Barlow lens at all
    o.observer = kLongObserver;
    LogFixture f = ImportedLog(o);
    f.barlows.clear();
    f.Load(log, "imported");
    const std::vector<uint8_t> original = f.Bytes();
    const std::vector<uint8_t> originalRecord = FirstObservationBytes(original, f);
    ASSERT_EQ(originalRecord.size(), kObservationRecordSize);
    ASSERT_EQ(std::string(originalRecord.begin() + 4, originalRecord.begin() + 8), "M 57");

    // Opened and confirmed with nothing changed: the file is written back as it was.
    QString barlowShown, observerShown;
    int observerRoom = 0, observerWidth = 0;
    WhenModalOf<CObservationDlg>([&](CObservationDlg* d) {
        barlowShown = Child<QComboBox>(d, "combo618")->currentText();
        observerShown = Text(d, "edit717");
        // The field is wide enough to show the name at once (a line edit keeps 2 pixels free
        // beside its text on either side).
        auto* observer = Child<QLineEdit>(d, "edit717");
        QStyleOptionFrame option;
        option.initFrom(observer);
        option.lineWidth = observer->style()->pixelMetric(QStyle::PM_DefaultFrameWidth, &option, observer);
        observerRoom =
            observer->style()->subElementRect(QStyle::SE_LineEditContents, &option, observer).width() - 4;
        observerWidth = observer->fontMetrics().horizontalAdvance(observer->text());
        ConfirmOrGiveUp(d);
    });
    bool changed = false;
    int newIndex = -1;
    log.EditObservation(0, false, false, changed, newIndex);
    EXPECT_EQ(barlowShown.toStdString(), "None");
    EXPECT_EQ(observerShown.toStdString(), "J\u00fcrgen M\u00fcller");
    EXPECT_GE(observerRoom, observerWidth);
    EXPECT_EQ(messages.Count(), 0u) << (messages.Count() ? messages.Texts()[0] : "");
    EXPECT_TRUE(changed);
    ASSERT_TRUE(log.Save());
    EXPECT_TRUE(ReadFileBytes(log.GetPath()) == original) << "the log changed on OK alone";

    // The weather typed anew: the record differs in its weather text's id and nowhere else.
    constexpr size_t kWeatherAt = 70, kWeatherEnd = 74;
    WhenModalOf<CObservationDlg>([&](CObservationDlg* d) {
        Type(d, "edit619", "Hazy later");
        ConfirmOrGiveUp(d);
    });
    log.EditObservation(0, false, false, changed, newIndex);
    EXPECT_EQ(messages.Count(), 0u) << (messages.Count() ? messages.Texts()[0] : "");
    ASSERT_TRUE(log.Save());
    const std::vector<uint8_t> record = FirstObservationBytes(ReadFileBytes(log.GetPath()), f);
    ASSERT_EQ(record.size(), kObservationRecordSize);
    for (size_t i = 0; i < kObservationRecordSize; ++i) {
        if (i >= kWeatherAt && i < kWeatherEnd) continue;
        EXPECT_EQ(record[i], originalRecord[i]) << "byte " << i;
    }
    ObservationRecord stored;
    ASSERT_TRUE(log.GetObservationAt(0, stored));
    EXPECT_EQ(log.GetText(stored.weather), "Hazy later");
    EXPECT_EQ(log.GetText(stored.observer), kLongObserver);
    EXPECT_EQ(stored.barlow, 0);
}

TEST_F(ObservationEditor, ChoosingALensReplacesNoneAndNoneIsNotOfferedAgain) {
    FixtureObservation o = ImportedObservation();
    o.barlow = 5;  // an id without a row in the Barlow table
    ImportedLog(o).Load(log, "imported");
    WhenModalOf<CObservationDlg>([&](CObservationDlg* d) {
        auto* barlow = Child<QComboBox>(d, "combo618");
        EXPECT_EQ(barlow->count(), 2);
        EXPECT_EQ(barlow->currentText(), "None");
        if (barlow->count() == 2) {
            Choose(d, "combo618", 1);
            EXPECT_EQ(barlow->currentText(), "Barlow 2x");
        }
        ConfirmOrGiveUp(d);
    });
    bool changed = false;
    int newIndex = -1;
    log.EditObservation(0, false, false, changed, newIndex);
    ObservationRecord stored;
    ASSERT_TRUE(log.GetObservationAt(0, stored));
    EXPECT_EQ(stored.barlow, 0);

    int offered = -1;
    WhenModalOf<CObservationDlg>([&](CObservationDlg* d) {
        offered = Child<QComboBox>(d, "combo618")->count();
        Click(d, "button2");
    });
    log.EditObservation(0, false, false, changed, newIndex);
    EXPECT_EQ(offered, 1);
}

// One stored field the editor cannot show as a choice or whole, and how it looks in the editor.
struct KeptFieldCase {
    const char* label;
    std::function<void(LogFixture&, FixtureObservation&)> make;
    std::function<void(CObservationDlg*)> check;
    const char* timeZone = nullptr;  // the computer's clock rule while the editor is open
};

void PrintTo(const KeptFieldCase& c, std::ostream* os) {
    *os << c.label;
}

class StoredObservationKept : public LogWindowsFixture,
                              public ::testing::WithParamInterface<KeptFieldCase> {};

TEST_P(StoredObservationKept, OkWithNothingChangedWritesTheLogBackAsItWas) {
    const KeptFieldCase& c = GetParam();
    FixtureObservation o = ImportedObservation();
    LogFixture f = ImportedLog(o);
    c.make(f, f.observations[0]);
    f.Load(log, "kept");
    const std::vector<uint8_t> original = f.Bytes();

    std::optional<ScopedTimeZone> zone;
    if (c.timeZone) zone.emplace(c.timeZone);
    bool shown = false;
    WhenModalOf<CObservationDlg>([&](CObservationDlg* d) {
        shown = true;
        c.check(d);
        ConfirmOrGiveUp(d);
    });
    bool changed = false;
    int newIndex = -1;
    log.EditObservation(0, false, false, changed, newIndex);
    zone.reset();
    EXPECT_TRUE(shown);
    EXPECT_EQ(messages.Count(), 0u) << (messages.Count() ? messages.Texts()[0] : "");
    EXPECT_TRUE(changed);
    ASSERT_TRUE(log.Save());
    const std::vector<uint8_t> written = ReadFileBytes(log.GetPath());
    const std::vector<uint8_t> record = FirstObservationBytes(written, f);
    const std::vector<uint8_t> originalRecord = FirstObservationBytes(original, f);
    ASSERT_EQ(originalRecord.size(), kObservationRecordSize);
    EXPECT_EQ(record.size(), kObservationRecordSize);
    for (size_t i = 0; i < record.size() && i < originalRecord.size(); ++i)
        EXPECT_EQ(record[i], originalRecord[i]) << "record byte " << i;
    EXPECT_EQ(written.size(), original.size());
    EXPECT_TRUE(written == original) << "the log changed on OK alone";
}

namespace {

std::string ComboText(CObservationDlg* d, const char* name) {
    auto* combo = LogWindowsFixture::Child<QComboBox>(d, name);
    return combo ? combo->currentText().toStdString() : std::string();
}

// A text of n characters made of a phrase repeated.
std::string Repeated(const std::string& phrase, size_t n) {
    std::string text;
    while (text.size() < n)
        text += phrase;
    text.resize(n);
    return text;
}

}  // namespace

INSTANTIATE_TEST_SUITE_P(
    ImportedFields, StoredObservationKept,
    ::testing::Values(
        KeptFieldCase{"SiteWithoutRecord", [](LogFixture&, FixtureObservation& o) { o.site = 7; },
                      [](CObservationDlg* d) { EXPECT_EQ(ComboText(d, "combo616"), "None"); }},
        KeptFieldCase{"NoInstrument", [](LogFixture&, FixtureObservation& o) { o.instrument = -1; },
                      [](CObservationDlg* d) { EXPECT_EQ(ComboText(d, "combo612"), "None"); }},
        KeptFieldCase{"EyepieceTableEmpty", [](LogFixture& f, FixtureObservation&) { f.eyepieces.clear(); },
                      [](CObservationDlg* d) { EXPECT_EQ(ComboText(d, "combo617"), "None"); }},
        KeptFieldCase{"NoBarlow", [](LogFixture&, FixtureObservation& o) { o.barlow = -1; },
                      [](CObservationDlg* d) { EXPECT_EQ(ComboText(d, "combo618"), "None"); }},
        KeptFieldCase{"ObserverLongerThanTheField",
                      [](LogFixture&, FixtureObservation& o) {
                          o.observer =
                              "Dr. J\xFC"
                              "rgen M\xFC"
                              "ller-L\xFC"
                              "denscheid";
                      },
                      [](CObservationDlg* d) {
                          EXPECT_EQ(LogWindowsFixture::Text(d, "edit717").toStdString(),
                                    "Dr. J\u00fcrgen M\u00fcller-L\u00fcdenscheid");
                      }},
        // Old memo columns hold more than the editor lets one type.
        KeptFieldCase{"TextsLongerThanTheirFields",
                      [](LogFixture&, FixtureObservation& o) {
                          o.weather = Repeated("Clear, transparency good; ", 300);
                          o.aids = Repeated("UHC and OIII filters; ", 300);
                          o.notes = Repeated("Ring clearly seen.\r\n", 70000);
                          o.image = "/home/observer/" + Repeated("pictures/", 280) + "m57.jpg";
                      },
                      [](CObservationDlg* d) {
                          EXPECT_EQ(LogWindowsFixture::Text(d, "edit619").size(), 300);
                          EXPECT_EQ(LogWindowsFixture::Text(d, "edit624").size(), 300);
                          // The picture's path too, shown whole and confirmed as it is.
                          WhenModalOf<CObsImageDlg>([](CObsImageDlg* picture) {
                              EXPECT_EQ(picture->PathEdit()->text().size(), 15 + 280 + 7);
                              LogWindowsFixture::Click(picture, "button1");
                          });
                          LogWindowsFixture::Click(d, "button431");
                      }},
        // Lines broken by a lone LF or CR and a no-break space, as other programs write them.
        KeptFieldCase{
            "NotesWrittenElsewhere",
            [](LogFixture&, FixtureObservation& o) { o.notes = "Ring\nfaint\rcentral star 15\xA0mag"; },
            [](CObservationDlg*) {}},
        // A magnification not worked out from the equipment, typed as 142.3: shown as typed, not
        // as the float it is stored in (142.300003051758).
        KeptFieldCase{"MagnificationTypedByHand",
                      [](LogFixture&, FixtureObservation& o) { o.magnification = 142.3f; },
                      [](CObservationDlg* d) {
                          EXPECT_EQ(LogWindowsFixture::Text(d, "edit250").toStdString(), "142.3");
                      }},
        KeptFieldCase{"SeeingOutsideTheScale", [](LogFixture&, FixtureObservation& o) { o.seeing = 9; },
                      [](CObservationDlg* d) { EXPECT_EQ(ComboText(d, "combo621"), ""); }},
        // Observed at 01:30 on the night the computer's clock skips from 01:00 to 02:00.
        KeptFieldCase{"TimeTheComputersClockSkips",
                      [](LogFixture&, FixtureObservation& o) { o.jd = FixtureJulianDate(2024, 3, 31, 1.5); },
                      [](CObservationDlg* d) {
                          auto* time = LogWindowsFixture::Child<QDateTimeEdit>(d, "date178");
                          EXPECT_EQ(time->text().toStdString(), "31 Mar 2024  01:30");
                      },
                      kUkClocks},
        // A row of the old table without a time is imported with Julian date 0 (4713 BC), before
        // the first date the editor shows.
        KeptFieldCase{"NoTime", [](LogFixture&, FixtureObservation& o) { o.jd = 0; },
                      [](CObservationDlg*) {}}),
    [](const ::testing::TestParamInfo<KeptFieldCase>& info) { return std::string(info.param.label); });
