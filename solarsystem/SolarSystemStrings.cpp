#include "SolarSystem.h"
#include "StringTable.h"

namespace {

// Sorted by id. Texts are UTF-8.
constexpr StringResource kStrings[] = {
    {768, "Moon"},    {769, "Mercury"}, {770, "Venus"},  {771, "Sun"},     {772, "Mars"},
    {773, "Jupiter"}, {774, "Saturn"},  {775, "Uranus"}, {776, "Neptune"}, {777, "Pluto"},
};

}  // namespace

void RegisterSolarSystemStrings() {
    AddStringTable(kStrings);
}
