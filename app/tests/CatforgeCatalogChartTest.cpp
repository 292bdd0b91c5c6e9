// A catalogue made with Catforge on the chart: the Bright Star Catalogue as Catforge's own test
// defines and compiles it (labels from the name field, else "HR " and the BSN; every record a
// star with the star symbol, those brighter than magnitude 0 with a user symbol of an outline and
// a cross), added to the catalog list of the main frame. Its stars must stand at the pixels of
// their Hipparcos places and be drawn with their symbols.
#include "CatalogSymbolPlan.h"
#include "ChartTestFixture.h"
#include "ColourTables.h"
#include "DeviceMetricsQt.h"
#include "MainFrame.h"
#include "MapChildFrame.h"
#include "TestAngles.h"

#include <QImage>

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <string>
#include <utility>

namespace {

class CatforgeCatalogChart : public ChartFixtureTest {
protected:
    void SetUp() override {
        if (!std::filesystem::exists(CATFORGE_BSC_CVD))
            GTEST_SKIP() << CATFORGE_BSC_CVD << " was not made (xplanet's star table is not installed)";
        ChartFixtureTest::SetUp();
        HideGridsInNewCharts();
        UserCatalogList = {{"Bright Star Catalogue", "", CATFORGE_BSC_CVD, 0, 9}};
    }

    // A settled chart of 3 degrees from the centre to the top, centred half a degree from the
    // J2000 place (toward the equator): the object is not simply at the centre pixel.
    CMapView* ChartNear(double raDeg, double decDeg) {
        const double centreDec = decDeg > 0 ? decDeg - 0.5 : decDeg + 0.5;
        app->NewChart(1, raDeg * kDeg, centreDec * kDeg, 3.0);
        auto* chart = qobject_cast<CMapChildFrame*>(Frame()->ActiveChild());
        return chart && Settle(chart->View()) ? &chart->View() : nullptr;
    }
};

// The catalogue's object of that name among those the chart shows: its display entry, or null.
const DataCatalogDisplayEntry* Shown(const CMapView& view, const std::string& name) {
    const CDataCatalogSet& set = view.GetDocument().m_DataCatalogs;
    for (const DataCatalogDisplayEntry& e : view.m_DataCatalogLayer.Entries) {
        std::string found;
        set.GetFoundObjectName(e.FoundIndex, found);
        if (found == name) return &e;
    }
    return nullptr;
}

TEST_F(CatforgeCatalogChart, StarsStandAtTheirPlacesWithTheirSymbolsAndLabels) {
    // Hipparcos places at J2000 (degrees); the file keeps hours and degrees to 4 decimals.
    const struct {
        const char* name;  // as the catalogue labels it: the name field as it stands
        double raDeg, decDeg;
        bool userSymbol;
    } stars[] = {
        {"  9Alp CMa", 101.287155, -16.716116, true},  // Sirius
        {"  3Alp Lyr", 279.234735, 38.783689, false},  // Vega
        {" 58Alp Ori", 88.792939, 7.407064, false},    // Betelgeuse
        {"   Alp Car", 95.987958, -52.695661, true},   // Canopus
        {"  1Alp UMi", 37.954560, 89.264109, false},   // Polaris
        {"HR  5958", 239.875680, 25.920169, false},    // T CrB: an empty name field
    };
    for (const auto& s : stars) {
        SCOPED_TRACE(s.name);
        CMapView* view = ChartNear(s.raDeg, s.decDeg);
        ASSERT_NE(view, nullptr);
        const CDataCatalogSet& set = view->GetDocument().m_DataCatalogs;
        ASSERT_EQ(set.Entries.size(), 1u);
        ASSERT_EQ(set.Entries[0].Active, 1) << "switched on at every level";

        const DataCatalogDisplayEntry* e = Shown(*view, s.name);
        ASSERT_NE(e, nullptr) << "not on the chart";
        // The pixel of the published place, through the chart's own projection.
        double x = 0, y = 0;
        int px = 0, py = 0;
        view->m_Projection.SkyToPlane(s.raDeg * kDeg, s.decDeg * kDeg, x, y);
        view->m_Projection.PlaneToScreen(x, y, px, py);
        EXPECT_NEAR(e->ScreenX, px, 1);
        EXPECT_NEAR(e->ScreenY, py, 1);
        EXPECT_NE(e->ScreenX, view->m_Projection.m_CentreX);

        const DataCatalogObject& object = set.Found[static_cast<size_t>(e->FoundIndex)];
        EXPECT_EQ(object.Type, 8);
        EXPECT_EQ(object.Symbol, s.userSymbol ? -1 : 9);
        // Pointing at it names it.
        const std::string tip = view->GetToolTipText(e->ScreenX, e->ScreenY);
        EXPECT_EQ(tip.substr(0, tip.find('\n')), s.name);

        // What the chart paints there: the star layer's disc, or the outline and its cross.
        const CatalogDrawPlan plan = view->m_DataCatalogLayer.PlanDrawing(
            set, view->m_Projection, MetricsFromPaintDevice(*view), DefaultScreenColours(), 0);
        const auto item = std::find_if(plan.Items.begin(), plan.Items.end(), [e](const CatalogDrawItem& i) {
            return i.X == e->ScreenX && i.Y == e->ScreenY;
        });
        ASSERT_NE(item, plan.Items.end());
        EXPECT_EQ(item->Symbol, s.userSymbol ? CatalogDrawItem::Kind::User : CatalogDrawItem::Kind::Star);
        EXPECT_EQ(item->Label, s.name);

        const QImage image = view->grab().toImage();
        const QRgb sky = image.pixel(2, 2);
        auto lit = [&](int dx, int dy) { return image.pixel(e->ScreenX + dx, e->ScreenY + dy) != sky; };
        EXPECT_TRUE(lit(0, 0));
        // The four points diagonally about the centre: inside a star's disc, between the arms of
        // the cross within the outline.
        int diagonalsLit = 0;
        const int d = s.userSymbol ? 2 : 1;
        for (const auto& [dx, dy] : {std::pair{-d, -d}, {d, -d}, {-d, d}, {d, d}})
            diagonalsLit += lit(dx, dy) ? 1 : 0;
        if (s.userSymbol) {
            EXPECT_FALSE(item->User.Shapes.empty());
            // The outline: 16 of the symbol's 32 units, a tenth of an inch, from the centre.
            const int r = MetricsFromPaintDevice(*view).dpiY * 16 / 320;
            ASSERT_GE(r, 4);
            EXPECT_TRUE(lit(0, -r) || lit(0, -r + 1) || lit(0, -r - 1)) << "the outline";
            EXPECT_TRUE(lit(-r, 0) || lit(-r + 1, 0) || lit(-r - 1, 0)) << "the outline";
            EXPECT_LT(diagonalsLit, 4) << "open between the arms of the cross";
        } else {
            EXPECT_EQ(diagonalsLit, 4) << "a disc, not a dot";
        }
        CloseCharts();
    }
}

}  // namespace
