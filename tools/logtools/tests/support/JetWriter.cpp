#include "JetWriter.h"

#include <iconv.h>

#include <algorithm>
#include <bit>
#include <chrono>
#include <fstream>
#include <optional>
#include <stdexcept>

namespace jet {
namespace {

// ---- The two formats ----

struct Geometry {
    size_t pageSize;
    size_t rowCountOffset;  // data and long-value pages: u16 row count, then the u16 row offsets
    size_t mapBitmapBytes;  // the bitmap of an inline usage map
    size_t maskedHeaderBytes;
};

const Geometry& GeometryOf(Format format) {
    static const Geometry jet3{2048, 8, 128, 126};
    static const Geometry jet4{4096, 12, 64, 128};
    return format == Format::Jet3 ? jet3 : jet4;
}

// A data or long-value page's header before its row offsets; a row's offset keeps 13 bits.
size_t DataHeaderBytes(Format format) {
    return GeometryOf(format).rowCountOffset + 2;
}
constexpr size_t kMaxRowsOnPage = 255;   // a row pointer holds the row number in one byte
constexpr size_t kInlineMemoBytes = 64;  // longer memos leave the row
// A compressed memo may hold at most this many characters.
constexpr size_t kMaxCompressedMemoChars = 1024;

constexpr uint32_t kMemoInline = 0x80000000u;
constexpr uint32_t kMemoSingleRow = 0x40000000u;

constexpr uint8_t kPageData = 0x01;
constexpr uint8_t kPageDefinition = 0x02;
constexpr uint8_t kPageUsage = 0x05;

constexpr uint8_t kColumnFixed = 0x01;
constexpr uint8_t kColumnUpdatable = 0x02;
constexpr uint8_t kColumnAutoNumber = 0x04;
constexpr uint8_t kColumnCompressedUnicode = 0x01;  // Jet 4's second flag byte

constexpr uint16_t kSortGeneral = 0x0409;
constexpr uint16_t kCodePage1252 = 1252;

constexpr uint8_t kUserTable = 0x4E;
constexpr uint8_t kSystemTable = 0x53;

constexpr int32_t kTablesContainerId = 0x0F000001;
constexpr int32_t kRootId = 0x0F000000;
constexpr int32_t kSystemFlags = static_cast<int32_t>(0x80000002u);

// ---- Bytes ----

void Put16(std::vector<uint8_t>& b, size_t at, uint32_t v) {
    b[at] = static_cast<uint8_t>(v);
    b[at + 1] = static_cast<uint8_t>(v >> 8);
}
void Put32(std::vector<uint8_t>& b, size_t at, uint32_t v) {
    for (int k = 0; k < 4; ++k)
        b[at + k] = static_cast<uint8_t>(v >> (8 * k));
}
void Append8(std::vector<uint8_t>& b, uint32_t v) {
    b.push_back(static_cast<uint8_t>(v));
}
void Append16(std::vector<uint8_t>& b, uint32_t v) {
    b.push_back(static_cast<uint8_t>(v));
    b.push_back(static_cast<uint8_t>(v >> 8));
}
void Append32(std::vector<uint8_t>& b, uint32_t v) {
    for (int k = 0; k < 4; ++k)
        b.push_back(static_cast<uint8_t>(v >> (8 * k)));
}
void AppendBytes(std::vector<uint8_t>& b, const std::vector<uint8_t>& more) {
    b.insert(b.end(), more.begin(), more.end());
}
void Append64(std::vector<uint8_t>& b, uint64_t v) {
    for (int k = 0; k < 8; ++k)
        b.push_back(static_cast<uint8_t>(v >> (8 * k)));
}

// A page (number, row) pointer: the row in the low byte, the page above it.
uint32_t RowPointer(uint32_t page, size_t row) {
    return (page << 8) | static_cast<uint32_t>(row);
}

// ---- Text ----

std::string Convert(const std::string& text, const char* to) {
    iconv_t cd = iconv_open(to, "UTF-8");
    if (cd == reinterpret_cast<iconv_t>(-1)) throw std::runtime_error(std::string("no converter to ") + to);
    std::string out(text.size() * 4 + 8, '\0');
    char* in = const_cast<char*>(text.data());
    size_t inLeft = text.size();
    char* outPtr = out.data();
    size_t outLeft = out.size();
    const size_t result = iconv(cd, &in, &inLeft, &outPtr, &outLeft);
    iconv_close(cd);
    if (result == static_cast<size_t>(-1))
        throw std::invalid_argument("the text \"" + text + "\" cannot be written as " + to);
    out.resize(out.size() - outLeft);
    return out;
}

size_t CharacterCount(const std::string& utf8) {
    return static_cast<size_t>(std::count_if(
        utf8.begin(), utf8.end(), [](char c) { return (static_cast<unsigned char>(c) & 0xC0) != 0x80; }));
}

// A text as the column stores it. Jet 3: bytes of the file's code page. Jet 4: UCS-2, or, in a
// column with compression where every character lies in 1..255, the marker FF FE and one byte a
// character.
std::vector<uint8_t> EncodeText(Format format, const std::string& utf8, bool compress, uint16_t codePage) {
    if (format == Format::Jet3) {
        const std::string bytes = Convert(utf8, ("CP" + std::to_string(codePage)).c_str());
        return std::vector<uint8_t>(bytes.begin(), bytes.end());
    }
    const std::string units = Convert(utf8, "UCS-2LE");
    bool narrow = compress && !units.empty();
    for (size_t i = 0; narrow && i < units.size(); i += 2)
        narrow = units[i + 1] == 0 && units[i] != 0;
    if (!narrow) return std::vector<uint8_t>(units.begin(), units.end());
    std::vector<uint8_t> bytes{0xFF, 0xFE};
    for (size_t i = 0; i < units.size(); i += 2)
        bytes.push_back(static_cast<uint8_t>(units[i]));
    return bytes;
}

// A name in a table definition: Jet 3 one length byte and the file's code page; Jet 4 a 16-bit
// byte count and UCS-2.
void AppendName(std::vector<uint8_t>& b, Format format, const std::string& name, uint16_t codePage) {
    const std::vector<uint8_t> bytes = EncodeText(format, name, false, codePage);
    if (CharacterCount(name) == 0 || CharacterCount(name) > 64)
        throw std::invalid_argument("a name must have 1 to 64 characters: \"" + name + "\"");
    if (format == Format::Jet3)
        Append8(b, static_cast<uint32_t>(bytes.size()));
    else
        Append16(b, static_cast<uint32_t>(bytes.size()));
    AppendBytes(b, bytes);
}

// ---- The header page's masked part: RC4 under the format's fixed key ----

void Rc4Mask(uint8_t* data, size_t n) {
    const uint8_t key[4] = {0xC7, 0xDA, 0x39, 0x6B};  // 0x6B39DAC7, little-endian
    uint8_t s[256];
    for (int i = 0; i < 256; ++i)
        s[i] = static_cast<uint8_t>(i);
    for (int i = 0, j = 0; i < 256; ++i) {
        j = (j + s[i] + key[i % 4]) & 0xFF;
        std::swap(s[i], s[j]);
    }
    for (size_t k = 0, i = 0, j = 0; k < n; ++k) {
        i = (i + 1) & 0xFF;
        j = (j + s[i]) & 0xFF;
        std::swap(s[i], s[j]);
        data[k] ^= s[(s[i] + s[j]) & 0xFF];
    }
}

std::vector<uint8_t> HeaderPage(Format format, double created, uint16_t codePage) {
    const Geometry& g = GeometryOf(format);
    std::vector<uint8_t> page(g.pageSize, 0);
    page[1] = 0x01;
    const std::string engine = "Standard Jet DB";
    std::copy(engine.begin(), engine.end(), page.begin() + 4);
    Put32(page, 0x14, format == Format::Jet3 ? 0 : 1);
    if (format == Format::Jet3) Put16(page, 0x3A, kSortGeneral);
    Put16(page, 0x3C, codePage);
    Put32(page, 0x3E, 0);  // no database key: the other pages are plain
    if (format == Format::Jet4) {
        Put32(page, 0x6E, kSortGeneral);
        const uint64_t bits = std::bit_cast<uint64_t>(created);
        for (int k = 0; k < 8; ++k)
            page[0x72 + k] = static_cast<uint8_t>(bits >> (8 * k));
    }
    Rc4Mask(page.data() + 0x18, g.maskedHeaderBytes);
    return page;
}

// ---- Columns and rows ----

bool IsFixed(Type type) {
    return type != Type::Text && type != Type::Memo && type != Type::Ole;
}

// Bytes a fixed value takes in the row (a Yes/No lives in the null mask).
size_t FixedBytes(Type type) {
    switch (type) {
        case Type::YesNo:
            return 0;
        case Type::Byte:
            return 1;
        case Type::Integer:
            return 2;
        case Type::Long:
        case Type::Single:
            return 4;
        case Type::Double:
        case Type::DateTime:
            return 8;
        default:
            return 0;
    }
}

struct ColumnPlan {
    Column column;
    uint16_t number = 0;
    bool fixed = false;
    uint16_t fixedOffset = 0;  // from the end of the row's column count
    uint16_t varIndex = 0;
    uint16_t declaredLength = 0;
};

struct TablePlan {
    std::vector<ColumnPlan> columns;
    size_t fixedBytes = 0;
    size_t varCount = 0;
};

TablePlan PlanColumns(Format format, const std::vector<Column>& columns) {
    TablePlan plan;
    for (size_t i = 0; i < columns.size(); ++i) {
        ColumnPlan c;
        c.column = columns[i];
        c.number = static_cast<uint16_t>(i);
        c.fixed = IsFixed(c.column.type);
        if (c.fixed) {
            c.fixedOffset = static_cast<uint16_t>(plan.fixedBytes);
            plan.fixedBytes += FixedBytes(c.column.type);
            c.declaredLength =
                static_cast<uint16_t>(c.column.type == Type::YesNo ? 1 : FixedBytes(c.column.type));
        } else {
            c.varIndex = static_cast<uint16_t>(plan.varCount++);
            if (c.column.type == Type::Text) {
                if (c.column.length < 1 || c.column.length > 255)
                    throw std::invalid_argument("a text column holds 1 to 255 characters: " + c.column.name);
                c.declaredLength = static_cast<uint16_t>(c.column.length * (format == Format::Jet4 ? 2 : 1));
            }
        }
        plan.columns.push_back(c);
    }
    if (plan.columns.empty() || plan.columns.size() > 255)
        throw std::invalid_argument("a table holds 1 to 255 columns");
    return plan;
}

[[noreturn]] void WrongKind(const ColumnPlan& c) {
    throw std::invalid_argument("a value of the wrong kind for the column " + c.column.name);
}

int64_t WholeNumber(const ColumnPlan& c, const Value& v, int64_t low, int64_t high) {
    const auto* n = std::get_if<int64_t>(&v);
    if (!n) WrongKind(c);
    if (*n < low || *n > high) throw std::invalid_argument("a number out of range for " + c.column.name);
    return *n;
}

double RealNumber(const ColumnPlan& c, const Value& v) {
    const auto* d = std::get_if<double>(&v);
    if (!d) WrongKind(c);
    return *d;
}

const std::string& TextValue(const ColumnPlan& c, const Value& v) {
    const auto* s = std::get_if<std::string>(&v);
    if (!s) WrongKind(c);
    return *s;
}

void PutFixed(std::vector<uint8_t>& row, size_t at, const ColumnPlan& c, const Value& v) {
    std::vector<uint8_t> bytes;
    switch (c.column.type) {
        case Type::Byte:
            Append8(bytes, static_cast<uint32_t>(WholeNumber(c, v, 0, 255)));
            break;
        case Type::Integer:
            Append16(bytes, static_cast<uint32_t>(WholeNumber(c, v, INT16_MIN, INT16_MAX)));
            break;
        case Type::Long:
            Append32(bytes, static_cast<uint32_t>(WholeNumber(c, v, INT32_MIN, INT32_MAX)));
            break;
        case Type::Single:
            Append32(bytes, std::bit_cast<uint32_t>(static_cast<float>(RealNumber(c, v))));
            break;
        case Type::Double:
        case Type::DateTime:
            Append64(bytes, std::bit_cast<uint64_t>(RealNumber(c, v)));
            break;
        default:
            break;
    }
    std::copy(bytes.begin(), bytes.end(), row.begin() + static_cast<std::ptrdiff_t>(at));
}

// A data or long-value page being filled: rows from the end of the page towards its start.
class CRowPage {
public:
    CRowPage(Format format, uint32_t number, uint32_t owner)
        : m_Format(format), m_Number(number), m_Owner(owner) {}
    uint32_t Number() const { return m_Number; }
    size_t Free() const {
        return GeometryOf(m_Format).pageSize - DataHeaderBytes(m_Format) - 2 * m_Rows.size() - m_Used;
    }
    bool Fits(size_t rowBytes) const { return m_Rows.size() < kMaxRowsOnPage && Free() >= rowBytes + 2; }
    size_t Add(std::vector<uint8_t> row) {
        m_Used += row.size();
        m_Rows.push_back(std::move(row));
        return m_Rows.size() - 1;
    }
    bool Empty() const { return m_Rows.empty(); }
    std::vector<uint8_t> Bytes() const {
        const Geometry& g = GeometryOf(m_Format);
        std::vector<uint8_t> page(g.pageSize, 0);
        page[0] = kPageData;
        page[1] = 0x01;
        Put16(page, 2, static_cast<uint32_t>(Free()));
        Put32(page, 4, m_Owner);
        Put16(page, g.rowCountOffset, static_cast<uint32_t>(m_Rows.size()));
        size_t end = g.pageSize;
        for (size_t r = 0; r < m_Rows.size(); ++r) {
            end -= m_Rows[r].size();
            std::copy(m_Rows[r].begin(), m_Rows[r].end(), page.begin() + static_cast<std::ptrdiff_t>(end));
            Put16(page, DataHeaderBytes(m_Format) + 2 * r, static_cast<uint32_t>(end));
        }
        return page;
    }
    // The most a row may hold on an empty page.
    static size_t Capacity(Format format) {
        return GeometryOf(format).pageSize - DataHeaderBytes(format) - 2;
    }

private:
    Format m_Format;
    uint32_t m_Number;
    uint32_t m_Owner;  // the table's definition page, or "LVAL" on a long-value page
    std::vector<std::vector<uint8_t>> m_Rows;
    size_t m_Used = 0;
};

constexpr uint32_t kLongValueOwner = 0x4C41564C;  // "LVAL"

class CDatabaseBuilder {
public:
    CDatabaseBuilder(Format format, uint16_t codePage) : m_Format(format), m_CodePage(codePage) {}

    uint32_t Allocate() {
        m_Pages.emplace_back();
        return static_cast<uint32_t>(m_Pages.size() - 1);
    }
    void Store(uint32_t number, std::vector<uint8_t> bytes) { m_Pages[number] = std::move(bytes); }
    uint32_t PageCount() const { return static_cast<uint32_t>(m_Pages.size()); }
    std::vector<uint8_t> Bytes() const {
        std::vector<uint8_t> file;
        file.reserve(m_Pages.size() * GeometryOf(m_Format).pageSize);
        for (const auto& page : m_Pages)
            AppendBytes(file, page);
        return file;
    }

    // The memo as its row stores it (12-byte header, inline bytes) with its long-value rows
    // written to this table's long-value pages; the pages of a chain are added to chain.
    std::vector<uint8_t> Memo(const std::string& text, std::vector<uint32_t>& longValuePages,
                              std::vector<uint32_t>& chain) {
        const bool compress = CharacterCount(text) <= kMaxCompressedMemoChars;
        const std::vector<uint8_t> bytes = EncodeText(m_Format, text, compress, m_CodePage);
        std::vector<uint8_t> field;
        const uint32_t length = static_cast<uint32_t>(bytes.size());
        if (bytes.size() <= kInlineMemoBytes) {
            Append32(field, length | kMemoInline);
            Append32(field, 0);
            Append32(field, 0);
            AppendBytes(field, bytes);
            return field;
        }
        const size_t capacity = CRowPage::Capacity(m_Format);
        if (bytes.size() <= capacity) {
            if (!m_LongValues || !m_LongValues->Fits(bytes.size())) OpenLongValuePage(longValuePages);
            const size_t row = m_LongValues->Add(bytes);
            Append32(field, length | kMemoSingleRow);
            Append32(field, RowPointer(m_LongValues->Number(), row));
            Append32(field, 0);
            return field;
        }
        // A chain: each row a pointer to the next (0 on the last) and a part of the text, one
        // row to a page.
        const size_t part = capacity - 4;
        const size_t count = (bytes.size() + part - 1) / part;
        std::vector<uint32_t> pages;
        for (size_t k = 0; k < count; ++k) {
            pages.push_back(Allocate());
            longValuePages.push_back(pages.back());
        }
        chain = pages;
        for (size_t k = 0; k < count; ++k) {
            CRowPage page(m_Format, pages[k], kLongValueOwner);
            std::vector<uint8_t> row;
            Append32(row, k + 1 < count ? RowPointer(pages[k + 1], 0) : 0);
            const size_t from = k * part;
            row.insert(row.end(), bytes.begin() + static_cast<std::ptrdiff_t>(from),
                       bytes.begin() + static_cast<std::ptrdiff_t>(std::min(bytes.size(), from + part)));
            page.Add(std::move(row));
            Store(pages[k], page.Bytes());
        }
        Append32(field, length);
        Append32(field, RowPointer(pages[0], 0));
        Append32(field, 0);
        return field;
    }

    void FinishLongValues() {
        if (m_LongValues) Store(m_LongValues->Number(), m_LongValues->Bytes());
        m_LongValues.reset();
    }

    // One row; its memos stored over several pages are added to chains as row `index`.
    std::vector<uint8_t> Row(const TablePlan& plan, const std::vector<Value>& values, size_t index,
                             std::vector<uint32_t>& longValuePages, std::vector<MemoChain>& chains) {
        if (values.size() != plan.columns.size())
            throw std::invalid_argument("a row needs one value per column");
        const bool jet3 = m_Format == Format::Jet3;
        const size_t countBytes = jet3 ? 1 : 2;
        std::vector<uint8_t> row;
        if (jet3)
            Append8(row, static_cast<uint32_t>(plan.columns.size()));
        else
            Append16(row, static_cast<uint32_t>(plan.columns.size()));
        row.resize(countBytes + plan.fixedBytes, 0);
        std::vector<uint8_t> mask((plan.columns.size() + 7) / 8, 0);
        std::vector<size_t> varOffsets(plan.varCount, 0);
        auto present = [&mask](const ColumnPlan& c) {
            mask[c.number / 8] |= static_cast<uint8_t>(1 << (c.number % 8));
        };
        for (const ColumnPlan& c : plan.columns) {
            const Value& v = values[c.number];
            if (c.column.type == Type::YesNo) {
                const auto* b = std::get_if<bool>(&v);
                if (!b) WrongKind(c);
                if (*b) present(c);
                continue;
            }
            if (!c.fixed) continue;
            if (std::holds_alternative<std::monostate>(v)) continue;
            PutFixed(row, countBytes + c.fixedOffset, c, v);
            present(c);
        }
        // Variable values follow in column order; a Null one takes no bytes.
        for (const ColumnPlan& c : plan.columns) {
            if (c.fixed) continue;
            varOffsets[c.varIndex] = row.size();
            const Value& v = values[c.number];
            if (std::holds_alternative<std::monostate>(v)) continue;
            if (c.column.type == Type::Ole) WrongKind(c);
            const std::string& text = TextValue(c, v);
            if (c.column.type == Type::Text) {
                if (CharacterCount(text) > static_cast<size_t>(c.column.length))
                    throw std::invalid_argument("the text \"" + text + "\" is too long for " + c.column.name);
                AppendBytes(row, EncodeText(m_Format, text, true, m_CodePage));
            } else {
                std::vector<uint32_t> chain;
                AppendBytes(row, Memo(text, longValuePages, chain));
                if (!chain.empty()) chains.push_back({index, c.column.name, std::move(chain)});
            }
            present(c);
        }
        if (plan.varCount > 0) {
            const size_t eod = row.size();
            if (jet3) {
                AppendJet3Trailer(row, eod, varOffsets, mask.size());
            } else {
                Append16(row, static_cast<uint32_t>(eod));
                for (size_t v = plan.varCount; v-- > 0;)
                    Append16(row, static_cast<uint32_t>(varOffsets[v]));
                Append16(row, static_cast<uint32_t>(plan.varCount));
            }
        }
        AppendBytes(row, mask);
        if (row.size() > CRowPage::Capacity(m_Format))
            throw std::invalid_argument("a row longer than a page");
        return row;
    }

private:
    void OpenLongValuePage(std::vector<uint32_t>& longValuePages) {
        FinishLongValues();
        m_LongValues.emplace(m_Format, Allocate(), kLongValueOwner);
        longValuePages.push_back(m_LongValues->Number());
    }

    // Jet 3 keeps one byte for each offset: the end of the data (eod) and the variable columns'
    // offsets, last first; then the jump table, which says at which entry each further 256 bytes
    // begin (entry n being eod), nearest first; then the count of variable columns. The number of
    // jumps follows from the whole row's length, so a row just past a 256-byte step may carry one
    // jump that marks nothing (0xFF).
    static void AppendJet3Trailer(std::vector<uint8_t>& row, size_t eod, const std::vector<size_t>& offsets,
                                  size_t maskBytes) {
        const size_t n = offsets.size();
        size_t jumps = 0;
        for (int guard = 0; guard < 16; ++guard) {
            const size_t length = eod + 1 + n + jumps + 1 + maskBytes;
            const size_t needed = (length - 1) / 256;
            if (needed == jumps) break;
            jumps = needed;
        }
        const size_t real = eod / 256;
        if (jumps < real || jumps > real + 1)
            throw std::invalid_argument("a Jet 3 row's jump table cannot be built");
        auto entry = [&](size_t i) { return i < n ? offsets[i] : eod; };
        std::vector<uint8_t> table(jumps, 0xFF);
        for (size_t j = 0; j < real; ++j) {
            size_t i = 0;
            while (entry(i) < 256 * (j + 1))
                ++i;
            table[j] = static_cast<uint8_t>(i);
        }
        Append8(row, static_cast<uint32_t>(eod & 0xFF));
        for (size_t v = n; v-- > 0;)
            Append8(row, static_cast<uint32_t>(offsets[v] & 0xFF));
        for (size_t j = jumps; j-- > 0;)
            Append8(row, table[j]);
        Append8(row, static_cast<uint32_t>(n));
    }

    Format m_Format;
    uint16_t m_CodePage;
    std::vector<std::vector<uint8_t>> m_Pages;
    std::optional<CRowPage> m_LongValues;
};

// ---- Usage maps ----

// An inline map: type 0, the first page it covers, a bitmap from that page on.
std::vector<uint8_t> InlineMap(Format format, uint32_t start, const std::vector<uint32_t>& pages) {
    const Geometry& g = GeometryOf(format);
    std::vector<uint8_t> map{0x00};
    Append32(map, start);
    std::vector<uint8_t> bits(g.mapBitmapBytes, 0);
    for (uint32_t p : pages)
        bits[(p - start) / 8] |= static_cast<uint8_t>(1 << ((p - start) % 8));
    AppendBytes(map, bits);
    return map;
}

// ---- Table definitions ----

// The next number an autonumber column would give: one above the highest it holds.
uint32_t NextAutoNumber(const Table& table) {
    int64_t next = 0;
    for (size_t c = 0; c < table.columns.size(); ++c) {
        if (!table.columns[c].autoNumber) continue;
        next = std::max<int64_t>(next, 1);
        for (const auto& row : table.rows)
            if (const auto* n = std::get_if<int64_t>(&row[c])) next = std::max(next, *n + 1);
    }
    return static_cast<uint32_t>(next);
}

std::vector<uint8_t> DefinitionPage(Format format, const Table& table, const TablePlan& plan, bool system,
                                    uint32_t usedMap, uint32_t freeMap, uint16_t codePage) {
    const bool jet3 = format == Format::Jet3;
    std::vector<uint8_t> d;  // from offset 8 of the page
    Append32(d, 0);          // the definition's length, set below
    if (!jet3) Append32(d, 0);
    Append32(d, static_cast<uint32_t>(table.rows.size()));
    const uint32_t nextAutoNumber = NextAutoNumber(table);
    Append32(d, nextAutoNumber);
    if (!jet3) {
        Append8(d, nextAutoNumber > 0 ? 1 : 0);
        d.insert(d.end(), 3, 0);
        Append32(d, 0);
        d.insert(d.end(), 8, 0);
    }
    Append8(d, system ? kSystemTable : kUserTable);
    Append16(d, static_cast<uint32_t>(plan.columns.size()));  // columns a row may have
    Append16(d, static_cast<uint32_t>(plan.varCount));
    Append16(d, static_cast<uint32_t>(plan.columns.size()));
    Append32(d, 0);  // logical indexes
    Append32(d, 0);  // index entries
    Append32(d, usedMap);
    Append32(d, freeMap);
    for (const ColumnPlan& c : plan.columns) {
        const bool text = c.column.type == Type::Text || c.column.type == Type::Memo;
        if (c.column.autoNumber && c.column.type != Type::Long)
            throw std::invalid_argument("only a Long column is numbered by the database: " + c.column.name);
        const uint8_t flags = static_cast<uint8_t>((c.fixed ? kColumnFixed : 0) | kColumnUpdatable |
                                                   (c.column.autoNumber ? kColumnAutoNumber : 0));
        Append8(d, static_cast<uint32_t>(c.column.type));
        if (jet3) {
            Append16(d, c.number);
            Append16(d, c.varIndex);
            Append16(d, c.number);  // column id
            Append16(d, 0);
            Append16(d, text ? kSortGeneral : 0);
            Append16(d, text ? codePage : 0);
            Append8(d, flags);
            Append16(d, c.fixedOffset);
            Append16(d, c.declaredLength);
        } else {
            Append32(d, 0);
            Append16(d, c.number);
            Append16(d, c.varIndex);
            Append16(d, c.number);  // column id
            Append16(d, text ? kSortGeneral : 0);
            Append16(d, 0);
            Append8(d, flags);
            Append8(d, text ? kColumnCompressedUnicode : 0);
            Append32(d, 0);
            Append16(d, c.fixedOffset);
            Append16(d, c.declaredLength);
        }
    }
    for (const ColumnPlan& c : plan.columns)
        AppendName(d, format, c.column.name, codePage);
    Append16(d, 0xFFFF);  // no long-value column usage entries
    Put32(d, 0, static_cast<uint32_t>(d.size()));

    const Geometry& g = GeometryOf(format);
    if (8 + d.size() > g.pageSize) throw std::invalid_argument("a table definition longer than a page");
    std::vector<uint8_t> page(g.pageSize, 0);
    page[0] = kPageDefinition;
    page[1] = 0x01;
    if (jet3) {
        page[2] = 'V';
        page[3] = 'C';
    } else {
        Put16(page, 2, static_cast<uint32_t>(g.pageSize - 8 - d.size() - 8));
    }
    Put32(page, 4, 0);  // no continuation page
    std::copy(d.begin(), d.end(), page.begin() + 8);
    return page;
}

std::vector<Column> CatalogColumns() {
    return {{"Id", Type::Long},
            {"ParentId", Type::Long},
            {"Name", Type::Text, 128},
            {"Type", Type::Integer},
            {"DateCreate", Type::DateTime},
            {"DateUpdate", Type::DateTime},
            {"Flags", Type::Long},
            {"ForeignName", Type::Text, 128},
            {"Database", Type::Memo},
            {"Connect", Type::Memo},
            {"LvProp", Type::Ole}};
}

std::vector<Value> CatalogRow(int32_t id, int32_t parent, const std::string& name, int type, double date,
                              int32_t flags) {
    return {int64_t{id},
            int64_t{parent},
            name,
            int64_t{type},
            date,
            date,
            int64_t{flags},
            std::monostate{},
            std::monostate{},
            std::monostate{},
            std::monostate{}};
}

}  // namespace

double DateValue(int year, int month, int day, int hour, int minute, int second) {
    using namespace std::chrono;
    const sys_days date{std::chrono::year{year} / month / day};
    const long long days = (date - sys_days{std::chrono::year{1899} / December / 30}).count();
    const double time = (hour * 3600 + minute * 60 + second) / 86400.0;
    return days < 0 ? static_cast<double>(days) - time : static_cast<double>(days) + time;
}

std::vector<uint8_t> WriteDatabase(Format format, const std::vector<Table>& tables, Layout* layout,
                                   uint16_t codePage) {
    if (format == Format::Jet4) codePage = kCodePage1252;  // its texts are UCS-2
    const Geometry& g = GeometryOf(format);
    const double created = DateValue(2003, 5, 17, 20, 15, 0);
    CDatabaseBuilder db(format, codePage);
    Layout local;
    Layout& out = layout ? *layout : local;
    out = Layout();
    out.pageSize = g.pageSize;

    const uint32_t header = db.Allocate();
    std::vector<uint32_t> mapPageNumbers{db.Allocate()};  // page 1
    struct Entry {
        const Table* table;
        Table own;  // the catalogue's own table
        TablePlan plan;
        uint32_t definition = 0;
        bool system = false;
        std::vector<uint32_t> dataPages;
    };
    std::vector<Entry> entries(tables.size() + 1);
    entries[0].definition = db.Allocate();  // page 2
    entries[0].system = true;
    for (size_t i = 0; i < tables.size(); ++i) {
        entries[i + 1].table = &tables[i];
        entries[i + 1].definition = db.Allocate();
    }
    // Every table has two maps of one size (inline or indirect): the map pages they need follow
    // the definitions, before any data.
    const size_t mapRowBytes = 5 + g.mapBitmapBytes;
    const size_t mapsPerPage = std::min(kMaxRowsOnPage, CRowPage::Capacity(format) / (mapRowBytes + 2));
    while (mapPageNumbers.size() * mapsPerPage < 2 * entries.size())
        mapPageNumbers.push_back(db.Allocate());
    Table& catalog = entries[0].own;
    catalog.name = "MSysObjects";
    catalog.columns = CatalogColumns();
    catalog.rows.push_back(CatalogRow(kTablesContainerId, kRootId, "Tables", 3, created, 0));
    catalog.rows.push_back(CatalogRow(static_cast<int32_t>(entries[0].definition), kTablesContainerId,
                                      "MSysObjects", 1, created, kSystemFlags));
    for (size_t i = 0; i < tables.size(); ++i)
        catalog.rows.push_back(CatalogRow(static_cast<int32_t>(entries[i + 1].definition), kTablesContainerId,
                                          tables[i].name, 1, created, 0));
    entries[0].table = &catalog;

    for (Entry& e : entries) {
        const Table& t = *e.table;
        e.plan = PlanColumns(format, t.columns);
        std::vector<uint32_t>& longValues = out.longValuePages[t.name];
        std::vector<MemoChain>& chains = out.memoChains[t.name];
        std::optional<CRowPage> page;
        for (size_t r = 0; r < t.rows.size(); ++r) {
            std::vector<uint8_t> row = db.Row(e.plan, t.rows[r], r, longValues, chains);
            if (!page || !page->Fits(row.size())) {
                if (page) db.Store(page->Number(), page->Bytes());
                page.emplace(format, db.Allocate(), e.definition);
                e.dataPages.push_back(page->Number());
            }
            page->Add(std::move(row));
        }
        if (page) db.Store(page->Number(), page->Bytes());
        db.FinishLongValues();
        out.dataPages[t.name] = e.dataPages;
        out.definitionPage[t.name] = e.definition;
        if (longValues.empty()) out.longValuePages.erase(t.name);
        if (chains.empty()) out.memoChains.erase(t.name);
    }

    // The usage maps: each table's map of its pages, and an empty map of pages with free space.
    std::vector<CRowPage> mapPages;
    for (uint32_t number : mapPageNumbers) {
        mapPages.emplace_back(format, number, 0);
        out.usageMapPages.push_back(number);
    }
    size_t mapsPlaced = 0;
    auto placeMap = [&](std::vector<uint8_t> map) {
        if (map.size() != mapRowBytes) throw std::logic_error("a usage map of another size");
        CRowPage& page = mapPages[mapsPlaced++ / mapsPerPage];
        const size_t row = page.Add(std::move(map));
        return RowPointer(page.Number(), row);
    };
    const uint32_t window = static_cast<uint32_t>(g.mapBitmapBytes * 8);
    const uint32_t perUsagePage = static_cast<uint32_t>((g.pageSize - 4) * 8);
    std::vector<uint32_t> usedMaps, freeMaps;
    for (Entry& e : entries) {
        const std::vector<uint32_t>& pages = e.dataPages;
        const uint32_t start = pages.empty() ? 0 : pages.front();
        std::vector<uint8_t> map;
        if (pages.empty() || pages.back() - start < window) {
            map = InlineMap(format, start, pages);
        } else {
            // Indirect: pointer k names the page-usage page for pages k * perUsagePage onwards.
            const size_t slots = g.mapBitmapBytes / 4 + 1;
            std::vector<uint32_t> pointers(slots, 0);
            std::map<uint32_t, std::vector<uint8_t>> usage;
            for (uint32_t p : pages) {
                const uint32_t k = p / perUsagePage;
                if (k >= slots) throw std::invalid_argument("a table too large for its usage map");
                auto& bytes = usage[k];
                if (bytes.empty()) {
                    bytes.assign(g.pageSize, 0);
                    bytes[0] = kPageUsage;
                    bytes[1] = 0x01;
                }
                const uint32_t bit = p % perUsagePage;
                bytes[4 + bit / 8] |= static_cast<uint8_t>(1 << (bit % 8));
            }
            for (auto& [k, bytes] : usage) {
                pointers[k] = db.Allocate();
                db.Store(pointers[k], std::move(bytes));
                out.usageMapPages.push_back(pointers[k]);
            }
            map.push_back(0x01);
            for (uint32_t p : pointers)
                Append32(map, p);
        }
        usedMaps.push_back(placeMap(std::move(map)));
        freeMaps.push_back(placeMap(InlineMap(format, 0, {})));
    }
    for (const CRowPage& p : mapPages)
        db.Store(p.Number(), p.Bytes());

    for (size_t i = 0; i < entries.size(); ++i) {
        const Entry& e = entries[i];
        db.Store(e.definition,
                 DefinitionPage(format, *e.table, e.plan, e.system, usedMaps[i], freeMaps[i], codePage));
    }
    db.Store(header, HeaderPage(format, created, codePage));
    out.pageCount = db.PageCount();
    return db.Bytes();
}

void ZeroPage(std::vector<uint8_t>& bytes, const Layout& layout, uint32_t page) {
    if (page >= layout.pageCount || bytes.size() < layout.pageCount * layout.pageSize)
        throw std::invalid_argument("no page " + std::to_string(page) + " in the file");
    const auto first = bytes.begin() + static_cast<std::ptrdiff_t>(page * layout.pageSize);
    std::fill(first, first + static_cast<std::ptrdiff_t>(layout.pageSize), 0);
}

void WriteDatabaseFile(const std::string& path, Format format, const std::vector<Table>& tables,
                       Layout* layout, uint16_t codePage) {
    const std::vector<uint8_t> bytes = WriteDatabase(format, tables, layout, codePage);
    std::ofstream file(path, std::ios::binary | std::ios::trunc);
    file.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    if (!file) throw std::runtime_error("cannot write " + path);
}

}  // namespace jet
