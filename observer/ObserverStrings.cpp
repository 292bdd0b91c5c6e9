#include "ObserverStrings.h"

#include "StringTable.h"

namespace {

// Sorted by id. Texts are UTF-8.
constexpr StringResource kStrings[] = {
    {IDS_NORTH, "North"},
    {IDS_SOUTH, "South"},
    {IDS_WEST, "West"},
    {IDS_EAST, "East"},
    {IDS_AD, "AD"},
    {IDS_BC, "BC"},
    {IDS_AHEAD_OF_UT, "Ahead of UT"},
    {IDS_BEHIND_UT, "Behind UT"},
};

// Registers the table when the library is loaded, so the host finds the strings.
const bool kRegistered = (RegisterObserverStrings(), true);

}  // namespace

void RegisterObserverStrings() {
    AddStringTable(kStrings);
}
