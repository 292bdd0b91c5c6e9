// corvex_skydata: writes the star, deep-sky and constellation-figure files of the data folder
// from the tables that make_sky_tables.py decodes out of the public sources, through the same
// writers the tests build their fixtures with, and reads the result back through the program's
// readers before it is used.
//
//     corvex_skydata <tables folder> <output folder> <class descriptions> <counts file>
//
// The stars are kept in 9537 regions of our own: declination bands 2 degrees high, each cut into
// as many right-ascension boxes as give every box about the same area (4.3 square degrees). The
// boxes share exact edges (integer tenths of an arcsecond) and none crosses RA 0. A star lies in
// the box holding its J2000 place. No source gives Tycho-2 numbers, so each star is keyed by its
// region, its rank in the region (brightest first) and a third number of 0, which real Tycho-2
// numbers never have: an identifier ending in 0 is this catalogue's own key.
#include "BinaryReader.h"
#include "CatalogStrings.h"
#include "ChartCoreStrings.h"
#include "ConstellationWriters.h"
#include "Constellations.h"
#include "DeepSkyDatabaseWriter.h"
#include "DeepSkyReader.h"
#include "DeepSkyWriters.h"
#include "GcvsWriter.h"
#include "RegionBoundaries.h"
#include "StarCatalog.h"
#include "StarCrossIndex.h"
#include "StarDetailWriters.h"
#include "StringTable.h"
#include "Tycho2Writer.h"
#include "Utility.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <map>
#include <numeric>
#include <set>
#include <sstream>
#include <stdexcept>
#include <string>
#include <tuple>
#include <vector>

namespace fs = std::filesystem;

namespace {

// Carries each error this program raises itself. main catches it as a std::exception, prints its
// text and ends with status 1, so the text should name the file, row or value at fault.
struct Failure : std::runtime_error {
    using std::runtime_error::runtime_error;
};

// 3600 arcseconds times 1000. A full circle is 1,296,000,000 mas, which still fits the 32-bit
// places of the stars; the 64-bit type keeps products of this constant from overflowing.
constexpr int64_t kMasPerDegree = 3600000;
constexpr int kBandCount = 90;  // declination bands of 2 degrees, north to south
// 7,200,000 mas; 90 such bands cover the 180 degrees from pole to pole.
constexpr int64_t kBandMas = 2 * kMasPerDegree;
constexpr int64_t kRegionUnitMas = 100;  // a region table unit is 0.1 arcsecond

// ---- Reading the tables ----

using Row = std::vector<std::string>;

// Splits each line at its tabs and keeps empty fields, because callers read an empty field as "not
// given". There is no header row and no quoting. Lines must end in a plain newline: the file is
// opened in binary mode, so a carriage return would stay in the last field.
std::vector<Row> ReadTable(const fs::path& path, size_t columns) {
    std::ifstream in(path, std::ios::binary);
    if (!in) throw Failure("cannot read the table " + path.string());
    std::vector<Row> rows;
    std::string line;
    while (std::getline(in, line)) {
        Row row;
        size_t start = 0;
        for (;;) {
            // A line with n tabs gives n + 1 fields: the last one runs to the end of the line, and
            // a line ending in a tab gets a final empty field.
            const size_t tab = line.find('\t', start);
            row.push_back(line.substr(start, tab == std::string::npos ? std::string::npos : tab - start));
            if (tab == std::string::npos) break;
            start = tab + 1;
        }
        // The check lets callers index a row up to its column count without testing. rows holds
        // the rows accepted so far, so adding 1 gives the number of the failing row, counted from
        // 1.
        if (row.size() != columns)
            throw Failure(path.filename().string() + ", row " + std::to_string(rows.size() + 1) + ": " +
                          std::to_string(row.size()) + " fields, expected " + std::to_string(columns));
        rows.push_back(std::move(row));
    }
    return rows;
}

// The whole text has to be the number: an empty field, a blank, a leading plus sign, trailing
// characters or a value beyond 64 bits all end in a Failure. Fitting the result into a narrower
// field is up to the caller.
int64_t ToInt(const std::string& text) {
    int64_t value = 0;
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (ec != std::errc() || end != text.data() + text.size())
        throw Failure("not a whole number: '" + text + "'");
    return value;
}

// strtod stops at the first character it cannot use, so anything left over is an error. Empty text
// needs its own test, since there the stop is already the terminating null. "inf" and "nan" parse,
// but are refused as not finite.
double ToDouble(const std::string& text) {
    char* end = nullptr;
    const double value = std::strtod(text.c_str(), &end);
    if (text.empty() || *end != '\0' || !std::isfinite(value)) throw Failure("not a number: '" + text + "'");
    return value;
}

// Empty text gives no parts, not one empty part. "a||b" gives three parts with an empty one in the
// middle, while a separator at the very end adds nothing: "a|" gives just "a".
std::vector<std::string> Split(const std::string& text, char separator) {
    std::vector<std::string> parts;
    if (text.empty()) return parts;
    std::stringstream in(text);
    std::string part;
    while (std::getline(in, part, separator))
        parts.push_back(part);
    return parts;
}

// Returns the 0-based index, or -1 if the exact spelling is not in the list. The label table uses
// this form to skip a row; ConstellationIndex turns the same -1 into a Failure.
int FindConstellationIndex(const std::string& abbreviation) {
    for (int i = 0; i < kConstellationCount; ++i)
        if (abbreviation == ConstellationAbbreviation(i)) return i;
    return -1;
}

// For places where an unknown constellation must stop the run. The index is 0-based, and the GCVS
// code adds 1 to it.
int ConstellationIndex(const std::string& abbreviation) {
    const int index = FindConstellationIndex(abbreviation);
    if (index < 0) throw Failure("unknown constellation '" + abbreviation + "'");
    return index;
}

// ---- Stars ----

struct StarRow {
    int32_t RA = 0, Dec = 0;  // J2000, mas
    int16_t Magnitude = 0, ColourIndex = 0;
    // Moved into the flag word of the Tycho-2 record when that is built, above the bits that tell
    // which catalogues hold the star.
    uint8_t Kind = 0;
    float PmRA = 0, PmDec = 0, Parallax = 0, ParallaxError = 0;
};
// Bytes of one row in stars.bin: 4 + 4 + 2 + 2 + 1 + 1 unused + 4 * 4 = 30. It is written out
// because sizeof(StarRow) may include alignment padding, which the file does not have.
constexpr size_t kStarRowSize = 30;

std::vector<StarRow> ReadStars(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::vector<char> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // A file that did not open leaves the stream in a failed state. The iterators read from the
    // buffer directly and leave the stream's state alone, so reaching the normal end of the file
    // is not taken for an error.
    if (!in.eof() && !in) throw Failure("cannot read " + path.string());
    // An empty file is refused too, so the rest of the program can count on at least one star;
    // Verify needs that when it looks up the last record.
    if (bytes.empty() || bytes.size() % kStarRowSize != 0)
        throw Failure(path.string() + " is not a whole number of star rows");
    CBinaryReader reader(bytes.data(), bytes.size());
    std::vector<StarRow> stars(bytes.size() / kStarRowSize);
    // The fields are read one by one in file order, so this sequence must change together with the
    // row layout and kStarRowSize.
    for (StarRow& s : stars) {
        s.RA = reader.ReadI32();
        s.Dec = reader.ReadI32();
        s.Magnitude = reader.ReadI16();
        s.ColourIndex = reader.ReadI16();
        s.Kind = reader.ReadU8();
        // The unused byte after the kind. Without this read the four floats would start one byte
        // too early, and so would all rows that follow.
        reader.ReadU8();
        s.PmRA = reader.ReadF32();
        s.PmDec = reader.ReadF32();
        s.Parallax = reader.ReadF32();
        s.ParallaxError = reader.ReadF32();
        // Right ascension runs from 0 up to but not including 360 degrees, declination includes
        // both poles. RegionOf relies on these ranges to find a box.
        if (s.RA < 0 || s.RA >= 360 * kMasPerDegree || std::abs(s.Dec) > 90 * kMasPerDegree)
            throw Failure("a star outside the sky in " + path.string());
    }
    return stars;
}

// The region boxes: band b runs from 90 - 2b degrees down to 88 - 2b; its boxes are as many as
// give it its share of the 9537 by area (largest remainders), of equal width in right ascension.
struct RegionGrid {
    // North to south by band, and by rising right ascension within a band. The position in this
    // vector plus 1 is the region number used in the star keys.
    std::vector<RegionBoundary> Boxes;
    // Band b owns the boxes FirstOfBand[b] to FirstOfBand[b + 1] - 1. The extra entry at the end
    // holds the total, so the last band needs no special case.
    std::array<int, kBandCount + 1> FirstOfBand{};

    // Works in three steps: the area of each band, the number of boxes each band gets, then the
    // box edges. Changing any step moves stars to other regions and so changes their keys.
    RegionGrid() {
        std::array<double, kBandCount> quota{};
        double total = 0;
        for (int b = 0; b < kBandCount; ++b) {
            // The area between two declinations is proportional to the difference of their sines.
            // The 90 differences add up to sin 90 - sin(-90) = 2.
            const double top = (90.0 - 2 * b) * M_PI / 180, bottom = (88.0 - 2 * b) * M_PI / 180;
            quota[static_cast<size_t>(b)] = std::sin(top) - std::sin(bottom);
            total += quota[static_cast<size_t>(b)];
        }
        std::array<int, kBandCount> count{};
        std::vector<std::pair<double, int>> remainders;
        int given = 0;
        for (int b = 0; b < kBandCount; ++b) {
            // The share is a fraction: the band from 90 to 88 degrees gets 0.000609 / 2 * 9537,
            // about 2.90, and the band from 2 to 0 degrees about 166.42. The whole part is given
            // at once; the fraction decides who gets the boxes left over.
            const double q = quota[static_cast<size_t>(b)] / total * kStarRegionCount;
            // RegionOf needs at least one box in each band, as its search has no answer for an
            // empty one.
            count[static_cast<size_t>(b)] = std::max(1, static_cast<int>(std::floor(q)));
            given += count[static_cast<size_t>(b)];
            remainders.emplace_back(q - std::floor(q), b);
        }
        // Bands with equal remainders keep their north-to-south order, so the same grid comes out
        // each time. Bands at mirrored declinations have nearly the same share, which makes close
        // remainders common.
        std::stable_sort(remainders.begin(), remainders.end(),
                         [](const auto& x, const auto& y) { return x.first > y.first; });
        // Rounding down loses less than one box per band, so the boxes left over are fewer than
        // the bands and one pass down the sorted list is enough.
        for (size_t i = 0; given < kStarRegionCount; ++i, ++given)
            ++count[static_cast<size_t>(remainders.at(i).second)];
        // The loop above can add boxes but not take any away, so this catches a count that was
        // already too high because of the minimum of one box per band.
        if (given != kStarRegionCount) throw Failure("the region grid does not come to 9537 boxes");
        const int32_t fullCircle = 360 * kRegionUnitsPerDegree;
        for (int b = 0; b < kBandCount; ++b) {
            FirstOfBand[static_cast<size_t>(b)] = static_cast<int>(Boxes.size());
            const int n = count[static_cast<size_t>(b)];
            const int32_t top = (90 - 2 * b) * kRegionUnitsPerDegree;
            for (int s = 0; s < n; ++s) {
                // Rounds k/n of the circle to the nearest unit. With n = 7 and a circle of
                // 12,960,000 units, edge(1) is (12,960,000 + 3) / 7 = 1,851,429. edge(0) is
                // exactly 0 and edge(n) exactly the full circle. The product is taken in 64 bits
                // because near the equator, from k = 166 on, it would overflow 32.
                const auto edge = [&](int k) {
                    return static_cast<int32_t>((static_cast<int64_t>(k) * fullCircle + n / 2) / n);
                };
                // Both neighbours get their common edge from the same edge(k), so there is no gap
                // or overlap between them, whatever the rounding.
                Boxes.push_back({edge(s), edge(s + 1), top - 2 * kRegionUnitsPerDegree, top});
            }
        }
        FirstOfBand[kBandCount] = static_cast<int>(Boxes.size());
    }

    // The 0-based region of a J2000 place in mas: the band whose range holds the declination
    // (a place on a band edge goes to the band below it, the pole to band 0), then the box whose
    // right ascension range starts at or before the place.
    int RegionOf(int32_t raMas, int32_t decMas) const {
        // Counting from the north pole makes the band a plain division. At declination +45 the
        // distance is 162,000,000 mas; divided by 7,200,000 that gives band 22, which runs from 46
        // down to 44 degrees.
        const int64_t fromPole = 90 * kMasPerDegree - decMas;
        // The south pole itself divides to 90, one past the last band; the clamp puts it into band
        // 89.
        const int band = static_cast<int>(std::clamp<int64_t>(fromPole / kBandMas, 0, kBandCount - 1));
        int lo = FirstOfBand[static_cast<size_t>(band)], hi = FirstOfBand[static_cast<size_t>(band) + 1] - 1;
        // Binary search for the last box of the band that starts at or before the place. The first
        // box starts at 0, so there is one for any right ascension ReadStars lets through.
        while (lo < hi) {
            // Rounded up on purpose: with two boxes left, rounding down would give mid == lo, and
            // "lo = mid" would then loop forever.
            const int mid = (lo + hi + 1) / 2;
            if (static_cast<int64_t>(Boxes[static_cast<size_t>(mid)].RAMin) * kRegionUnitMas <= raMas)
                lo = mid;
            else
                hi = mid - 1;
        }
        return lo;
    }
};

// Adjacent records of one WDS key, in the order of the systems' WDS designations.
struct WdsRow {
    // Row number in stars.bin, not a Tycho-2 record number; WriteStars converts it once the
    // Tycho-2 records exist.
    int Star;
    WdsRecord Record;
    // Used for ordering the rows, and not copied into the record.
    std::string Designation;
};

// WriteStars and WriteDeepSky each turn their tables into files and note in m_counts how much they
// wrote; Verify compares some of those counts with what the readers find, and main writes them all
// to the counts file. An object is meant for one Run.
class CSkyWriter {
public:
    CSkyWriter(fs::path tables, std::string root) : m_tables(std::move(tables)), m_root(std::move(root)) {}

    // Verify comes last because it needs the files and counts of both other steps.
    void Run(const fs::path& classDescriptions) {
        WriteStars(classDescriptions);
        WriteDeepSky();
        Verify();
    }
    const std::map<std::string, int64_t>& Counts() const { return m_counts; }

private:
    // The error is taken by reference for a reason: in calls such as Check(Write...(&error),
    // error) the compiler may evaluate the arguments in either order, and the reference still
    // shows the text the writer put there. Passed by value, it could be copied while still empty.
    void Check(bool ok, const std::string& error) {
        if (!ok) throw Failure(error);
    }

    void WriteStars(const fs::path& classDescriptions);
    void WriteDeepSky();
    void Verify();

    fs::path m_tables;
    std::string m_root;
    // Sorted by name, which gives the counts file a fixed order of lines.
    std::map<std::string, int64_t> m_counts;
};

// The order of the steps matters. Keys come first, since all other star files refer to stars by
// key. Then the tables are read and set the flags, and only then are the Tycho-2 records built,
// because they contain the flags. The GCVS, WDS and figure files come after that, as they need
// Tycho-2 record numbers.
void CSkyWriter::WriteStars(const fs::path& classDescriptions) {
    std::string error;
    const std::vector<StarRow> stars = ReadStars(m_tables / "stars.bin");
    const RegionGrid grid;
    Check(WriteRegionBoundaries(m_root, grid.Boxes, &error), error);

    // Regions, then ranks: brightest first, ties by place, so the same input always gives the
    // same keys.
    std::vector<int> region(stars.size());
    for (size_t i = 0; i < stars.size(); ++i)
        region[i] = grid.RegionOf(stars[i].RA, stars[i].Dec);
    std::vector<size_t> order(stars.size());
    std::iota(order.begin(), order.end(), size_t{0});
    // The row number as the last criterion makes the order complete: two stars equal in region,
    // magnitude and place still come out the same way each time, although std::sort is not stable.
    std::sort(order.begin(), order.end(), [&](size_t a, size_t b) {
        const StarRow &x = stars[a], &y = stars[b];
        return std::tie(region[a], x.Magnitude, x.RA, x.Dec, a) <
               std::tie(region[b], y.Magnitude, y.RA, y.Dec, b);
    });
    // id and rank are indexed by the row in stars.bin, like region and flags; order alone runs by
    // region and rank.
    std::vector<Tycho2Id> id(stars.size());
    std::vector<uint16_t> rank(stars.size());
    int largest = 0;
    for (size_t k = 0, n = 0; k < order.size(); ++k) {
        // The rank starts again at 1 whenever the region differs from that of the star before.
        // This works because the sort has put the stars of a region next to each other.
        n = (k > 0 && region[order[k]] == region[order[k - 1]]) ? n + 1 : 1;
        // The limit is 32767, the signed 16-bit maximum, although rank itself is stored unsigned.
        Check(n <= static_cast<size_t>(INT16_MAX), "more stars in a region than a 16-bit rank holds");
        rank[order[k]] = static_cast<uint16_t>(n);
        // Region numbers in keys start at 1, those from RegionOf at 0. The brightest star of the
        // first box gets the key 1-1-0.
        id[order[k]] = MakeTycho2Id(region[order[k]] + 1, static_cast<int>(n), 0);
        largest = std::max(largest, static_cast<int>(n));
    }
    m_counts["stars"] = static_cast<int64_t>(stars.size());
    m_counts["regions"] = kStarRegionCount;
    m_counts["largest-region"] = largest;

    // Tables name a star by its 0-based row in stars.bin, so they must come from the same run as
    // that file. A number out of range stops the program instead of reading past the vectors.
    const auto starOf = [&](const std::string& text) {
        const int64_t s = ToInt(text);
        if (s < 0 || static_cast<size_t>(s) >= stars.size())
            throw Failure("a table names a star that is not there");
        return static_cast<size_t>(s);
    };
    // One word per star, filled while the tables are read below. A flag set after the loop that
    // adds the Tycho-2 records would not reach Tycho2.dat.
    std::vector<uint32_t> flags(stars.size(), 0);

    // Cross-indexes: a star's flag goes with its index entry.
    std::map<std::string, std::vector<std::pair<size_t, int32_t>>> numbers;
    for (const Row& row : ReadTable(m_tables / "numbers.tsv", 3))
        numbers[row[0]].emplace_back(starOf(row[1]), static_cast<int32_t>(ToInt(row[2])));
    const std::tuple<const char*, StarNumberCatalog, uint32_t> numberCatalogs[] = {
        {"HD", StarNumberCatalog::Hd, Tycho2FlagHd},
        {"HIP", StarNumberCatalog::Hip, Tycho2FlagHipparcos},
        {"SAO", StarNumberCatalog::Sao, Tycho2FlagSao},
        {"HR", StarNumberCatalog::Hr, Tycho2FlagBrightStar},
    };
    // A catalogue without rows in the table gets an empty list here, and its index is still
    // written, with a count of 0.
    for (const auto& [name, catalog, flag] : numberCatalogs) {
        std::vector<StarNumberEntry> entries;
        for (const auto& [s, number] : numbers[name]) {
            entries.push_back({id[s], number});
            flags[s] |= flag;
        }
        m_counts[std::string("cross-index ") + name] = static_cast<int64_t>(entries.size());
        Check(WriteStarNumberIndex(m_root, catalog, entries, &error), error);
    }

    std::vector<StarLabelEntry> labels;
    int unknownConstellation = 0;
    for (const Row& row : ReadTable(m_tables / "labels.tsv", 5)) {
        const size_t s = starOf(row[0]);
        const int constellation = FindConstellationIndex(row[1]);
        // The row is skipped before its flag is set, so a star does not claim a label that the
        // label file lacks.
        if (constellation < 0) {
            std::cout << "  label in an unknown constellation '" << row[1] << "' left out\n";
            ++unknownConstellation;
            continue;
        }
        StarLabelEntry e;
        e.Id = id[s];
        e.Constellation = static_cast<uint8_t>(constellation);
        e.Flamsteed = static_cast<uint8_t>(ToInt(row[2]));
        e.BayerLetter = static_cast<uint8_t>(ToInt(row[3]));
        e.BayerSuperscript = static_cast<uint8_t>(ToInt(row[4]));
        labels.push_back(e);
        flags[s] |= Tycho2FlagLabel;
    }
    m_counts["labels"] = static_cast<int64_t>(labels.size());
    Check(WriteStarLabels(m_root, labels, &error), error);

    std::vector<StarNameEntry> names;
    for (const Row& row : ReadTable(m_tables / "propnames.tsv", 2)) {
        const size_t s = starOf(row[0]);
        names.push_back({id[s], row[1]});
        flags[s] |= Tycho2FlagProperName;
    }
    m_counts["proper names"] = static_cast<int64_t>(names.size());
    Check(WriteStarNames(m_root, names, &error), error);

    // GCVS: the name through the program's own parser, so what is typed finds what is stored.
    const std::vector<Row> gcvsRows = ReadTable(m_tables / "gcvs.tsv", 15);
    // Pairs each index entry with its star row. The entry's Tycho-2 record number stays 0 until
    // the records have been built.
    std::vector<std::pair<size_t, GcvsIndexEntry>> gcvsIndex;
    std::vector<GcvsRecord> gcvs;
    // Constellation * 10000 + code, for example 59003 for constellation 5 and code 9003. The two
    // parts stay apart as long as codes are below 10000.
    std::set<int> gcvsKeys;
    for (const Row& row : gcvsRows) {
        const size_t s = starOf(row[0]);
        int constellation = 0, code = 0;
        char component = ' ';
        // The part before the first blank is the variable's designation, and what remains holds
        // the constellation. Without a blank, token takes the whole name and rest is empty.
        std::string token = row[1].substr(0, row[1].find(' '));
        const std::string rest = row[1].substr(token.size());
        int letter = -1;
        // A Greek name matches if the token starts with it and nothing but digits follow. A longer
        // word that merely begins like a letter's name is therefore not taken for that letter.
        for (int g = 0; g < kGreekLetterCount; ++g)
            if (token.rfind(GreekLetterNames[static_cast<size_t>(g)], 0) == 0 &&
                token.find_first_not_of("0123456789",
                                        std::string(GreekLetterNames[static_cast<size_t>(g)]).size()) ==
                    std::string::npos)
                letter = g;
        // Greek-letter names are taken apart here, with the digit kept as the component. All
        // others go to ParseBayerVariable, which fills in constellation and code, and their
        // component stays blank.
        if (letter >= 0) {
            const std::string superscript =
                token.substr(std::string(GreekLetterNames[static_cast<size_t>(letter)]).size());
            Check(superscript.size() <= 1, "a GCVS name with a long superscript: " + row[1]);
            component = superscript.empty() ? ' ' : superscript[0];
            // Greek letters get codes from 9001 on: index 0 becomes 9001, index 1 becomes 9002.
            code = 9001 + letter;
            constellation = ConstellationIndex(rest.substr(rest.find_first_not_of(' '))) + 1;
        } else if (!CStarCatalog::ParseBayerVariable(row[1], constellation, code)) {
            throw Failure("a GCVS name the program cannot read: " + row[1]);
        }
        Check(gcvsKeys.insert(constellation * 10000 + code).second, "a GCVS name given twice: " + row[1]);
        GcvsRecord record = MakeGcvsRecord(
            constellation, component, static_cast<int16_t>(code), static_cast<uint32_t>(ToInt(row[11])),
            static_cast<int32_t>(ToInt(row[12])), static_cast<uint16_t>(ToInt(row[13])),
            static_cast<int16_t>(ToInt(row[14])), kGcvsFlagTycho);
        // Text fields at their offsets in the record (GcvsCatalog.h).
        SetGcvsText(record, 26, 9, row[2]);
        const std::string maximum = row[3], minimum = row[5];
        // Right-aligns the text in its 7 columns: "8.25" gets three blanks in front. The min keeps
        // the unsigned subtraction from wrapping around when the text is longer than the field.
        SetGcvsText(record, 36, 7, std::string(7 - std::min<size_t>(7, maximum.size()), ' ') + maximum);
        // For "A" the minimum stands between "(" and ")", for "L" it has the opening bracket
        // alone, and for other values neither.
        if (row[4] == "A" || row[4] == "L") SetGcvsText(record, 44, 1, "(");
        SetGcvsText(record, 45, 6, std::string(6 - std::min<size_t>(6, minimum.size()), ' ') + minimum);
        if (row[4] == "A") SetGcvsText(record, 53, 1, ")");
        SetGcvsText(record, 54, 1, row[6]);
        SetGcvsText(record, 55, 14, row[7]);
        SetGcvsText(record, 78, 16, row[8]);
        SetGcvsText(record, 97, 3, row[9]);
        SetGcvsText(record, 102, 17, row[10]);
        gcvs.push_back(record);
        gcvsIndex.push_back(
            {s, {0, static_cast<uint8_t>(constellation), component, static_cast<int16_t>(code)}});
        flags[s] |= Tycho2FlagGcvs;
    }

    // WDS: one record per pair; records of one key (discoverer code and number) adjacent.
    std::vector<WdsRow> wdsRows;
    for (const Row& row : ReadTable(m_tables / "wds.tsv", 9)) {
        WdsRow w{static_cast<int>(starOf(row[0])), {}, row[6]};
        w.Record.RA = static_cast<int16_t>(ToInt(row[7]));
        w.Record.Dec = static_cast<int16_t>(ToInt(row[8]));
        w.Record.Discoverer = row[1];
        w.Record.Number = static_cast<int16_t>(ToInt(row[2]));
        // The number is tested on the table's text again, because the value in the record has
        // already been narrowed to 16 bits and would always pass.
        Check(w.Record.Discoverer.size() <= 3 && ToInt(row[2]) <= INT16_MAX,
              "a WDS designation too long: " + row[1]);
        // A pair without a year of observation gets 1000 in this field.
        w.Record.LastYear = row[3].empty() ? int16_t{1000} : static_cast<int16_t>(ToInt(row[3]));
        // Padded on the left to three characters, so "7" becomes "  7"; a missing angle stays an
        // empty text.
        w.Record.LastPositionAngle =
            row[4].empty() ? "" : std::string(3 - std::min<size_t>(3, row[4].size()), ' ') + row[4];
        if (!row[5].empty()) {
            double separation = ToDouble(row[5]) * 10;
            // The field holds tenths up to 9998. A pair 1200 arcseconds apart would be 12000, so
            // it is stored as 200, meaning 20.0 arcminutes, and the flag tells readers which unit
            // applies. Whatever is still too wide is cut to 9998.
            if (separation > 9998) {
                separation /= 60;  // too wide for tenths of an arcsecond: tenths of an arcminute
                w.Record.Flags |= WdsFlagArcminuteSeparation;
            }
            w.Record.LastSeparation = static_cast<uint16_t>(std::min(9998.0, std::round(separation)));
        }
        // Refers to no note, as the tables bring none.
        w.Record.NoteIndex = -1;
        wdsRows.push_back(std::move(w));
        flags[static_cast<size_t>(wdsRows.back().Star)] |= Tycho2FlagWds;
    }
    {
        // Finds the lowest designation among the records of each key. Sorting by the record's own
        // designation would pull a key apart when its records belong to different systems. If key
        // X has systems 05 and 10 and key Y has 07, both records of X sort as 05 and come before
        // Y.
        std::map<std::string, std::string> firstDesignation;
        for (const WdsRow& w : wdsRows) {
            const std::string key = WdsKey(w.Record.Discoverer, w.Record.Number);
            auto [it, fresh] = firstDesignation.emplace(key, w.Designation);
            if (!fresh) it->second = std::min(it->second, w.Designation);
        }
        // After the lowest designation comes the key, which separates two keys that share a
        // designation, then the star. Records equal in all three keep their table order.
        std::stable_sort(wdsRows.begin(), wdsRows.end(), [&](const WdsRow& a, const WdsRow& b) {
            const std::string ka = WdsKey(a.Record.Discoverer, a.Record.Number);
            const std::string kb = WdsKey(b.Record.Discoverer, b.Record.Number);
            return std::tie(firstDesignation[ka], ka, a.Star) < std::tie(firstDesignation[kb], kb, b.Star);
        });
    }

    // The Tycho-2 files themselves.
    CTycho2Writer tycho;
    // Adds the stars by region and then by rank, the order in which the keys rise.
    for (size_t k : order) {
        const StarRow& s = stars[k];
        Tycho2Record r;
        r.Tyc1 = static_cast<int16_t>(region[k] + 1);
        r.Tyc2 = rank[k];
        r.Magnitude = s.Magnitude;
        r.ColourIndex = s.ColourIndex;
        r.RA = s.RA;
        r.Dec = s.Dec;
        r.PmRA = s.PmRA;
        r.PmDec = s.PmDec;
        r.Parallax = s.Parallax;
        r.ParallaxError = s.ParallaxError;
        // The shift puts the kind above the catalogue flags, so the two can share one word.
        r.Flags = flags[k] | (static_cast<uint32_t>(s.Kind) << Tycho2FlagMagnitudeKindShift);
        tycho.Add(r);
    }
    Check(tycho.Build(&error) && tycho.Save(m_root, &error), error);
    // Other files point to a star by its record number in Tycho2.dat. The number is asked of the
    // writer by key, so it can be had from here on, after Build, and not before.
    const auto recordOf = [&](size_t s) {
        const int r = tycho.RecordIndexOf(id[s]);
        if (r < 0) throw Failure("a star was lost on the way into Tycho2.dat");
        return r;
    };

    std::vector<int> gcvsPosition;
    Check(WriteGcvsFiles(m_root, gcvs, &gcvsPosition, &error), error);
    std::vector<GcvsIndexEntry> gcvsEntries;
    // Fills in the record numbers left at 0 when the GCVS table was read. The binding is a
    // reference, so the entry is completed in place before it is copied.
    for (auto& [s, e] : gcvsIndex) {
        e.TychoRecord = recordOf(s);
        gcvsEntries.push_back(e);
    }
    Check(WriteGcvsIndex(m_root, gcvsEntries, &error), error);
    std::ifstream descriptions(classDescriptions, std::ios::binary);
    const std::string classText((std::istreambuf_iterator<char>(descriptions)),
                                std::istreambuf_iterator<char>());
    // One test covers two cases: a file that cannot be opened also yields an empty text.
    Check(!classText.empty(), "cannot read the class descriptions " + classDescriptions.string());
    Check(WriteGcvsClassInfo(m_root, classText, &error), error);
    m_counts["gcvs"] = static_cast<int64_t>(gcvs.size());

    std::vector<WdsRecord> wdsRecords;
    std::vector<WdsIndexEntry> wdsIndex;
    for (const WdsRow& w : wdsRows) {
        // The record's number is the size of the list before it is added, so this line has to come
        // before the push_back. The rows are already in their final order and must not be sorted
        // again after this.
        wdsIndex.push_back({static_cast<int32_t>(wdsRecords.size()), recordOf(static_cast<size_t>(w.Star))});
        wdsRecords.push_back(w.Record);
    }
    Check(WriteWdsFiles(m_root, wdsRecords, {}, {}, {}, &error), error);
    Check(WriteWdsIndex(m_root, wdsIndex, &error), error);
    m_counts["wds"] = static_cast<int64_t>(wdsRecords.size());

    std::vector<HipparcosRecord> hipparcos;
    for (const Row& row : ReadTable(m_tables / "hip.tsv", 12)) {
        HipparcosRecord h;
        h.Hip = static_cast<int32_t>(ToInt(row[1]));
        h.VMagnitude = static_cast<int16_t>(ToInt(row[2]));
        h.RA = static_cast<int32_t>(ToInt(row[3]));
        h.Dec = static_cast<int32_t>(ToInt(row[4]));
        h.Parallax = static_cast<float>(ToDouble(row[5]));
        h.PmRA = static_cast<float>(ToDouble(row[6]));
        h.PmDec = static_cast<float>(ToDouble(row[7]));
        h.ErrorParallax = static_cast<uint16_t>(ToInt(row[8]));
        h.BV = static_cast<int16_t>(ToInt(row[9]));
        h.SpectralType = row[10];
        h.Hd = static_cast<int32_t>(ToInt(row[11]));
        // The sources say nothing of a star's variability: code 7 of the variability type (bits 9-11
        // of the first flag word) is "no statement", where 0 would call every star constant.
        h.Flags1 = 7u << 9;
        hipparcos.push_back(h);
    }
    Check(WriteHipparcosFiles(m_root, hipparcos, &error), error);
    m_counts["hipparcos"] = static_cast<int64_t>(hipparcos.size());

    // Keyed by catalogue number, so the rows need no order. If a number appears twice the later
    // row wins, and the count is that of distinct numbers.
    std::map<int, std::string> bsc;
    for (const Row& row : ReadTable(m_tables / "bsc.tsv", 2))
        bsc[static_cast<int>(ToInt(row[0]))] = row[1];
    Check(WriteBsc5Files(m_root, bsc, {}, &error), error);
    m_counts["bsc5"] = static_cast<int64_t>(bsc.size());

    std::vector<ConstellationFigureLine> lines;
    // Collects each star once, however many strokes pass through it: a star named in three rows
    // gives three entries in lines and one in refs. The map also hands the stars on in the order
    // of their keys.
    std::map<Tycho2Id, int32_t> figureStars;
    for (const Row& row : ReadTable(m_tables / "figures.tsv", 3)) {
        const size_t s = starOf(row[2]);
        // A 0 in the table moves to the star without drawing, which starts a new stroke; any other
        // value draws a line to it from the star before. The order of the rows is therefore part
        // of the data.
        lines.push_back({static_cast<uint16_t>(ToInt(row[1]) == 0 ? kFigureMove : kFigureSolid), id[s]});
        figureStars[id[s]] = recordOf(s);
    }
    std::vector<FigureStarRef> refs;
    for (const auto& [figureId, record] : figureStars)
        refs.push_back({figureId, record});
    Check(WriteConstellationFigures(m_root, refs, lines, &error), error);
    m_counts["figure stars"] = static_cast<int64_t>(refs.size());
    m_counts["figure lines"] = static_cast<int64_t>(lines.size());
}

// Each source object is completed first, with its names, outline and catalogue marks, and then
// given to the database. The NGC/IC and PGC detail files follow, because they refer to objects by
// the record numbers that the database hands out.
void CSkyWriter::WriteDeepSky() {
    std::string error;
    const std::vector<Row> objects = ReadTable(m_tables / "dso.tsv", 9);
    // Position i is row i of dso.tsv, and the other deep-sky tables name their object by this
    // number. The vector must not be reordered.
    std::vector<DeepSkyObjectSource> sources(objects.size());
    std::vector<std::string> extraPopular;
    for (size_t i = 0; i < objects.size(); ++i) {
        const Row& row = objects[i];
        DeepSkyObjectSource& o = sources[i];
        o.RA = static_cast<int32_t>(ToInt(row[0]));
        o.Dec = static_cast<int32_t>(ToInt(row[1]));
        o.MajorSize = static_cast<int32_t>(ToInt(row[2]));
        o.MinorSize = static_cast<int32_t>(ToInt(row[3]));
        o.Magnitude = static_cast<int16_t>(ToInt(row[4]));
        o.PositionAngle = static_cast<int16_t>(ToInt(row[5]));
        o.Type = static_cast<int16_t>(ToInt(row[6]));
        o.Names = Split(row[7], '|');
        Check(!o.Names.empty(), "a deep-sky object without a name");
        // The popular name shown is the first that fits its 31 characters; every one of them
        // finds the object through PopName.dat.
        for (const std::string& name : Split(row[8], '|')) {
            // Once a name has been chosen, all later ones take the other branch, as does a name
            // that is too long. If the first has 40 characters and the second 12, the second is
            // shown and the first goes to the extra list together with the object's first
            // catalogue name.
            if (o.PopularName.empty() && name.size() <= kPopularNameSize - 1)
                o.PopularName = name;
            else
                extraPopular.push_back(name + "|" + o.Names.front());
        }
    }
    for (const Row& row : ReadTable(m_tables / "outlines.tsv", 4)) {
        const size_t i = static_cast<size_t>(ToInt(row[0]));
        // A negative number becomes a huge one in the conversion to size_t, so this single
        // comparison catches both ends.
        Check(i < sources.size(), "an outline of an object that is not there");
        // Points are appended in table order; a 0 in the second column moves to the point, other
        // values draw to it.
        sources[i].Outline.push_back(
            MakeShapePoint(static_cast<int32_t>(ToInt(row[1]) == 0 ? kShapeMove : kShapeSolid),
                           ToDouble(row[2]), ToDouble(row[3])));
    }
    const std::vector<Row> ngcRows = ReadTable(m_tables / "ngcic.tsv", 6);
    const std::vector<Row> ledaRows = ReadTable(m_tables / "leda.tsv", 13);
    // Marks the objects that have a detail record; this must happen before they are added to the
    // database. at() throws on a bad row number, so the later loops over the same rows can index
    // sources directly.
    for (const Row& row : ngcRows)
        sources.at(static_cast<size_t>(ToInt(row[0]))).Sources |= kSourceNgcIc;
    for (const Row& row : ledaRows)
        sources.at(static_cast<size_t>(ToInt(row[0]))).Sources |= kSourcePgc;

    CDeepSkyDatabaseWriter database;
    for (const std::string& line : extraPopular)
        database.AddPopularNameLine(line);
    // Objects are added in the order of their rows, so that a row number can serve as the argument
    // of RecordNumber below.
    for (const DeepSkyObjectSource& o : sources)
        database.Add(o);
    Check(database.Write(m_root, &error), error);

    std::vector<std::pair<int32_t, NgcIcRecord>> ngc;
    for (const Row& row : ngcRows) {
        const size_t i = static_cast<size_t>(ToInt(row[0]));
        const DeepSkyObjectSource& o = sources[i];
        NgcIcRecord r;
        r.RA = o.RA;
        r.Dec = o.Dec;
        r.MajorSize = o.MajorSize;
        // Two equal sizes are stored as the major one and 0: an object of 50 by 50 gets 50 and 0.
        r.MinorSize = o.MinorSize == o.MajorSize ? 0 : o.MinorSize;
        r.BMagnitude = static_cast<int16_t>(ToInt(row[1]));
        r.VMagnitude = static_cast<int16_t>(ToInt(row[2]));
        r.PositionAngle = o.PositionAngle;
        r.Class = static_cast<uint8_t>(ToInt(row[3]));
        r.Classification = row[4];
        const std::vector<std::string> names = Split(row[5], '|');
        // Names beyond the slots of the record are dropped, and the loop below stays within the
        // array.
        r.NameCount = static_cast<uint8_t>(std::min<size_t>(names.size(), kNgcIcNameSlots));
        for (size_t k = 0; k < r.NameCount; ++k)
            r.Names[k] = names[k];
        ngc.emplace_back(database.RecordNumber(static_cast<int>(i)), r);
    }
    Check(WriteNgcIcCatalog(m_root, ngc, &error), error);

    std::vector<LedaCatalogEntry> leda;
    for (const Row& row : ledaRows) {
        const size_t i = static_cast<size_t>(ToInt(row[0]));
        LedaCatalogEntry e;
        e.Record = database.RecordNumber(static_cast<int>(i));
        // A reference into e, so the record is filled in place. e is moved into the list as the
        // last step, after which r must not be used.
        LedaRecord& r = e.Data;
        r.RA = sources[i].RA;
        r.Dec = sources[i].Dec;
        r.GalacticLongitude = static_cast<float>(ToDouble(row[1]));
        r.GalacticLatitude = static_cast<float>(ToDouble(row[2]));
        r.SupergalacticLongitude = static_cast<float>(ToDouble(row[3]));
        r.SupergalacticLatitude = static_cast<float>(ToDouble(row[4]));
        r.MorphologicalType = row[5];
        r.Diameter = static_cast<uint16_t>(ToInt(row[6]));
        r.AxisRatio = static_cast<float>(ToDouble(row[7]));
        r.PositionAngle = static_cast<uint16_t>(ToInt(row[8]));
        r.BMagnitude = static_cast<uint16_t>(ToInt(row[9]));
        if (!row[10].empty()) r.MeanVelocity = static_cast<float>(ToDouble(row[10]));
        if (!row[11].empty()) r.MeanVelocityError = static_cast<float>(ToDouble(row[11]));
        e.Names = Split(row[12], '|');
        if (e.Names.size() > static_cast<size_t>(kLedaNameSlots)) e.Names.resize(kLedaNameSlots);
        leda.push_back(std::move(e));
    }
    Check(WriteLedaCatalog(m_root, leda, &error), error);

    size_t names = 0, popular = 0, outlines = 0;
    for (const DeepSkyObjectSource& o : sources) {
        names += o.Names.size();
        // The comparison counts as 1 or 0, so this adds up the objects that have a popular name;
        // the next line does the same for outlines.
        popular += !o.PopularName.empty();
        outlines += !o.Outline.empty();
    }
    m_counts["deep-sky objects"] = static_cast<int64_t>(sources.size());
    m_counts["deep-sky names"] = static_cast<int64_t>(names);
    m_counts["deep-sky popular names"] = static_cast<int64_t>(popular);
    m_counts["deep-sky outlines"] = static_cast<int64_t>(outlines);
    m_counts["ngc-ic details"] = static_cast<int64_t>(ngc.size());
    m_counts["pgc details"] = static_cast<int64_t>(leda.size());
}

// Reads the main files back through the program's readers: a file that they refuse, or that
// holds other counts than were written, fails the build before anything is used.
void CSkyWriter::Verify() {
    // Points the readers at the folder just written. It has to come before any of the load calls,
    // and the release after it drops star data that might still be held.
    StoreDataRoot(m_root.c_str());
    FreeStarCatalogs();
    Check(LoadGscRegionTable() && GscRegionTable().size() == static_cast<size_t>(kStarRegionCount),
          "the region table does not read back");
    // at() is used for the counts because operator[] would quietly create a missing one with the
    // value 0.
    Check(OpenTycho2Catalog() && Tycho2RecordCount() == m_counts.at("stars"),
          "Tycho2.dat does not read back");
    Tycho2Record last;
    // Goes both ways: reads the last record by its number, then looks its key up in the index and
    // expects the same number back. There is a last record because ReadStars refuses an empty
    // file.
    Check(GetTycho2Record(Tycho2RecordCount() - 1, last) &&
              FindTycho2Record(last.Id()) == Tycho2RecordCount() - 1,
          "T2Id.idx does not find the last star");
    Check(LoadConstellationFigures() &&
              ConstellationFigureTable.Stars.size() == static_cast<size_t>(m_counts.at("figure stars")),
          "ConstFig.dat does not read back");
    FreeConstellationFigures();
    CDeepSkyReader reader;
    Check(reader.Open() && reader.RecordCount() == m_counts.at("deep-sky objects"),
          "DeepSky.dat does not read back");
    reader.Close();
    FreeStarCatalogs();
    FreeGscRegionTable();
}

// The written files that would be empty stand for catalogues without a source (notes, remarks,
// discoverer names): they are left out rather than shipped empty.
void RemoveEmptyFiles(const fs::path& root) {
    // The files are gathered first and removed afterwards, because whether a running directory
    // iterator notices deletions is unspecified.
    std::vector<fs::path> empty;
    // Covers the whole output folder with its subfolders, so an empty file that was there before
    // the run is removed as well.
    for (const auto& entry : fs::recursive_directory_iterator(root))
        if (entry.is_regular_file() && entry.file_size() == 0) empty.push_back(entry.path());
    for (const fs::path& path : empty)
        fs::remove(path);
}

}  // namespace

// Ends with 0 on success, 1 if the data could not be written or read back, and 2 for a wrong
// number of arguments.
int main(int argc, char** argv) {
    if (argc != 5) {
        std::cerr
            << "usage: corvex_skydata <tables folder> <output folder> <class descriptions> <counts file>\n";
        return 2;
    }
    AddStringTable(ChartCoreStringTable());
    try {
        const fs::path output = argv[2];
        // An output folder that already exists is fine; missing parent folders are created as
        // well.
        fs::create_directories(output);
        CSkyWriter writer(argv[1], output.string());
        writer.Run(argv[3]);
        RemoveEmptyFiles(output);
        // Written last, so a failed run does not touch the counts file of an earlier one, though
        // the output folder may by then hold part of the new files.
        std::ofstream counts(argv[4], std::ios::binary);
        for (const auto& [name, value] : writer.Counts())
            counts << "count\t" << name << '\t' << value << '\n';
        // A file that did not open and a write that failed both show up here, since the stream
        // keeps its error state. Without the flush, an error in writing the buffer would go
        // unnoticed when the stream is destroyed.
        if (!counts.flush()) throw Failure(std::string("cannot write ") + argv[4]);
    } catch (const std::exception& e) {
        std::cerr << "Cannot write the sky data: " << e.what() << '\n';
        return 1;
    }
    return 0;
}
