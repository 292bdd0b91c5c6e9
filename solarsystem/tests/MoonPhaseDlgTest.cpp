// The Moon phases dialog: where it opens, stepping, Set on a month (before 2000 and before the
// era), the year check, the month and era spins, the copy to the clipboard, and a modal run.

#include <gtest/gtest.h>

#include <QApplication>
#include <QClipboard>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>

#include "MessageRecorder.h"
#include "MoonPhaseDlg.h"
#include "MoonPhases.h"
#include "ObserverDoc.h"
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
    month->SetPosition(1);
    Control<QLineEdit>(&dlg, IDC_PHASE_YEAR)->setText("1977");
    Click(&dlg, IDC_PHASE_SET);
    EXPECT_EQ(dlg.m_Lunation, -284);
    EXPECT_EQ(dlg.m_Lunation, LunationOfMonth(1977, 2));
    EXPECT_EQ(dlg.m_Year, 1977);
    Click(&dlg, IDC_PHASE_NEXT);
    EXPECT_NEAR(dlg.m_PhaseTimes[kNewMoon], 2443192.65118, 3e-5);

    month->SetPosition(5);
    Control<QLineEdit>(&dlg, IDC_PHASE_YEAR)->setText("10");
    era->SetPosition(1);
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
