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
    std::vector<double> stack;
    double x = 0.0, y = 0.0;
    auto pop = [&stack](double& value) {
        if (stack.empty()) return false;
        value = stack.back();
        stack.pop_back();
        return true;
    };
    for (const int16_t code : codes) {
        if (code < kSymbolMoveRelative) {
            stack.push_back(code / 100.0);
            continue;
        }
        if (code > kSymbolCircle) continue;
        if (code == kSymbolCircle) {
            double radius;
            if (pop(radius) && drawing.Circle) drawing.Circle(x, y, radius);
            continue;
        }
        const bool relative = code == kSymbolMoveRelative || code == kSymbolDrawRelative;
        const bool draws = code == kSymbolDrawRelative || code == kSymbolDrawAbsolute;
        const double oldX = x, oldY = y;
        double v;
        if (pop(v)) {
            y = relative ? y + v : v;
            if (pop(v)) x = relative ? x + v : v;
        }
        if (draws && drawing.Line) drawing.Line(oldX, oldY, x, y);
    }
}

void SymbolPointToDevice(double x, double y, double originX, double originY, double scaleX, double scaleY,
                         int& deviceX, int& deviceY) {
    // Far-off points are held inside the int range so that the conversion stays defined.
    auto toInt = [](double v) {
        constexpr double kLimit = 1e9;
        if (!(v > -kLimit)) return -static_cast<int>(kLimit);
        if (v > kLimit) return static_cast<int>(kLimit);
        return static_cast<int>(std::trunc(v));
    };
    deviceX = toInt(originX + x * scaleX);
    deviceY = toInt(originY - y * scaleY);
}
