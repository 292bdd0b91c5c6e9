// The extraction plugin's plate files: a plate in the plate folder, asked for an extract about the
// place of its middle pixel; whatever the plugin writes must be a FITS plate the chart reads.
#include "DssPlate.h"
#include "FitsImage.h"
#include "FuzzSupport.h"
#include "ImageExtract.h"

#include <cmath>
#include <cstring>
#include <filesystem>
#include <string>

extern "C" int ImageExtract(ImageExtractParams* params);

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzz::InitEnvironment();
    std::filesystem::create_directories(fuzz::ScratchFolder() + "/plates");
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string folder = fuzz::ScratchFolder() + "/plates";
    fuzz::WriteScratchFile("plates/plate.fits", {data, size});
    // The plate's own cards say where to ask.
    DssHeader header;
    for (size_t at = 0; at + 80 <= size && at < 2880 * 8; at += 80)
        if (ParseDssCard(reinterpret_cast<const char*>(data) + at, header)) break;
    double ra = 0, dec = 0;
    DssPlateToSky(header.Plate, header.CNPix1 + header.Naxis1 / 2.0, header.CNPix2 + header.Naxis2 / 2.0, ra,
                  dec);
    if (!std::isfinite(ra) || !std::isfinite(dec)) {
        ra = header.Plate.PlateRA;
        dec = header.Plate.PlateDec;
    }
    const std::string output = fuzz::ScratchFolder() + "/extract.fits";
    std::filesystem::remove(output);
    ImageExtractParams params{};
    params.UserFolder = "";
    params.PlateFolder = folder.c_str();
    params.OutputPath = output.c_str();
    params.SurveyPart = 3;
    params.Reserved = 1;
    params.Compression = 1;
    params.RA = ra;
    params.Dec = dec;
    params.WidthArcmin = 2;
    params.HeightArcmin = 1.5;
    const int result = ImageExtract(&params);
    FUZZ_CHECK(result == 0 || !std::filesystem::exists(output));
    if (result != 0) return 0;
    CFitsImage extract;
    FUZZ_CHECK(extract.Open(output) && extract.ReadHeader());
    FUZZ_CHECK(extract.Width() <= header.Naxis1 && extract.Height() <= header.Naxis2);
    FUZZ_CHECK(extract.MapPixels(10, 0, 0, 0));
    return 0;
}
