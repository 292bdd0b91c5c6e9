// The download windows, offscreen: the status window painting while data arrive, the download
// dialog installing element files, and the download addresses dialog.
#include "ConfigureDownloadedDataDlg.h"
#include "CorvexApp.h"
#include "Download.h"
#include "DownloadDataDlg.h"
#include "DownloadStatusDlg.h"
#include "DownloadTestServers.h"
#include "MessageRecorder.h"
#include "Profile.h"
#include "TestEnvironment.h"
#include "Utility.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace fs = std::filesystem;

namespace {

// Initialising this constant registers the servers' environment before main() runs, which
// GoogleTest requires, because environments must be added before the tests start. GoogleTest takes
// ownership of the object, so nothing here deletes it.
const auto* const kServersEnvironment = ::testing::AddGlobalTestEnvironment(new DownloadServersEnvironment);

// Reads in binary, so a carriage return left in a file shows up as a difference when a test
// compares line endings. A file that can't be opened reads as an empty string.
std::string ReadFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// Builds numbered lines, so a comparison catches a missing or reordered line as well as a wrong
// count: Lines(2, "\n") is "element 1\nelement 2\n". The ending is a parameter so that a test can
// serve "\r\n" and expect "\n" in the stored file.
std::string Lines(int count, const char* end) {
    std::string text;
    for (int i = 1; i <= count; ++i)
        text += "element " + std::to_string(i) + end;
    return text;
}

// Records every paint of the status text with the text it painted.
class PaintRecorder : public QObject {
public:
    // One entry per paint, repeats included; the tests drop adjacent repeats themselves.
    std::vector<QString> painted;
    int statusWindows = 0;

protected:
    // Installed on the application object, this sees an event before the widget does, so the text
    // recorded is the one the label is about to paint. Returning false lets the event go on to the
    // widget; returning true would stop the windows from painting or showing.
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Paint && watched->objectName() == "static939")
            if (auto* label = qobject_cast<QLabel*>(watched)) painted.push_back(label->text());
        // Counts show events rather than windows, so a status window hidden and shown again would
        // count twice.
        if (event->type() == QEvent::Show && qobject_cast<CDownloadStatusDlg*>(watched)) ++statusWindows;
        return false;
    }
};

// Looks through hidden top-level widgets too, so a status window that was closed but not yet
// destroyed still counts.
int LiveStatusWindows() {
    int n = 0;
    for (QWidget* w : QApplication::topLevelWidgets())
        if (qobject_cast<CDownloadStatusDlg*>(w)) ++n;
    return n;
}

// processEvents() leaves objects given to deleteLater() alive, so their deletion is sent
// explicitly. Several rounds are made because a deletion or an event may post further ones.
void Flush() {
    for (int i = 0; i < 3; ++i) {
        QCoreApplication::processEvents();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
}

}  // namespace

// ---- The status window ----

TEST(DownloadStatusTest, StatusWindowRepaintsWhileDataArrive) {
    DOWNLOAD_SERVERS(servers);
    const std::string target = MakeScratchFolder("status") + "/slow.bin";
    CMessageRecorder messages;
    PaintRecorder recorder;
    qApp->installEventFilter(&recorder);
    // The server sends 80 KB in five pieces 80 ms apart.
    const bool ok = DownloadFile(servers.Http("/slow.bin"), target, true, 4096);
    // Recording ends as soon as the download returns, so the paints checked below all happened
    // while DownloadFile() was running and not in a later event loop.
    qApp->removeEventFilter(&recorder);

    ASSERT_TRUE(ok) << (messages.Count() ? messages.Texts()[0] : "");
    // 80 KB of 1024 bytes each: 80 * 1024 = 81920.
    EXPECT_EQ(fs::file_size(target), 81920u);
    EXPECT_EQ(recorder.statusWindows, 1);
    ASSERT_FALSE(recorder.painted.empty());
    EXPECT_EQ(recorder.painted.front(), "Preparing to transfer data...");
    EXPECT_EQ(recorder.painted.back(), "80 KB transferred");
    // Several different amounts were on screen before the transfer ended, in rising order.
    std::vector<int> kilobytes;
    // Takes the number before the first space, so "48 KB transferred" gives 48; the opening text
    // has no amount and is passed over. Only a repeat of the amount just before is dropped, so an
    // amount that fell back would stay in the list and fail the order check below.
    for (const QString& text : recorder.painted)
        if (text.endsWith(" KB transferred")) {
            const int kb = text.section(' ', 0, 0).toInt();
            if (kilobytes.empty() || kilobytes.back() != kb) kilobytes.push_back(kb);
        }
    // The five pieces arrive with pauses between them, so at least one new amount is expected for
    // each.
    EXPECT_GE(kilobytes.size(), 5u);
    EXPECT_TRUE(std::is_sorted(kilobytes.begin(), kilobytes.end()));
    // The status window may still be waiting for its deferred deletion, so that is carried out
    // before the live windows are counted.
    Flush();
    EXPECT_EQ(LiveStatusWindows(), 0);
}

TEST(DownloadStatusTest, TextStatusCountsLinesAtTheInterval) {
    DOWNLOAD_SERVERS(servers);
    servers.Serve("status-lines.txt", Lines(250, "\r\n"));
    const std::string target = MakeScratchFolder("status-lines") + "/lines.txt";
    CMessageRecorder messages;
    PaintRecorder recorder;
    qApp->installEventFilter(&recorder);
    int lines = 0;
    const bool ok = DownloadTextFile(servers.Http("/status-lines.txt"), target, lines, -1, true, 100);
    qApp->removeEventFilter(&recorder);
    ASSERT_TRUE(ok);
    EXPECT_EQ(lines, 250);
    std::vector<QString> shown;
    for (const QString& text : recorder.painted)
        if (shown.empty() || shown.back() != text) shown.push_back(text);
    // With an interval of 100, the 250 lines reach it at 100 and 200. The last 50 don't fill
    // another interval, so the total of 250 is returned in the count but not painted.
    EXPECT_EQ(shown, (std::vector<QString>{"Preparing to transfer data...", "100 lines transferred",
                                           "200 lines transferred"}));
}

// The same kind of download as in the first test, but with the status flag false; the recorder
// would catch a window even if it were shown only for a moment.
TEST(DownloadStatusTest, NoStatusWindowWhenNotAsked) {
    DOWNLOAD_SERVERS(servers);
    servers.Serve("quiet.bin", std::string(5000, 'q'));
    PaintRecorder recorder;
    qApp->installEventFilter(&recorder);
    EXPECT_TRUE(DownloadFile(servers.Http("/quiet.bin"), MakeScratchFolder("quiet") + "/q.bin", false, 4096));
    qApp->removeEventFilter(&recorder);
    EXPECT_EQ(recorder.statusWindows, 0);
}

// ---- The download dialog ----

class DownloadDataDlgTest : public ::testing::Test {
protected:
    // Gives each test an empty profile, an empty temporary folder and no catalogs in the default
    // places, so whatever a test finds there afterwards comes from that test.
    void SetUp() override {
        AppProfile().DeleteAll();
        // The dialog's temporary files go to a folder of this test, so none may be left behind.
        temp = MakeScratchFolder(
            "tmp-" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
        const char* old = std::getenv("TMPDIR");
        // Copied into a string before setenv() is called, since that call may invalidate the
        // pointer getenv() returned. An unset variable is kept as an empty string, which
        // TearDown() turns back into unset.
        oldTemp = old ? old : "";
        setenv("TMPDIR", temp.c_str(), 1);
        // With the default catalogs removed, a file at such a path shows that the dialog wrote it,
        // and its absence shows that the dialog did not.
        for (const char* name : {"comet.cat", "asteroid.cat", "satellite.txt"}) {
            std::string path;
            GetDataFileName(name, path);
            fs::remove(path);
        }
    }
    void TearDown() override {
        if (oldTemp.empty())
            unsetenv("TMPDIR");
        else
            setenv("TMPDIR", oldTemp.c_str(), 1);
        AppProfile().DeleteAll();
    }

    // The installers only note the kind and path they were given, so a test can check what would
    // be installed without loading "element 1" as real data. They hold a pointer to the fixture,
    // so the dialog must not outlive it. Comets and satellites come over HTTP and asteroids over
    // FTP, so both protocols are used; a test must serve the matching file before it clicks.
    std::unique_ptr<CDownloadDataDlg> MakeDialog(CDownloadTestServers& servers) {
        DownloadInstallers installers;
        installers.comets = [this](const std::string& p) { installed.push_back("comets " + p); };
        installers.asteroids = [this](const std::string& p) { installed.push_back("asteroids " + p); };
        installers.satellites = [this](const std::string& p) { installed.push_back("satellites " + p); };
        auto dialog = std::make_unique<CDownloadDataDlg>(installers);
        dialog->URLComet = servers.Http("/comets.txt");
        dialog->URLAsteroid = servers.Ftp("/asteroids.txt");
        dialog->URLSatellite = servers.Http("/visual.txt");
        return dialog;
    }

    // click() runs the button's handler before it returns, so the download, its questions and the
    // installation are over when the next line of the test runs. Answers to message boxes must
    // therefore be queued before this is called. A missing button fails the test but returns from
    // this helper only.
    static void Click(QWidget& dialog, int id) {
        auto* button = dialog.findChild<QPushButton*>(QString("button%1").arg(id));
        ASSERT_NE(button, nullptr) << id;
        button->click();
    }

    // Asks for the path by the same lookup SetUp() uses to remove the old catalogs, so both mean
    // the same file.
    static std::string DefaultFile(const char* name) {
        std::string path;
        GetDataFileName(name, path);
        return path;
    }

    std::string temp, oldTemp;
    std::vector<std::string> installed;
    CMessageRecorder messages;
};

TEST_F(DownloadDataDlgTest, FirstFiftyAsteroidsBecomeTheDefaultCatalog) {
    DOWNLOAD_SERVERS(servers);
    servers.Serve("asteroids.txt", Lines(500, "\r\n"));
    auto dialog = MakeDialog(servers);
    // This button makes the count beside it apply; radio160 takes the whole catalog whatever the
    // count says.
    dialog->findChild<QRadioButton*>("radio161")->setChecked(true);
    dialog->findChild<QLineEdit*>("edit935")->setText("50");
    // Yes accepts the default catalog as the place to store the file, so no save dialog is asked
    // for.
    messages.Answer(MsgAnswer::Yes);
    Click(*dialog, CDownloadDataDlg::kAsteroids);

    const std::string target = DefaultFile("asteroid.cat");
    ASSERT_EQ(messages.Count(), 1u);
    EXPECT_EQ(messages.Messages()[0].icon, MsgIcon::Question);
    EXPECT_EQ(messages.Messages()[0].buttons, MsgButtons::YesNo);
    // rfind() with position 0 can match only at the very start, so this checks that the text
    // begins with the count.
    EXPECT_EQ(messages.Texts()[0].rfind("50 objects were downloaded.\n", 0), 0u) << messages.Texts()[0];
    EXPECT_NE(messages.Texts()[0].find("\"" + target + "\""), std::string::npos);
    // Of the 500 lines served, the first 50 are stored, and their "\r\n" endings have become "\n".
    EXPECT_EQ(ReadFile(target), Lines(50, "\n"));
    EXPECT_EQ(installed, std::vector<std::string>{"asteroids " + target});
    EXPECT_TRUE(dialog->AsteroidsInstalled);
    EXPECT_FALSE(dialog->CometsInstalled);
    // The download went through a temporary file in this test's folder, and it must be gone once
    // the catalog is in place.
    EXPECT_TRUE(fs::is_empty(temp));
}

// A satellite's elements take three lines, a name and two lines of numbers, so 3000 lines are
// reported as 3000 / 3 = 1000 objects. The lines served are not real elements, so the count comes
// from the number of lines.
TEST_F(DownloadDataDlgTest, ThreeThousandSatelliteLinesAreAThousandSatellites) {
    DOWNLOAD_SERVERS(servers);
    servers.Serve("visual.txt", Lines(3000, "\r\n"));
    auto dialog = MakeDialog(servers);
    messages.Answer(MsgAnswer::Yes);
    Click(*dialog, CDownloadDataDlg::kSatellites);
    ASSERT_EQ(messages.Count(), 1u);
    EXPECT_EQ(messages.Texts()[0].rfind("1000 objects were downloaded.\n", 0), 0u) << messages.Texts()[0];
    EXPECT_EQ(installed, std::vector<std::string>{"satellites " + DefaultFile("satellite.txt")});
    EXPECT_TRUE(dialog->SatellitesInstalled);
}

TEST_F(DownloadDataDlgTest, NoAndCancelledSaveDialogInstallsNothing) {
    DOWNLOAD_SERVERS(servers);
    servers.Serve("comets.txt", Lines(20, "\n"));
    auto dialog = MakeDialog(servers);
    SaveCatalogRequest asked;
    // Stands in for the save dialog: it keeps what the user would have been offered, and false
    // means that the user cancelled.
    dialog->AskSavePath = [&](const SaveCatalogRequest& request, std::string&) {
        asked = request;
        return false;
    };
    messages.Answer(MsgAnswer::No);
    Click(*dialog, CDownloadDataDlg::kComets);
    // The first message is the question answered with No, the second tells the user of the
    // cancellation.
    ASSERT_EQ(messages.Count(), 2u);
    EXPECT_EQ(messages.Texts()[1], "Operation cancelled");
    EXPECT_EQ(messages.Messages()[1].icon, MsgIcon::Information);
    EXPECT_EQ(asked.title, "Save Comet Catalog As");
    EXPECT_EQ(asked.filter, "Catalog Files (*.cat)|*.cat|All Files (*.*)|*.*||");
    EXPECT_EQ(asked.defaultExtension, "cat");
    EXPECT_TRUE(installed.empty());
    EXPECT_FALSE(dialog->CometsInstalled);
    EXPECT_FALSE(fs::exists(DefaultFile("comet.cat")));
    EXPECT_TRUE(fs::is_empty(temp));
}

TEST_F(DownloadDataDlgTest, NoAndAChosenFileInstallsThereAndRemembersTheFolder) {
    DOWNLOAD_SERVERS(servers);
    servers.Serve("visual.txt", Lines(9, "\r\n"));
    const std::string folder = MakeScratchFolder("chosen");
    const std::string chosen = folder + "/my elements.txt";
    // The temporary stream is closed at the end of this statement, so the old text is on disk
    // before the download replaces it.
    std::ofstream(chosen) << "older elements\n";
    // The folder last used is read from the profile and offered in the save dialog; after the
    // installation, the chosen file's folder takes its place, with a closing slash.
    WriteProfileString("Paths", "SatelliteTLE", "/somewhere/");
    auto dialog = MakeDialog(servers);
    SaveCatalogRequest asked;
    dialog->AskSavePath = [&](const SaveCatalogRequest& request, std::string& path) {
        asked = request;
        path = chosen;
        return true;
    };
    messages.Answer(MsgAnswer::No);
    Click(*dialog, CDownloadDataDlg::kSatellites);
    EXPECT_EQ(asked.folder, "/somewhere/");
    EXPECT_EQ(asked.filter, "Text Files (*.txt)|*.txt|TLE Files (*.TLE)|*.TLE|All Files (*.*)|*.*||");
    EXPECT_EQ(ReadFile(chosen), Lines(9, "\n"));
    EXPECT_EQ(installed, std::vector<std::string>{"satellites " + chosen});
    EXPECT_EQ(GetProfileString("Paths", "SatelliteTLE"), folder + "/");
    EXPECT_FALSE(fs::exists(DefaultFile("satellite.txt")));
}

TEST_F(DownloadDataDlgTest, FailedDownloadAsksNothingAndKeepsTheCatalog) {
    DOWNLOAD_SERVERS(servers);
    const std::string target = DefaultFile("comet.cat");
    std::ofstream(target) << "current comets\n";
    auto dialog = MakeDialog(servers);
    // Nothing is served under this name, so the download fails. No answer is queued, because the
    // single message expected is the error and not a question.
    dialog->URLComet = servers.Http("/not-there.txt");
    Click(*dialog, CDownloadDataDlg::kComets);
    ASSERT_EQ(messages.Count(), 1u);
    EXPECT_EQ(messages.Messages()[0].icon, MsgIcon::Error);
    EXPECT_EQ(ReadFile(target), "current comets\n");
    EXPECT_TRUE(installed.empty());
    EXPECT_TRUE(fs::is_empty(temp));
}

TEST_F(DownloadDataDlgTest, AFailedCopyLeavesThePreviousCatalogInUse) {
    DOWNLOAD_SERVERS(servers);
    servers.Serve("comets.txt", Lines(5, "\n"));
    auto dialog = MakeDialog(servers);
    // The scratch folder exists but the folder inside it is not created, so the target can't be
    // opened for writing and the system reports ENOENT, whose text the second message must show.
    const std::string target = MakeScratchFolder("cannot-write") + "/missing-folder/comets.cat";
    dialog->AskSavePath = [&](const SaveCatalogRequest&, std::string& path) {
        path = target;
        return true;
    };
    messages.Answer(MsgAnswer::No);
    Click(*dialog, CDownloadDataDlg::kComets);
    ASSERT_EQ(messages.Count(), 2u);
    EXPECT_EQ(messages.Messages()[1].icon, MsgIcon::Error);
    EXPECT_EQ(messages.Texts()[1], std::strerror(ENOENT));
    EXPECT_TRUE(installed.empty());
    EXPECT_FALSE(dialog->CometsInstalled);
    EXPECT_TRUE(fs::is_empty(temp));
}

TEST_F(DownloadDataDlgTest, ClosingStoresTheAsteroidChoiceEvenWithoutADownload) {
    // Stored before the dialog is constructed, because its controls are checked straight after
    // construction: choice 1 ticks radio161, choice 0 stands for radio160.
    WriteProfileInt("Download", "AsteroidSel", 1);
    WriteProfileInt("Download", "AsteroidCount", 1000);
    // No installers are given, since this test starts no download.
    CDownloadDataDlg dialog({});
    EXPECT_TRUE(dialog.findChild<QRadioButton*>("radio161")->isChecked());
    EXPECT_EQ(dialog.findChild<QLineEdit*>("edit935")->text(), "1000");
    dialog.findChild<QRadioButton*>("radio160")->setChecked(true);
    dialog.findChild<QLineEdit*>("edit935")->setText("77");
    // Button 2 closes the dialog as rejected, yet the choice must be stored all the same.
    Click(dialog, 2);
    EXPECT_EQ(dialog.result(), QDialog::Rejected);
    // The default of -1 differs from both possible choices, so a key that was not written can't
    // pass for choice 0.
    EXPECT_EQ(GetProfileInt("Download", "AsteroidSel", -1), 0);
    EXPECT_EQ(GetProfileInt("Download", "AsteroidCount", -1), 77);
}

TEST_F(DownloadDataDlgTest, WholeAsteroidCatalogIgnoresTheCount) {
    DOWNLOAD_SERVERS(servers);
    servers.Serve("asteroids.txt", Lines(120, "\n"));
    auto dialog = MakeDialog(servers);
    dialog->findChild<QRadioButton*>("radio160")->setChecked(true);
    // A count well below the 120 lines served, so a dialog that applied it would store 10 lines
    // and fail the comparison.
    dialog->findChild<QLineEdit*>("edit935")->setText("10");
    messages.Answer(MsgAnswer::Yes);
    Click(*dialog, CDownloadDataDlg::kAsteroids);
    EXPECT_EQ(ReadFile(DefaultFile("asteroid.cat")), Lines(120, "\n"));
}

// ---- The download addresses dialog ----

TEST(ConfigureDownloadedDataDlgTest, ElementAddressesAreCheckedInOrderAndPicturesAreNot) {
    CMessageRecorder messages;
    struct Case {
        const char* comet;
        const char* asteroid;
        const char* satellite;
        const char* message;  // null: accepted
    };
    const char* protocol = "Only \"http\" and \"ftp\" download protocols\nare currently supported.";
    // The first row has two bad addresses and expects the comet's message alone, which shows the
    // order of checking. The third shows that an empty address is refused. The fourth has a
    // well-formed address with another protocol and so gets a different message. The last is
    // accepted, with https and with a port in the ftp address.
    const Case cases[] = {
        {"not an address", "also not", "http://x/s", "Please enter a valid comet download URL"},
        {"http://x/c", "nothing", "http://x/s", "Please enter a valid asteroid download URL"},
        {"http://x/c", "ftp://x/a", "", "Please enter a valid satellite download URL"},
        {"http://x/c", "file:///a", "http://x/s", protocol},
        {"https://x/c", "ftp://x:2121/a", "http://x/s", nullptr},
    };
    for (const Case& c : cases) {
        messages.Clear();
        CConfigureDownloadedDataDlg dialog;
        dialog.URLComet = c.comet;
        dialog.URLAsteroid = c.asteroid;
        dialog.URLSatellite = c.satellite;
        dialog.URLImage = "<radeg> not an address";
        // exec() blocks until the dialog closes, so this call is queued beforehand and runs inside
        // its event loop. A refused accept() leaves the dialog visible, and reject() then ends
        // exec(); a result of Rejected therefore means that the addresses were refused.
        QMetaObject::invokeMethod(
            &dialog,
            [&] {
                dialog.accept();
                if (dialog.isVisible()) dialog.reject();  // refused: the dialog stayed open
            },
            Qt::QueuedConnection);
        const int result = dialog.exec();
        if (c.message) {
            EXPECT_EQ(result, QDialog::Rejected) << c.comet;
            ASSERT_EQ(messages.Count(), 1u) << c.comet;
            EXPECT_EQ(messages.Texts()[0], c.message);
            EXPECT_EQ(messages.Messages()[0].icon, MsgIcon::Error);
        } else {
            EXPECT_EQ(result, QDialog::Accepted);
            EXPECT_EQ(messages.Count(), 0u);
            EXPECT_EQ(dialog.URLImage, "<radeg> not an address");
        }
    }
}

TEST(ConfigureDownloadedDataDlgTest, OkStoresTheFiveAddressesInTheApplicationAndProfile) {
    AppProfile().DeleteAll();
    CMessageRecorder messages;
    CCorvexApp app;
    app.URLComet = "http://old/c";
    app.URLAsteroid = "http://old/a";
    app.URLSatellite = "http://old/s";
    app.URLImage = "http://old/i?r=<radeg>";
    app.URLBGImage = "http://old/b?r=<radeg>";
    // EditAddresses() creates its dialog and waits for it, so the test has no pointer to it
    // beforehand. The queued call runs while the dialog is open and finds it as the active modal
    // widget, checks that it was filled from the application, then types new addresses and
    // accepts.
    QMetaObject::invokeMethod(
        qApp,
        [] {
            auto* dialog = qobject_cast<CConfigureDownloadedDataDlg*>(QApplication::activeModalWidget());
            ASSERT_NE(dialog, nullptr);
            EXPECT_EQ(dialog->Edit(937)->text(), "http://old/c");
            EXPECT_EQ(dialog->Edit(941)->text(), "http://old/b?r=<radeg>");
            dialog->Edit(937)->setText("ftp://new/c");
            dialog->Edit(938)->setText("https://new/a");
            dialog->Edit(939)->setText("http://new/s");
            dialog->Edit(940)->setText("http://new/i?r=<radeg>");
            dialog->Edit(941)->setText("http://new/b?r=<radeg>");
            dialog->accept();
        },
        Qt::QueuedConnection);
    ASSERT_TRUE(CConfigureDownloadedDataDlg::EditAddresses(app, nullptr));
    EXPECT_EQ(app.URLComet, "ftp://new/c");
    EXPECT_EQ(app.URLAsteroid, "https://new/a");
    EXPECT_EQ(app.URLSatellite, "http://new/s");
    EXPECT_EQ(app.URLImage, "http://new/i?r=<radeg>");
    // The new addresses must be in the profile as well as in the application object, so that they
    // are there for the next start.
    EXPECT_EQ(GetProfileString("Download", "URLComet"), "ftp://new/c");
    EXPECT_EQ(GetProfileString("Download", "URLAsteroid"), "https://new/a");
    EXPECT_EQ(GetProfileString("Download", "URLSatellite"), "http://new/s");
    EXPECT_EQ(GetProfileString("Download", "URLImage"), "http://new/i?r=<radeg>");
    EXPECT_EQ(GetProfileString("Download", "URLBGImage"), "http://new/b?r=<radeg>");
    // Clears the stored addresses so that later tests don't start with them.
    AppProfile().DeleteAll();
}
