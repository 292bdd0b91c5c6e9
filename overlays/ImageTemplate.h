// Download addresses for sky pictures: an address template whose tokens in angle brackets stand
// for the object's J2000 position.
//
//   <radeg>   right ascension in degrees   "%.5f"
//   <rarad>   right ascension in radians   "%.7f"
//   <rahour>  right ascension in hours     "%.6f"
//   <decdeg>  declination in degrees       "%.5f"
//   <decrad>  declination in radians       "%.7f"
//
// Tokens are matched without regard to case; a template without tokens is the address itself.
#pragma once

#include <string>

// Expands the template for (ra, dec), radians. False for a '<' without a '>' after it (token
// empty) and for an unknown token (token holds it, brackets included).
bool ExpandImageTemplate(const std::string& pattern, double ra, double dec, std::string& address,
                         std::string& token);
