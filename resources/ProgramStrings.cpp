#include "ProgramStrings.h"

namespace {
// Sorted by id. Texts are UTF-8.
constexpr StringResource kStrings[] = {
    {1, "Corvex32"},
};
}  // namespace

std::span<const StringResource> ProgramStringTable() {
    return kStrings;
}
