// The grids in a chart window: the grid toggles (10010, 10022, 33031, 33032) and the solid horizon
// (10066) compute what they show; the grids list (10046) with real clicks, Space, its item dialogs,
// Cancel and OK; and a printed chart (a PDF made into a picture by pdftoppm) shows the ground.
#include "ChartTestFixture.h"
#include "CommandIds.h"
#include "GridDialogs.h"
#include "GridListDlg.h"
#include "LevelRangeDlg.h"
#include "TestAngles.h"
#include "UpDown.h"

#include <QImage>
#include <QLineEdit>
#include <QPrinter>
#include <QProcess>
#include <QPushButton>
#include <QStandardPaths>
#include <QTest>
#include <QTreeWidget>

#include <filesystem>

namespace {

class GridsChartView : public ChartFixtureTest {
protected:
    static void Run(CMapView& view, int id) {
        const auto* handler = view.FindHandler(id);
        ASSERT_NE(handler, nullptr) << id;
        (*handler)(id);
    }

    // Runs the grids list; `act` works the open dialog and closes it.
    static void RunGridList(CMapView& view, const std::function<void(CGridListDlg*)>& act) {
        WhenModalOf<CGridListDlg>([act](CGridListDlg* dialog) { act(dialog); });
        Run(view, cmd::TGridConfigure);
    }

    static void ClickImage(CGridListDlg* dialog, int row) {
        QTest::mouseClick(dialog->List()->viewport(), Qt::LeftButton, {},
                          dialog->StateImageRect(row).center());
    }

    static void Select(CGridListDlg* dialog, int row) {
        QTreeWidget* list = dialog->List();
        list->setCurrentItem(list->topLevelItem(row));
        list->topLevelItem(row)->setSelected(true);
    }

    static void ClickEdit(CGridListDlg* dialog) {
        QTest::mouseClick(dialog->findChild<QPushButton*>("button275"), Qt::LeftButton);
    }
};

TEST_F(GridsChartView, TogglesCycleTheGridsAndComputeWhatTheyShow) {
    CMapView* view = SettledChart();
    ASSERT_NE(view, nullptr);
    CMapDoc& doc = view->GetDocument();
    const struct {
        int id;
        CGridLayer& layer;
        CCoordGrid& grid;
    } grids[] = {{cmd::TGridAltAz, view->m_AltAzGridLayer, doc.m_AltAzGrid},
                 {cmd::TGridRADec, view->m_RADecGridLayer, doc.m_RADecGrid},
                 {cmd::TGridEcliptic, view->m_EclipticGridLayer, doc.m_EclipticGrid},
                 {cmd::TGridGalactic, view->m_GalacticGridLayer, doc.m_GalacticGrid}};
    for (const auto& g : grids) {
        g.layer.Visible = 0;
        for (int expected : {1, 2, 0}) {
            g.grid.Lines.clear();
            g.layer.Lines.clear();
            Run(*view, g.id);
            EXPECT_EQ(g.layer.Visible, expected) << g.id;
            EXPECT_GT(g.grid.LineCount(), 0) << g.id << ": computed again";
            EXPECT_EQ(g.layer.Lines.size(), g.grid.Lines.size()) << g.id << ": the layer rebuilt";
        }
    }
    // The solid horizon: on computes the alt-azimuth grid, whose horizon edges the ground.
    view->m_AltAzGridLayer.SolidHorizon = 0;
    doc.m_AltAzGrid.SecondLines.clear();
    Run(*view, cmd::GSolidHorizon);
    EXPECT_EQ(view->m_AltAzGridLayer.SolidHorizon, 1);
    EXPECT_FALSE(doc.m_AltAzGrid.SecondLines.empty());
    Run(*view, cmd::GSolidHorizon);
    EXPECT_EQ(view->m_AltAzGridLayer.SolidHorizon, 0);
}

TEST_F(GridsChartView, TheGridsListCyclesWithClicksAndSpaceAndStoresOnOK) {
    CMapView* view = SettledChart();
    ASSERT_NE(view, nullptr);
    view->m_RADecGridLayer.Visible = 0;
    view->m_ScaleLineLayer.Visible = 0;
    RunGridList(*view, [](CGridListDlg* dialog) {
        // The levels as the user sees them, stored + 1; "--" for items with one range.
        EXPECT_EQ(dialog->List()->topLevelItem(CGridListDlg::kAltAzGrid)->text(1), "1 - 3");
        EXPECT_EQ(dialog->List()->topLevelItem(CGridListDlg::kScaleBar)->text(2), "--");
        EXPECT_EQ(dialog->StateImage(CGridListDlg::kRADecGrid), CGridListDlg::kImageHidden);
        // Three clicks on the image come back to the first state.
        const int expected[] = {CGridListDlg::kImageReduced, CGridListDlg::kImageFull,
                                CGridListDlg::kImageHidden, CGridListDlg::kImageReduced};
        for (int image : expected) {
            ClickImage(dialog, CGridListDlg::kRADecGrid);
            EXPECT_EQ(dialog->StateImage(CGridListDlg::kRADecGrid), image);
        }
        // A click on the name selects without toggling.
        const QRect name =
            dialog->List()->visualItemRect(dialog->List()->topLevelItem(CGridListDlg::kGalacticGrid));
        QTest::mouseClick(dialog->List()->viewport(), Qt::LeftButton, {},
                          QPoint(name.center().x(), name.center().y()));
        EXPECT_EQ(dialog->StateImage(CGridListDlg::kGalacticGrid), CGridListDlg::kImageHidden);
        // Space on the selected row: the scale bar on.
        Select(dialog, CGridListDlg::kScaleBar);
        ASSERT_TRUE(GiveFocus(dialog->List()));
        QTest::keyClick(dialog->List(), Qt::Key_Space);
        EXPECT_EQ(dialog->StateImage(CGridListDlg::kScaleBar), CGridListDlg::kImageOn);
        dialog->accept();
    });
    EXPECT_EQ(view->m_RADecGridLayer.Visible, 1);
    EXPECT_EQ(view->m_ScaleLineLayer.Visible, 1);
    // The scale bar's length is chosen again while it is shown.
    EXPECT_GT(view->m_ScaleLineLayer.Length(), 0);
    EXPECT_GT(view->m_ScaleLineLayer.PixelLength(), 0);
}

TEST_F(GridsChartView, TheItemsDialogsAndCancel) {
    CMapView* view = SettledChart();
    ASSERT_NE(view, nullptr);
    CMapDoc& doc = view->GetDocument();
    const int16_t radecVisible = view->m_RADecGridLayer.Visible;
    const int16_t interval = doc.m_AltAzGrid.Interval1;

    // Cancel: nothing that was changed in the list or its dialogs is kept.
    RunGridList(*view, [](CGridListDlg* dialog) {
        ClickImage(dialog, CGridListDlg::kRADecGrid);
        Select(dialog, CGridListDlg::kAltAzGrid);
        WhenModalOf<CAltAzGridDlg>([](CAltAzGridDlg* grid) {
            grid->findChild<QLineEdit*>("edit392")->setText("15");
            grid->accept();
        });
        ClickEdit(dialog);
        dialog->reject();
    });
    EXPECT_EQ(view->m_RADecGridLayer.Visible, radecVisible);
    EXPECT_EQ(doc.m_AltAzGrid.Interval1, interval);

    // Edit without a selection; the scale bar's range 0 - 0; a grid's own settings; OK.
    RunGridList(*view, [this](CGridListDlg* dialog) {
        dialog->List()->clearSelection();
        ClickEdit(dialog);
        ASSERT_EQ(messages.Count(), 1u);
        EXPECT_EQ(
            messages.Messages()[0].text,
            "To edit an item, select it by clicking\non its name in the list, and then click\nthe \"Edit\" "
            "button.");
        EXPECT_EQ(messages.Messages()[0].icon, MsgIcon::Error);

        Select(dialog, CGridListDlg::kScaleBar);
        WhenModalOf<CLevelRangeDlg>([](CLevelRangeDlg* range) {
            range->findChild<QLineEdit*>("edit463")->setText("0");
            range->findChild<QLineEdit*>("edit464")->setText("0");
            range->accept();
        });
        ClickEdit(dialog);
        EXPECT_EQ(dialog->List()->topLevelItem(CGridListDlg::kScaleBar)->text(1), "0 - 0");

        Select(dialog, CGridListDlg::kAltAzGrid);
        WhenModalOf<CAltAzGridDlg>([](CAltAzGridDlg* grid) {
            EXPECT_EQ(grid->findChild<QLineEdit*>("edit463")->text(), "1") << "levels shown from 1";
            grid->findChild<QLineEdit*>("edit392")->setText("15");
            grid->findChild<QLineEdit*>("edit465")->setText("0");
            grid->accept();
        });
        ClickEdit(dialog);
        EXPECT_EQ(dialog->List()->topLevelItem(CGridListDlg::kAltAzGrid)->text(2), "0 - 6");
        dialog->accept();
    });
    EXPECT_EQ(view->m_ScaleLineLayer.LevelLow, -1);
    EXPECT_EQ(view->m_ScaleLineLayer.LevelHigh, -1);
    EXPECT_EQ(doc.m_AltAzGrid.Interval1, 15);
    EXPECT_EQ(view->m_AltAzGridLayer.LevelLow2, -1);
}

TEST_F(GridsChartView, TheHorizonEditorConfirmedRebuildsTheHorizon) {
    CMapView* view = SettledChart();
    ASSERT_NE(view, nullptr);
    CMapDoc& doc = view->GetDocument();
    ASSERT_FALSE(doc.m_HorizonProfile.IsLoaded());
    view->m_HorizonLayer.Visible = 0;
    RunGridList(*view, [this](CGridListDlg* dialog) {
        Select(dialog, CGridListDlg::kHorizonProfile);
        WhenModalOf<CHorizonEditorDlg>([this](CHorizonEditorDlg* editor) {
            // Raise azimuth 90 to 270 by a degree; leave without saving to a file.
            editor->findChild<CUpDown*>("spin660")->Step(1);
            messages.Answer(MsgAnswer::No);
            editor->accept();
        });
        ClickEdit(dialog);
        EXPECT_TRUE(dialog->List()->topLevelItem(CGridListDlg::kHorizonProfile)->text(2) == "--");
        ClickImage(dialog, CGridListDlg::kHorizonProfile);
        dialog->accept();
    });
    EXPECT_TRUE(doc.m_HorizonProfile.IsLoaded());
    EXPECT_EQ(doc.m_HorizonProfile.Altitudes()[180], 1);
    EXPECT_EQ(doc.m_HorizonProfile.Altitudes()[0], 0);
    EXPECT_TRUE(doc.m_HorizonProfile.IsPolygonValid());
    EXPECT_FALSE(view->m_HorizonLayer.Points().empty());
}

TEST_F(GridsChartView, APrintedChartShowsTheGround) {
    CMapView* view = SettledChart();
    ASSERT_NE(view, nullptr);
    CMapDoc& doc = view->GetDocument();
    // Low in the south: the lower part of the chart is ground.
    view->m_Projection.SetCentreAltAz(doc.m_Observer, 15 * kDeg, 180 * kDeg);
    doc.FieldValid = doc.PositionsValid = 0;
    view->RecomputeMap(0, 1);
    // Only the ground: grid lines rendered at 50 dpi turn grey too.
    for (CGridLayer* layer :
         std::initializer_list<CGridLayer*>{&view->m_RADecGridLayer, &view->m_AltAzGridLayer,
                                            &view->m_EclipticGridLayer, &view->m_GalacticGridLayer})
        layer->Visible = layer->LevelLow = layer->LevelHigh = layer->LevelLow2 = layer->LevelHigh2 = 0;
    view->m_AltAzGridLayer.SolidHorizon = 1;
    view->m_AltAzGridLayer.SolidHorizonLevelLow = 0;
    view->m_AltAzGridLayer.SolidHorizonLevelHigh = 9;
    view->m_Print.PrintTitle = view->m_Print.PrintStatus = view->m_Print.PrintKey = 0;
    const std::string pdf = folder + "/ground.pdf";
    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(QString::fromStdString(pdf));
    ASSERT_TRUE(view->PrintChart(printer));
    ASSERT_TRUE(std::filesystem::exists(pdf));

    const QString pdftoppm = QStandardPaths::findExecutable("pdftoppm");
    if (pdftoppm.isEmpty()) GTEST_SKIP() << "pdftoppm (Debian's poppler-utils) is not installed";
    const std::string stem = folder + "/ground";
    ASSERT_EQ(QProcess::execute(pdftoppm, {"-r", "50", "-png", "-singlefile", QString::fromStdString(pdf),
                                           QString::fromStdString(stem)}),
              0);
    const QImage page(QString::fromStdString(stem + ".png"));
    ASSERT_FALSE(page.isNull());
    // Printed in black on white: the ground light grey (192) in the lower part of the chart, white
    // paper above the horizon.
    auto isGround = [&page](int x, int y) { return std::abs(qGray(page.pixel(x, y)) - 192) <= 6; };
    int groundLow = 0, groundHigh = 0;
    const int w = page.width(), h = page.height();
    for (int y = h / 8; y < 7 * h / 8; y += 2)
        for (int x = w / 8; x < 7 * w / 8; x += 2)
            (y > h / 2 ? groundLow : groundHigh) += isGround(x, y);
    EXPECT_GT(groundLow, 200);
    EXPECT_EQ(groundHigh, 0);
    EXPECT_EQ(qGray(page.pixel(w / 2, h / 4)), 255);
}

}  // namespace
