#include "DssPlate.h"

#include <charconv>
#include <cmath>
#include <cstring>
#include <limits>

namespace {

constexpr double kPi = 3.14159265358979323846;
constexpr double kArcsecPerRadian = 206264.80624709636;

bool Keyword(const char* card, const char* keyword) {
    // The keyword fills the first 8 columns, padded with blanks.
    char padded[8];
    std::memset(padded, ' ', sizeof padded);
    std::memcpy(padded, keyword, std::strlen(keyword));
    return std::memcmp(card, padded, 8) == 0;
}

// A number from column `offset` to the card's end: leading blanks and a '+' skipped, read in the
// C locale; 0 when there is none or it is not finite.
double CardDouble(const char* card, int offset) {
    const char* p = card + offset;
    const char* end = card + 80;
    while (p < end && *p == ' ')
        ++p;
    if (p < end && *p == '+') ++p;
    double value = 0;
    const auto [last, error] = std::from_chars(p, end, value);
    if (error != std::errc() || !std::isfinite(value)) return 0;
    return value;
}

// An integer from column `offset` (blanks, optional sign, digits; what follows is ignored),
// saturated at the int32 range; 0 when there are no digits.
int64_t CardInteger(const char* card, int offset, int end = 80) {
    const char* p = card + offset;
    const char* stop = card + end;
    while (p < stop && *p == ' ')
        ++p;
    bool negative = false;
    if (p < stop && (*p == '+' || *p == '-')) negative = *p++ == '-';
    int64_t value = 0;
    bool digits = false;
    for (; p < stop && *p >= '0' && *p <= '9'; ++p) {
        digits = true;
        if (value < (int64_t{1} << 40)) value = value * 10 + (*p - '0');
    }
    if (!digits) return 0;
    return negative ? -value : value;
}

int32_t Saturate32(int64_t v) {
    if (v > std::numeric_limits<int32_t>::max()) return std::numeric_limits<int32_t>::max();
    if (v < std::numeric_limits<int32_t>::min()) return std::numeric_limits<int32_t>::min();
    return static_cast<int32_t>(v);
}

int16_t Saturate16(int64_t v) {
    if (v > std::numeric_limits<int16_t>::max()) return std::numeric_limits<int16_t>::max();
    if (v < std::numeric_limits<int16_t>::min()) return std::numeric_limits<int16_t>::min();
    return static_cast<int16_t>(v);
}

// CONTRASn: ten integers from column 11, separated by blanks; reading stops at the first text
// that is not a number, leaving the remaining entries as they were.
void ReadContrastCard(const char* card, int16_t* entries) {
    const char* p = card + 10;
    const char* end = card + 80;
    for (int i = 0; i < 10; ++i) {
        while (p < end && (*p == ' ' || *p == '\t'))
            ++p;
        const char* start = p;
        if (p < end && (*p == '+' || *p == '-')) ++p;
        if (p >= end || *p < '0' || *p > '9') return;
        while (p < end && *p >= '0' && *p <= '9')
            ++p;
        entries[i] = Saturate16(CardInteger(start, 0, static_cast<int>(p - start)));
    }
}

// The AMD polynomial: xi (or eta, with the roles of X and Y exchanged) in arcseconds from the
// plate coordinates in millimetres, with its two partial derivatives.
struct Polynomial {
    double value, dFirst, dSecond;
};

Polynomial Amd(const double* A, double X, double Y) {
    const double r2 = X * X + Y * Y;
    Polynomial p;
    p.value = A[0] * X + A[1] * Y + A[2] + A[3] * X * X + A[4] * X * Y + A[5] * Y * Y + A[6] * r2 +
              A[7] * X * X * X + A[8] * X * X * Y + A[9] * X * Y * Y + A[10] * Y * Y * Y + A[11] * X * r2 +
              A[12] * X * r2 * r2;
    p.dFirst = A[0] + 2 * A[3] * X + A[4] * Y + 2 * A[6] * X + 3 * A[7] * X * X + 2 * A[8] * X * Y +
               A[9] * Y * Y + A[11] * (r2 + 2 * X * X) + A[12] * (r2 * r2 + 4 * X * X * r2);
    p.dSecond = A[1] + A[4] * X + 2 * A[5] * Y + 2 * A[6] * Y + A[8] * X * X + 2 * A[9] * X * Y +
                3 * A[10] * Y * Y + 2 * A[11] * X * Y + 4 * A[12] * X * Y * r2;
    return p;
}

// Plate millimetres from plate pixels, and back (PPO3 and PPO6 are the plate centre in microns).
void PixelsToMillimetres(const DssPlateSolution& plate, double x, double y, double& X, double& Y) {
    X = (plate.PPO[2] - x * plate.XPixelSize) / 1000.0;
    Y = (y * plate.YPixelSize - plate.PPO[5]) / 1000.0;
}

}  // namespace

bool ParseDssCard(const char* card, DssHeader& h) {
    DssPlateSolution& plate = h.Plate;
    if (Keyword(card, "END")) return true;
    if (Keyword(card, "BITPIX")) {
        h.Bitpix = Saturate32(CardInteger(card, 9));
    } else if (Keyword(card, "NAXIS")) {
        h.Naxis = Saturate32(CardInteger(card, 9));
    } else if (Keyword(card, "NAXIS1")) {
        h.Naxis1 = Saturate32(CardInteger(card, 9));
    } else if (Keyword(card, "NAXIS2")) {
        h.Naxis2 = Saturate32(CardInteger(card, 9));
    } else if (Keyword(card, "CNPIX1")) {
        h.CNPix1 = Saturate32(CardInteger(card, 9));
    } else if (Keyword(card, "CNPIX2")) {
        h.CNPix2 = Saturate32(CardInteger(card, 9));
    } else if (Keyword(card, "PLTRAH")) {
        plate.PlateRA += CardDouble(card, 9) * kPi / 12.0;
    } else if (Keyword(card, "PLTRAM")) {
        plate.PlateRA += CardDouble(card, 9) / 60.0 * kPi / 12.0;
    } else if (Keyword(card, "PLTRAS")) {
        plate.PlateRA += CardDouble(card, 9) / 3600.0 * kPi / 12.0;
    } else if (Keyword(card, "PLTDECSN")) {
        h.DecSign = card[11] == '-' ? -1.0 : 1.0;
    } else if (Keyword(card, "PLTDECD") || Keyword(card, "PLTDECM") || Keyword(card, "PLTDECS")) {
        if (h.DecSign == 0) h.DecSign = 1.0;
        const double unit = card[6] == 'D' ? 1.0 : card[6] == 'M' ? 60.0 : 3600.0;
        plate.PlateDec += h.DecSign * CardDouble(card, 9) / unit * kPi / 180.0;
    } else if (Keyword(card, "PLTSCALE")) {
        plate.PlateScale = CardDouble(card, 9);
    } else if (Keyword(card, "XPIXELSZ")) {
        plate.XPixelSize = CardDouble(card, 9);
    } else if (Keyword(card, "YPIXELSZ")) {
        plate.YPixelSize = CardDouble(card, 9);
    } else if (std::memcmp(card, "PPO", 3) == 0) {
        const int64_t n = CardInteger(card, 3, 8);
        if (n >= 1 && n <= 6) plate.PPO[n - 1] = CardDouble(card, 9);
    } else if (std::memcmp(card, "AMDX", 4) == 0 || std::memcmp(card, "AMDY", 4) == 0) {
        const int64_t n = CardInteger(card, 4, 8);
        if (n >= 1 && n <= 20) (card[3] == 'X' ? plate.AMDX : plate.AMDY)[n - 1] = CardDouble(card, 9);
    } else if (Keyword(card, "DATAMIN")) {
        h.DataMin = Saturate32(CardInteger(card, 9));
    } else if (Keyword(card, "DATAMAX")) {
        h.DataMax = Saturate32(CardInteger(card, 9));
    } else if (std::memcmp(card, "CONTRAS", 7) == 0) {
        const int n = card[7] - '0';
        if (n >= 0 && n <= 9) {
            ReadContrastCard(card, h.Contrast + n * 10);
            h.HasContrast = true;
        }
    } else if (std::memcmp(card, "CORN", 4) == 0 && (card[5] == 'R' || card[5] == 'D')) {
        const int n = card[4] - '0';
        if (n >= 1 && n <= 4) {
            const double radians = CardDouble(card, 9) * kPi / 180.0;
            (card[5] == 'R' ? h.CornerRA : h.CornerDec)[n - 1] = radians;
            h.HasCorners = true;
        }
    }
    return false;
}

void DssPlateToSky(const DssPlateSolution& plate, double x, double y, double& ra, double& dec) {
    double X = 0, Y = 0;
    PixelsToMillimetres(plate, x, y, X, Y);
    const double xi = Amd(plate.AMDX, X, Y).value / kArcsecPerRadian;
    const double eta = Amd(plate.AMDY, Y, X).value / kArcsecPerRadian;
    const double a0 = plate.PlateRA, d0 = plate.PlateDec;
    const double t = 1.0 - eta * std::tan(d0);
    ra = std::atan2(xi / std::cos(d0), t) + a0;
    if (ra < 0) ra += 2 * kPi;
    if (ra >= 2 * kPi) ra -= 2 * kPi;
    dec = std::atan(std::cos(ra - a0) / (t / (eta + std::tan(d0))));
}

bool DssSkyToPlate(const DssPlateSolution& plate, double ra, double dec, double& x, double& y) {
    if (!std::isfinite(ra) || !std::isfinite(dec) || plate.XPixelSize == 0 || plate.YPixelSize == 0)
        return false;
    // Standard coordinates about the plate centre (the gnomonic projection the model inverts).
    const double a0 = plate.PlateRA, d0 = plate.PlateDec;
    const double cosD = std::cos(dec), sinD = std::sin(dec), cosD0 = std::cos(d0), sinD0 = std::sin(d0);
    const double cosDA = std::cos(ra - a0);
    const double denominator = sinD * sinD0 + cosD * cosD0 * cosDA;
    if (denominator <= 1e-6) return false;
    const double xi = cosD * std::sin(ra - a0) / denominator * kArcsecPerRadian;
    const double eta = (sinD * cosD0 - cosD * sinD0 * cosDA) / denominator * kArcsecPerRadian;

    // Newton's method on the polynomial, from the solution of its linear part.
    const double* A = plate.AMDX;
    const double* B = plate.AMDY;
    double det = A[0] * B[0] - A[1] * B[1];
    if (std::fabs(det) < 1e-12) return false;
    double X = ((xi - A[2]) * B[0] - A[1] * (eta - B[2])) / det;
    double Y = (A[0] * (eta - B[2]) - (xi - A[2]) * B[1]) / det;
    bool settled = false;
    for (int i = 0; i < 50 && !settled; ++i) {
        const Polynomial f = Amd(A, X, Y);
        const Polynomial g = Amd(B, Y, X);  // dFirst: by Y, dSecond: by X
        const double fx = f.dFirst, fy = f.dSecond, gx = g.dSecond, gy = g.dFirst;
        det = fx * gy - fy * gx;
        if (!std::isfinite(det) || std::fabs(det) < 1e-12) return false;
        const double rf = f.value - xi, rg = g.value - eta;
        const double dX = (rf * gy - fy * rg) / det;
        const double dY = (fx * rg - rf * gx) / det;
        X -= dX;
        Y -= dY;
        if (!std::isfinite(X) || !std::isfinite(Y)) return false;
        settled = std::fabs(dX) < 1e-9 && std::fabs(dY) < 1e-9;
    }
    if (!settled) return false;
    x = (plate.PPO[2] - X * 1000.0) / plate.XPixelSize;
    y = (Y * 1000.0 + plate.PPO[5]) / plate.YPixelSize;
    return std::isfinite(x) && std::isfinite(y);
}
