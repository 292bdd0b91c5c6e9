#include "AsteroidCatalog.h"

#include "ElementFiles.h"
#include "Profile.h"
#include "Utility.h"

namespace {
constexpr const char* kSection = AsteroidKind::kSection;
}

CAsteroidCatalog::CAsteroidCatalog() {
    CatalogType = GetProfileInt(kSection, "CatalogType", 0);
    ReadSelectionAndLevels();
    NumberLimit = GetProfileInt(kSection, "NumberLimit", 100);
    ALow = GetProfileInt(kSection, "ALow", 0) / 100.0;
    AHigh = GetProfileInt(kSection, "AHigh", 9900) / 100.0;
    ReadCatalogPath();
}

void CAsteroidCatalog::SaveSettings() const {
    WriteProfileInt(kSection, "CatalogType", CatalogType);
    WriteSelectionAndLevels();
    WriteProfileInt(kSection, "NumberLimit", NumberLimit);
    WriteProfileInt(kSection, "ALow", NearestInt(ALow * 100.0));
    WriteProfileInt(kSection, "AHigh", NearestInt(AHigh * 100.0));
    WriteCatalogPath();
}

std::string CAsteroidCatalog::OwnCatalogPath() const {
    return Catalog.empty() ? DefaultElementFile("asteroid.cat") : Catalog;
}

void CAsteroidCatalog::Load() {
    std::string path;
    switch (CatalogType) {
        case 0:
            path = OwnCatalogPath();
            break;
        case 1:
            LocateDataFile("data\\astorb.dat", path);
            break;
        case 2:
            LocateDataFile("data\\mpcorb.dat", path);
            break;
        default:
            break;
    }
    m_Elements.clear();
    const AsteroidSelection selection{SelectionMethod, NumberLimit, ALow, AHigh};
    switch (CatalogType) {
        case 0:
            ReadAsteroidCatalog(path, &selection, m_Elements);
            break;
        case 1:
            ReadAstorb(path, selection, m_Elements);
            break;
        case 2:
            ReadMpcorb(path, selection, m_Elements);
            break;
        default:
            break;
    }
}

void CAsteroidCatalog::ReadElements(CObserverDoc&) {
    Load();
}
