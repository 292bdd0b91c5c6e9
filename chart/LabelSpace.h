// The room the labels of one layer take on a chart or map. Labels are placed in drawing order; one
// that would cover a label placed before it is left out, so names never pile on one another
// unreadably where objects crowd (the Trapezium, the islands of the Caribbean). The marks
// themselves are always drawn: only their names give way.
#pragma once

#include <cstdint>
#include <unordered_map>
#include <vector>

class CLabelSpace {
public:
    // Takes the rectangle of a label (pixels, left and top inclusive, width and height) when it
    // overlaps none taken before: true. False, and nothing taken, when it does. An empty
    // rectangle covers nothing and is always taken.
    bool Take(int left, int top, int width, int height) {
        if (width <= 0 || height <= 0) return true;
        const Box box{left, top, left + width, top + height};
        const int cx0 = Cell(box.left), cx1 = Cell(box.right - 1), cy0 = Cell(box.top),
                  cy1 = Cell(box.bottom - 1);
        for (int cy = cy0; cy <= cy1; ++cy)
            for (int cx = cx0; cx <= cx1; ++cx) {
                const auto it = m_Cells.find(Key(cx, cy));
                if (it == m_Cells.end()) continue;
                for (const size_t i : it->second)
                    if (Overlap(m_Boxes[i], box)) return false;
            }
        m_Boxes.push_back(box);
        for (int cy = cy0; cy <= cy1; ++cy)
            for (int cx = cx0; cx <= cx1; ++cx)
                m_Cells[Key(cx, cy)].push_back(m_Boxes.size() - 1);
        return true;
    }

private:
    struct Box {
        int left, top, right, bottom;  // right and bottom exclusive
    };
    // Labels are registered in the cells of a coarse grid, so a crowded map of thousands of names
    // compares each only with its neighbours.
    static constexpr int kCellPixels = 64;
    static int Cell(int v) { return v >= 0 ? v / kCellPixels : -((-v + kCellPixels - 1) / kCellPixels); }
    static int64_t Key(int cx, int cy) { return (int64_t(cx) << 32) ^ int64_t(uint32_t(cy)); }
    static bool Overlap(const Box& a, const Box& b) {
        return a.left < b.right && b.left < a.right && a.top < b.bottom && b.top < a.bottom;
    }

    std::vector<Box> m_Boxes;
    std::unordered_map<int64_t, std::vector<size_t>> m_Cells;
};
