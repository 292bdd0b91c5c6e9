// The chart's deep-sky commands: the "Deep Sky Objects" sheet (10029), after which the deep-sky
// objects are collected again (the user data catalogs too when the name filter changed, their
// layer with the deep-sky limits in any case) and the chart redrawn; and the list of the objects
// visible on the chart (32997), which centres the chart on the chosen object or hands the chosen
// objects to the target list.
#pragma once

#include "VisibleObjectRow.h"

#include <functional>
#include <vector>

class CChartHost;
class CDataCatalogLayer;
class CDataCatalogSet;
class CDeepSkyCatalog;
class CDeepSkyLayer;
class CQuickCatalog;

struct DeepSkyCommandParts {
    CDeepSkyLayer& Layer;
    CDeepSkyCatalog& Catalog;
    CDataCatalogLayer& DataCatalogLayer;
    CDataCatalogSet& DataCatalogs;
    CQuickCatalog& QuickCatalog;
    // Appends the target list's visible entries to the rows of the list window (empty: none).
    std::function<void(std::vector<VisibleObjectRow>&)> ListTargets;
};

void RegisterDeepSkyCommands(CChartHost& chart, const DeepSkyCommandParts& parts);
