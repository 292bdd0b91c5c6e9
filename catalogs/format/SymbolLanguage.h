// The symbol drawing language of user symbols: its compiler and its interpreter.
//
// A drawing text is a postfix program of numbers and five keywords separated by "," or ";"
// ("-8,0,MA,16,0,DR"). It compiles into a list of 16-bit codes, which data catalog files carry
// and the chart interprets:
//   -32768 to 9999  an operand, the number x 100 (hundredths of a symbol unit)
//   10000 MR  move relative      10001 MA  move absolute
//   10002 DR  draw relative      10003 DA  draw absolute
//   10004 CIR circle             above 10004: ignored
// Symbol space: the origin is the object, x grows to the right and y upward; the symbol square
// runs from -16 to +16 units on each axis, so a circle of radius 16 is the symbol's outline.
#pragma once

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <span>
#include <string_view>
#include <vector>

enum SymbolKeyword : int16_t {
    kSymbolMoveRelative = 10000,
    kSymbolMoveAbsolute = 10001,
    kSymbolDrawRelative = 10002,
    kSymbolDrawAbsolute = 10003,
    kSymbolCircle = 10004,
};
constexpr double kSymbolHalfWidth = 16.0;  // units from the centre to the edge of the symbol square

// Compiles a drawing text into codes (the list is emptied first). Tokens end at "," and ";"
// (blanks and line breaks are not separators, and runs of separators make no empty tokens). A
// token whose first character after leading white space is a letter is a keyword when the whole
// rest of it is one of MR, MA, DR, DA, CIR in any case, and is dropped otherwise; any other token
// is a number (0 when it holds none), stored as RoundHalfAway(value x 100). Numbers from 100.00
// to 100.04 therefore compile to keyword codes, as the format has always had it.
// Returns false when an operand x 100 does not fit 16 bits: that operand is left out of the list
// (it would otherwise wrap into another number).
bool CompileSymbolText(std::string_view text, std::vector<int16_t>& codes);

// The interpreter's operand stack. The chart runs a symbol for every object it draws, so the
// operands stay in the codes' own 16 bits and the first ones in place; only a list that stacks
// more than kInPlace operands takes room from the heap for the rest.
class SymbolOperandStack {
public:
    void Push(int16_t code) {
        if (m_Size >= kInPlace)
            m_Spilled.push_back(code);
        else
            m_InPlace[m_Size] = code;
        ++m_Size;
    }
    // The top operand in symbol units; false on an empty stack.
    bool Pop(double& value) {
        if (m_Size == 0) return false;
        --m_Size;
        int16_t code;
        if (m_Size >= kInPlace) {
            code = m_Spilled.back();
            m_Spilled.pop_back();
        } else {
            code = m_InPlace[m_Size];
        }
        value = code / 100.0;
        return true;
    }

private:
    static constexpr size_t kInPlace = 64;
    int16_t m_InPlace[kInPlace];
    size_t m_Size = 0;
    std::vector<int16_t> m_Spilled;  // operands from kInPlace on, in order
};

// Runs a code list with an empty operand stack and the pen at (0, 0). MR and DR pop y and then x
// and add them to the pen; MA and DA pop and replace them; each pops only while the stack holds
// values, so one operand changes y alone. DR and DA draw a line from the old pen position to the
// new one. CIR pops the radius and draws a circle around the pen, which stays where it is; with
// an empty stack it draws nothing. Operands a keyword does not use stay on the stack for later
// keywords; what is left at the end is discarded.
// What is drawn goes to line(x0, y0, x1, y1) and circle(x, y, radius) (not filled), in symbol
// units (y upward), called directly: the chart draws many symbols of a few points each.
template <class LineSink, class CircleSink>
void InterpretSymbolCodes(std::span<const int16_t> codes, LineSink&& line, CircleSink&& circle) {
    SymbolOperandStack stack;
    double x = 0.0, y = 0.0;
    for (const int16_t code : codes) {
        if (code < kSymbolMoveRelative) {
            stack.Push(code);
            continue;
        }
        if (code > kSymbolCircle) continue;
        if (code == kSymbolCircle) {
            double radius;
            if (stack.Pop(radius)) circle(x, y, radius);
            continue;
        }
        const bool relative = code == kSymbolMoveRelative || code == kSymbolDrawRelative;
        const bool draws = code == kSymbolDrawRelative || code == kSymbolDrawAbsolute;
        const double oldX = x, oldY = y;
        double v;
        if (stack.Pop(v)) {
            y = relative ? y + v : v;
            if (stack.Pop(v)) x = relative ? x + v : v;
        }
        if (draws) line(oldX, oldY, x, y);
    }
}

// The same with the drawing held in functions, either of which may be empty (the symbol
// editor's preview).
struct SymbolDrawing {
    std::function<void(double x0, double y0, double x1, double y1)> Line;
    std::function<void(double x, double y, double radius)> Circle;  // not filled
};
void InterpretSymbolCodes(std::span<const int16_t> codes, const SymbolDrawing& drawing);

// A point of symbol space on a device: (originX + x scaleX, originY - y scaleY), each coordinate
// truncated toward zero. The symbol editor's preview uses one scale; the chart multiplies the
// horizontal one by the device's aspect.
inline void SymbolPointToDevice(double x, double y, double originX, double originY, double scaleX,
                                double scaleY, int& deviceX, int& deviceY) {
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
