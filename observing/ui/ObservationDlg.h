// The observation editor (dialog 3021): the one form through which observations enter and change
// in the observing log, with a picture attachment and a text copy of the observation. It edits an
// ObservationForm; on OK (or "<<" / ">>") every field is checked in the order of the form and the
// form is filled, otherwise nothing of it changes. A site or equipment list that is still empty is
// named and opened for filling on OK. A name typed into the name field is looked up through the
// form's lookup when the field is left, as the search box looks it up: a known object fills its
// name as its catalogue writes it, its type, place and magnitude; words that begin the common
// names of several objects offer the search box's choice of them. A type the user chose filters
// the lookup; a type the editor filled in (from the chart, or from the name found before) does
// not: the name is looked up of any type. A name that finds nothing (or whose choice is
// cancelled) takes away what the chart or the name found before filled in (type, place,
// magnitude), keeping what the user typed by hand, and OK asks whether to log it all the same.
//
// An observation of the log goes back as it came where the user changed nothing: a site or
// equipment ref that names no record shows "None" and is kept, a text longer than its field's
// limit is shown and kept whole, and a date, notes or off-scale seeing left as shown keep their
// stored values.
//
// Controls are named by their ids: "edit<id>" for edits, "combo<id>" for lists, "button<id>" for
// buttons, "date178" for the date and time, "text301" for the notes, "spin390" for the arrows of the
// declination's hemisphere (shown in "edit216").
#pragma once

#include "ObservationForm.h"

#include <QDateTime>
#include <QDialog>
#include <QString>

#include <memory>
#include <vector>

class CObserverDoc;
class CObservingLog;
class CProgramHost;
class CUpDown;
class QComboBox;
class QDateTimeEdit;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;

class CObservationDlg : public QDialog {
    Q_OBJECT
public:
    enum Control {
        IDC_NAME = 253,
        IDC_TYPE = 623,
        IDC_RA_H = 210,
        IDC_RA_M = 211,
        IDC_RA_S = 212,
        IDC_DEC_D = 213,
        IDC_DEC_M = 214,
        IDC_DEC_S = 215,
        IDC_DEC_SIGN = 216,
        IDC_DEC_SPIN = 390,
        IDC_ALTITUDE = 638,
        IDC_AZIMUTH = 639,
        IDC_MAGNITUDE = 179,
        IDC_TIME = 178,
        IDC_DURATION = 620,
        IDC_SITE = 616,
        IDC_SEEING = 621,
        IDC_WEATHER = 619,
        IDC_OBSERVER = 717,
        IDC_INSTRUMENT = 612,
        IDC_EYEPIECE = 617,
        IDC_BARLOW = 618,
        IDC_MAGNIFICATION = 250,
        IDC_FOV_DEG = 217,
        IDC_FOV_MIN = 218,
        IDC_AIDS = 624,
        IDC_NOTES = 301,
        IDC_PREVIOUS = 331,
        IDC_NEXT = 332,
        IDC_PICTURE = 431,
        IDC_VIEW = 633,
        IDC_COPY = 307,
    };

    // program gives the notes' font and shows the picture; it may be null (no picture is shown).
    CObservationDlg(CObservingLog& log, const ObservationForm& form, CProgramHost* program,
                    QWidget* parent = nullptr);
    ~CObservationDlg() override;

    // The form as confirmed (unchanged until then) and how the dialog was closed: 0 OK, 1 "<<",
    // 2 ">>".
    const ObservationForm& Form() const { return m_Form; }
    int Navigation() const { return m_Navigation; }

    QPushButton* Button(int id) const;

    // Copies the observation as text to the clipboard (button 307).
    void OnCopy();

private:
    void Fill();
    void OnPicture();
    void OnView();
    void OnEquipmentChanged();
    // Fills the type, place and magnitude of a typed name that the chart knows.
    void OnNameEntered();
    // The object's fields that the chart or a name found fills (place, altitude and azimuth,
    // magnitude), in the order of FilledTexts.
    std::vector<QLineEdit*> ObjectFields() const;
    // Remembers what the object's fields show as filled in for the object named.
    void KeepFilledValues();
    // The fields still showing what was filled in for another object go back to none: the place
    // and the type; the magnitude too unless only the place is taken.
    void ForgetFilledValues(bool placeOnly);
    // A name nothing knows is logged when the user says so.
    bool NameMayBeLogged();
    // The observer new sites start at: the chart's, else the profile's usual place.
    CObserverDoc& Observer();
    // Checks every field in order; the first refused one keeps the dialog open.
    bool TakeFields(ObservationForm& form);
    void Confirm(int navigation);

    CObservingLog& m_Log;
    ObservationForm m_Form;
    CProgramHost* m_Program = nullptr;
    std::string m_ImagePath;
    int m_Navigation = 0;
    bool m_NameTyped = false;
    // The type shown was chosen by the user since the last name was found, not filled in by the
    // chart or by that name.
    bool m_TypeChosen = false;
    // What the chart or the last name found filled in: the type, the texts of ObjectFields and the
    // declination's hemisphere.
    int m_FilledType = -1;
    std::vector<QString> m_FilledTexts;
    int m_FilledSouth = 0;
    // The name shown was looked up and nothing was found (or the choice it offered was
    // cancelled), and the user has not yet said to log it; empty otherwise.
    QString m_UnknownName;
    // The date and time and the notes as Fill showed them: left so, they keep the stored values.
    QDateTime m_ShownTime;
    QString m_ShownNotes;
    std::unique_ptr<CObserverDoc> m_DefaultObserver;

    QLineEdit* m_Name = nullptr;
    QComboBox* m_Type = nullptr;
    QLineEdit *m_RaH = nullptr, *m_RaM = nullptr, *m_RaS = nullptr;
    QLineEdit *m_DecD = nullptr, *m_DecM = nullptr, *m_DecS = nullptr;
    QLineEdit* m_DecSign = nullptr;
    CUpDown* m_DecSpin = nullptr;
    QLineEdit *m_Altitude = nullptr, *m_Azimuth = nullptr, *m_Magnitude = nullptr;
    QDateTimeEdit* m_Time = nullptr;
    QLineEdit* m_Duration = nullptr;
    QComboBox *m_Site = nullptr, *m_Seeing = nullptr;
    QLineEdit *m_Weather = nullptr, *m_Observer = nullptr;
    QComboBox *m_Instrument = nullptr, *m_Eyepiece = nullptr, *m_Barlow = nullptr;
    QLineEdit *m_Magnification = nullptr, *m_FovDeg = nullptr, *m_FovMin = nullptr, *m_Aids = nullptr;
    QPlainTextEdit* m_Notes = nullptr;
    QPushButton *m_Previous = nullptr, *m_Next = nullptr, *m_View = nullptr;
};

// The picture of an observation (dialog 318): the path of a picture file, typed or browsed for.
class CObsImageDlg : public QDialog {
    Q_OBJECT
public:
    enum Control { IDC_PATH = 188, IDC_BROWSE = 635 };
    static constexpr int kMaxPathLength = 260;

    explicit CObsImageDlg(const std::string& path, QWidget* parent = nullptr);
    // The path as confirmed (UTF-8).
    std::string Path() const;
    QLineEdit* PathEdit() const { return m_Path; }
    // The file dialog of "..." (the folder of "Paths" "ObsImage" when no path is typed yet).
    void OnBrowse();

private:
    QLineEdit* m_Path = nullptr;
};
