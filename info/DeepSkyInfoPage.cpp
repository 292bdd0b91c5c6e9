#include "DeepSkyInfoPage.h"

#include "AtlasReferences.h"
#include "DataFolderCatalogs.h"
#include "Format.h"
#include "HtmlPage.h"
#include "HtmlText.h"
#include "ObjectTypes.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

constexpr int16_t kMagnitudeNotApplicable = 7990;

bool HasMagnitude(int16_t m) {
    return m != kNoMagnitude && m != kMagnitudeNotApplicable;
}

bool IsBlank(const std::string& text) {
    return text.find_first_not_of(' ') == std::string::npos;
}

void NameList(CHtmlPage& page, const std::vector<std::string>& names) {
    page.Html("<ul>\n");
    for (const std::string& name : names)
        if (!name.empty()) page.Html("<li>" + HtmlEscape(RecordText(name)) + "</li>\n");
    page.Html("</ul>\n");
}

template <size_t N>
std::vector<std::string> FirstNames(const std::array<std::string, N>& names, int count) {
    if (count < 0) count = 0;
    if (count > static_cast<int>(N)) count = static_cast<int>(N);
    return std::vector<std::string>(names.begin(), names.begin() + count);
}

// The headings of the detail catalogues' sections.
constexpr const char* kNgcIcHeading = "Revised NGC/IC catalogue data";
constexpr const char* kSacHeading = "Saguaro Astronomy Club deep-sky database, version 7.2";
constexpr const char* kPgcHeading = "PGC 1999";
constexpr const char* kGlobularClusterHeading = "Globular cluster catalogue data";
constexpr const char* kPlanetaryNebulaHeading = "Strasbourg-ESO catalogue of galactic planetary nebulae";

// The section of a catalogue that lists the object but whose files the data folder lacks.
void MissingCatalogueSection(CHtmlPage& page, const char* heading) {
    page.Heading(2, heading);
    page.Html(
        "<p>" +
        HtmlEscape(std::string("This catalogue lists the object, but it is ") + kNotInDataFolder + ".") +
        "</p>\n");
}

void Credit(CHtmlPage& page, const std::string& text) {
    page.Html("<i>" + HtmlEscape(text) + "</i>\n");
}

void SizeRows(CHtmlPage& page, int32_t major, int32_t minor, int16_t positionAngle) {
    if (major == 0) return;
    page.InfoRow("Size", FormatObjectSize(major, minor));
    if (positionAngle >= 0) page.InfoRow("Position angle", StrFormat("%1d\u00b0", positionAngle));
}

// ---- The general section ----

void GeneralSection(CHtmlPage& page, const DeepSkyObjectInfo& info, const InfoPageInputs& in) {
    BeginInfoSection(page, "Basic information");
    page.InfoRow("Object name", in.Name);
    if (!info.PopularName.empty()) page.InfoRow("Common name", RecordText(info.PopularName));
    page.InfoRow("Object type", DeepSkyTypeText(info.Type));
    if (HasMagnitude(info.Magnitude)) page.InfoRow("Magnitude", StrFormat("%.1lf", info.Magnitude / 100.0));
    if (info.SurfaceBrightness != kNoMagnitude)
        page.InfoRow("Surface brightness",
                     StrFormat("%.1lf magnitudes per square arcminute", info.SurfaceBrightness / 100.0));
    SizeRows(page, info.MajorSize, info.MinorSize, info.PositionAngle);
    page.EndInfoTable();

    BeginInfoSection(page, "Position");
    page.InfoRow("Apparent right ascension",
                 FormatHms(info.RAApparent * kRadToHours, 0, SexagesimalRule::RoundThenSplit));
    page.InfoRow("Apparent declination", FormatSignedDms(info.DecApparent * kRadToDeg, 0));
    page.InfoRow("Constellation", ConstellationText(info.Constellation));
    page.InfoRow("Altitude", FormatSignedDms(info.Altitude * kRadToDeg, 0, ' '));
    page.InfoRow("Azimuth", FormatAzimuth(info.Azimuth * kRadToDeg));
    page.InfoRow("Hour angle", FormatHourAngle(in.LastHours, info.RAApparent));
    if (info.Rise > -100)
        WriteRiseTransitSetRows(page, info.Rise, info.Transit, info.Set, SexagesimalRule::Truncate);
    else
        page.InfoRow("Transit", FormatLocalTime(info.Transit, SexagesimalRule::Truncate, 0));
    page.EndInfoTable();

    page.Heading(2, "Names and designations");
    // Every common name, the one shown first, then the catalogue names.
    std::vector<std::string> names;
    if (!info.PopularName.empty()) names.push_back(info.PopularName);
    for (const std::string& popular : info.PopularNames)
        if (std::find(names.begin(), names.end(), popular) == names.end()) names.push_back(popular);
    names.insert(names.end(), info.Names.begin(), info.Names.end());
    NameList(page, names);

    page.Heading(2, "Chart numbers in printed atlases");
    WriteAtlasReferences(info.RAApparent * kRadToDeg, info.DecApparent * kRadToDeg, info.JulianDate, page);
}

// ---- PGC rows ----

enum class PgcKind { U16, I16, F32 };

struct PgcRow {
    const char* label;
    PgcKind kind;
    // How the stored number becomes the value: thousandths, a logarithm (x 1000), or as it is.
    enum Scale { AsIs, Thousandths, Log1000, LogDiameter } scale;
    const char* format;
};

bool PgcPresent(PgcKind kind, double v) {
    switch (kind) {
        case PgcKind::U16:
            return v != kLedaNoValue;
        case PgcKind::I16:
        case PgcKind::F32:
            return v != kDetailNone;
    }
    return false;
}

void PgcValueRow(CInfoSection& section, const char* label, PgcKind kind, double raw, PgcRow::Scale scale,
                 const char* format) {
    if (!PgcPresent(kind, raw)) return;
    double v = raw;
    switch (scale) {
        case PgcRow::AsIs:
            break;
        case PgcRow::Thousandths:
            v = raw / 1000.0;
            break;
        case PgcRow::Log1000:
            v = std::pow(10.0, raw / 1000.0);
            break;
        case PgcRow::LogDiameter:
            v = std::pow(10.0, raw / 1000.0) / 10.0;
            break;
    }
    section.Row(label, StrFormat(format, v));
}

void U16(CInfoSection& p, const char* label, uint16_t v, PgcRow::Scale s, const char* f) {
    PgcValueRow(p, label, PgcKind::U16, v, s, f);
}
void I16(CInfoSection& p, const char* label, int16_t v, PgcRow::Scale s, const char* f) {
    PgcValueRow(p, label, PgcKind::I16, v, s, f);
}
void F32(CInfoSection& p, const char* label, float v, const char* f) {
    PgcValueRow(p, label, PgcKind::F32, v, PgcRow::AsIs, f);
}

// ---- Globular clusters ----

bool Present(int16_t v) {
    return v != kDetailNone;
}
bool Present(float v) {
    return v != kDetailNone;
}

}  // namespace

std::string FormatCatalogueRA(int32_t raCentiArcsec) {
    // Hundredths of an arcsecond / 150 = tenths of a second of time.
    const int64_t tenths = std::llabs(static_cast<int64_t>(raCentiArcsec)) / 150;
    const int h = static_cast<int>(tenths / 36000);
    const int m = static_cast<int>((tenths % 36000) / 600);
    const double s = static_cast<double>(tenths % 600) / 10.0;
    return StrFormat("%02dh %02dm %04.1lfs", h, m, s);
}

std::string FormatCatalogueDec(int32_t decCentiArcsec) {
    const int64_t arcsec = std::llabs(static_cast<int64_t>(decCentiArcsec)) / 100;
    return StrFormat("%c%1d\u00b0%02d' %02d\"", decCentiArcsec < 0 ? '-' : '+',
                     static_cast<int>(arcsec / 3600), static_cast<int>((arcsec % 3600) / 60),
                     static_cast<int>(arcsec % 60));
}

void WriteNgcIcSection(CHtmlPage& page, const NgcIcRecord& r) {
    static const char* const kClasses[11] = {
        "Not found",        "Galaxy",      "Part of a galaxy", "Open cluster",      "Planetary nebula",
        "Globular cluster", "Dark nebula", "Emission nebula",  "Reflection nebula", "Star or multiple star",
        "Supernova remnant"};
    page.Heading(2, kNgcIcHeading);
    Credit(page, "Revised NGC/IC catalogue, compiled by Wolfgang Steinicke, January 2003");
    page.Heading(3, "Names and designations");
    NameList(page, FirstNames(r.Names, r.NameCount));
    page.Heading(3, "Catalogue data");
    page.BeginInfoTable();
    page.InfoRow("Object type", r.Class < 11 ? kClasses[r.Class] : "");
    page.InfoRow("RA (J2000.0)", FormatCatalogueRA(r.RA));
    page.InfoRow("Dec (J2000.0)", FormatCatalogueDec(r.Dec));
    if (r.BMagnitude != kNoMagnitude) page.InfoRow("B magnitude", StrFormat("%.1lf", r.BMagnitude / 100.0));
    if (r.VMagnitude != kNoMagnitude) page.InfoRow("V magnitude", StrFormat("%.1lf", r.VMagnitude / 100.0));
    SizeRows(page, r.MajorSize, r.MinorSize, r.PositionAngle);
    if (!IsBlank(r.Classification)) page.InfoRow("Classification", RecordText(r.Classification));
    if (!r.Remarks.empty()) page.InfoRow("Remarks", RecordText(r.Remarks));
    page.EndInfoTable();
}

void WriteSacSection(CHtmlPage& page, const SacRecord& r) {
    static const char* const kTypes[33] = {
        "Asterism",
        "Bright nebula",
        "Cluster with nebulosity",
        "Dark nebula",
        "Galaxy cluster",
        "Galaxy",
        "Globular cluster",
        "Diffuse nebula in a galaxy",
        "Globular cluster in a galaxy",
        "Cluster with nebulosity in a galaxy",
        "Cluster with nebulosity in the Large Magellanic Cloud",
        "Diffuse nebula in the Large Magellanic Cloud",
        "Globular cluster in the Large Magellanic Cloud",
        "Open cluster in the Large Magellanic Cloud",
        "Object not present in the RNGC",
        "Open cluster",
        "Planetary nebula",
        "Cluster with nebulosity in the Small Magellanic Cloud",
        "Diffuse nebula in the Small Magellanic Cloud",
        "Globular cluster in the Small Magellanic Cloud",
        "Open cluster in the Small Magellanic Cloud",
        "Supernova remnant",
        "Quasar",
        "Unverified southern object",
        "Star",
        "Double star",
        "Triple star",
        "Group of four stars",
        "Group of five stars",
        "Group of six stars",
        "Group of seven stars",
        "Group of eight stars",
        "Group of nine stars",
    };
    page.Heading(2, kSacHeading);
    Credit(page, "Saguaro Astronomy Club, August 2000");
    page.Heading(3, "Names and designations");
    NameList(page, FirstNames(r.Names, r.NameCount));
    page.Heading(3, "Catalogue data");
    page.BeginInfoTable();
    page.InfoRow("Object type", r.Type < 33 ? kTypes[r.Type] : "");
    page.InfoRow("RA (J2000.0)", FormatCatalogueRA(r.RA));
    page.InfoRow("Dec (J2000.0)", FormatCatalogueDec(r.Dec));
    page.InfoRow("Constellation", ConstellationText(r.Constellation));
    if (HasMagnitude(r.Magnitude)) page.InfoRow("Magnitude", StrFormat("%.1lf", r.Magnitude / 100.0));
    if (HasMagnitude(r.SurfaceBrightness))
        page.InfoRow("Surface brightness", StrFormat("%.1lf", r.SurfaceBrightness / 100.0));
    SizeRows(page, r.MajorSize, r.MinorSize, r.PositionAngle);
    if (r.StarCount >= 0) page.InfoRow("Number of stars", StrFormat("%1d", r.StarCount));
    if (r.StarMagnitude != kNoMagnitude)
        page.InfoRow(r.Type == 16 ? "Magnitude of the central star" : "Magnitude of the brightest star",
                     StrFormat("%.1f", r.StarMagnitude / 100.0));
    if (!r.Classification.empty()) page.InfoRow("Object classification", RecordText(r.Classification));
    if (!r.Description.empty()) page.InfoRow("Description", RecordText(r.Description));
    if (!r.Notes.empty()) page.InfoRow("Notes", RecordText(r.Notes));
    page.EndInfoTable();
}

void WritePgcSection(CHtmlPage& page, const LedaRecord& r, const std::vector<std::string>& names) {
    using S = PgcRow;
    page.Heading(2, kPgcHeading);
    Credit(page, "The LEDA team, CRAL-Observatoire de Lyon (France)");
    page.Heading(3, "Names and designations");
    NameList(page, names);

    CInfoSection position(page, "Position", 3);
    position.Row("RA (J2000.0)", FormatCatalogueRA(r.RA) + ((r.Flags & 1) ? " (low precision)" : " "));
    position.Row("Dec (J2000.0)", FormatCatalogueDec(r.Dec));
    F32(position, "Galactic longitude", r.GalacticLongitude, "%.2f\u00b0");
    F32(position, "Galactic latitude", r.GalacticLatitude, "%.2f\u00b0");
    F32(position, "Supergalactic longitude", r.SupergalacticLongitude, "%.2f\u00b0");
    F32(position, "Supergalactic latitude", r.SupergalacticLatitude, "%.2f\u00b0");
    position.End();

    CInfoSection size(page, "Size and shape", 3);
    if (r.Diameter != kLedaNoValue)
        size.Row("Major isophotal diameter (D25)", StrFormat("%.1lf'", r.Diameter / 100.0));
    U16(size, "Mean error of log10 of the diameter", r.DiameterError, S::Thousandths, "%.3lf");
    if (r.AxisRatio >= 0) size.Row("Ratio of major to minor axis (R25)", StrFormat("%.2f", r.AxisRatio));
    U16(size, "Mean error of log10 R25", r.AxisRatioError, S::Thousandths, "%.3lf");
    if (r.PositionAngle != kLedaNoValue)
        size.Row("Position angle of the major axis", StrFormat("%1d\u00b0", r.PositionAngle));
    F32(size, "Inclination of the line of sight to the polar axis", r.Inclination, "%.3lf\u00b0");
    I16(size, "Corrected apparent diameter", r.LogCorrectedDiameter, S::LogDiameter, "%.1lf'");
    if (r.GroupNumber != kLedaNoValue)
        size.Row("Member number of the Lyon group of galaxies", StrFormat("%1d", r.GroupNumber));
    size.End();

    CInfoSection morphology(page, "Morphology", 3);
    if (!IsBlank(r.MorphologicalType)) morphology.Row("Morphological type", RecordText(r.MorphologicalType));
    static const char* const kRemarks[5] = {"barred", "ring", "multiple", "compact", "diffuse"};
    std::string remarks;
    for (int bit = 1; bit <= 5; ++bit) {
        if (!(r.Flags & (1u << bit))) continue;
        if (!remarks.empty()) remarks += ", ";
        remarks += kRemarks[bit - 1];
    }
    if (!remarks.empty()) morphology.Row("Remarks", remarks);
    F32(morphology, "Morphological type code", r.TypeCode, "%.3f");
    F32(morphology, "Error in morphological type code", r.TypeCodeError, "%.3f");
    F32(morphology, "Luminosity class code", r.LuminosityClass, "%.3f");
    F32(morphology, "Error in luminosity class code", r.LuminosityClassError, "%.3f");
    morphology.End();

    CInfoSection magnitudes(page, "Magnitudes and colour indices", 3);
    U16(magnitudes, "Total B magnitude", r.BMagnitude, S::Thousandths, "%.3lf");
    U16(magnitudes, "Error in B magnitude", r.BMagnitudeError, S::Thousandths, "%.3lf");
    U16(magnitudes, "Total I magnitude", r.IMagnitude, S::Thousandths, "%.3lf");
    U16(magnitudes, "Error in I magnitude", r.IMagnitudeError, S::Thousandths, "%.3lf");
    U16(magnitudes, "Mean surface brightness", r.SurfaceBrightness, S::Thousandths, "%.3lf mag/sq arcsec");
    U16(magnitudes, "Error in surface brightness", r.SurfaceBrightnessError, S::Thousandths,
        "%.3lf mag/sq arcsec");
    I16(magnitudes, "Total U-B colour index", r.TotalUB, S::Thousandths, "%.3lf");
    I16(magnitudes, "Total B-V colour index", r.TotalBV, S::Thousandths, "%.3lf");
    I16(magnitudes, "Effective U-B colour index", r.EffectiveUB, S::Thousandths, "%.3lf");
    I16(magnitudes, "Effective B-V colour index", r.EffectiveBV, S::Thousandths, "%.3lf");
    F32(magnitudes, "21cm line width at 20% of peak (w20)", r.W20, "%.3f km/sec");
    F32(magnitudes, "Error in w20", r.W20Error, "%.3f km/sec");
    F32(magnitudes, "21cm line width at 50% of peak (w50)", r.W50, "%.3f km/sec");
    F32(magnitudes, "Error in w50", r.W50Error, "%.3f km/sec");
    F32(magnitudes, "2Vm sin(i) from rotation curves", r.RotationVelocity, "%.3f");
    U16(magnitudes, "Central velocity dispersion", r.LogVelocityDispersion, S::Log1000, "%.4g km/sec");
    U16(magnitudes, "Error in log10 velocity dispersion", r.LogVelocityDispersionError, S::Thousandths,
        "%.3lf");
    U16(magnitudes, "21cm line flux in magnitude", r.Flux21cm, S::Thousandths, "%.3lf");
    U16(magnitudes, "Error in 21cm line flux in magnitude", r.Flux21cmError, S::Thousandths, "%.3lf");
    U16(magnitudes, "Far infrared magnitude", r.FarInfraredMagnitude, S::Thousandths, "%.3lf");
    U16(magnitudes, "Galactic extinction in B mag", r.GalacticExtinction, S::Thousandths, "%.3lf mag");
    U16(magnitudes, "Extinction in B mag due to inclination", r.InclinationExtinction, S::Thousandths,
        "%.3lf mag");
    U16(magnitudes, "21cm self-absorption in magnitude", r.SelfAbsorption21cm, S::Thousandths, "%.3lf mag");
    F32(magnitudes, "Luminosity index", r.LuminosityIndex, "%.3lf");
    U16(magnitudes, "Total apparent corrected B mag", r.CorrectedBMagnitude, S::Thousandths, "%.3lf");
    U16(magnitudes, "Total apparent corrected I mag", r.CorrectedIMagnitude, S::Thousandths, "%.3lf");
    I16(magnitudes, "Total apparent corrected U-B colour index", r.CorrectedUB, S::Thousandths, "%.3lf");
    I16(magnitudes, "Total apparent corrected B-V colour index", r.CorrectedBV, S::Thousandths, "%.3lf");
    U16(magnitudes, "Mean surface brightness within isophote 25", r.SurfaceBrightness25, S::Thousandths,
        "%.3lf mag/sq arcsec");
    U16(magnitudes, "Maximum rotational velocity", r.LogMaxRotation, S::Log1000, "%.1lf km/sec");
    U16(magnitudes, "Max rotational velocity from H-alpha", r.LogMaxRotationHAlpha, S::Log1000,
        "%.1lf km/sec");
    U16(magnitudes, "Weighted mean max rot velocity", r.LogMaxRotationMean, S::Log1000, "%.1lf km/sec");
    U16(magnitudes, "Error in log10 rotational velocity", r.LogMaxRotationError, S::Thousandths, "%.3lf");
    U16(magnitudes, "Error in log10 rot vel from H-alpha", r.LogMaxRotationHAlphaError, S::Thousandths,
        "%.3lf");
    U16(magnitudes, "Error in log10 weighted mean rot vel", r.LogMaxRotationMeanError, S::Thousandths,
        "%.3lf");
    U16(magnitudes, "Corrected 21cm line flux in magnitude", r.CorrectedFlux21cm, S::Thousandths, "%.3lf");
    I16(magnitudes, "21cm index bt-am21c in magnitude", r.Index21cm, S::Thousandths, "%.3lf");
    magnitudes.End();

    CInfoSection velocities(page, "Radial velocities", 3);
    F32(velocities, "Heliocentric radial velocity from radio measurements", r.RadioVelocity, "%.1lf km/sec");
    F32(velocities, "Error in radio radial velocity", r.RadioVelocityError, "%.1lf km/sec");
    F32(velocities, "Heliocentric radial velocity from optical measurements", r.OpticalVelocity,
        "%.1lf km/sec");
    F32(velocities, "Error in optical radial velocity", r.OpticalVelocityError, "%.1f km/sec");
    F32(velocities, "Mean heliocentric radial velocity", r.MeanVelocity, "%.1lf km/sec");
    F32(velocities, "Mean error of the mean radial velocity", r.MeanVelocityError, "%.1lf km/sec");
    F32(velocities, "Radial velocity relative to the Local Group", r.VelocityLocalGroup, "%.1lf km/sec");
    F32(velocities, "Radial velocity relative to the galactic standard of rest", r.VelocityGalacticRest,
        "%.1lf km/sec");
    F32(velocities, "Radial velocity corrected to the Virgo infall", r.VelocityVirgoInfall, "%.1lf km/sec");
    F32(velocities, "Radial velocity relative to the 3 K background radiation", r.VelocityBackground,
        "%.1lf km/sec");
    U16(velocities, "Kinematic distance modulus", r.KinematicDistanceModulus, S::Thousandths, "%.3lf");
    U16(velocities, "Astrophysical distance modulus", r.AstrophysicalDistanceModulus, S::Thousandths,
        "%.3lf");
    I16(velocities, "Absolute B magnitude", r.AbsoluteBMagnitude, S::Thousandths, "%.3lf");
    velocities.End();
}

void WriteGlobularClusterSection(CHtmlPage& page, const HarrisRecord& r) {
    page.Heading(2, kGlobularClusterHeading);
    Credit(page,
           "Catalog of parameters for Milky Way globular clusters, W. E. Harris, Astron. J. 112, 1487 "
           "(1996), revised 15 May 1997");
    page.Heading(3, "Names and designations");
    page.BeginInfoTable();
    page.InfoRow("Cluster identifier", RecordText(r.Id));
    if (!r.OtherName.empty()) page.InfoRow("Other common name", RecordText(r.OtherName));
    page.EndInfoTable();

    page.Heading(3, "Position");
    page.BeginInfoTable();
    {
        // Tenths of an arcsecond / 15 = tenths of a second of time.
        const int64_t tenths = std::llabs(static_cast<int64_t>(r.RA)) / 15;
        page.InfoRow("RA (J2000.0)",
                     StrFormat("%02dh %02dm %04.1lfs", static_cast<int>(tenths / 36000),
                               static_cast<int>((tenths % 36000) / 600), (tenths % 600) / 10.0));
        const int64_t a = std::llabs(static_cast<int64_t>(r.Dec));
        page.InfoRow("Dec (J2000.0)",
                     StrFormat("%c%1d\u00b0%02d' %02d\"", r.Dec < 0 ? '-' : '+', static_cast<int>(a / 3600),
                               static_cast<int>((a % 3600) / 60), static_cast<int>(a % 60)));
    }
    if (r.GalacticLongitude != kDetailNone)
        page.InfoRow("Galactic longitude", StrFormat("%.2lf\u00b0", r.GalacticLongitude / 100.0));
    if (r.GalacticLatitude != kDetailNone)
        page.InfoRow("Galactic latitude", StrFormat("%.2lf\u00b0", r.GalacticLatitude / 100.0));
    if (Present(r.DistanceSun)) page.InfoRow("Distance from the Sun", StrFormat("%.1lf kpc", r.DistanceSun));
    if (Present(r.DistanceGalacticCentre))
        page.InfoRow("Distance from the galactic centre", StrFormat("%.1lf kpc", r.DistanceGalacticCentre));
    if (Present(r.X) && Present(r.Y) && Present(r.Z)) {
        page.InfoRow("Solar-centred position components", "");
        page.InfoRow("X", StrFormat("%.1lf kpc towards the galactic centre", r.X));
        page.InfoRow("Y", StrFormat("%.1lf kpc in the direction of galactic rotation", r.Y));
        page.InfoRow("Z", StrFormat("%.1lf kpc towards the north galactic pole", r.Z));
    }
    page.EndInfoTable();

    CInfoSection brightness(page, "Brightness and colour", 3);
    auto hundredths = [](CInfoSection& section, const char* label, int16_t v, const char* format) {
        if (Present(v)) section.Row(label, StrFormat(format, v / 100.0));
    };
    hundredths(brightness, "Foreground reddening", r.Reddening, "%.2lf mag");
    hundredths(brightness, "V magnitude of the horizontal branch", r.HorizontalBranchV, "%.2lf");
    hundredths(brightness, "Apparent distance modulus", r.DistanceModulus, "%.2lf mag");
    hundredths(brightness, "Integrated V magnitude of the cluster", r.IntegratedV, "%.2lf");
    hundredths(brightness, "Absolute visual magnitude", r.AbsoluteV, "%.2lf");
    hundredths(brightness, "Integrated B-V colour index", r.BV, "%.2lf");
    hundredths(brightness, "Integrated V-R colour index", r.VR, "%.2lf");
    hundredths(brightness, "Integrated V-I colour index", r.VI, "%.2lf");
    if (Present(r.RRLyraeFrequency))
        brightness.Row("Specific frequency of RR Lyrae variables",
                       StrFormat("%.1lf", r.RRLyraeFrequency / 10.0));
    hundredths(brightness, "Horizontal-branch ratio", r.HorizontalBranchRatio, "%.2lf");
    if (!IsBlank(r.HorizontalBranchMorphology))
        brightness.Row("Dickens horizontal-branch morphological type",
                       RecordText(r.HorizontalBranchMorphology));
    hundredths(brightness, "Metallicity in log10 scale (Sun=1)", r.Metallicity, "%.2lf");
    if (!IsBlank(r.SpectralType)) brightness.Row("Integrated spectral type", RecordText(r.SpectralType));
    brightness.End();

    if (Present(r.RadialVelocity) || Present(r.RadialVelocityError) || Present(r.VelocityLSR)) {
        page.Heading(3, "Radial velocities");
        page.BeginInfoTable();
        if (Present(r.RadialVelocity))
            page.InfoRow("Heliocentric radial velocity", StrFormat("%.1lf km/sec", r.RadialVelocity));
        if (Present(r.RadialVelocityError))
            page.InfoRow("Observational uncertainty of the radial velocity",
                         StrFormat("%.1lf km/sec", r.RadialVelocityError));
        if (Present(r.VelocityLSR))
            page.InfoRow("Radial velocity relative to the local standard of rest",
                         StrFormat("%.1lf km/sec", r.VelocityLSR));
        page.EndInfoTable();
    }

    CInfoSection physical(page, "Physical data", 3);
    if (Present(r.Concentration)) {
        std::string text = StrFormat("%.2lf", r.Concentration / 100.0);
        for (char q : r.ConcentrationFlags) {
            if (q == ':') text += " (value uncertain)";
            if (q == 'c') text += " (core-collapsed cluster)";
        }
        physical.Row("Central concentration [log10(Rt/Rc)]", text);
    }
    hundredths(physical, "Core radius", r.CoreRadius, "%.2lf arcmin");
    if (Present(r.HalfMassRadius))
        physical.Row("Half-mass radius", StrFormat("%.2lf arcmin", r.HalfMassRadius / 100.0) +
                                             (r.HalfMassUncertain == ':' ? " (uncertain)" : ""));
    hundredths(physical, "Log (base 10) core relaxation time", r.LogCoreRelaxation, "%.2lf yr");
    hundredths(physical, "Log (base 10) relaxation time at the half-mass radius", r.LogHalfMassRelaxation,
               "%.2lf yr");
    hundredths(physical, "Central surface brightness in V", r.CentralSurfaceBrightness,
               "%.2lf mag per square arcsecond");
    hundredths(physical, "Log (base 10) central luminosity density", r.LogCentralDensity,
               "%.2lf solar luminosities per cubic parsec");
    physical.End();
}

void WritePlanetaryNebulaSection(CHtmlPage& page, const PnRecord& r) {
    page.Heading(2, kPlanetaryNebulaHeading);
    Credit(page,
           "A. Acker, F. Ochsenbein, B. Stenholm, R. Tylenda, J. Marcout and C. Schohn, European "
           "Southern Observatory, 1992");
    page.Heading(3, "Names and designations");
    NameList(page, FirstNames(r.Names, r.NameCount));

    page.Heading(3, "Basic information");
    page.BeginInfoTable();
    {
        // Hundredths of an arcsecond / 15 = hundredths of a second of time, shown to a tenth:
        // rounded first, then split, so the seconds never read 60.0.
        const int64_t hundredths = std::llabs(static_cast<int64_t>(r.RA)) / 15;
        const int64_t tenths = (hundredths + 5) / 10;
        const int64_t wrapped = tenths % (24 * 36000);
        page.InfoRow("RA (J2000.0)",
                     StrFormat("%02dh %02dm %04.1lfs %s", static_cast<int>(wrapped / 36000),
                               static_cast<int>((wrapped % 36000) / 600), (wrapped % 600) / 10.0,
                               (r.Flags & 1) ? "(low precision)" : ""));
        const int64_t a = (std::llabs(static_cast<int64_t>(r.Dec)) + 50) / 100;
        page.InfoRow("Dec (J2000.0)",
                     StrFormat("%c%1d\u00b0%02d' %02d\" %s", r.Dec < 0 ? '-' : '+',
                               static_cast<int>(a / 3600), static_cast<int>((a % 3600) / 60),
                               static_cast<int>(a % 60), (r.Flags & 2) ? "(low precision)" : ""));
    }
    if (!IsBlank(r.PositionReference)) page.InfoRow("Position reference", RecordText(r.PositionReference));
    if (!r.Discoverer.empty()) page.InfoRow("Discoverer", RecordText(r.Discoverer));
    page.EndInfoTable();

    if (r.OpticalDiameter != kNoMagnitude || r.RadioDiameter != kNoMagnitude) {
        page.Heading(3, "Size");
        page.BeginInfoTable();
        auto diameter = [&page](const char* label, int16_t v, char q, bool uncertain) {
            if (v == kNoMagnitude) return;
            std::string text =
                q != ' ' ? StrFormat("%c%.1lf\"", q, v / 10.0) : StrFormat("%.1lf\"", v / 10.0);
            if (uncertain) text += " (uncertain)";
            page.InfoRow(label, text);
        };
        diameter("Optical diameter", r.OpticalDiameter, r.OpticalQualifier, r.Flags & 4);
        diameter("Radio diameter", r.RadioDiameter, r.RadioQualifier, r.Flags & 8);
        page.EndInfoTable();
    }

    const int distances = std::min<int>(std::max<int>(r.DistanceCount, 0), kPnDistanceSlots);
    if (distances > 0) {
        page.Heading(3, "Distance");
        page.BeginInfoTable();
        for (int i = 0; i < distances; ++i) {
            const PnDistance& d = r.Distances[static_cast<size_t>(i)];
            const char* method = "Unknown";
            switch (d.Method) {
                case ' ':
                    method = "Statistical";
                    break;
                case 'C':
                    method = "Cluster membership";
                    break;
                case 'D':
                    method = "Dust";
                    break;
                case 'E':
                    method = "Local extinction";
                    break;
                case 'K':
                    method = "Kinematic";
                    break;
                case 'M':
                    method = "Mean";
                    break;
                case 'S':
                    method = "Spectroscopic parallax";
                    break;
                case 'W':
                    method = "Wind";
                    break;
                case 'X':
                    method = "Tangential/radial expansion";
                    break;
                default:
                    break;
            }
            std::string text;
            if (d.Qualifier == '-')
                text = RecordText(d.LowerValue) + " - " + RecordText(d.Value) + " kpc";
            else if (d.Qualifier == ' ')
                text = RecordText(d.Value) + " kpc";
            else
                text = StrFormat("%c%s kpc", d.Qualifier, RecordText(d.Value).c_str());
            if (d.Uncertain == ':') text += " (uncertain)";
            if (!d.Reference.empty()) text += " Ref: " + RecordText(d.Reference);
            page.InfoRow(method, text);
        }
        page.EndInfoTable();
    }

    const bool expansion[2] = {r.ExpansionOIII.Velocity != kDetailNone,
                               r.ExpansionNII.Velocity != kDetailNone};
    if (r.RadialVelocity != kDetailNone || expansion[0] || expansion[1]) {
        page.Heading(3, "Radial and expansion velocities");
        page.BeginInfoTable();
        if (r.RadialVelocity != kDetailNone)
            page.InfoRow("Radial velocity", StrFormat("%+.1lf km/sec", r.RadialVelocity / 10.0));
        if (r.RadialVelocityError != kDetailNone)
            page.InfoRow("Mean error", StrFormat("%.1lf km/sec", r.RadialVelocityError / 10.0));
        if (!r.RadialVelocitySource.empty()) page.InfoRow("Source", RecordText(r.RadialVelocitySource));
        const PnExpansion* const rows[2] = {&r.ExpansionOIII, &r.ExpansionNII};
        static const char* const kIons[2] = {" (OIII)", " (NII)"};
        for (int i = 0; i < 2; ++i) {
            if (!expansion[i]) continue;
            const PnExpansion& e = *rows[i];
            std::string label = "Expansion velocity";
            if (e.NoIonLabel != '*') label += kIons[i];
            page.InfoRow(label, e.Qualifier != ' '
                                    ? StrFormat("%c%.1lf km/sec", e.Qualifier, e.Velocity / 10.0)
                                    : StrFormat("%.1lf km/sec", e.Velocity / 10.0));
            if (!e.Source.empty()) {
                std::string source = RecordText(e.Source);
                if (e.Note == '+')
                    source += " (expansion velocities of other ions are given in the reference)";
                if (e.Note == '-') source += " (the source gives no value)";
                page.InfoRow("Source", source);
            }
        }
        page.EndInfoTable();
    }

    if (r.MagnitudeU != kNoMagnitude || r.MagnitudeB != kNoMagnitude || r.MagnitudeV != kNoMagnitude) {
        page.Heading(3, "Central star");
        page.BeginInfoTable();
        auto magnitude = [&page](const char* label, int16_t v, char q) {
            if (v == kNoMagnitude) return;
            page.InfoRow(label,
                         q != ' ' ? StrFormat("%c%.2lf", q, v / 100.0) : StrFormat("%.2lf", v / 100.0));
        };
        magnitude("Johnson U magnitude", r.MagnitudeU, ' ');
        magnitude("Johnson B magnitude", r.MagnitudeB, r.BQualifier);
        magnitude("Johnson V magnitude", r.MagnitudeV, r.VQualifier);
        const char* quality = "Unknown";
        switch (r.PhotometricQuality) {
            case 'A':
                quality = "Mean error below 0.1 mag";
                break;
            case 'B':
                quality = "Mean error 0.1 to 0.25 mag";
                break;
            case 'C':
                quality = "Mean error 0.25 to 0.5 mag";
                break;
            case 'D':
                quality = "Mean error above 0.5 mag";
                break;
            case 'P':
                quality = "Photographic, mean error about 1 mag";
                break;
            default:
                break;
        }
        page.InfoRow("Photometric quality", quality);
        if (!r.PhotometryReference1.empty())
            page.InfoRow("Photometric reference", RecordText(r.PhotometryReference1));
        if (!r.PhotometryReference2.empty())
            page.InfoRow("Photometric reference", RecordText(r.PhotometryReference2));
        if (!r.SpectralType.empty()) page.InfoRow("Spectral type", RecordText(r.SpectralType));
        if (!r.SpectralTypeReference.empty())
            page.InfoRow("Spectral-type reference", RecordText(r.SpectralTypeReference));
        if (!r.CentralStar.empty()) page.InfoRow("Name", RecordText(r.CentralStar));
        page.EndInfoTable();
    }
}

void WriteDeepSkyInfoPage(CHtmlPage& page, const DeepSkyObjectInfo& info, const InfoPageInputs& in) {
    WriteInfoHeading(page, in.Name);
    WritePictureLink(page, in, false);
    GeneralSection(page, info, in);
    const uint32_t missing = info.SourcesNotInDataFolder;
    if (info.HasNgcIc)
        WriteNgcIcSection(page, info.NgcIc);
    else if (missing & kSourceNgcIc)
        MissingCatalogueSection(page, kNgcIcHeading);
    if (info.HasSac)
        WriteSacSection(page, info.Sac);
    else if (missing & kSourceSac)
        MissingCatalogueSection(page, kSacHeading);
    if (info.HasLeda)
        WritePgcSection(page, info.Leda, info.LedaNames);
    else if (missing & kSourcePgc)
        MissingCatalogueSection(page, kPgcHeading);
    if (info.HasHarris)
        WriteGlobularClusterSection(page, info.Harris);
    else if (missing & kSourceGlobularClusters)
        MissingCatalogueSection(page, kGlobularClusterHeading);
    if (info.HasPn)
        WritePlanetaryNebulaSection(page, info.Pn);
    else if (missing & kSourcePlanetaryNebulae)
        MissingCatalogueSection(page, kPlanetaryNebulaHeading);
    WriteNotesSection(page, in.NoteText);
}
