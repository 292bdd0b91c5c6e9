// The camera frame list (dialog 3066) and a frame's details (dialog 342): a camera or CCD frame
// with an optional guide frame, kept in "Frame.dat" (InstrumentFiles.h). The details dialog's
// calculator gives the angles from the sensor's size and the focal length. The list hands the
// chosen frame and the line style to the placing of a mark; OK saves a changed list
// (SaveInstrumentList, which takes in what another copy of the program saved meanwhile), then writes
// the choice and the style to the profile (section "Annotation"). A change that no file took keeps
// the dialog open with it.
#pragma once

#include "ColourTables.h"
#include "InstrumentFiles.h"

#include <QDialog>

#include <array>
#include <vector>

class CInstrumentStyleBox;
class CUpDown;
class QCheckBox;
class QLineEdit;
class QListWidget;

class CFrameDetailsDlg : public QDialog {
    Q_OBJECT
public:
    explicit CFrameDetailsDlg(QWidget* parent = nullptr);
    int exec() override;
    void accept() override;
    // The calculator (button 869): the angles from the sensor sizes and the focal length; false,
    // after the message, at the first value out of its range.
    bool Calculate();

    FrameRecord Record;

private:
    // Degrees, minutes and seconds edits of one angle.
    struct Angle {
        std::array<QLineEdit*, 3> edits;
        std::array<QWidget*, 3> cells;  // each edit, with its arrows where it has them
        void Show(int32_t arcsec) const;
        bool Take(int maxDegrees, int32_t& arcsec) const;
    };
    Angle MakeAngle(int firstId, bool spins);
    void EnableGuide();

    QLineEdit* m_Name;
    Angle m_Width, m_Height, m_GuideWidth, m_GuideHeight, m_Separation;
    QCheckBox* m_Guide;
    QCheckBox* m_Circles;
    QLineEdit *m_SensorWidth, *m_SensorHeight, *m_GuideSensorWidth, *m_GuideSensorHeight,
        *m_GuideSensorSeparation, *m_FocalLength;
};

class CFrameListDlg : public QDialog {
    Q_OBJECT
public:
    explicit CFrameListDlg(QWidget* parent = nullptr);
    // LoadList, then the dialog.
    int exec() override;
    // What the dialog does as it opens: reads the list (a file that could not be read is said, and
    // the list is empty) and selects the frame chosen last.
    void LoadList();
    void accept() override;

    int Thickness = 0;
    ColourRef ScreenColour = 0, PrinterColour = 0, SkyColour = 0;
    FrameRecord Result;

    const std::vector<FrameRecord>& Records() const { return m_Records; }

private:
    void Fill(int selectIndex);
    int SelectedIndex(const char* button) const;
    void Add();
    void Edit();
    void Copy();
    void Delete();

    std::vector<FrameRecord> m_Records;
    FileLoad m_Load;
    bool m_Changed = false;
    QListWidget* m_List;
    CInstrumentStyleBox* m_Style;
};
