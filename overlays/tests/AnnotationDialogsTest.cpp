// The text (276), line (278), delete-annotations (341) and track (171) dialogs offscreen with real
// clicks and keys: what they take and give back, the numbers they refuse (the dialog stays open),
// the font and colour dialogs, the caption the world map gives, the delete dialog's rows and the
// track dialog's enable rules and interval in whole minutes.
#include "AnnotationDialogs.h"
#include "ChartCoreStrings.h"
#include "MapAnnotation.h"
#include "MessageRecorder.h"
#include "ObserverDoc.h"
#include "QtTestWaits.h"
#include "StringTable.h"
#include "TrackDlg.h"

#include <QCheckBox>
#include <QColorDialog>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QFontDialog>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <QTreeWidget>

#include <cmath>
#include <limits>

#include <gtest/gtest.h>

namespace {

template <class T = QWidget>
T* Child(QWidget* parent, const char* name) {
    T* w = parent->findChild<T*>(name);
    EXPECT_NE(w, nullptr) << name;
    return w;
}

void ClickOk(QDialog* dlg) {
    QTest::mouseClick(dlg->findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Ok), Qt::LeftButton);
}

// A check box or radio button clicked on its box (a wide button is not pressed at its middle).
void ClickBox(QAbstractButton* button) {
    ASSERT_NE(button, nullptr);
    QTest::mouseClick(button, Qt::LeftButton, {}, QPoint(6, button->height() / 2));
}

void Type(QWidget* parent, const char* name, const QString& text) {
    auto* edit = Child<QLineEdit>(parent, name);
    edit->selectAll();
    QTest::keyClicks(edit, text);
}

TEST(TextAnnotationDialog, TakesTheTextFontColoursAndPlace) {
    CMessageRecorder messages;
    CTextAnnotationDlg dlg(nullptr, true);
    dlg.Font.height = -16;
    dlg.Font.faceName = "DejaVu Sans";
    dlg.DpiY = 96;
    dlg.Border = 6;
    dlg.SkyColour = RGBColour(0, 0, 64);
    WhenModalOf<CTextAnnotationDlg>([&](CTextAnnotationDlg* d) {
        EXPECT_EQ(Child<QRadioButton>(d, "radio520")->text(), "Fixed RA/Dec coordinates");
        // The text is typed first.
        auto* text = Child<QPlainTextEdit>(d, "edit183");
        EXPECT_TRUE(WaitUntil([text] { return text->hasFocus(); }));
        QTest::keyClicks(text, "Horsehead");
        QTest::keyClick(text, Qt::Key_Return);
        QTest::keyClicks(text, "Nebula");
        // A border of 100 points is refused; the dialog stays open.
        Type(d, "edit526", "100");
        ClickOk(d);
        EXPECT_TRUE(d->isVisible());
        Type(d, "edit526", "12");
        ClickBox(Child<QRadioButton>(d, "radio521"));
        ClickBox(Child<QRadioButton>(d, "radio524"));
        Child<QComboBox>(d, "combo522")->setCurrentIndex(3);
        // The font dialog, scalable fonts only, over the present font; 20 points at 96 dpi.
        WhenModalOf<QFontDialog>([](QFontDialog* f) {
            EXPECT_TRUE(f->testOption(QFontDialog::ScalableFonts));
            QFont font("DejaVu Serif");
            font.setPointSize(20);
            font.setBold(true);
            f->setCurrentFont(font);
            f->accept();
        });
        QTest::mouseClick(Child<QPushButton>(d, "button514"), Qt::LeftButton);
        // The background colour on the screen.
        WhenModalOf<QColorDialog>([](QColorDialog* c) {
            EXPECT_EQ(c->currentColor(), QColor(0, 0, 255)) << "it opens on the present colour";
            c->setCurrentColor(QColor(10, 20, 30));
            c->accept();
        });
        QTest::mouseClick(Child<QPushButton>(d, "button525"), Qt::LeftButton);
        EXPECT_EQ(Child<QLabel>(d, "static519")->palette().color(QPalette::Window), QColor(10, 20, 30));
        EXPECT_EQ(Child<QLabel>(d, "static515")->palette().color(QPalette::Window), QColor(0, 0, 64))
            << "the screen colour on the sky";
        ClickOk(d);
    });
    ASSERT_EQ(dlg.exec(), QDialog::Accepted);
    EXPECT_EQ(messages.Texts(), (std::vector<std::string>{"Please enter an integer between 0 and 99."}));
    EXPECT_EQ(dlg.Text, "Horsehead\r\nNebula");
    EXPECT_EQ(dlg.Border, 12);
    EXPECT_EQ(dlg.DevicePosition, 1);
    EXPECT_EQ(dlg.Background, 1);
    EXPECT_EQ(dlg.Anchor, 3);
    EXPECT_EQ(dlg.Font.faceName, "DejaVu Serif");
    EXPECT_EQ(dlg.Font.height, -27);  // the character height of 20 points at 96 dpi
    EXPECT_GE(dlg.Font.weight, 600);
    EXPECT_EQ(dlg.BackScreen, static_cast<int32_t>(RGBColour(10, 20, 30)));

    // The world map's dialog names its own coordinates.
    CTextAnnotationDlg world(nullptr, false);
    EXPECT_EQ(Child<QRadioButton>(&world, "radio520")->text(), "Fixed long/lat coordinates");
}

TEST(LineAnnotationDialog, ThicknessArrowsAndColours) {
    CMessageRecorder messages;
    CLineAnnotationDlg dlg(nullptr);
    dlg.Thickness = 4;
    dlg.Arrow = 1;
    WhenModalOf<CLineAnnotationDlg>([&](CLineAnnotationDlg* d) {
        EXPECT_TRUE(Child<QRadioButton>(d, "radio531")->isChecked());
        EXPECT_EQ(Child<QLineEdit>(d, "edit529")->text(), "4");
        Type(d, "edit529", "1000");
        ClickOk(d);
        EXPECT_TRUE(d->isVisible());
        Type(d, "edit529", "999");
        ClickBox(Child<QRadioButton>(d, "radio532"));
        WhenModalOf<QColorDialog>([](QColorDialog* c) {
            c->setCurrentColor(QColor(255, 128, 0));
            c->accept();
        });
        QTest::mouseClick(Child<QPushButton>(d, "button518"), Qt::LeftButton);
        EXPECT_EQ(Child<QLabel>(d, "static517")->palette().color(QPalette::Window), QColor(Qt::white));
        ClickOk(d);
    });
    ASSERT_EQ(dlg.exec(), QDialog::Accepted);
    EXPECT_EQ(messages.Texts(), (std::vector<std::string>{"Please enter an integer between 0 and 999."}));
    EXPECT_EQ(dlg.Thickness, 999);
    EXPECT_EQ(dlg.Arrow, 2);
    EXPECT_EQ(dlg.Printer, static_cast<int32_t>(RGBColour(255, 128, 0)));
}

TEST(DeleteAnnotationsDialog, RowsDescribeEachMark) {
    AddStringTable(ChartCoreStringTable());
    auto mark = [](int kind, double raDeg, double decDeg, double s1, double s2) {
        MapAnnotation a;
        a.Kind = static_cast<int16_t>(kind);
        a.RA = raDeg * 3.14159265358979323846 / 180;
        a.Dec = decDeg * 3.14159265358979323846 / 180;
        a.Sizes[0] = s1;
        a.Sizes[1] = s2;
        return a;
    };
    MapAnnotation text = mark(kAnnotText, 83.8, -5.4, 0, 0);
    text.Text = "Trapezium\r\ncluster \x96 M42";
    const std::vector<MapAnnotation> marks = {
        mark(kAnnotEyepiece, 83.8, 1.0, 65.0 / 60, 0),  // Orion; 65 minutes
        mark(kAnnotFinder, 10.7, 41.3, 125, 0),         // Andromeda; already in minutes
        mark(kAnnotFrame, 201.4, -43.0, 1.0, 0.5),      // Centaurus
        mark(kAnnotTelRad, 279.2, 38.8, 0, 0),          // Lyra
        text,
        mark(kAnnotLine, std::numeric_limits<double>::quiet_NaN(), 0, 0, 0),  // outside every constellation
        mark(9, 0, 0, 0, 0),
    };
    const struct {
        const char *type, *con, *size, *info;
    } rows[] = {
        {"Eyepiece", "Ori", "1\u00b05'", ""},
        {"Finder", "And", "2\u00b05'", ""},
        {"Frame", "Cen", "1\u00b00'x0\u00b030'", ""},
        {"TelRad", "Lyr", "n/a", ""},
        {"Text", "Ori", "n/a", "Trapezium cluster \u2013 M42"},
        {"Line", "", "n/a", ""},
        {"", "Psc", "", ""},
    };
    CDeleteAnnotationsDlg dlg(nullptr, marks);
    QTreeWidget* list = dlg.List();
    ASSERT_EQ(list->topLevelItemCount(), 7);
    EXPECT_EQ(list->headerItem()->text(1), "Con");
    for (int i = 0; i < 7; ++i) {
        SCOPED_TRACE(i);
        QTreeWidgetItem* item = list->topLevelItem(i);
        EXPECT_EQ(item->text(0).toStdString(), rows[i].type);
        EXPECT_EQ(item->text(1).toStdString(), rows[i].con);
        EXPECT_EQ(item->text(2).toStdString(), rows[i].size);
        EXPECT_EQ(item->text(3).toStdString(), rows[i].info);
        EXPECT_EQ(item->checkState(0), Qt::Unchecked);
    }
    // Each column is as wide as its sample text.
    EXPECT_GE(list->columnWidth(0), list->fontMetrics().horizontalAdvance("EyepieceXXXXXX"));
    ClearStringTables();
}

// ---- Track dialog ----

class TrackDialog : public ::testing::Test {
protected:
    void SetUp() override { observer.SetTime(0, 37, 21, 5, 6, 2026); }
    CObserverDoc observer;
    CMessageRecorder messages;
};

TEST_F(TrackDialog, FormatChecksFollowDateAndTime) {
    CTrackDlg dlg(observer, false);
    dlg.LabelFormatDate = 0;
    dlg.LabelFormatTime = 0;
    WhenModalOf<CTrackDlg>([&](CTrackDlg* d) {
        auto* date = Child<QCheckBox>(d, "check908");
        auto* time = Child<QCheckBox>(d, "check911");
        auto enabled = [d] {
            return std::vector<bool>{Child<QCheckBox>(d, "check910")->isEnabled(),
                                     Child<QCheckBox>(d, "check907")->isEnabled(),
                                     Child<QCheckBox>(d, "check909")->isEnabled()};
        };
        EXPECT_EQ(enabled(), (std::vector<bool>{false, false, false}));
        ClickBox(time);
        EXPECT_EQ(enabled(), (std::vector<bool>{false, false, false}));
        ClickBox(date);
        EXPECT_EQ(enabled(), (std::vector<bool>{true, true, true}));
        ClickBox(time);
        EXPECT_EQ(enabled(), (std::vector<bool>{true, false, false}));
        ClickOk(d);
    });
    ASSERT_EQ(dlg.exec(), QDialog::Accepted);
    EXPECT_EQ(dlg.LabelFormatDate, 1);
    EXPECT_EQ(dlg.LabelFormatTime, 0);
}

TEST_F(TrackDialog, IntervalInWholeMinutesStartTimeAndPoints) {
    CTrackDlg dlg(observer, true);
    dlg.Interval = 1.5 + 1.0 / 1440 * 0.4;  // shown in whole minutes: 1 d 12 h 0 m
    dlg.LabelMag = 1;
    dlg.Points = 31;
    WhenModalOf<CTrackDlg>([&](CTrackDlg* d) {
        EXPECT_EQ(Child<QLineEdit>(d, "edit132")->text(), "1");
        EXPECT_EQ(Child<QLineEdit>(d, "edit128")->text(), "12");
        EXPECT_EQ(Child<QLineEdit>(d, "edit129")->text(), "0");
        // Without magnitudes the magnitude label is off and cannot be chosen.
        EXPECT_FALSE(Child<QCheckBox>(d, "check913")->isEnabled());
        EXPECT_FALSE(Child<QCheckBox>(d, "check913")->isChecked());
        // The number of positions has the focus with its text selected.
        auto* points = Child<QLineEdit>(d, "edit184");
        EXPECT_TRUE(WaitUntil([points] { return points->hasFocus(); }));
        EXPECT_EQ(points->selectedText(), "31");
        QTest::keyClicks(points, "0");
        ClickOk(d);
        EXPECT_TRUE(d->isVisible());
        Type(d, "edit184", "120");
        Type(d, "edit132", "0");
        Type(d, "edit128", "6");
        Type(d, "edit129", "30");
        QTest::mouseClick(Child<QPushButton>(d, "button905"), Qt::LeftButton);
        EXPECT_EQ(Child<QLineEdit>(d, "edit130")->text(), "21");
        EXPECT_EQ(Child<QLineEdit>(d, "edit131")->text(), "37");
        ClickBox(Child<QRadioButton>(d, "radio727"));
        ClickOk(d);
    });
    ASSERT_EQ(dlg.exec(), QDialog::Accepted);
    EXPECT_EQ(messages.Texts(), (std::vector<std::string>{"Please enter an integer between 1 and 9999."}));
    EXPECT_EQ(dlg.Points, 120);
    EXPECT_DOUBLE_EQ(dlg.Interval, 390.0 / 1440);
    EXPECT_EQ(dlg.StartTime, 21 * 60 + 37);
    EXPECT_EQ(dlg.TrackType, 1);
    EXPECT_EQ(dlg.LabelMag, 0);
}

}  // namespace
