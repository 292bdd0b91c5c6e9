// The latitude and longitude of an observing site as the site editor shows them: whole degrees,
// minutes and seconds with a hemisphere, and back.
#pragma once

struct SiteAngleParts {
    bool negative = false;  // south, or east
    int degrees = 0;
    int minutes = 0;
    int seconds = 0;
};

// Degrees, minutes and seconds of |value| rounded to the nearest second (half a second is added
// before the parts are truncated); negative for a value below 0. A value that is not a number
// gives 0 degrees.
SiteAngleParts SplitSiteAngle(double value);
// degrees + minutes / 60 + seconds / 3600, negated for the south or east.
double JoinSiteAngle(const SiteAngleParts& parts);
