// The observer: place, local civil clock and weather, and the time scales and reductions derived
// from them (Julian dates, Delta T, sidereal time, obliquity, nutation, precession, refraction,
// rise and set). Every chart and world-map document holds one by value.
//
// Units: latitude and longitude in 1/360000 degree (north and west positive); the time difference
// in minutes by which the zone's standard time is ahead of UT (daylight saving separate); the
// temperature in kelvin and the pressure in millibar. Angles handed in and out are radians,
// sidereal times hours. Julian dates of the clock are UT; those handed to the reductions are
// dynamical time (TT).
//
// Derived values are cached: a cached value is used while its flag is 1, else recomputed. Only
// the constructor, SetTime, TimeIsNow, LoadObserverInfo, FileLoad and the two dialogs (on OK)
// invalidate them; the plain setters of place, zone, DST and weather do not, so a caller that
// changes the place and needs fresh derived values sets the clock afterwards.
#pragma once

#include <cstdint>

class CBinaryReader;
class CBinaryWriter;
class QWidget;

// A plain copy of the observer's state (LoadObserverInfo / StoreObserverInfo).
struct ObserverInfo {
    int16_t second = 0;
    int16_t minute = 0;
    int16_t hour = 0;
    int16_t day = 1;
    int16_t month = 1;
    int16_t year = 2000;
    int32_t latitude = 0;        // 1/360000 degree, north positive
    int32_t longitude = 0;       // 1/360000 degree, west positive
    int16_t height = 0;          // metres
    int16_t timeDifference = 0;  // minutes east of UT, DST excluded
    int32_t dst = 0;             // 1 = daylight saving in force
    int16_t reserved = 0;
    int16_t temperature = 283;  // kelvin
    int16_t pressure = 1013;    // millibar
};

class CObserverDoc {
public:
    CObserverDoc();
    ~CObserverDoc();
    CObserverDoc(const CObserverDoc&) = default;
    CObserverDoc& operator=(const CObserverDoc&) = default;

    // ---- Place ----
    void GetLatitude(int& north, int& degrees, int& minutes, int& seconds) const;
    void GetLongitude(int& west, int& degrees, int& minutes, int& seconds) const;
    void SetLatitude(int north, int degrees, int minutes, int seconds);
    void SetLongitude(int west, int degrees, int minutes, int seconds);
    void SetLatitude(double degrees);   // decimal degrees, north positive
    void SetLongitude(double degrees);  // decimal degrees, west positive
    double LatitudeRad() const;
    double LongitudeHr() const;  // hours, west positive
    bool IsLatitudeNorth() const;
    short GetHeight() const;
    void SetHeight(short metres);

    // ---- Clock ----
    void GetLocalTime(int& second, int& minute, int& hour, int& day, int& month, int& year) const;
    void SetTime(int second, int minute, int hour, int day, int month, int year);
    // The clock to the present moment of the computer's clock (ComputerClock.h, UTC) in the
    // observer's zone and daylight saving: afterwards UT is the computer's UTC to the second.
    void TimeIsNow();
    int GetTimeDifference() const;
    void SetTimeDifference(int minutes);
    int IsDST() const;
    void SetDST(int dst);
    // Minutes (and days) to add to local time to obtain UT.
    int TimeDifferenceMin() const;
    double TimeDifference() const;
    void GetUTC(int& second, int& minute, int& hour, int& day, int& month, int& year);

    // ---- Weather ----
    void GetWeather(int& celsius, int& millibar) const;
    void SetWeather(int celsius, int millibar);

    // ---- Calendar (static, no object needed) ----
    static double JulianDate(int year, int month, double day);
    static void CalendarDate(double jd, int& second, int& minute, int& hour, int& day, int& month, int& year);
    static int IsDateGregorian(int year, int month, double day);
    static int IsLeapYear(int year);
    static int DaysInMonth(int year, int month);
    static int DayOfWeek(double jd);  // 0 Sunday .. 6 Saturday

    // ---- Time scales ----
    double JulianDate();  // UT of the clock (cached)
    double DeltaT();      // seconds, at JulianDate() (cached)
    double DeltaT(double jd);
    double JulianDateTDT();  // JulianDate() + DeltaT()/86400
    double GMST(double jdUT);
    double GMST();  // cached
    double LMST();  // cached
    double GAST(double jdTT);
    double LAST(double jdTT);
    double LAST();  // cached

    // ---- Reductions (Julian dates TT) ----
    double MeanObliquity(double jd);
    double MeanObliquity();  // cached at JulianDateTDT()
    double TrueObliquity();
    void Nutation(double& deltaPsi, double& deltaEpsilon);  // cached
    void NutationTerms(double jd, double& deltaPsi, double& deltaEpsilon);
    void NutateXYZ(double v[3]);
    void NutateXYZ(double v[3], double jd);
    void PrecessionSetup(double jd, double matrix[3][3]);
    void PrecessXYZ(double v[3], int direction);  // < 0: J2000 -> date; >= 0: date -> J2000
    void PrecessXYZ(double v[3], double jd, int direction);
    void PrecessXYZ(double v[3], double matrix[3][3], int direction);
    void SetPrecessionValid(short valid);
    double Refraction(double trueAltitude);             // radians to add
    double InverseRefraction(double apparentAltitude);  // radians to subtract
    void GeocentricPosition(double& rhoSinPhi, double& rhoCosPhi) const;

    // ---- Rise, transit and set (hours of the local day, -999 = no event) ----
    void RiseSetTransit(double jd, double ra, double dec, double& rise, double& set, double& transit);
    void RiseSetTransit(double ra, double dec, double& rise, double& set, double& transit);
    void NextRise(double jd, double ra, double dec, double& t);
    void NextSet(double jd, double ra, double dec, double& t);
    void NextTransit(double jd, double ra, double dec, double& t);
    void NextRiseTime(double ra, double dec, double& t);

    // ---- Dialogs (1 on OK, else 0) ----
    int LocationDlg(QWidget* parent = nullptr);
    int TimeDlg(QWidget* parent = nullptr);

    // ---- Persistence ----
    void SaveDefaults() const;
    // The 32-byte observer block of the map settings file, at the current position.
    void FileSave(CBinaryWriter& file) const;
    // Throws CFileFormatError, changing nothing, on a short block or one the program could not have
    // written: a clock field outside the calendar's (second, minute 0-59, hour 0-23, day 0-31,
    // month 1-12), a latitude beyond 90 or a longitude beyond 180 degrees, a temperature outside
    // 173-373 K.
    void FileLoad(CBinaryReader& file);
    void StoreObserverInfo(ObserverInfo& info) const;
    void LoadObserverInfo(const ObserverInfo& info);

    // ---- State (public: the program reads m_Longitude directly) ----
    const int16_t* m_NutationTable = nullptr;  // 105 records of nine int16 (IAU 1980 terms 2..106)
    int16_t m_Second = 0, m_Minute = 0, m_Hour = 0, m_Day = 1, m_Month = 1, m_Year = 2000;
    int32_t m_Latitude = 0;
    int32_t m_Longitude = 0;
    int16_t m_Height = 0;
    int16_t m_TimeDifference = 0;
    int32_t m_DST = 0;
    int16_t m_Reserved = 0;
    int16_t m_Temperature = 283;
    int16_t m_Pressure = 1013;
    double m_JD = 0;
    double m_DeltaT = 0;
    double m_GMST = 0, m_LMST = 0, m_LAST = 0;
    double m_MeanObliquity = 0;
    double m_Precession[3][3] = {};
    double m_DeltaPsi = 0, m_DeltaEpsilon = 0;
    double m_Nutation[3][3] = {};
    int16_t m_JDValid = 0, m_DeltaTValid = 0, m_GMSTValid = 0, m_LMSTValid = 0, m_LASTValid = 0,
            m_NutationValid = 0, m_ObliquityValid = 0, m_PrecessionValid = 0;

private:
    void LoadDefaults();
    void InvalidateDerivedData();
    void NutationSetup(double jd, double matrix[3][3], double& deltaPsi, double& deltaEpsilon);
};
