// The observation search dialog (dialog 3022): per criterion "Any" or "Only this" (object name,
// object type, site, instrument, date range, observer) with its value, and a text the notes must
// contain. It edits a LogSearchForm; OK takes every field back.
//
// Controls: "edit<id>" and "combo<id>" for the values, "date<id>" for the two dates, and the
// radio buttons "radio<id>" (Any) and "radio<id+1>" (Only this) of each criterion.
#pragma once

#include "ObservationForm.h"

#include <QDialog>

#include <array>

class CObservingLog;
class QComboBox;
class QDateTimeEdit;
class QLineEdit;
class QRadioButton;

class CObsSearchDlg : public QDialog {
    Q_OBJECT
public:
    enum Control {
        IDC_NAME = 253,
        IDC_TYPE = 623,
        IDC_SITE = 616,
        IDC_INSTRUMENT = 612,
        IDC_LOWER = 178,
        IDC_UPPER = 177,
        IDC_OBSERVER = 717,
        IDC_NOTES = 624,
        // The "Any" radio of each criterion; "Only this" is the next id.
        IDC_NAME_ANY = 700,
        IDC_TYPE_ANY = 702,
        IDC_SITE_ANY = 704,
        IDC_INSTRUMENT_ANY = 706,
        IDC_DATE_ANY = 708,
        IDC_OBSERVER_ANY = 710,
    };

    CObsSearchDlg(const CObservingLog& log, const LogSearchForm& form, QWidget* parent = nullptr);
    const LogSearchForm& Form() const { return m_Form; }

private:
    void Take();

    LogSearchForm m_Form;
    QLineEdit* m_Name = nullptr;
    QComboBox* m_Type = nullptr;
    QComboBox* m_Site = nullptr;
    QComboBox* m_Instrument = nullptr;
    QDateTimeEdit* m_Lower = nullptr;
    QDateTimeEdit* m_Upper = nullptr;
    QLineEdit* m_Observer = nullptr;
    QLineEdit* m_Notes = nullptr;
    // Only-this radios: name, type, site, instrument, date, observer.
    std::array<QRadioButton*, 6> m_Only{};
};
