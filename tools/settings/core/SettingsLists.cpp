#include "SettingsLists.h"

#include "Format.h"
#include "ProfileFileText.h"

#include <sys/stat.h>

#include <cerrno>

namespace {

std::vector<SettingsCopyValue> Numbers(std::initializer_list<const char*> names) {
    std::vector<SettingsCopyValue> values;
    for (const char* name : names)
        values.push_back({name, false});
    return values;
}

constexpr SettingsCopyValue N(const char* name, const char* programName = nullptr) {
    return {name, false, programName};
}
constexpr SettingsCopyValue T(const char* name, const char* programName = nullptr) {
    return {name, true, programName};
}

std::vector<SettingsCopySection> BuildCopyList() {
    const auto grid = [](const char* a, const char* b) {
        return Numbers(
            {"LabelVisible", a, "LevelHigh", "LevelHigh2", "LevelLow", "LevelLow2", b, "Method", "Visible"});
    };
    std::vector<SettingsCopySection> list;
    list.push_back({"AltAzGrid", Numbers({"AltInterval", "AzInterval", "LabelVisible", "LevelHigh",
                                          "LevelHigh2", "LevelLow", "LevelLow2", "Method", "Visible"})});
    std::vector<SettingsCopyValue> areaMap = Numbers(
        {"AutoTrack", "LightingLevelHigh", "LightingLevelLow", "LowerTwilight", "MinMoonAlt", "MinMoonPhase",
         "Moonlight", "PrintBottomMargin", "PrintKey", "PrintLeftMargin", "PrintMono", "PrintRightMargin",
         "PrintScale", "PrintStatus", "PrintScale", "PrintTitle", "PrintTopMargin"});
    areaMap.push_back({"RealTime", false, "TimeMode", true});
    for (const char* name : {"TimeNumber", "TimeUnit", "UpperTwilight", "VaryLighting"})
        areaMap.push_back(N(name));
    list.push_back({"AreaMap", areaMap});
    list.push_back({"Asteroid",
                    Numbers({"AHigh", "ALow", "LabelMag", "LabelName", "LabelNumber", "LevelHigh", "LevelLow",
                             "MagFilter", "MagLimit", "NumberLimit", "SelectionMethod", "Visible"})});
    list.push_back({"BkImage",
                    {N("Black"), N("Brightness"), N("CentreMap"), N("Contrast"), N("DataSource"),
                     T("DataURL"), N("ImageHeight"), N("ImageWidth"), N("Level"), T("RealSkyCD"),
                     N("RealSkyOverlap"), N("RealSkyVolume"), N("ReversePrint"), N("ReverseVideo"),
                     N("ScaleMap"), N("ShareCD"), N("Subsample"), N("White")}});
    list.push_back({"Comet", Numbers({"LabelMag", "LabelName", "LevelHigh", "LevelLow", "MagFilter",
                                      "MagLimit", "SelectionInterval", "SelectionMethod", "Visible"})});
    list.push_back({"Compass", Numbers({"LevelHigh", "LevelLow", "Visible"})});
    list.push_back({"Constellation", Numbers({"ConBoundaryVisible", "ConFigureVisible", "ConNameVisible",
                                              "ConstellationLevelAbbrev", "ConstellationLevelBoundaryHigh",
                                              "ConstellationLevelBoundaryLow", "ConstellationLevelFigureHigh",
                                              "ConstellationLevelFigureLow", "ConstellationLevelNameHigh",
                                              "ConstellationLevelNameLow", "CornerLabel", "CornerNameAbbrev",
                                              "LevelCornerNameHigh", "LevelCornerNameLow"})});
    list.push_back({"Coordinates",
                    {N("FlipHorizontal"), N("FlipVertical"), T("InitAlt"), T("InitAz"), T("InitField"),
                     N("ZoomLocked")}});
    std::vector<SettingsCopyValue> deepSky = Numbers(
        {"DarkLevelHigh", "DarkLevelLow", "DSMagnitude",    "DSSize",       "DSSizeLimit", "LabelOption",
         "LevelHighLEDA", "LevelHighSAC", "LevelHighStras", "LevelLowLEDA", "LevelLowSAC", "LevelLowStras",
         "MagAdjust0",    "MagAdjust1",   "MagAdjust2",     "MagAdjust3",   "MagAdjust4",  "MagAdjust5",
         "MagAdjust6",    "MagAdjust7",   "MagAdjust8",     "MagAdjust9",   "MagAdjust10", "MagAdjust11",
         "MagAdjust12",   "MagLimit"});
    deepSky.push_back(T("NameFilter"));
    deepSky.push_back(N("ObjectTypes"));
    deepSky.push_back(N("Visible"));
    list.push_back({"DeepSky", deepSky});
    list.push_back({"EarthSat", Numbers({"GTDuration", "GTInterval", "GTLength", "PassDisplayInterval",
                                         "PassDisplayOption", "PassDuration", "PassMinAlt", "PassMinAltFlag",
                                         "PassOption", "PassPosInterval", "PassVisiblePasses"})});
    list.push_back({"EclipticGrid", grid("LatInterval", "LongInterval")});
    list.push_back({"Ephemeris", Numbers({"Entries", "Epoch", "IntervalDay", "IntervalHour", "IntervalMin",
                                          "IntervalSec", "TimeBase"})});
    list.push_back({"GalacticGrid", grid("LatInterval", "LongInterval")});
    list.push_back({"GridType",
                    {N("Altitude"), T("CatalogType"), N("DST"), T("Latitude"), N("LevelHighGCVS"),
                     N("Temperature"), N("TimeZone")},
                    false});
    list.push_back({"Horizon", Numbers({"LevelHigh", "LevelLow"})});
    for (int level = 1; level <= 10; ++level)
        list.push_back(
            {"Level" + std::to_string(level),
             Numbers({"DSMagLimit", "DSSizeLimit", "Field", "ScrollMode", "StarMagBright", "StarMagLimit"})});
    list.push_back({"Observer",
                    {N("Altitude"), N("DST"), T("Latitude"), T("Longitude"), N("Pressure"), N("Temperature"),
                     N("TimeZone")}});
    list.push_back(
        {"ObsPlan", Numbers({"AltBestFilter", "EndHour", "EndMin", "EndOption", "HideBestInvisible",
                             "MinBestAlt", "ShowBestUnobserved", "StandardEnd", "StandardStart", "StartHour",
                             "StartMin", "StartOption"})});
    list.push_back({"Planet", Numbers({"DrawFeatures", "LabelOutline", "LabelSatellites", "MoonDarkLimb",
                                       "OutlineLevel", "PlanetAbbrev", "SatStarMagLimit", "Visible"})});
    list.push_back({"Preferences", Numbers({"NewMap"})});
    list.push_back({"QuickCat", Numbers({"LevelHigh", "LevelLow"})});
    list.push_back({"RADecGrid", Numbers({"DecInterval", "LabelVisible", "LevelHigh", "LevelHigh2",
                                          "LevelLow", "LevelLow2", "Method", "RAInterval", "Visible"})});
    list.push_back({"ScaleLine", Numbers({"LevelHigh", "LevelLow", "Visible"})});
    list.push_back({"Shadow", Numbers({"LevelHigh", "LevelLow", "Visible"})});
    list.push_back({"SkyColour", {T("Colour0"), T("Colour1"), T("Colour2")}});
    list.push_back({"Stars", Numbers({"BV1",
                                      "BV2",
                                      "BV3",
                                      "BV4",
                                      "GSCHideTycho",
                                      "LabelMag",
                                      "LabelMagBetween1",
                                      "LabelMagBetween2",
                                      "LabelMagBright",
                                      "LabelMagFaint",
                                      "LabelMagOption",
                                      "LabelMagVar",
                                      "LevelBayerHigh",
                                      "LevelBayerLow",
                                      "LevelColourHigh",
                                      "LevelColourLow",
                                      "LevelDistHigh",
                                      "LevelDistLow",
                                      "LevelFlamsteedHigh",
                                      "LevelFlamsteedLow",
                                      "LevelHighGCVS",
                                      "LevelHighGSC",
                                      "LevelLowGCVS",
                                      "LevelLowGSC",
                                      "LevelMagHigh",
                                      "LevelMagLow",
                                      "LevelPMHigh",
                                      "LevelPMLow",
                                      "LevelProperHigh",
                                      "LevelProperLow",
                                      "MagLimit",
                                      "PMLine",
                                      "ShowColour",
                                      "ShowDoubles",
                                      "ShowFlamsteedWithBayer",
                                      "ShowVariables",
                                      "StarDotRadius",
                                      "StarGSCShowAllObjects",
                                      "StarLabelMagFilter",
                                      "StarLabelMagLimit",
                                      "StarMagBright",
                                      "StarRadBright",
                                      "StarRadFaint",
                                      "StarShowSize",
                                      "Visible"})});
    list.push_back({"TargetList", Numbers({"CatLevelHigh", "CatLevelLow", "CatShowUnobserved"})});
    list.push_back(
        {"Track",
         {T("TrackInterval", "Interval"), N("TrackLabelDate", "LabelDate"), N("TrackLabelDir", "LabelDir"),
          N("TrackLabelInt", "MarkInterval"), N("TrackLabelMag", "LabelMag"), N("TrackPoints", "Points")}});
    return list;
}

}  // namespace

const std::vector<SettingsCopySection>& SettingsCopyList() {
    static const std::vector<SettingsCopySection> list = BuildCopyList();
    return list;
}

const std::vector<std::string>& SettingsResetSections() {
    static const std::vector<std::string> sections = [] {
        std::vector<std::string> s = {"AltAzGrid", "Annotation", "AreaMap", "Asteroid",
                                      "BkImage",   "Comet",      "Compass", "Constellation"};
        for (int bar = 0; bar <= 11; ++bar)
            s.push_back("ControlBar-Bar" + std::to_string(bar));
        for (const char* name : {"ControlBar-Summary", "Coordinates", "CustomColour", "DailyEvents",
                                 "DeepSky", "Download", "EarthSat", "Eclipse", "EclipseSearch",
                                 "EclipticGrid", "Ephemeris", "GalacticGrid", "Geography", "GeographyView",
                                 "GridType", "Horizon", "ImageDisplay", "JupEvents", "LatLongGrid"})
            s.push_back(name);
        for (int level = 1; level <= 10; ++level)
            s.push_back("Level" + std::to_string(level));
        for (const char* name :
             {"LunarEclipse",   "ObsLog",       "ObsPlan",         "Paths",     "Planet",
              "PrinterColours", "PrinterFonts", "QuickCat",        "RADecGrid", "ScaleLine",
              "ScreenColours",  "ScreenFonts",  "Settings",        "Shadow",    "SkyColour",
              "SolarEclipse",   "Stars",        "TargetList",      "Telescope", "Tip",
              "Track",          "WindowPos",    "WorldAnnotation", "WorldView", "WriteImageFile"})
            s.push_back(name);
        return s;
    }();
    return sections;
}

const std::vector<std::string>& ProgramOnlyResetSections() {
    static const std::vector<std::string> sections = {"Asteroids", "Comets", "Constellations", "Planets",
                                                      "ControlBar"};
    return sections;
}

const std::vector<std::string>& SettingsResetPreferences() {
    static const std::vector<std::string> values = {"DefaultEyepiece",
                                                    "DefaultTelescope",
                                                    "DontPromptForCD",
                                                    "ImageDisplayMethod",
                                                    "ImageLongNames",
                                                    "ImageViewer",
                                                    "MaximizeMap",
                                                    "NewMap",
                                                    "PaneAltAz",
                                                    "PaneDeepSkyMagLimit",
                                                    "PaneLevel",
                                                    "PaneLMT",
                                                    "PaneLST",
                                                    "PaneMagLimit",
                                                    "PaneRADec",
                                                    "PaneSeparation",
                                                    "PaneTimeDate",
                                                    "PaneUTC",
                                                    "RealTimeUpdatePeriod",
                                                    "TickFreq",
                                                    "WindowPos2"};
    return values;
}

std::string ProgramSectionName(const std::string& listedName) {
    if (listedName == "Planet") return "Planets";
    if (listedName == "Comet") return "Comets";
    if (listedName == "Asteroid") return "Asteroids";
    if (listedName == "Constellation") return "Constellations";
    return listedName;
}

std::string ProgramValueName(const SettingsCopyValue& value) {
    return value.programName ? value.programName : value.name;
}

std::string VersionProfileName(int version) {
    return "Corvex Pro v" + std::to_string(version);
}

int SettingsFileLookup(const std::string& path) {
    struct stat info {};
    return stat(path.c_str(), &info) == 0 ? 0 : errno;
}

std::string UnreachableSettingsMessage(const std::string& path, int error, const std::string& nothingDone) {
    return StrFormat("Unable to open the settings file\n\"%s\"\n(%s).\n%s", path.c_str(),
                     SettingsErrorReason(error).c_str(), nothingDone.c_str());
}

std::string MissingSettingsMessage(const std::string& path) {
    return "Unable to open the Corvex settings file\n\"" + path +
           "\".\nIs Corvex Pro installed on your computer?";
}
