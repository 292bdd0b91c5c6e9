// The details dialogs of the observing log's reference tables: a Barlow lens (3020), an eyepiece
// (3018), an instrument (3016), an observing site (3013) and a name (303). Each edits a record's
// values; on OK the numbers are checked against their ranges, then the dialog's own checks run,
// each refusal keeping it open. A type list to choose from that is still empty is named and opened
// for filling (OfferEmptyList) instead of asking for a choice that cannot be made; one that holds a
// single entry has it chosen when the record names none of it.
//
// Controls are named by their ids: "edit<id>", "combo<id>", "text607" (comments), "spin<id>" and
// "button<id>".
#pragma once

#include "ObservingLog.h"
#include "SiteAngles.h"

#include <QDialog>

class CObserverDoc;
class CUpDown;
class QComboBox;
class QLineEdit;
class QPlainTextEdit;

class CLogBarlowDlg : public QDialog {
    Q_OBJECT
public:
    enum Control { IDC_NAME = 253, IDC_MANUFACTURER = 610, IDC_POWER = 614, IDC_COMMENTS = 607 };
    CLogBarlowDlg(CObservingLog& log, const BarlowInfo& record, QWidget* parent = nullptr);
    const BarlowInfo& Record() const { return m_Record; }

private:
    bool Take();
    CObservingLog& m_Log;
    BarlowInfo m_Record;
    QLineEdit* m_Name = nullptr;
    QComboBox* m_Manufacturer = nullptr;
    QLineEdit* m_Power = nullptr;
    QPlainTextEdit* m_Comments = nullptr;
};

class CLogEyepieceDlg : public QDialog {
    Q_OBJECT
public:
    enum Control {
        IDC_NAME = 253,
        IDC_MANUFACTURER = 610,
        IDC_TYPE = 611,
        IDC_FOCAL_LENGTH = 255,
        IDC_FIELD = 256,
        IDC_BARREL = 257,
        IDC_COMMENTS = 607,
    };
    CLogEyepieceDlg(CObservingLog& log, const EyepieceInfo& record, QWidget* parent = nullptr);
    const EyepieceInfo& Record() const { return m_Record; }

private:
    bool Take();
    CObservingLog& m_Log;
    EyepieceInfo m_Record;
    QLineEdit* m_Name = nullptr;
    QComboBox* m_Manufacturer = nullptr;
    QComboBox* m_Type = nullptr;
    QLineEdit *m_FocalLength = nullptr, *m_Field = nullptr, *m_Barrel = nullptr;
    QPlainTextEdit* m_Comments = nullptr;
};

class CLogInstrumentDlg : public QDialog {
    Q_OBJECT
public:
    enum Control {
        IDC_NAME = 253,
        IDC_MANUFACTURER = 610,
        IDC_TYPE = 611,
        IDC_MOUNT = 612,
        IDC_APERTURE = 613,
        IDC_FOCAL_RATIO = 614,
        IDC_COMMENTS = 607,
    };
    CLogInstrumentDlg(CObservingLog& log, const InstrumentInfo& record, QWidget* parent = nullptr);
    const InstrumentInfo& Record() const { return m_Record; }

private:
    bool Take();
    CObservingLog& m_Log;
    InstrumentInfo m_Record;
    QLineEdit* m_Name = nullptr;
    QComboBox *m_Manufacturer = nullptr, *m_Type = nullptr, *m_Mount = nullptr;
    QLineEdit *m_Aperture = nullptr, *m_FocalRatio = nullptr;
    QPlainTextEdit* m_Comments = nullptr;
};

// An observing site. Latitude and longitude show as whole degrees, minutes and seconds with a
// hemisphere ("N"/"S", "W"/"E") switched by its arrows; "Map Location" (608) takes the chart
// observer's place. On OK the parts are joined again; a latitude above 90 degrees or a longitude
// above 180 degrees is refused.
class CLogSiteDlg : public QDialog {
    Q_OBJECT
public:
    enum Control {
        IDC_NAME = 253,
        IDC_LAT_DEG = 584,
        IDC_LAT_MIN = 587,
        IDC_LAT_SEC = 588,
        IDC_LAT_DEG_SPIN = 585,
        IDC_LAT_MIN_SPIN = 586,
        IDC_LAT_SEC_SPIN = 589,
        IDC_LAT_HEMISPHERE = 590,
        IDC_LAT_HEMISPHERE_SPIN = 591,
        IDC_LON_DEG = 578,
        IDC_LON_MIN = 580,
        IDC_LON_SEC = 582,
        IDC_LON_DEG_SPIN = 579,
        IDC_LON_MIN_SPIN = 581,
        IDC_LON_SEC_SPIN = 583,
        IDC_LON_HEMISPHERE = 218,
        IDC_LON_HEMISPHERE_SPIN = 391,
        IDC_HEIGHT = 184,
        IDC_MAP_LOCATION = 608,
        IDC_COMMENTS = 607,
    };
    // record holds the site being edited; a new site (id -1) starts at the observer's place.
    CLogSiteDlg(const SiteInfo& record, CObserverDoc* observer, QWidget* parent = nullptr);
    const SiteInfo& Record() const { return m_Record; }
    // Puts the observer's latitude, longitude, hemispheres and height into the fields.
    void OnMapLocation();

private:
    bool Take();
    void ShowParts(const SiteAngleParts& latitude, const SiteAngleParts& longitude, float height);

    SiteInfo m_Record;
    CObserverDoc* m_Observer = nullptr;
    QLineEdit* m_Name = nullptr;
    QLineEdit *m_LatDeg = nullptr, *m_LatMin = nullptr, *m_LatSec = nullptr, *m_LatHemisphere = nullptr;
    QLineEdit *m_LonDeg = nullptr, *m_LonMin = nullptr, *m_LonSec = nullptr, *m_LonHemisphere = nullptr;
    CUpDown *m_LatDegSpin = nullptr, *m_LatMinSpin = nullptr, *m_LatSecSpin = nullptr, *m_LatSpin = nullptr;
    CUpDown *m_LonDegSpin = nullptr, *m_LonMinSpin = nullptr, *m_LonSecSpin = nullptr, *m_LonSpin = nullptr;
    QLineEdit* m_Height = nullptr;
    QPlainTextEdit* m_Comments = nullptr;
};

// A name (the type lists' entries).
class CNameDlg : public QDialog {
    Q_OBJECT
public:
    enum Control { IDC_NAME = 183 };
    static constexpr int kMaxLength = 254;
    CNameDlg(const QString& caption, const std::string& name, QWidget* parent = nullptr);
    // Windows-1252, as stored.
    std::string Name() const;

private:
    QLineEdit* m_Name = nullptr;
};

// The site parts of a new site at the observer's place: hemisphere flags from the observer (south
// and east set them), whole degrees, minutes and seconds, the height in whole metres.
void ObserverSiteParts(const CObserverDoc& observer, SiteAngleParts& latitude, SiteAngleParts& longitude,
                       float& height);
