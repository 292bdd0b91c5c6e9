#include "InfoWindows.h"

#include "CatalogInfoPages.h"
#include "Codec.h"
#include "DeepSkyInfoPage.h"
#include "Format.h"
#include "HtmlBrowserWnd.h"
#include "HtmlPage.h"
#include "MessageBox.h"
#include "ObjectNotes.h"
#include "ObjectNotesEditor.h"
#include "ObserverDoc.h"
#include "PageLinks.h"
#include "PlanetDiagramDlg.h"
#include "PlanetInfoPage.h"
#include "SmallBodyInfoPage.h"
#include "StarInfoPage.h"
#include "TextHelpers.h"
#include "Utility.h"

#include <QAction>
#include <QDialog>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>

#include <algorithm>

namespace {

CInfoWindow::Script& CurrentScript() {
    static CInfoWindow::Script script;
    return script;
}

// The note as the page shows it: UTF-8, line feeds only.
std::string NoteForPage(const std::string& cp1252) {
    std::string text = Cp1252ToUtf8(cp1252);
    text.erase(std::remove(text.begin(), text.end(), '\r'), text.end());
    return text;
}

// The catalogue records (deep-sky, user and quick catalogues) name their fields alike: Go to and
// the log take the apparent place of date, a download the J2000 place.
template <class Record>
InfoObjectPlace CatalogPlace(const Record& r) {
    return {r.RAApparent, r.DecApparent, r.RAApparent, r.DecApparent, r.Altitude,
            r.Azimuth,    r.RA2000,      r.Dec2000,    r.Magnitude};
}

// The Sun, the Moon, the planets, comets and asteroids: Go to centres on the topocentric place,
// where the body is seen from the observer's site; the log records the geocentric apparent place.
// Their windows never download a picture; the apparent place stands in for the J2000 one.
template <class Record>
InfoObjectPlace BodyPlace(const Record& r) {
    return {r.topoRa, r.topoDec, r.ra, r.dec, r.altitude, r.azimuth, r.ra, r.dec, r.magnitude};
}

}  // namespace

void CInfoWindow::SetScript(Script script) {
    CurrentScript() = std::move(script);
}

// ---- The frame ----

CInfoWindow::CInfoWindow(Kind kind, std::string windowPosKey, QWidget* parent)
    : CHtmlReportDlg(std::move(windowPosKey), parent), m_Kind(kind) {
    BuildMenu();
    AddInfoButton(IDC_INFO_CLOSE, tr("Close"));
}

CInfoWindow::~CInfoWindow() {
    // A window that was never run (a test's stand-in) has nothing to store.
}

void CInfoWindow::AddInfoButton(int id, const QString& text) {
    QPushButton* button = AddButton(id, text, LowerRight);
    button->setDefault(id == IDC_INFO_CLOSE);
}

void CInfoWindow::BuildMenu() {
    auto* bar = new QMenuBar(this);
    auto add = [this](QMenu* menu, int id, const QString& text, std::function<void()> action) {
        QAction* a = menu->addAction(text);
        a->setObjectName(QStringLiteral("cmd%1").arg(id));
        connect(a, &QAction::triggered, this, [action = std::move(action)] { action(); });
        m_Actions.emplace_back(id, a);
    };
    QMenu* edit = bar->addMenu(tr("&Edit"));
    add(edit, ID_INFO_COPY, tr("&Copy"), [this] { OnCopy(); });
    add(edit, ID_INFO_SAVE, tr("&Save..."), [this] { OnSave(); });
    add(edit, ID_INFO_PRINT, tr("&Print..."), [this] { OnPrint(); });
    QMenu* view = bar->addMenu(tr("&View"));
    add(view, ID_INFO_DIAGRAM, tr("&Diagram"), [this] { OnDiagram(); });
    add(view, ID_INFO_PICTURE, tr("&Picture..."), [this] { OnPicture(); });
    QMenu* tools = bar->addMenu(tr("&Tools"));
    add(tools, ID_INFO_LOG, tr("&Log..."), [this] { OnLog(); });
    add(tools, ID_INFO_QUERY, tr("&Query"), [this] { OnQuery(); });
    add(tools, ID_INFO_NOTES, tr("&Notes..."), [this] { OnNotes(); });
    tools->addSeparator();
    add(tools, ID_INFO_TARGET_LIST, tr("&Add to target list"), [this] { OnAddToTargetList(); });
    // The states take effect when a menu opens, as they did in the frame's menus.
    for (QMenu* menu : {edit, view, tools})
        connect(menu, &QMenu::aboutToShow, this, [this] { UpdateCommands(); });
    SetMenu(bar);
}

QAction* CInfoWindow::Action(int id) const {
    for (const auto& [actionId, action] : m_Actions)
        if (actionId == id) return action;
    return nullptr;
}

void CInfoWindow::UpdateCommands() {
    const bool planet = m_Kind == Kind::Planet;
    Action(ID_INFO_PICTURE)->setEnabled(PictureAvailable != 0);
    Action(ID_INFO_DIAGRAM)->setEnabled(planet && DiagramAvailable != 0);
    Action(ID_INFO_LOG)->setEnabled(LogAvailable != 0);
    Action(ID_INFO_QUERY)->setEnabled(LogAvailable != 0);
    Action(ID_INFO_NOTES)->setEnabled(NotesAvailable != 0);
}

std::string CInfoWindow::DisplayName() const {
    return Cp1252ToUtf8(Name);
}

int CInfoWindow::DoModal() {
    if (const Script& script = CurrentScript()) return script(*this);
    Initialise();
    return CHtmlReportDlg::DoModal();
}

void CInfoWindow::Initialise() {
    Result = kInfoClose;
    const InfoObjectPlace place = Place();
    GoToRA = place.GoToRA;
    GoToDec = place.GoToDec;
    if (QPushButton* b = Button(IDC_INFO_PREVIOUS)) b->setEnabled(PreviousEnabled);
    if (QPushButton* b = Button(IDC_INFO_NEXT)) b->setEnabled(NextEnabled);
    if (QPushButton* b = Button(IDC_INFO_GOTO)) b->setVisible(Flag == 1);
    setWindowTitle(QString::fromStdString("About " + DisplayName()));
    FindPicture();
    if (PicturePath.empty() && !(CanDownloadPicture() && Services.DownloadPicture)) PictureAvailable = 0;
    if (!Services.LogAvailable || !Services.LogAvailable()) LogAvailable = 0;
    if (Services.Notes && Services.Notes->IsLoaded()) {
        int32_t id = -1;
        const char* text = Services.Notes->GetNote(Name, NoteType(), id);
        NoteText = text ? text : "";
        NoteId = id;
    } else {
        NotesAvailable = 0;
    }
    InitialiseClass();
    UpdateCommands();
    Browser().setFocus();
    BuildPage();
}

void CInfoWindow::FindPicture() {
    std::string key, path;
    MakeFileNameKey(key, Name, true);
    if (FindImageFile(key, path)) PicturePath = path;
}

std::string CInfoWindow::PictureCaption() const {
    return "Picture " + DisplayName();
}

InfoPageInputs CInfoWindow::PageInputs() const {
    InfoPageInputs in;
    in.Name = DisplayName();
    in.LastHours = Observer ? Observer->LAST() : 0;
    in.PicturePath = PicturePath;
    in.ThumbnailSize = Services.ThumbnailSize;
    in.NoteText = NoteForPage(NoteText);
    return in;
}

void CInfoWindow::WriteHeading(CHtmlPage&) {
    // Each page writes its own heading.
}

void CInfoWindow::WriteBody(CHtmlPage& page) {
    WritePage(page, PageInputs());
}

bool CInfoWindow::OnPageLink(const std::string& url) {
    // The information pages carry only the picture link.
    if (ParsePageLink(url).kind != PageLinkKind::ShowPic) return false;
    return OnShowPicture();
}

bool CInfoWindow::OnShowPicture() {
    OnPicture();
    return true;
}

void CInfoWindow::OnButton(int id) {
    switch (id) {
        case IDC_INFO_CLOSE:
            Result = kInfoClose;
            break;
        case IDC_INFO_PREVIOUS:
            Result = kInfoPrevious;
            break;
        case IDC_INFO_NEXT:
            Result = kInfoNext;
            break;
        case IDC_INFO_EPHEMERIS:
            Result = kInfoEphemeris;
            break;
        case IDC_INFO_GOTO:
            Result = kInfoGoTo;
            break;
        default:
            CHtmlReportDlg::OnButton(id);
            return;
    }
    accept();
}

void CInfoWindow::done(int result) {
    // The note goes into the database before the window does, so a refusal can still be told.
    if (!m_NoteStored) {
        m_NoteStored = true;
        StoreNote();
    }
    CHtmlReportDlg::done(result);
}

bool CInfoWindow::StoreNote() {
    if (!NoteChanged || !Services.Notes) return true;
    CObjectNotes& notes = *Services.Notes;
    const int type = NoteType();
    bool stored;
    if (NoteText.empty())
        stored = NoteId == -1 || notes.DeleteNote(Name, type);  // an empty new note stores nothing
    else
        // Added, or put in place of the note there is now: another copy of the program sharing
        // the notes may have deleted or added this object's note while the window was open.
        stored = notes.AddNote(Name, type, NoteText);
    if (!stored) {
        const char* reason =
            notes.IsLoaded() ? "The notes database did not accept it." : "The notes database is not loaded.";
        ShowMessage(StrFormat("Unable to store the note of \"%s\".\n%s", DisplayName().c_str(), reason),
                    MsgIcon::Error);
    }
    return stored;
}

// ---- Commands ----

void CInfoWindow::OnPicture() {
    if (PicturePath.empty() && CanDownloadPicture() && Services.DownloadPicture &&
        Services.DownloadObjectPicture) {
        const InfoObjectPlace place = Place();
        std::string key, path;
        MakeFileNameKey(key, Name, true);
        if (Services.DownloadObjectPicture(Name, place.RA2000, place.Dec2000, key, path)) PicturePath = path;
    }
    if (PicturePath.size() > 1 && Services.ShowPicture) Services.ShowPicture(PicturePath, PictureCaption());
}

void CInfoWindow::OnLog() {
    if (!LogAvailable || !Services.LogObservation || !Observer) return;
    const InfoObjectPlace p = Place();
    Services.LogObservation(Name, LogType(), *Observer, p.RA, p.Dec, p.Altitude, p.Azimuth, p.Magnitude);
}

void CInfoWindow::OnQuery() {
    if (LogAvailable && Services.ShowLogRecords) Services.ShowLogRecords(Name, LogType());
}

void CInfoWindow::OnNotes() {
    if (!NotesAvailable) return;
    std::string text = NoteText;
    if (!EditObjectNote(Name, text)) return;
    NoteText = text;
    NoteChanged = true;
    // The notes section appears, changes or goes at once.
    BuildPage();
}

void CInfoWindow::OnAddToTargetList() {
    if (Services.AddToTargetList) Services.AddToTargetList(Name, LogType());
}

// ---- Stars ----

CInfoStarDlg::CInfoStarDlg(QWidget* parent) : CInfoWindow(Kind::Star, "InfoStar", parent) {
    AddInfoButton(IDC_INFO_NEXT, tr(">>"));
    AddInfoButton(IDC_INFO_PREVIOUS, tr("<<"));
    AddInfoButton(IDC_INFO_GOTO, tr("&Go to"));
}

InfoObjectPlace CInfoStarDlg::Place() const {
    // The place of date is kept in the record's 0.01".
    const double ra = Info.RA / kRadToCentiArcsec, dec = Info.Dec / kRadToCentiArcsec;
    return {ra, dec, ra, dec, Info.Altitude, Info.Azimuth, Info.RA2000, Info.Dec2000, SummaryMagnitude};
}

void CInfoStarDlg::FindPicture() {
    std::vector<std::string> names;
    if (Services.AlternativeNames) names = Services.AlternativeNames(Name, 8);
    if (names.empty()) names = StarInfoDesignations(Info);
    if (std::find(names.begin(), names.end(), Name) == names.end()) names.insert(names.begin(), Name);
    for (const std::string& name : names) {
        std::string key, path;
        MakeFileNameKey(key, name, true);
        if (FindImageFile(key, path)) {
            PicturePath = path;
            return;
        }
    }
}

std::vector<std::string> CInfoStarDlg::QueryNames() const {
    std::vector<std::string> names;
    for (const std::string& name : NameList)
        if (!name.empty() && std::find(names.begin(), names.end(), name) == names.end())
            names.push_back(name);
    return names;
}

void CInfoStarDlg::OnQuery() {
    if (LogAvailable && Services.ShowLogRecordsForNames) Services.ShowLogRecordsForNames(QueryNames(), 8);
}

void CInfoStarDlg::WritePage(CHtmlPage& page, const InfoPageInputs& in) {
    WriteStarInfoPage(page, Info, in, NameList, SummaryMagnitude);
}

// ---- Deep-sky objects ----

CInfoDeepSkyDlg::CInfoDeepSkyDlg(QWidget* parent) : CInfoWindow(Kind::DeepSky, "InfoDeepSky", parent) {
    AddInfoButton(IDC_INFO_NEXT, tr(">>"));
    AddInfoButton(IDC_INFO_PREVIOUS, tr("<<"));
    AddInfoButton(IDC_INFO_GOTO, tr("&Go to"));
}

InfoObjectPlace CInfoDeepSkyDlg::Place() const {
    return CatalogPlace(Info);
}

std::vector<std::string> CInfoDeepSkyDlg::QueryNames() const {
    std::vector<std::string> names;
    auto add = [&names](const std::string& name) {
        if (!name.empty() && std::find(names.begin(), names.end(), name) == names.end())
            names.push_back(name);
    };
    for (const std::string& name : Info.Names)
        add(name);
    add(Info.PopularName);
    return names;
}

void CInfoDeepSkyDlg::OnQuery() {
    if (LogAvailable && Services.ShowLogRecordsForNames)
        Services.ShowLogRecordsForNames(QueryNames(), LogType());
}

void CInfoDeepSkyDlg::FindPicture() {
    // The picture may be filed under any of the object's names (an NGC number rather than the
    // common name): the first one found is taken.
    std::vector<std::string> names;
    if (Services.AlternativeNames) names = Services.AlternativeNames(Name, Info.Type);
    if (std::find(names.begin(), names.end(), Name) == names.end()) names.insert(names.begin(), Name);
    for (const std::string& name : names) {
        std::string key, path;
        MakeFileNameKey(key, name, true);
        if (FindImageFile(key, path)) {
            PicturePath = path;
            return;
        }
    }
}

std::string CInfoDeepSkyDlg::PictureCaption() const {
    return DisplayName() + " picture";
}

void CInfoDeepSkyDlg::WritePage(CHtmlPage& page, const InfoPageInputs& in) {
    WriteDeepSkyInfoPage(page, Info, in);
}

// ---- User data catalogues and the quick catalogue ----

CInfoDataCatDlg::CInfoDataCatDlg(QWidget* parent) : CInfoWindow(Kind::DataCatalog, "InfoDataCat", parent) {
    AddInfoButton(IDC_INFO_NEXT, tr(">>"));
    AddInfoButton(IDC_INFO_PREVIOUS, tr("<<"));
    AddInfoButton(IDC_INFO_GOTO, tr("&Go to"));
}

int CInfoDataCatDlg::LogType() const {
    // Notes, log, query and target list all take a type of 0 as 9999.
    const int type = DataCatalogRecordType(Info);
    return type == 0 ? 9999 : type;
}

InfoObjectPlace CInfoDataCatDlg::Place() const {
    return CatalogPlace(Info);
}

void CInfoDataCatDlg::InitialiseClass() {
    if (Info.Catalog) Catalog = *Info.Catalog;
}

void CInfoDataCatDlg::WritePage(CHtmlPage& page, const InfoPageInputs& in) {
    WriteDataCatalogInfoPage(page, Info, Catalog, in);
}

CInfoQuickCatDlg::CInfoQuickCatDlg(QWidget* parent)
    : CInfoWindow(Kind::QuickCatalog, "InfoQuickCat", parent) {
    AddInfoButton(IDC_INFO_GOTO, tr("&Go to"));
}

InfoObjectPlace CInfoQuickCatDlg::Place() const {
    return CatalogPlace(Info);
}

void CInfoQuickCatDlg::WritePage(CHtmlPage& page, const InfoPageInputs& in) {
    WriteQuickCatalogInfoPage(page, Info, in);
}

// ---- The Sun, the Moon and the planets ----

CInfoPlanetDlg::CInfoPlanetDlg(QWidget* parent) : CInfoWindow(Kind::Planet, "InfoPlanet", parent) {
    AddInfoButton(IDC_INFO_EPHEMERIS, tr("E&phemeris"));
    AddInfoButton(IDC_INFO_GOTO, tr("&Go to"));
}

InfoObjectPlace CInfoPlanetDlg::Place() const {
    return BodyPlace(Info);
}

std::string CInfoPlanetDlg::PictureCaption() const {
    return "Picture " + DisplayName();
}

void CInfoPlanetDlg::InitialiseClass() {
    const int body = Info.body;
    if (body != kBodyMercury && body != kBodyVenus && body != kBodyMars && body != kBodyJupiter &&
        body != kBodySaturn)
        DiagramAvailable = 0;
}

void CInfoPlanetDlg::OnDiagram() {
    if (!DiagramAvailable) return;
    if (DiagramRunner) {
        DiagramRunner(*this);
        return;
    }
    CPlanetDiagramDlg dialog(Info, DisplayName(), this);
    dialog.exec();
}

void CInfoPlanetDlg::WritePage(CHtmlPage& page, const InfoPageInputs& in) {
    WritePlanetInfoPage(page, Info, DateTimeText, JulianDate, in);
}

// ---- Comets and asteroids ----

CInfoSolarSysDlg::CInfoSolarSysDlg(Kind kind, QWidget* parent) : CInfoWindow(kind, "InfoSolarSys", parent) {
    Info.kind = kind == Kind::Comet ? kSmallBodyKindComet : kSmallBodyKindAsteroid;
    AddInfoButton(IDC_INFO_EPHEMERIS, tr("E&phemeris"));
    AddInfoButton(IDC_INFO_GOTO, tr("&Go to"));
}

InfoObjectPlace CInfoSolarSysDlg::Place() const {
    return BodyPlace(Info);
}

std::string CInfoSolarSysDlg::DisplayName() const {
    return Cp1252ToUtf8(SmallBodyDisplayName(Info));
}

std::string CInfoSolarSysDlg::PictureCaption() const {
    return "Picture " + DisplayName();
}

void CInfoSolarSysDlg::WritePage(CHtmlPage& page, const InfoPageInputs& in) {
    WriteSmallBodyInfoPage(page, Info, in);
}
