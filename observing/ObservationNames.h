// Object names the observation editor looks up: typing the name of an object the chart knows
// fills its type, place and magnitude, as logging it from the chart would. A name is found as the
// search box and the target list find it (LookUpTypedName, TargetNames.h).
//
// Each chart window offers a lookup over its own catalogues, bodies and clock, filed under its
// observer document for as long as the window lives; an observation logged with that observer
// looks names up there. Names are Windows-1252.
#pragma once

#include "DeepSkyCatalog.h"

#include <functional>
#include <string>
#include <vector>

class CObjectResolver;
class CObserverDoc;

struct ObservedObject {
    std::string name;                  // as the source that found it writes it; empty: as typed
    int type = 0;                      // ObjectType
    bool placed = false;               // false: only the type is known
    double ra = 0, dec = 0;            // apparent place of date, radians
    double altitude = 0, azimuth = 0;  // for the observer's place and clock, radians
    int magnitude = 9999;              // hundredths; 9999 unknown
    // Left by a lookup that found the words to begin the common names of several objects: one
    // name per object, of which the user picks one to look up.
    std::vector<CommonNameMatch> choices;
};

// Looks a name up; type filters the catalogue objects (0 or 9999: any type). False, with found
// unchanged, when nothing knows the name; false with only found.choices set when the words begin
// the common names of several objects.
using ObjectNameLookup = std::function<bool(const std::string& name, int type, ObservedObject& found)>;

// The lookup of a chart: the name is found as the search box finds it (LookUpTypedName), with
// the name as its source writes it and its type; the object's summary gives its apparent place
// and magnitude, else its position alone; the observer turns the place into altitude and
// azimuth. Comets and asteroids are found in their place lists, which the caller brings up to
// date first.
bool LookUpObservedObject(const CObjectResolver& resolver, CObserverDoc& observer, const std::string& name,
                          int type, ObservedObject& found);

// A chart's lookup, offered under its observer while this object lives. A later source for the
// same observer takes its place until it goes.
class CObservationNameSource {
public:
    CObservationNameSource(const CObserverDoc& observer, ObjectNameLookup lookup);
    ~CObservationNameSource();
    CObservationNameSource(const CObservationNameSource&) = delete;
    CObservationNameSource& operator=(const CObservationNameSource&) = delete;

private:
    const CObserverDoc* m_Observer;
};

// The lookup offered under observer; empty when no chart offers one.
ObjectNameLookup FindObservationNameLookup(const CObserverDoc& observer);
