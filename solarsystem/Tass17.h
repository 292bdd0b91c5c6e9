// TASS 1.7 (Vienne and Duriez 1995, A&A 297, 588): the eight main satellites of Saturn, Mimas,
// Enceladus, Tethys, Dione, Rhea, Titan, Hyperion and Iapetus (satellites 1..8 of the theory,
// indices 0..7 here).
//
// The series are read from the text file "Data\tass17.dat", the authors' series file with E
// exponents; numbers are separated by white space and read in the C locale:
//   1. g and M: the gravitational parameter of Saturn is g^2 / M (AU^3/day^2);
//   2. inclination and node of the theory's reference plane on the ecliptic J2000 (degrees);
//   3. nine inverse masses, 4. nine mean motions (rad/day); the first eight of each are used;
//   5. series blocks: header "satellite variable" (variable 1 p, the relative correction of the
//      mean motion, cosine terms; 2 lambda, the mean longitude, sine terms; 3 z = k + i h, the
//      eccentricity vector; 4 zeta = q + i p, the inclination vector), for variable 2 followed by
//      an unused integer, lambda's constant (rad) and rate (rad/year); then term lines "flag
//      amplitude phase frequency m1..m8" (frequency in rad/year, eight integer multipliers of the
//      long-period arguments). In a lambda series a flag of 9998 ends the long-period terms (a
//      series without it is long-period throughout); in the other series the distribution carries
//      9998 lines too, which are no terms. 9999 ends a series (its line carries dummy fields); a
//      flag of 10000 or more ends the reading of series. A header for satellite 7 ends the blocks;
//   6. Hyperion (satellite 7), which has a theory of its own: epoch (JD), lambda rate (rad/day),
//      then four counted series of "amplitude phase frequency" lines (frequency in rad/day): the
//      count and the constant of p, its lines; the count and the constant of lambda, its lines;
//      the count of z's lines, its lines; the count of zeta's lines, its lines.
// Each series has a fixed room (Mimas 8, 35, 38, 32 terms for variables 1..4; Enceladus 3, 12,
// 13, 5; Tethys 4, 40, 23, 34; Dione 10, 19, 21, 9; Rhea 11, 27, 21, 9; Titan 7, 36, 35, 22;
// Iapetus 100, 241, 184, 80; Hyperion 120, 240, 200, 65); a file holding more terms than that
// anywhere is refused whole, as is a file that is cut short or holds what is not a number.
//
// Positions: Saturnicentric, mean ecliptic and equinox of J2000, AU (velocities AU per Julian
// year), at a Julian date of dynamical time.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

constexpr int kTassSatellites = 8;
constexpr int kTassHyperion = 6;  // index of Hyperion among the eight

// The osculating elements of one satellite at an instant: p (relative correction of the mean
// motion), lambda (mean longitude, rad), k and h (eccentricity vector), q and pp (inclination
// vector: sin(i/2) cos(node), sin(i/2) sin(node)).
struct TassElements {
    double p = 0, lambda = 0, k = 0, h = 0, q = 0, pp = 0;
};

class CTass17Theory {
public:
    enum class LoadResult { Loaded, Refused };

    // Reads the series from the file's text. Refused leaves the theory empty (Loaded() false).
    // Series that end at a flag of 10000 or more keep what was read; the satellites whose series
    // were not all read (and Hyperion, whose block is then not reached) have no positions.
    LoadResult Load(const std::string& text);
    bool Loaded() const { return m_Loaded; }
    // Whether the file gave this satellite (0..7) all its series.
    bool Available(int sat) const;

    // How many terms the file gave a series of satellite 0..7 but Hyperion, variable 1..4; and
    // how many of lambda's terms are long-period ones.
    int TermCount(int sat, int variable) const;
    int LongPeriodCount(int sat) const;
    int HyperionTermCount(int variable) const;

    // The long-period arguments of the seven satellites but Hyperion (whose entry is 0), rad.
    void LongPeriod(double jd, double lp[kTassSatellites]) const;
    // Elements of satellite 0..7 but Hyperion, with the long-period arguments of the instant.
    void Elements(double jd, int sat, TassElements& elements, const double lp[kTassSatellites]) const;
    void HyperionElements(double jd, TassElements& elements) const;
    // Position (AU) and velocity (AU/year) from the elements of satellite 0..7. The eccentric
    // longitude is found by Newton's method, at most 50 rounds.
    void Position(const TassElements& elements, int sat, double position[3], double velocity[3]) const;
    // All eight; a satellite the file did not give comes out NaN. False when nothing is loaded.
    bool AllPositions(double jd, double position[kTassSatellites][3],
                      double velocity[kTassSatellites][3]) const;

private:
    struct Term {
        double amplitude = 0, phase = 0, frequency = 0;
        int8_t multipliers[kTassSatellites] = {};
    };
    struct PlainTerm {
        double amplitude = 0, phase = 0, frequency = 0;
    };
    bool Parse(const std::string& text);
    void Clear();

    bool m_Loaded = false;
    double m_Mu = 0;                       // AU^3 / year^2
    double m_Inclination = 0, m_Node = 0;  // reference plane, rad
    double m_Mass[kTassSatellites] = {};
    double m_MeanMotion[kTassSatellites] = {};  // rad/year
    double m_LambdaConstant[kTassSatellites] = {}, m_LambdaRate[kTassSatellites] = {};
    std::vector<Term> m_Series[kTassSatellites][4];
    int m_LongPeriod[kTassSatellites] = {};
    bool m_Available[kTassSatellites] = {};
    // Hyperion: epoch (JD), constants of p and lambda, lambda rate (rad/day), four series.
    double m_HyperionEpoch = 0, m_HyperionP = 0, m_HyperionLambda = 0, m_HyperionRate = 0;
    std::vector<PlainTerm> m_Hyperion[4];
};

// ---- The theory of the process: "Data\tass17.dat", looked for and read once per run ----
// The first call reads the file; every call after that returns the outcome of that reading, so a
// missing or refused file is not looked for again. Null when there are no series.
const CTass17Theory* InitTass17();
// Lets the tables go (program exit); the next InitTass17 reads the file again.
void FreeTass17();
// Positions of the eight satellites at jd (TT) from the process's theory; false when there is
// none.
bool TassAllPositions(double jd, double position[kTassSatellites][3], double velocity[kTassSatellites][3]);
