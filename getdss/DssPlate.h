// The header cards of a Digitized Sky Survey plate or plate extract, and the survey's plate model.
//
// A DSS FITS header carries the plate centre (PLTRAH/M/S, PLTDECSN, PLTDECD/M/S), the plate scale
// (PLTSCALE, arcseconds per millimetre), the pixel size (XPIXELSZ, YPIXELSZ, microns), the plate
// orientation (PPO1..6) and the astrometric solution (AMDX1..20, AMDY1..20); an extract also
// says where it was cut from the plate (CNPIX1, CNPIX2, plate pixels). Plate pixel coordinates
// (x, y) run over the whole plate: the FITS pixel p (1-based) of an extract is centred on plate
// coordinate CNPIX + p - 0.5.
//
// The plate model is the published one of the survey's header documentation (the AMD polynomial
// in millimetres from the plate centre, then the inverse gnomonic projection about the plate
// centre). Both the background-image reader and the extraction plugin use these routines.
#pragma once

#include <cstdint>

struct DssPlateSolution {
    double PlateRA = 0, PlateDec = 0;       // plate centre, J2000, radians
    double PlateScale = 0;                  // arcseconds per millimetre
    double XPixelSize = 0, YPixelSize = 0;  // microns
    double PPO[6] = {};                     // PPO1..PPO6
    double AMDX[20] = {}, AMDY[20] = {};    // AMDX1..20, AMDY1..20
};

// The cards a plate reader uses, as read card by card in file order.
struct DssHeader {
    int32_t Bitpix = 0, Naxis = 0, Naxis1 = 0, Naxis2 = 0;
    int32_t CNPix1 = 0, CNPix2 = 0;
    DssPlateSolution Plate;
    // The declination's sign while PLTDEC cards are read: 0 until PLTDECSN or the first PLTDEC
    // card sets it.
    double DecSign = 0;
    int32_t DataMin = 0, DataMax = 0;
    // CONTRAS0..9: the percentile table (entry k: the first value above k percent of the pixels).
    int16_t Contrast[100] = {};
    bool HasContrast = false;
    // CORN1RA..CORN4DEC: the extract's corners, radians.
    double CornerRA[4] = {}, CornerDec[4] = {};
    bool HasCorners = false;
};

// One 80-character card (the caller guarantees 80 bytes). The value is read from column 10
// (offset 9); integers saturate at the int32 range; numbers that are not finite count as 0.
// Returns true for the END card.
bool ParseDssCard(const char* card, DssHeader& header);

// Plate pixel coordinates (on the whole plate, no half-pixel shift) to J2000 right ascension
// (0..2 pi) and declination, radians.
void DssPlateToSky(const DssPlateSolution& plate, double x, double y, double& ra, double& dec);

// The inverse: J2000 right ascension and declination (radians) to plate pixel coordinates. False
// when the point lies 90 degrees or more from the plate centre, the solution is degenerate or the
// iteration does not settle.
bool DssSkyToPlate(const DssPlateSolution& plate, double ra, double dec, double& x, double& y);
