// World-map files (map settings files of map type 3) as the world map opens them: the header the
// application checks, the view's block reader (view, document, projection and display blocks),
// then what opening does next (the level for the field, the map computed and drawn) and writing
// the map again.
//
// One application and one world map live for the whole process; before each input the map gets
// back the blocks it was first written with, so that no input depends on the one before.
#include "FuzzSupport.h"

#include "BinaryReader.h"
#include "BinaryWriter.h"
#include "CorvexApp.h"
#include "MainFrame.h"
#include "Profile.h"
#include "ProgramStrings.h"
#include "StringTable.h"
#include "WorldChildFrame.h"
#include "WorldDoc.h"
#include "WorldView.h"

#include <QApplication>
#include <QImage>
#include <QPainter>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

namespace {
CWorldView* g_view = nullptr;
std::vector<uint8_t> g_pristine;
}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzz::InitEnvironment();
    std::filesystem::create_directories(fuzz::DataRoot() + "/star");
    static int argc = 1;
    static char name[] = "fuzz_worldmap";
    static char* argv[] = {name, nullptr};
    new QApplication(argc, argv);
    AddStringTable(ProgramStringTable());
    WriteProfileInt("Tip", "StartUp", 1);
    auto* app = new CCorvexApp;
    if (!app->InitInstance({})) {
        std::fprintf(stderr, "the application did not start\n");
        std::abort();
    }
    app->NewWorldMap(' ', 0.0);
    auto* frame = qobject_cast<CWorldChildFrame*>(app->MainFrame()->ActiveChild());
    if (!frame) {
        std::fprintf(stderr, "no world map opened\n");
        std::abort();
    }
    g_view = &frame->View();
    CBinaryWriter pristine;
    g_view->WriteMapFile(pristine);
    g_pristine = pristine.Bytes();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string magic = LoadResString(IDS_MAPFILE_MAGIC);
    CBinaryReader file(data, size);
    try {
        if (file.ReadRawString(magic.size() + 1).compare(0, magic.size(), magic) != 0) return 0;
        if (file.ReadU16() > CCorvexApp::kMapFileVersion || file.ReadI16() != CCorvexApp::kMapTypeWorld)
            return 0;
    } catch (const CFileFormatError&) {
        return 0;
    }
    CBinaryReader pristine(g_pristine);
    g_view->ReadMapFile(pristine);
    try {
        g_view->ReadMapFile(file);
    } catch (const CFileFormatError&) {
        return 0;  // refused whole: the program closes the window
    }
    CWorldDoc& doc = g_view->GetDocument();
    const CWorldProjection& p = g_view->m_Projection;
    FUZZ_CHECK(std::isfinite(p.m_CentreLat) && std::isfinite(p.m_CentreLong));
    FUZZ_CHECK(p.m_HalfField > 0 && p.m_HalfField <= 90);
    FUZZ_CHECK(doc.GetTitle().size() < 80);
    FUZZ_CHECK(doc.m_Grid.LatInterval >= 1 && doc.m_Grid.LatInterval <= 90);
    FUZZ_CHECK(doc.m_Grid.LongInterval >= 1 && doc.m_Grid.LongInterval <= 180);
    FUZZ_CHECK(doc.m_Geography.ScreenQuality >= 10 && doc.m_Geography.PrintQuality >= 10);
    // What opening does next: the level, the map computed and drawn.
    g_view->SetLevel(LevelForField(DefaultLevels(), p.m_HalfField), false, false);
    QImage image(160, 120, QImage::Format_RGB32);
    DeviceMetrics dc;
    g_view->m_Projection.SetupBitmap(dc, image.width(), image.height());
    doc.InvalidateView();
    doc.Recompute(g_view->m_Projection);
    g_view->m_GridView.Reproject(doc.m_Grid, g_view->m_Projection);
    g_view->m_AnnotationsView.Reproject(doc.m_Annotations, dc, g_view->m_Projection);
    {
        QPainter painter(&image);
        g_view->DrawAll(painter, dc, 0, ColourTable{}, FontTable{});
    }
    // What was read writes back and reads the same.
    CBinaryWriter once;
    g_view->WriteMapFile(once);
    CBinaryReader again(once.Bytes());
    g_view->ReadMapFile(again);
    CBinaryWriter twice;
    g_view->WriteMapFile(twice);
    FUZZ_CHECK(once.Bytes() == twice.Bytes());
    return 0;
}
