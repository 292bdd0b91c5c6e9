/*
 * Builds a download address by replacing the tokens of a template one after another, from left to
 * right, with the object's position printed to a fixed number of decimals.
 */
#include "ImageTemplate.h"

#include "Format.h"

#include <algorithm>
#include <cctype>

namespace {
constexpr double kPi = 3.14159265358979323846;
}  // namespace

bool ExpandImageTemplate(const std::string& pattern, double ra, double dec, std::string& address,
                         std::string& token) {
    // The expansion works in the caller's string, so after a false return it holds a partly
    // expanded template and must not be used as an address.
    address = pattern;
    token.clear();
    // Each pass replaces the first token; the values are numbers, so no pass adds a '<'.
    for (size_t open = address.find('<'); open != std::string::npos; open = address.find('<')) {
        const size_t close = address.find('>', open);
        if (close == std::string::npos) return false;
        std::string name = address.substr(open, close - open + 1);
        // Only this copy is compared; name keeps the user's spelling for the error token.
        std::string lower = name;
        std::transform(lower.begin(), lower.end(), lower.begin(),
                       [](unsigned char c) { return char(std::tolower(c)); });
        std::string value;
        if (lower == "<radeg>")
            value = StrFormat("%.5f", ra * 180.0 / kPi);
        else if (lower == "<rarad>")
            value = StrFormat("%.7f", ra);
        else if (lower == "<rahour>")
            value = StrFormat("%.6f", ra * 12.0 / kPi);
        else if (lower == "<decdeg>")
            value = StrFormat("%.5f", dec * 180.0 / kPi);
        else if (lower == "<decrad>")
            value = StrFormat("%.7f", dec);
        else {
            token = name;
            return false;
        }
        // With ra = pi, <radeg> becomes 180.00000 and <rahour> becomes 12.000000.
        address.replace(open, close - open + 1, value);
    }
    return true;
}
