// The link protocol of the program's pages: any address a page can hold.
#include "FuzzSupport.h"
#include "PageLinks.h"

#include <string_view>

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzz::InitEnvironment();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const PageLink link = ParsePageLink(std::string_view(reinterpret_cast<const char*>(data), size));
    if (link.kind == PageLinkKind::Line || link.kind == PageLinkKind::Header)
        FUZZ_CHECK(link.number >= 0);
    else
        FUZZ_CHECK(link.number == -1);
    return 0;
}
