// The values of the observation editor and of the search dialog, and the conversions between
// them and the log's records: what the dialogs show and take, without the dialogs.
//
// Texts are Windows-1252 bytes, as the log stores them. Notes break lines with CR LF.
#pragma once

#include "ObservationNames.h"
#include "ObservingLog.h"

#include <array>
#include <cstdint>
#include <string>

class CObserverDoc;

// The observation editor's fields.
struct ObservationForm {
    std::string name;  // at most 255 characters; stored cut to 31
    int type = -1;     // object type code; -1: none chosen
    int raHours = 0, raMinutes = 0, raSeconds = 0;
    int decDegrees = 0, decMinutes = 0, decSeconds = 0;
    int decSouth = 0;      // 0 north, 1 south
    double altitude = 0;   // degrees
    double azimuth = 0;    // degrees
    double magnitude = 0;  // 99.99: none
    LogDateTime time;      // as entered (UT or local time), seconds 0
    int duration = 0;      // minutes
    int32_t site = -1;     // ids; -1: none chosen
    int seeingIndex = -1;  // 0..4 for Antoniadi I..V; -1: none chosen
    std::string weather;
    std::string observer;  // at most 8 characters typed; a longer stored one is kept whole
    int32_t instrument = -1;
    int32_t eyepiece = -1;
    int32_t barlow = -1;
    double magnification = 0;
    int fovDegrees = 0;
    int fovMinutes = 0;
    std::string aids;
    std::string notes;
    std::string image;             // picture file path
    bool previousEnabled = false;  // the "<<" and ">>" buttons
    bool nextEnabled = false;
    // An observation of the log, as stored: a site or equipment ref that names no record (none was
    // given, or the record was deleted, as the import from the older database leaves them) and a
    // seeing outside the scale are shown as no choice and kept as they are.
    bool fromLog = false;
    // What the editor may ask beyond the log when an observation is logged from a chart: the
    // chart's observer (new sites start at its place) and the chart's name lookup. Absent when
    // an observation of the log is edited.
    CObserverDoc* chartObserver = nullptr;
    ObjectNameLookup lookup;
};

// The ranges the editor checks on OK. The text lengths limit what is typed: a longer text stored
// in the log is shown and kept whole.
namespace ObservationLimits {
inline constexpr int kMaxNameLength = 255;
inline constexpr int kMaxTextLength = 255;  // weather, observing aids
inline constexpr int kMaxObserverLength = 8;
inline constexpr int kMaxNotesLength = 65535;
inline constexpr double kMagnitudeLimit = 327;  // hundredths are stored in 16 bits
inline constexpr int kMaxDuration = 32766;
inline constexpr double kMaxMagnification = 99999;
inline constexpr int kMaxFovDegrees = 180;
inline constexpr int kMaxFovMinutes = 999;
}  // namespace ObservationLimits

// The search dialog's fields: one radio value per criterion (0 any, 1 only this), the chosen
// values, and the bounds of the dates.
struct LogSearchForm {
    int nameOnly = 0, siteOnly = 0, instrumentOnly = 0, typeOnly = 0, dateOnly = 0, observerOnly = 0;
    std::string name;  // at most 255 characters
    int type = -1;
    int32_t site = -1;
    int32_t instrument = -1;
    LogDateTime lower, upper;
    std::string observer;  // at most 8 characters
    std::string notes;
};

// ---- Conversions ----

// Right ascension in radians as hours, minutes and seconds of time, rounded to the nearest
// second and reduced to one day (23h 59m 59.7s gives 0h 0m 0s).
void SplitRightAscension(double raRadians, int& hours, int& minutes, int& seconds);
// Declination in radians as degrees, minutes and seconds of arc (rounded to the nearest second)
// and the hemisphere (0 north for 0 and above, 1 south).
void SplitDeclination(double decRadians, int& south, int& degrees, int& minutes, int& seconds);
// An angle in radians in degrees, rounded to the nearest tenth.
double TenthsOfDegree(double radians);
// The Julian date of the form's date and time, as entered (no change of time zone).
double FormJulianDate(const LogDateTime& time);
// The date and time of a stored Julian date, seconds dropped.
LogDateTime FormTimeOfJulianDate(double julianDate);

// Magnification and field of view from an instrument, an eyepiece and a Barlow lens, each found
// by id: magnification = aperture x focal ratio / eyepiece focal length x Barlow power (only when
// the focal length is above 0), field = apparent field / magnification in whole degrees and the
// whole minutes of the rest, both truncated (only when the magnification is above 0). False,
// with nothing changed, when one of the three is missing or the focal length is not above 0; the
// magnification shows as the nearest integer.
bool EquipmentMagnification(const CObservingLog& log, int32_t instrument, int32_t eyepiece, int32_t barlow,
                            ObservationForm& form);

// The form of a new observation: the object, its place and magnitude as given (radians; magnitude
// in hundredths, 9999 for none; type 0 becomes 9999), the date and time of the observer's clock
// (local time with time option 1, else UT; a clock outside the years 101 to 9998 is replaced by
// the computer's local time, or by the UT of it), the log's remembered editor values, and the
// magnification of the equipment offered. Every way of logging an observation starts here: the
// site, instrument, eyepiece and Barlow lens offered are the ones chosen last, or the only record
// of a list when the one chosen last is not in it (none was chosen yet, or it was deleted).
ObservationForm NewObservationForm(const CObservingLog& log, const std::string& name, int type,
                                   CObserverDoc& observer, double ra, double dec, double altitude,
                                   double azimuth, int magnitude);
// The form of a stored observation; false when the index is out of range.
bool ObservationFormOfRecord(const CObservingLog& log, int index, ObservationForm& form);
// The record a confirmed form describes, without its texts (those are the log's pool ids) and id.
ObservationRecord RecordOfForm(const ObservationForm& form);

// Stores a confirmed form as a new observation: the log remembers the editor values, the record
// gets the next id, its texts go to the pool and it is inserted in name order. The new index, or
// -1 when the log has no id left.
int StoreNewObservation(CObservingLog& log, const ObservationForm& form);
// Stores a confirmed form over the observation at index: each text is replaced only when it
// changed, the remembered editor values stay as they are, and a record renamed other than in case
// moves to its new place. The record's index afterwards, or -1 for an index out of range.
int StoreEditedObservation(CObservingLog& log, int index, const ObservationForm& form);

// The search dialog's form from the stored criteria (the site and instrument are the remembered
// editor values), and back into them on OK.
LogSearchForm SearchFormOfCriteria(const CObservingLog& log);
void StoreSearchForm(CObservingLog& log, const LogSearchForm& form);

// ---- The text copy of an observation ----

// The editor's fields as they are shown (UTF-8).
struct ObservationTexts {
    std::string name, type, magnitude;
    std::string raHours, raMinutes, raSeconds;
    std::string decDegrees, decMinutes, decSeconds, decSign;
    std::string altitude, azimuth;
    std::string date;  // the day in the user's format ("dd MMM yyyy")
    int hour = 0, minute = 0;
    std::string duration, observer, site, seeing, weather;
    std::string instrument, eyepiece, barlow, magnification, fovDegrees, fovMinutes, aids;
    std::string notes;  // line breaks LF or CR LF
};

// The observation as plain text, every line ending in CR LF: the object, the observation and the
// equipment (empty fields left out) and the notes, each note line whole.
std::string ObservationCopyText(const ObservationTexts& texts);

// The five grades of the Antoniadi scale, "I: Perfect conditions" to "V: Very bad".
extern const std::array<const char*, 5> kSeeingNumerals;
extern const std::array<const char*, 5> kSeeingDescriptions;
std::string SeeingChoiceText(int index);
