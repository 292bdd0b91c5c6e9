// A sky chart's document: everything about the chart that depends on the observer and the sky
// rather than on the window. It owns, by value, the observer, the solar system and the document
// part of every catalogue and chart component, and brings their time- and field-dependent data up
// to date in ComputePositions, steered by five validity flags so that a redraw recomputes only
// what the last change made stale:
//   - a change of time or place clears TimeValid and PositionsValid;
//   - a change of what is seen (centre, field, level, window size, a layer's options) clears
//     FieldValid and PositionsValid;
//   - rotation and flips clear nothing: the view reprojects.
// The map settings file is read and written by the view, which calls the document's block.
// Saving the document renders the chart into a bitmap file (how the chart is mailed).
#pragma once

#include "AsteroidCatalog.h"
#include "CometCatalog.h"
#include "CommandTarget.h"
#include "Constellations.h"
#include "CoordGrid.h"
#include "DataCatalogSet.h"
#include "DeepSkyCatalog.h"
#include "Eclipses.h"
#include "HorizonProfile.h"
#include "MapAnnotation.h"
#include "ObjectResolver.h"
#include "ObservationNames.h"
#include "ObserverDoc.h"
#include "OverlayFile.h"
#include "QuickCatalog.h"
#include "SatelliteManager.h"
#include "SearchMarker.h"
#include "SolarSystem.h"
#include "StarCatalog.h"
#include "TargetListCatalog.h"
#include "TrackList.h"

#include <cstdint>
#include <functional>
#include <string>

class CBinaryReader;
class CBinaryWriter;
class CMapProjection;

class CMapDoc : public CCommandTarget {
public:
    // Constructs the parts in the order below; each reads its own profile section.
    CMapDoc();
    ~CMapDoc() override;
    CMapDoc(const CMapDoc&) = delete;
    CMapDoc& operator=(const CMapDoc&) = delete;

    // A new chart takes its contents from the parts' profile defaults.
    bool OnNewDocument() { return true; }
    // 1 when the chart's marks or tracks are not what its file holds (a change of time, place,
    // zoom or direction changes no document), or the flag is set.
    int IsModified() const { return m_Modified || AnnotationsModified() || TracksModified() ? 1 : 0; }
    // Whether the annotations, or the tracks, were added, changed or removed since the chart was
    // opened or last saved, so that they are not what its file holds. A chart without a file is
    // held against a new chart, which holds none: once every mark it was given is removed again,
    // it holds nothing the user made. A chart whose file holds no annotations (or no tracks) is as
    // its file holds it again once it holds none.
    bool AnnotationsModified() const {
        return MarksModified(m_Annotations.Edits(), m_Annotations.Count(), m_SavedAnnotationEdits,
                             m_SavedAnnotationCount);
    }
    bool TracksModified() const {
        return MarksModified(m_Tracks.Edits(), m_Tracks.Count(), m_SavedTrackEdits, m_SavedTrackCount);
    }
    // How many annotations, and tracks, the chart's file holds, as it was read or last saved (0
    // before the chart has a file).
    int SavedAnnotationCount() const { return m_SavedAnnotationCount; }
    int SavedTrackCount() const { return m_SavedTrackCount; }
    // 0 says the chart is as its file holds it (after a save): its marks and tracks count as saved
    // too.
    void SetModifiedFlag(int modified = 1);

    // The document block of the map settings file: a reserved u16, the solar system, the observer,
    // the tracks, the four grids, the annotations and the horizon profile, each with its own gates
    // on the file's format version. The reader throws CFileFormatError when the block is cut short
    // or damaged.
    void WriteMapFile(CBinaryWriter& file) const;
    void ReadMapFile(CBinaryReader& file, int version);

    // Every part's settings into its profile section (with the view's SaveDefaults).
    void SaveSettings();

    // Brings the document data up to date for the projection's field and the observer's time;
    // starMagLimit is the star layer's faintest magnitude (x 100). Returns 1.
    int ComputePositions(const CMapProjection& projection, int16_t starMagLimit);

    // ---- Objects by name (the object-name resolver over this document's parts) ----
    CObjectResolver Resolver();
    // Where a named object is, right ascension and declination of date (radians; the catalogue's
    // J2000 place with j2000): an object of that ObjectType (0 or 9999 any) of the deep-sky
    // database, the user data catalogs or the quick catalog, the first that knows it; a star by
    // any of its designations. False when not found. With waitCursor the wait cursor shows
    // meanwhile.
    bool FindObjectPosition(const std::string& name, int type, double& ra, double& dec, bool waitCursor,
                            bool j2000 = false);
    bool FindObjectPositionAtEpoch(const std::string& name, int type, double jd, double& ra, double& dec,
                                   bool j2000 = false);
    bool FindObjectData(const std::string& name, int type, double& ra, double& dec, int16_t& magnitude,
                        int32_t& majorSize, int32_t& minorSize, int16_t& positionAngle, bool j2000 = false);
    bool FindStarPosition(const std::string& name, double& ra, double& dec, bool waitCursor,
                          bool j2000 = false);
    bool FindStarPositionAtEpoch(const std::string& name, double jd, double& ra, double& dec,
                                 bool j2000 = false);
    // What the target-list catalogue looks names up through: mean J2000 places.
    CTargetLookup& TargetLookup();

    // Renders the chart of its view into a bitmap file at the view's size; false (reported) when
    // the picture could not be made or written. The map settings file is not written here.
    bool OnSaveDocument(const std::string& path);
    // Mails a picture of the chart: saves it as "<title>.BMP" in a new private temporary folder and
    // hands it to the mail launcher; the modified flag and the path name are kept.
    void OnFileSendMail();
    // "<title>.BMP" (UTF-8; "Map" for an untitled chart) with every character of the title that
    // is not a letter, a digit, a blank, '-', '_' or '.' replaced by '_'.
    static std::string AttachmentName(const std::string& title);
    // Starts the user's mail program with the file attached; false when it could not be started.
    // The default runs xdg-email --attach <file>; tests replace it.
    static std::function<bool(const std::string& path)> MailLauncher;

    // Title (Windows-1252, as the map settings file stores it) and path name (the file system's).
    const std::string& GetTitle() const { return m_Title; }
    void SetTitle(const std::string& title);
    const std::string& GetPathName() const { return m_PathName; }
    void SetPathName(const std::string& path) { m_PathName = path; }
    // Called when the title changes (the window caption follows it).
    std::function<void()> TitleChanged;

    // Renders the chart of this document's view into a bitmap file at the view's size; false
    // (reported) when it could not (set by its window while it has a view).
    std::function<bool(const std::string& path)> RenderPicture;

    // ---- The parts, in construction order ----
    CObserverDoc m_Observer;
    CSolarSystem m_SolarSystem;
    CStarCatalog m_StarCatalog;
    CDeepSkyCatalog m_DeepSky;
    CConstellations m_Constellations;
    CRADecGrid m_RADecGrid;
    CAltAzGrid m_AltAzGrid;
    CEclipticGrid m_EclipticGrid;
    CGalacticGrid m_GalacticGrid;
    CCometCatalog m_Comets;
    CAsteroidCatalog m_Asteroids;
    CTrackList m_Tracks;
    CAnnotationList m_Annotations;
    CSearchMarker m_SearchMarker;
    CDataCatalogSet m_DataCatalogs;
    CEarthShadow m_EarthShadow;
    CHorizonProfile m_HorizonProfile;
    CSatelliteManager m_Satellites;
    CQuickCatalog m_QuickCatalog;
    CTargetListCatalog m_TargetList;
    COverlaySet m_Overlays;

    // ---- Recomputation flags (0 or 1) ----
    int32_t PositionsValid = 0;  // the document data match the time and field
    int32_t ResetPending = 1;    // the next computation treats time and field as changed
    int32_t TimeValid = 0;       // time-dependent data are current
    int32_t FieldValid = 0;      // what lies in the field is current
    int32_t LayersBuilt = 0;     // the view's layers were built from the current data

private:
    class TargetLookupAdapter : public CTargetLookup {
    public:
        explicit TargetLookupAdapter(CMapDoc& doc) : m_Doc(doc) {}
        bool FindStarPosition(const std::string& name, double& ra, double& dec) override;
        bool FindObjectData(const std::string& name, int type, double& ra, double& dec, int16_t& magnitude,
                            int32_t& size1, int32_t& size2, int16_t& positionAngle) override;

    private:
        CMapDoc& m_Doc;
    };
    TargetLookupAdapter m_TargetLookup{*this};
    // Names typed into the observation editor of an observation logged from this chart are looked
    // up in its catalogues, bodies and clock, the selected comets and asteroids placed as the
    // search box places them.
    CObservationNameSource m_ObservationNames{
        m_Observer, [this](const std::string& name, int type, ObservedObject& found) {
            if (!m_Asteroids.PositionsComputed) m_Asteroids.ComputePositions(m_Observer, &m_SolarSystem);
            if (!m_Comets.PositionsComputed) m_Comets.ComputePositions(m_Observer, &m_SolarSystem);
            return LookUpObservedObject(Resolver(), m_Observer, name, type, found);
        }};
    int32_t m_Modified = 0;
    // Marks of one kind differ from what the file holds when they were edited since, unless the
    // file holds none and the chart holds none again.
    static bool MarksModified(uint64_t edits, int count, uint64_t savedEdits, int savedCount) {
        return edits != savedEdits && (savedCount > 0 || count > 0);
    }
    // Takes the marks and tracks the chart holds now for what its file holds.
    void MarksSaved();

    // The edits and counts of the annotations and of the tracks when the chart was read from its
    // file or last saved.
    uint64_t m_SavedAnnotationEdits = 0;
    uint64_t m_SavedTrackEdits = 0;
    int m_SavedAnnotationCount = 0;
    int m_SavedTrackCount = 0;
    std::string m_Title;
    std::string m_PathName;
};
