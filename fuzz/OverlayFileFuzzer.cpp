// Overlay files (.cvo) as a chart shows them: the title the overlay list reads, the overlay set's
// parse for two charts (a wide one and one about the pole, turned and mirrored), the layer's pixel
// positions and its drawing. The reader promises items that name their tables, plane positions
// that are numbers, lines that stay inside the field, texts only where they are seen, and the
// same items from the file read line by line as from its text in memory.
#include "FuzzSupport.h"

#include "MapProjection.h"
#include "ObserverDoc.h"
#include "OverlayFile.h"
#include "OverlayLayer.h"
#include "SkyPlane.h"

#include <QApplication>
#include <QImage>
#include <QPainter>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

namespace {

constexpr double kDeg = 3.14159265358979323846 / 180.0;

struct Chart {
    CMapProjection projection{1, 0, 0, 45};
};

std::unique_ptr<CObserverDoc> g_observer;
std::vector<Chart> g_charts;

CMapProjection ChartAbout(double raDeg, double decDeg, double fieldDeg, double rotationDeg, int flip) {
    CMapProjection p(1, raDeg * kDeg, decDeg * kDeg, fieldDeg);
    p.m_CentreMode = CMapProjection::kCentreFree;
    p.m_FlipH = static_cast<int16_t>(flip);
    DeviceMetrics dc;
    dc.widthPixels = 320;
    dc.heightPixels = 200;
    p.FitToRect(dc, 320, 200);
    p.m_RA2000 = raDeg * kDeg;
    p.m_Dec2000 = decDeg * kDeg;
    p.SetRotation(rotationDeg * kDeg);
    return p;
}

void CheckItems(const COverlaySet& set, const CMapProjection& projection) {
    const double h = CSkyPlane(projection).HalfSize() * (1 + 1e-9) + 1e-12;
    for (const OverlayItem& item : set.Items) {
        switch (item.code) {
            case kOverlayMove:
                FUZZ_CHECK(std::isfinite(item.x) && std::isfinite(item.y));
                break;
            case kOverlayDraw:
            case kOverlayText:
                FUZZ_CHECK(std::fabs(item.x) <= h && std::fabs(item.y) <= h);
                if (item.code == kOverlayText)
                    FUZZ_CHECK(item.index >= 0 && static_cast<size_t>(item.index) < set.Texts.size());
                break;
            case kOverlayFont:
                FUZZ_CHECK(item.index >= 0 && static_cast<size_t>(item.index) < set.FontDefs.size());
                break;
            case kOverlayPen:
                FUZZ_CHECK(item.index >= 0 && static_cast<size_t>(item.index) < set.LineDefs.size());
                break;
            case kOverlayAlign:
                FUZZ_CHECK(item.index / 16 >= 1 && item.index / 16 <= 3 && item.index % 16 >= 1 &&
                           item.index % 16 <= 3);
                break;
            default:
                FUZZ_CHECK(!"an item of no known kind");
        }
    }
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzz::InitEnvironment();
    static int argc = 1;
    static char name[] = "fuzz_overlay";
    static char* argv[] = {name, nullptr};
    new QApplication(argc, argv);
    g_observer = std::make_unique<CObserverDoc>();
    g_observer->SetTime(0, 0, 0, 1, 3, 2026);
    g_charts.push_back({ChartAbout(83.8, 1.0, 60.0, 0, 1)});
    g_charts.push_back({ChartAbout(0.0, 89.5, 5.0, 30, -1)});
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string path = fuzz::WriteScratchFile("input.cvo", {data, size});
    std::string title = "unchanged";
    FUZZ_CHECK(ReadOverlayTitle(path, title));

    for (const Chart& chart : g_charts) {
        COverlaySet set({{"input", path, -1, -1}});
        set.Entries[0].active = true;
        set.Compute(*g_observer, nullptr, chart.projection);
        CheckItems(set, chart.projection);

        COverlaySet inMemory;
        inMemory.SetProjection(chart.projection);
        inMemory.ParseText(std::string_view(reinterpret_cast<const char*>(data), size), *g_observer);
        FUZZ_CHECK(inMemory.Items.size() == set.Items.size());
        FUZZ_CHECK(inMemory.Texts == set.Texts);
        for (size_t i = 0; i < set.Items.size(); ++i)
            FUZZ_CHECK(inMemory.Items[i].code == set.Items[i].code &&
                       inMemory.Items[i].index == set.Items[i].index);

        COverlayLayer layer;
        layer.BuildScreenPoints(set, chart.projection);
        FUZZ_CHECK(layer.ScreenItems().size() == set.Items.size());
        QImage image(320, 200, QImage::Format_RGB32);
        image.fill(Qt::black);
        QPainter painter(&image);
        layer.Draw(set, painter, 0, RGBColour(255, 255, 255));
    }
    return 0;
}
