// The geography layer of the world map (view part): the coastline, border and city points of the
// document part in pixels, and their drawing. Coastlines, country borders and state borders take
// the pens of their colour roles; cities are small ellipses (a twentieth of an inch high) with
// their names beside them, drawn while place names are on (command 33048).
//
// Profile section "GeographyView": "PlaceVisible" (1 shown).
#pragma once

#include "ColourTables.h"
#include "DeviceMetrics.h"
#include "FontTables.h"

#include <QPoint>

#include <cstdint>
#include <vector>

class CBinaryReader;
class CBinaryWriter;
class CWorldGeography;
class CWorldProjection;
class QPainter;

struct GeographyPixel {
    uint16_t pen = 0;
    int16_t kind = 0;
    int32_t px = 0, py = 0;
};

class CWorldGeographyView {
public:
    // A polyline of more than this many points goes on as a new one from its last point.
    static constexpr int kMaxRun = 4000;

    CWorldGeographyView();
    void Reproject(const CWorldGeography& geography, const CWorldProjection& projection);
    void Draw(QPainter& painter, const CWorldGeography& geography, const DeviceMetrics& dc,
              const ColourTable& colours, const FontTable& fonts, int colourMode) const;
    void SaveSettings() const;

    // Map-file block: i16 place names shown (written 1 or 0; read as shown only when 1).
    void WriteMapFile(CBinaryWriter& file) const;
    void ReadMapFile(CBinaryReader& file);

    std::vector<GeographyPixel> m_Points;
    std::vector<QPoint> m_Cities;
    bool PlaceNames = true;
};
