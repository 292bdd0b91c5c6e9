// The view parts of the other overlay components of the chart: compass rose, scale bar and horizon
// (MarkLayers.h, HorizonLayer.h), annotations, overlay files and tracks (AnnotationLayer.h,
// OverlayLayer.h, TrackLayer.h), and background images (BkImageLayer.h).
#pragma once

#include "AnnotationLayer.h"
#include "BkImageLayer.h"
#include "ColourTables.h"
#include "FontTables.h"
#include "HorizonLayer.h"
#include "MarkLayers.h"
#include "OverlayLayer.h"
#include "TrackLayer.h"

#include <cstdint>
#include <string>

class CAnnotationList;
class CBinaryReader;
class CBinaryWriter;
class CHorizonProfile;
class CMapProjection;
class CObserverDoc;
class COverlaySet;
class CSolarSystem;
class CTrackList;
class QPainter;
class QRect;
struct DeviceMetrics;
