// The chart's commands on its catalogues as a whole: the catalogue levels dialog (10048), whose
// rows every catalogue of the chart fills and takes back in one order (the star catalogue's, the
// deep sky's, one per user data catalog, the quick catalog's, the target list's, one per overlay
// file), and the quick catalog dialog (33114), after which the chart reads the quick catalog's
// file again and goes to the object the dialog asked for.
#pragma once

class CChartHost;
class CDataCatalogLayer;
class CDataCatalogSet;
class CDeepSkyCatalog;
class CDeepSkyLayer;
class COverlayLayer;
class COverlaySet;
class CQuickCatalog;
class CQuickCatalogLayer;
class CStarCatalog;
class CStarLayer;
class CTargetList;
class CTargetListCatalog;
class CTargetListLayer;
class CTargetLookup;

struct CatalogLevelParts {
    CStarLayer& starLayer;
    CStarCatalog& stars;
    CDeepSkyLayer& deepSkyLayer;
    CDeepSkyCatalog& deepSky;
    CDataCatalogLayer& dataCatalogLayer;
    CDataCatalogSet& dataCatalogs;
    CQuickCatalogLayer& quickLayer;
    CQuickCatalog& quick;
    CTargetListLayer& targetLayer;
    CTargetListCatalog& targets;
    // The program's current target list, and how the chart finds its objects' places.
    CTargetList& targetList;
    CTargetLookup& lookup;
    COverlayLayer& overlayLayer;
    COverlaySet& overlays;
};

void RegisterCatalogLevelCommands(CChartHost& chart, const CatalogLevelParts& parts);

// The magnitude (x 100; 9999 off) and size (arcseconds; 0 off) limits the user catalogues are
// collected with: the deep-sky catalogue's, while it uses them.
int DataCatalogMagLimit(const CDeepSkyCatalog& deepSky);
int DataCatalogSizeLimit(const CDeepSkyCatalog& deepSky);
