// printf-style formatting into std::string, for the program's message and report texts
// ("Unable to open file\n\"%s\""). Numbers are formatted in the C locale.
#pragma once

#include <string>

std::string StrFormat(const char* format, ...) __attribute__((format(printf, 1, 2)));
