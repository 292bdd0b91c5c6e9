// The telescope's connection settings: the profile, the loopback test behind the dialog's warning
// about plain TCP, and the dialog itself.
#include "MessageRecorder.h"
#include "Profile.h"
#include "QtTestWaits.h"
#include "Telescope.h"
#include "TelescopeSettings.h"
#include "TelescopeSettingsDlg.h"
#include "WindowFit.h"

#include <QApplication>
#include <QDialogButtonBox>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTimer>

#include <gtest/gtest.h>

namespace {

// Checks the connection settings at three levels: the stored profile, the test for a loopback
// host, and the dialog that edits both host and port. The fixture's tests share one profile
// section, "Telescope", which is emptied around each of them. Values are written by the save
// function, by raw profile writes or by the dialog's OK, then loaded again to see what was really
// stored. The dialog is driven through its child widgets, found by object name.
class TelescopeSettingsTest : public ::testing::Test {
protected:
    // Cleared beforehand too, so that values left by an interrupted run cannot pass for the
    // defaults.
    void SetUp() override { AppProfile().DeleteSection("Telescope"); }
    void TearDown() override { AppProfile().DeleteSection("Telescope"); }
};

TEST_F(TelescopeSettingsTest, ProfileDefaultsAndRoundTrip) {
    const TelescopeSettings defaults = LoadTelescopeSettings();
    EXPECT_EQ(defaults.host, "localhost");
    EXPECT_EQ(defaults.port, 7624);
    EXPECT_EQ(defaults.device, "");

    TelescopeSettings settings;
    settings.host = "observatory.example";
    settings.port = 7625;
    settings.device = "Dome Mount";
    ASSERT_TRUE(SaveTelescopeSettings(settings));
    const TelescopeSettings read = LoadTelescopeSettings();
    EXPECT_EQ(read.host, settings.host);
    EXPECT_EQ(read.port, settings.port);
    EXPECT_EQ(read.device, settings.device);

    // A new telescope object takes the stored settings only through LoadDefaults, so this ties the
    // profile to the class that uses it.
    CTelescope scope;
    scope.LoadDefaults();
    EXPECT_EQ(scope.Settings().host, settings.host);

    // Impossible values fall back to the defaults.
    WriteProfileInt("Telescope", "Port", 70000);
    // A host of blanks only counts as none. The port above, 70000, is past 65535, the highest TCP
    // port.
    WriteProfileString("Telescope", "Host", "   ");
    EXPECT_EQ(LoadTelescopeSettings().port, 7624);
    EXPECT_EQ(LoadTelescopeSettings().host, "localhost");
    // The other end of the range: 0 is stored, yet 7624 is read.
    WriteProfileInt("Telescope", "Port", 0);
    EXPECT_EQ(LoadTelescopeSettings().port, 7624);
}

TEST(TelescopeSettings, LoopbackHosts) {
    // Case, surrounding blanks and the brackets of an IPv6 literal don't matter, and the whole
    // 127.x.x.x block counts.
    for (const char* host :
         {"localhost", "LOCALHOST", " localhost ", "127.0.0.1", "127.1.2.3", "::1", "[::1]"})
        EXPECT_TRUE(IsLoopbackHost(host)) << host;
    // Near misses: three or five parts, a part over 255, and names that merely begin like a
    // loopback host. An empty host isn't loopback either.
    for (const char* host : {"", "192.168.1.20", "10.0.0.1", "127.0.0", "127.0.0.1.5", "127.0.0.256",
                             "127.example.org", "localhost.example.org", "::2", "observatory"})
        EXPECT_FALSE(IsLoopbackHost(host)) << host;
}

TEST_F(TelescopeSettingsTest, DialogWarnsAboutOtherHostsAndRefusesAnEmptyOne) {
    CMessageRecorder messages;
    CTelescopeSettingsDlg dialog(TelescopeSettings{});
    auto* host = dialog.findChild<QLineEdit*>("host");
    auto* port = dialog.findChild<QSpinBox*>("port");
    auto* device = dialog.findChild<QLineEdit*>("device");
    ASSERT_TRUE(host && port && device);
    EXPECT_FALSE(dialog.RemoteWarningShown());
    host->setText("192.168.1.20");
    EXPECT_TRUE(dialog.RemoteWarningShown());
    host->setText("127.0.0.1");
    EXPECT_FALSE(dialog.RemoteWarningShown());

    host->setText("  ");
    dialog.accept();
    // A new QDialog's result is already Rejected, so the single message below is what proves that
    // accept() refused the blank host.
    EXPECT_EQ(dialog.result(), QDialog::Rejected);
    ASSERT_EQ(messages.Count(), 1u);
    // rfind from position 0 returns 0 only when the text begins with "Please".
    EXPECT_EQ(messages.Texts()[0].rfind("Please", 0), 0u);

    // The same dialog can be accepted after a refusal; blanks around host and device are trimmed.
    host->setText(" scope.local ");
    port->setValue(7700);
    device->setText(" EQ Mount ");
    dialog.accept();
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    EXPECT_EQ(dialog.Settings().host, "scope.local");
    EXPECT_EQ(dialog.Settings().port, 7700);
    EXPECT_EQ(dialog.Settings().device, "EQ Mount");
}

// An empty device field says what it stands for ("The first telescope the server offers"): the
// field opens wide enough to show that whole, with the remote warning shown and without.
TEST_F(TelescopeSettingsTest, TheDialogShowsTheDeviceHintWhole) {
    for (const char* host : {"localhost", "192.168.1.20"}) {
        SCOPED_TRACE(host);
        TelescopeSettings settings;
        settings.host = host;
        CTelescopeSettingsDlg dialog(settings);
        dialog.show();
        // The layout must have settled before the widgets are measured.
        FlushEvents();
        const QStringList faults = FitFindings(&dialog);
        EXPECT_TRUE(faults.isEmpty()) << faults.join("\n").toStdString();
    }
}

TEST_F(TelescopeSettingsTest, ConfigureSavesWhatTheDialogTook) {
    CTelescope scope;
    // OK in the dialog once it is open.
    QTimer::singleShot(0, [] {
        auto* dialog = qobject_cast<CTelescopeSettingsDlg*>(QApplication::activeModalWidget());
        ASSERT_NE(dialog, nullptr);
        dialog->findChild<QLineEdit*>("host")->setText("10.1.1.5");
        dialog->findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Ok)->click();
    });
    // Blocks in the modal dialog's event loop, where the queued lambda runs; the timer must
    // therefore be set first.
    scope.Configure();
    EXPECT_EQ(scope.Settings().host, "10.1.1.5");
    // Read from the profile again, since OK must change the stored copy as well as the object's.
    EXPECT_EQ(LoadTelescopeSettings().host, "10.1.1.5");

    // Cancel changes nothing.
    QTimer::singleShot(0, [] {
        auto* dialog = qobject_cast<CTelescopeSettingsDlg*>(QApplication::activeModalWidget());
        ASSERT_NE(dialog, nullptr);
        dialog->findChild<QLineEdit*>("host")->setText("elsewhere");
        dialog->reject();
    });
    scope.Configure();
    EXPECT_EQ(scope.Settings().host, "10.1.1.5");
}

}  // namespace
