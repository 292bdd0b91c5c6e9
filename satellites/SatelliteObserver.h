// The chart's observer as the satellite geometry takes it. Header-only, so that satellites_core
// itself does not link the observer library; its callers do.
#pragma once

#include "ObserverDoc.h"
#include "SatelliteConstants.h"
#include "SatelliteGeometry.h"

// Geodetic latitude (rad, north positive), longitude east positive (rad; the observer stores
// 1/360000 degree west positive) and height above the ellipsoid (km) of an observer.
inline GeodeticPoint ObserverGeodeticPoint(const CObserverDoc& observer) {
    GeodeticPoint point;
    point.latitude = observer.LatitudeRad();
    point.longitude = -(observer.m_Longitude / 360000.0) * SatDegToRad;
    point.height = observer.GetHeight() / 1000.0;
    return point;
}
