// Whole information pages against golden pages written by hand from the row formats
// (info/tests/golden): the deep-sky page with every catalogue section and with none, a user data
// catalogue's object with the right ascension in hours, minutes and seconds and in hours alone, a
// quick-catalog entry of type 0, the planet page of Mars, a comet's page.
#include "CatalogInfoPages.h"
#include "ChartCoreStrings.h"
#include "Constellation.h"
#include "DataCatalogFile.h"
#include "DeepSkyInfoPage.h"
#include "GoldenPage.h"
#include "HtmlPage.h"
#include "InfoPageParts.h"
#include "PlanetInfoPage.h"
#include "SmallBodyInfoPage.h"
#include "TestAngles.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

namespace {

// The constellation names the program reads at start, for the pages' Constellation rows.
class NamedConstellations {
public:
    // The initialiser copies the global ConstellationNames before the body overwrites it, and the
    // destructor puts that copy back. The list is filled with empty strings up to
    // kConstellationCount, so a valid constellation index stays within it, though only five
    // entries get a name. A test that needs another constellation has to add its pair here.
    NamedConstellations() : m_saved(ConstellationNames) {
        ConstellationNames.assign(kConstellationCount, std::string());
        // The index is used without a check: an abbreviation that ConstellationAbbreviation does
        // not list gives -1, which the cast to size_t turns into an index far outside the vector.
        for (const auto& [abbreviation, name] :
             {std::pair{"Lyr", "Lyra"}, std::pair{"Sgr", "Sagittarius"}, std::pair{"Ori", "Orion"},
              std::pair{"Tau", "Taurus"}, std::pair{"Aqr", "Aquarius"}})
            ConstellationNames[static_cast<size_t>(ConstellationNamed(abbreviation))] = name;
    }
    // ConstellationNames is global, so without this the test names would stay in place for the
    // tests that run later in the same process.
    ~NamedConstellations() { ConstellationNames = m_saved; }
    // Searches by abbreviation. Within the class this hides the free function of the same name
    // below, which searches by full name; the tests call the free one.
    static int ConstellationNamed(const std::string& abbreviation) {
        for (int i = 0; i < kConstellationCount; ++i)
            if (abbreviation == ConstellationAbbreviation(i)) return i;
        return -1;
    }

private:
    std::vector<std::string> m_saved;
};

// Searches by full name, so each test creates its NamedConstellations object before it asks for an
// index. With no match the -1 survives a cast to int16_t but becomes 255 where the field is a
// uint8_t, as for the planets and the SAC record.
int ConstellationNamed(const std::string& name) {
    for (int i = 0; i < kConstellationCount; ++i)
        if (ConstellationText(i) == name) return i;
    return -1;
}

// M 57 as the database gives it, for an observer whose sidereal time is 20h; the place of date
// is J2000.0 itself, so the atlas rows need no precession.
DeepSkyObjectInfo RingNebula() {
    DeepSkyObjectInfo info;
    info.PopularName = "Ring Nebula";
    info.Type = 5;
    info.Names = {"M 57", "NGC 6720"};
    // Hundredths of a magnitude: 880 stands for 8.80.
    info.Magnitude = 880;
    info.SurfaceBrightness = 1234;
    info.MajorSize = 230;
    info.MinorSize = 150;
    info.PositionAngle = 60;
    info.Constellation = static_cast<int16_t>(ConstellationNamed("Lyra"));
    // Hours with their fractions, times 15 degrees an hour, times kDeg: 18h 53m 15s is 18.8875
    // hours, or 283.3125 degrees. The catalogue records further down hold scaled arcseconds
    // instead, so the two forms must not be mixed.
    info.RAApparent = (18 + 53.0 / 60 + 15.0 / 3600) * 15 * kDeg;
    info.DecApparent = (33 + 1.0 / 60 + 45.0 / 3600) * kDeg;
    info.Altitude = 45.5 * kDeg;
    info.Azimuth = -90 * kDeg;
    // Hours counted from the start of the day, which may fall outside 0 to 24: -0.5 is 23:30 on
    // the day before and 25.25 is 01:15 on the day after.
    info.Rise = -0.5;
    info.Transit = 7.25;
    info.Set = 25.25;
    info.JulianDate = 2451545.0;
    return info;
}

// Shared by both deep-sky tests, so their golden pages differ only through what the caller put
// into info. The title and the sidereal time are fixed here, and changing either affects both
// pages.
std::string DeepSkyPage(const DeepSkyObjectInfo& info) {
    CHtmlPage page("/s/normal.css");
    InfoPageInputs in;
    in.Name = "M 57";
    in.LastHours = 20.0;
    WriteDeepSkyInfoPage(page, info, in);
    return page.Finish();
}

// RingNebula sets none of the Has flags, so this page covers the rows that come from the database
// fields alone.
TEST(GoldenPages, DeepSkyObjectKnownOnlyToTheDatabase) {
    const NamedConstellations names;
    EXPECT_TRUE(infotest::MatchesGolden("deepsky_database_only.htm", DeepSkyPage(RingNebula())));
}

TEST(GoldenPages, DeepSkyObjectInEveryCatalogue) {
    const NamedConstellations names;
    DeepSkyObjectInfo info = RingNebula();
    const int lyra = ConstellationNamed("Lyra");
    // 18h 53m 35.08s, +33 01' 45.4" in hundredths of an arcsecond.
    const int32_t ra = 102022620, dec = 11890540;

    // Each catalogue has a Has flag and a record of its own, and both are set for every section.
    // The records are filled through references into info; with a plain copy the values would
    // never reach the page.
    info.HasNgcIc = 1;
    NgcIcRecord& n = info.NgcIc;
    // The count is kept by hand and has to agree with the entries of Names filled below it.
    n.NameCount = 2;
    n.Names[0] = "NGC 6720";
    n.Names[1] = "M 57";
    n.Class = 4;
    // 18h 53m 35.08s is 68015.08 seconds of time; times 15 that is 1020226.2 arcseconds, and times
    // 100 it is 102022620. The NGC/IC, SAC, LEDA and planetary nebula records share this value.
    n.RA = ra;
    n.Dec = dec;
    n.BMagnitude = 970;
    n.VMagnitude = 880;
    n.MajorSize = 230;
    n.MinorSize = 150;
    n.PositionAngle = 60;
    n.Classification = "Neb ring";
    n.Remarks = "Ring Nebula in Lyra";

    info.HasSac = 1;
    SacRecord& s = info.Sac;
    s.NameCount = 2;
    s.Names[0] = "M 57";
    s.Names[1] = "NGC 6720";
    s.RA = ra;
    s.Dec = dec;
    s.Magnitude = 880;
    s.SurfaceBrightness = 1070;
    s.Type = 16;
    s.Constellation = static_cast<uint8_t>(lyra);
    s.MajorSize = 86;
    s.MinorSize = 62;
    s.StarMagnitude = 1480;
    s.Classification = "4+3";
    s.Description = "!!; B,vL,vlE,Ring";
    // The ampersand has a meaning of its own in HTML, so the golden page also pins down how free
    // text is written into the markup.
    s.Notes = "Ring & central star";

    info.HasLeda = 1;
    info.LedaNames = {"PGC 62532", "M 57"};
    LedaRecord& l = info.Leda;
    l.RA = ra;
    // The sign is turned round on purpose of coverage: the same figures as in the other sections,
    // but for a southern declination.
    l.Dec = -dec;
    l.Flags = 1 | 2 | 16;  // low precision; barred, compact
    l.GalacticLongitude = 63.17f;
    l.GalacticLatitude = 13.98f;
    l.SupergalacticLongitude = 72.5f;
    l.SupergalacticLatitude = -10.25f;
    l.Diameter = 123;
    l.DiameterError = 45;
    l.AxisRatio = 1.5f;
    l.AxisRatioError = 30;
    l.PositionAngle = 60;
    l.Inclination = 35.5f;
    l.LogCorrectedDiameter = 1000;
    l.GroupNumber = 1234;
    l.MorphologicalType = "SBb(r)";
    l.TypeCode = 3.1f;
    l.BMagnitude = 12345;
    l.TotalBV = -650;
    l.W20 = 250.5f;
    l.LogVelocityDispersion = 2000;
    l.GalacticExtinction = 120;
    l.LogMaxRotation = 2300;
    l.RadioVelocity = 1234.5f;
    l.OpticalVelocityError = 12.3f;
    l.AbsoluteBMagnitude = -20500;

    info.HasHarris = 1;
    HarrisRecord& h = info.Harris;
    h.Id = "NGC 6779";
    h.OtherName = "M 56";
    // This record uses coarser units than the others: 69395.5 seconds of time times 15 times 10
    // gives 10409325.
    h.RA = (19 * 3600 + 16 * 60 + 35.5) * 15 * 10;  // tenths of an arcsecond
    // The minus stands before the whole sum, so minutes and seconds count southwards too: -108665
    // arcseconds.
    h.Dec = -(30 * 3600 + 11 * 60 + 5);             // whole arcseconds
    h.GalacticLongitude = 6272;
    h.GalacticLatitude = 813;
    h.DistanceSun = 10.1f;
    h.X = 1.5f;
    h.Y = -2.0f;
    h.Z = 0.25f;
    h.Reddening = 26;
    h.IntegratedV = 832;
    h.RRLyraeFrequency = 15;
    h.HorizontalBranchMorphology = "EB ";
    h.RadialVelocity = -135.6f;
    h.Concentration = 250;
    h.ConcentrationFlags = {'c', ':'};
    h.HalfMassRadius = 111;
    h.HalfMassUncertain = ':';

    info.HasPn = 1;
    PnRecord& p = info.Pn;
    p.NameCount = 2;
    p.Names[0] = "PN G063.1+13.9";
    p.Names[1] = "NGC 6720";
    p.RA = ra;
    p.Dec = dec;
    p.Flags = 1 | 4;  // RA of low precision, optical diameter uncertain
    p.PositionReference = "PNG 1992";
    p.Discoverer = "Darquier 1779";
    p.OpticalDiameter = 860;
    p.OpticalQualifier = '>';
    // Has to agree with the number of Distances entries filled below.
    p.DistanceCount = 2;
    p.Distances[0] = PnDistance{'K', '-', "0.7", "1.2", ':', "Ref9"};
    p.Distances[1] = PnDistance{'W', ' ', "", "2.5", ' ', ""};
    p.RadialVelocity = -192;
    p.ExpansionOIII = PnExpansion{' ', 200, ' ', "Weinberger", '+'};
    p.ExpansionNII = PnExpansion{'<', 255, '*', "", ' '};
    p.MagnitudeV = 1475;
    p.VQualifier = ':';
    p.PhotometricQuality = 'B';
    p.CentralStar = "Central star of the Ring";

    EXPECT_TRUE(infotest::MatchesGolden("deepsky_all_catalogues.htm", DeepSkyPage(info)));
}

// Mars with every row of its own: a set but no transit, the south pole sunlit, the north pole
// tilted towards the Earth; the Julian date is J2000.0, so the atlas rows need no precession.
TEST(GoldenPages, Mars) {
    const NamedConstellations names;
    PlanetInfo mars;
    mars.body = kBodyMars;
    // The topocentric place differs slightly from the one in ra and dec below, 15.25s against
    // 16.123s and 21.5" against 20.75", so a page that swapped the two would no longer match.
    mars.topoRa = (5 + 30.0 / 60 + 15.25 / 3600) * 15 * kDeg;
    mars.topoDec = (23 + 26.0 / 60 + 21.5 / 3600) * kDeg;
    mars.constellation = static_cast<uint8_t>(ConstellationNamed("Taurus"));
    mars.altitude = -12.25 * kDeg;
    mars.azimuth = 300.5 * kDeg;
    mars.rise = 16.75;
    // -999 marks an event that does not happen on the day. It is a marker and not an hour, unlike
    // the small negative rise time in RingNebula.
    mars.transit = -999;
    mars.set = 8.125;
    mars.ra = (5 + 30.0 / 60 + 16.123 / 3600) * 15 * kDeg;
    mars.dec = (23 + 26.0 / 60 + 20.75 / 3600) * kDeg;
    mars.distance = 0.6234567;
    mars.parallax = 14.1;
    mars.lon = -30 * kDeg;
    mars.lat = -1.5 * kDeg;
    mars.r = 1.3812345;
    mars.magnitude = -123;
    mars.fraction = 0.93;
    mars.phaseAngle = 30 * kDeg;
    mars.elongation = 140 * kDeg;
    mars.equatorialSD = 7.55;
    mars.polarSD = 7.5;
    mars.lightTime = 311.3;
    mars.brightLimb = 250 * kDeg;
    // Given without the kDeg factor, unlike the three angles that follow.
    mars.mars.omega = 123.4;
    // De and Ds have opposite signs, so exchanging the tilt towards the Earth with the tilt
    // towards the Sun would show up in the page.
    mars.mars.De = 12.5 * kDeg;
    mars.mars.Ds = -5 * kDeg;
    mars.mars.P = 340.3 * kDeg;
    CHtmlPage page("/s/normal.css");
    InfoPageInputs in;
    in.Name = "Mars";
    in.LastHours = 7.0;
    // The date text and the Julian date are separate arguments and need not agree: here the text
    // names a day in 2026 while the Julian date is noon on 1 January 2000.
    WritePlanetInfoPage(page, mars, "14 Dec 2026 20:00:00", 2451545.0, in);
    EXPECT_TRUE(infotest::MatchesGolden("planet_mars.htm", page.Finish()));
}

// A comet that does not rise on the day (it is up at midnight) and sets the next day, with a
// southern declination that rounds to whole arcminutes.
TEST(GoldenPages, Comet) {
    const NamedConstellations names;
    SmallBodyInfo comet;
    comet.kind = kSmallBodyKindComet;
    comet.number = 7;
    // strcpy checks no length, so the field must hold the text and its closing null: 22 bytes for
    // this name, 21 for the date text below.
    std::strcpy(comet.name, "C/1995 O1 (Hale-Bopp)");
    std::strcpy(comet.dateText, "01 Jan 2000 12:00:00");
    comet.julianDate = 2451545.0;
    comet.magnitude = -80;
    comet.elongation = 45 * kDeg;
    comet.distance = 1.3151;
    comet.r = 0.9141;
    comet.parallax = 6.69;
    comet.topoRa = (23 + 5.0 / 60 + 30.04 / 3600) * 15 * kDeg;
    // 29' 59.7" is 29.995', so rounding to whole arcminutes carries to 12 degrees 30'. The minus
    // covers the whole sum; placed on the degrees alone it would give about -11.5 degrees.
    comet.topoDec = -(12 + 29.0 / 60 + 59.7 / 3600) * kDeg;
    comet.ra = (23 + 5.0 / 60 + 31.96 / 3600) * 15 * kDeg;
    comet.dec = -(12 + 29.0 / 60 + 59.4 / 3600) * kDeg;
    comet.constellation = ConstellationNamed("Aquarius");
    comet.altitude = -5.75 * kDeg;
    // Close enough to 101 that rounding to one or two decimals has to carry into the whole
    // degrees.
    comet.azimuth = 100.999 * kDeg;
    comet.rise = -999;
    comet.transit = 23.75;
    // Past 24, so this is 00:30 on the next day.
    comet.set = 24.5;
    CHtmlPage page("/s/normal.css");
    InfoPageInputs in;
    // The display name is made from the comet itself, so this call has to come after its fields
    // are filled.
    in.Name = SmallBodyDisplayName(comet);
    in.LastHours = 1.0;
    WriteSmallBodyInfoPage(page, comet, in);
    EXPECT_TRUE(infotest::MatchesGolden("comet.htm", page.Finish()));
}

// A catalogue of fixed columns: name 0-7, RA h 9-10, m 12-13, s 15-18, sign 20, d 21-22, m 24-25,
// s 27-28, a magnitude 30-33 with the suffix " mag", a class 35-44 that reaches past the line.
DataCatalogEntry ClusterCatalog(int raForm) {
    DataCatalogEntry c;
    c.Name = "Test & Clusters";
    c.Epoch = "J2000";
    // Appends to c.Fields, so the order of the calls below fixes each field's index. Columns count
    // from 0 and the last one is included.
    auto field = [&c](const char* name, int first, int last, const char* units = "") {
        c.Fields.push_back(DataCatalogField{name, units, first, last});
    };
    field("Name", 0, 7);
    field("RAh", 9, 10);
    field("RAm", 12, 13);
    field("RAs", 15, 18);
    field("DE-", 20, 20);
    field("DEd", 21, 22);
    field("DEm", 24, 25);
    field("DEs", 27, 28);
    field("Vmag", 30, 33, " mag");
    field("Class", 35, 44);
    c.FieldCount = static_cast<int32_t>(c.Fields.size());
    // The first number is the form, the others are indices into Fields: 1, 2 and 3 are RAh, RAm
    // and RAs. Form 0 uses all three; form 2 takes the hours alone. A field inserted ahead of
    // these would shift the indices here and in DecLayout.
    c.RALayout = raForm == 0 ? std::array<int32_t, 4>{0, 1, 2, 3} : std::array<int32_t, 4>{2, 1, 2, 3};
    // Form 0 again, then the indices of the sign, degrees, minutes and seconds: DE-, DEd, DEm and
    // DEs.
    c.DecLayout = {0, 4, 5, 6, 7};
    return c;
}

TEST(GoldenPages, DataCatalogObjectInBothRightAscensionForms) {
    const NamedConstellations names;
    DataCatalogObjectInfo info;
    DataCatalogRecord record;
    record.Name = "Obj 1";
    record.ObjectType = 3;
    // The record is a header of fixed size followed by the raw catalogue line. The buffer gets the
    // header's size before encoding, and the line is appended afterwards, so it starts right
    // behind the header.
    info.Record.resize(kDataCatalogRecordHeaderSize);
    EncodeDataCatalogRecord(record, info.Record);
    // The spacing matters, since fields are cut by column: "05" stands at 9-10, "+" at 20, "8.4"
    // at 31-33. "II3m" fills 35-38 and the line break 39-40, so the Class field, which runs to 44,
    // asks for more than the line has.
    const std::string line = "Obj 1    05 34 31.9 +22 00 52  8.4 II3m\r\n";
    info.Record.insert(info.Record.end(), line.begin(), line.end());
    info.Magnitude = 840;
    info.MajorSize = 420;
    info.Constellation = static_cast<int16_t>(ConstellationNamed("Taurus"));
    // Slightly finer than the text of the line, 31.96s against 31.9 and 52.4" against 52, so the
    // golden page tells the object's own position from the catalogue's columns.
    info.RAApparent = (5 + 34.0 / 60 + 31.96 / 3600) * 15 * kDeg;
    info.DecApparent = (22 + 0.0 / 60 + 52.4 / 3600) * kDeg;
    info.Altitude = 17.2 * kDeg;
    info.Azimuth = 95 * kDeg;
    info.Rise = 20.5;
    info.Transit = 3.25;
    info.Set = 10.0;
    info.DateTimeText = "01 Jan 2000 12:00:00";
    info.JulianDate = 2451545.0;
    // The record stays the same in both passes and only the catalogue's layout changes, so
    // differences between the two golden pages come from the right ascension form.
    for (int form : {0, 2}) {
        CHtmlPage page("/s/normal.css");
        InfoPageInputs in;
        in.Name = "Obj 1";
        in.LastHours = 6.0;
        WriteDataCatalogInfoPage(page, info, ClusterCatalog(form), in);
        EXPECT_TRUE(infotest::MatchesGolden(
            form == 0 ? "datacatalog_ra_form0.htm" : "datacatalog_ra_form2.htm", page.Finish()));
    }
}

// No type is assigned, so the type 0 of the test's name rests on the default in
// QuickCatalogObjectInfo. Azimuth, rise and set are likewise left at their defaults.
TEST(GoldenPages, QuickCatalogEntryOfTypeZero) {
    const NamedConstellations names;
    QuickCatalogObjectInfo info;
    // The angle brackets would read as a tag if they reached the page unescaped. The same text
    // serves as the page's name below.
    info.Name = "My <target>";
    info.Notes = "Seen in 10x50";
    info.Epoch = "B1950";
    // Hundredths of an arcsecond: 21599.97 seconds of time times 1500 is 32399955, just short of
    // the 32400000 of 6h, so rounding must carry through seconds, minutes and hours.
    info.RA = (5 * 3600 + 59 * 60 + 59.97) * 15 * 100;  // rounds to 6h 00m 00.0s
    info.Dec = -(1 * 3600 + 0 * 60 + 0.4) * 100;
    info.Constellation = static_cast<int16_t>(ConstellationNamed("Orion"));
    info.RAApparent = (6 + 0.5 / 60) * 15 * kDeg;
    // The whole degrees are 0 here, so the sign cannot come from them and has to be taken from the
    // full value.
    info.DecApparent = -(59.0 / 60 + 30.0 / 3600) * kDeg;
    info.Altitude = -0.2;
    info.Transit = 12.0;
    info.DateTimeText = "01 Jan 2000 12:00:00";
    info.JulianDate = 2451545.0;
    CHtmlPage page("/s/normal.css");
    InfoPageInputs in;
    in.Name = info.Name;
    in.LastHours = 6.0;
    WriteQuickCatalogInfoPage(page, info, in);
    EXPECT_TRUE(infotest::MatchesGolden("quickcatalog_type0.htm", page.Finish()));
}

// The Sun, the Moon, Venus, Jupiter and Saturn at the place and times of the Mars page, each with
// the rows of its own.
TEST(GoldenPages, SunMoonVenusJupiterSaturn) {
    const NamedConstellations names;
    // Gives every body the same base values, and each one below overrides only what its page needs
    // to differ. A change here therefore touches all five golden pages.
    auto body = [](int index) {
        PlanetInfo p;
        p.body = index;
        p.topoRa = (5 + 30.0 / 60 + 15.25 / 3600) * 15 * kDeg;
        p.topoDec = (23 + 26.0 / 60 + 21.5 / 3600) * kDeg;
        p.constellation = static_cast<uint8_t>(ConstellationNamed("Taurus"));
        p.altitude = -12.25 * kDeg;
        p.azimuth = 300.5 * kDeg;
        p.rise = 16.75;
        p.transit = 0.5;
        p.set = 8.125;
        p.ra = (5 + 30.0 / 60 + 16.123 / 3600) * 15 * kDeg;
        p.dec = (23 + 26.0 / 60 + 20.75 / 3600) * kDeg;
        p.distance = 4.2345678;
        p.parallax = 2.08;
        p.lon = 75 * kDeg;
        p.lat = 1.25 * kDeg;
        p.r = 5.1234567;
        p.magnitude = -220;
        p.fraction = 0.99;
        p.phaseAngle = 10 * kDeg;
        p.elongation = 170 * kDeg;
        p.equatorialSD = 22.0;
        p.polarSD = 20.6;
        p.lightTime = 2111.6;
        return p;
    };
    PlanetInfo sun = body(kBodySun);
    sun.magnitude = -2674;
    sun.distance = 0.9833;
    // lon, lat and r are cleared for the Sun, which would otherwise keep the planet values from
    // body.
    sun.lon = sun.lat = sun.r = 0;
    sun.equatorialSD = 975.5;
    sun.polarSD = 0;
    sun.lightTime = 499.0;
    PlanetInfo moon = body(kBodyMoon);
    // In kilometres, while the other bodies have astronomical units; the light time of 1.3 seconds
    // fits this distance. The parallax of 3420.55 arcseconds is 57' 0.55".
    moon.distance = 384400.04;
    moon.parallax = 3420.55;
    moon.equatorialSD = 932.6;
    moon.polarSD = 0;
    moon.lightTime = 1.3;
    PlanetInfo venus = body(kBodyVenus);
    venus.equatorialSD = 12.34;
    venus.polarSD = 0;
    venus.brightLimb = 250 * kDeg;
    PlanetInfo jupiter = body(kBodyJupiter);
    jupiter.jupiterCM1 = 123.4;
    jupiter.jupiterCM2 = 234.6;
    jupiter.jupiterP = 20.5 * kDeg;
    const double x[4] = {1.2345, -3.5, 10.25, -20.0625}, y[4] = {0.125, -0.5, 0.75, 1.0};
    // One entry per satellite: two different pairs of bits, none at all, and a single bit, so
    // combined and empty states both appear.
    const int32_t flags[4] = {1 | 8, 2 | 4, 0, 4};
    for (int i = 0; i < 4; ++i) {
        jupiter.jupiterX[i] = x[i];
        jupiter.jupiterY[i] = y[i];
        jupiter.jupiterFlags[i] = flags[i];
    }
    PlanetInfo saturn = body(kBodySaturn);
    saturn.ringSemiMajor = 20.25;
    saturn.ringSemiMinor = 4.1;
    saturn.ringB = 12.34 * kDeg;
    saturn.ringBprime = 11.5 * kDeg;
    saturn.ringP = 6.78 * kDeg;
    // Has to agree with the number of satellites filled below.
    saturn.satelliteCount = 3;
    saturn.satellites[0] = SatelliteView{12.9, 30.44, 1290};
    saturn.satellites[1] = SatelliteView{271.9, 12.34, 1050};
    saturn.satellites[2] = SatelliteView{90.0, 45.06, 1030};
    // The table holds pointers to the local bodies above, which stay alive until the loop is done.
    // A further body needs a row here and a golden page of its own.
    const struct {
        const PlanetInfo* info;
        const char* name;
        const char* golden;
    } cases[] = {{&sun, "Sun", "planet_sun.htm"},
                 {&moon, "Moon", "planet_moon.htm"},
                 {&venus, "Venus", "planet_venus.htm"},
                 {&jupiter, "Jupiter", "planet_jupiter.htm"},
                 {&saturn, "Saturn", "planet_saturn.htm"}};
    for (const auto& c : cases) {
        // A new page for each body, so nothing from the one before carries over.
        CHtmlPage page("/s/normal.css");
        InfoPageInputs in;
        in.Name = c.name;
        in.LastHours = 7.0;
        WritePlanetInfoPage(page, *c.info, "14 Dec 2026 20:00:00", 2451545.0, in);
        // EXPECT_TRUE records a mismatch and goes on, so one run reports every body whose page
        // differs.
        EXPECT_TRUE(infotest::MatchesGolden(c.golden, page.Finish()));
    }
}

}  // namespace
