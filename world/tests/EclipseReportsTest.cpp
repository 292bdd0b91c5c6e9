// The local-circumstance pages from fixed records, and the curve layer's plane points.
#include "EclipseCurveLayer.h"
#include "EclipseReports.h"
#include "HtmlPage.h"
#include "SolarEclipse.h"
#include "WorldProjection.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

// Returns what follows the opening body tag, so the head and its style sheet name stay out of the
// comparisons. The 7 is the length of the marker, six characters of tag and one newline, and the
// marker has to be in the page for the offset to hold.
std::string Body(const CHtmlPage& page) {
    const std::string& html = page.Html();
    return html.substr(html.find("<body>\n") + 7);
}

// The base record for both solar tests. C1 lies below the horizon and the two later instants above
// it, which is what calls for the sunrise remark. C2 and C3 are not marked present and total is
// not set, so the page must treat the eclipse as partial and leave out the total phase.
SolarCircumstancesRecord PartialAtSunrise() {
    SolarCircumstancesRecord r;
    r.heading = "Total solar eclipse --- 2024 Apr 08";
    r.visible = true;
    for (int i : {kSolarMaximum, kSolarC1, kSolarC4})
        r.present[i] = true;
    r.time[kSolarC1] = "2024 Apr 08  17:01:02";
    r.time[kSolarMaximum] = "2024 Apr 08  18:02:03";
    r.time[kSolarC4] = "2024 Apr 08  19:03:04";
    // The values exercise the rounding to one decimal: 230.04 prints as 230.0 and 100.46 as 100.5.
    r.positionAngle[kSolarC1] = 230.04;
    r.positionAngle[kSolarMaximum] = 180.0;
    r.positionAngle[kSolarC4] = 100.46;
    // -1.25 is exact in binary, a true tie at one decimal, and the expected text has it as -1.2,
    // the even digit.
    r.sunAltitude[kSolarC1] = -1.25;
    r.sunAltitude[kSolarMaximum] = 4.0;
    r.sunAltitude[kSolarC4] = 12.5;
    r.magnitude = 0.5123;
    r.ratio = 1.0567;
    r.latitude = 40.5;
    // Longitude counts positive to the west, and zero falls on that side: the page prints W.
    r.longitude = 0.0;
    r.height = 12;
    // Zero is the boundary between ahead and behind; the page words it as 0h ahead of UT.
    r.timeDifference = 0;
    return r;
}

TEST(EclipseReportPage, PartialOutsideThePathWithTheSunriseRemark) {
    CHtmlPage page("normal.css");
    WriteSolarCircumstancesBody(page, PartialAtSunrise());
    // The whole body is compared, so row order, blanks and escapes all count, and a stray section
    // for C2 or C3 would fail. The degree sign is the UTF-8 pair c2 b0; where a digit follows it
    // the literal must be split, or the hex escape would swallow that digit.
    EXPECT_EQ(
        Body(page),
        "<h3>Observing site</h3>\n"
        "<table class=\"Info\">\n"
        "<tr class=\"Info\">\n<td class=\"InfoName\">Latitude: </td><td class=\"InfoValue\">40\xc2\xb0"
        "30&#39; 0&quot; N </td></tr>\n"
        "<tr class=\"Info\">\n<td class=\"InfoName\">Longitude: </td><td class=\"InfoValue\">0\xc2\xb0"
        "0&#39; 0&quot; W </td></tr>\n"
        "<tr class=\"Info\">\n<td class=\"InfoName\">Height: </td><td class=\"InfoValue\">12 metres "
        "</td></tr>\n"
        "<tr class=\"Info\">\n<td class=\"InfoName\">Time zone: </td><td class=\"InfoValue\">0h ahead of "
        "UT </td></tr>\n"
        "</table>\n"
        "<h3>Eclipse type</h3>\n"
        "<p>The eclipse here is partial. The Sun rises during the eclipse.</p>\n"
        "<h3>Times</h3>\n"
        "<h4>Partial phase begins</h4>\n"
        "<table class=\"Info\">\n"
        "<tr class=\"Info\">\n<td class=\"InfoName\">Time: </td><td class=\"InfoValue\">2024 Apr 08  "
        "17:01:02 </td></tr>\n"
        "<tr class=\"Info\">\n<td class=\"InfoName\">Position angle of the Moon&#39;s centre: </td><td "
        "class=\"InfoValue\">230.0\xc2\xb0 </td></tr>\n"
        "<tr class=\"Info\">\n<td class=\"InfoName\">Sun&#39;s altitude: </td><td "
        "class=\"InfoValue\">-1.2\xc2\xb0"
        " </td></tr>\n"
        "</table>\n"
        "<h4>Maximum eclipse</h4>\n"
        "<table class=\"Info\">\n"
        "<tr class=\"Info\">\n<td class=\"InfoName\">Time: </td><td class=\"InfoValue\">2024 Apr 08  "
        "18:02:03 </td></tr>\n"
        "<tr class=\"Info\">\n<td class=\"InfoName\">Magnitude: </td><td class=\"InfoValue\">0.512 "
        "</td></tr>\n"
        "<tr class=\"Info\">\n<td class=\"InfoName\">Moon/Sun size ratio: </td><td "
        "class=\"InfoValue\">1.057 </td></tr>\n"
        "<tr class=\"Info\">\n<td class=\"InfoName\">Position angle of the Moon&#39;s centre: </td><td "
        "class=\"InfoValue\">180.0\xc2\xb0 </td></tr>\n"
        "<tr class=\"Info\">\n<td class=\"InfoName\">Sun&#39;s altitude: </td><td "
        "class=\"InfoValue\">4.0\xc2\xb0"
        " </td></tr>\n"
        "</table>\n"
        "<h4>Partial phase ends</h4>\n"
        "<table class=\"Info\">\n"
        "<tr class=\"Info\">\n<td class=\"InfoName\">Time: </td><td class=\"InfoValue\">2024 Apr 08  "
        "19:03:04 </td></tr>\n"
        "<tr class=\"Info\">\n<td class=\"InfoName\">Position angle of the Moon&#39;s centre: </td><td "
        "class=\"InfoValue\">100.5\xc2\xb0 </td></tr>\n"
        "<tr class=\"Info\">\n<td class=\"InfoName\">Sun&#39;s altitude: </td><td "
        "class=\"InfoValue\">12.5\xc2\xb0"
        " </td></tr>\n"
        "</table>\n");
}

TEST(EclipseReportPage, TotalWithItsDurationAndTheSiteInOtherQuarters) {
    SolarCircumstancesRecord r = PartialAtSunrise();
    r.total = true;
    // The total phase needs both inner contacts. Their times, 18:01:00 and 18:05:28, are 268 s
    // apart, in step with the duration set below.
    r.present[kSolarC2] = r.present[kSolarC3] = true;
    r.time[kSolarC2] = "2024 Apr 08  18:01:00";
    r.time[kSolarC3] = "2024 Apr 08  18:05:28";
    // 268.14 s is 4 whole minutes (240 s) and 28.14 s, printed as 4m 28.1s.
    r.durationSeconds = 268.14;
    // Lifts C1 above the horizon so that the sunrise remark goes away; the search for the closing
    // tag straight after the duration proves that it did.
    r.sunAltitude[kSolarC1] = 5;
    r.latitude = -33.5;
    r.longitude = -151.25;   // east
    // The difference is in minutes and positive when local time is behind: 600 / 60 gives 10h.
    r.timeDifference = 600;  // behind UT
    CHtmlPage page("normal.css");
    WriteSolarCircumstancesBody(page, r);
    const std::string body = Body(page);
    EXPECT_NE(body.find("<p>The eclipse here is total, lasting 4m 28.1s.</p>"), std::string::npos);
    EXPECT_NE(body.find("<h4>Total phase begins</h4>"), std::string::npos);
    EXPECT_NE(body.find("<h4>Total phase ends</h4>"), std::string::npos);
    EXPECT_NE(body.find("33\xc2\xb0"
                        "30&#39; 0&quot; S"),
              std::string::npos);
    EXPECT_NE(body.find("151\xc2\xb0"
                        "15&#39; 0&quot; E"),
              std::string::npos);
    EXPECT_NE(body.find("10h behind UT"), std::string::npos);

    // The record keeps its total flag and all its contacts, so this shows that visible overrides
    // them.
    r.visible = false;
    CHtmlPage none("normal.css");
    WriteSolarCircumstancesBody(none, r);
    // Comparing from this heading to the end of the page proves that no table of times follows the
    // sentence.
    EXPECT_EQ(Body(none).substr(Body(none).find("<h3>Eclipse type")),
              "<h3>Eclipse type</h3>\n<p>No eclipse occurs here.</p>\n");
}

TEST(EclipseReportPage, TotalPenumbralLunarEclipseHasNoUmbralRows) {
    LunarCircumstancesRecord r;
    LunarEclipseCircumstances& c = r.circumstances;
    c.type = 1;
    c.umbralMagnitude = -0.02;
    c.penumbralMagnitude = 1.0234;
    // Every contact is first marked as absent, then the three that occur are filled in; the order
    // matters, since this loop would wipe times set before it.
    for (double& t : c.time)
        t = kLunarNoContact;
    c.time[kLunarGreatest] = 0.5;
    // Contact times are hours from localEpoch, which is 2023 Feb 25 0h: -2.0 gives Feb 24
    // 22:00:00, and P4 - P1 = 3 - (-2) gives the 5h duration.
    c.time[kLunarP1] = -2.0;
    c.time[kLunarP4] = 3.0;
    c.positionAngle[kLunarP1] = 1.0;
    c.positionAngle[kLunarP4] = 4.0;
    // Declination and hour angle are in radians: -0.2 is 11.46 degrees south, or 11 deg 28', and
    // -0.5 is 28.65 degrees east, or 28 deg 39'.
    c.dec[kLunarP1] = -0.2;
    c.gha[kLunarP1] = -0.5;
    r.localEpoch = 2460000.5;
    r.moonAltitude[kLunarGreatest] = 0.3;
    // Below the horizon at P1 but above it at greatest eclipse and P4, hence a partly visible
    // eclipse.
    r.moonAltitude[kLunarP1] = -0.1;
    r.moonAltitude[kLunarP4] = 0.5;
    r.year = 2023;
    r.month = 2;
    r.day = 24;
    r.timeDifference = -90;
    EXPECT_EQ(LunarCircumstancesTitle(r), "Total penumbral lunar eclipse --- 2023 Feb 24");
    CHtmlPage page("normal.css");
    WriteLunarCircumstancesBody(page, r);
    const std::string body = Body(page);
    // These needles are chosen so that the penumbral rows cannot match them: the search is
    // case-sensitive, and "penumbra" breaks up "enters umbra" and "the umbral phase".
    EXPECT_EQ(body.find("umbra<"), std::string::npos);
    EXPECT_EQ(body.find("Umbral"), std::string::npos);
    EXPECT_EQ(body.find("the umbral phase"), std::string::npos);
    EXPECT_EQ(body.find("enters umbra"), std::string::npos);
    EXPECT_EQ(body.find("Totality"), std::string::npos);
    EXPECT_NE(body.find("1h 30m ahead of UT"), std::string::npos);
    EXPECT_NE(body.find("<p>Part of the eclipse is visible here.</p>"), std::string::npos);
    EXPECT_NE(body.find("Moon enters penumbra: </td><td class=\"InfoValue\">2023 Feb 24  22:00:00"),
              std::string::npos);
    EXPECT_NE(body.find("Penumbral magnitude: </td><td class=\"InfoValue\">1.023"), std::string::npos);
    EXPECT_NE(body.find("Duration of the penumbral phase: </td><td class=\"InfoValue\">5h 0m 0s"),
              std::string::npos);
    // The sub-lunar point: 11 deg 28' S, 28 deg 39' E.
    EXPECT_NE(body.find("11\xc2\xb0"
                        "28&#39;S 028\xc2\xb0"
                        "39&#39;E"),
              std::string::npos);
    // With type still 1, the penumbral magnitude alone decides the word: 1.0234 is total, 0.8
    // partial.
    r.circumstances.penumbralMagnitude = 0.8;
    EXPECT_EQ(LunarCircumstancesTitle(r), "Partial penumbral lunar eclipse --- 2023 Feb 24");
    // Years are astronomical, with a year 0, so -584 is 1 + 584 = 585 BC, padded to four places.
    r.year = -584;
    EXPECT_EQ(LunarCircumstancesTitle(r), "Partial penumbral lunar eclipse ---  585BC Feb 24");
}

// A central line leaving the view and coming back: two pieces, each ending on the square's edge.
TEST(EclipseCurveLayer, PiecesEndOnTheEdgeOfTheView) {
    CWorldProjection projection;
    projection.m_CentreLong = 0;
    projection.m_CentreLat = 0;
    projection.m_HalfField = 30;
    projection.m_ViewRadius = 40 * 3.14159265358979323846 / 180;
    const double l = projection.PlaneLimit();
    CSolarEclipse eclipse;
    constexpr double kDeg = 3.14159265358979323846 / 180;
    // Pen 0 starts a line and 1 continues it. The input lifts the pen once, so the break in the
    // middle must come from Compute.
    int16_t pen = 0;
    for (double lon = -20; lon <= 20; lon += 2) {
        EclipseCurvePoint p;
        p.kind = kCurveCentral;
        p.pen = pen;
        pen = 1;
        p.longitude = lon * kDeg;
        // The five points from -4 to 4 degrees sit at latitude 70, beyond the 40 degree view
        // radius; the eight on either side stay inside it.
        p.latitude = (std::fabs(lon) < 6 ? 70 : 10) * kDeg;  // out of the view in the middle
        eclipse.m_Points.push_back(p);
    }
    EclipseCurvePoint label;
    label.kind = kCurveMagnitudeNorth;
    label.parameter = 50;
    eclipse.m_Points.push_back(label);
    CEclipseCurves curves;
    curves.Compute(eclipse, projection);
    std::vector<std::vector<CurvePlanePoint>> pieces;
    for (const CurvePlanePoint& p : curves.m_Points) {
        if (p.pen == 0) pieces.emplace_back();
        pieces.back().push_back(p);
    }
    // Two pieces of the central line and one for the label. The assertion also guards the indexing
    // below.
    ASSERT_EQ(pieces.size(), 3u);
    // Tests one coordinate against the limit; the bounds check below holds the other within the
    // square.
    auto onEdge = [l](const CurvePlanePoint& p) {
        return std::fabs(std::fabs(p.x) - l) < 1e-9 || std::fabs(std::fabs(p.y) - l) < 1e-9;
    };
    EXPECT_TRUE(onEdge(pieces[0].back()));
    EXPECT_TRUE(onEdge(pieces[1].front()));
    // The re-entry point is not one of the input points, so it has to take over the kind of its
    // curve.
    EXPECT_EQ(pieces[1].front().kind, kCurveCentral);
    for (const auto& piece : {pieces[0], pieces[1]})
        for (const CurvePlanePoint& p : piece)
            EXPECT_TRUE(std::fabs(p.x) <= l + 1e-9 && std::fabs(p.y) <= l + 1e-9);
    // The label comes from the point's parameter, 50.
    EXPECT_EQ(pieces[2].front().label, 50);
}

}  // namespace
