#include "CometCatalog.h"

#include "ElementFiles.h"
#include "ObserverDoc.h"
#include "Profile.h"

namespace {
constexpr const char* kSection = CometKind::kSection;
}

CCometCatalog::CCometCatalog() {
    SelectionInterval = GetProfileInt(kSection, "SelectionInterval", 180);
    ReadSelectionAndLevels();
    ReadCatalogPath();
}

void CCometCatalog::SaveSettings() const {
    WriteProfileInt(kSection, "SelectionInterval", SelectionInterval);
    WriteSelectionAndLevels();
    WriteCatalogPath();
}

std::string CCometCatalog::CatalogPath() const {
    return Catalog.empty() ? DefaultElementFile("comet.cat") : Catalog;
}

void CCometCatalog::ReadCatalogFile(CObserverDoc& observer) {
    const CometSelection selection{SelectionMethod, SelectionInterval, observer.JulianDateTDT()};
    ReadCometCatalog(CatalogPath(), &selection, m_Elements);
}

void CCometCatalog::ReadElements(CObserverDoc& observer) {
    ReadCatalogFile(observer);
}
