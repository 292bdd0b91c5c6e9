#include "OldDatabase.h"

#include <chrono>
#include <cmath>

namespace {

bool EqualNoCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i) {
        unsigned char x = static_cast<unsigned char>(a[i]);
        unsigned char y = static_cast<unsigned char>(b[i]);
        if (x >= 'A' && x <= 'Z') x = static_cast<unsigned char>(x - 'A' + 'a');
        if (y >= 'A' && y <= 'Z') y = static_cast<unsigned char>(y - 'A' + 'a');
        if (x != y) return false;
    }
    return true;
}

// Day numbers of 0100-01-01 and 9999-12-31 counted from 1899-12-30.
constexpr double kFirstStoredDay = -657434.0;
constexpr double kLastStoredDay = 2958465.0;

}  // namespace

bool OldColumnServes(OldColumnKind kind, OldValueUse use) {
    switch (use) {
        case OldValueUse::Number:
            return kind == OldColumnKind::Integer || kind == OldColumnKind::Real;
        case OldValueUse::Text:
            return kind == OldColumnKind::Text;
        case OldValueUse::Date:
            return kind == OldColumnKind::Date;
    }
    return false;
}

bool DecodeOldDate(double stored, OldDateTime& date) {
    if (!std::isfinite(stored)) return false;
    const double whole = std::trunc(stored);
    if (whole < kFirstStoredDay || whole > kLastStoredDay) return false;
    long long seconds = std::llround(std::fabs(stored - whole) * 86400.0);
    long long dayNumber = static_cast<long long>(whole);
    if (seconds >= 86400) {  // rounded up to the next midnight
        seconds -= 86400;
        ++dayNumber;
    }
    using namespace std::chrono;
    const sys_days epoch = sys_days{year{1899} / December / day{30}};
    const year_month_day civil{epoch + days{dayNumber}};
    date.year = static_cast<int>(civil.year());
    date.month = static_cast<int>(static_cast<unsigned>(civil.month()));
    date.day = static_cast<int>(static_cast<unsigned>(civil.day()));
    date.hour = static_cast<int>(seconds / 3600);
    date.minute = static_cast<int>(seconds / 60 % 60);
    date.second = static_cast<int>(seconds % 60);
    return true;
}

int OldTable::FindColumn(std::string_view name) const {
    for (size_t i = 0; i < columns.size(); ++i)
        if (EqualNoCase(columns[i].name, name)) return static_cast<int>(i);
    return -1;
}

bool COldCursor::Next() {
    if (m_Next >= m_Table->rows.size()) {
        m_Row = nullptr;
        return false;
    }
    m_Row = &m_Table->rows[m_Next++];
    return true;
}

const OldValue& COldCursor::Value(int column) const {
    static const OldValue kNull;
    if (!m_Row || column < 0 || static_cast<size_t>(column) >= m_Row->size()) return kNull;
    return (*m_Row)[static_cast<size_t>(column)];
}

bool COldCursor::IsNull(int column) const {
    return std::holds_alternative<std::monostate>(Value(column));
}

int64_t COldCursor::GetInt(int column) const {
    const OldValue& value = Value(column);
    if (const auto* i = std::get_if<int64_t>(&value)) return *i;
    if (const auto* d = std::get_if<double>(&value)) {
        if (!std::isfinite(*d)) return 0;
        return std::llround(std::fmax(std::fmin(*d, 9.0e18), -9.0e18));
    }
    return 0;
}

double COldCursor::GetDouble(int column) const {
    const OldValue& value = Value(column);
    if (const auto* d = std::get_if<double>(&value)) return *d;
    if (const auto* i = std::get_if<int64_t>(&value)) return static_cast<double>(*i);
    return 0;
}

std::string COldCursor::GetText(int column) const {
    const OldValue& value = Value(column);
    if (const auto* s = std::get_if<std::string>(&value)) return *s;
    return std::string();
}

bool COldCursor::GetDate(int column, OldDateTime& date) const {
    const OldValue& value = Value(column);
    const auto* d = std::get_if<double>(&value);
    return d && DecodeOldDate(*d, date);
}

void CMemoryOldDatabase::AddTable(OldTable table) {
    m_Tables.push_back(std::make_shared<const OldTable>(std::move(table)));
}

std::shared_ptr<const OldTable> CMemoryOldDatabase::ReadTable(std::string_view name, std::string& error) {
    for (const auto& table : m_Tables)
        if (EqualNoCase(table->name, name)) return table;
    error = "The table does not exist.";
    return nullptr;
}
