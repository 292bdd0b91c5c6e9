// The first observation of a new observer, offscreen and driven by clicks and keys: a log made on
// the first start takes an observation with only the object typed; a site or equipment list, or a
// type list of a details dialog, that is still empty is named and opened for filling when the
// dialog is confirmed.
#include "LogEquipmentDlgs.h"
#include "LogListDlg.h"
#include "LogUiFixture.h"
#include "LogWindows.h"
#include "ObservationDetailsDlg.h"
#include "ObservationDlg.h"
#include "Profile.h"

#include <QApplication>
#include <QListWidget>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <functional>

namespace {

namespace fs = std::filesystem;

using FirstObservation = LogWindowsFixture;

constexpr double kAngleTolerance = 1e-9;  // degrees: the observer's place, stored as a double

// Clicks OK; when the dialog is still open after that (refused, or a step did not come), Cancel,
// so that a failing test ends instead of waiting on an open dialog.
void ConfirmOrGiveUp(QDialog* dialog) {
    QTest::mouseClick(dialog->findChild<QPushButton*>("button1"), Qt::LeftButton);
    if (dialog->isVisible()) dialog->reject();
}

}  // namespace

TEST_F(FirstObservation, AFreshLogTakesTheFirstObservationWithOnlyTheObjectTyped) {
    AppProfile().DeleteSection("ObsLog");
    fs::remove(CObservingLog::DefaultPath());
    CObservingLog fresh;
    fresh.LoadSettings();
    ASSERT_TRUE(fresh.Load());
    // The chart stands at 48 51' 24" N, 2 21' 8" E, 35 m.
    host.observer.SetLatitude(1, 48, 51, 24);
    host.observer.SetLongitude(0, 2, 21, 8);
    host.observer.SetHeight(35);

    bool shown = false;
    WhenModalOf<CObservationDlg>([&](CObservationDlg* d) {
        shown = true;
        // Typed where the keyboard is: the name field has the focus when the editor opens.
        ASSERT_TRUE(
            WaitUntil([] { return qobject_cast<QLineEdit*>(QApplication::focusWidget()) != nullptr; }));
        EXPECT_EQ(QApplication::focusWidget()->objectName(), "edit253");
        QTest::keyClicks(QApplication::focusWidget(), "M 13");
        Choose(d, "combo623", 4);  // Globular Cluster
        ConfirmOrGiveUp(d);
    });
    EXPECT_TRUE(fresh.LogObservation("", -1, host.observer, 0, 0, 0, 0, 9999));
    EXPECT_TRUE(shown);
    EXPECT_EQ(messages.Count(), 0u) << (messages.Count() ? messages.Texts()[0] : "");
    ASSERT_EQ(fresh.GetObservationCount(), 1);

    ObservationRecord stored;
    ASSERT_TRUE(fresh.GetObservationAt(0, stored));
    EXPECT_STREQ(stored.name, "M 13");
    EXPECT_EQ(stored.type, 4);
    // The site is the chart's place, named by it; the equipment the new log's first entries.
    SiteInfo site;
    ASSERT_TRUE(fresh.GetSiteById(stored.site, site));
    EXPECT_EQ(site.name,
              "Site at 48\xB0"
              "51' N, 2\xB0"
              "21' E");
    EXPECT_NEAR(site.latitude, 48 + 51 / 60.0 + 24 / 3600.0, kAngleTolerance);
    EXPECT_NEAR(site.longitude, -(2 + 21 / 60.0 + 8 / 3600.0), kAngleTolerance);
    EXPECT_EQ(site.height, 35.0f);
    InstrumentInfo instrument;
    EyepieceInfo eyepiece;
    BarlowInfo barlow;
    ASSERT_TRUE(fresh.GetInstrumentById(stored.instrument, instrument));
    ASSERT_TRUE(fresh.GetEyepieceById(stored.eyepiece, eyepiece));
    ASSERT_TRUE(fresh.GetBarlowById(stored.barlow, barlow));
    EXPECT_EQ(instrument.name, "Naked eye");
    EXPECT_EQ(eyepiece.name, "None");
    EXPECT_EQ(barlow.name, "None");
    EXPECT_EQ(barlow.power, 1.0f);  // a power of 1 changes no magnification
    // The next observation offers the same site and equipment again.
    EXPECT_EQ(fresh.GetEditorDefaults().site, stored.site);
    EXPECT_EQ(fresh.GetEditorDefaults().instrument, stored.instrument);
    fs::remove(CObservingLog::DefaultPath());
    AppProfile().DeleteSection("ObsLog");
}

// ---- An empty list of the observation editor ----

struct EmptyListCase {
    const char* label;
    const char* combo;                       // the editor's list
    const char* message;                     // what the editor says on OK
    std::function<void(LogFixture&)> empty;  // takes the list's records away
    // Adds a record in the list editor's details dialog, as a person fills it in.
    std::function<void()> addInDetails;
    std::function<int32_t(const ObservationRecord&)> storedRef;
};

class EmptyEditorList : public LogWindowsFixture, public ::testing::WithParamInterface<EmptyListCase> {};

// The details dialog of the list editor: the choices it needs, then OK.
template <class Dialog>
std::function<void()> AddWith(std::vector<const char*> combos) {
    return [combos] {
        WhenModalOf<Dialog>([combos](Dialog* d) {
            for (const char* combo : combos)
                LogWindowsFixture::Choose(d, combo, 0);
            ConfirmOrGiveUp(d);
        });
    };
}

TEST_P(EmptyEditorList, OkNamesTheEmptyListAndOpensItThenOffersWhatWasAdded) {
    const EmptyListCase& c = GetParam();
    LogFixture f = WindowLogFixture({{"M 31", 1, FixtureJulianDate(2023, 10, 5, 21.5)}});
    c.empty(f);
    f.Load(log, "empty-list");

    bool listOpened = false;
    QStringList offered;
    WhenModalOf<CObservationDlg>([&](CObservationDlg* d) {
        auto* combo = Child<QComboBox>(d, c.combo);
        ASSERT_NE(combo, nullptr);
        EXPECT_EQ(combo->count(), 0);
        WhenModalOf<CLogListDlg>([&](CLogListDlg* list) {
            listOpened = true;
            c.addInDetails();
            QTest::mouseClick(list->findChild<QPushButton*>("button274"), Qt::LeftButton);
            EXPECT_EQ(list->List()->count(), 1);
            QTest::mouseClick(list->findChild<QPushButton*>("button1"), Qt::LeftButton);
        });
        Click(d, "button1");
        // The editor stays open on the list, which now holds the new record, chosen.
        EXPECT_TRUE(d->isVisible());
        for (int i = 0; i < combo->count(); ++i)
            offered << combo->itemText(i);
        EXPECT_EQ(combo->currentIndex(), combo->count() - 1);
        ConfirmOrGiveUp(d);
    });
    // A new observation offering the remembered site and equipment, the emptied list's among
    // them: its ref names no record any more, so nothing of that list is chosen.
    ObservationForm form;
    form.name = "M 32";
    form.type = 1;
    form.time = {2023, 10, 5, 22, 0, 0};
    form.site = form.instrument = form.eyepiece = form.barlow = 0;
    int navigation = 0;
    const bool confirmed = InstalledObservingLogWindows().observationEditor(log, form, navigation);

    ASSERT_GE(messages.Count(), 1u);
    EXPECT_EQ(messages.Messages()[0].text, c.message);
    EXPECT_EQ(messages.Messages()[0].icon, MsgIcon::Information);
    EXPECT_TRUE(listOpened);
    EXPECT_EQ(offered.size(), 1);
    EXPECT_TRUE(confirmed);
    EXPECT_EQ(c.storedRef(RecordOfForm(form)), 0);  // the first record of the filled list
}

INSTANTIATE_TEST_SUITE_P(
    EveryList, EmptyEditorList,
    ::testing::Values(
        EmptyListCase{
            "Site", "combo616",
            "The observing log has no observing site yet.\nPlease add one in the list that opens now.",
            [](LogFixture& f) { f.sites.clear(); },
            [] { WhenModalOf<CLogSiteDlg>([](CLogSiteDlg* d) { ConfirmOrGiveUp(d); }); },
            [](const ObservationRecord& r) { return r.site; }},
        EmptyListCase{"Instrument", "combo612",
                      "The observing log has no instrument yet.\nPlease add one in the list that opens now.",
                      [](LogFixture& f) { f.instruments.clear(); },
                      AddWith<CLogInstrumentDlg>({"combo610", "combo611", "combo612"}),
                      [](const ObservationRecord& r) { return r.instrument; }},
        EmptyListCase{"Eyepiece", "combo617",
                      "The observing log has no eyepiece yet.\nPlease add one in the list that opens now.",
                      [](LogFixture& f) { f.eyepieces.clear(); },
                      AddWith<CLogEyepieceDlg>({"combo610", "combo611"}),
                      [](const ObservationRecord& r) { return r.eyepiece; }},
        EmptyListCase{"Barlow", "combo618",
                      "The observing log has no Barlow lens yet.\nPlease add one in the list that opens now.",
                      [](LogFixture& f) { f.barlows.clear(); }, AddWith<CLogBarlowDlg>({"combo610"}),
                      [](const ObservationRecord& r) { return r.barlow; }}),
    [](const ::testing::TestParamInfo<EmptyListCase>& info) { return std::string(info.param.label); });

// ---- An empty type list of a details dialog ----

struct EmptyTypeListCase {
    const char* label;
    int code;                                           // the type list left empty
    std::vector<std::string> LogFixture::*names;        // its entries in the fixture
    const char* combo;                                  // its list in the details dialog
    const char* noun;                                   // as the message names it
    std::function<LogListTable(CObservingLog&)> table;  // the list editor of the records
    std::vector<const char*> otherCombos;               // the details dialog's other choices
    std::function<int32_t(CObservingLog&)> storedRef;   // the new record's ref into the type list
};

class EmptyTypeList : public LogWindowsFixture, public ::testing::WithParamInterface<EmptyTypeListCase> {};

TEST_P(EmptyTypeList, OkNamesTheEmptyTypeListAndOpensItThenOffersWhatWasAdded) {
    const EmptyTypeListCase& c = GetParam();
    LogFixture f = WindowLogFixture({});
    (f.*c.names).clear();
    f.Load(log, "empty-type-list");
    const int records = c.table(log).count();

    CLogListDlg editor(c.table(log));
    editor.show();
    ASSERT_TRUE(WaitUntil([&] { return editor.isVisible(); }));
    bool typeListOpened = false;
    QString chosen;
    WhenModal([&](QWidget* details) {
        for (const char* combo : c.otherCombos)
            Choose(details, combo, 0);
        WhenModalOf<CLogListDlg>([&](CLogListDlg* types) {
            typeListOpened = true;
            WhenModalOf<CNameDlg>([](CNameDlg* name) {
                QTest::keyClicks(name->findChild<QLineEdit*>("edit183"), "Added by hand");
                ConfirmOrGiveUp(name);
            });
            QTest::mouseClick(types->findChild<QPushButton*>("button274"), Qt::LeftButton);
            QTest::mouseClick(types->findChild<QPushButton*>("button1"), Qt::LeftButton);
        });
        Click(details, "button1");
        auto* combo = Child<QComboBox>(details, c.combo);
        if (combo) chosen = combo->currentText();
        ConfirmOrGiveUp(static_cast<QDialog*>(details));
    });
    Click(&editor, "button274");

    ASSERT_GE(messages.Count(), 1u);
    EXPECT_EQ(
        messages.Messages()[0].text,
        StrFormat("The observing log has no %s yet.\nPlease add one in the list that opens now.", c.noun));
    EXPECT_EQ(messages.Messages()[0].icon, MsgIcon::Information);
    EXPECT_TRUE(typeListOpened);
    EXPECT_EQ(chosen, "Added by hand");
    ASSERT_EQ(c.table(log).count(), records + 1);
    EXPECT_EQ(log.GetTypeName(c.code, c.storedRef(log)), "Added by hand");
}

// The ref into a type list of the record added last to one of the log's tables.
template <class Info>
std::function<int32_t(CObservingLog&)> LastRef(int (CObservingLog::*count)() const,
                                               bool (CObservingLog::*at)(int, Info&) const,
                                               int32_t Info::*field) {
    return [=](CObservingLog& log) {
        Info info;
        (log.*at)((log.*count)() - 1, info);
        return info.*field;
    };
}

INSTANTIATE_TEST_SUITE_P(
    EveryTypeList, EmptyTypeList,
    ::testing::Values(
        EmptyTypeListCase{"BarlowManufacturer",
                          kManufacturers,
                          &LogFixture::manufacturers,
                          "combo610",
                          "manufacturer",
                          [](CObservingLog& log) { return BarlowListTable(log); },
                          {},
                          LastRef(&CObservingLog::GetBarlowCount, &CObservingLog::GetBarlowInfoAt,
                                  &BarlowInfo::manufacturer)},
        EmptyTypeListCase{"EyepieceType",
                          kEyepieceTypes,
                          &LogFixture::eyepieceTypes,
                          "combo611",
                          "eyepiece type",
                          [](CObservingLog& log) { return EyepieceListTable(log); },
                          {"combo610"},
                          LastRef(&CObservingLog::GetEyepieceCount, &CObservingLog::GetEyepieceInfoAt,
                                  &EyepieceInfo::eyepieceType)},
        EmptyTypeListCase{"InstrumentType",
                          kInstrumentTypes,
                          &LogFixture::instrumentTypes,
                          "combo611",
                          "instrument type",
                          [](CObservingLog& log) { return InstrumentListTable(log); },
                          {"combo610", "combo612"},
                          LastRef(&CObservingLog::GetInstrumentCount, &CObservingLog::GetInstrumentInfoAt,
                                  &InstrumentInfo::instrumentType)},
        EmptyTypeListCase{"MountType",
                          kMountTypes,
                          &LogFixture::mountTypes,
                          "combo612",
                          "mount type",
                          [](CObservingLog& log) { return InstrumentListTable(log); },
                          {"combo610", "combo611"},
                          LastRef(&CObservingLog::GetInstrumentCount, &CObservingLog::GetInstrumentInfoAt,
                                  &InstrumentInfo::mountType)}),
    [](const ::testing::TestParamInfo<EmptyTypeListCase>& info) { return std::string(info.param.label); });

// ---- Pictures for a look at them ----

namespace {

// With CORVEX_SCREENSHOT_DIR set, the window as it paints itself goes to <folder>/<name>.png.
void SaveShot(QWidget* window, const char* name) {
    if (const char* folder = std::getenv("CORVEX_SCREENSHOT_DIR"))
        window->grab().save(QString::fromUtf8(folder) + "/" + name + ".png");
}

}  // namespace

// The editor of a new observer's first observation and the detailed report of such an entry with
// the shipped templates: only when CORVEX_SCREENSHOT_DIR names a folder.
TEST_F(FirstObservation, Screenshots) {
    if (!std::getenv("CORVEX_SCREENSHOT_DIR")) GTEST_SKIP() << "CORVEX_SCREENSHOT_DIR not set";
    AppProfile().DeleteSection("ObsLog");
    fs::remove(CObservingLog::DefaultPath());
    CObservingLog fresh;
    fresh.LoadSettings();
    ASSERT_TRUE(fresh.Load());
    host.observer.SetLatitude(1, 48, 51, 24);
    host.observer.SetLongitude(0, 2, 21, 8);
    WhenModalOf<CObservationDlg>([&](CObservationDlg* d) {
        d->resize(d->sizeHint());
        FlushEvents();
        SaveShot(d, "first-observation-editor-opened");
        QTest::keyClicks(Child<QLineEdit>(d, "edit253"), "M 13");
        Choose(d, "combo623", 4);
        Click(d, "button1");
        FlushEvents();
        SaveShot(d, "first-observation-editor-after-ok");
        if (d->isVisible()) d->reject();
    });
    fresh.LogObservation("", -1, host.observer, 0, 0, 0, 0, 9999);

    LogFixture f = FirstObservationFixture();
    f.Load(log, "first-report");
    for (const char* name : {"Compact", "Standard"}) {
        CObservationDetailsDlg report;
        report.SetInputs(SourceRoot() + "/data/root/Database/ReportDet/" + name + ".htm", &log, 0, false,
                         false);
        report.resize(640, 560);
        report.show();
        report.BuildReport();
        FlushEvents();
        SaveShot(&report, (std::string("first-observation-report-") + name).c_str());
        report.reject();
    }
    fs::remove(CObservingLog::DefaultPath());
    AppProfile().DeleteSection("ObsLog");
}
