// The symbol drawing language: compiling drawing texts and interpreting code lists.
#include "SymbolLanguage.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

constexpr double kUnitTolerance = 1e-12;  // symbol units; operands are exact hundredths

struct CompileCase {
    const char* text;
    std::vector<int16_t> codes;
};

TEST(SymbolLanguage, CompilesTokensToCodes) {
    const CompileCase cases[] = {
        // The editor's example: a horizontal line through the centre.
        {"-8,0,MA,16,0,DR", {-800, 0, 10001, 1600, 0, 10002}},
        {"0,0,CIR,16,CIR", {0, 0, 10004, 1600, 10004}},
        {"ma;Ma,mA;mr,dr,da,cir", {10001, 10001, 10001, 10000, 10002, 10003, 10004}},
        {"  MA, \tDR", {10001, 10002}},  // leading white space is skipped
        {"MR ,DR\n", {}},                // trailing white space makes a word no keyword
        {"MA\n5,1", {100}},              // a keyword, a line break and a number form one lost token
        {"100", {10000}},                // 100.00 is the code of MR
        {"12abc", {1200}},
        {"foo,CIRCLE", {}},
        {"", {}},
        {",,;1,,;;2,", {100, 200}},  // runs of separators make no empty tokens
        {"1, ,2", {100, 0, 200}},    // a blank token is a number without digits: 0
        {"0.005,-0.005,0.004", {1, -1, 0}},
        {"327.67,-327.68", {32767, -32768}},
        {"1.5e1", {1500}},
    };
    for (const auto& c : cases) {
        std::vector<int16_t> codes = {42};  // the list is emptied first
        EXPECT_TRUE(CompileSymbolText(c.text, codes)) << '"' << c.text << '"';
        EXPECT_EQ(codes, c.codes) << '"' << c.text << '"';
    }
}

TEST(SymbolLanguage, NumbersBeyondSixteenBitsAreLeftOutAndReported) {
    std::vector<int16_t> codes;
    EXPECT_FALSE(CompileSymbolText("400,1,MR", codes));  // 40000 would wrap to -25536
    EXPECT_EQ(codes, (std::vector<int16_t>{100, 10000}));
    EXPECT_FALSE(CompileSymbolText("-327.69", codes));
    EXPECT_TRUE(codes.empty());
    EXPECT_FALSE(CompileSymbolText("1e999", codes));
    EXPECT_TRUE(codes.empty());
}

struct Segment {
    double x0, y0, x1, y1;
};
struct Ring {
    double x, y, r;
};

// Runs a drawing text and records what it draws.
struct Recording {
    std::vector<Segment> lines;
    std::vector<Ring> circles;
};

Recording Draw(const std::vector<int16_t>& codes) {
    Recording out;
    SymbolDrawing drawing;
    drawing.Line = [&](double x0, double y0, double x1, double y1) { out.lines.push_back({x0, y0, x1, y1}); };
    drawing.Circle = [&](double x, double y, double r) { out.circles.push_back({x, y, r}); };
    InterpretSymbolCodes(codes, drawing);
    return out;
}

Recording Draw(const char* text) {
    std::vector<int16_t> codes;
    EXPECT_TRUE(CompileSymbolText(text, codes)) << text;
    return Draw(codes);
}

void ExpectLine(const Segment& s, double x0, double y0, double x1, double y1) {
    EXPECT_NEAR(s.x0, x0, kUnitTolerance);
    EXPECT_NEAR(s.y0, y0, kUnitTolerance);
    EXPECT_NEAR(s.x1, x1, kUnitTolerance);
    EXPECT_NEAR(s.y1, y1, kUnitTolerance);
}

TEST(SymbolLanguage, TheEditorsExampleDrawsAHorizontalLineHalfTheSymbolWide) {
    const Recording r = Draw("-8,0,MA,16,0,DR");
    ASSERT_EQ(r.lines.size(), 1u);
    EXPECT_TRUE(r.circles.empty());
    ExpectLine(r.lines[0], -8, 0, 8, 0);  // 16 of the symbol's 32 units, through the centre

    // On the editor's 40-pixel preview: side 39, s = 39/32 pixels per unit, centre (20, 20).
    const double s = 39.0 / 32.0;
    int x0, y0, x1, y1;
    SymbolPointToDevice(r.lines[0].x0, r.lines[0].y0, 20, 20, s, s, x0, y0);
    SymbolPointToDevice(r.lines[0].x1, r.lines[0].y1, 20, 20, s, s, x1, y1);
    EXPECT_EQ(x0, 10);  // 20 - 9.75, truncated
    EXPECT_EQ(x1, 29);  // 20 + 9.75, truncated
    EXPECT_EQ(y0, 20);
    EXPECT_EQ(y1, 20);
    // y grows upward in symbol space and downward on the device.
    SymbolPointToDevice(0, 16, 20, 20, s, s, x0, y0);
    EXPECT_EQ(y0, 0);  // 20 - 19.5, truncated toward zero
}

TEST(SymbolLanguage, CirclesUseTheLastOperandAndLeaveThePen) {
    const Recording r = Draw("0,0,CIR,16,CIR");
    ASSERT_EQ(r.circles.size(), 2u);
    EXPECT_NEAR(r.circles[0].r, 0, kUnitTolerance);
    EXPECT_NEAR(r.circles[1].r, 16, kUnitTolerance);  // the outline; one 0 is left over
    EXPECT_NEAR(r.circles[1].x, 0, kUnitTolerance);
    EXPECT_NEAR(r.circles[1].y, 0, kUnitTolerance);

    // With an empty stack a circle draws nothing, rather than reusing an old radius.
    EXPECT_TRUE(Draw("CIR").circles.empty());
    EXPECT_EQ(Draw("5,CIR,CIR").circles.size(), 1u);

    const Recording moved = Draw("3,4,MA,2,CIR");
    ASSERT_EQ(moved.circles.size(), 1u);
    EXPECT_NEAR(moved.circles[0].x, 3, kUnitTolerance);
    EXPECT_NEAR(moved.circles[0].y, 4, kUnitTolerance);
    EXPECT_NEAR(moved.circles[0].r, 2, kUnitTolerance);
}

TEST(SymbolLanguage, KeywordsUseOnlyTheOperandsPresent) {
    // One operand: MR moves only y, MA sets only y.
    Recording r = Draw("5,MR,3,4,DR");
    ASSERT_EQ(r.lines.size(), 1u);
    ExpectLine(r.lines[0], 0, 5, 3, 9);
    r = Draw("2,3,MA,7,MA,0,0,DA");
    ASSERT_EQ(r.lines.size(), 1u);
    ExpectLine(r.lines[0], 2, 7, 0, 0);
    // Unused operands wait for later keywords, last in first out.
    r = Draw("1,2,3,MR,DR");
    ASSERT_EQ(r.lines.size(), 1u);
    ExpectLine(r.lines[0], 2, 3, 2, 4);
    // A draw with an empty stack draws a point where the pen is.
    r = Draw("DR");
    ASSERT_EQ(r.lines.size(), 1u);
    ExpectLine(r.lines[0], 0, 0, 0, 0);
}

TEST(SymbolLanguage, SymbolPrograms) {
    // A cross filling the symbol square.
    Recording r = Draw("-16,0,MA,32,0,DR,0,-16,MA,0,32,DR");
    ASSERT_EQ(r.lines.size(), 2u);
    ExpectLine(r.lines[0], -16, 0, 16, 0);
    ExpectLine(r.lines[1], 0, -16, 0, 16);

    // A square of side 20 drawn with relative lines, then a ring inside it.
    r = Draw("-10,-10,MA; 20,0,DR; 0,20,DR; -20,0,DR; 0,-20,DR; 10,10,MR; 6.5,CIR");
    ASSERT_EQ(r.lines.size(), 4u);
    ExpectLine(r.lines[0], -10, -10, 10, -10);
    ExpectLine(r.lines[1], 10, -10, 10, 10);
    ExpectLine(r.lines[2], 10, 10, -10, 10);
    ExpectLine(r.lines[3], -10, 10, -10, -10);
    ASSERT_EQ(r.circles.size(), 1u);
    EXPECT_NEAR(r.circles[0].x, 0, kUnitTolerance);
    EXPECT_NEAR(r.circles[0].y, 0, kUnitTolerance);
    EXPECT_NEAR(r.circles[0].r, 6.5, kUnitTolerance);

    // Codes as a data catalog file carries them: move to (16, 0) and draw back to the centre.
    r = Draw(std::vector<int16_t>{1600, 0, 10000, 0, 0, 10003});
    ASSERT_EQ(r.lines.size(), 1u);
    ExpectLine(r.lines[0], 16, 0, 0, 0);

    // Codes above 10004 are skipped; an operand of -327.68 is the smallest there is.
    r = Draw(std::vector<int16_t>{10005, 32767, 500, 10004, -32768, 0, 10001, 0, 0, 10002});
    ASSERT_EQ(r.circles.size(), 1u);
    EXPECT_NEAR(r.circles[0].r, 5, kUnitTolerance);
    ASSERT_EQ(r.lines.size(), 1u);
    ExpectLine(r.lines[0], -327.68, 0, -327.68, 0);

    // An empty list draws nothing.
    r = Draw(std::vector<int16_t>{});
    EXPECT_TRUE(r.lines.empty());
    EXPECT_TRUE(r.circles.empty());
}

TEST(SymbolLanguage, ADeepStackOfOperandsComesBackLastInFirstOut) {
    // 150 operands 0.5, 1, ... 75 before any keyword, far more than a symbol usually stacks; each
    // DR then takes the two on top (y, then x) as its step.
    constexpr int kOperands = 150;
    std::vector<int16_t> codes;
    for (int i = 1; i <= kOperands; ++i)
        codes.push_back(static_cast<int16_t>(i * 50));
    codes.insert(codes.end(), kOperands / 2, kSymbolDrawRelative);
    codes.push_back(kSymbolDrawRelative);  // the stack is empty: a point where the pen is
    const Recording r = Draw(codes);
    ASSERT_EQ(r.lines.size(), static_cast<size_t>(kOperands / 2 + 1));
    double x = 0, y = 0;
    for (int k = 0; k < kOperands / 2; ++k) {
        const double stepY = (kOperands - 2 * k) / 2.0, stepX = stepY - 0.5;
        ExpectLine(r.lines[static_cast<size_t>(k)], x, y, x + stepX, y + stepY);
        x += stepX;
        y += stepY;
    }
    ExpectLine(r.lines.back(), x, y, x, y);

    // Operands pushed and popped again across that depth keep their order: 70 stacked, one
    // circle, one more pushed, one circle.
    codes.clear();
    for (int i = 1; i <= 70; ++i)
        codes.push_back(static_cast<int16_t>(i * 100));
    codes.insert(codes.end(), {kSymbolCircle, 500, kSymbolCircle, kSymbolCircle});
    const Recording rings = Draw(codes);
    ASSERT_EQ(rings.circles.size(), 3u);
    EXPECT_NEAR(rings.circles[0].r, 70, kUnitTolerance);
    EXPECT_NEAR(rings.circles[1].r, 5, kUnitTolerance);
    EXPECT_NEAR(rings.circles[2].r, 69, kUnitTolerance);
}

TEST(SymbolLanguage, SinksAreCalledDirectlyOrThroughFunctionsThatMayBeEmpty) {
    std::vector<int16_t> codes;
    ASSERT_TRUE(CompileSymbolText("-8,0,MA,16,0,DR,4,CIR,0,-8,MA,0,16,DR", codes));
    std::vector<Segment> lines;
    std::vector<Ring> circles;
    InterpretSymbolCodes(
        codes,
        [&](double x0, double y0, double x1, double y1) {
            lines.push_back({x0, y0, x1, y1});
        },
        [&](double x, double y, double r) {
            circles.push_back({x, y, r});
        });
    const Recording held = Draw(codes);
    ASSERT_EQ(lines.size(), 2u);
    ASSERT_EQ(held.lines.size(), 2u);
    for (size_t i = 0; i < lines.size(); ++i)
        ExpectLine(held.lines[i], lines[i].x0, lines[i].y0, lines[i].x1, lines[i].y1);
    ASSERT_EQ(circles.size(), 1u);
    ASSERT_EQ(held.circles.size(), 1u);
    EXPECT_NEAR(held.circles[0].x, 8, kUnitTolerance);
    EXPECT_NEAR(circles[0].r, 4, kUnitTolerance);

    // The editor's preview may listen to one kind only.
    int circleCount = 0;
    SymbolDrawing onlyCircles;
    onlyCircles.Circle = [&](double, double, double) { ++circleCount; };
    InterpretSymbolCodes(codes, onlyCircles);
    EXPECT_EQ(circleCount, 1);
    InterpretSymbolCodes(codes, SymbolDrawing{});
}

TEST(SymbolLanguage, DeviceMappingTruncatesTowardZeroAndStaysInRange) {
    int x, y;
    // The chart's mapping: U pixels per unit across times the aspect, U down.
    SymbolPointToDevice(-1.5, -1.5, 100, 100, 2.0 * 1.25, 2.0, x, y);
    EXPECT_EQ(x, 96);   // 100 - 3.75
    EXPECT_EQ(y, 103);  // 100 + 3
    SymbolPointToDevice(-50, 0, 0, 0, 1, 1, x, y);
    EXPECT_EQ(x, -50);
    SymbolPointToDevice(-0.7, 0, 0, 0, 1, 1, x, y);
    EXPECT_EQ(x, 0);  // toward zero, not down
    SymbolPointToDevice(1e300, -1e300, 0, 0, 1, 1, x, y);
    EXPECT_GT(x, 0);
    EXPECT_GT(y, 0);
}

}  // namespace
