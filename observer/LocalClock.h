// The computer's local date and time as the observer reads it (TimeIsNow, the time dialog's Now
// button): the clock installed with CObserverDoc::SetLocalClock, else the system clock.
#pragma once

#include "ObserverDoc.h"

LocalClockTime CurrentLocalTime();
