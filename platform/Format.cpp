#include "Format.h"

#include <locale.h>
#include <clocale>
#include <cstdarg>
#include <cstdio>
#include <vector>

namespace {
// The C locale for this thread while a text is formatted: numbers in files and in the profile
// must not follow the user's decimal comma (Qt puts the user's locale in force at start-up).
class CNumericCLocale {
public:
    CNumericCLocale() {
        static const locale_t c = newlocale(LC_ALL_MASK, "C", static_cast<locale_t>(nullptr));
        m_previous = uselocale(c);
    }
    ~CNumericCLocale() { uselocale(m_previous); }

private:
    locale_t m_previous;
};
}  // namespace

std::string StrFormat(const char* format, ...) {
    CNumericCLocale cLocale;
    va_list args;
    va_start(args, format);
    va_list copy;
    va_copy(copy, args);
    char small[256];
    const int n = std::vsnprintf(small, sizeof small, format, args);
    va_end(args);
    std::string out;
    if (n < 0) {
        va_end(copy);
        return out;
    }
    if (static_cast<size_t>(n) < sizeof small) {
        out.assign(small, static_cast<size_t>(n));
    } else {
        std::vector<char> big(static_cast<size_t>(n) + 1);
        std::vsnprintf(big.data(), big.size(), format, copy);
        out.assign(big.data(), static_cast<size_t>(n));
    }
    va_end(copy);
    return out;
}
