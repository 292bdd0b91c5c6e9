/*
 * Downloads comet, asteroid or satellite elements and makes them the current catalogue. The three
 * download buttons all lead to OnDownload, which takes what differs between them from a row of
 * kKinds. The data go to a temporary file first, and only when they have arrived and passed the
 * check for their kind is the user asked where to keep them. The file is then copied to its
 * target, and the matching installer is called with the target's path. The asteroid choice is read
 * from the widgets before each download and saved to the profile when the dialog closes.
 */
#include "DownloadDataDlg.h"

#include "ChartProgram.h"
#include "Download.h"
#include "DownloadTransfer.h"
#include "Format.h"
#include "MessageBox.h"
#include "Profile.h"
#include "SaveFileDialog.h"
#include "TempFile.h"
#include "TextHelpers.h"
#include "Utility.h"

#include <QFileInfo>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QIntValidator>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include <cstdio>

namespace {

// Pairs of description and pattern separated by bars, with a double bar at the end; NameFilters
// turns them into Qt's form.
constexpr const char* kCatalogFilter = "Catalog Files (*.cat)|*.cat|All Files (*.*)|*.*||";
constexpr const char* kElementSetFilter =
    "Text Files (*.txt)|*.txt|TLE Files (*.TLE)|*.TLE|All Files (*.*)|*.*||";
constexpr const char* kMakeDefault =
    "%d objects were downloaded.\n"
    "Do you want them to become the default catalog\n\"%s\"?\n\n"
    "Answer No to save them to a file of your choice.\n"
    "In both cases the saved catalog becomes the current one.";
constexpr const char* kCannotCreateTemp = "Unable to create a temporary file in\n\"%s\"";
constexpr const char* kCancelled = "Operation cancelled";
constexpr const char* kNothingReadable =
    "The downloaded file holds no %s elements that can be read:\n\"%s\"\nThe catalog was not replaced.";

// One row of the three downloads.
struct DownloadKind {
    // OnDownload finds its row by this id, so it must be unique in kKinds.
    int button;
    const char* prefix;  // of the temporary file
    int statusInterval;  // lines between status texts
    // The bare file name; GetDataFileName turns it into the path offered as the default catalogue.
    const char* defaultFile;
    const char* title;
    const char* filter;
    const char* extension;
    const char* folderKey;  // "Paths" key of the save dialog's folder
    // Divides the line count to give the number of objects named in the question to the user.
    int linesPerObject;
};

constexpr DownloadKind kKinds[] = {
    {CDownloadDataDlg::kComets, "CMT", 10, "comet.cat", "Save Comet Catalog As", kCatalogFilter, "cat",
     "CatFiles", 1},
    {CDownloadDataDlg::kAsteroids, "AST", 100, "asteroid.cat", "Save Asteroid Catalog As", kCatalogFilter,
     "cat", "CatFiles", 1},
    // Two-line element sets come with a name line: three lines per satellite.
    {CDownloadDataDlg::kSatellites, "SAT", 10, "satellite.txt", "Save Satellite Catalog As",
     kElementSetFilter, "txt", "SatelliteTLE", 3},
};

// The program's filter text as Qt's; "*.*" means every file, which on this system is "*".
QString NameFilters(const std::string& filter) {
    // Only the descriptions are kept, since Qt reads the patterns from their parentheses.
    // kCatalogFilter splits into six parts, the last two empty because of the closing double bar,
    // and gives "Catalog Files (*.cat);;All Files (*)".
    const QStringList parts = QString::fromStdString(filter).split(QLatin1Char('|'));
    QStringList filters;
    for (qsizetype i = 0; i + 1 < parts.size(); i += 2) {
        if (parts[i].isEmpty()) continue;
        QString description = parts[i];
        description.replace(QStringLiteral("(*.*)"), QStringLiteral("(*)"));
        filters << description;
    }
    return filters.join(QStringLiteral(";;"));
}

}  // namespace

CDownloadDataDlg::CDownloadDataDlg(DownloadInstallers installers, QWidget* parent)
    : QDialog(parent), m_Installers(std::move(installers)) {
    setObjectName("DownloadDataDlg");
    setWindowTitle(tr("Download Data"));
    // The addresses are copied once, so a change to the settings while this dialog exists does not
    // reach it. Without a program object they keep their initial values.
    if (CChartProgram* app = TheProgram()) {
        URLComet = app->URLComet;
        URLAsteroid = app->URLAsteroid;
        URLSatellite = app->URLSatellite;
    }
    // With nothing saved in the profile, the choice is the first 1000 asteroids.
    AsteroidSel = GetProfileInt("Download", "AsteroidSel", 1);
    AsteroidCount = GetProfileInt("Download", "AsteroidCount", 1000);

    auto* layout = new QVBoxLayout(this);
    auto addButton = [this](QBoxLayout* row, const QString& text, int id) {
        auto* b = new QPushButton(text, this);
        b->setObjectName(QString("button%1").arg(id));
        // Otherwise Enter in the count edit would press one of the buttons and could start a
        // download.
        b->setAutoDefault(false);
        row->addWidget(b);
        return b;
    };

    auto* comets = new QHBoxLayout;
    comets->addWidget(new QLabel(tr("Orbital elements of comets"), this), 1);
    connect(addButton(comets, tr("Download &Comets"), kComets), &QPushButton::clicked, this,
            [this] { OnDownload(kComets); });
    layout->addLayout(comets);

    auto* group = new QGroupBox(tr("Orbital elements of asteroids"), this);
    auto* groupLayout = new QVBoxLayout(group);
    // Both radio buttons have the group box as their parent, although they sit in different
    // layouts; Qt makes them exclude each other because of that shared parent.
    m_Whole = new QRadioButton(tr("The &whole catalog"), group);
    m_Whole->setObjectName("radio160");
    groupLayout->addWidget(m_Whole);
    auto* firstRow = new QHBoxLayout;
    m_FirstN = new QRadioButton(tr("Only the &first"), group);
    m_FirstN->setObjectName("radio161");
    firstRow->addWidget(m_FirstN);
    m_Count = new QLineEdit(group);
    m_Count->setObjectName("edit935");
    // Eight digits at most, so the number always fits an int.
    m_Count->setValidator(new QIntValidator(0, 99999999, m_Count));
    m_Count->setMaximumWidth(fontMetrics().horizontalAdvance(QLatin1Char('0')) * 12);
    firstRow->addWidget(m_Count);
    firstRow->addWidget(new QLabel(tr("asteroids"), group), 1);
    groupLayout->addLayout(firstRow);
    auto* asteroidRow = new QHBoxLayout;
    asteroidRow->addStretch(1);
    connect(addButton(asteroidRow, tr("Download &Asteroids"), kAsteroids), &QPushButton::clicked, this,
            [this] { OnDownload(kAsteroids); });
    groupLayout->addLayout(asteroidRow);
    layout->addWidget(group);

    auto* satellites = new QHBoxLayout;
    satellites->addWidget(new QLabel(tr("Two-line elements of artificial satellites"), this), 1);
    connect(addButton(satellites, tr("Download &Satellites"), kSatellites), &QPushButton::clicked, this,
            [this] { OnDownload(kSatellites); });
    layout->addLayout(satellites);

    auto* closeRow = new QHBoxLayout;
    closeRow->addStretch(1);
    // Close goes through reject, as Escape does, so both save the asteroid choice.
    connect(addButton(closeRow, tr("Close"), 2), &QPushButton::clicked, this, &CDownloadDataDlg::reject);
    layout->addLayout(closeRow);

    (AsteroidSel == 0 ? m_Whole : m_FirstN)->setChecked(true);
    m_Count->setText(QString::number(AsteroidCount));

    // OnDownload asks for the target through this member and not through RunSaveDialog directly,
    // so replacing the function changes how the path is chosen.
    AskSavePath = [this](const SaveCatalogRequest& request, std::string& path) {
        return RunSaveDialog(this, request, path);
    };
}

// AsteroidSel is 1 for the first N and 0 for the whole catalogue. The count is read in both cases,
// so it is kept while the whole catalogue is chosen. An empty edit counts as 0.
void CDownloadDataDlg::UpdateData() {
    AsteroidSel = m_FirstN->isChecked() ? 1 : 0;
    AsteroidCount = m_Count->text().toInt();
}

// The widgets are read once more, because the choice may have changed since the last download, or
// there may have been none.
void CDownloadDataDlg::reject() {
    UpdateData();
    WriteProfileInt("Download", "AsteroidSel", AsteroidSel);
    WriteProfileInt("Download", "AsteroidCount", AsteroidCount);
    QDialog::reject();
}

// Cancelling leaves path empty and gives false.
bool CDownloadDataDlg::RunSaveDialog(QWidget* parent, const SaveCatalogRequest& request, std::string& path) {
    // A name without a dot gets the extension before the dialog asks about replacing a file.
    CSaveFileDialog dialog(parent, QString::fromStdString(request.title), FileDialogStart(request.folder),
                           NameFilters(request.filter), QString::fromStdString(request.defaultExtension));
    path = dialog.Choose().toStdString();
    return !path.empty();
}

// Once the temporary file exists, every way out of this method must remove it. The target is not
// touched until the data are complete, checked and given a place, so a failure before that leaves
// the user's catalogue as it was.
void CDownloadDataDlg::OnDownload(int button) {
    const DownloadKind* kind = nullptr;
    // An id that has no row leaves kind null, and the call does nothing.
    for (const DownloadKind& k : kKinds)
        if (k.button == button) kind = &k;
    if (!kind) return;
    UpdateData();

    const std::string& url = button == kComets ? URLComet : button == kAsteroids ? URLAsteroid : URLSatellite;
    // The limit is in lines, which works for asteroids because each takes one line: choosing the
    // first 1000 asks for 1000 lines. Every other case passes -1 for all lines.
    const int maxLines = button == kAsteroids && AsteroidSel == 1 ? AsteroidCount : -1;
    std::string temp;
    if (!MakeTempFileName(kind->prefix, temp)) {
        ShowMessage(StrFormat(kCannotCreateTemp, TempFolder().c_str()), MsgIcon::Error);
        return;
    }
    int lines = 0;
    const bool downloaded = DownloadTextFile(url, temp, lines, maxLines, true, kind->statusInterval);
    if (!downloaded) {
        // The download reported its failure; the empty temporary file is ours to remove.
        std::remove(temp.c_str());
        return;
    }

    // A page the server sent instead of the elements must not cost the user a catalogue.
    const auto& readable = button == kComets      ? m_Installers.cometsReadable
                           : button == kAsteroids ? m_Installers.asteroidsReadable
                                                  : std::function<bool(const std::string&)>();
    // Satellites have no such check and get an empty function here, as does a kind whose check the
    // caller did not supply; the file is then accepted as it came.
    if (readable && !readable(temp)) {
        ShowMessage(StrFormat(kNothingReadable, button == kComets ? "comet" : "asteroid", url.c_str()),
                    MsgIcon::Warning);
        std::remove(temp.c_str());
        return;
    }

    std::string defaultFile;
    GetDataFileName(kind->defaultFile, defaultFile);
    std::string target;
    // Rounded down, so an incomplete last set is not counted: 300 or 301 satellite lines both give
    // 100 objects.
    const int objects = lines / kind->linesPerObject;
    if (ShowMessage(StrFormat(kMakeDefault, objects, defaultFile.c_str()), MsgIcon::Question,
                    MsgButtons::YesNo) == MsgAnswer::Yes) {
        target = defaultFile;
    } else {
        SaveCatalogRequest request{kind->title, kind->filter, kind->extension,
                                   GetProfileString("Paths", kind->folderKey)};
        // A missing function, a cancelled dialog and an empty path all count as cancelling.
        if (AskSavePath && AskSavePath(request, target) && !target.empty()) {
            // The folder is remembered with a closing slash as soon as it is chosen, before the
            // copy is tried, and is where the next save dialog for this key starts.
            const QString folder = QFileInfo(QString::fromStdString(target)).absolutePath();
            WriteProfileString("Paths", kind->folderKey, folder.toStdString() + "/");
        } else {
            // The function may have left text in target although it gave false; the test below
            // relies on an empty target meaning cancelled.
            target.clear();
        }
    }

    if (target.empty()) {
        ShowMessage(kCancelled, MsgIcon::Information);
    } else {
        std::string error;
        // The installers run only after the copy has succeeded, and they get the target and not
        // the temporary file, which is about to be removed. The flag is set even when no installer
        // was supplied.
        if (!InstallFileCopy(temp, target, error)) {
            ShowMessage(error, MsgIcon::Error);
        } else if (button == kComets) {
            if (m_Installers.comets) m_Installers.comets(target);
            CometsInstalled = true;
        } else if (button == kAsteroids) {
            if (m_Installers.asteroids) m_Installers.asteroids(target);
            AsteroidsInstalled = true;
        } else {
            if (m_Installers.satellites) m_Installers.satellites(target);
            SatellitesInstalled = true;
        }
    }
    // Reached after success, a failed copy and cancelling alike.
    std::remove(temp.c_str());
}
