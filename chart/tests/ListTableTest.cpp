// The shared list table: the fixed-column text of Copy and Save, and the column layout read from
// damaged profile keys.
#include "ListTable.h"
#include "Profile.h"

#include <QHeaderView>
#include <QTreeWidget>

#include <gtest/gtest.h>

namespace {

TEST(FixedColumnText, ColumnsPaddedToTheLongestTextCountingCharacters) {
    EXPECT_EQ(FixedColumnText("Deep Sky Objects Visible on the Map\r\n\r\n", {"Name", "Mag"},
                              {{"NGC 224", "3.4"}, {"IC 1", "12.0"}}, "\r\n"),
              "Deep Sky Objects Visible on the Map\r\n\r\n"
              "Name     Mag \r\n"
              "----     --- \r\n"
              "NGC 224  3.4 \r\n"
              "IC 1     12.0\r\n");
    // An empty list: the heading and the two title lines.
    EXPECT_EQ(FixedColumnText("Stars\r\n\r\n", {"Name", "Mag", "Con"}, {}, "\r\n"),
              "Stars\r\n\r\nName  Mag  Con\r\n----  ---  ---\r\n");
    // "°" and accented month names are one character each; a short row leaves its cells blank.
    EXPECT_EQ(FixedColumnText("T\n", {"Alt", "Date"}, {{"12.5°", "2024 Fév 08"}, {"1.0°"}}, "\n"),
              QString::fromUtf8("T\n"
                                "Alt    Date       \n"
                                "---    ----       \n"
                                "12.5°  2024 Fév 08\n"
                                "1.0°              \n"));
}

TEST(ListTable, LayoutKeysSkipBadWidthsAndApplyOnlyAPermutation) {
    struct Case {
        std::vector<std::string> keys;
        std::vector<int> widths;  // -1: the width as built (40)
        std::vector<int> order;   // visual index of each column
    };
    const std::vector<Case> cases = {
        {{"50 2", "60 0", "70 1"}, {50, 60, 70}, {2, 0, 1}},
        {{"50 2", "60 0"}, {50, 60, -1}, {0, 1, 2}},          // two keys: widths only
        {{"0 2", "-5 0", "x 1"}, {-1, -1, -1}, {2, 0, -1}},   // bad widths, "x" no position
        {{"50 1", "60 1", "70 0"}, {50, 60, 70}, {0, 1, 2}},  // not a permutation
        {{"50 2", "", "70 1"}, {50, -1, -1}, {0, 1, 2}},      // reading stops at an empty key
    };
    for (size_t i = 0; i < cases.size(); ++i) {
        SCOPED_TRACE(i);
        AppProfile().DeleteSection("ListTableTest");
        for (size_t k = 0; k < cases[i].keys.size(); ++k)
            WriteProfileString("ListTableTest", "Col" + std::to_string(k), cases[i].keys[k]);
        QTreeWidget list;
        CListTable table(&list, {"A", "B", "C"}, [](int a, int b, int) { return a - b; });
        for (int c = 0; c < 3; ++c)
            list.setColumnWidth(c, 40);
        table.ReadLayout("ListTableTest", "Col%1d");
        for (int c = 0; c < 3; ++c) {
            const int width = cases[i].widths[static_cast<size_t>(c)];
            EXPECT_EQ(list.columnWidth(c), width < 0 ? 40 : width) << c;
        }
        const bool reordered = cases[i].order[2] >= 0;
        for (int c = 0; c < 3; ++c)
            EXPECT_EQ(list.header()->visualIndex(c), reordered ? cases[i].order[static_cast<size_t>(c)] : c);
    }
}

TEST(ListTable, ClicksSortInTheColumnsOwnOrderThenTurnRoundAndTheLayoutIsWritten) {
    AppProfile().DeleteSection("ListTableTest");
    QTreeWidget list;
    const std::vector<int> values = {3, 1, 2};
    CListTable table(&list, {"Row", "Value"}, [&](int a, int b, int column) {
        // Column 1 lists the largest first.
        return column == 0 ? a - b : values[static_cast<size_t>(b)] - values[static_cast<size_t>(a)];
    });
    table.SetRows({{"a", "3"}, {"b", "1"}, {"c", "2"}});
    EXPECT_EQ(table.RowsInListOrder(), (std::vector<int>{0, 1, 2}));
    table.ClickColumn(1);
    EXPECT_EQ(table.RowsInListOrder(), (std::vector<int>{0, 2, 1}));
    table.ClickColumn(1);
    EXPECT_EQ(table.RowsInListOrder(), (std::vector<int>{1, 2, 0}));
    EXPECT_EQ(table.SortDirection(), -1);
    table.ClickColumn(0);
    EXPECT_EQ(table.RowsInListOrder(), (std::vector<int>{0, 1, 2}));
    table.SelectRow(2);
    EXPECT_EQ(table.FirstSelectedRow(), 2);
    EXPECT_EQ(table.Text("", "\n"), "Row  Value\n---  -----\na    3    \nb    1    \nc    2    \n");

    list.header()->moveSection(1, 0);
    list.setColumnWidth(0, 33);
    table.WriteLayout("ListTableTest", "Col%1d");
    EXPECT_EQ(GetProfileString("ListTableTest", "Col0"), "33 1");
    EXPECT_EQ(GetProfileString("ListTableTest", "Col1")
                  .substr(GetProfileString("ListTableTest", "Col1").size() - 2),
              " 0");
}

}  // namespace
