// The options dialogs in the running program: what each shows, what it refuses, the keys it
// writes and what the program does with them; the picture saving with the formats the picture
// library writes and the question before a picture is replaced; the window title; a settings
// file that cannot be written.
#include "AppFixture.h"
#include "CommandIds.h"
#include "DailyEventsOptionsDlg.h"
#include "GeneralOptionsDlg.h"
#include "MapChildFrame.h"
#include "MapDoc.h"
#include "MapView.h"
#include "PictureFormatList.h"
#include "SaveDialogInput.h"
#include "SavePictureDlg.h"
#include "StaticLink.h"
#include "StatusBarOptionsDlg.h"
#include "ToolbarsDlg.h"
#include "Utility.h"
#include "WindowTitleDlg.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFileDialog>
#include <QImageReader>
#include <QLineEdit>
#include <QMessageBox>
#include <QRadioButton>
#include <QSignalSpy>
#include <QStatusBar>
#include <QTest>
#include <QToolBar>

#include <filesystem>
#include <fstream>
#include <memory>

namespace {

class OptionsTest : public AppFixture {
protected:
    void SetUp() override {
        AppFixture::SetUp();
        ASSERT_TRUE(Start());
        Frame()->OnTimer(CMainFrame::kSplashTimer);
        auto* child = qobject_cast<CMapChildFrame*>(Frame()->ActiveChild());
        ASSERT_NE(child, nullptr);
        view = &child->View();
    }
    template <class Dialog>
    static Dialog* As(QWidget* w) {
        auto* dlg = qobject_cast<Dialog*>(w);
        EXPECT_NE(dlg, nullptr);
        return dlg;
    }
    static void SetText(QDialog* dlg, const char* edit, const QString& text) {
        auto* field = dlg->findChild<QLineEdit*>(edit);
        ASSERT_NE(field, nullptr) << edit;
        field->setText(text);
    }
    static void Tick(QDialog* dlg, int id, bool on) {
        auto* box = dlg->findChild<QCheckBox*>(QString("check%1").arg(id));
        ASSERT_NE(box, nullptr) << id;
        box->setChecked(on);
    }

    CMapView* view = nullptr;
};

TEST_F(OptionsTest, GeneralOptionsRefuseOutOfRangeValuesAndWriteTheirKeys) {
    // Every key a confirmed dialog writes, with the value the dialog was given.
    const std::string cd(300, 'c');  // a folder longer than any fixed field
    QSignalSpy rescheduled(Frame(), &CMainFrame::realTimePeriodChanged);
    WhenModal([this, &cd](QWidget* w) {
        auto* dlg = As<CGeneralOptionsDlg>(w);
        ASSERT_NE(dlg, nullptr);
        // The values the program holds.
        EXPECT_EQ(dlg->RealTimeEdit()->text(), "300");
        EXPECT_EQ(dlg->TickEdit()->text(), "4");
        EXPECT_TRUE(dlg->findChild<QCheckBox*>("check288")->isChecked());
        EXPECT_FALSE(dlg->findChild<QCheckBox*>("check294")->isChecked());
        // Out of range: refused with the standard message, the dialog stays open.
        const struct {
            const char* edit;
            const char* text;
            const char* message;
        } refused[] = {{"edit185", "0", "Please enter an integer between 1 and 20."},
                       {"edit185", "21", "Please enter an integer between 1 and 20."},
                       {"edit184", "0", "Please enter an integer between 1 and 99999."},
                       {"edit184", "100000", "Please enter an integer between 1 and 99999."},
                       {"edit184", "", "Please enter an integer between 1 and 99999."}};
        for (auto r : refused) {
            SetText(dlg, "edit184", "300");
            SetText(dlg, "edit185", "4");
            SetText(dlg, r.edit, r.text);
            messages.Clear();
            dlg->accept();
            EXPECT_EQ(messages.Texts(), (std::vector<std::string>{r.message})) << r.edit << " " << r.text;
            EXPECT_TRUE(dlg->isVisible());
            EXPECT_EQ(QApplication::focusWidget(), dlg->findChild<QLineEdit*>(r.edit));
        }
        // The up-down arrows stay within 1 to 20.
        SetText(dlg, "edit185", "19");
        dlg->StepTicks(+1);
        dlg->StepTicks(+1);
        EXPECT_EQ(dlg->TickEdit()->text(), "20");
        SetText(dlg, "edit184", "60");
        SetText(dlg, "edit428", QString::fromStdString(cd));
        Tick(dlg, 877, false);  // DisplayTTInfo
        Tick(dlg, 288, false);  // MaximizeMap
        Tick(dlg, 293, true);   // MenuQuery
        Tick(dlg, 294, true);   // MenuLog
        messages.Clear();
        dlg->accept();
        EXPECT_TRUE(messages.Texts().empty());
    });
    ASSERT_TRUE(app->Commands().Dispatch(cmd::MFilePrefGeneral));

    const struct {
        const char* key;
        int value;
    } written[] = {{"DisplayTTInfo", 0},    {"MaximizeMap", 0},           {"ConfirmZoom", 1},
                   {"ShowSearchMarker", 1}, {"RealTimeUpdatePeriod", 60}, {"TickFreq", 20},
                   {"MenuPicture", 1},      {"MenuTargetList", 0},        {"MenuLog", 1},
                   {"MenuQuery", 1}};
    for (auto k : written)
        EXPECT_EQ(GetProfileInt("Preferences", k.key, -1), k.value) << k.key;
    EXPECT_EQ(RealTimeUpdatePeriod, 60);
    EXPECT_EQ(app->TickFreq, 20);
    EXPECT_EQ(app->DisplayTTInfo, 0);
    EXPECT_EQ(app->MenuLog, 1);
    // The folder is kept whole, with a separator at its end, and becomes the data CD's folder.
    EXPECT_EQ(GetProfileString("Preferences", "CDPath"), cd + "/");
    ASSERT_NE(GetCDPath(), nullptr);
    EXPECT_EQ(std::string(GetCDPath()), cd + "/");
    // The charts hear of the new period: one in real time takes its next step from it.
    EXPECT_EQ(rescheduled.count(), 1);
    view->m_Clock.TimeMode = 1;
    view->m_Clock.PreviousTickDeadline = 1000;
    emit Frame()->realTimePeriodChanged();
    EXPECT_EQ(view->m_Clock.NextTickDeadline, 1000 + 60 * 1000);

    // Cancel changes nothing.
    WhenModal([](QWidget* w) {
        auto* dlg = qobject_cast<QDialog*>(w);
        SetText(dlg, "edit184", "5");
        dlg->reject();
    });
    ASSERT_TRUE(app->Commands().Dispatch(cmd::MFilePrefGeneral));
    EXPECT_EQ(RealTimeUpdatePeriod, 60);
    EXPECT_EQ(rescheduled.count(), 2);
}

TEST_F(OptionsTest, StatusBarOptionsRebuildThePanes) {
    // Everything off: the message pane alone.
    WhenModal([](QWidget* w) {
        auto* dlg = As<CStatusBarOptionsDlg>(w);
        ASSERT_NE(dlg, nullptr);
        EXPECT_TRUE(dlg->findChild<QCheckBox*>("check184")->isChecked()) << "PaneLevel is on by default";
        for (int i = 0; i < CStatusBarOptionsDlg::kPaneCount; ++i)
            dlg->Box(i)->setChecked(false);
        dlg->accept();
    });
    ASSERT_TRUE(app->Commands().Dispatch(cmd::MFilePrefStatusBar));
    EXPECT_EQ(Frame()->Indicators, (std::vector<int>{0}));
    for (const char* key :
         {"PaneAltAz", "PaneRADec", "PaneLevel", "PaneSeparation", "PaneMagLimit", "PaneDeepSkyMagLimit",
          "PaneTimeDate", "PaneUTCTimeDate", "PaneJD", "PaneLSTTime", "PaneLMT", "PaneUTC", "PaneLST"})
        EXPECT_EQ(GetProfileInt("Preferences", key, -1), 0) << key;

    // Three on: they follow the message pane in the status bar's own order.
    WhenModal([](QWidget* w) {
        auto* dlg = qobject_cast<QDialog*>(w);
        Tick(dlg, 183, true);  // PaneLST
        Tick(dlg, 178, true);  // PaneAltAz
        Tick(dlg, 240, true);  // PaneJD
        dlg->accept();
    });
    ASSERT_TRUE(app->Commands().Dispatch(cmd::MFilePrefStatusBar));
    EXPECT_EQ(Frame()->Indicators, (std::vector<int>{0, pane::AltAz, pane::JD, pane::LST}));
    EXPECT_EQ(GetProfileInt("Preferences", "PaneJD", -1), 1);
    EXPECT_EQ(app->PaneLST, 1);
}

TEST_F(OptionsTest, ToolbarsFollowTheirBoxes) {
    QToolBar* lines = Frame()->ToolBar(ctl::LinesBar);
    ASSERT_NE(lines, nullptr);
    WhenModal([](QWidget* w) {
        auto* dlg = As<CToolbarsDlg>(w);
        ASSERT_NE(dlg, nullptr);
        for (int i = 0; i < CToolbarsDlg::kBarCount; ++i)
            EXPECT_TRUE(dlg->Box(static_cast<CToolbarsDlg::Bar>(i))->isChecked()) << i;
        Tick(dlg, 404, false);  // Lines
        Tick(dlg, 406, false);  // the status bar
        dlg->accept();
    });
    ASSERT_TRUE(app->Commands().Dispatch(cmd::MViewToolbars));
    EXPECT_FALSE(lines->isVisible());
    EXPECT_FALSE(Frame()->statusBar()->isVisible());
    EXPECT_TRUE(Frame()->ToolBar(ctl::ObjectsBar)->isVisible());
    WhenModal([](QWidget* w) {
        auto* dlg = As<CToolbarsDlg>(w);
        ASSERT_NE(dlg, nullptr);
        EXPECT_FALSE(dlg->Box(CToolbarsDlg::kLines)->isChecked()) << "each box starts as its bar is";
        Tick(dlg, 404, true);
        Tick(dlg, 406, true);
        dlg->accept();
    });
    ASSERT_TRUE(app->Commands().Dispatch(cmd::MViewToolbars));
    EXPECT_TRUE(lines->isVisible());
    EXPECT_TRUE(Frame()->statusBar()->isVisible());
}

TEST_F(OptionsTest, WindowTitleEditsTheChartsTitle) {
    CMapDoc& doc = view->GetDocument();
    doc.SetTitle("Orion");
    WhenModal([](QWidget* w) {
        auto* dlg = As<CWindowTitleDlg>(w);
        ASSERT_NE(dlg, nullptr);
        EXPECT_EQ(dlg->Edit()->text(), "Orion");
        EXPECT_EQ(dlg->Edit()->selectedText(), "Orion") << "the whole title selected";
        EXPECT_EQ(QApplication::focusWidget(), dlg->Edit());
        // At most 79 characters; what Windows-1252 cannot hold becomes '?'.
        QTest::keyClicks(dlg->Edit(), QString(100, 'x'));
        EXPECT_EQ(dlg->Edit()->text().size(), 79);
        dlg->Edit()->setText(QString::fromUtf8("Caf\u00e9 \u2609 M42"));
        dlg->accept();
    });
    ASSERT_TRUE(app->Commands().Dispatch(cmd::MWindowTitle));
    EXPECT_EQ(doc.GetTitle(), "Caf\xe9 ? M42");

    WhenModal([](QWidget* w) { qobject_cast<QDialog*>(w)->reject(); });
    ASSERT_TRUE(app->Commands().Dispatch(cmd::MWindowTitle));
    EXPECT_EQ(doc.GetTitle(), "Caf\xe9 ? M42");
}

TEST_F(OptionsTest, SavePictureDialogOffersTheWritableFormatsAndKeepsItsSizes) {
    CSavePictureDlg first;
    // First use: window size, 1024 x 768 offered with the edits off until "given size" is chosen.
    EXPECT_TRUE(first.SizeButton(CSavePictureDlg::kWindowSize)->isChecked());
    EXPECT_EQ(first.WidthEdit()->text(), "1024");
    EXPECT_EQ(first.HeightEdit()->text(), "768");
    EXPECT_FALSE(first.WidthEdit()->isEnabled());
    EXPECT_FALSE(first.HeightEdit()->isEnabled());
    first.SizeButton(CSavePictureDlg::kGivenSize)->click();
    EXPECT_TRUE(first.WidthEdit()->isEnabled());
    EXPECT_TRUE(first.HeightEdit()->isEnabled());
    first.SizeButton(CSavePictureDlg::kScreenSize)->click();
    EXPECT_FALSE(first.HeightEdit()->isEnabled());

    // The formats: "name - description", sorted; the common picture formats are there, formats
    // the library cannot write a 24-bit picture in (GIF's palette, fax, floating point) are not.
    QComboBox* list = first.FormatList();
    QStringList rows;
    for (int i = 0; i < list->count(); ++i)
        rows << list->itemText(i);
    QStringList sorted = rows;
    sorted.sort();
    EXPECT_EQ(rows, sorted);
    EXPECT_EQ(list->count(), static_cast<int>(WritablePictureFormats().size()));
    for (const char* name : {"BMP - ", "JPEG - ", "PNG - ", "TIFF - ", "PPM - ", "TARGA - "})
        EXPECT_EQ(rows.filter(QString(name)).size(), 1) << name;
    for (const char* name : {"GIF - ", "G3 - ", "HDR - ", "EXR - ", "PFM - "})
        EXPECT_TRUE(rows.filter(QRegularExpression(QString("^") + name)).isEmpty()) << name;
    // The stored format (0, a bitmap, at first) is chosen.
    EXPECT_TRUE(list->currentText().startsWith("BMP - "));
    EXPECT_EQ(list->currentData().toInt(), 0);

    // A given size beyond what can be allocated is refused before anything is written.
    first.SizeButton(CSavePictureDlg::kGivenSize)->click();
    first.WidthEdit()->setText("99999");
    first.HeightEdit()->setText("99999");
    first.accept();
    ASSERT_EQ(messages.Count(), 1u);
    EXPECT_EQ(messages.Messages()[0].text,
              "Please enter a smaller size: a picture may hold at most\n268435456 pixels (the width times "
              "the height).");
    EXPECT_FALSE(AppProfile().HasKey("WriteImageFile", "Width"));
    // The largest picture that can be made passes; no format chosen: asked for one, the sizes
    // already written and kept after Cancel.
    first.WidthEdit()->setText("16384");
    first.HeightEdit()->setText("16384");
    list->setCurrentIndex(-1);
    messages.Clear();
    first.accept();
    EXPECT_EQ(messages.Texts(), (std::vector<std::string>{"Please select a file format from the list."}));
    EXPECT_EQ(first.result(), 0);
    first.reject();
    EXPECT_EQ(GetProfileInt("WriteImageFile", "SizeMethod", -1), 2);
    EXPECT_EQ(GetProfileInt("WriteImageFile", "Width", -1), 16384);
    EXPECT_EQ(GetProfileInt("WriteImageFile", "Height", -1), 16384);
    EXPECT_FALSE(AppProfile().HasKey("WriteImageFile", "Format"));

    // The next opening shows what was written; a chosen format is stored.
    CSavePictureDlg second;
    EXPECT_TRUE(second.SizeButton(CSavePictureDlg::kGivenSize)->isChecked());
    EXPECT_TRUE(second.WidthEdit()->isEnabled());
    second.HeightEdit()->setText("0");
    messages.Clear();
    second.accept();
    EXPECT_EQ(messages.Texts(), (std::vector<std::string>{"Please enter an integer between 1 and 99999."}));
    second.HeightEdit()->setText("20");
    second.FormatList()->setCurrentIndex(second.FormatList()->findText("PNG", Qt::MatchStartsWith));
    second.accept();
    EXPECT_EQ(second.result(), QDialog::Accepted);
    EXPECT_EQ(GetProfileInt("WriteImageFile", "Format", -1), second.Format);
    EXPECT_EQ(GetProfileInt("WriteImageFile", "Height", -1), 20);
}

TEST_F(OptionsTest, SaveAsPictureWritesThePictureAtTheChosenSize) {
    const std::string folder = MakeScratchFolder("pictures");
    WhenModal([&folder](QWidget* w) {
        auto* dlg = As<CSavePictureDlg>(w);
        ASSERT_NE(dlg, nullptr);
        dlg->SizeButton(CSavePictureDlg::kGivenSize)->click();
        dlg->WidthEdit()->setText("64");
        dlg->HeightEdit()->setText("48");
        dlg->FormatList()->setCurrentIndex(dlg->FormatList()->findText("PNG", Qt::MatchStartsWith));
        // Then the file dialog: a name without an extension gets the format's.
        WhenModal([&folder](QWidget* next) {
            auto* files = qobject_cast<QFileDialog*>(next);
            ASSERT_NE(files, nullptr);
            // The name typed into the dialog, as the user does (selectFile leaves a focused edit alone).
            files->setDirectory(QString::fromStdString(folder));
            auto* name = files->findChild<QLineEdit*>("fileNameEdit");
            ASSERT_NE(name, nullptr);
            name->setText("chart");
            static_cast<QDialog*>(files)->accept();
        });
        dlg->accept();
    });
    ASSERT_TRUE(app->Commands().Dispatch(cmd::MFileSaveAsPicture));
    const std::string path = folder + "/chart.png";
    ASSERT_TRUE(std::filesystem::exists(path));
    QImageReader reader(QString::fromStdString(path));
    EXPECT_EQ(reader.size(), QSize(64, 48));
    EXPECT_EQ(messages.Texts(),
              (std::vector<std::string>{"The map has been saved to the picture file\n" + path}));
    EXPECT_EQ(GetProfileString("Paths", "ImageFile"), folder + "/");
}

// The picture's file dialog gives a name without a dot the format's extension before it looks for
// the file, whichever file type is chosen: typing "chart" where chart.png exists asks before
// replacing it; No leaves the picture and says nothing, Yes replaces it.
TEST_F(OptionsTest, SaveAsPictureAsksBeforeReplacingThePictureWithTheExtensionAdded) {
    const std::string folder = MakeScratchFolder("pictures-replace");
    const std::string existing = folder + "/chart.png";
    std::ofstream(existing) << "old";
    const struct {
        const char* name;
        const char* fileType;  // a text of the chosen file type
        QMessageBox::StandardButton answer;
    } cases[] = {
        {"the format's type, No", "*.png", QMessageBox::No},
        {"all files, No", "All Files", QMessageBox::No},
        {"the format's type, Yes", "*.png", QMessageBox::Yes},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        messages.Clear();
        std::shared_ptr<SaveDialogRun> run;
        WhenModal([&folder, &c, &run](QWidget* w) {
            auto* dlg = As<CSavePictureDlg>(w);
            ASSERT_NE(dlg, nullptr);
            dlg->SizeButton(CSavePictureDlg::kGivenSize)->click();
            dlg->WidthEdit()->setText("64");
            dlg->HeightEdit()->setText("48");
            dlg->FormatList()->setCurrentIndex(dlg->FormatList()->findText("PNG", Qt::MatchStartsWith));
            run = TypeIntoNextSaveDialog(QString::fromStdString(folder), "chart", c.answer,
                                         [&c](QFileDialog* files) {
                                             for (const QString& type : files->nameFilters())
                                                 if (type.contains(c.fileType)) files->selectNameFilter(type);
                                             EXPECT_TRUE(files->selectedNameFilter().contains(c.fileType));
                                         });
            dlg->accept();
        });
        ASSERT_TRUE(app->Commands().Dispatch(cmd::MFileSaveAsPicture));
        ASSERT_NE(run, nullptr);
        EXPECT_TRUE(run->opened);
        EXPECT_EQ(run->question.toStdString(), "chart.png already exists.\nDo you want to replace it?");
        EXPECT_FALSE(std::filesystem::exists(folder + "/chart"));
        if (c.answer == QMessageBox::Yes) {
            EXPECT_EQ(QImageReader(QString::fromStdString(existing)).size(), QSize(64, 48));
            EXPECT_EQ(messages.Texts(),
                      (std::vector<std::string>{"The map has been saved to the picture file\n" + existing}));
        } else {
            EXPECT_TRUE(run->stayedOpen);
            EXPECT_EQ(std::filesystem::file_size(existing), 3u) << "the old picture is kept";
            EXPECT_TRUE(messages.Texts().empty());
        }
    }
}

TEST_F(OptionsTest, LinksOpenTheirAddressAndNothingWithoutOne) {
    std::vector<std::string> opened;
    CStaticLink empty;
    empty.Open = [&opened](const std::string& link) {
        opened.push_back(link);
        return 42;
    };
    empty.resize(100, 20);
    QTest::mouseClick(&empty, Qt::LeftButton);
    EXPECT_TRUE(opened.empty());
    // A label without a link of its own opens its text, and turns to the visited colour.
    empty.setText("https://www.corvex.example/");
    QTest::mouseClick(&empty, Qt::LeftButton);
    EXPECT_EQ(opened, (std::vector<std::string>{"https://www.corvex.example/"}));
    EXPECT_EQ(empty.Colour(), CStaticLink::kVisited);
    EXPECT_TRUE(empty.font().underline());
    // A link that nothing can open stays unvisited.
    CStaticLink mail("mailto:support@corvex.example");
    mail.resize(100, 20);
    mail.Open = [](const std::string&) { return 2; };
    QTest::mouseClick(&mail, Qt::LeftButton);
    EXPECT_EQ(mail.Colour(), CStaticLink::kUnvisited);
}

TEST_F(OptionsTest, DailyEventsOptionsStartOff) {
    CDailyEventsOptionsDlg dlg;
    dlg.UpdateData(false);
    EXPECT_FALSE(dlg.TwilightBox()->isChecked());
    EXPECT_FALSE(dlg.PlanetBox()->isChecked());
    dlg.PlanetBox()->setChecked(true);
    dlg.accept();
    EXPECT_EQ(dlg.ShowTwilight, 0);
    EXPECT_EQ(dlg.ShowPlanetEvents, 1);
}

}  // namespace
