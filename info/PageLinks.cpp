#include "PageLinks.h"

#include <cctype>
#include <climits>

namespace {

bool StartsWithNoCase(std::string_view text, std::string_view prefix) {
    if (text.size() < prefix.size()) return false;
    for (size_t i = 0; i < prefix.size(); ++i)
        if (std::tolower(static_cast<unsigned char>(text[i])) != prefix[i]) return false;
    return true;
}

// The decimal number at the start of text: at least one digit; what follows the digits is
// ignored. False without a digit or beyond the int range.
bool LeadingNumber(std::string_view text, int& value) {
    long long n = 0;
    size_t i = 0;
    while (i < text.size() && std::isdigit(static_cast<unsigned char>(text[i]))) {
        n = n * 10 + (text[i] - '0');
        if (n > INT_MAX) return false;
        ++i;
    }
    if (i == 0) return false;
    value = static_cast<int>(n);
    return true;
}

}  // namespace

PageLink ParsePageLink(std::string_view url) {
    PageLink link;
    const size_t sep = url.find_last_of("/\\");
    if (sep == std::string_view::npos) return link;
    const std::string_view name = url.substr(sep + 1);
    int number = 0;
    if (StartsWithNoCase(name, "cvpline")) {
        if (LeadingNumber(name.substr(7), number)) link = {PageLinkKind::Line, number};
    } else if (StartsWithNoCase(name, "header")) {
        if (LeadingNumber(name.substr(6), number)) link = {PageLinkKind::Header, number};
    } else if (StartsWithNoCase(name, "showpic")) {
        link.kind = PageLinkKind::ShowPic;
    }
    return link;
}
