// The Moon phases dialog: where it opens, stepping, Set on a month (before 2000 and before the
// era), the year check, the month and era spins, the copy to the clipboard, and a modal run.

#include <gtest/gtest.h>

#include <QApplication>
#include <QClipboard>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include "MessageRecorder.h"
#include "MoonPhaseDlg.h"
#include "MoonPhases.h"
#include "ObserverDoc.h"
#include "QtTestWaits.h"
#include "UpDown.h"

namespace {

template <class T>
T* Control(QWidget* dialog, int id) {
    T* control = dialog->findChild<T*>(QStringLiteral("ctl%1").arg(id));
    EXPECT_NE(control, nullptr) << "control " << id;
    return control;
}

QString LabelText(QWidget* dialog, int id) {
    QLabel* label = Control<QLabel>(dialog, id);
    return label ? label->text() : QString();
}

void Click(QWidget* dialog, int id) {
    Control<QPushButton>(dialog, id)->click();
}

class MoonPhaseDialog : public ::testing::Test {
protected:
    void SetUp() override {
        doc.SetTimeDifference(0);
        doc.SetDST(0);
        doc.SetTime(0, 0, 12, 15, 3, 2024);  // 2024 March 15, 12h UT
        dlg.m_pObserver = &doc;
        dlg.OnInitDialog();
    }
    // The lunation a month's Set shows: the first whose last quarter is not before day 0.
    static int LunationOfMonth(int year, int month) {
        const double jd = CObserverDoc::JulianDate(year, month, 0);
        return FirstLunationEndingAfter(LunationNumber(jd), jd);
    }
    CObserverDoc doc;
    CMoonPhaseDlg dlg;
    CMessageRecorder messages;
};

// It opens on the first lunation whose last quarter is not yet past: on 2024 March 15 that is
// the lunation of the new moon of March 10 (last quarter April 2).
TEST_F(MoonPhaseDialog, OpensOnTheLunationNotYetEnded) {
    EXPECT_EQ(Control<QLineEdit>(&dlg, IDC_PHASE_MONTH)->text(), "Mar");
    EXPECT_EQ(Control<QLineEdit>(&dlg, IDC_PHASE_YEAR)->text(), "2024");
    EXPECT_EQ(Control<QLineEdit>(&dlg, IDC_PHASE_ERA)->text(), "AD");
    const double jde = doc.JulianDateTDT();
    EXPECT_LT(dlg.m_PhaseTimes[kNewMoon], jde);
    EXPECT_GE(dlg.m_PhaseTimes[kLastQuarter], jde);
    double previous[4];
    LunationPhases(dlg.m_Lunation - 1, previous);
    EXPECT_LT(previous[kLastQuarter], jde);
    EXPECT_TRUE(LabelText(&dlg, IDC_PHASE_NEW).endsWith("10-Mar-2024"))
        << LabelText(&dlg, IDC_PHASE_NEW).toStdString();
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(dlg.m_PhaseText[i].toStdString(), FormatMoonPhaseTime(dlg.m_PhaseTimes[i], doc));
    EXPECT_EQ(LabelText(&dlg, IDC_PHASE_FULL), dlg.m_PhaseText[kFullMoon]);
}

TEST_F(MoonPhaseDialog, PreviousAndNextStepByOneLunation) {
    const int k = dlg.m_Lunation;
    const QString newMoon = LabelText(&dlg, IDC_PHASE_NEW);
    Click(&dlg, IDC_PHASE_NEXT);
    EXPECT_EQ(dlg.m_Lunation, k + 1);
    EXPECT_NE(LabelText(&dlg, IDC_PHASE_NEW), newMoon);
    Click(&dlg, IDC_PHASE_PREVIOUS);
    Click(&dlg, IDC_PHASE_PREVIOUS);
    EXPECT_EQ(dlg.m_Lunation, k - 1);
}

// Set on 1977 February opens lunation -284 (last quarter February 10), the lunation of Meeus's
// example 49.a (-283, new moon 1977 February 18) following it; 10 BC is entered as 10 with the
// era BC and shows its years so.
TEST_F(MoonPhaseDialog, SetShowsTheMonthsLunation) {
    CUpDown* month = Control<CUpDown>(&dlg, IDC_PHASE_MONTH_SPIN);
    CUpDown* era = Control<CUpDown>(&dlg, IDC_PHASE_ERA_SPIN);
    month->Step(-1);  // March to February, as a click on the down arrow
    Control<QLineEdit>(&dlg, IDC_PHASE_YEAR)->setText("1977");
    Click(&dlg, IDC_PHASE_SET);
    EXPECT_EQ(dlg.m_Lunation, -284);
    EXPECT_EQ(dlg.m_Lunation, LunationOfMonth(1977, 2));
    EXPECT_EQ(dlg.m_Year, 1977);
    Click(&dlg, IDC_PHASE_NEXT);
    EXPECT_NEAR(dlg.m_PhaseTimes[kNewMoon], 2443192.65118, 3e-5);

    for (int i = 0; i < 4; ++i)
        month->Step(+1);  // to June
    Control<QLineEdit>(&dlg, IDC_PHASE_YEAR)->setText("10");
    era->Step(+1);
    Click(&dlg, IDC_PHASE_SET);
    EXPECT_EQ(dlg.m_Lunation, LunationOfMonth(-9, 6));
    EXPECT_TRUE(dlg.m_PhaseText[kLastQuarter].endsWith("-10BC"))
        << dlg.m_PhaseText[kLastQuarter].toStdString();
    EXPECT_EQ(messages.Count(), 0u);
}

TEST_F(MoonPhaseDialog, YearOutsideItsRangeIsRefused) {
    const int k = dlg.m_Lunation;
    for (const char* text : {"0", "8001", "abc"}) {
        messages.Clear();
        Control<QLineEdit>(&dlg, IDC_PHASE_YEAR)->setText(text);
        Click(&dlg, IDC_PHASE_SET);
        ASSERT_EQ(messages.Count(), 1u) << text;
        EXPECT_EQ(dlg.m_Lunation, k);
    }
    messages.Clear();
    Control<QLineEdit>(&dlg, IDC_PHASE_YEAR)->setText("8000");
    Click(&dlg, IDC_PHASE_SET);
    EXPECT_EQ(messages.Count(), 0u);
    EXPECT_EQ(dlg.m_Lunation, LunationOfMonth(8000, 3));
}

TEST_F(MoonPhaseDialog, SpinsRewriteMonthAndEra) {
    Control<CUpDown>(&dlg, IDC_PHASE_MONTH_SPIN)->Step(+1);
    EXPECT_EQ(Control<QLineEdit>(&dlg, IDC_PHASE_MONTH)->text(), "Apr");
    Control<CUpDown>(&dlg, IDC_PHASE_ERA_SPIN)->Step(+1);
    EXPECT_EQ(Control<QLineEdit>(&dlg, IDC_PHASE_ERA)->text(), "BC");
    Control<CUpDown>(&dlg, IDC_PHASE_ERA_SPIN)->Step(-1);
    EXPECT_EQ(Control<QLineEdit>(&dlg, IDC_PHASE_ERA)->text(), "AD");
}

TEST_F(MoonPhaseDialog, CopyPutsTheFourTimesOnTheClipboard) {
    Click(&dlg, IDC_PHASE_COPY);
    const QString expected =
        "New Moon:      " + dlg.m_PhaseText[0] + "\r\n" + "First Quarter: " + dlg.m_PhaseText[1] + "\r\n" +
        "Full Moon:     " + dlg.m_PhaseText[2] + "\r\n" + "Last Quarter:  " + dlg.m_PhaseText[3] + "\r\n";
    EXPECT_EQ(QApplication::clipboard()->text(), expected);
}

// ---- The month, year and era from the keyboard ----

// What a person does in the month group: a click into the month field, then in each field Ctrl+A,
// the text typed over it and Up (or Down) presses, Tab to the next; then a click on Set.
struct MonthKeys {
    const char* name;
    const char* month;
    int monthSteps;
    const char* year;
    const char* era;
    int eraSteps;
    const char* shownMonth;
    const char* shownEra;
    int setYear;  // astronomical
    int setMonth;
};

void PrintTo(const MonthKeys& c, std::ostream* os) {
    *os << c.name;
}

void Press(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
    QTest::keyClick(QApplication::focusWidget(), key, modifiers);
}

// Ctrl+A, the text, then Up or Down presses, in the field that has the focus.
void TypeAndStep(const char* text, int steps) {
    Press(Qt::Key_A, Qt::ControlModifier);
    QTest::keyClicks(QApplication::focusWidget(), text);
    for (int n = 0; n < std::abs(steps); ++n)
        Press(steps > 0 ? Qt::Key_Up : Qt::Key_Down);
}

class MoonPhaseMonthKeys : public ::testing::TestWithParam<MonthKeys> {
protected:
    CMessageRecorder messages;
};

TEST_P(MoonPhaseMonthKeys, SetTakesTheFieldsAsTypedAndStepped) {
    const MonthKeys& c = GetParam();
    CObserverDoc doc;
    doc.SetTimeDifference(0);
    doc.SetDST(0);
    doc.SetTime(0, 0, 12, 15, 3, 2024);
    CMoonPhaseDlg dlg;
    dlg.m_pObserver = &doc;
    bool walked = false;
    WhenModalOf<CMoonPhaseDlg>([&](CMoonPhaseDlg* d) {
        walked = true;
        QLineEdit* month = Control<QLineEdit>(d, IDC_PHASE_MONTH);
        QTest::mouseClick(month, Qt::LeftButton);
        EXPECT_EQ(QApplication::focusWidget(), month);
        TypeAndStep(c.month, c.monthSteps);
        Press(Qt::Key_Tab);
        EXPECT_EQ(QApplication::focusWidget(), Control<QLineEdit>(d, IDC_PHASE_YEAR));
        TypeAndStep(c.year, 0);
        Press(Qt::Key_Tab);
        EXPECT_EQ(QApplication::focusWidget(), Control<QLineEdit>(d, IDC_PHASE_ERA));
        TypeAndStep(c.era, c.eraSteps);
        QTest::mouseClick(Control<QPushButton>(d, IDC_PHASE_SET), Qt::LeftButton);
        EXPECT_EQ(month->text().toStdString(), c.shownMonth);
        EXPECT_EQ(Control<QLineEdit>(d, IDC_PHASE_ERA)->text().toStdString(), c.shownEra);
        d->reject();
    });
    dlg.DoModal();
    ASSERT_TRUE(walked);
    const double jd = CObserverDoc::JulianDate(c.setYear, c.setMonth, 0);
    EXPECT_EQ(dlg.m_Lunation, FirstLunationEndingAfter(LunationNumber(jd), jd));
    EXPECT_EQ(messages.Count(), 0u);
}

INSTANTIATE_TEST_SUITE_P(
    Fields, MoonPhaseMonthKeys,
    ::testing::Values(MonthKeys{"MonthByName", "feb", 0, "1977", "", 0, "Feb", "AD", 1977, 2},
                      MonthKeys{"MonthByNumber", "11", 0, "1977", "", 0, "Nov", "AD", 1977, 11},
                      MonthKeys{"MonthByWholeWord", "september", 0, "1999", "", 0, "Sep", "AD", 1999, 9},
                      MonthKeys{"MonthByArrows", "jan", +2, "2000", "", 0, "Mar", "AD", 2000, 3},
                      MonthKeys{"EraByName", "jun", 0, "10", "bc", 0, "Jun", "BC", -9, 6},
                      MonthKeys{"EraByArrow", "Dec", -1, "10", "", +1, "Nov", "BC", -9, 11}),
    [](const auto& info) { return std::string(info.param.name); });

// A month the field cannot name is refused on Set, with the field selected for another try.
TEST(MoonPhaseMonthRefused, AMonthThatNamesNoneIsRefused) {
    CMessageRecorder messages;
    CObserverDoc doc;
    doc.SetTime(0, 0, 12, 15, 3, 2024);
    CMoonPhaseDlg dlg;
    dlg.m_pObserver = &doc;
    int opened = 0;
    WhenModalOf<CMoonPhaseDlg>([&](CMoonPhaseDlg* d) {
        opened = d->m_Lunation;
        QLineEdit* month = Control<QLineEdit>(d, IDC_PHASE_MONTH);
        QTest::mouseClick(month, Qt::LeftButton);
        TypeAndStep("Smarch", 0);
        QTest::mouseClick(Control<QPushButton>(d, IDC_PHASE_SET), Qt::LeftButton);
        EXPECT_TRUE(WaitUntil([month] { return month->hasFocus(); }));
        EXPECT_EQ(month->selectedText(), "Smarch");
        d->reject();
    });
    dlg.DoModal();
    ASSERT_EQ(messages.Count(), 1u);
    EXPECT_EQ(messages.Texts()[0], "Please enter a month: Jan to Dec, or its number from 1 to 12.");
    EXPECT_EQ(dlg.m_Lunation, opened);
}

TEST(MoonPhaseDialogModal, DoModalOpensOnTheObserversDate) {
    CObserverDoc doc;
    doc.SetTimeDifference(0);
    doc.SetTime(0, 0, 0, 1, 1, 2030);
    CMoonPhaseDlg dlg;
    dlg.m_pObserver = &doc;
    QTimer::singleShot(0, [&] {
        EXPECT_EQ(Control<QLineEdit>(&dlg, IDC_PHASE_YEAR)->text(), "2030");
        dlg.accept();
    });
    EXPECT_EQ(dlg.DoModal(), 1);
}

}  // namespace
