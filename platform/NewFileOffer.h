// The words that offer the user a new file beside a list's own file, when the own file cannot take
// the list (it could not be read, or refuses the save): the list goes to the new file for the rest
// of the run, and the next start reads the own file again and says where the changes are. One
// wording for every question that makes the offer, whatever its buttons.
#pragma once

#include <string>

// What the offer does: "save the <what> as you changed it to the new file\n"<newFile>"" (no
// capital, no stop), for "Do you want to ...?" or after the name of the button that does it.
std::string NewFileOfferWords(const std::string& what, const std::string& newFile);
// What follows from it, on lines of its own: "(Corvex keeps the <what> there until it ends. At its
// next start it reads\n"<ownFile>"\nagain, and tells you where the new file is.)".
std::string NewFileKeptNote(const std::string& what, const std::string& ownFile);
