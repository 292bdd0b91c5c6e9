/*
 * Holds a chart's parts together across the map settings file, the profile and recomputation.
 * Reading a file or clearing the modified flag records the marks' edit counters and counts, and
 * later comparison with that record shows unsaved changes. ComputePositions first discards what
 * the validity flags call stale, then prepares the solar system and collects the stars. Name
 * searches pass through a resolver made for each call. Pictures come from a callback that the
 * window sets, and mailing borrows the path name and modified flag while it runs.
 */
#include "MapDoc.h"

#include "BinaryReader.h"
#include "BinaryWriter.h"
#include "Codec.h"
#include "CommandIds.h"
#include "Launch.h"
#include "MapProjection.h"
#include "MessageBox.h"
#include "ProgramStrings.h"
#include "UserFileLists.h"
#include "WaitCursor.h"

#include <QDir>
#include <QTemporaryDir>

#include <algorithm>

// The path is an argument of its own in the list. The result matters to OnFileSendMail, which
// keeps the attachment's folder only on true.
std::function<bool(const std::string& path)> CMapDoc::MailLauncher = [](const std::string& path) {
    return StartProgram("xdg-email", {"--attach", path});
};

// The chart takes the program's catalog and overlay lists as they stand when the chart is made.
CMapDoc::CMapDoc() : m_DataCatalogs(UserCatalogList), m_Overlays(OverlayList) {
    // The handler captures this, which stays valid because the document can be neither copied nor
    // moved.
    OnCommand(cmd::MFileSendTo, [this](int) { OnFileSendMail(); });
}

CMapDoc::~CMapDoc() = default;

void CMapDoc::SetModifiedFlag(int modified) {
    m_Modified = modified;
    // IsModified also compares the marks with their saved record, so clearing the flag alone would
    // leave an edited chart modified. A nonzero value leaves that record untouched.
    if (!modified) MarksSaved();
}

void CMapDoc::MarksSaved() {
    // Counters and counts are both needed. With 5 edits and no marks saved, 7 edits and no marks
    // count as unchanged, but 7 edits and one mark as changed; had 2 marks been saved, 7 edits
    // would count as changed even with none left.
    m_SavedAnnotationEdits = m_Annotations.Edits();
    m_SavedTrackEdits = m_Tracks.Edits();
    m_SavedAnnotationCount = m_Annotations.Count();
    m_SavedTrackCount = m_Tracks.Count();
}

void CMapDoc::SetTitle(const std::string& title) {
    m_Title = title;
    // The title is stored first because the window's callback reads it back through GetTitle. The
    // callback is empty until a window sets it and again once the window is being destroyed.
    if (TitleChanged) TitleChanged();
}

// ---- Map settings file ----

void CMapDoc::WriteMapFile(CBinaryWriter& file) const {
    // The order of these calls is the file layout and must match ReadMapFile call for call, or a
    // part would read another part's bytes.
    file.WriteU16(0);
    m_SolarSystem.WriteMapFile(file);
    m_Observer.FileSave(file);
    m_Tracks.WriteMapFile(file);
    m_RADecGrid.WriteMapFile(file);
    m_AltAzGrid.WriteMapFile(file);
    m_EclipticGrid.WriteMapFile(file);
    m_GalacticGrid.WriteMapFile(file);
    m_Annotations.WriteMapFile(file);
    m_HorizonProfile.WriteMapFile(file);
}

// MarksSaved has to follow both mark lists, since it copies their counters and counts as they then
// stand. When a part throws, it is not reached and the earlier record remains.
void CMapDoc::ReadMapFile(CBinaryReader& file, int version) {
    // The reserved value is read only to move past it.
    file.ReadU16();
    // The Great Red Spot's longitude is in files from version 10 on; a value that is not a number
    // keeps the profile's.
    m_SolarSystem.ReadMapFile(file, version);
    m_Observer.FileLoad(file);
    m_Tracks.ReadMapFile(file, version);
    m_RADecGrid.ReadMapFile(file, version);
    m_AltAzGrid.ReadMapFile(file, version);
    m_EclipticGrid.ReadMapFile(file, version);
    m_GalacticGrid.ReadMapFile(file, version);
    m_Annotations.ReadMapFile(file, version);
    m_HorizonProfile.ReadMapFile(file, version);
    // The chart holds what its file does.
    MarksSaved();
}

// ---- Settings ----

void CMapDoc::SaveSettings() {
    // Tracks, annotations and the horizon profile are not saved here; WriteMapFile stores them
    // with the chart.
    m_SolarSystem.SaveSettings();
    m_StarCatalog.SaveSettings();
    m_DeepSky.SaveSettings();
    m_Observer.SaveDefaults();
    m_RADecGrid.SaveSettings();
    m_AltAzGrid.SaveSettings();
    m_EclipticGrid.SaveSettings();
    m_GalacticGrid.SaveSettings();
    m_Comets.SaveSettings();
    m_Asteroids.SaveSettings();
    m_Satellites.SaveSettings();
    m_QuickCatalog.SaveSettings();
    m_TargetList.SaveSettings();
}

// ---- Computation ----

int CMapDoc::ComputePositions(const CMapProjection& projection, int16_t starMagLimit) {
    // Nothing below runs while PositionsValid is set, so code that clears TimeValid or FieldValid
    // must clear it too.
    if (PositionsValid) return 1;
    // The field lists that every computation rebuilds.
    m_Constellations.Reset();
    m_DeepSky.Invalidate();
    m_SolarSystem.InvalidateRiseSet();
    m_DataCatalogs.Invalidate();
    m_QuickCatalog.Invalidate();
    m_TargetList.Invalidate();
    m_Overlays.ClearParsed();

    // The flags cascade downwards, so the order of these tests matters. A pending reset clears
    // TimeValid and FieldValid, the cleared FieldValid clears LayersBuilt, and both blocks below
    // run. With only TimeValid and PositionsValid at 0, just the first block runs.
    if (ResetPending) TimeValid = FieldValid = PositionsValid = 0;
    if (!FieldValid) LayersBuilt = PositionsValid = 0;
    if (!TimeValid) {
        m_SolarSystem.m_LastJD = -1.0;
        m_StarCatalog.ClearLists();
        m_Comets.Clear();
        m_Asteroids.Clear();
        m_Tracks.Invalidate();
        m_Annotations.Invalidate();
        m_HorizonProfile.Invalidate();
    }
    if (!LayersBuilt) {
        m_Tracks.Invalidate();
        m_Annotations.Invalidate();
        // A new field keeps the comets' and asteroids' places of the same time.
        m_Comets.ListCurrent = 0;
        m_Asteroids.ListCurrent = 0;
        m_SearchMarker.Invalidate();
        m_HorizonProfile.Invalidate();
    }

    int ok = m_SolarSystem.PrepareChart(m_Observer, projection, TimeValid);
    // The star collection is handed the solar system, so it runs after PrepareChart and only if
    // that succeeded.
    if (ok) ok = m_StarCatalog.Collect(m_Observer, projection, &m_SolarSystem, starMagLimit, true) ? 1 : 0;
    m_SearchMarker.Project(m_Observer, projection);
    // After a failed step the flag stays 0, and the next call does the work again.
    if (ok) PositionsValid = 1;
    return 1;
}

// ---- Objects by name ----

CObjectResolver CMapDoc::Resolver() {
    return CObjectResolver(m_Observer, m_SolarSystem, m_DeepSky, m_DataCatalogs, m_QuickCatalog, m_Asteroids,
                           m_Comets);
}

bool CMapDoc::FindObjectPosition(const std::string& name, int type, double& ra, double& dec, bool waitCursor,
                                 bool j2000) {
    // The scope object lives until the method returns, so the cursor covers the whole search.
    CWaitCursorScope wait(waitCursor);
    return Resolver().FindObjectPosition(name, type, ra, dec, j2000);
}

bool CMapDoc::FindObjectPositionAtEpoch(const std::string& name, int type, double jd, double& ra, double& dec,
                                        bool j2000) {
    return Resolver().FindObjectPositionAtEpoch(name, type, jd, ra, dec, j2000);
}

bool CMapDoc::FindObjectData(const std::string& name, int type, double& ra, double& dec, int16_t& magnitude,
                             int32_t& majorSize, int32_t& minorSize, int16_t& positionAngle, bool j2000) {
    return Resolver().FindObjectData(name, type, ra, dec, magnitude, majorSize, minorSize, positionAngle,
                                     j2000);
}

bool CMapDoc::FindStarPosition(const std::string& name, double& ra, double& dec, bool waitCursor,
                               bool j2000) {
    CWaitCursorScope wait(waitCursor);
    return Resolver().FindStarPosition(name, ra, dec, j2000);
}

bool CMapDoc::FindStarPositionAtEpoch(const std::string& name, double jd, double& ra, double& dec,
                                      bool j2000) {
    CWaitCursorScope wait;
    return Resolver().FindStarPositionAtEpoch(name, jd, ra, dec, j2000);
}

CTargetLookup& CMapDoc::TargetLookup() {
    return m_TargetLookup;
}

bool CMapDoc::TargetLookupAdapter::FindStarPosition(const std::string& name, double& ra, double& dec) {
    // The two constants ask for no wait cursor and for J2000 places, which is what target lists
    // are given.
    return m_Doc.FindStarPosition(name, ra, dec, false, true);
}

bool CMapDoc::TargetLookupAdapter::FindObjectData(const std::string& name, int type, double& ra, double& dec,
                                                  int16_t& magnitude, int32_t& size1, int32_t& size2,
                                                  int16_t& positionAngle) {
    return m_Doc.FindObjectData(name, type, ra, dec, magnitude, size1, size2, positionAngle, true);
}

// ---- Saving as a picture and mailing ----

bool CMapDoc::OnSaveDocument(const std::string& path) {
    // Without a view there is no renderer, and the result is false.
    return RenderPicture && RenderPicture(path);
}

std::string CMapDoc::AttachmentName(const std::string& title) {
    // The name travels through the desktop's mail script and the mail program's command line:
    // only letters, digits, blanks, '-', '_' and '.' are kept, anything else becomes '_'.
    QString name = QString::fromStdString(Cp1252ToUtf8(title.empty() ? std::string("Map") : title));
    // The title is already Unicode here, so accented letters count as letters and stay. "M 31/M
    // 32" becomes "M 31_M 32", and with the slash gone the name cannot point into another folder.
    for (QChar& c : name) {
        const bool kept = c.isLetterOrNumber() || c == u' ' || c == u'-' || c == u'_' || c == u'.';
        if (!kept) c = u'_';
    }
    return name.toStdString() + ".BMP";
}

void CMapDoc::OnFileSendMail() {
    const int32_t modified = m_Modified;
    const std::string pathName = m_PathName;
    // The attachment's name stands in as the path until the end of the method. An early return
    // added in between would leave it there.
    m_Modified = 1;
    m_PathName = AttachmentName(m_Title);

    // The mail program reads the attachment after this returns, so the folder is left for the
    // system's clean-up of its temporary folder; when no mail program started, it goes at once.
    QTemporaryDir folder(QDir::tempPath() + "/CorvexMail-XXXXXX");
    if (folder.isValid()) {
        const std::string file = folder.filePath(QString::fromStdString(m_PathName)).toStdString();
        // A failed rendering shows no message here because the renderer has already reported it.
        if (OnSaveDocument(file)) {
            if (MailLauncher && MailLauncher(file))
                folder.setAutoRemove(false);
            else
                ShowMessage(LoadResString(IDS_MAIL_NOT_STARTED), MsgIcon::Error);
        }
    } else {
        ShowMessage(LoadResString(IDS_MAIL_NOT_STARTED), MsgIcon::Error);
    }

    // The flag is restored directly, since SetModifiedFlag(0) would also record the current marks
    // as saved.
    m_Modified = modified;
    m_PathName = pathName;
}
