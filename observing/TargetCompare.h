// The natural order of object names in target lists, their tour and their report: the catalogue
// prefix (up to the first blank or tab) without regard to case, then the number after it, so that
// "M 2" comes before "M 13"; names whose prefixes differ, or without positive numbers, compare
// whole without regard to case. A name without any word (empty or blank) comes first; two such
// names are equal. The result is <0, 0 or >0; sorts that use it are stable.
#pragma once

#include <string_view>

int CompareTargetNames(std::string_view a, std::string_view b);
