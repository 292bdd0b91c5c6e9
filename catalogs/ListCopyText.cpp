#include "ListCopyText.h"

#include <algorithm>

std::string ListCopyText(const std::string& heading, const std::vector<std::string>& titles,
                         const std::vector<std::vector<std::string>>& rows) {
    const size_t columns = titles.size();
    std::vector<size_t> widest(columns);
    for (size_t k = 0; k < columns; ++k)
        widest[k] = titles[k].size();
    for (const std::vector<std::string>& row : rows)
        for (size_t k = 0; k < columns && k < row.size(); ++k)
            widest[k] = std::max(widest[k], row[k].size());
    std::vector<size_t> start(columns);
    size_t width = 0;
    for (size_t k = 0; k < columns; ++k) {
        start[k] = width;
        width += widest[k] + (k + 1 < columns ? 2 : 0);
    }

    std::string text = heading;
    auto line = [&](auto cell) {
        std::string out(width, ' ');
        for (size_t k = 0; k < columns; ++k) {
            const std::string s = cell(k);
            out.replace(start[k], std::min(s.size(), widest[k]), s, 0, widest[k]);
        }
        text += out;
        text += "\r\n";
    };
    line([&](size_t k) { return titles[k]; });
    line([&](size_t k) { return std::string(titles[k].size(), '-'); });
    for (const std::vector<std::string>& row : rows)
        line([&](size_t k) { return k < row.size() ? row[k] : std::string(); });
    return text;
}
