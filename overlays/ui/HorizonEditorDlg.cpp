#include "HorizonEditorDlg.h"

#include "DialogControls.h"
#include "DialogExchange.h"
#include "Format.h"
#include "ListMerge.h"
#include "ListSaveDialog.h"
#include "MessageBox.h"
#include "Profile.h"
#include "SaveFileDialog.h"
#include "UpDown.h"
#include "Utility.h"

#include <QApplication>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QFileInfo>
#include <QFontMetrics>
#include <QFormLayout>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <filesystem>

namespace {

// The label font of the graph.
QFont GraphFont() {
    QFont font(QStringLiteral("Sans Serif"), 8);
    font.setStyleHint(QFont::SansSerif);
    return font;
}

int Wrap360(int degrees) {
    return ((degrees % 360) + 360) % 360;
}

// The folder of horizon files, where the file dialogs start.
QString HorizonFolder() {
    std::string folder;
    GetDataFileName("Horizon", folder);
    std::error_code ignored;
    std::filesystem::create_directories(folder, ignored);
    return QString::fromStdString(folder);
}

// The horizon file, as the messages name it.
constexpr const char* kHorizonFile = "horizon file";

// The horizon files as this copy of the program last saved them, from the editor of any of its
// charts (each the file as the save left it). Every chart holds its horizon file as it read it when
// it was made, so a chart's save may find the file changed since by this copy's own save from
// another chart: a change the copy knows, which the save takes in as every list takes in what was
// saved since it was read. Anything else that changed the file is another copy of the program.
std::vector<FileLoad>& HorizonSavesOfCopy() {
    static std::vector<FileLoad> saves;
    return saves;
}

void NoteHorizonSaveOfCopy(const FileLoad& written) {
    if (!written.Read()) return;
    std::vector<FileLoad>& saves = HorizonSavesOfCopy();
    std::erase_if(saves, [&](const FileLoad& known) { return SameFile(known.path, written.path); });
    saves.push_back(written);
}

// Whether bytes are what this copy's last save of the horizon file at file left there.
bool SavedByThisCopy(const std::string& file, const std::vector<uint8_t>& bytes) {
    const std::vector<FileLoad>& saves = HorizonSavesOfCopy();
    return std::any_of(saves.begin(), saves.end(), [&](const FileLoad& known) {
        return SameFile(known.path, file) && known.Bytes() == bytes;
    });
}

// One azimuth of a profile: the records a merge of two profiles compares.
struct HorizonPoint {
    int azimuth = 0;
    int altitude = 0;
};

std::vector<HorizonPoint> PointsOf(const HorizonAltitudes& altitudes) {
    std::vector<HorizonPoint> points;
    points.reserve(altitudes.size());
    for (size_t i = 0; i < altitudes.size(); ++i)
        points.push_back({static_cast<int>(i), altitudes[i]});
    return points;
}

// Takes into altitudes (this chart's profile) what the file now holds (now), against the file as
// this chart read it (base): the merge of every list, azimuth by azimuth. An azimuth that only the
// save in the file changed takes its altitude; one this chart changed keeps this chart's. Two
// altitudes of one azimuth clash, so each azimuth comes out once.
bool MergeHorizon(HorizonAltitudes& altitudes, const std::vector<uint8_t>& now,
                  const std::vector<uint8_t>& base) {
    // As the reader takes a horizon file: its first 360 bytes, the rest 0 (no file, all 0).
    const auto parse = [](const std::vector<uint8_t>& bytes, std::vector<HorizonPoint>& points) {
        HorizonAltitudes read{};
        std::memcpy(read.data(), bytes.data(), std::min(bytes.size(), read.size()));
        points = PointsOf(read);
        return true;
    };
    const auto key = [](const HorizonPoint& p) {
        return std::to_string(p.azimuth) + ":" + std::to_string(p.altitude);
    };
    const auto azimuth = [](const HorizonPoint& p) { return std::to_string(p.azimuth); };
    std::vector<HorizonPoint> points = PointsOf(altitudes);
    if (!ListMergeOf(points, parse, key, {.clashOf = azimuth})(now, base)) return false;
    for (const HorizonPoint& p : points)
        altitudes[static_cast<size_t>(p.azimuth)] = static_cast<int8_t>(p.altitude);
    return true;
}

// An up-down control without a position of its own: each click reports +1 or -1.
CUpDown* MakeStepper(int id, QWidget* parent) {
    CUpDown* spin = MakeSpin(id, nullptr, -1000000, 1000000, parent);
    spin->SetPosition(0);
    return spin;
}

}  // namespace

// ---- The graph ----

CHorizonGraph::CHorizonGraph(QWidget* parent) : QWidget(parent) {
    setObjectName("static543");
    setMinimumSize(420, 220);
    setAttribute(Qt::WA_OpaquePaintEvent);
}

CHorizonGraph::Geometry CHorizonGraph::Layout() const {
    Geometry g;
    const int dpiX = logicalDpiX(), dpiY = logicalDpiY();
    const QFontMetrics metrics(GraphFont(), const_cast<CHorizonGraph*>(this));
    g.tx = dpiX / 20;
    g.ty = dpiY / 20;
    g.yb = height() - (metrics.height() + 3 * g.ty);
    g.yt = dpiY / 10;
    const int altRange = kAltitudeRanges[std::clamp(AltitudeZoom, 0, 4)];
    g.altScale = static_cast<double>(g.yb - g.yt) / altRange;
    g.xa = 3 * g.tx + metrics.horizontalAdvance(QStringLiteral("80"));
    g.xr = width() - metrics.horizontalAdvance(QStringLiteral("000")) / 2 - g.tx;
    g.range = kAzimuthRanges[std::clamp(AzimuthZoom, 0, 5)];
    g.azScale = static_cast<double>(g.xr - g.xa) / g.range;
    g.start = CentreAzimuth - g.range / 2;
    if (g.start < 0) g.start += 360;
    return g;
}

int CHorizonGraph::AzimuthAt(int x) const {
    const Geometry g = Layout();
    if (x < g.xa || x > g.xr || !(g.azScale > 0)) return -1;
    return Wrap360(g.start + NearestInt((x - g.xa) / g.azScale));
}

int CHorizonGraph::XOfAzimuth(int azimuth) const {
    const Geometry g = Layout();
    const int offset = Wrap360(azimuth - g.start);
    if (offset > g.range) return -1;
    return g.xa + static_cast<int>(std::lround(offset * g.azScale));
}

int CHorizonGraph::YOfAltitude(double altitude) const {
    const Geometry g = Layout();
    return g.yb - static_cast<int>(std::lround(altitude * g.altScale));
}

void CHorizonGraph::Render(QPixmap& pixmap) const {
    const Geometry g = Layout();
    // By day the profile in red and the markers in blue on white; at night everything in black
    // on a red ground, so that the graph holds no colour but red.
    const QColor background = Night ? QColor(255, 0, 0) : QColor(255, 255, 255);
    const QColor profile = Night ? QColor(0, 0, 0) : QColor(255, 0, 0);
    const QColor markers = Night ? QColor(0, 0, 0) : QColor(0, 0, 255);
    const QColor axes(0, 0, 0);
    pixmap.fill(background);
    QPainter dc(&pixmap);
    const QFont font = GraphFont();
    dc.setFont(font);
    const QFontMetrics metrics(font, &pixmap);
    auto textAt = [&](int left, int top, const QString& text) {
        dc.drawText(left, top + metrics.ascent(), text);
    };

    // The altitude axis with its ticks and labels from 0 up to the plot's top.
    dc.setPen(axes);
    dc.drawLine(g.xa, g.yt, g.xa, g.yb);
    const int altTick = kAltitudeTicks[std::clamp(AltitudeZoom, 0, 4)];
    for (int altitude = 0;; altitude += altTick) {
        const int y = g.yb - static_cast<int>(std::lround(altitude * g.altScale));
        if (y < g.yt) break;
        dc.drawLine(g.xa - g.tx, y, g.xa, y);
        textAt(g.tx, y - metrics.height() / 2, QString::number(altitude));
    }
    // The azimuth axis with ticks hanging below it at the multiples of the tick step.
    dc.drawLine(g.xa, g.yb, g.xr, g.yb);
    const int azTick = kAzimuthTicks[std::clamp(AzimuthZoom, 0, 5)];
    for (int azimuth = (g.start + azTick - 1) / azTick * azTick; azimuth <= g.start + g.range;
         azimuth += azTick) {
        const int x = g.xa + static_cast<int>(std::lround((azimuth - g.start) * g.azScale));
        dc.drawLine(x, g.yb, x, g.yb + g.ty);
        const QString text = QString::number(azimuth % 360);
        textAt(x - metrics.horizontalAdvance(text) / 2, g.yb + 2 * g.ty, text);
    }
    // The profile: one point per whole degree.
    if (Altitudes) {
        dc.setPen(profile);
        QPolygon line;
        for (int k = 0; k <= g.range; ++k) {
            const int altitude = (*Altitudes)[static_cast<size_t>(Wrap360(g.start + k))];
            line << QPoint(g.xa + static_cast<int>(std::lround(k * g.azScale)),
                           g.yb - static_cast<int>(std::lround(altitude * g.altScale)));
        }
        dc.drawPolyline(line);
    }
    // The markers within the range shown: letter at the top, a line down to the axis and a mark
    // at the altitude of their arrows.
    dc.setPen(markers);
    const int dpiY = logicalDpiY();
    for (int m = 0; m < 2; ++m) {
        const int x = XOfAzimuth(MarkerAzimuth[m]);
        if (x < 0) continue;
        const QString letter = m == 0 ? QStringLiteral("A") : QStringLiteral("B");
        textAt(x - metrics.horizontalAdvance(letter) / 2, dpiY / 30, letter);
        dc.drawLine(x, dpiY / 15 + metrics.height(), x, g.yb);
        const int y = g.yb - static_cast<int>(std::lround(MarkerAltitude[m] * g.altScale));
        if (y >= g.yt) dc.drawLine(x - g.tx, y, x + g.tx + 1, y);
    }
}

void CHorizonGraph::paintEvent(QPaintEvent*) {
    QPixmap pixmap(size());
    Render(pixmap);
    QPainter(this).drawPixmap(0, 0, pixmap);
}

void CHorizonGraph::mousePressEvent(QMouseEvent* event) {
    const int azimuth = AzimuthAt(event->position().toPoint().x());
    if (azimuth < 0) return;
    if (event->button() == Qt::LeftButton) emit markerClicked(0, azimuth);
    if (event->button() == Qt::RightButton) emit markerClicked(1, azimuth);
}

// ---- The editor ----

CHorizonEditorDlg::CHorizonEditorDlg(QWidget* parent) : QDialog(parent) {
    setObjectName("HorizonEditorDlg");
    setWindowTitle(tr("Horizon Editor"));
    m_Graph = new CHorizonGraph(this);
    m_Graph->Altitudes = &Altitudes;
    connect(m_Graph, &CHorizonGraph::markerClicked, this,
            [this](int marker, int azimuth) { SetMarkerAzimuth(marker, azimuth); });

    const int markerIds[2] = {650, 654}, altitudeIds[2] = {651, 655}, readoutIds[2] = {658, 657};
    for (int m = 0; m < 2; ++m) {
        m_MarkerSpins[m] = MakeSpin(markerIds[m], nullptr, 0, 359, this);
        m_MarkerSpins[m]->SetWrap(true);
        connect(m_MarkerSpins[m], &CUpDown::positionChanged, this,
                [this, m](int position) { SetMarkerAzimuth(m, position); });
        m_AltitudeSpins[m] = MakeSpin(altitudeIds[m], nullptr, 0, 90, this);
        connect(m_AltitudeSpins[m], &CUpDown::positionChanged, this,
                [this, m](int position) { SetMarkerAltitude(m, position); });
        m_Readouts[m] = new QLabel(this);
        m_Readouts[m]->setObjectName(QStringLiteral("static%1").arg(readoutIds[m]));
        m_Readouts[m]->setMinimumWidth(
            m_Readouts[m]->fontMetrics().horizontalAdvance(QStringLiteral("A 359:-128")));
    }
    QPushButton* altPlus = MakeButton(644, QStringLiteral("+"), this);
    QPushButton* altMinus = MakeButton(645, QStringLiteral("-"), this);
    QPushButton* azPlus = MakeButton(646, QStringLiteral("+"), this);
    QPushButton* azMinus = MakeButton(647, QStringLiteral("-"), this);
    connect(altPlus, &QPushButton::clicked, this, [this] { ZoomAltitude(1); });
    connect(altMinus, &QPushButton::clicked, this, [this] { ZoomAltitude(-1); });
    connect(azPlus, &QPushButton::clicked, this, [this] { ZoomAzimuth(1); });
    connect(azMinus, &QPushButton::clicked, this, [this] { ZoomAzimuth(-1); });
    CUpDown* pan = MakeStepper(656, this);
    connect(pan, &CUpDown::positionChanged, this, [this, pan](int position) {
        pan->SetPosition(0);
        Pan(position > 0 ? 1 : -1);
    });
    QPushButton* join = MakeButton(652, tr("&Join"), this);
    connect(join, &QPushButton::clicked, this, [this] { Join(); });
    CUpDown* raise = MakeStepper(660, this);
    connect(raise, &CUpDown::positionChanged, this, [this, raise](int position) {
        raise->SetPosition(0);
        RaiseLower(position > 0 ? 1 : -1);
    });
    QPushButton* open = MakeButton(661, tr("&Open..."), this);
    QPushButton* save = MakeButton(506, tr("&Save..."), this);
    connect(open, &QPushButton::clicked, this, [this] { Open(); });
    connect(save, &QPushButton::clicked, this, [this] { Save(); });
    const int levelIds[2][2] = {{463, 401}, {464, 403}};
    for (int i = 0; i < 2; ++i) {
        m_LevelEdits[i] = MakeEdit(levelIds[i][0], this);
        m_LevelSpins[i] = MakeSpin(levelIds[i][1], m_LevelEdits[i], 0, 10, this);
    }

    auto* markers = new QGridLayout;
    const QString names[2] = {tr("Marker A"), tr("Marker B")};
    for (int m = 0; m < 2; ++m) {
        markers->addWidget(new QLabel(names[m], this), m, 0);
        markers->addWidget(new QLabel(tr("Azimuth"), this), m, 1);
        markers->addWidget(m_MarkerSpins[m], m, 2);
        markers->addWidget(new QLabel(tr("Altitude"), this), m, 3);
        markers->addWidget(m_AltitudeSpins[m], m, 4);
        markers->addWidget(m_Readouts[m], m, 5);
    }
    auto* zoom = new QHBoxLayout;
    zoom->addWidget(new QLabel(tr("Altitude zoom"), this));
    zoom->addWidget(altPlus);
    zoom->addWidget(altMinus);
    zoom->addWidget(new QLabel(tr("Azimuth zoom"), this));
    zoom->addWidget(azPlus);
    zoom->addWidget(azMinus);
    zoom->addWidget(new QLabel(tr("Pan"), this));
    zoom->addWidget(pan);
    zoom->addStretch();
    auto* edit = new QHBoxLayout;
    edit->addWidget(join);
    edit->addWidget(new QLabel(tr("Raise/lower A to B"), this));
    edit->addWidget(raise);
    edit->addStretch();
    edit->addWidget(open);
    edit->addWidget(save);
    auto* levels = new QHBoxLayout;
    levels->addWidget(new QLabel(tr("Activation levels from"), this));
    levels->addWidget(EditWithSpin(m_LevelEdits[0], m_LevelSpins[0], this));
    levels->addWidget(new QLabel(tr("to"), this));
    levels->addWidget(EditWithSpin(m_LevelEdits[1], m_LevelSpins[1], this));
    levels->addStretch();
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    connect(buttons, &QDialogButtonBox::accepted, this, &CHorizonEditorDlg::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &CHorizonEditorDlg::reject);

    auto* column = new QVBoxLayout(this);
    column->addWidget(m_Graph, 1);
    column->addLayout(markers);
    column->addLayout(zoom);
    column->addLayout(edit);
    column->addLayout(levels);
    column->addWidget(buttons);
}

int CHorizonEditorDlg::exec() {
    m_Graph->CentreAzimuth = 180;
    m_Graph->AltitudeZoom = m_Graph->AzimuthZoom = 0;
    m_Graph->Night = NightColours;
    m_Graph->MarkerAzimuth[0] = 90;
    m_Graph->MarkerAzimuth[1] = 270;
    m_MarkerSpins[0]->SetPosition(90);
    m_MarkerSpins[1]->SetPosition(270);
    LoadMarkerAltitudes();
    ShowInt(m_LevelEdits[0], m_LevelSpins[0], LevelLow);
    ShowInt(m_LevelEdits[1], m_LevelSpins[1], LevelHigh);
    m_Modified = false;
    UpdateCaption();
    Refresh();
    return QDialog::exec();
}

QString CHorizonEditorDlg::Readout(int marker) const {
    const int azimuth = m_Graph->MarkerAzimuth[marker];
    return QString::asprintf("%s %d:%d", marker == 0 ? "A" : "B", azimuth,
                             static_cast<int>(Altitudes[static_cast<size_t>(azimuth)]));
}

void CHorizonEditorDlg::UpdateCaption() {
    if (FileName.empty())
        setWindowTitle(tr("Horizon Editor"));
    else
        setWindowTitle(tr("Horizon Editor - %1").arg(QFileInfo(QString::fromStdString(FileName)).fileName()));
}

void CHorizonEditorDlg::LoadMarkerAltitudes() {
    // The arrows take the profile's value (brought into their range); the profile is not touched.
    for (int m = 0; m < 2; ++m) {
        const int altitude = Altitudes[static_cast<size_t>(m_Graph->MarkerAzimuth[m])];
        m_AltitudeSpins[m]->SetPosition(altitude);
        m_Graph->MarkerAltitude[m] = m_AltitudeSpins[m]->Position();
    }
}

void CHorizonEditorDlg::Refresh() {
    for (int m = 0; m < 2; ++m)
        m_Readouts[m]->setText(Readout(m));
    m_Graph->update();
}

void CHorizonEditorDlg::Changed() {
    m_Modified = true;
    LoadMarkerAltitudes();
    Refresh();
}

void CHorizonEditorDlg::SetMarkerAzimuth(int marker, int azimuth) {
    azimuth = Wrap360(azimuth);
    m_Graph->MarkerAzimuth[marker] = azimuth;
    m_MarkerSpins[marker]->SetPosition(azimuth);
    const int altitude = Altitudes[static_cast<size_t>(azimuth)];
    m_AltitudeSpins[marker]->SetPosition(altitude);
    m_Graph->MarkerAltitude[marker] = m_AltitudeSpins[marker]->Position();
    Refresh();
}

void CHorizonEditorDlg::SetMarkerAltitude(int marker, int altitude) {
    altitude = std::clamp(altitude, 0, 90);
    m_AltitudeSpins[marker]->SetPosition(altitude);
    Altitudes[static_cast<size_t>(m_Graph->MarkerAzimuth[marker])] = static_cast<int8_t>(altitude);
    m_Graph->MarkerAltitude[marker] = altitude;
    m_Modified = true;
    LoadMarkerAltitudes();
    Refresh();
}

void CHorizonEditorDlg::ZoomAltitude(int direction) {
    const int zoom = m_Graph->AltitudeZoom + direction;
    if (zoom < 0 || zoom > 4) {
        QApplication::beep();
        return;
    }
    m_Graph->AltitudeZoom = zoom;
    Refresh();
}

void CHorizonEditorDlg::ZoomAzimuth(int direction) {
    const int zoom = m_Graph->AzimuthZoom + direction;
    if (zoom < 0 || zoom > 5) {
        QApplication::beep();
        return;
    }
    m_Graph->AzimuthZoom = zoom;
    Refresh();
}

void CHorizonEditorDlg::Pan(int direction) {
    const int step = CHorizonGraph::kAzimuthTicks[m_Graph->AzimuthZoom];
    m_Graph->CentreAzimuth = Wrap360(m_Graph->CentreAzimuth + direction * step);
    Refresh();
}

void CHorizonEditorDlg::Join() {
    if (JoinHorizon(Altitudes, m_Graph->MarkerAzimuth[0], m_Graph->MarkerAzimuth[1]) > 0) Changed();
}

void CHorizonEditorDlg::RaiseLower(int delta) {
    if (m_Graph->MarkerAzimuth[0] == m_Graph->MarkerAzimuth[1]) return;
    RaiseHorizon(Altitudes, m_Graph->MarkerAzimuth[0], m_Graph->MarkerAzimuth[1], delta);
    Changed();
}

void CHorizonEditorDlg::Open() {
    if (m_Modified &&
        ShowMessage(
            "The changes you have made to the horizon line\nhave not been saved to a file. Do you want to\n"
            "save the changes before loading a new file?",
            MsgIcon::Question, MsgButtons::YesNo) == MsgAnswer::Yes)
        Save();
    QFileDialog files(this, tr("Open Horizon File"), FileDialogStart(QString(), HorizonFolder()),
                      tr("Horizon Files (*.hzn);;All files (*)"));
    files.setObjectName("OpenHorizonFileDlg");
    files.setOption(QFileDialog::DontUseNativeDialog);
    HideUnwrittenReservations(files);
    files.setAcceptMode(QFileDialog::AcceptOpen);
    files.setFileMode(QFileDialog::ExistingFile);
    files.setDefaultSuffix(QStringLiteral("hzn"));
    if (files.exec() != QDialog::Accepted || files.selectedFiles().isEmpty()) return;
    const std::string path = files.selectedFiles().first().toStdString();
    HorizonAltitudes read{};
    // A horizon that went to a new file earlier in the run is opened from there.
    const FileLoad load = ReadHorizonFileOfRun(path, read);
    // The question before a save replaces a file says so of one that could not be read.
    m_FilesRead.Note(load);
    if (!load.Read()) {
        ShowMessage(StrFormat("Unable to open file\n\"%s\"\n%s", load.path.c_str(), load.Reason().c_str()),
                    MsgIcon::Error);
        return;
    }
    Altitudes = read;
    FileName = path;
    FileRead = load;
    UpdateCaption();
    LoadMarkerAltitudes();
    Refresh();
}

bool CHorizonEditorDlg::Save() {
    // A name without a dot gets ".hzn" before the dialog asks about replacing a file.
    CListSaveDialog files(this, tr("Save Horizon File"),
                          FileDialogStart(QString::fromStdString(FileName), HorizonFolder()),
                          tr("Horizon Files (*.hzn);;All Files (*)"), QStringLiteral("hzn"));
    files.setObjectName("SaveHorizonFileDlg");
    // A horizon file that could not be read is replaced only by a user who knows it.
    files.ReplaceQuestion = [this](const std::string& file) {
        const FileLoad* notRead = NotReadAt(file);
        return notRead ? NotReadReplaceQuestion(kHorizonFile, *notRead, "replace") : std::string();
    };
    const QString chosen = files.Choose();
    if (chosen.isEmpty()) return false;
    // The dialog asks before it gives a file that is there, and gives it only on the user's Yes:
    // the same look as the dialog's tells whether that question was asked.
    const bool replaceConfirmed = QFileInfo::exists(chosen);
    return SaveTo(chosen.toStdString(), replaceConfirmed);
}

const FileLoad* CHorizonEditorDlg::NotReadAt(const std::string& file) const {
    if (const FileLoad* opened = m_FilesRead.NotReadAt(file)) return opened;
    return SameFile(file, FileRead.path) && !FileRead.MayBeWrittenOver() ? &FileRead : nullptr;
}

bool CHorizonEditorDlg::SaveTo(const std::string& path, bool replaceConfirmed) {
    // The profile the save writes: this editor's, with what another chart's save took in (merge).
    HorizonAltitudes altitudes = Altitudes;
    const ListWriter write = [&altitudes](const std::string& file, FileSaveError* error) {
        return WriteHorizonFile(file, altitudes, error);
    };
    const std::string ofRun = ListFileOfRun(path);
    const bool fileRead = SameFile(path, FileRead.path);
    // What the editor knows of the file that holds this horizon this run: the horizon's own file as
    // it was opened with, or a file it opened, saved or kept the horizon in since. The save brings it
    // up to date.
    FileLoad& load = SameFile(ofRun, FileRead.path) ? FileRead : m_FilesRead.LoadOf(path);
    // The file changed since this chart read it: by this copy's save from another chart's editor,
    // whose change is taken in; anything else is another copy's, kept beside the file and said.
    const auto mergeInto = [&altitudes](const std::string& target) -> ListMerge {
        const std::string file = ListFileOfRun(target);
        return [&altitudes, file](const std::vector<uint8_t>& now, const std::vector<uint8_t>& base) {
            return SavedByThisCopy(file, now) && MergeHorizon(altitudes, now, base);
        };
    };
    const auto saved = [&](const FileLoad& written) {
        NoteHorizonSaveOfCopy(written);
        // The editor shows the profile as the file now holds it.
        if (altitudes != Altitudes) {
            Altitudes = altitudes;
            LoadMarkerAltitudes();
            Refresh();
        }
        UpdateCaption();
        m_Modified = false;
    };
    if (!replaceConfirmed && (fileRead || ofRun != path)) {
        // Nobody agreed to replace this file: the horizon's own file, which is never written over
        // when it could not be read, or a horizon that this run keeps in a new file (as the last
        // save there left it, when that is the file read).
        const std::string own = fileRead ? FileRead.path : path;
        const ListSave result = SaveUserList(kHorizonFile, load, own, write, nullptr, {}, mergeInto(own));
        if (!ListSaved(result)) return false;
        const FileLoad written = load;
        if (&load != &FileRead) m_FilesRead.Saved(written);
        // Kept beside it, the file stays the one named: the next start reads it again.
        FileName = own;
        saved(written);
        return true;
    }
    // The file the user chose, and agreed to replace when it was there: a file that refuses the
    // save is offered a new file beside it, which then holds the horizon for the run.
    const ListSave result =
        SaveNamedListFile(kHorizonFile, load, path, path, write, {}, nullptr, mergeInto(path));
    if (!ListSaved(result)) return false;
    // The file holds the profile now, also one that could not be read before; new charts read this
    // one. Known as written, so that a later save knows what another copy does to it.
    const FileLoad written = load;
    if (fileRead) FileRead = written;
    m_FilesRead.Saved(written);
    FileName = path;
    saved(written);
    return true;
}

void CHorizonEditorDlg::accept() {
    int low = 0, high = 0;
    if (!TakeInt(m_LevelEdits[0], 0, 10, low) || !TakeInt(m_LevelEdits[1], 0, 10, high)) return;
    if (m_Modified &&
        ShowMessage(
            "The changes you have made to the horizon line\nhave not been saved to a file. Do you want to\n"
            "save the changes before exiting the horizon\neditor?",
            MsgIcon::Question, MsgButtons::YesNo) == MsgAnswer::Yes) {
        Save();
        return;
    }
    LevelLow = low;
    LevelHigh = high;
    if (!FileName.empty()) WriteProfileString("Horizon", "Filename", FileName);
    QDialog::accept();
}
