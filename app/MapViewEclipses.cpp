// The chart's eclipse operations: the local circumstances of an eclipse at the chart's observer,
// a world map of a solar eclipse, and the chart set to an eclipse.
#include "EclipseCommands.h"
#include "MapDoc.h"
#include "MapView.h"
#include "ObserverDoc.h"
#include "SolarSystem.h"

namespace {
// Packs loose calendar numbers into a list entry, the form the eclipse functions take. The casts
// keep 16 bits of the year and 8 of the other numbers, so the values must fit already: an hour of
// 256 would arrive as 0.
EclipseListEntry EntryOf(int year, int month, int day, int hour, int minute, char type = 0) {
    EclipseListEntry e;
    e.year = static_cast<int16_t>(year);
    e.month = static_cast<uint8_t>(month);
    e.day = static_cast<uint8_t>(day);
    e.hour = static_cast<uint8_t>(hour);
    e.minute = static_cast<uint8_t>(minute);
    e.type = type;
    return e;
}
}  // namespace

void CMapView::ShowSolarEclipseCircumstances(int year, int month, int day, int hour, int minute, char type) {
    ::ShowSolarEclipseCircumstances(*this, EntryOf(year, month, day, hour, minute, type));
}

void CMapView::ShowLunarEclipseCircumstances(int year, int month, int day, int hour, int minute) {
    ::ShowLunarEclipseCircumstances(*this, EntryOf(year, month, day, hour, minute));
}

void CMapView::ShowEclipseWorldMap(int year, int month, int day, int hour, int minute, int mode) {
    // Only the instant and the mode reach the map; the entry is temporary and its type stays 0.
    Program().NewWorldMap(mode, EclipseListJulianDate(EntryOf(year, month, day, hour, minute)));
}

void CMapView::SetChartToEclipse(int year, int month, int day, int hour, int minute) {
    SetTimeTo(EclipseListJulianDate(EntryOf(year, month, day, hour, minute)));
}

void CMapView::SetChartToLunarEclipse(int year, int month, int day, int hour, int minute) {
    SetChartToEclipse(year, month, day, hour, minute);
    CMapDoc& doc = m_Doc;
    const BodyEphemeris& moon = doc.m_SolarSystem.GetBody(kBodyMoon);
    // The view is pushed before the centre and field change, so what is remembered is the framing
    // being left.
    PushViewHistory();
    m_Projection.SetCentreRADec(doc.m_Observer, moon.topoRa, moon.topoDec);
    m_Projection.SetField(2.5);
    // The level is looked up for the same 2.5 as the field above; the two numbers must change
    // together.
    SetViewLevel(LevelForField(Levels(), 2.5), 0, 0, 1);
    m_EarthShadowLayer.On = 1;
    // Both flags are cleared before RecomputeMap runs, since the stored field and positions belong
    // to the framing before this one.
    doc.FieldValid = doc.PositionsValid = 0;
    RecomputeMap(1, 1);
}

void CMapView::RegisterEclipseChartCommands() {
    EclipseChartView view;
    // The callbacks hold this view by pointer and unpack the entry again; its type is not passed
    // on.
    view.SetChartToEclipse = [this](const EclipseListEntry& e) {
        SetChartToEclipse(e.year, e.month, e.day, e.hour, e.minute);
    };
    view.SetChartToLunarEclipse = [this](const EclipseListEntry& e) {
        SetChartToLunarEclipse(e.year, e.month, e.day, e.hour, e.minute);
    };
    RegisterEclipseCommands(*this, std::move(view));
}
