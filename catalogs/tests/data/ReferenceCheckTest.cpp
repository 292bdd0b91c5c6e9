// The stars of the data folder against sources that did not go into them, or went in through
// another path: d3-celestial's Hipparcos places, the Swiss Ephemeris list of named stars carried
// to the years 1000 and 3000 by ERFA, the Bright Star Catalogue's V magnitudes, and the star
// counts by magnitude of the table the files were written from.
#include "DataFolderFixture.h"
#include "StarCatalog.h"
#include "StarCrossIndex.h"
#include "TestAngles.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <erfa.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <iostream>
#include <map>
#include <set>
#include <sstream>

namespace {

constexpr double kArcsec = kDeg / 3600.0;

// Angular distance in arcseconds between two places in degrees.
double Separation(double ra1, double dec1, double ra2, double dec2) {
    return eraSeps(ra1 * kDeg, dec1 * kDeg, ra2 * kDeg, dec2 * kDeg) / kArcsec;
}

double Percentile(std::vector<double> values, double p) {
    std::sort(values.begin(), values.end());
    return values.empty() ? 0 : values[static_cast<size_t>(p * static_cast<double>(values.size() - 1))];
}

// How far from a Bright Star record's place its star may lie: the catalogue's places of stars of
// large proper motion lie up to 9 years of their motion from the Hipparcos places (61 Cyg A 16"),
// so 12 years of the star's motion beyond the given distance (arcseconds).
double PlaceAllowance(const Tycho2Record& r, double arcsec) {
    const double motion = std::hypot(r.PmRA * std::cos(r.Dec / 3600000.0 * kDeg), r.PmDec) / 1000.0;
    return arcsec + 12.0 * motion;
}

// Prints a list a few entries to the line.
void PrintList(const std::vector<std::string>& items) {
    for (size_t i = 0; i < items.size(); ++i)
        std::cout << (i % 6 == 0 ? "  " : ", ") << items[i]
                  << (i % 6 == 5 || i + 1 == items.size() ? "\n" : "");
}

QJsonDocument ReadJson(const std::string& path) {
    QFile file(QString::fromStdString(path));
    EXPECT_TRUE(file.open(QIODevice::ReadOnly)) << path;
    return QJsonDocument::fromJson(file.readAll());
}

// The record of a HIP number, from hip.idx read whole (the per-call lookups are tested elsewhere).
class HipTable {
public:
    explicit HipTable(const std::vector<uint8_t>& bytes) {
        for (size_t i = 0; i + 12 <= bytes.size(); i += 12) {
            int64_t id = 0;
            int32_t hip = 0;
            std::copy_n(&bytes[i], 8, reinterpret_cast<uint8_t*>(&id));
            std::copy_n(&bytes[i + 8], 4, reinterpret_cast<uint8_t*>(&hip));
            m_ids[hip] = id;
        }
    }
    Tycho2Id Find(int hip) const {
        const auto it = m_ids.find(hip);
        return it == m_ids.end() ? kNoTycho2Id : it->second;
    }

private:
    std::map<int, Tycho2Id> m_ids;
};

// A record of xplanet's copy of the Bright Star Catalogue: J2000 Dec (degrees) and RA (hours), V,
// the 10-character name field in quotes, HR, HD, SAO.
struct BrightStar {
    double ra = 0, dec = 0, v = 0;  // degrees, magnitude
    std::string name;
    int hr = 0;
};

std::vector<BrightStar> ReadBrightStars(const std::string& path) {
    std::ifstream in(path);
    EXPECT_TRUE(in) << path;
    std::vector<BrightStar> stars;
    std::string line;
    while (std::getline(in, line)) {
        if (line.empty() || line[0] == '#') continue;
        const size_t q1 = line.find('"'), q2 = line.rfind('"');
        if (q1 == std::string::npos || q2 <= q1) continue;
        std::istringstream head(line.substr(0, q1)), tail(line.substr(q2 + 1));
        BrightStar b;
        head >> b.dec >> b.ra >> b.v;
        tail >> b.hr;
        b.ra *= 15;
        b.name = line.substr(q1 + 1, q2 - q1 - 1);
        stars.push_back(b);
    }
    return stars;
}

// A star of the Swiss Ephemeris list (sefstars.txt): ICRS place at J2000 (degrees), motions
// (mas/yr, along the parallel and in Dec), radial velocity (km/s), parallax (mas), V.
struct NamedStar {
    std::string name;
    double ra, dec, pmRA, pmDec, rv, parallax, v;
};

// The stars of the list brighter than V 7 with a parallax (it also names galaxies and points of the
// sky), each one once.
std::vector<NamedStar> ReadNamedStars(const std::string& path) {
    std::ifstream in(path);
    EXPECT_TRUE(in) << path;
    std::vector<NamedStar> stars;
    std::set<std::string> seen;
    std::string line;
    while (std::getline(in, line)) {
        if (line.empty() || line[0] == '#') continue;
        std::vector<std::string> f;
        std::stringstream fields(line);
        std::string field;
        while (std::getline(fields, field, ','))
            f.push_back(field);
        if (f.size() < 14 || f[2] != "ICRS") continue;
        try {
            NamedStar s;
            s.name = f[0].substr(0, f[0].find_last_not_of(' ') + 1);
            s.name = (s.name.empty() ? "" : s.name + " ") + "(" + f[1] + ")";
            const double sign = f[6].find('-') != std::string::npos ? -1 : 1;
            s.ra = (std::stod(f[3]) + std::stod(f[4]) / 60 + std::stod(f[5]) / 3600) * 15;
            s.dec = sign * (std::fabs(std::stod(f[6])) + std::stod(f[7]) / 60 + std::stod(f[8]) / 3600);
            s.pmRA = std::stod(f[9]);
            s.pmDec = std::stod(f[10]);
            s.rv = std::stod(f[11]);
            s.parallax = std::stod(f[12]);
            s.v = std::stod(f[13]);
            if (s.v < 7 && s.parallax > 0.05 && seen.insert(f[1]).second) stars.push_back(s);
        } catch (const std::exception&) {
        }
    }
    return stars;
}

class ReferenceCheck : public DataFolderTest {};

// d3-celestial gives the J2000 places of the Hipparcos stars to 0.0001 degree (0.255" at most),
// carried from the Hipparcos epoch with other solutions of the motions: ours agree to 0.13"
// (median) and 0.27" (99 %). Every HIP star stands within 1" of that place beyond its rounding but
// for the doubles and multiples whose sources took different components or solutions and the few
// stars without a Hipparcos solution (61, listed; none brighter than V 7.5 more than 3" away; 12
// stars to V 8 beyond 1"). None stands on its own path at a place of the Hipparcos mission's years
// (1989.75 .. 1993.25), where 61 Cyg A (44"), Groombridge 1830 (58") and tau Ceti (16") once stood:
// a place that its own motion from an epoch of the mission to J2000 carries within 0.4" of the
// reference (its rounding and the two sources' 99 % agreement).
TEST_F(ReferenceCheck, HipparcosStarsStandAtTheirJ2000Places) {
    constexpr double kRoundingArcsec = 0.255;  // 0.00005 degree in RA and in Dec
    constexpr double kToleranceArcsec = 1.0 + kRoundingArcsec;
    constexpr double kSamePlaceArcsec = 0.4;
    constexpr double kMissionYears[] = {2000.0 - 1993.25, 2000.0 - 1989.75};
    const QJsonArray features = ReadJson(ReferencePath("stars.14.json")).object()["features"].toArray();
    ASSERT_GT(features.size(), 118000);
    const HipTable hip(Bytes("star\\Tycho2\\hip.idx"));
    int compared = 0, missing = 0, beyond1 = 0, beyond5 = 0, brightBeyond1 = 0, brightBeyond5 = 0;
    std::vector<std::string> atMissionEpoch, outliers;
    std::vector<double> separations;
    for (const auto& f : features) {
        const QJsonObject feature = f.toObject();
        const int number = feature["id"].toInt();
        const QJsonArray xy = feature["geometry"].toObject()["coordinates"].toArray();
        const double ra = std::fmod(xy[0].toDouble() + 360.0, 360.0), dec = xy[1].toDouble();
        const int k = RecordOf(hip.Find(number));
        if (k < 0) {
            ++missing;
            continue;
        }
        const Tycho2Record& r = Records()[static_cast<size_t>(k)];
        const double separation = Separation(r.RA / 3600000.0, r.Dec / 3600000.0, ra, dec);
        separations.push_back(separation);
        ++compared;
        const bool bright = r.Magnitude <= 800;
        beyond1 += separation > 1.0;
        beyond5 += separation > 5.0;
        brightBeyond1 += bright && separation > 1.0;
        brightBeyond5 += bright && separation > 5.0;
        if (separation <= kToleranceArcsec) continue;
        // The years of the star's path nearest the reference place, on the tangent plane (mas).
        const double cosDec = std::cos(r.Dec / 3600000.0 * kDeg);
        const double east = std::remainder(ra * 3600000.0 - r.RA, 1296000000.0) * cosDec;
        const double north = dec * 3600000.0 - r.Dec;
        const double pmEast = r.PmRA * cosDec, pmNorth = r.PmDec;
        const double rate = pmEast * pmEast + pmNorth * pmNorth;
        const double years = rate > 0 ? (east * pmEast + north * pmNorth) / rate : 0.0;
        std::ostringstream entry;
        entry << "HIP " << number << " V " << r.Magnitude / 100.0 << ": " << separation << "\"";
        if (years >= kMissionYears[0] && years <= kMissionYears[1]) {
            double raThen = 0, decThen = 0;
            Tycho2PlaceAt(r, years, raThen, decThen);
            if (Separation(raThen / kDeg, decThen / kDeg, ra, dec) <= kSamePlaceArcsec) {
                entry << " (J" << 2000.0 - years << ")";
                atMissionEpoch.push_back(entry.str());
                continue;
            }
        }
        outliers.push_back(entry.str());
        EXPECT_TRUE(r.Magnitude > 750 || separation <= 3.0) << entry.str();
    }
    std::cout << "HIP places against d3-celestial: " << compared << " stars, median "
              << Percentile(separations, 0.5) << "\", 99th percentile " << Percentile(separations, 0.99)
              << "\"; " << missing << " not found; beyond 1\": " << beyond1
              << " (V 8 and brighter: " << brightBeyond1 << "), beyond 5\": " << beyond5 << " ("
              << brightBeyond5 << ")\n"
              << atMissionEpoch.size() << " at a place of the Hipparcos mission's years:\n";
    PrintList(atMissionEpoch);
    std::cout << outliers.size() << " beyond " << kToleranceArcsec << "\" otherwise:\n";
    PrintList(outliers);
    EXPECT_LE(missing, 2);
    EXPECT_LT(Percentile(separations, 0.5), 0.15);
    EXPECT_LT(Percentile(separations, 0.99), 0.5);
    EXPECT_TRUE(atMissionEpoch.empty()) << atMissionEpoch.size() << " stars, e.g. " << atMissionEpoch.front();
    EXPECT_LE(outliers.size(), 65u);
    EXPECT_LE(brightBeyond1, 15);
}

// The named stars of the Swiss Ephemeris list (sefstars.txt: ICRS places, proper motions,
// parallaxes and radial velocities), carried to the years 1000 and 3000 by ERFA's eraStarpm,
// against the same stars carried by the catalogue's motion model (Tycho2PlaceAt).
//  - With the list's own motions: the sources' motions differ (by 0.2 mas/yr in the median, by
//    10 mas/yr for the 5 % of the stars that are close doubles or multiples, whose Hipparcos
//    motions include orbital motion), and the catalogue has no radial velocities. Tolerances: 1"
//    in the median, 4" for 80 % of the stars over the thousand years; those beyond 10" are listed.
//  - With the catalogue's own motions and parallax (and no radial velocity) given to ERFA, the
//    model itself: within 0.05" for every star.
TEST_F(ReferenceCheck, NamedStarsMoveAsErfaMovesThem) {
    const std::vector<NamedStar> stars = ReadNamedStars(ReferencePath("sefstars.txt"));
    ASSERT_GT(stars.size(), 500u);
    // ERFA's place (degrees) at a Julian year, from a place in degrees and motions in mas/yr along
    // the parallel and in Dec, parallax in mas, radial velocity in km/s.
    const auto erfa = [](double raDeg, double decDeg, double pmRAStar, double pmDec, double parallax,
                         double rv, double year, double& ra, double& dec) {
        double pmr = 0, pmd = 0, px = 0, rvOut = 0;
        const double jd = 2451545.0 + (year - 2000.0) * 365.25;
        const int status =
            eraStarpm(raDeg * kDeg, decDeg * kDeg, pmRAStar / 1000 * kArcsec / std::cos(decDeg * kDeg),
                      pmDec / 1000 * kArcsec, parallax / 1000, rv, 2451545.0, 0.0, jd, 0.0, &ra, &dec, &pmr,
                      &pmd, &px, &rvOut);
        ra /= kDeg;
        dec /= kDeg;
        return status;
    };
    int compared = 0;
    double worstModel = 0;
    std::vector<double> worst;
    std::vector<std::string> outliers;
    for (const NamedStar& s : stars) {
        const int k = NearestRecord(s.ra, s.dec, 5.0);
        if (k < 0 || std::fabs(Records()[static_cast<size_t>(k)].Magnitude / 100.0 - s.v) > 1.0) continue;
        const Tycho2Record& r = Records()[static_cast<size_t>(k)];
        const double raJ2000 = r.RA / 3600000.0, decJ2000 = r.Dec / 3600000.0;
        ++compared;
        double largest = 0;
        for (double year : {1000.0, 3000.0}) {
            double ra = 0, dec = 0, ourRA = 0, ourDec = 0;
            ASSERT_LE(erfa(s.ra, s.dec, s.pmRA, s.pmDec, s.parallax, s.rv, year, ra, dec), 1) << s.name;
            Tycho2PlaceAt(r, year - 2000.0, ourRA, ourDec);
            ourRA /= kDeg;
            ourDec /= kDeg;
            largest = std::max(largest, Separation(ra, dec, ourRA, ourDec));
            ASSERT_LE(erfa(raJ2000, decJ2000, r.PmRA * std::cos(decJ2000 * kDeg), r.PmDec,
                           r.Parallax > 0 ? r.Parallax : 0.0, 0.0, year, ra, dec),
                      1);
            worstModel = std::max(worstModel, Separation(ra, dec, ourRA, ourDec));
        }
        worst.push_back(largest);
        if (largest > 10.0)
            outliers.push_back(s.name + " " + std::to_string(static_cast<int>(largest)) + "\"");
    }
    std::cout << "Named stars of sefstars.txt at 1000 and 3000: " << compared << " stars; median "
              << Percentile(worst, 0.5) << "\", 80th percentile " << Percentile(worst, 0.8)
              << "\", 95th percentile " << Percentile(worst, 0.95) << "\"; the motion model alone within "
              << worstModel << "\"; " << outliers.size() << " beyond 10\":\n";
    PrintList(outliers);
    EXPECT_GT(compared, 1000);
    EXPECT_LT(Percentile(worst, 0.5), 1.0);
    EXPECT_LT(Percentile(worst, 0.8), 4.0);
    EXPECT_LT(worstModel, 0.05);
}

// The named stars of the Swiss Ephemeris list at J2000, a source the files are not made from: a
// record of the star's V (within 1 mag) stands within 1" of its place for all but a few doubles
// whose sources place the pair otherwise (alpha Cen, xi Cep, zeta Cnc; listed) and the list's
// slip (its "Ensis", eta Ori, 18 minutes of RA from the star). The stars that the catalogue gave at
// places of the Hipparcos mission's years once stood up to 44" away (61 Cyg A, 40 Eri 34", tau
// Ceti 16", gamma Ser 11", eta Cas 10"): 73 stars without a record of their V within 1".
TEST_F(ReferenceCheck, NamedStarsStandAtTheirJ2000Places) {
    const std::vector<NamedStar> stars = ReadNamedStars(ReferencePath("sefstars.txt"));
    ASSERT_GT(stars.size(), 1000u);
    std::vector<std::string> away;
    for (const NamedStar& s : stars) {
        // Clusters and the supernova the list names as stars.
        const std::string designation = s.name.substr(s.name.find('(') + 1);
        if (designation.rfind("NGC", 0) == 0 || designation.rfind("SN", 0) == 0 ||
            (designation[0] == 'M' && std::isdigit(static_cast<unsigned char>(designation[1]))))
            continue;
        const int k = NearestRecord(s.ra, s.dec, 1.0);
        if (k >= 0 && std::fabs(Records()[static_cast<size_t>(k)].Magnitude / 100.0 - s.v) <= 1.0) continue;
        const int near = NearestRecord(s.ra, s.dec, 60.0);
        std::ostringstream entry;
        entry << s.name << " V " << s.v;
        if (near >= 0) {
            const Tycho2Record& r = Records()[static_cast<size_t>(near)];
            entry << ": " << Separation(r.RA / 3600000.0, r.Dec / 3600000.0, s.ra, s.dec) << "\" to V "
                  << r.Magnitude / 100.0;
        }
        away.push_back(entry.str());
    }
    std::cout << "Named stars of sefstars.txt at J2000: " << stars.size() << " stars; " << away.size()
              << " without a record of their V within 1\":\n";
    PrintList(away);
    EXPECT_LE(away.size(), 8u);
}

// The V magnitudes of the Bright Star Catalogue (xplanet's copy, 0.01 mag) against the catalogue's
// (d3-celestial's V for Hipparcos stars): photometry of different dates and systems, so the
// variables lead the list of the largest differences.
TEST_F(ReferenceCheck, BrightStarMagnitudesMatchTheBrightStarCatalogue) {
    std::vector<double> differences;
    std::vector<std::pair<double, std::string>> largest;
    int missing = 0;
    for (const BrightStar& b : ReadBrightStars(ReferencePath("BSC"))) {
        const int hr = b.hr;
        const Tycho2Id id = FindTychoByHr(hr);
        const int k = RecordOf(id);
        if (k < 0) {
            ++missing;
            continue;
        }
        const Tycho2Record& r = Records()[static_cast<size_t>(k)];
        const double d = r.Magnitude / 100.0 - b.v;
        differences.push_back(std::fabs(d));
        char text[64];
        std::snprintf(text, sizeof text, "HR %d%s %+.2f", hr, r.Flags & Tycho2FlagGcvs ? " (variable)" : "",
                      d);
        largest.emplace_back(std::fabs(d), text);
    }
    std::sort(largest.rbegin(), largest.rend());
    const double median = Percentile(differences, 0.5), p95 = Percentile(differences, 0.95);
    std::vector<std::string> beyond;
    for (const auto& [size, text] : largest)
        if (size > 0.5) beyond.push_back(text);
    std::cout << "V against the Bright Star Catalogue: " << differences.size() << " stars, median |dV| "
              << median << ", 95th percentile " << p95 << "; " << missing << " HR numbers without a star; "
              << beyond.size() << " beyond 0.5 mag:\n";
    PrintList(beyond);
    EXPECT_GT(differences.size(), 9000u);
    EXPECT_LE(median, 0.02);
    EXPECT_LE(p95, 0.15);
}

// Every star of the Bright Star Catalogue (xplanet's copy holds its 9,096 stars, not the 14
// withdrawn entries: novae, clusters and a galaxy) is found by its HR number as a user types it,
// within 3' of the catalogue's J2000 place: the HR stars without a HIP star of their own (eta Car)
// and the components that Hipparcos measured as one (beta Mon B and C) among them.
TEST_F(ReferenceCheck, EveryBrightStarIsFoundByItsHrNumber) {
    const std::vector<BrightStar> catalogue = ReadBrightStars(ReferencePath("BSC"));
    ASSERT_EQ(catalogue.size(), 9096u);
    std::vector<std::string> notFound, elsewhere;
    for (const BrightStar& b : catalogue) {
        const std::string text = "HR " + std::to_string(b.hr);
        const int k = RecordOf(CStarCatalog::ParseStarDesignation(text));
        if (k < 0) {
            notFound.push_back(text + " (" + b.name + ")");
            continue;
        }
        const Tycho2Record& r = Records()[static_cast<size_t>(k)];
        const double arcsec = Separation(r.RA / 3600000.0, r.Dec / 3600000.0, b.ra, b.dec);
        if (arcsec > 180) elsewhere.push_back(text + " " + std::to_string(static_cast<int>(arcsec)) + "\"");
    }
    std::cout << "HR numbers of the Bright Star Catalogue found: " << catalogue.size() - notFound.size()
              << " of " << catalogue.size() << "; not found:\n";
    PrintList(notFound);
    std::cout << "found more than 3' from the catalogue's place:\n";
    PrintList(elsewhere);
    EXPECT_TRUE(notFound.empty());
    EXPECT_TRUE(elsewhere.empty());
}

// The names people type for a double or multiple star: the Bayer letter without the superscript
// that tells the components apart finds component 1, the star other planetariums give for it (the
// brighter component where the catalogue has no component 1), within 3' of the Bright Star
// Catalogue's place of that component, and the same star as its full designation. The HR numbers
// are the catalogue's (Hoffleit and Warren 1991).
TEST_F(ReferenceCheck, BayerLettersWithoutTheirSuperscriptFindComponentOne) {
    std::map<int, BrightStar> byHr;
    for (const BrightStar& b : ReadBrightStars(ReferencePath("BSC")))
        byHr[b.hr] = b;
    const struct Case {
        const char* typed;
        int hr;
        const char* full;  // the designation with its superscript, "" when the star has none
    } cases[] = {
        {"alpha Cen", 5459, "alpha1 Cen"},  // Rigil Kentaurus, not alpha2 (1.33)
        {"alp Centauri", 5459, "alpha1 Cen"},
        {"beta Cyg", 7417, "beta1 Cyg"},    // Albireo A
        {"gamma And", 603, "gamma1 And"},   // Almach
        {"alpha Cap", 7747, "alpha1 Cap"},  // component 1, though alpha2 (3.57) is brighter
        {"alpha Lib", 5530, "alpha1 Lib"},
        {"beta Sco", 5984, "beta1 Sco"},
        {"theta Tau", 1411, "theta1 Tau"},
        {"zeta Ret", 1006, "zeta1 Ret"},
        {"pi Ori", 1570, "pi1 Ori"},  // not the brightest, pi3
        {"delta Lyr", 7131, "delta1 Lyr"},
        {"nu Dra", 6554, "nu1 Dra"},
        {"omicron CMa", 2580, "omicron1 CMa"},
        {"eta Car", 4210, ""},  // a star of the Bright Star Catalogue alone
        {"HD 93308", 4210, ""},
        {"gamma Vel", 3207, ""},  // the catalogue labels gamma2 Vel "gamma Vel" itself
        {"gamma1 Vel", 3206, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        const Tycho2Id id = CStarCatalog::ParseStarDesignation(c.typed);
        const int k = RecordOf(id);
        if (k < 0) {
            ADD_FAILURE() << "not found";
            continue;
        }
        const BrightStar& b = byHr.at(c.hr);
        const Tycho2Record& r = Records()[static_cast<size_t>(k)];
        EXPECT_LT(Separation(r.RA / 3600000.0, r.Dec / 3600000.0, b.ra, b.dec), 180.0);
        EXPECT_EQ(LookupHrNumber(k), c.hr);
        if (*c.full) {
            EXPECT_EQ(CStarCatalog::ParseStarDesignation(c.full), id);
        }
    }
}

// The Bayer and Flamsteed names of a Bright Star record, as its 10-character name field gives
// them (Hoffleit and Warren 1991): the Flamsteed number in columns 1-3, the Greek letter's
// abbreviation in 4-6 and its superscript in 7, the constellation in 8-10 (" 41The1Ori": "41 Ori"
// and "theta1 Ori"); written as a user types them.
std::vector<std::string> BrightStarNames(const std::string& field) {
    static const std::pair<const char*, const char*> kLetters[] = {
        {"Alp", "alpha"},  {"Bet", "beta"}, {"Gam", "gamma"}, {"Del", "delta"}, {"Eps", "epsilon"},
        {"Zet", "zeta"},   {"Eta", "eta"},  {"The", "theta"}, {"Iot", "iota"},  {"Kap", "kappa"},
        {"Lam", "lambda"}, {"Mu", "mu"},    {"Nu", "nu"},     {"Xi", "xi"},     {"Omi", "omicron"},
        {"Pi", "pi"},      {"Rho", "rho"},  {"Sig", "sigma"}, {"Tau", "tau"},   {"Ups", "upsilon"},
        {"Phi", "phi"},    {"Chi", "chi"},  {"Psi", "psi"},   {"Ome", "omega"}};
    const auto trimmed = [](std::string text) {
        text.erase(0, text.find_first_not_of(' '));
        text.erase(text.find_last_not_of(' ') + 1);
        return text;
    };
    const std::string name = (field + "          ").substr(0, 10);
    const std::string number = trimmed(name.substr(0, 3)), letter = trimmed(name.substr(3, 3)),
                      constellation = trimmed(name.substr(7, 3));
    std::vector<std::string> names;
    if (constellation.empty()) return names;
    if (!number.empty() && std::all_of(number.begin(), number.end(), ::isdigit))
        names.push_back(number + " " + constellation);
    for (const auto& [abbreviation, spelt] : kLetters)
        if (letter == abbreviation)
            names.push_back(spelt +
                            (std::isdigit(static_cast<unsigned char>(name[6])) ? name.substr(6, 1) : "") +
                            " " + constellation);
    return names;
}

// Every Bayer and Flamsteed name of the Bright Star Catalogue (3,999 in xplanet's copy), typed as
// a user types it, finds a star at the catalogue's place: the components of a double, whose
// records share their name ("61 Cyg", the four stars of "theta1 Ori"), and the stars that other
// lists name differently ("11 Sgr", "gamma2 Vel") among them. A name that several records share
// finds one of their stars. The catalogue's places of close pairs are those of their combined
// light (xi Sco 7"): a star counts as at the place within 10" (and the allowance for its motion).
TEST_F(ReferenceCheck, EveryBayerAndFlamsteedNameOfTheBrightStarCatalogueFindsItsStar) {
    std::map<std::string, std::vector<BrightStar>> holders;
    for (const BrightStar& b : ReadBrightStars(ReferencePath("BSC")))
        for (const std::string& name : BrightStarNames(b.name))
            holders[name].push_back(b);
    ASSERT_EQ(holders.size(), 3999u);
    std::vector<std::string> notFound, elsewhere;
    for (const auto& [name, records] : holders) {
        const int k = RecordOf(CStarCatalog::ParseStarDesignation(name));
        if (k < 0) {
            notFound.push_back(name);
            continue;
        }
        const Tycho2Record& r = Records()[static_cast<size_t>(k)];
        double nearest = 1e9;
        for (const BrightStar& b : records)
            nearest = std::min(nearest, Separation(r.RA / 3600000.0, r.Dec / 3600000.0, b.ra, b.dec));
        if (nearest > PlaceAllowance(r, 10.0))
            elsewhere.push_back(name + " " + std::to_string(static_cast<int>(nearest)) + "\"");
    }
    std::cout << "Bayer and Flamsteed names of the Bright Star Catalogue that find their star: "
              << holders.size() - notFound.size() - elsewhere.size() << " of " << holders.size()
              << "; not found: " << notFound.size() << "\n";
    PrintList(notFound);
    std::cout << "found away from the catalogue's place: " << elsewhere.size() << "\n";
    PrintList(elsewhere);
    EXPECT_TRUE(notFound.empty());
    EXPECT_TRUE(elsewhere.empty());
}

// The star a shared or often-missed name finds, by the catalogue's HR number (Hoffleit and Warren
// 1991), within 5" of the catalogue's place (kappa1 CrA 3.8"; and the allowance for its motion):
// the brightest of the records that share a name (the catalogue's V), the star itself where the
// cross-identifications put the HR number on a companion (14 Aur C) or on the other star of a pair
// (kappa1 and kappa2 CrA).
TEST_F(ReferenceCheck, NamesOfDoublesFindTheStarPeopleMean) {
    std::map<int, BrightStar> byHr;
    for (const BrightStar& b : ReadBrightStars(ReferencePath("BSC")))
        byHr[b.hr] = b;
    const struct Case {
        const char* typed;
        int hr;
    } cases[] = {
        // theta1 Ori C, the Trapezium's brightest, three ways.
        {"theta1 Ori", 1895}, {"41 Ori", 1895},     {"theta Ori", 1895},  {"61 Cyg", 8085},
        {"6 Cyg", 7417},      {"beta2 Cyg", 7418},  {"zeta Psc", 361},    {"86 Psc", 361},
        {"iota Cnc", 3475},   {"48 Cnc", 3475},     {"alpha2 Cru", 4731}, {"gamma2 Vel", 3207},
        {"gamma2 And", 604},  {"11 Sgr", 6801},     {"3 Sgr", 6616},      {"14 Aur", 1706},
        {"kappa1 CrA", 6952}, {"kappa2 CrA", 6953}, {"16 Lyn", 2585},     {"psi10 Aur", 2585},
        {"48 Ari", 888},      {"epsilon Ari", 888},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        const int k = RecordOf(CStarCatalog::ParseStarDesignation(c.typed));
        if (k < 0) {
            ADD_FAILURE() << "not found";
            continue;
        }
        const BrightStar& b = byHr.at(c.hr);
        const Tycho2Record& r = Records()[static_cast<size_t>(k)];
        EXPECT_LT(Separation(r.RA / 3600000.0, r.Dec / 3600000.0, b.ra, b.dec), PlaceAllowance(r, 5.0));
        EXPECT_EQ(LookupHrNumber(k), c.hr);
    }
}

// The stars per 0.5-magnitude bin of the merged source table, as the decoders wrote it, are what
// Tycho2.dat holds: no star was lost or doubled on the way through the writer.
TEST_F(ReferenceCheck, StarsPerMagnitudeBinMatchTheMergedSourceTable) {
    std::ifstream in(ReferencePath("magnitude-bins.txt"));
    std::map<int, int64_t> expected, actual;
    std::string line;
    while (std::getline(in, line)) {
        if (line.empty() || line[0] == '#') continue;
        std::istringstream fields(line);
        int edge = 0;
        int64_t count = 0;
        fields >> edge >> count;
        expected[edge] = count;
    }
    ASSERT_GT(expected.size(), 20u);
    for (const Tycho2Record& r : Records())
        ++actual[static_cast<int>(std::floor((r.Magnitude + 500) / 50.0)) * 50 - 500];
    EXPECT_EQ(actual, expected);
    // The faint end is Tycho-2's: VT stars (magnitude kind 1) from 10.5 on.
    int64_t vt = 0;
    for (const Tycho2Record& r : Records())
        vt += r.MagnitudeKind() == 1;
    EXPECT_EQ(vt, 1287839);
}

}  // namespace
