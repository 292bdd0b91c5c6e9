/*
 * Hands the chart's caption and legend texts to the shared string table when RegisterInfoStrings
 * is called; the caption's %1 is left unfilled here.
 */
#include "InfoStrings.h"

#include "StringTable.h"

namespace {

// Sorted by id. Texts are UTF-8.
constexpr StringResource kStrings[] = {
    {IDS_DAYNIGHT_CAPTION, "Day and Night - %1"},
    {IDS_DAYNIGHT_DARKNESS, "Complete darkness"},
    {IDS_DAYNIGHT_ASTRONOMICAL, "Astronomical twilight"},
    {IDS_DAYNIGHT_NAUTICAL, "Nautical twilight"},
    {IDS_DAYNIGHT_CIVIL, "Civil twilight"},
    {IDS_DAYNIGHT_DAYLIGHT, "Full daylight"},
};

}  // namespace

void RegisterInfoStrings() {
    AddStringTable(kStrings);
}
