// The link protocol of the program's pages, as the viewer reports a clicked link.
//
// Links are bare relative names, so the address that reaches the owner window is the page's
// folder followed by the name ("file:///.../Pages/CVPLine12"). The name is what follows the last
// '/' (or '\\'), and its prefix is compared without regard to case:
//   "cvpline<digits>"  a report row         "header<digits>"  a column
//   "showpic"          the object's picture
// Anything else, an address with no separator, or a prefix without digits after it, is not the
// program's link: the viewer handles it as an ordinary link.
#pragma once

#include <string_view>

enum class PageLinkKind { None, Line, Header, ShowPic };

struct PageLink {
    PageLinkKind kind = PageLinkKind::None;
    int number = -1;  // the row or column number of Line and Header links
};

PageLink ParsePageLink(std::string_view url);
