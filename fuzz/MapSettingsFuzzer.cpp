// Map settings files (.cvp) as a chart opens them: the header the application checks, every
// block reader of the chart view and its document, then what opening does next (the centre
// brought to the file's time and place) and the lines of the printed status box.
//
// One application and one chart live for the whole process; before each input the chart gets
// back the blocks it was first written with, so that no input depends on the one before.
#include "FuzzSupport.h"

#include "BinaryReader.h"
#include "BinaryWriter.h"
#include "ChildFrame.h"
#include "CorvexApp.h"
#include "MainFrame.h"
#include "MapChildFrame.h"
#include "MapDoc.h"
#include "MapView.h"
#include "PrintStatusText.h"
#include "Profile.h"
#include "ProgramStrings.h"
#include "StringTable.h"

#include <QApplication>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

namespace {

CMapView* g_view = nullptr;
std::vector<uint8_t> g_pristine;

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzz::InitEnvironment();
    // The star folder marks a data folder, so the start-up check asks nothing.
    std::filesystem::create_directories(fuzz::DataRoot() + "/star");
    static int argc = 1;
    static char name[] = "fuzz_cvp";
    static char* argv[] = {name, nullptr};
    new QApplication(argc, argv);
    AddStringTable(ProgramStringTable());
    WriteProfileInt("Tip", "StartUp", 1);
    auto* app = new CCorvexApp;
    if (!app->InitInstance({})) {
        std::fprintf(stderr, "the application did not start\n");
        std::abort();
    }
    StartupComplete = 1;
    app->NewChart(0, 0.7853981633974483, 3.141592653589793, 45.0);
    auto* chart = qobject_cast<CMapChildFrame*>(app->MainFrame()->ActiveChild());
    if (!chart) {
        std::fprintf(stderr, "no chart opened\n");
        std::abort();
    }
    g_view = &chart->View();
    CBinaryWriter pristine;
    g_view->WriteMapFile(pristine);
    g_pristine = pristine.Bytes();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    // The header as CCorvexApp::OpenDocumentFile reads it: the magic and the byte after it, the
    // version (none above the program's), the map type (a chart).
    const std::string magic = LoadResString(IDS_MAPFILE_MAGIC);
    CBinaryReader file(data, size);
    uint16_t version = 0;
    try {
        if (file.ReadRawString(magic.size() + 1).compare(0, magic.size(), magic) != 0) return 0;
        version = file.ReadU16();
        if (version > CCorvexApp::kMapFileVersion || file.ReadI16() != CCorvexApp::kMapTypeChart) return 0;
    } catch (const CFileFormatError&) {
        return 0;
    }

    CBinaryReader pristine(g_pristine);
    g_view->ReadMapFile(pristine, CCorvexApp::kMapFileVersion);
    try {
        g_view->ReadMapFile(file, version);
    } catch (const CFileFormatError&) {
        return 0;  // refused whole, as the chart does
    }
    CMapDoc& doc = g_view->GetDocument();
    CMapProjection& projection = g_view->m_Projection;
    FUZZ_CHECK(std::isfinite(projection.m_Dec) && std::fabs(projection.m_Dec) <= 1.5707964);
    FUZZ_CHECK(projection.m_RA >= 0 && projection.m_RA < 6.2831854);
    projection.UpdateCentre(doc.m_Observer);
    MakePrintStatusLines(doc.m_Observer, projection.m_RA, projection.m_Dec, projection.m_Field,
                         PrintStatusLabels());
    return 0;
}
