#include "Tass17.h"

#include <charconv>
#include <cmath>
#include <limits>
#include <memory>

#include "BinaryReader.h"
#include "SatelliteOrbit.h"
#include "Utility.h"

namespace {

constexpr double kDaysPerYear = 365.25;
constexpr double kDegToRad = M_PI / 180.0;
// t of the seven main satellites: Julian years from 1980 January 1.5.
constexpr double kEpoch = 2444240.0;
constexpr int kMaxTerms = 250;
constexpr int kCapacity[kTassSatellites][4] = {{8, 35, 38, 32}, {3, 12, 13, 5},     {4, 40, 23, 34},
                                               {10, 19, 21, 9}, {11, 27, 21, 9},    {7, 36, 35, 22},
                                               {0, 0, 0, 0},    {100, 241, 184, 80}};
constexpr int kHyperionCapacity[4] = {120, 240, 200, 65};
constexpr int kEndLongPeriod = 9998, kEndSeries = 9999, kEndReading = 10000;

// White-space separated numbers of the file, read in the C locale whatever the program's.
class CTokens {
public:
    explicit CTokens(const std::string& text) : m_Pos(text.data()), m_End(text.data() + text.size()) {}
    bool Double(double& value) {
        Skip();
        const auto result = std::from_chars(m_Pos, m_End, value);
        if (result.ec != std::errc() || !std::isfinite(value) || !AtSeparator(result.ptr)) return false;
        m_Pos = result.ptr;
        return true;
    }
    bool Int(int& value) {
        Skip();
        const char* first = m_Pos;
        if (first != m_End && *first == '+') ++first;
        const auto result = std::from_chars(first, m_End, value);
        if (result.ec != std::errc() || !AtSeparator(result.ptr)) return false;
        m_Pos = result.ptr;
        return true;
    }

private:
    static bool IsSpace(char c) {
        return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f' || c == '\v';
    }
    void Skip() {
        while (m_Pos != m_End && IsSpace(*m_Pos))
            ++m_Pos;
    }
    bool AtSeparator(const char* p) const { return p == m_End || IsSpace(*p); }
    const char* m_Pos;
    const char* m_End;
};

}  // namespace

// ---- Reading ----

void CTass17Theory::Clear() {
    *this = CTass17Theory();
}

CTass17Theory::LoadResult CTass17Theory::Load(const std::string& text) {
    Clear();
    if (!Parse(text)) {
        Clear();
        return LoadResult::Refused;
    }
    m_Loaded = true;
    return LoadResult::Loaded;
}

bool CTass17Theory::Parse(const std::string& text) {
    CTokens in(text);
    double g, M;
    if (!in.Double(g) || !in.Double(M) || M == 0) return false;
    m_Mu = g * g * kDaysPerYear * kDaysPerYear / M;
    double inclination, node;
    if (!in.Double(inclination) || !in.Double(node)) return false;
    m_Inclination = inclination * kDegToRad;
    m_Node = node * kDegToRad;
    for (int i = 0; i < 9; ++i) {
        double inverse;
        if (!in.Double(inverse) || inverse == 0) return false;
        if (i < kTassSatellites) m_Mass[i] = 1.0 / inverse;
    }
    for (int i = 0; i < 9; ++i) {
        double motion;
        if (!in.Double(motion)) return false;
        if (i < kTassSatellites) m_MeanMotion[i] = motion * kDaysPerYear;
    }

    // Series blocks, until the header of Hyperion or a flag that ends the reading.
    int seriesRead[kTassSatellites] = {};
    bool hyperionHeader = false;
    while (true) {
        int sat, variable;
        if (!in.Int(sat) || !in.Int(variable)) return false;
        if (sat == kTassHyperion + 1) {
            hyperionHeader = true;
            break;
        }
        if (sat < 1 || sat > kTassSatellites || variable < 1 || variable > 4) return false;
        const int s = sat - 1, v = variable - 1;
        std::vector<Term>& series = m_Series[s][v];
        series.clear();
        if (variable == 2) {
            int unused;
            if (!in.Int(unused) || !in.Double(m_LambdaConstant[s]) || !in.Double(m_LambdaRate[s]))
                return false;
        }
        const int room = std::min(kCapacity[s][v], kMaxTerms);
        int longPeriod = -1;
        bool endReading = false;
        while (true) {
            int flag;
            Term term;
            if (!in.Int(flag) || !in.Double(term.amplitude) || !in.Double(term.phase) ||
                !in.Double(term.frequency))
                return false;
            for (int8_t& m : term.multipliers) {
                int multiplier;
                if (!in.Int(multiplier) || multiplier < -128 || multiplier > 127) return false;
                m = static_cast<int8_t>(multiplier);
            }
            if (flag == kEndLongPeriod) {
                // In a lambda series the terms so far are the long-period ones; elsewhere the
                // line is no term.
                if (variable == 2 && longPeriod < 0) longPeriod = static_cast<int>(series.size());
                continue;
            }
            if (flag == kEndSeries) break;
            if (flag >= kEndReading) {
                endReading = true;
                break;
            }
            if (static_cast<int>(series.size()) >= room) return false;
            series.push_back(term);
        }
        if (endReading) break;
        if (variable == 2) m_LongPeriod[s] = longPeriod < 0 ? static_cast<int>(series.size()) : longPeriod;
        seriesRead[s] |= 1 << v;
    }
    for (int s = 0; s < kTassSatellites; ++s)
        m_Available[s] = s != kTassHyperion && seriesRead[s] == 0xF;
    if (!hyperionHeader) return true;

    // Hyperion's block.
    if (!in.Double(m_HyperionEpoch) || !in.Double(m_HyperionRate)) return false;
    for (int v = 0; v < 4; ++v) {
        int count;
        if (!in.Int(count) || count < 0 || count > kHyperionCapacity[v]) return false;
        if (v == 0 && !in.Double(m_HyperionP)) return false;
        if (v == 1 && !in.Double(m_HyperionLambda)) return false;
        m_Hyperion[v].resize(static_cast<size_t>(count));
        for (PlainTerm& term : m_Hyperion[v])
            if (!in.Double(term.amplitude) || !in.Double(term.phase) || !in.Double(term.frequency))
                return false;
    }
    m_Available[kTassHyperion] = true;
    return true;
}

bool CTass17Theory::Available(int sat) const {
    return m_Loaded && sat >= 0 && sat < kTassSatellites && m_Available[sat];
}

int CTass17Theory::TermCount(int sat, int variable) const {
    if (sat < 0 || sat >= kTassSatellites || variable < 1 || variable > 4) return 0;
    return static_cast<int>(m_Series[sat][variable - 1].size());
}

int CTass17Theory::LongPeriodCount(int sat) const {
    return sat >= 0 && sat < kTassSatellites ? m_LongPeriod[sat] : 0;
}

int CTass17Theory::HyperionTermCount(int variable) const {
    return variable >= 1 && variable <= 4 ? static_cast<int>(m_Hyperion[variable - 1].size()) : 0;
}

// ---- Evaluation ----

void CTass17Theory::LongPeriod(double jd, double lp[kTassSatellites]) const {
    const double t = (jd - kEpoch) / kDaysPerYear;
    for (int s = 0; s < kTassSatellites; ++s) {
        double sum = 0;
        if (s != kTassHyperion) {
            const std::vector<Term>& lambda = m_Series[s][1];
            for (int i = 0; i < m_LongPeriod[s] && i < static_cast<int>(lambda.size()); ++i)
                sum += lambda[i].amplitude * std::sin(t * lambda[i].frequency + lambda[i].phase);
        }
        lp[s] = sum;
    }
}

void CTass17Theory::Elements(double jd, int sat, TassElements& e, const double lp[kTassSatellites]) const {
    e = TassElements{};
    if (sat < 0 || sat >= kTassSatellites || sat == kTassHyperion) return;
    const double t = (jd - kEpoch) / kDaysPerYear;
    auto argument = [&](const Term& term) {
        double a = term.phase + t * term.frequency;
        for (int j = 0; j < kTassSatellites; ++j)
            if (term.multipliers[j] != 0) a += term.multipliers[j] * lp[j];
        return a;
    };
    for (const Term& term : m_Series[sat][0])
        e.p += term.amplitude * std::cos(argument(term));
    const std::vector<Term>& lambdaSeries = m_Series[sat][1];
    double lambda = lp[sat] + m_LambdaConstant[sat] + t * m_LambdaRate[sat];
    for (size_t i = static_cast<size_t>(m_LongPeriod[sat]); i < lambdaSeries.size(); ++i)
        lambda += lambdaSeries[i].amplitude * std::sin(argument(lambdaSeries[i]));
    e.lambda = std::atan2(std::sin(lambda), std::cos(lambda));
    for (const Term& term : m_Series[sat][2]) {
        const double a = argument(term);
        e.k += term.amplitude * std::cos(a);
        e.h += term.amplitude * std::sin(a);
    }
    for (const Term& term : m_Series[sat][3]) {
        const double a = argument(term);
        e.q += term.amplitude * std::cos(a);
        e.pp += term.amplitude * std::sin(a);
    }
}

void CTass17Theory::HyperionElements(double jd, TassElements& e) const {
    e = TassElements{};
    const double d = jd - m_HyperionEpoch;
    e.p = m_HyperionP;
    for (const PlainTerm& term : m_Hyperion[0])
        e.p += term.amplitude * std::cos(d * term.frequency + term.phase);
    double lambda = m_HyperionLambda + d * m_HyperionRate;
    for (const PlainTerm& term : m_Hyperion[1])
        lambda += term.amplitude * std::sin(d * term.frequency + term.phase);
    lambda = std::fmod(lambda, 2 * M_PI);
    e.lambda = lambda < 0 ? lambda + 2 * M_PI : lambda;
    for (const PlainTerm& term : m_Hyperion[2]) {
        const double a = d * term.frequency + term.phase;
        e.k += term.amplitude * std::cos(a);
        e.h += term.amplitude * std::sin(a);
    }
    for (const PlainTerm& term : m_Hyperion[3]) {
        const double a = d * term.frequency + term.phase;
        e.q += term.amplitude * std::cos(a);
        e.pp += term.amplitude * std::sin(a);
    }
}

void CTass17Theory::Position(const TassElements& e, int sat, double position[3], double velocity[3]) const {
    const double nan = std::numeric_limits<double>::quiet_NaN();
    if (sat < 0 || sat >= kTassSatellites) {
        for (int k = 0; k < 3; ++k)
            position[k] = velocity[k] = nan;
        return;
    }
    const double n = (1 + e.p) * m_MeanMotion[sat];
    const double a = std::cbrt(m_Mu * (1 + m_Mass[sat]) / (n * n));
    const EquinoctialOrbit orbit{a, n, e.lambda, e.k, e.h, e.q, e.pp};
    double orbital[3], orbitalVelocity[3];
    EquinoctialToRectangular(orbit, EccentricLongitude(e.lambda, e.k, e.h, 50), orbital, orbitalVelocity);
    // From the reference plane (Saturn's equator) to the ecliptic J2000.
    const double cI = std::cos(m_Inclination), sI = std::sin(m_Inclination);
    const double cO = std::cos(m_Node), sO = std::sin(m_Node);
    auto rotate = [&](const double v[3], double out[3]) {
        out[0] = cO * v[0] - sO * cI * v[1] + sO * sI * v[2];
        out[1] = sO * v[0] + cO * cI * v[1] - cO * sI * v[2];
        out[2] = sI * v[1] + cI * v[2];
    };
    rotate(orbital, position);
    rotate(orbitalVelocity, velocity);
}

bool CTass17Theory::AllPositions(double jd, double position[kTassSatellites][3],
                                 double velocity[kTassSatellites][3]) const {
    const double nan = std::numeric_limits<double>::quiet_NaN();
    for (int s = 0; s < kTassSatellites; ++s)
        for (int k = 0; k < 3; ++k)
            position[s][k] = velocity[s][k] = nan;
    if (!m_Loaded || !std::isfinite(jd)) return false;
    double lp[kTassSatellites];
    LongPeriod(jd, lp);
    for (int s = 0; s < kTassSatellites; ++s) {
        if (!m_Available[s]) continue;
        TassElements e;
        if (s == kTassHyperion)
            HyperionElements(jd, e);
        else
            Elements(jd, s, e, lp);
        Position(e, s, position[s], velocity[s]);
    }
    return true;
}

// ---- The process's theory ----

namespace {
struct ProcessTheory {
    bool tried = false;
    std::unique_ptr<CTass17Theory> theory;
};
ProcessTheory& Process() {
    static ProcessTheory process;
    return process;
}
}  // namespace

const CTass17Theory* InitTass17() {
    ProcessTheory& process = Process();
    if (!process.tried) {
        process.tried = true;
        std::string path;
        std::vector<uint8_t> bytes;
        if (LocateDataFile("Data\\tass17.dat", path) && ReadWholeFile(path, bytes)) {
            auto theory = std::make_unique<CTass17Theory>();
            if (theory->Load(std::string(bytes.begin(), bytes.end())) == CTass17Theory::LoadResult::Loaded)
                process.theory = std::move(theory);
        }
    }
    return process.theory.get();
}

void FreeTass17() {
    Process() = ProcessTheory{};
}

bool TassAllPositions(double jd, double position[kTassSatellites][3], double velocity[kTassSatellites][3]) {
    const CTass17Theory* theory = InitTass17();
    if (!theory) {
        const double nan = std::numeric_limits<double>::quiet_NaN();
        for (int s = 0; s < kTassSatellites; ++s)
            for (int k = 0; k < 3; ++k)
                position[s][k] = velocity[s][k] = nan;
        return false;
    }
    return theory->AllPositions(jd, position, velocity);
}
