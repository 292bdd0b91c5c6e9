/*
 * Writes the parts that object information pages share and formats the numbers in their rows. Each
 * Write function appends straight to the caller's CHtmlPage, so the order of calls is the order on
 * the page; the Format functions only return text. Angles and times go through SplitSexagesimal
 * first, and wraps such as 24h to 0h are applied after that split, because rounding can carry a
 * value up to the limit. Record texts are converted from Windows-1252 to UTF-8 here, and the
 * page's writer or HtmlEscape escapes them.
 */
#include "InfoPageParts.h"

#include "Codec.h"
#include "Constellation.h"
#include "Format.h"
#include "HtmlPage.h"
#include "HtmlText.h"

#include <cmath>
#include <utility>

void WriteInfoHeading(CHtmlPage& page, const std::string& name) {
    page.Heading(1, name + " information");
}

// The file address is escaped because Html takes markup as it stands and the address sits inside a
// quoted attribute.
void WritePictureLink(CHtmlPage& page, const InfoPageInputs& in, bool paragraph) {
    if (in.PicturePath.empty() || in.ThumbnailSize <= 0) return;
    page.Html(StrFormat("<a href=\"ShowPic\"><img src=\"%s\" height=%1d></a>\n",
                        HtmlEscape(FileUrl(in.PicturePath)).c_str(), in.ThumbnailSize));
    if (paragraph) page.Html("<p>\n");
}

void WriteNotesSection(CHtmlPage& page, const std::string& note) {
    if (note.empty()) return;
    page.Heading(2, "User notes");
    // Escaped first, so a note cannot add markup; then each line feed starts a paragraph.
    const std::string escaped = HtmlEscape(note);
    std::string out;
    out.reserve(escaped.size() + 16);
    for (char c : escaped) {
        // Carriage returns are dropped, so a note holding "a\r\nb" becomes "a<P>b" with a single
        // break.
        if (c == '\n')
            out += "<P>";
        else if (c != '\r')
            out += c;
    }
    page.Html(out + "\n");
}

void BeginInfoSection(CHtmlPage& page, const std::string& heading) {
    page.Heading(2, heading);
    page.BeginInfoTable();
}

CInfoSection::CInfoSection(CHtmlPage& page, std::string heading, int level)
    : m_page(page), m_heading(std::move(heading)), m_level(level) {}

// Closes the table if End was not called, so the page must outlive the section.
CInfoSection::~CInfoSection() {
    End();
}

// Each row calls this, but only the first writes anything. A row added after End would write the
// heading again and start a second table.
void CInfoSection::Open() {
    if (m_open) return;
    m_page.Heading(m_level, m_heading);
    m_page.BeginInfoTable();
    m_open = true;
}

void CInfoSection::Row(const std::string& label, const std::string& value) {
    Open();
    m_page.InfoRow(label, value);
}

void CInfoSection::RowHtml(const std::string& label, const std::string& valueHtml) {
    Open();
    m_page.InfoRowHtml(label, valueHtml);
}

void CInfoSection::End() {
    if (!m_open) return;
    m_page.EndInfoTable();
    m_open = false;
}

// With rounding to whole seconds, 23.99999 h is 86399.96 s, which splits as 24h 0m 0s and is shown
// as "0h 0m 0s". The sign is not shown, so callers pass hours from 0 up.
std::string FormatHms(double hours, int decimals, SexagesimalRule rule) {
    Sexagesimal s = SplitSexagesimal(hours, decimals, rule);
    if (s.Whole >= 24) s.Whole -= 24;
    if (decimals == 0) return StrFormat("%1dh %1dm %1ds", s.Whole, s.Minutes, static_cast<int>(s.Seconds));
    return StrFormat("%1dh %1dm %.*fs", s.Whole, s.Minutes, decimals, s.Seconds);
}

// The sign is printed on its own because a whole part of 0 cannot carry it: -0.5 gives "-0°30'
// 0"".
std::string FormatSignedDms(double degrees, int decimals, char plusChar) {
    const Sexagesimal s = SplitSexagesimal(degrees, decimals, SexagesimalRule::RoundThenSplit);
    // A value that rounds to zero keeps no minus sign.
    const bool negative = s.Negative && (s.Whole || s.Minutes || s.Seconds > 0);
    const char sign = negative ? '-' : plusChar;
    if (decimals == 0)
        return StrFormat("%c%1d\u00b0%1d' %1d\"", sign, s.Whole, s.Minutes, static_cast<int>(s.Seconds));
    return StrFormat("%c%1d\u00b0%1d' %.*f\"", sign, s.Whole, s.Minutes, decimals, s.Seconds);
}

std::string FormatAzimuth(double degrees) {
    if (degrees < 0) degrees += 360;
    Sexagesimal s = SplitSexagesimal(degrees, 0, SexagesimalRule::RoundThenSplit);
    if (s.Whole >= 360) s.Whole -= 360;
    return StrFormat("%1d\u00b0%1d' %1d\"", s.Whole, s.Minutes, static_cast<int>(s.Seconds));
}

// fmod keeps the sign of its first argument, hence the added turn: 2 h sidereal time and 45° right
// ascension give -15°, then 345°, shown as 23h.
std::string FormatHourAngle(double lastHours, double raRad) {
    double ha = std::fmod(15.0 * lastHours - raRad * kRadToDeg, 360.0);
    if (ha < 0) ha += 360.0;
    return FormatHms(ha / 15.0, 0, SexagesimalRule::RoundThenSplit);
}

std::string FormatLocalTime(double hours, SexagesimalRule rule, char mark) {
    Sexagesimal s = SplitSexagesimal(hours, 0, rule);
    std::string text = StrFormat("%1dh %1dm %1ds", s.Whole, s.Minutes, static_cast<int>(s.Seconds));
    if (mark) text += StrFormat(" %c", mark);
    return text;
}

// A rise of -0.5 is shown as "23h 30m 0s -" and a set of 24.25 as "0h 15m 0s +".
void WriteRiseTransitSetRows(CHtmlPage& page, double rise, double transit, double set, SexagesimalRule rule) {
    char riseMark = ' ';
    if (rise < 0) {
        rise += 24;
        riseMark = '-';
    }
    char setMark = ' ';
    if (set > 24) {
        set -= 24;
        setMark = '+';
    }
    page.InfoRow("Rise", FormatLocalTime(rise, rule, riseMark));
    page.InfoRow("Transit", FormatLocalTime(transit, rule, 0));
    page.InfoRow("Set", FormatLocalTime(set, rule, setMark));
}

// The major axis alone picks the unit and both axes are scaled together: 120 by 30 gives
// "2.0'x0.5'". A minor axis of 0 leaves one number.
std::string FormatObjectSize(double major, double minor) {
    if (major == 0) return {};
    char unit = '"';
    if (major >= 60) {
        major /= 60;
        minor /= 60;
        unit = '\'';
    }
    if (minor != 0) return StrFormat("%.1f%cx%.1f%c", major, unit, minor, unit);
    return StrFormat("%.1f%c", major, unit);
}

std::string ConstellationText(int index) {
    if (index < 0 || index >= static_cast<int>(ConstellationNames.size())) return {};
    // The names file is Windows-1252 ("Bo\xf6tes"); the page is UTF-8.
    return Cp1252ToUtf8(ConstellationNames[static_cast<size_t>(index)]);
}

std::string RecordText(const std::string& cp1252) {
    return Cp1252ToUtf8(cp1252);
}
