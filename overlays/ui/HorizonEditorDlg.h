// The horizon editor (dialog 308): the horizon profile plotted as altitude against azimuth, with two
// markers A and B between which the profile is edited, zoom and pan of both axes, and horizon
// files (.hzn) opened and saved in the per-user folder "Horizon".
//
// A left click in the graph puts marker A at the azimuth under the cursor, a right click marker B;
// each marker's altitude arrows (651, 655) set the profile's altitude at its azimuth. Join (652)
// draws a straight line from A to B, the raise/lower arrows (660) move A to B up or down a degree.
// OK with unsaved changes asks whether to save them first; the caller receives the edited profile
// whether or not it was saved to a file, and the file name becomes the one loaded at start-up. A
// horizon file that could not be read is never saved over unasked: the profile goes to a new file
// beside it when the user wants it, and stays there for the rest of the run; a file the user
// chose in the save dialog and agreed to replace is replaced (for a file that could not be read,
// the question says so). A file that refuses the save (read-only) is said with the system's
// reason, and the new file beside it is offered.
//
// Each chart holds its horizon file as it read it. A save that finds the file changed since by this
// copy of the program itself (the editor of another of its charts saved it) takes that change in,
// azimuth by azimuth, with this chart's changes on top, and says nothing; a file changed by anything
// else is another copy's, which is kept in a new file beside it first, and said, as for every list.
#pragma once

#include "HorizonProfile.h"
#include "NamedListSave.h"

#include <QDialog>
#include <QPixmap>

#include <string>

class CUpDown;
class QLabel;
class QLineEdit;

// The graph of the editor, painted off screen into a pixmap and copied in one step.
class CHorizonGraph : public QWidget {
    Q_OBJECT
public:
    explicit CHorizonGraph(QWidget* parent = nullptr);

    // Zoom tables: the altitude shown over the height (degrees) and its scale ticks, the azimuth
    // shown over the width and its ticks.
    static constexpr int kAltitudeRanges[5] = {90, 45, 30, 20, 10};
    static constexpr int kAltitudeTicks[5] = {10, 5, 3, 2, 1};
    static constexpr int kAzimuthRanges[6] = {360, 180, 120, 90, 60, 30};
    static constexpr int kAzimuthTicks[6] = {30, 20, 10, 10, 5, 5};

    // Where things stand in the widget.
    struct Geometry {
        int tx = 0, ty = 0;
        int xa = 0;  // the altitude axis; the azimuth axis runs from it to xr
        int xr = 0;
        int yb = 0;           // the azimuth axis (altitude 0)
        int yt = 0;           // the plot's top
        double altScale = 1;  // pixels per degree of altitude
        double azScale = 1;   // pixels per degree of azimuth
        int start = 0;        // the azimuth at the altitude axis
        int range = 360;      // degrees of azimuth shown
    };
    Geometry Layout() const;
    // The azimuth under a client x (0..359), -1 left of the axis or beyond its end.
    int AzimuthAt(int x) const;
    // The client x of an azimuth, -1 when it is not shown.
    int XOfAzimuth(int azimuth) const;
    int YOfAltitude(double altitude) const;

    const HorizonAltitudes* Altitudes = nullptr;
    int CentreAzimuth = 180;
    int AltitudeZoom = 0, AzimuthZoom = 0;
    int MarkerAzimuth[2] = {90, 270};
    int MarkerAltitude[2] = {0, 0};  // the markers' altitude arrows
    bool Night = false;

signals:
    // A click in the graph: left (marker 0, A) or right (marker 1, B) at the azimuth.
    void markerClicked(int marker, int azimuth);

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;

private:
    void Render(QPixmap& pixmap) const;
};

class CHorizonEditorDlg : public QDialog {
    Q_OBJECT
public:
    explicit CHorizonEditorDlg(QWidget* parent = nullptr);

    int exec() override;
    // OK: with unsaved changes, asks whether to save them (Yes saves and stays open); otherwise
    // keeps the file name as the one to load at start-up and closes.
    void accept() override;

    // In and out.
    HorizonAltitudes Altitudes{};
    std::string FileName;             // full path, may be empty
    FileLoad FileRead;                // how the horizon file was last read (CHorizonProfile::FileRead)
    int LevelLow = 0, LevelHigh = 0;  // as shown: stored + 1
    bool NightColours = false;        // the night colour scheme of the program

    bool IsModified() const { return m_Modified; }
    CHorizonGraph* Graph() const { return m_Graph; }
    int MarkerAzimuth(int marker) const { return m_Graph->MarkerAzimuth[marker]; }
    QString Readout(int marker) const;

    // The controls' actions.
    void SetMarkerAzimuth(int marker, int azimuth);
    void SetMarkerAltitude(int marker, int altitude);
    void ZoomAltitude(int direction);  // +1 the "+" button (a narrower range), -1 the "-" button
    void ZoomAzimuth(int direction);
    void Pan(int direction);
    void Join();
    void RaiseLower(int delta);
    void Open();
    // True when the profile was written to a file.
    bool Save();
    // Save's work once the file is chosen. A file the user agreed to replace at the save dialog's
    // question (replaceConfirmed; for a file not read, a question that says so) is replaced,
    // whatever its last read gave; one that refuses the save (read-only) is said, and the new file
    // beside it offered (SaveNamedListFile). Otherwise, when path is the file whose read failed, the
    // profile goes to a new file beside it if the user wants it; and a horizon this run keeps in a
    // new file is saved there (SaveUserList). What this copy saved to the file from another chart
    // since this editor's chart read it is merged in, and the editor then holds the profile as
    // written. True when the profile was written.
    bool SaveTo(const std::string& path, bool replaceConfirmed = false);

private:
    // How the horizon file at file was last found, when it could not be read: as the chart read it
    // (FileRead), or at Open; null otherwise.
    const FileLoad* NotReadAt(const std::string& file) const;
    void Refresh();
    void UpdateCaption();
    void LoadMarkerAltitudes();
    void Changed();

    CHorizonGraph* m_Graph = nullptr;
    CUpDown* m_MarkerSpins[2] = {};
    CUpDown* m_AltitudeSpins[2] = {};
    QLabel* m_Readouts[2] = {};
    QLineEdit* m_LevelEdits[2] = {};
    CUpDown* m_LevelSpins[2] = {};
    bool m_Modified = false;
    // The horizon files Open could not read.
    CFilesRead m_FilesRead;
};
