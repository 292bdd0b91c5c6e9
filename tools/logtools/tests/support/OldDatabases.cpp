#include "OldDatabases.h"

#include <algorithm>
#include <stdexcept>

namespace old_databases {
namespace {

using jet::Column;
using jet::Format;
using jet::Table;
using jet::Type;
using jet::Value;

const Value kNull = std::monostate{};

Value N(int64_t v) {
    return v;
}
Value R(double v) {
    return v;
}
Value S(const std::string& v) {
    return v;
}

// A text only Jet 4 can hold (any letter), and its Jet 3 stand-in (Windows-1252 only).
Value Either(Format format, const std::string& jet3, const std::string& jet4) {
    return format == Format::Jet3 ? jet3 : jet4;
}

// A memo longer than a page of either format: lines of a long observing report.
std::string LongReport(const std::string& first) {
    std::string text = first;
    for (int k = 1; text.size() < 6000; ++k)
        text += "\r\nSweep " + std::to_string(k) +
                ": the field drifts past at low power, a faint haze with brighter knots to the south.";
    return text;
}

// Rows of a table whose columns are given in another order: values by name.
class CRowBuilder {
public:
    explicit CRowBuilder(const Table& table) : m_Table(table) {}
    std::vector<Value> Row(const std::vector<std::pair<std::string, Value>>& values) const {
        std::vector<Value> row(m_Table.columns.size(), kNull);
        for (size_t c = 0; c < m_Table.columns.size(); ++c)
            if (m_Table.columns[c].type == Type::YesNo) row[c] = false;
        for (const auto& [name, value] : values) {
            const auto at = std::find_if(m_Table.columns.begin(), m_Table.columns.end(),
                                         [&name = name](const Column& c) { return c.name == name; });
            if (at == m_Table.columns.end()) throw std::invalid_argument("no column " + name);
            row[static_cast<size_t>(at - m_Table.columns.begin())] = value;
        }
        return row;
    }

private:
    const Table& m_Table;
};

Table TypeList(const std::string& name, std::vector<std::pair<Value, Value>> rows) {
    Table t{name, {{"ID", Type::Long, 0, true}, {"Name", Type::Text, 50}}, {}};
    for (auto& [id, text] : rows)
        t.rows.push_back({id, text});
    return t;
}

std::vector<Column> ObservationColumns(Format format) {
    std::vector<Column> columns = {
        {"ID", Type::Long, 0, true},     {"Object", Type::Text, 50},   {"Object type", Type::Integer},
        {"Time", Type::DateTime},        {"Duration", Type::Integer},  {"Site", Type::Long},
        {"Weather", Type::Text, 100},    {"Seeing", Type::Byte},       {"Instrument", Type::Long},
        {"Eyepiece", Type::Long},        {"Barlow", Type::Long},       {"Aux items", Type::Text, 100},
        {"Magnification", Type::Single}, {"Notes", Type::Memo},        {"Altitude", Type::Integer},
        {"Azimuth", Type::Integer},      {"Dec", Type::Long},          {"FOV", Type::Integer},
        {"Image", Type::Text, 255},      {"Observer", Type::Text, 50}, {"RA", Type::Long},
        {"Magnitude", Type::Integer}};
    if (format == Format::Jet4) {
        // The later layout: the observer and the position first, and two columns the import does
        // not read.
        std::stable_partition(columns.begin(), columns.end(), [](const Column& c) {
            return c.name == "ID" || c.name == "Object" || c.name == "Observer" || c.name == "RA" ||
                   c.name == "Dec" || c.name == "Magnitude";
        });
        columns.push_back({"Sketched", Type::YesNo});
        columns.push_back({"Filter", Type::Text, 30});
    }
    return columns;
}

}  // namespace

const Table& TableNamed(const std::vector<Table>& tables, const std::string& name) {
    for (const Table& t : tables)
        if (t.name == name) return t;
    throw std::invalid_argument("no table " + name);
}

std::vector<Table> NotesDatabase(Format format, int generated) {
    Table notes{"Notes", {{"Name", Type::Text, 50}, {"Type", Type::Integer}, {"Notes", Type::Memo}}, {}};
    if (format == Format::Jet4) {
        notes.columns.insert(notes.columns.begin(), {"ID", Type::Long, 0, true});
        notes.columns.push_back({"Modified", Type::DateTime});
    }
    const CRowBuilder row(notes);
    const std::vector<std::vector<std::pair<std::string, Value>>> written = {
        {{"Name", S("M 31")}, {"Type", N(1)}, {"Notes", S("Bright core, two dust lanes to the north-west.")}},
        {{"Name", S("NGC 7000")}, {"Type", N(6)}, {"Notes", S("")}},
        {{"Name", S("Caldwell 14 Double Cluster in Perseus xx")}, {"Type", N(3)}, {"Notes", S("cut")}},
        {{"Name", S("M 31")}, {"Type", N(1)}, {"Notes", S("Dust lane clear at 80x.")}},
        {{"Name", S("m 31")}, {"Type", N(1)}, {"Notes", S("lower case")}},
        {{"Name", S("M 31")}, {"Type", N(0)}, {"Notes", S("type zero")}},
        {{"Name", kNull}, {"Type", kNull}, {"Notes", kNull}},
        {{"Name", kNull}, {"Type", N(8)}, {"Notes", S("A star without a name")}},
        {{"Name", S("Vega")}, {"Type", kNull}, {"Notes", S("Type left empty")}},
        {{"Name", S("IC 434")}, {"Type", N(7)}, {"Notes", kNull}},
        {{"Name", Either(format, "Barnard\u2019s Loop", "\u03C9 Centauri")},
         {"Type", N(6)},
         {"Notes",
          Either(format, "Faint \u2013 seen with an H-beta filter\u2026 \u20AC40 well spent",
                 "\u03A9 Cen \u2013 35\u00B0 S\u2026 resolved to the core; \u0431\u043B\u0435\u0441\u043A")}},
        {{"Name", S("NGC 2237")}, {"Type", N(6)}, {"Notes", S(LongReport("Rosette, a ring of nebulosity."))}},
    };
    for (const auto& values : written)
        notes.rows.push_back(row.Row(values));
    for (int i = 0; i < generated; ++i) {
        const std::string name = (i % 3 == 0   ? "NGC "
                                  : i % 3 == 1 ? "IC "
                                               : "Sh2-") +
                                 std::to_string(1 + i * 7 % 5000);
        std::string text = "Note " + std::to_string(i) + ": seen on a good night.";
        if (i % 50 == 0) text += std::string(400, '.');
        notes.rows.push_back(row.Row({{"Name", S(name)}, {"Type", N(i % 12 + 1)}, {"Notes", S(text)}}));
    }
    if (format == Format::Jet4) {
        for (size_t i = 0; i < notes.rows.size(); ++i) {
            notes.rows[i][0] = N(static_cast<int64_t>(i) + 1);
            notes.rows[i].back() = R(Moment{2004, 3, 1 + static_cast<int>(i % 28), 22, 10, 5}.Stored());
        }
    }
    return {notes};
}

LogDatabase LogDatabaseOf(Format format, int generated) {
    LogDatabase db;
    std::vector<Table>& t = db.tables;
    // Ids out of order, a Null name.
    t.push_back(TypeList("Manufacturer", {{N(5), S("Tele Vue")},
                                          {N(2), S("Meade")},
                                          {N(9), S("Carl Zeiss Jena")},
                                          {N(4), S("Baader Planetarium")},
                                          {N(12), kNull}}));
    t.push_back(
        TypeList("InstrumentType",
                 {{N(1), S("Refractor")}, {N(2), S("Newtonian")}, {N(3), S("Schmidt\u2013Cassegrain")}}));
    t.push_back(
        TypeList("MountType", {{N(3), S("Dobsonian")}, {N(1), S("Alt-az")}, {N(2), S("German equatorial")}}));
    t.push_back(
        TypeList("EyepieceType", {{N(0), S("Pl\u00F6ssl")}, {N(1), S("Nagler")}, {N(2), S("Orthoscopic")}}));

    Table site{"Site",
               {{"ID", Type::Long, 0, true},
                {"Name", Type::Text, 50},
                {"Latitude", Type::Double},
                {"Longitude", Type::Double},
                {"Height", Type::Single},
                {"Comments", Type::Memo}},
               {}};
    site.rows = {
        {N(3), S("Back garden"), R(51.4778), R(0.0015), R(35.5), S(LongReport("South-facing lawn."))},
        {N(1), S("Club observatory"), R(52.05), R(-1.5), R(100.0), kNull},
        {N(7),
         Either(format, "Pic du Midi \u2013 terrasse",
                "\u041E\u0431\u0441\u0435\u0440\u0432\u0430\u0442\u043E\u0440\u0438\u044F"),
         R(42.9364), R(-0.1425), R(2877.0), S("")},
        {N(8), S("Unknown place"), kNull, kNull, kNull, kNull}};
    t.push_back(site);

    Table eyepiece{"Eyepiece",
                   {{"ID", Type::Long, 0, true},
                    {"Name", Type::Text, 50},
                    {"Manufacturer", Type::Long},
                    {"Type", Type::Long},
                    {"Focal length", Type::Single},
                    {"FOV", Type::Single},
                    {"Barrel diameter", Type::Single},
                    {"Comments", Type::Memo}},
                   {}};
    eyepiece.rows = {{N(4), S("Nagler 13"), N(5), N(1), R(13.0), R(82.0), R(1.25), S("")},
                     {N(2), S("Pl\u00F6ssl 25"), kNull, N(0), R(25.0), R(52.0), R(1.25), kNull},
                     {N(6), S("Ortho 6"), N(9), N(2), R(6.0), R(45.0), R(1.25), S("Sharp on the Moon.")},
                     {N(11), kNull, kNull, kNull, kNull, kNull, kNull, kNull}};
    t.push_back(eyepiece);

    Table instrument{"Instrument",
                     {{"ID", Type::Long, 0, true},
                      {"Name", Type::Text, 50},
                      {"Manufacturer", Type::Long},
                      {"Type", Type::Long},
                      {"Mount", Type::Long},
                      {"Aperture", Type::Single},
                      {"Focal ratio", Type::Single},
                      {"Comments", Type::Memo}},
                     {}};
    instrument.rows = {{N(7), S("TV-85"), N(5), N(1), N(1), R(85.0), R(7.0), S("Travel scope")},
                       {N(1), S("Dob 300"), kNull, N(2), N(3), R(300.0), R(4.9), kNull}};
    t.push_back(instrument);

    Table barlow{"Barlow",
                 {{"ID", Type::Long, 0, true},
                  {"Name", Type::Text, 50},
                  {"Manufacturer", Type::Long},
                  {"Power", Type::Single},
                  {"Comments", Type::Memo}},
                 {}};
    barlow.rows = {{N(3), S("Barlow 2x"), N(2), R(2.0), S("Cheap but fine")},
                   {N(0), S("Powermate 2.5x"), kNull, R(2.5), kNull}};
    t.push_back(barlow);

    Table observation{"Observation", ObservationColumns(format), {}};
    const CRowBuilder row(observation);
    struct Written {
        std::vector<std::pair<std::string, Value>> values;
        std::optional<Moment> time;
    };
    const std::vector<Written> written = {
        {{{"Object", S("NGC 7000")},
          {"Object type", N(6)},
          {"Duration", N(45)},
          {"Site", N(3)},
          {"Weather", S("Windy, transparent")},
          {"Seeing", N(3)},
          {"Instrument", N(7)},
          {"Eyepiece", N(4)},
          {"Barlow", N(0)},
          {"Aux items", S("UHC filter")},
          {"Magnification", R(20.5)},
          {"Notes", S(LongReport("North America Nebula, the Gulf of Mexico dark and sharp."))},
          {"Altitude", N(512)},
          {"Azimuth", N(1805)},
          {"Dec", N(159000)},
          {"FOV", N(120)},
          {"Image", S("C:\\Images\\ngc7000.jpg")},
          {"Observer", S("J. Smith")},
          {"RA", N(75600)},
          {"Magnitude", N(400)}},
         Moment{2000, 1, 1, 21, 45, 50}},
        {{{"Object", S("Caldwell 14 Double Cluster in Perseus xx")}}, Moment{1897, 8, 14, 3, 25, 40}},
        {{{"Object", S("m 31")}, {"Object type", N(1)}, {"Notes", S("first")}},
         Moment{1899, 12, 29, 6, 0, 0}},
        {{{"Object", S("M 31")}, {"Object type", N(1)}, {"Notes", S("second")}}, std::nullopt},
        {{{"Object", Either(format, "Barnard\u2019s Loop", "\u03C9 Centauri")},
          {"Object type", N(4)},
          {"Observer", Either(format, "J\u00FCrgen \u0160imek", "\u0141ukasz")},
          {"Notes",
           Either(format, "Faint \u2013 seen with an H-beta filter\u2026 \u20AC40 well spent",
                  "\u03A9 Cen \u2013 35\u00B0 S\u2026 resolved to the core; \u0431\u043B\u0435\u0441\u043A")},
          {"Site", N(7)}},
         Moment{1987, 5, 2, 23, 59, 59}},
        {{{"Object", S("Empty texts")},
          {"Weather", S("")},
          {"Aux items", S("")},
          {"Notes", S("")},
          {"Image", S("")},
          {"Observer", S("")}},
         Moment{1899, 12, 30, 0, 0, 0}},
        {{{"Object", S("Polaris")},
          {"Object type", N(104)},
          {"Magnitude", N(-150)},
          {"RA", N(86399)},
          {"Dec", N(-324000)},
          {"Altitude", N(-50)},
          {"Azimuth", N(3599)},
          {"Seeing", N(5)},
          {"Duration", N(32767)},
          {"FOV", N(-32768)},
          {"Site", N(99)}},
         Moment{2024, 2, 29, 23, 59, 59}},
        {{{"Object", S("Type zero")}, {"Object type", N(0)}}, Moment{1999, 12, 31, 12, 0, 30}},
    };
    for (const Written& w : written) {
        observation.rows.push_back(row.Row(w.values));
        db.times.push_back(w.time);
    }
    static const char* const kPrefixes[] = {"NGC ", "ngc ", "IC ", "M ", "Sh2-", "Abell "};
    for (int i = 0; i < generated; ++i) {
        std::vector<std::pair<std::string, Value>> values = {
            {"Object", S(kPrefixes[i % 6] + std::to_string(1 + i * 37 % 7840))},
            {"Object type", N(i % 13)},
            {"Duration", N(5 + i % 90)},
            {"Site", i % 11 == 0 ? kNull : N(i % 4 == 0 ? 3 : 1)},
            {"Weather", S(i % 2 ? "Clear" : "Some haze")},
            {"Seeing", N(1 + i % 5)},
            {"Instrument", N(i % 3 == 0 ? 7 : 1)},
            {"Eyepiece", i % 5 == 0 ? kNull : N(2 + 2 * (i % 3))},
            {"Barlow", i % 7 == 0 ? N(3) : kNull},
            {"Magnification", R(20.0 + (i % 40) * 2.5)},
            {"Notes", S(i % 10 == 0 ? std::string(300, 'n') : "Observation " + std::to_string(i))},
            {"Altitude", N(i % 900)},
            {"Azimuth", N(i % 3600)},
            {"Dec", N(-324000 + i * 97 % 648001)},
            {"FOV", N(15 + i % 60)},
            {"Observer", S(i % 2 ? "J. Smith" : "A. N. Other")},
            {"RA", N(i * 31 % 86400)},
            {"Magnitude", i % 9 == 0 ? kNull : N(-100 + i % 1600)},
        };
        const Moment time{1990 + i % 30, 1 + i % 12, 1 + i % 28, i % 24, i * 7 % 60, i * 13 % 60};
        observation.rows.push_back(row.Row(values));
        db.times.push_back(time);
    }
    // The old ids run backwards: the import numbers observations by their place in the table.
    for (size_t i = 0; i < observation.rows.size(); ++i)
        observation.rows[i][0] = N(1000 + static_cast<int64_t>(observation.rows.size() - i));
    // The time column by name, whatever the layout.
    const size_t timeColumn =
        static_cast<size_t>(std::find_if(observation.columns.begin(), observation.columns.end(),
                                         [](const Column& c) { return c.name == "Time"; }) -
                            observation.columns.begin());
    for (size_t i = 0; i < observation.rows.size(); ++i)
        observation.rows[i][timeColumn] = db.times[i] ? R(db.times[i]->Stored()) : kNull;
    t.push_back(observation);

    // A table of the old program that the import does not read.
    t.push_back(
        Table{"Settings", {{"Key", Type::Text, 50}, {"Value", Type::Text, 255}}, {{S("Version"), S("8.0")}}});
    return db;
}

}  // namespace old_databases
