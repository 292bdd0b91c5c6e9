/*
 * Copies the deep-sky settings out of the chart's catalogue and layer into one struct, and back
 * again. LabelOption and Visible live in the layer, the other copied values in the catalogue.
 */
#include "DeepSkySettings.h"

#include "DeepSkyLayer.h"

// LevelsEdited has no counterpart in either object: it keeps its default 0 here and is not written
// back.
DeepSkySettings DeepSkySettingsOf(const CDeepSkyCatalog& catalog, const CDeepSkyLayer& layer) {
    DeepSkySettings s;
    s.ObjectTypes = catalog.m_ObjectTypes;
    s.MagAdjust = catalog.m_MagAdjust;
    s.NameFilter = catalog.m_NameFilter;
    s.DSMagnitude = catalog.m_DSMagnitude;
    s.MagLimit = catalog.m_MagLimit;
    s.DSSize = catalog.m_DSSize;
    s.DSSizeLimit = catalog.m_DSSizeLimit;
    s.LabelOption = layer.LabelOption;
    s.Visible = layer.Visible;
    s.AlwaysVisible = catalog.m_AlwaysVisible;
    s.VisLevel = catalog.m_VisLevel;
    s.Prefixes = catalog.m_Prefixes;
    return s;
}

bool ApplyDeepSkySettings(const DeepSkySettings& s, CDeepSkyCatalog& catalog, CDeepSkyLayer& layer) {
    // Kept before the overwrite, as the return value compares old and new filter.
    const std::string oldFilter = catalog.m_NameFilter;
    catalog.m_ObjectTypes = s.ObjectTypes;
    catalog.m_MagAdjust = s.MagAdjust;
    layer.Visible = s.Visible;
    catalog.m_NameFilter = s.NameFilter;
    catalog.m_DSMagnitude = s.DSMagnitude;
    catalog.m_MagLimit = s.MagLimit;
    catalog.m_DSSize = s.DSSize;
    catalog.m_DSSizeLimit = s.DSSizeLimit;
    layer.LabelOption = s.LabelOption;
    // Entry 0 of these two arrays is left as the catalogue has it; MagAdjust is copied whole.
    for (int type = 1; type <= kDeepSkyTypeCount; ++type) {
        catalog.m_AlwaysVisible[static_cast<size_t>(type)] = s.AlwaysVisible[static_cast<size_t>(type)];
        catalog.m_VisLevel[static_cast<size_t>(type)] = s.VisLevel[static_cast<size_t>(type)];
    }
    catalog.m_Prefixes = s.Prefixes;
    // Comes after the assignments, so objects collected again see the new settings.
    catalog.Invalidate();
    return catalog.m_NameFilter != oldFilter;
}
