// The pieces every object information page shares, and the number forms its rows use.
//
// A page is written by one function per window from the object's record and what it needs of the
// observer and the window (InfoPageInputs); the window only hands it over. Texts in the inputs are
// UTF-8; every text of a record or a note is escaped before it enters the page.
#pragma once

#include "Sexagesimal.h"

#include <string>

class CHtmlPage;

struct InfoPageInputs {
    std::string Name;         // the name the page is headed with (UTF-8)
    double LastHours = 0;     // the observer's local apparent sidereal time, hours
    std::string PicturePath;  // the object's picture; empty when none
    int ThumbnailSize = 150;  // height of the picture on the page; 0 or less: no picture
    std::string NoteText;     // the user's note (UTF-8); empty when none
};

// "<h1>name information</h1>".
void WriteInfoHeading(CHtmlPage& page, const std::string& name);
// The picture, a link that shows it in full: only with a picture and a positive thumbnail size;
// paragraph adds "<p>\n" after it.
void WritePictureLink(CHtmlPage& page, const InfoPageInputs& in, bool paragraph);
// "User notes" and the note, each line feed a new paragraph; nothing for an empty note.
void WriteNotesSection(CHtmlPage& page, const std::string& note);
// A level-2 heading and the opening of a name/value table.
void BeginInfoSection(CHtmlPage& page, const std::string& heading);

// A section whose rows all depend on the record: its heading (level 2, or 3 for a part of a
// catalogue's section) and table are written with its first row, so a section whose every row is
// left out leaves no empty heading on the page. End (or the destructor) closes the table when one
// was opened.
class CInfoSection {
public:
    CInfoSection(CHtmlPage& page, std::string heading, int level = 2);
    ~CInfoSection();
    CInfoSection(const CInfoSection&) = delete;
    CInfoSection& operator=(const CInfoSection&) = delete;

    void Row(const std::string& label, const std::string& value);
    void RowHtml(const std::string& label, const std::string& valueHtml);
    void End();

private:
    void Open();

    CHtmlPage& m_page;
    std::string m_heading;
    int m_level;
    bool m_open = false;
};

// ---- Number forms ----
// Hours of right ascension or hour angle, "%1dh %1dm %1ds" (decimals 0) or with the seconds'
// decimals ("%1dh %1dm %.<d>fs"); 24h after rounding is 0h.
std::string FormatHms(double hours, int decimals, SexagesimalRule rule);
// A signed angle in degrees, "%c%1d°%1d' %1d\"" (or with the seconds' decimals); the sign character
// is '+' or '-' (plusChar ' ' for the altitude's blank).
std::string FormatSignedDms(double degrees, int decimals, char plusChar = '+');
// An azimuth 0..360 degrees (360 added when negative), "%1d°%1d' %1d\"", rounded; 360° is 0°.
std::string FormatAzimuth(double degrees);
// The hour angle: mod360(15 LAST - ra) / 15, rounded to whole seconds.
std::string FormatHourAngle(double lastHours, double raRad);
// A time of the local day, whole hours, minutes and seconds, truncated or rounded, followed by
// " %c" when mark is not 0.
std::string FormatLocalTime(double hours, SexagesimalRule rule, char mark);
// The Rise, Transit and Set rows of a deep-sky, catalogue or small-body page: a rise before the
// day gets 24 h added and '-', a set after it 24 h taken away and '+'.
void WriteRiseTransitSetRows(CHtmlPage& page, double rise, double transit, double set, SexagesimalRule rule);
// An object's size in arcseconds as the pages show it: arcminutes from 60" up ("1.5'x0.5'"),
// else arcseconds ("45.0\""); empty when the major axis is 0.
std::string FormatObjectSize(double major, double minor);

// The constellation's full name in UTF-8; empty for an index outside the table.
std::string ConstellationText(int index);
// A text of a record (Windows-1252) for the page.
std::string RecordText(const std::string& cp1252);

// Radians to degrees and hours.
inline constexpr double kRadToDeg = 57.295779513082320877;
inline constexpr double kRadToHours = 3.8197186342054880584;
