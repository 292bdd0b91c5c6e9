// Table files (.tbl) and the rows file their FILENAME names (two parts: the table, the file
// "rows.txt" beside it): the header, the rows, the index's title and every row's date read with
// the table's date format, as the table display and its Go to do.
#include "FuzzSupport.h"
#include "TableFile.h"

#include <string>

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzz::InitEnvironment();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const auto parts = fuzz::SplitParts(data, size, 2);
    const std::string path = fuzz::WriteScratchFile("table.tbl", parts[0]);
    fuzz::WriteScratchFile("rows.txt", parts[1]);

    TableDefinition table;
    FUZZ_CHECK(ReadTableFile(path, table));
    for (const TableColumn& column : table.columns) {
        FUZZ_CHECK(column.start >= 0 && column.width > 0 && !column.name.empty());
    }
    FUZZ_CHECK(!table.hasDate || table.datePosition >= 0);
    FUZZ_CHECK(table.field >= 0);
    FUZZ_CHECK(table.timeBase >= kTableUT && table.timeBase <= kTableLMT);

    const std::string text(reinterpret_cast<const char*>(parts[0].data()), parts[0].size());
    std::string title;
    if (TableTitleFromText(text, title)) FUZZ_CHECK(!title.empty());

    for (const std::string& row : table.rows) {
        for (const TableColumn& column : table.columns) {
            const std::string cell = TableCell(row, column);
            FUZZ_CHECK(cell.size() <= static_cast<size_t>(column.width));
            if (!table.hasDate || column.start != table.datePosition) continue;
            TableDate date;
            if (!MatchTableDate(table.dateFormat, cell, date)) continue;
            FUZZ_CHECK(date.year >= -4712 && date.year <= 9999);
            FUZZ_CHECK(date.month >= 0 && date.month <= 12);
            FUZZ_CHECK(date.day >= 0 && date.day <= 31);
            FUZZ_CHECK(date.hour >= 0 && date.hour <= 23);
            FUZZ_CHECK(date.minute >= 0 && date.minute <= 59 && date.second >= 0 && date.second <= 59);
        }
    }
    return 0;
}
