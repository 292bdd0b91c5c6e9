#include "ConstellationQtSupport.h"

#include "BinaryReader.h"
#include "Constellation.h"
#include "ConstellationWriters.h"
#include "Constellations.h"
#include "DataFileWriter.h"
#include "StarCatalog.h"
#include "TestEnvironment.h"

#include <algorithm>
#include <cstdlib>
#include <fstream>

namespace {

// Orion's bright stars, J2000 (degrees; Hipparcos places rounded to 0.001 degree).
struct NamedStar {
    double ra, dec;
    int magnitude;
};
constexpr NamedStar kOrion[] = {
    {88.793, 7.407, 50},    // 0 Betelgeuse
    {81.283, 6.350, 164},   // 1 Bellatrix
    {83.002, -0.299, 223},  // 2 Mintaka
    {84.053, -1.202, 169},  // 3 Alnilam
    {85.190, -1.943, 177},  // 4 Alnitak
    {86.939, -9.670, 206},  // 5 Saiph
    {78.634, -8.202, 13},   // 6 Rigel
    {83.784, 9.934, 339},   // 7 Meissa
};

void CopyShipped(const std::string& root, const char* relative, const char* shipped) {
    std::vector<uint8_t> bytes;
    ASSERT_TRUE(ReadWholeFile(SourceRoot() + "/data/root/Data/" + shipped, bytes)) << shipped;
    std::string error;
    ASSERT_TRUE(SaveDataFile(root, relative, bytes, &error)) << error;
}

}  // namespace

void ConstellationQtTest::SetUp() {
    StarChartTest::SetUp();
    FreeConstellationFigures();
    std::vector<SkyStar> stars;
    for (const NamedStar& s : kOrion)
        stars.push_back({s.ra, s.dec, s.magnitude});
    sky = WriteSky(m_root, stars);
    std::vector<FigureStarRef> refs;
    for (size_t i = 0; i < sky.ids.size(); ++i) {
        const auto it = std::find_if(sky.records.begin(), sky.records.end(),
                                     [&](const Tycho2Record& r) { return r.Id() == sky.ids[i]; });
        refs.push_back({sky.ids[i], static_cast<int32_t>(it - sky.records.begin())});
    }
    std::sort(refs.begin(), refs.end(),
              [](const FigureStarRef& a, const FigureStarRef& b) { return a.Id < b.Id; });
    auto line = [&](uint16_t type, int star) {
        return ConstellationFigureLine{type, sky.ids[static_cast<size_t>(star)]};
    };
    // The hunter: shoulders, belt, knees; the head in dotted lines.
    const std::vector<ConstellationFigureLine> lines = {
        line(kFigureMove, 0),  line(kFigureSolid, 1), line(kFigureSolid, 2), line(kFigureSolid, 3),
        line(kFigureSolid, 4), line(kFigureSolid, 0), line(kFigureMove, 4),  line(kFigureSolid, 5),
        line(kFigureSolid, 6), line(kFigureSolid, 2), line(kFigureMove, 0),  line(kFigureDotted, 7),
        line(kFigureDotted, 1)};
    std::string error;
    ASSERT_TRUE(WriteConstellationFigures(m_root, refs, lines, &error)) << error;
    CopyShipped(m_root, "data\\conbound.dat", "conbound.dat");
    CopyShipped(m_root, "data\\conname.dat", "conname.dat");
    // The full names as the application reads them at start-up: one line each, right-trimmed.
    savedNames = ConstellationNames;
    ConstellationNames.clear();
    std::ifstream in(SourceRoot() + "/data/root/Data/constnam.dat", std::ios::binary);
    for (std::string name; std::getline(in, name);)
        ConstellationNames.push_back(name.substr(0, name.find_last_not_of(" \r\t") + 1));
}

void ConstellationQtTest::TearDown() {
    ConstellationNames = savedNames;
    FreeConstellationFigures();
    StarChartTest::TearDown();
}

void ConstellationQtTest::SavePicture(const QImage& image, const char* name) {
    if (const char* folder = std::getenv("CONSTELLATION_RENDER_DIR"))
        image.save(QString::fromStdString(std::string(folder) + "/" + name + ".png"));
}
