/*
 * Both functions only put the caller's words and paths into fixed text; no file is made or checked
 * here.
 */
#include "NewFileOffer.h"

#include "Format.h"

std::string NewFileOfferWords(const std::string& what, const std::string& newFile) {
    return StrFormat("save the %s as you changed it to the new file\n\"%s\"", what.c_str(), newFile.c_str());
}

std::string NewFileKeptNote(const std::string& what, const std::string& ownFile) {
    // The path here is the list's own file, not the new one.
    return StrFormat(
        "(Corvex keeps the %s there until it ends. At its next start it reads\n\"%s\"\nagain, and tells you "
        "where the new file is.)",
        what.c_str(), ownFile.c_str());
}
