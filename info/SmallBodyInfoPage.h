// The page of a comet's or an asteroid's information window: brightness and distances, the
// topocentric place with rise, transit and set, the atlas charts and the geocentric place.
#pragma once

#include "InfoPageParts.h"
#include "SmallBodyElements.h"

#include <string>

class CHtmlPage;

// The name a comet or an asteroid is shown under: an asteroid with a number above 0 as
// "%1d %s", anything else by its name alone (Windows-1252, as the record holds it).
std::string SmallBodyDisplayName(const SmallBodyInfo& info);

// Writes the heading and body (in.Name: the display name, UTF-8).
void WriteSmallBodyInfoPage(CHtmlPage& page, const SmallBodyInfo& info, const InfoPageInputs& in);
