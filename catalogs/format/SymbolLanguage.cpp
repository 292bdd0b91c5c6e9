#include "SymbolLanguage.h"

#include "NumberText.h"

#include <cmath>

namespace {

bool IsLetter(char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
}

bool EqualsNoCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i) {
        char x = a[i], y = b[i];
        if (x >= 'a' && x <= 'z') x = static_cast<char>(x - 'a' + 'A');
        if (y >= 'a' && y <= 'z') y = static_cast<char>(y - 'a' + 'A');
        if (x != y) return false;
    }
    return true;
}

// Appends the token's code; false when its number does not fit 16 bits.
bool CompileToken(std::string_view token, std::vector<int16_t>& codes) {
    size_t i = 0;
    while (i < token.size() && IsWhiteSpace(token[i]))
        ++i;
    if (i < token.size() && IsLetter(token[i])) {
        static constexpr struct {
            std::string_view word;
            SymbolKeyword code;
        } kKeywords[] = {{"MR", kSymbolMoveRelative},
                         {"MA", kSymbolMoveAbsolute},
                         {"DR", kSymbolDrawRelative},
                         {"DA", kSymbolDrawAbsolute},
                         {"CIR", kSymbolCircle}};
        const std::string_view word = token.substr(i);
        for (const auto& k : kKeywords) {
            if (EqualsNoCase(word, k.word)) {
                codes.push_back(k.code);
                break;
            }
        }
        return true;  // a word that is no keyword adds nothing
    }
    const double code = RoundHalfAway(DecimalValue(token) * 100.0);
    if (!FitsInt16(code)) return false;
    codes.push_back(static_cast<int16_t>(code));
    return true;
}

}  // namespace

bool CompileSymbolText(std::string_view text, std::vector<int16_t>& codes) {
    codes.clear();
    bool ok = true;
    size_t start = 0;
    while (start <= text.size()) {
        size_t end = text.find_first_of(",;", start);
        if (end == std::string_view::npos) end = text.size();
        if (end > start && !CompileToken(text.substr(start, end - start), codes)) ok = false;
        start = end + 1;
    }
    return ok;
}

void InterpretSymbolCodes(std::span<const int16_t> codes, const SymbolDrawing& drawing) {
    InterpretSymbolCodes(
        codes,
        [&drawing](double x0, double y0, double x1, double y1) {
            if (drawing.Line) drawing.Line(x0, y0, x1, y1);
        },
        [&drawing](double x, double y, double radius) {
            if (drawing.Circle) drawing.Circle(x, y, radius);
        });
}
