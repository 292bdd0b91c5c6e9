// The deep-sky settings as the "Deep Sky Objects" sheet edits them: a copy taken from the chart's
// deep-sky catalogue and layer when the sheet opens, and given back to them in one step when it
// ends with OK (so that Cancel, or a refused value, changes nothing).
#pragma once

#include "DeepSkyCatalog.h"

#include <array>
#include <cstdint>
#include <string>
#include <vector>

class CDeepSkyLayer;

struct DeepSkySettings {
    uint32_t ObjectTypes = 1;                                // bit 0 all types, bit t type t
    std::array<int16_t, kDeepSkyTypeCount + 1> MagAdjust{};  // by type 0..12, x 100
    std::string NameFilter;                                  // Windows-1252
    int16_t DSMagnitude = 0;
    int16_t MagLimit = 1200;  // x 100
    int16_t DSSize = 0;
    int16_t DSSizeLimit = 600;  // arcseconds
    int16_t LabelOption = 3;
    int32_t Visible = 1;
    std::array<uint8_t, kDeepSkyTypeCount + 1> AlwaysVisible{};  // by type 1..12
    std::array<int16_t, kDeepSkyTypeCount + 1> VisLevel{};       // by type 1..12, 0-based, -1 never
    int LevelsEdited = 0;
    std::vector<std::string> Prefixes;  // Windows-1252
};

DeepSkySettings DeepSkySettingsOf(const CDeepSkyCatalog& catalog, const CDeepSkyLayer& layer);
// Gives the settings back and empties the catalogue's objects (they are collected again); true
// when the name filter changed.
bool ApplyDeepSkySettings(const DeepSkySettings& settings, CDeepSkyCatalog& catalog, CDeepSkyLayer& layer);
