// The observation queries, the search and the results' orders, on logs assembled byte by byte.
#include "LogFixture.h"
#include "LogResultOrder.h"
#include "LogWindows.h"
#include "MessageRecorder.h"
#include "ObservationForm.h"
#include "ObservingLog.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace {

// The selected entries of the result set, in set order.
std::vector<int> Selected(const CObservingLog& log) {
    // Entries that are in the set but not selected are skipped, so an empty list here does not
    // prove an empty set; the tests that need that ask GetQueryResults itself.
    std::vector<int> indices;
    for (const LogQueryResult& r : log.GetQueryResults())
        if (r.selected) indices.push_back(r.index);
    return indices;
}

// Installs a results window that records what it was shown, and restores the windows after.
class WindowsRecorder {
public:
    // Both hooks capture this, so the recorder must stay at its address and alive while they are
    // installed. The tests declare it after the log, so it goes first and puts the earlier windows
    // back.
    WindowsRecorder() {
        ObservingLogWindows windows;
        // The selection is copied at the moment the window would open, because a later query
        // changes the log's set.
        windows.resultsWindow = [this](CObservingLog& log) { shown.push_back(Selected(log)); };
        windows.searchDialog = [this](CObservingLog&, LogSearchForm& form) {
            // The form is saved before the answer overwrites it, so seen holds what the log
            // offered and not what the test replied.
            seen = form;
            if (!answer) return false;
            form = *answer;
            return true;
        };
        m_previous = SetObservingLogWindows(std::move(windows));
    }
    ~WindowsRecorder() { SetObservingLogWindows(std::move(m_previous)); }

    std::vector<std::vector<int>> shown;
    // Without a value the search dialog answers as cancelled; with one it is confirmed and the
    // whole form is replaced by it.
    std::optional<LogSearchForm> answer;
    LogSearchForm seen;

private:
    ObservingLogWindows m_previous;
};

}  // namespace

// Records 1 to 5 are equal but for case, so the lookup may land on any of them. The test takes the
// hit as given and builds the expected order around it: a hit at 3 gives 3, 2, 1, 4, 5.
TEST(LogQuery, ByNameTakesTheHitThenItsNeighboursBelowThenAbove) {
    LogFixture fixture;
    for (const char* name : {"M 1", "M 31", "m 31", "M 31", "M 31", "M 31", "M 42"})
        fixture.observations.push_back({name});
    CObservingLog log;
    fixture.Load(log);

    const int hit = log.FindObservationByName("M 31");
    // These bounds are fatal because the two loops below count outward from hit and would build a
    // meaningless list from a miss.
    ASSERT_GE(hit, 1);
    ASSERT_LE(hit, 5);
    std::vector<int> expected{hit};
    for (int i = hit - 1; i >= 1; --i)
        expected.push_back(i);
    for (int i = hit + 1; i <= 5; ++i)
        expected.push_back(i);
    log.QueryByName("m 31", true);
    EXPECT_EQ(Selected(log), expected);
    EXPECT_EQ(log.GetSelectedCount(), 5);

    // A name is cut to 31 characters before it is looked for; no hit adds nothing.
    log.QueryByName("M 42" + std::string(40, ' '), true);
    // The 44 characters are cut to "M 42" and 27 spaces, which still differs from "M 42": trailing
    // spaces are not trimmed away before the lookup.
    EXPECT_EQ(log.GetSelectedCount(), 0);
    log.QueryByName("M 43", true);
    // This is stricter than a selected count of zero: the set may not hold even a deselected
    // entry.
    EXPECT_TRUE(log.GetQueryResults().empty());
    // An empty name takes every observation in index order; without clearing, nothing twice.
    log.QueryByName("M 1", true);
    // The false keeps record 0 from the query before, and the empty name then adds the other six
    // behind it.
    log.QueryByName("", false);
    EXPECT_EQ(Selected(log), (std::vector<int>{0, 1, 2, 3, 4, 5, 6}));
}

TEST(LogQuery, ASetHoldsEachObservationOnce) {
    // Names differing only in case, or only after the 31st character, find the same records.
    const std::string long31(31, 'x');
    LogFixture fixture;
    // The third name has exactly 31 characters, the most the fixture writes for a name, so a
    // longer search text can match it only after being cut.
    fixture.observations = {{"M 31"}, {"m 31"}, {long31}};
    CObservingLog log;
    fixture.Load(log);
    WindowsRecorder windows;
    // Each pair of names finds the same records. Without the check for duplicates the set would
    // hold 0, 1, 0, 1, 2, 2 in some order, six entries for three observations.
    log.ShowRecordsForNames({"M 31", "m 31", long31 + "abc", long31 + "def"}, -1);
    ASSERT_EQ(windows.shown.size(), 1u);
    std::vector<int> shown = windows.shown[0];
    // The order within a name depends on which equal record the lookup hits first, so only the
    // membership is compared.
    std::sort(shown.begin(), shown.end());
    EXPECT_EQ(shown, (std::vector<int>{0, 1, 2}));

    double jd = 0;
    EXPECT_TRUE(log.FindObservedDate({"M 31", "M 31", "m 31"}, -1, "", false, true, jd));
    // The date search works through the same query set and leaves its finds there: the three
    // records shown before have given way to the two named M 31.
    EXPECT_EQ(log.GetQueryResults().size(), 2u);
}

// The three records share a name and differ in type and date, so the result tells which types took
// part. For object records both 0 and 9999 find only record 0, stored as 9999; record 1, stored as
// 0, is not found even when 0 is asked for.
TEST(LogQuery, TypeZeroIsUnknownForObjectRecordsButNotAFilterForObservedDates) {
    LogFixture fixture;
    fixture.observations = {{"Nova", 9999, 2450000.5}, {"Nova", 0, 2450001.5}, {"Nova", 1, 2450002.5}};
    CObservingLog log;
    fixture.Load(log);
    WindowsRecorder windows;

    for (int type : {0, 9999}) {
        log.ShowObjectRecords("Nova", type);
        ASSERT_EQ(windows.shown.size(), 1u) << type;
        EXPECT_EQ(windows.shown.back(), std::vector<int>{0}) << type;
        // Emptied on each pass so that the count of one above speaks for the current type alone.
        windows.shown.clear();
    }
    log.ShowObjectRecords("Nova", -1);
    ASSERT_EQ(windows.shown.size(), 1u);
    EXPECT_EQ(windows.shown.back().size(), 3u);

    double jd = 0;
    for (int type : {0, 9999, -1}) {
        ASSERT_TRUE(log.FindObservedDate({"Nova"}, type, "", false, false, jd)) << type;
        EXPECT_DOUBLE_EQ(jd, 2450002.5) << type;  // the type-1 observation counts too
    }
    // Here the type does filter: the earliest date of all would be 2450000.5, but only the last
    // record has type 1.
    ASSERT_TRUE(log.FindObservedDate({"Nova"}, 1, "", false, true, jd));
    EXPECT_DOUBLE_EQ(jd, 2450002.5);
}

// A wrong type, an unknown name and an empty list of names must all end alike, with one message
// each and no results window.
TEST(LogQuery, NothingFoundSaysSo) {
    LogFixture fixture;
    fixture.observations = {{"M 31", 1}};
    CObservingLog log;
    fixture.Load(log);
    WindowsRecorder windows;
    CMessageRecorder messages;
    log.ShowObjectRecords("M 31", 3);  // another type
    log.ShowObjectRecords("M 32", -1);
    log.ShowRecordsForNames({}, -1);
    EXPECT_TRUE(windows.shown.empty());
    ASSERT_EQ(messages.Count(), 3u);
    for (const MessageRequest& m : messages.Messages()) {
        EXPECT_EQ(m.text, "There are no records for this object\nin the observing log.");
        EXPECT_EQ(m.icon, MsgIcon::Information);
    }
}

TEST(LogQuery, ObservedDateEarliestLatestAndByObserver) {
    LogFixture fixture;
    // The dates are out of order on purpose of the checks: the latest is third and the earliest
    // last, so returning the first record found would fail both ways.
    fixture.observations = {{"M 13", 4, 2451000.5, -1, -1, -1, -1, "JS"},
                            {"M 13", 4, 2452000.5, -1, -1, -1, -1, "js"},
                            {"M 13", 4, 2453000.5, -1, -1, -1, -1, "AB"},
                            {"M 13", 4, 2450000.5}};
    CObservingLog log;
    fixture.Load(log);
    double jd = 0;
    ASSERT_TRUE(log.FindObservedDate({"M 13"}, 4, "", false, true, jd));
    EXPECT_DOUBLE_EQ(jd, 2450000.5);
    ASSERT_TRUE(log.FindObservedDate({"M 13"}, 4, "", false, false, jd));
    EXPECT_DOUBLE_EQ(jd, 2453000.5);
    // The observer is compared without regard to case; no observer text is an empty one.
    ASSERT_TRUE(log.FindObservedDate({"M 13"}, 4, "Js", true, false, jd));
    // "Js" matches the first two records, and the later of them wins; the newer date of 2453000.5
    // belongs to AB and must not count.
    EXPECT_DOUBLE_EQ(jd, 2452000.5);
    // The flag decides what the empty text means: with true it matches only the record without an
    // observer, with false in the calls above it was no filter.
    ASSERT_TRUE(log.FindObservedDate({"M 13"}, 4, "", true, false, jd));
    EXPECT_DOUBLE_EQ(jd, 2450000.5);
    // A value no search could return, to show at the end that a failed search leaves the caller's
    // date untouched.
    jd = -1;
    EXPECT_FALSE(log.FindObservedDate({"M 13"}, 4, "CD", true, false, jd));
    EXPECT_FALSE(log.FindObservedDate({"M 13"}, 3, "", false, false, jd));
    EXPECT_FALSE(log.FindObservedDate({"M 92"}, -1, "", false, false, jd));
    EXPECT_FALSE(log.FindObservedDate({}, -1, "", false, false, jd));
    EXPECT_DOUBLE_EQ(jd, -1);
}

namespace {

// Six observations that each criterion tells apart: dates across 1-5 March 2024 (UT as entered),
// two sites, two instruments, three types, two observers, notes in mixed case with Latin-1 letters.
LogFixture SearchFixture() {
    LogFixture f;
    f.sites = {{"Garden"}, {"Hill"}};
    f.instruments = {{"Refractor"}, {"Dobsonian"}};
    // M 1 and M 31 lie exactly on the bounds that AnyForm sets, while M 13 is one minute before
    // the lower and M 42 one minute after the upper. Moving a time here changes what the date case
    // proves.
    f.observations = {
        {"M 1", 1, FixtureJulianDate(2024, 3, 1, 0.0), 0, 0, -1, -1, "JS", "Faint \xC9TOILE nearby"},
        {"M 13", 4, FixtureJulianDate(2024, 2, 29, 23.0 + 59.0 / 60), 0, 0, -1, -1, "JS", "Resolved"},
        {"M 31", 1, FixtureJulianDate(2024, 3, 5, 22.25), 1, 1, -1, -1, "AB", "dust lane"},
        {"M 42", 6, FixtureJulianDate(2024, 3, 5, 22.25 + 1.0 / 60), 1, 0, -1, -1, "ab", "Trapezium"},
        {"M 57", 5, FixtureJulianDate(2024, 3, 3, 12.0), 0, 1, -1, -1, "", ""},
        {"NGC 7000", 6, FixtureJulianDate(2024, 3, 2, 20.0), 1, 1, -1, -1, "JS", "\xE9toile field"},
    };
    return f;
}

// The bounds are filled in but stay without effect until dateOnly is set, which is why the case
// with no criterion still finds the two records outside them.
LogSearchForm AnyForm() {
    LogSearchForm form;
    form.lower = {2024, 3, 1, 0, 0, 0};
    form.upper = {2024, 3, 5, 22, 15, 0};
    return form;
}

}  // namespace

TEST(LogSearch, EachCriterionAloneAndTogether) {
    CObservingLog log;
    SearchFixture().Load(log);
    WindowsRecorder windows;
    CMessageRecorder messages;

    struct Case {
        const char* what;
        // A plain function pointer suffices because the lambdas in the table capture nothing.
        void (*set)(LogSearchForm&);
        std::vector<int> expected;  // sorted
    };
    // The expected numbers are indices into SearchFixture's observations. A criterion with a radio
    // needs both the radio and a value: either one alone leaves all six records in.
    const Case cases[] = {
        {"any: every observation", [](LogSearchForm&) {}, {0, 1, 2, 3, 4, 5}},
        {"name", [](LogSearchForm& f) { f.nameOnly = 1, f.name = "m 31"; }, {2}},
        {"name only this, but empty", [](LogSearchForm& f) { f.nameOnly = 1; }, {0, 1, 2, 3, 4, 5}},
        {"name given but any", [](LogSearchForm& f) { f.name = "M 31"; }, {0, 1, 2, 3, 4, 5}},
        {"type", [](LogSearchForm& f) { f.typeOnly = 1, f.type = 6; }, {3, 5}},
        {"type only this, none chosen", [](LogSearchForm& f) { f.typeOnly = 1; }, {0, 1, 2, 3, 4, 5}},
        {"site", [](LogSearchForm& f) { f.siteOnly = 1, f.site = 1; }, {2, 3, 5}},
        {"site only this, none chosen", [](LogSearchForm& f) { f.siteOnly = 1; }, {0, 1, 2, 3, 4, 5}},
        {"instrument", [](LogSearchForm& f) { f.instrumentOnly = 1, f.instrument = 0; }, {0, 1, 3}},
        // Both bounds inclusive: 00:00 of the lower day and the upper bound's clock time are in.
        {"date", [](LogSearchForm& f) { f.dateOnly = 1; }, {0, 2, 4, 5}},
        {"observer", [](LogSearchForm& f) { f.observerOnly = 1, f.observer = "ab"; }, {2, 3}},
        {"observer only this, empty", [](LogSearchForm& f) { f.observerOnly = 1; }, {0, 1, 2, 3, 4, 5}},
        // Notes filter without a radio, in any case, Latin-1 capitals too.
        {"notes", [](LogSearchForm& f) { f.notes = "\xC9toile"; }, {0, 5}},
        {"notes, lower case", [](LogSearchForm& f) { f.notes = "DUST"; }, {2}},
        {"together",
         [](LogSearchForm& f) {
             // Type 6 leaves records 3 and 5, both at site 1; the date then drops 3, which is at
             // 22:16 against a bound of 22:15, and 5 also meets the observer and the notes.
             f.typeOnly = 1, f.type = 6, f.siteOnly = 1, f.site = 1, f.dateOnly = 1, f.observerOnly = 1;
             f.observer = "JS", f.notes = "toile";
         },
         {5}},
    };
    for (const Case& c : cases) {
        // Each case starts from a fresh form, and the recorder hands it over whole, so no
        // criterion is carried over from the case before.
        LogSearchForm form = AnyForm();
        c.set(form);
        windows.answer = form;
        windows.shown.clear();
        log.Search();
        ASSERT_EQ(windows.shown.size(), 1u) << c.what;
        std::vector<int> shown = windows.shown[0];
        std::sort(shown.begin(), shown.end());
        EXPECT_EQ(shown, c.expected) << c.what;
    }
    // The recorder has counted none so far, so the single message expected below can only come
    // from the search that fails.
    EXPECT_EQ(messages.Count(), 0u);

    // Nothing matches: the message, and no window.
    LogSearchForm none = AnyForm();
    none.notes = "comet";
    windows.answer = none;
    windows.shown.clear();
    log.Search();
    EXPECT_TRUE(windows.shown.empty());
    ASSERT_EQ(messages.Count(), 1u);
    EXPECT_EQ(messages.Messages()[0].text,
              "No entries in the observing log match\nthe specified search conditions.");
    EXPECT_EQ(messages.Messages()[0].icon, MsgIcon::Information);
}

TEST(LogSearch, TheDialogOffersWhatWasLastConfirmedAndCancelChangesNothing) {
    CObservingLog log;
    SearchFixture().Load(log);
    // Set to a different site first, so that the 1 found later must have come from the search.
    log.GetEditorDefaults().site = 0;
    WindowsRecorder windows;

    LogSearchForm form = AnyForm();
    form.siteOnly = 1;
    form.site = 1;
    // The instrument's radio is left off: its value does not narrow the search, yet it still
    // reaches the editor's defaults.
    form.instrument = 1;
    form.name = "M 42";
    windows.answer = form;
    log.Search();
    // The site and instrument searched for are what the observation editor offers next.
    EXPECT_EQ(log.GetEditorDefaults().site, 1);
    EXPECT_EQ(log.GetEditorDefaults().instrument, 1);

    // With no answer the next search is cancelled, but the recorder still notes the form it was
    // offered.
    windows.answer.reset();
    windows.shown.clear();
    log.Search();
    EXPECT_TRUE(windows.shown.empty());
    EXPECT_EQ(windows.seen.siteOnly, 1);
    EXPECT_EQ(windows.seen.site, 1);
    EXPECT_EQ(windows.seen.name, "M 42");
    EXPECT_EQ(windows.seen.upper, form.upper);
    EXPECT_EQ(log.GetEditorDefaults().site, 1);
}

TEST(LogResultOrder, NamesDatesAndTypes) {
    // Ascending by name: the numbers of one catalogue, then plain byte order.
    std::vector<std::string> names{"NGC 224", "M31", "M 101", "M 31", ""};
    // Stable sorting needs a strict order, hence the test for less than zero; a comparison that
    // let equal names through would break it.
    std::stable_sort(names.begin(), names.end(), [](const std::string& a, const std::string& b) {
        return CompareObservationNames(a, b) < 0;
    });
    // 31 comes before 101 as a number, though not as text. "M31" has no separate number and
    // follows by bytes, since a space sorts before the digit 3.
    EXPECT_EQ(names, (std::vector<std::string>{"", "M 31", "M 101", "M31", "NGC 224"}));

    struct Pair {
        const char *a, *b;
        int sign;
    };
    // Case matters here, unlike in the queries: "M" is the lower byte. In the last pair plain
    // bytes would put the tab before the space, so the expected -1 shows that the tab also
    // separates the number and 1 is compared with 2.
    const Pair pairs[] = {
        {"", "", 0},           {"M 31", "M 31", 0},   {"M 31", "m 31", -1}, {"M 9", "M 10", -1},
        {"M 31", "M 31A", -1}, {"M 0", "M 1", -1},    {"M A", "M 999", 1},  {"NGC 7000", "M 1", 1},
        {"M", "M 1", -1},      {"IC 1", "IC\t2", -1},
    };
    for (const Pair& p : pairs) {
        // Both directions are checked because sorting relies on the sign turning round when the
        // arguments are swapped; only the sign counts, not the size.
        const int forward = CompareObservationNames(p.a, p.b), backward = CompareObservationNames(p.b, p.a);
        EXPECT_EQ((forward > 0) - (forward < 0), p.sign) << p.a << " / " << p.b;
        EXPECT_EQ((backward > 0) - (backward < 0), -p.sign) << p.a << " / " << p.b;
    }

    // Newest first at +1; equal dates are equal.
    EXPECT_GT(CompareObservationDates(2450000.0, 2450001.0), 0);
    EXPECT_LT(CompareObservationDates(2450001.0, 2450000.0), 0);
    EXPECT_EQ(CompareObservationDates(2450000.0, 2450000.0), 0);
    EXPECT_LT(CompareTypeNames("Galaxy", "Open Cluster"), 0);
    EXPECT_EQ(CompareTypeNames("Galaxy", "Galaxy"), 0);
}

TEST(LogResultOrder, SortsStablyAndReverses) {
    LogFixture fixture;
    fixture.observations = {{"M 101", 1, 2450002.0},
                            {"M 31", 3, 2450001.0},
                            {"M 31", 1, 2450001.0},
                            {"M31", 4, 2450003.0},
                            {"NGC 224", 1, 2450000.0}};
    CObservingLog log;
    fixture.Load(log);
    const std::vector<int> all{0, 1, 2, 3, 4};
    struct Case {
        int column, direction;
        std::vector<int> expected;
    };
    // Reversing turns the comparison round and not the finished list, so records 1 and 2, equal in
    // name and date, keep their order in both directions. Types go by their names: type 4,
    // Globular Cluster, comes before type 3, Open Cluster.
    const Case cases[] = {
        {kResultDate, 1, {3, 0, 1, 2, 4}},   // newest first, the two of one date in set order
        {kResultDate, -1, {4, 1, 2, 0, 3}},  // oldest first, the two still in set order
        {kResultName, 1, {1, 2, 0, 3, 4}},   // M 31, M 31, M 101, M31, NGC 224
        {kResultName, -1, {4, 3, 0, 1, 2}},
        {kResultType, 1, {0, 2, 4, 3, 1}},  // Galaxy x3, Globular Cluster, Open Cluster
    };
    for (const Case& c : cases) {
        // The sort works in place, so each case needs a new copy; otherwise ties would keep the
        // order left by the case before.
        std::vector<int> indices = all;
        SortLogResults(log, indices, c.column, c.direction);
        EXPECT_EQ(indices, c.expected) << c.column << " " << c.direction;
    }
}
