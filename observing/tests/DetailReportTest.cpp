// The detailed observation report's page: every token of a template against a page written out
// by hand from the value formats, values that hold brackets or markup, the template files and the
// templates the program ships.
#include "DetailReport.h"
#include "LeBytes.h"
#include "LogFixture.h"
#include "ReportTemplates.h"
#include "TestEnvironment.h"
#include "Utility.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

namespace fs = std::filesystem;

namespace {

// M 31 seen from Greenwich (51.4778 N, 0.0014 W) with a telescope whose type, maker and mount are
// named, a Barlow lens, and an eyepiece that has since been deleted (ref 3 names none).
LogFixture ReportFixture(const std::string& notes) {
    // References between the lists are zero-based positions, so 0 is a real entry and not "none":
    // the instrument's three zeros pick Reflector, Orion and Dobsonian. No eyepiece list is
    // filled, which is what leaves the observation's eyepiece 3 without a match.
    LogFixture f;
    f.manufacturers = {"Orion"};
    f.instrumentTypes = {"Reflector"};
    f.mountTypes = {"Dobsonian"};
    // West longitudes are positive here: 0.0014 comes out on the page as "W".
    f.sites = {{"Greenwich", 51.4778, 0.0014, 46, "Prime meridian"}};
    f.instruments = {{"Newtonian", 0, 0, 0, 200, 5, "Club scope"}};
    f.barlows = {{"Barlow 2x", 0, 2}};
    FixtureObservation o;
    o.name = "M 31";
    o.type = 1;
    // The numbers are scaled integers. Magnitude 344 is in hundredths and prints as 3.44; right
    // ascension 2565 is in seconds of time, 42 * 60 + 45, so 00h 42m 45s; declination 148000 is in
    // arc seconds, 41 * 3600 + 6 * 60 + 40, so 41 degrees 06' 40"; altitude 452 and azimuth 1205
    // are in tenths of a degree.
    o.magnitude = 344;
    o.ra = 2565;
    o.dec = 148000;
    o.altitude = 452;
    o.azimuth = 1205;
    o.observer = "JS";
    // The last argument is the hour with its fraction, so 21.5 is 21:30. A Julian day begins at
    // noon, which makes the fraction 9.5 / 24 = 0.395833.
    o.jd = FixtureJulianDate(2023, 10, 5, 21.5);
    o.duration = 20;
    o.site = 0;
    // The ampersand is there on purpose: it shows that plain fields are escaped as well as the
    // notes.
    o.weather = "clear & calm";
    o.seeing = 0;
    o.instrument = 0;
    o.eyepiece = 3;
    o.barlow = 0;
    o.magnification = 80;
    // Arc minutes: 39 prints as 0 degrees 39'.
    o.fieldOfView = 39;
    o.aids = "UHC";
    o.notes = notes;
    // The space and the # make the two uses of the path differ. As text, [image_file] shows it
    // unchanged; as an address, [image_link] must write %20 and %23, since a bare # would cut the
    // file name short and start a fragment.
    o.image = "/pics/m 31#1.jpg";
    f.observations = {o};
    return f;
}

// The style sheet's address comes from the caller and not from the log, so it is filled in even
// when there is no observation to report.
DetailReportContext Context() {
    DetailReportContext context;
    context.styleSheetUrl = "file:///styles/normal.css";
    return context;
}

}  // namespace

// The note carries what could confuse the filling: a line break, a token in brackets, markup and
// an ampersand. Its CR LF must turn into one <P>, its [notes] must stay as text, and its tags must
// arrive escaped.
TEST(DetailReport, EveryTokenAgainstAPageWrittenByHand) {
    CObservingLog log;
    ReportFixture("Line one\r\nLine two [notes] <b>bold</b> & co").Load(log);
    const DetailReportData data = GatherDetailReport(log, 0);
    ASSERT_TRUE(data.found);

    // Besides the known tokens, the template tries the edges of the scan. [Object_Name] and [JD]
    // show that case does not matter, [colour] is unknown and stays as written, [[duration]] loses
    // only its inner brackets, and "a[b" and the last "[notes" have no closing bracket that makes
    // them a token. The template's own line ends, CR LF or LF, vanish from the page, unlike those
    // inside a value.
    const std::string templateText =
        "<html><head><link rel=\"stylesheet\" href=\"[stylesheet]\"></head>\r\n"
        "<body><h1>[Object_Name] ([object_type])</h1>\n"
        "<p>[magnitude] [ra] [dec] [altitude] [azimuth]</p>\n"
        "<p>[observer] [jd] [JD] [time] [duration] [seeing][seeing_desc] [weather]</p>\n"
        "<p>[site_name] [site_lat] [site_long] [site_height] [site_comments]</p>\n"
        "<p>[ins_name] [ins_type] [ins_manufacturer] [ins_mount] [ins_aperture] [ins_focal_ratio] "
        "[ins_comments]</p>\n"
        "<p>[eye_name]|[eye_type]|[eye_manufacturer]|[eye_focal_length]|[eye_fov]|[eye_barrel]|[eye_comments]"
        "</p>\n"
        "<p>[barlow_name] [barlow_manufacturer] [barlow_power] [barlow_comments] [magnification] [fov] "
        "[obs_aids]</p>\n"
        "<p>[notes]</p><p>[image_file]</p>[image_link]\n"
        "<p>[colour] [[duration]] a[b</p>\n"
        "[notes</body></html>\n";
    // JD 2460223.395833 is 5 October 2023 21:30 (Meeus ch. 7); angles are split by truncation
    // (51.4778 degrees = 51 28' 40.08", 0.0014 degrees = 5.04"); the deleted eyepiece gives an empty
    // name and zero numbers; seeing 0 gives empty texts; every value is escaped.
    const std::string expected =
        "<html><head><link rel=\"stylesheet\" href=\"file:///styles/normal.css\"></head>"
        "<body><h1>M 31 (Galaxy)</h1>"
        "<p>3.44 00h 42m 45s 41\u00b006&#39; 40&quot; N 45.2\u00b0 120.5\u00b0</p>"
        "<p>JS 2460223.395833 2460223.395833 05 Oct 2023 21:30 20 min  clear &amp; calm</p>"
        "<p>Greenwich 51\u00b028&#39; 40&quot; N 000\u00b000&#39; 05&quot; W 46m Prime meridian</p>"
        "<p>Newtonian Reflector Orion Dobsonian 200mm 5.0 Club scope</p>"
        "<p>|||0.0mm|0\u00b0|0.000&quot;|</p>"
        "<p>Barlow 2x Orion 2.0x  80x 0\u00b039&#39; UHC</p>"
        "<p>Line one<P>Line two [notes] &lt;b&gt;bold&lt;/b&gt; &amp; co</p><p>/pics/m 31#1.jpg</p>"
        "<img src=\"file:///pics/m%2031%231.jpg\">"
        "<p>[colour] [20 min] a[b</p>"
        "[notes</body></html>";
    EXPECT_EQ(BuildDetailReportPage(templateText, data, Context()), expected);
}

TEST(DetailReport, AValueIsNeverScannedAgain) {
    // A note made of tokens would otherwise repeat itself without end.
    std::string notes;
    // Each round adds two references to the note itself, 400 in all, one of them in capitals so
    // that a scan that ignores case would find it too. The expected page is just the note twice
    // with a bar between, so one pass over the template must be enough.
    for (int i = 0; i < 200; ++i)
        notes += "[notes][NOTES][object_name]";
    CObservingLog log;
    ReportFixture(notes).Load(log);
    const DetailReportData data = GatherDetailReport(log, 0);
    EXPECT_EQ(BuildDetailReportPage("[notes]|[notes]", data, Context()), notes + "|" + notes);

    // No observation: every value but the style sheet is empty; no picture gives no image link.
    const DetailReportData none = GatherDetailReport(log, 5);
    // The log holds one observation, so index 5 is out of range and gives data marked as not
    // found. [eye_focal_length] is then empty, whereas a found observation whose eyepiece was
    // deleted prints 0.0mm.
    EXPECT_FALSE(none.found);
    EXPECT_EQ(
        BuildDetailReportPage("[object_name][magnitude][eye_focal_length]<[stylesheet]>", none, Context()),
        "<file:///styles/normal.css>");
    // The same fixture with two fields changed: without a picture [image_link] leaves nothing, not
    // even an empty tag, and seeing 3 gives the Roman numeral and its description. The dots in the
    // template show where each value begins and ends.
    CObservingLog plain;
    LogFixture f = ReportFixture("");
    f.observations[0].image.clear();
    f.observations[0].seeing = 3;
    f.Load(plain);
    EXPECT_EQ(
        BuildDetailReportPage("[image_link].[seeing].[seeing_desc]", GatherDetailReport(plain, 0), Context()),
        ".III.Moderate; large tremors");
}

TEST(DetailReport, TemplatesAreUtf8OrWindows1252) {
    EXPECT_TRUE(IsValidUtf8("Observ\xC3\xA9 \xE2\x82\xAC"));
    // Each text breaks a different rule: a lead byte with nothing after it (two of them), an
    // overlong form of "/", the surrogate U+D800, U+110000 just past the last code point, and a
    // continuation byte on its own.
    for (const char* bad : {"\xE9", "\xC3", "\xC0\xAF", "\xED\xA0\x80", "\xF4\x90\x80\x80", "\x80"})
        EXPECT_FALSE(IsValidUtf8(bad)) << bad;
    // One invalid sequence makes the whole text Windows-1252. There 0xE9 is e with an acute accent
    // and 0x80 is the euro sign, which becomes three bytes in UTF-8.
    EXPECT_EQ(DecodeReportTemplate("Observ\xE9 \x80"), "Observ\xC3\xA9 \xE2\x82\xAC");
    // A byte order mark is dropped, or it would end up as a stray character at the start of the
    // page.
    EXPECT_EQ(DecodeReportTemplate("\xEF\xBB\xBF<p>[notes]</p>"), "<p>[notes]</p>");

    const std::string folder = MakeScratchFolder("templates");
    WriteFileBytes(folder + "/latin.htm", {'<', 'p', '>', 0xB0, '<', '/', 'p', '>'});
    std::string text;
    ASSERT_TRUE(ReadReportTemplate(folder + "/latin.htm", text));
    EXPECT_EQ(text, "<p>\xC2\xB0</p>");
    // The text still holds the template read before. A failed read must empty it, so that a caller
    // cannot go on with the earlier template.
    EXPECT_FALSE(ReadReportTemplate(folder + "/missing.htm", text));
    EXPECT_TRUE(text.empty());
    // One byte over the limit is enough to be refused. The stream is a temporary, closed at the
    // end of this statement, so the file is complete before it is read.
    std::ofstream(folder + "/huge.htm") << std::string(kMaxReportTemplateBytes + 1, 'x');
    EXPECT_FALSE(ReadReportTemplate(folder + "/huge.htm", text));
}

TEST(DetailReport, TemplatesOfTheDataRootAndOfTheUser) {
    const std::string root = MakeScratchFolder("root");
    // The listing takes .htm in either case and skips notes.txt. Names are shown without their
    // extension, while the path keeps the spelling on disk, as Compact.HTM does.
    fs::create_directories(root + "/DATABASE/reportdet");
    for (const char* name : {"Standard.htm", "Compact.HTM", "notes.txt"})
        std::ofstream(root + "/DATABASE/reportdet/" + name) << "<p>[object_name]</p>";
    fs::create_directories(UserReportTemplateFolder());
    // "standard" differs from the shipped "Standard" only in case and still replaces it, so two
    // shipped and two own templates make three entries.
    for (const char* name : {"standard.htm", "Mine.htm"})
        std::ofstream(UserReportTemplateFolder() + "/" + name) << "<p>mine</p>";
    StoreDataRoot(root.c_str());

    const std::vector<ReportTemplate> templates = ListReportTemplates();
    ASSERT_EQ(templates.size(), 3u);
    EXPECT_EQ(templates[0].name, "Compact");
    EXPECT_EQ(templates[0].path, root + "/DATABASE/reportdet/Compact.HTM");
    EXPECT_EQ(templates[1].name, "Mine");
    EXPECT_EQ(templates[2].name, "standard");  // the user's, in place of the shipped one
    EXPECT_EQ(templates[2].path, UserReportTemplateFolder() + "/standard.htm");

    // The user's folder and the stored data root outlive this test. Left in place, Mine.htm would
    // be a third entry for the tests that expect exactly the two shipped templates; those tests
    // also set the root themselves and do not rely on what is stored here.
    fs::remove_all(UserReportTemplateFolder());
    StoreDataRoot(MakeScratchFolder("empty-root").c_str());
    // Neither folder exists now, and that gives an empty list, not a failure.
    EXPECT_TRUE(ListReportTemplates().empty());
}

TEST(DetailReport, TheShippedTemplatesUseEveryToken) {
    // The search below is sensitive to case, although the filling is not, so the shipped templates
    // have to write their tokens in lower case as here. A token added to the report belongs in
    // this list and in both templates.
    const std::vector<std::string> tokens = {"[stylesheet]",
                                             "[object_name]",
                                             "[object_type]",
                                             "[magnitude]",
                                             "[ra]",
                                             "[dec]",
                                             "[altitude]",
                                             "[azimuth]",
                                             "[observer]",
                                             "[jd]",
                                             "[time]",
                                             "[duration]",
                                             "[seeing]",
                                             "[seeing_desc]",
                                             "[weather]",
                                             "[site_name]",
                                             "[site_lat]",
                                             "[site_long]",
                                             "[site_height]",
                                             "[site_comments]",
                                             "[ins_name]",
                                             "[ins_type]",
                                             "[ins_manufacturer]",
                                             "[ins_mount]",
                                             "[ins_aperture]",
                                             "[ins_focal_ratio]",
                                             "[ins_comments]",
                                             "[eye_name]",
                                             "[eye_type]",
                                             "[eye_manufacturer]",
                                             "[eye_focal_length]",
                                             "[eye_fov]",
                                             "[eye_barrel]",
                                             "[eye_comments]",
                                             "[barlow_name]",
                                             "[barlow_manufacturer]",
                                             "[barlow_power]",
                                             "[barlow_comments]",
                                             "[magnification]",
                                             "[fov]",
                                             "[obs_aids]",
                                             "[notes]",
                                             "[image_file]",
                                             "[image_link]"};
    StoreDataRoot((SourceRoot() + "/data/root").c_str());
    const std::vector<ReportTemplate> shipped = ListReportTemplates();
    // Without this check an empty list would skip the loop and the test would pass having looked
    // at nothing.
    ASSERT_EQ(shipped.size(), 2u);
    CObservingLog log;
    // This note holds no brackets, so a token found in the filled page can only be one that the
    // template kept.
    ReportFixture("Two\nlines").Load(log);
    const DetailReportData data = GatherDetailReport(log, 0);
    for (const ReportTemplate& t : shipped) {
        std::string text;
        ASSERT_TRUE(ReadReportTemplate(t.path, text)) << t.path;
        for (const std::string& token : tokens)
            EXPECT_NE(text.find(token), std::string::npos) << t.name << " lacks " << token;
        // Filled, a template holds no known token any more.
        const std::string page = BuildDetailReportPage(text, data, Context());
        for (const std::string& token : tokens)
            EXPECT_EQ(page.find(token), std::string::npos) << t.name << " keeps " << token;
        // Tokens would also be gone from a page that had lost its contents; the site's name shows
        // that values were really put in.
        EXPECT_NE(page.find("Greenwich"), std::string::npos) << t.name;
    }
}

// ---- Fields without a value ----

struct OptionalLinesCase {
    // It becomes part of the test's name, so it must be unique among the cases and made of letters
    // and digits only.
    const char* label;
    const char* templateText;
    const char* expected;  // the page of the fixture's M 31 (magnitude 3.44, no seeing, its eyepiece deleted)
};

class DetailReportOptionalLines : public ::testing::TestWithParam<OptionalLinesCase> {};

TEST_P(DetailReportOptionalLines, AreWrittenOnlyWhenOneOfTheirTokensHoldsAValue) {
    CObservingLog log;
    ReportFixture("").Load(log);
    const DetailReportData data = GatherDetailReport(log, 0);
    EXPECT_EQ(BuildDetailReportPage(GetParam().templateText, data, Context()), GetParam().expected);
}

// A marker governs the rest of its line, and since line ends are dropped, what remains closes up:
// without the seeing line, "M 31" and "." join to "M 31." with no gap. Blanks before a marker go
// with it. A marked line without any token has no value to keep it and is left out. In the nested
// case the inner block goes because the eyepiece has no name, while [ins_name] keeps the outer
// one.
INSTANTIATE_TEST_SUITE_P(
    Markers, DetailReportOptionalLines,
    ::testing::Values(
        OptionalLinesCase{"LineWithAValue", "<h2>[object_name]\n<!--optional-->, mag. [magnitude]\n</h2>",
                          "<h2>M 31, mag. 3.44</h2>"},
        OptionalLinesCase{"LineWithoutAValue",
                          "<p>[object_name]\n<!--optional--> Seeing [seeing] ([seeing_desc])\n.</p>",
                          "<p>M 31.</p>"},
        // One token with a value keeps the line, with the others as they are.
        OptionalLinesCase{"LineWithOneValue", "<!--optional-->[seeing]|[duration]", "|20 min"},
        OptionalLinesCase{"LeadingBlanks",
                          "  <!--optional-->[eye_focal_length]\n\t<!--optional-->[ins_aperture]", "200mm"},
        OptionalLinesCase{"LineWithoutTokens", "<!--optional--><hr>\n<p>", "<p>"},
        // A deleted eyepiece's numbers are no values; a block of them goes whole.
        OptionalLinesCase{
            "BlockWithoutAValue",
            "<p>\n<!--optional-begin-->\n<b>Eyepiece:</b>\n[eye_name] [eye_focal_length], [eye_fov]\n"
            "<br>\n<!--optional-end-->\n</p>",
            "<p></p>"},
        OptionalLinesCase{"NestedBlocks",
                          "<!--optional-begin-->\n<table>\n<!--optional-begin-->\n<tr>[eye_name]</tr>\n"
                          "<!--optional-end-->\n<!--optional--><tr>[ins_name]</tr>\n"
                          "<!--optional--><tr>[eye_barrel]</tr>\n</table>\n<!--optional-end-->",
                          "<table><tr>Newtonian</tr></table>"},
        // A block without its end runs to the end of the template.
        OptionalLinesCase{"UnendedBlock", "<p>\n<!--optional-begin-->\n[eye_name]\n</p>", "<p>"},
        // Without markers every line is written, values or not.
        OptionalLinesCase{"PlainLines", "[seeing]|[eye_focal_length]", "|0.0mm"}),
    [](const ::testing::TestParamInfo<OptionalLinesCase>& info) { return std::string(info.param.label); });

TEST(DetailReport, TheShippedTemplatesLeaveOutWhatAFirstObservationDoesNotHave) {
    // This observation has few fields filled, in contrast to the nearly complete one used above,
    // so here the optional parts of the shipped templates have to disappear.
    LogFixture f = FirstObservationFixture();
    CObservingLog log;
    f.Load(log, "first-observation");
    const DetailReportData data = GatherDetailReport(log, 0);

    StoreDataRoot((SourceRoot() + "/data/root").c_str());
    const std::vector<ReportTemplate> shipped = ListReportTemplates();
    ASSERT_EQ(shipped.size(), 2u);
    for (const ReportTemplate& t : shipped) {
        std::string text;
        ASSERT_TRUE(ReadReportTemplate(t.path, text)) << t.path;
        // Both lists below are searched for in the whole page, markup included. The second mixes
        // zero values, labels and leftover punctuation, so a label must go together with its
        // value. Short entries also match inside longer text: an altitude of 10.0 degrees would
        // contain the forbidden 0.0 degrees, which matters when the fixture's numbers or the
        // templates' wording change.
        const std::string page = BuildDetailReportPage(text, data, Context());
        // What the observation has is there.
        for (const char* shown :
             {"M 13", "Globular Cluster", "01 Jun 2024 22:30", "10 min", "Site at 48\u00b0",
              "48\u00b051&#39; 24&quot; N", "Naked eye", "7mm", "None"})
            EXPECT_NE(page.find(shown), std::string::npos) << t.name << " lacks " << shown;
        // No field shows what it does not have, and no sentence is left with a hole.
        for (const char* hole : {"99.99",
                                 "mag.",
                                 "Magnitude",
                                 "00h 00m 00s",
                                 "Right ascension",
                                 "0.0\u00b0",
                                 "by .",
                                 " by ",
                                 "Observer",
                                 "Seeing",
                                 "Weather",
                                 "; .",
                                 " ()",
                                 "f/",
                                 "Focal ratio",
                                 "0.0mm",
                                 ", 0\u00b0",
                                 "0\u00b00&#39;",
                                 "0.000",
                                 "Magnification",
                                 "Notes",
                                 "Picture",
                                 "<img",
                                 "InfoValue\"></td>",
                                 "InfoValue\"> </td>",
                                 ", ,",
                                 ",.",
                                 "<p></p>",
                                 "<p>.</p>"})
            EXPECT_EQ(page.find(hole), std::string::npos)
                << t.name << " shows \"" << hole << "\" in " << page;
    }
}
