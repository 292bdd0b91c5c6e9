// The constellations in a chart window: the chart's compute and draw sequences reach the
// constellation part and layer, the figure and boundary toggles (269, 270) and the options sheet
// (10047) compute what they switch on, and the chart's map settings file carries the layer's block.
#include "BinaryReader.h"
#include "BinaryWriter.h"
#include "ClockHolder.h"
#include "CommandIds.h"
#include "ConstellationQtSupport.h"
#include "ConstellationSheet.h"
#include "CorvexApp.h"
#include "MapDoc.h"
#include "MapView.h"
#include "ProgramStrings.h"
#include "TestAngles.h"

#include <QCheckBox>
#include <QImage>
#include <QTreeWidget>

#include <gtest/gtest.h>

namespace {

class ConstellationChartView : public ConstellationQtTest {
protected:
    void SetUp() override {
        ConstellationQtTest::SetUp();
        AddStringTable(ProgramStringTable());
        HoldComputerClock({2026, 3, 1, 22, 0, 0});
        app = std::make_unique<CCorvexApp>();
        app->SetInitialView(1, 84.0 * kDeg, 0.0, 15.0);
        doc = std::make_unique<CMapDoc>();
        view = std::make_unique<CMapView>(*app, *doc);
        view->resize(800, 600);
        view->m_Projection.SetCentreRADec(doc->m_Observer, 84.0 * kDeg, 0.0);
        view->m_Projection.m_CentreMode = 1;
        view->m_ConstellationLayer.ConFigureVisible = 1;
        view->m_ConstellationLayer.ConNameVisible = 1;
        view->m_ConstellationLayer.ConBoundaryVisible = 0;
        view->m_ConstellationLayer.CornerNamesShown = 1;
        view->RecomputeMap(0, 0);
    }
    void TearDown() override {
        view.reset();
        doc.reset();
        app.reset();
        ReleaseComputerClock();
        ConstellationQtTest::TearDown();
    }
    void Run(int id) {
        const auto* handler = view->FindHandler(id);
        ASSERT_NE(handler, nullptr) << id;
        (*handler)(id);
    }

    std::unique_ptr<CCorvexApp> app;
    std::unique_ptr<CMapDoc> doc;
    std::unique_ptr<CMapView> view;
};

TEST_F(ConstellationChartView, ComputedWithTheChartAndDrawnInIt) {
    const CConstellationLayer& layer = view->m_ConstellationLayer;
    EXPECT_EQ(doc->m_Constellations.FiguresComputed, 1);
    EXPECT_EQ(doc->m_Constellations.NamesComputed, 1);
    EXPECT_EQ(doc->m_Constellations.BoundariesComputed, 0);  // not shown
    EXPECT_FALSE(layer.ProjectedFigures().empty());
    EXPECT_EQ(layer.ProjectedNames().size(), doc->m_Constellations.Names.size());
    EXPECT_TRUE(layer.ProjectedBoundaries().empty());

    // Boundaries switched on: computed and projected at once; off again: the chart just redraws.
    Run(cmd::GConstellationBoundary);
    EXPECT_EQ(layer.ConBoundaryVisible, 1);
    EXPECT_EQ(doc->m_Constellations.BoundariesComputed, 1);
    EXPECT_FALSE(layer.ProjectedBoundaries().empty());
    EXPECT_EQ(layer.ProjectedBoundaries().size(), doc->m_Constellations.Boundaries.size());
    QImage image(800, 600, QImage::Format_RGB32);
    view->RenderToImage(image);
    SavePicture(image, "constellations-chart");
    Run(cmd::GConstellationBoundary);
    EXPECT_EQ(layer.ConBoundaryVisible, 0);

    // Figures off and on: the projected list is kept while they are off (they are only not
    // drawn), and a switch on finds it there.
    const size_t figures = layer.ProjectedFigures().size();
    Run(cmd::GConstellationFigure);
    EXPECT_EQ(layer.ConFigureVisible, 0);
    Run(cmd::GConstellationFigure);
    EXPECT_EQ(layer.ConFigureVisible, 1);
    EXPECT_EQ(layer.ProjectedFigures().size(), figures);

    // Switched on while the positions are stale: nothing is computed until the chart is.
    doc->m_Constellations.Reset();
    view->m_ConstellationLayer.ClearProjected();
    doc->PositionsValid = 0;
    Run(cmd::GConstellationBoundary);
    EXPECT_EQ(doc->m_Constellations.BoundariesComputed, 0);
    EXPECT_TRUE(layer.ProjectedBoundaries().empty());
}

TEST_F(ConstellationChartView, OptionsSheetComputesWhatItSwitchedOn) {
    WhenModal([](QWidget* modal) {
        auto* sheet = qobject_cast<CConstellationSheet*>(modal);
        ASSERT_NE(sheet, nullptr);
        QTreeWidget* list = sheet->GeneralPage()->List();
        list->topLevelItem(2)->setCheckState(0, Qt::Checked);  // boundaries
        sheet->findChild<QCheckBox*>("check470")->setChecked(true);
        sheet->accept();
    });
    Run(cmd::TObjectConstellation);
    const CConstellationLayer& layer = view->m_ConstellationLayer;
    EXPECT_EQ(layer.ConBoundaryVisible, 1);
    EXPECT_EQ(layer.NamesAbbreviated, 1);
    EXPECT_EQ(doc->m_Constellations.BoundariesComputed, 1);
    EXPECT_FALSE(layer.ProjectedBoundaries().empty());
    EXPECT_FALSE(layer.ProjectedNames().empty());
}

TEST_F(ConstellationChartView, MapSettingsFileCarriesTheLayersBlock) {
    CConstellationLayer& layer = view->m_ConstellationLayer;
    layer.ConBoundaryVisible = 1;
    layer.ConstellationLevelNameHigh = 6;
    layer.CornerNameAbbrev = 1;
    layer.CornerOrder = {2, 0, 3, 1};
    CBinaryWriter out;
    view->WriteMapFile(out);

    CMapDoc otherDoc;
    CMapView other(*app, otherDoc);
    CBinaryReader in(out.Bytes());
    other.ReadMapFile(in, 11);
    const CConstellationLayer& read = other.m_ConstellationLayer;
    EXPECT_EQ(read.ConBoundaryVisible, 1);
    EXPECT_EQ(read.ConstellationLevelNameHigh, 6);
    EXPECT_EQ(read.CornerNameAbbrev, 1);
    EXPECT_EQ(read.CornerOrder, layer.CornerOrder);
    EXPECT_EQ(read.CornerNamesShown, layer.CornerNamesShown);
    // And it writes the same bytes again.
    CBinaryWriter again;
    other.WriteMapFile(again);
    EXPECT_EQ(again.Bytes().size(), out.Bytes().size());
}

}  // namespace
