/*
 * Turns one observation of the log into an HTML page by replacing the bracketed tokens of a
 * template. GatherDetailReport first copies the record, its texts and the site and equipment it
 * refers to into one DetailReportData, and the later steps read only that and the context.
 * BuildDetailReportPage splits the template into classified lines, decides which optional lines
 * and blocks have something to show, and sends the remaining lines through FillDetailReportLine to
 * the growing page. Two functions answer for a token and have to agree: Value writes its text, and
 * HoldsValue says whether that text means anything for this observation. The token scan exists
 * twice as well, once for filling and once for testing, and both must find the same tokens.
 */
#include "DetailReport.h"

#include "Codec.h"
#include "Format.h"
#include "HtmlText.h"
#include "ObjectTypes.h"
#include "ObservationForm.h"
#include "ObserverDoc.h"

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <vector>

namespace {

// Text of the log (Windows-1252) as page text.
std::string Html(const std::string& cp1252) {
    return HtmlEscape(Cp1252ToUtf8(cp1252));
}

// An angle in arcseconds split by truncation into whole degrees, minutes and seconds. Values
// beyond any real angle (a damaged file) are held to a bound that the fields can print.
struct Dms {
    // None of these is negative: the split works on the absolute value, and the caller shows the
    // sign as a letter.
    long degrees = 0, minutes = 0, seconds = 0;
};

// For example 45296.7 gives 12 degrees (43200), then 34 minutes from the remaining 2096.7, then 56
// seconds from the remaining 56.7. Nothing is rounded up, so minutes and seconds do not reach 60
// by rounding.
Dms SplitArcseconds(double x) {
    Dms d;
    // Converting NaN or an infinity to long is undefined, so such a value becomes 0 degrees 0
    // minutes 0 seconds.
    if (!std::isfinite(x)) return d;
    // 3.6e12 arcseconds are 1e9 degrees, which still fits a 32-bit long.
    x = std::fmin(std::fabs(x), 3.6e12);
    d.degrees = static_cast<long>(x / 3600.0);
    d.minutes = static_cast<long>((x - d.degrees * 3600.0) / 60.0);
    d.seconds = static_cast<long>(x - d.degrees * 3600.0 - d.minutes * 60.0);
    return d;
}

// The degrees format must be a printf piece that takes exactly one long; it sets the width, two
// digits for latitudes and declinations, three for longitudes. With "%02ld", 'N' and 'S', -3661
// arcseconds become 01°01' 01" S. Zero takes the positive letter. The result is escaped because
// the minute and second marks are quotation characters.
std::string Angle(const char* degreesFormat, double arcseconds, char positive, char negative) {
    const Dms d = SplitArcseconds(arcseconds);
    const std::string format = std::string(degreesFormat) + "\u00b0%02ld' %02ld\" %c";
    return HtmlEscape(
        StrFormat(format.c_str(), d.degrees, d.minutes, d.seconds, arcseconds >= 0 ? positive : negative));
}

// Changes ASCII letters only, so the result does not depend on the locale and the bytes of UTF-8
// characters pass through untouched.
std::string Lower(std::string_view text) {
    std::string lower(text);
    for (char& c : lower)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    return lower;
}

// A new token needs an entry in kTokens, a case in Value and a case in HoldsValue. Without the
// first it is never recognised, without the second it shows as nothing, and without the third an
// optional line that relies on it is left out. The two switches have no default, so a compiler
// that checks enum switches can point out a missing case.
enum class Token {
    StyleSheet,
    ObjectName,
    ObjectType,
    Magnitude,
    Ra,
    Dec,
    Altitude,
    Azimuth,
    Observer,
    Jd,
    Time,
    Duration,
    Seeing,
    SeeingDesc,
    Weather,
    SiteName,
    SiteLat,
    SiteLong,
    SiteHeight,
    SiteComments,
    InsName,
    InsType,
    InsManufacturer,
    InsMount,
    InsAperture,
    InsFocalRatio,
    InsComments,
    EyeName,
    EyeType,
    EyeManufacturer,
    EyeFocalLength,
    EyeFov,
    EyeBarrel,
    EyeComments,
    BarlowName,
    BarlowManufacturer,
    BarlowPower,
    BarlowComments,
    Magnification,
    Fov,
    ObsAids,
    Notes,
    ImageFile,
    ImageLink,
};

// The name is stored with its brackets and in lower case, because FindToken compares it with the
// lowered text of the template.
struct TokenName {
    const char* name;
    Token token;
};

// The order does not matter, as the table is searched from the start for an exact match. A name
// must stay within the length limit at the top of FindToken, brackets included.
constexpr TokenName kTokens[] = {
    {"[stylesheet]", Token::StyleSheet},
    {"[object_name]", Token::ObjectName},
    {"[object_type]", Token::ObjectType},
    {"[magnitude]", Token::Magnitude},
    {"[ra]", Token::Ra},
    {"[dec]", Token::Dec},
    {"[altitude]", Token::Altitude},
    {"[azimuth]", Token::Azimuth},
    {"[observer]", Token::Observer},
    {"[jd]", Token::Jd},
    {"[time]", Token::Time},
    {"[duration]", Token::Duration},
    {"[seeing]", Token::Seeing},
    {"[seeing_desc]", Token::SeeingDesc},
    {"[weather]", Token::Weather},
    {"[site_name]", Token::SiteName},
    {"[site_lat]", Token::SiteLat},
    {"[site_long]", Token::SiteLong},
    {"[site_height]", Token::SiteHeight},
    {"[site_comments]", Token::SiteComments},
    {"[ins_name]", Token::InsName},
    {"[ins_type]", Token::InsType},
    {"[ins_manufacturer]", Token::InsManufacturer},
    {"[ins_mount]", Token::InsMount},
    {"[ins_aperture]", Token::InsAperture},
    {"[ins_focal_ratio]", Token::InsFocalRatio},
    {"[ins_comments]", Token::InsComments},
    {"[eye_name]", Token::EyeName},
    {"[eye_type]", Token::EyeType},
    {"[eye_manufacturer]", Token::EyeManufacturer},
    {"[eye_focal_length]", Token::EyeFocalLength},
    {"[eye_fov]", Token::EyeFov},
    {"[eye_barrel]", Token::EyeBarrel},
    {"[eye_comments]", Token::EyeComments},
    {"[barlow_name]", Token::BarlowName},
    {"[barlow_manufacturer]", Token::BarlowManufacturer},
    {"[barlow_power]", Token::BarlowPower},
    {"[barlow_comments]", Token::BarlowComments},
    {"[magnification]", Token::Magnification},
    {"[fov]", Token::Fov},
    {"[obs_aids]", Token::ObsAids},
    {"[notes]", Token::Notes},
    {"[image_file]", Token::ImageFile},
    {"[image_link]", Token::ImageLink},
};

// Leaves the token argument unchanged when the text is not a known name.
bool FindToken(std::string_view text, Token& token) {
    // Also spares copying and comparing long stretches of script or style text that happen to
    // stand between brackets.
    if (text.size() > 24) return false;  // longer than any name
    const std::string lower = Lower(text);
    for (const TokenName& t : kTokens)
        if (lower == t.name) {
            token = t.token;
            return true;
        }
    return false;
}

// Seeing runs from 1 to 5 and picks entries 0 to 4 of the texts; a value outside that range gives
// an empty text instead of reading past the array. HoldsValue tests the same range.
std::string Seeing(int seeing, const std::array<const char*, 5>& texts) {
    if (seeing < 1 || seeing > 5) return std::string();
    return texts[static_cast<size_t>(seeing - 1)];
}

// The image's source: an absolute path as a "file:" address, so that blanks, '#' and '%' in it
// cannot cut the address short; a relative one as written. Escaped for the attribute either way.
std::string ImageSource(const std::string& cp1252Path) {
    const std::string path = Cp1252ToUtf8(cp1252Path);
    return HtmlEscape(!path.empty() && path.front() == '/' ? FileUrl(path) : path);
}

// Gives the finished HTML of a token. Numbers are formatted without asking whether they mean
// anything: a magnitude of 9999 comes out as 99.99. Leaving such values off the page is the work
// of HoldsValue and the template's optional lines, so a token on a plain line shows them.
std::string Value(Token token, const DetailReportData& d, const DetailReportContext& context) {
    // Answered before the test for an observation, so a page for an index that named none still
    // gets its style sheet.
    if (token == Token::StyleSheet) return HtmlEscape(context.styleSheetUrl);
    if (!d.found) return std::string();
    const ObservationRecord& r = d.record;
    switch (token) {
        // Already answered above; the case is here so that the switch names each token.
        case Token::StyleSheet:
            break;
        case Token::ObjectName:
            // The name is a fixed-size array that may be full to its last byte with no terminating
            // zero, so its length is bounded by the array size.
            return Html(std::string(r.name, strnlen(r.name, sizeof r.name)));
        case Token::ObjectType:
            return HtmlEscape(ObjectTypeName(r.type));
        case Token::Magnitude:
            // Stored in hundredths: 850 shows as 8.50.
            return StrFormat("%.2lf", r.magnitude / 100.0);
        case Token::Ra: {
            // Right ascension is stored in whole seconds of time, so integer division splits it
            // exactly: 20117 gives 05h 35m 17s.
            const long total = r.ra;
            return StrFormat("%02ldh %02ldm %02lds", total / 3600, (total % 3600) / 60, total % 60);
        }
        case Token::Dec:
            // Declination is already in arcseconds: -19404 shows as 05°23' 24" S.
            return Angle("%02ld", static_cast<double>(r.dec), 'N', 'S');
        case Token::Altitude:
            // Altitude and azimuth are stored in tenths of a degree: 453 shows as 45.3°.
            return StrFormat("%.1lf\u00b0", r.altitude / 10.0);
        case Token::Azimuth:
            return StrFormat("%.1lf\u00b0", r.azimuth / 10.0);
        case Token::Observer:
            return Html(d.observer);
        case Token::Jd:
            return StrFormat("%.6lf", r.julianDate);
        case Token::Time: {
            int second = 0, minute = 0, hour = 0, day = 0, month = 0, year = 0;
            CObserverDoc::CalendarDate(r.julianDate, second, minute, hour, day, month, year);
            // A month outside 1 to 12 leaves the name empty rather than indexing outside the
            // twelve names. The seconds are computed with the rest of the date but not shown.
            const std::string monthName = month >= 1 && month <= 12
                                              ? context.monthNames[static_cast<size_t>(month - 1)]
                                              : std::string();
            return StrFormat("%02d %s %1d %02d:%02d", day, HtmlEscape(monthName).c_str(), year, hour, minute);
        }
        case Token::Duration:
            return StrFormat("%1d min", r.duration);
        case Token::Seeing:
            return Seeing(r.seeing, kSeeingNumerals);
        case Token::SeeingDesc:
            return HtmlEscape(Seeing(r.seeing, kSeeingDescriptions));
        case Token::Weather:
            return Html(d.weather);
        case Token::SiteName:
            return Html(d.site.name);
        case Token::SiteLat:
            // Site coordinates are in degrees, unlike the declination, and are brought to
            // arcseconds first: 51.5 becomes 185400 and shows as 51°30' 00" N.
            return Angle("%02ld", d.site.latitude * 3600.0, 'N', 'S');
        case Token::SiteLong:
            // Longitudes count positive to the west, so the positive letter is W: -13.5 shows as
            // 013°30' 00" E.
            return Angle("%03ld", d.site.longitude * 3600.0, 'W', 'E');
        case Token::SiteHeight:
            return StrFormat("%.0fm", static_cast<double>(d.site.height));
        case Token::SiteComments:
            return Html(d.site.comments);
        case Token::InsName:
            return Html(d.instrument.name);
        case Token::InsType:
            return Html(d.instrumentType);
        case Token::InsManufacturer:
            return Html(d.instrumentManufacturer);
        case Token::InsMount:
            return Html(d.mountType);
        case Token::InsAperture:
            return StrFormat("%.0lfmm", static_cast<double>(d.instrument.aperture));
        case Token::InsFocalRatio:
            return StrFormat("%.1lf", static_cast<double>(d.instrument.focalRatio));
        case Token::InsComments:
            return Html(d.instrument.comments);
        case Token::EyeName:
            return Html(d.eyepiece.name);
        case Token::EyeType:
            return Html(d.eyepieceType);
        case Token::EyeManufacturer:
            return Html(d.eyepieceManufacturer);
        case Token::EyeFocalLength:
            return StrFormat("%.1fmm", static_cast<double>(d.eyepiece.focalLength));
        case Token::EyeFov:
            return StrFormat("%.0f\u00b0", static_cast<double>(d.eyepiece.apparentField));
        case Token::EyeBarrel:
            // The inch mark is a quotation mark, hence the escaping: 1.25 is formatted as 1.250
            // followed by the mark.
            return HtmlEscape(StrFormat("%.3lf\"", static_cast<double>(d.eyepiece.barrel)));
        case Token::EyeComments:
            return Html(d.eyepiece.comments);
        case Token::BarlowName:
            return Html(d.barlow.name);
        case Token::BarlowManufacturer:
            return Html(d.barlowManufacturer);
        case Token::BarlowPower:
            return StrFormat("%.1lfx", static_cast<double>(d.barlow.power));
        case Token::BarlowComments:
            return Html(d.barlow.comments);
        case Token::Magnification:
            return StrFormat("%.0lfx", static_cast<double>(r.magnification));
        case Token::Fov:
            // The field is stored in arcminutes: 75 shows as 1°15'.
            return HtmlEscape(StrFormat("%1d\u00b0%1d'", r.fieldOfView / 60, r.fieldOfView % 60));
        case Token::ObsAids:
            return Html(d.aids);
        case Token::Notes: {
            // Escaped first, so the paragraph marks are the only markup.
            const std::string escaped = Html(d.notes);
            std::string html;
            html.reserve(escaped.size());
            for (size_t i = 0; i < escaped.size(); ++i) {
                // Drops the CR of a CR LF pair, so the pair gives one paragraph mark: "a", CR, LF,
                // "b" becomes a<P>b. A CR without a following LF is kept.
                if (escaped[i] == '\r' && i + 1 < escaped.size() && escaped[i + 1] == '\n') continue;
                if (escaped[i] == '\n')
                    html += "<P>";
                else
                    html += escaped[i];
            }
            return html;
        }
        case Token::ImageFile:
            return Html(d.image);
        case Token::ImageLink:
            // Without an image the whole tag is left out, so the browser has no empty picture to
            // draw.
            return d.image.empty() ? std::string() : "<img src=\"" + ImageSource(d.image) + "\">";
    }
    return std::string();
}

// Whether a token holds a value for this observation: a text that is not empty, a number the
// observation or its equipment really has. A place of 0h 0m 0s, 0 degrees, altitude and azimuth 0 is
// what an observation logged without an object stores; a record that was deleted (or never
// chosen) has no numbers.
bool HoldsValue(Token token, const DetailReportData& d) {
    // Follows the order of Value: the style sheet does not depend on an observation, everything
    // else does.
    if (token == Token::StyleSheet) return true;
    if (!d.found) return false;
    const ObservationRecord& r = d.record;
    // One nonzero coordinate is enough, so an object at right ascension 0 still counts as placed
    // when its declination or its position in the sky is not 0.
    const bool placed = r.ra != 0 || r.dec != 0 || r.altitude != 0 || r.azimuth != 0;
    // An id below 0 marks a record that was not found. Texts need no such flag, since they are
    // simply empty then, but numbers do: an instrument that was not found still carries a focal
    // ratio of 1.
    const bool site = d.site.id >= 0, instrument = d.instrument.id >= 0, eyepiece = d.eyepiece.id >= 0,
               barlow = d.barlow.id >= 0;
    switch (token) {
        case Token::StyleSheet:
        case Token::Jd:
        case Token::Time:
            return true;
        case Token::ObjectName:
            return r.name[0] != '\0';
        case Token::ObjectType:
            // The name is tested for null before its first character is read; types 0 and 9999 are
            // ruled out before it is looked up.
            return r.type != 0 && r.type != 9999 && ObjectTypeName(r.type) && *ObjectTypeName(r.type);
        case Token::Magnitude:
            // Only 9999 means no magnitude; 0 and negative values are real ones.
            return r.magnitude != 9999;
        case Token::Ra:
        case Token::Dec:
        case Token::Altitude:
        case Token::Azimuth:
            return placed;
        case Token::Observer:
            return !d.observer.empty();
        case Token::Duration:
            return r.duration > 0;
        case Token::Seeing:
        case Token::SeeingDesc:
            return r.seeing >= 1 && r.seeing <= 5;
        case Token::Weather:
            return !d.weather.empty();
        case Token::SiteName:
            return !d.site.name.empty();
        case Token::SiteLat:
        case Token::SiteLong:
        case Token::SiteHeight:
            // Only the id decides here, because latitude 0, longitude 0 and height 0 are real
            // places.
            return site;
        case Token::SiteComments:
            return !d.site.comments.empty();
        case Token::InsName:
            return !d.instrument.name.empty();
        case Token::InsType:
            return !d.instrumentType.empty();
        case Token::InsManufacturer:
            return !d.instrumentManufacturer.empty();
        case Token::InsMount:
            return !d.mountType.empty();
        case Token::InsAperture:
            return instrument && d.instrument.aperture > 0;
        case Token::InsFocalRatio:
            return instrument && d.instrument.focalRatio > 0;
        case Token::InsComments:
            return !d.instrument.comments.empty();
        case Token::EyeName:
            return !d.eyepiece.name.empty();
        case Token::EyeType:
            return !d.eyepieceType.empty();
        case Token::EyeManufacturer:
            return !d.eyepieceManufacturer.empty();
        case Token::EyeFocalLength:
            return eyepiece && d.eyepiece.focalLength > 0;
        case Token::EyeFov:
            return eyepiece && d.eyepiece.apparentField > 0;
        case Token::EyeBarrel:
            return eyepiece && d.eyepiece.barrel > 0;
        case Token::EyeComments:
            return !d.eyepiece.comments.empty();
        case Token::BarlowName:
            return !d.barlow.name.empty();
        case Token::BarlowManufacturer:
            return !d.barlowManufacturer.empty();
        case Token::BarlowPower:
            return barlow && d.barlow.power > 0;
        case Token::BarlowComments:
            return !d.barlow.comments.empty();
        case Token::Magnification:
            return r.magnification > 0;
        case Token::Fov:
            return r.fieldOfView > 0;
        case Token::ObsAids:
            return !d.aids.empty();
        case Token::Notes:
            return !d.notes.empty();
        case Token::ImageFile:
        case Token::ImageLink:
            return !d.image.empty();
    }
    return false;
}

// Calls visit with each known token of a line, found as the filler finds them.
template <class Visit>
void ForEachToken(std::string_view line, Visit visit) {
    // Takes the same steps as FillDetailReportLine and must be changed together with it; otherwise
    // a line could be kept or dropped because of a token that the filler does not replace.
    size_t from = 0;
    while (from < line.size()) {
        const size_t open = line.find('[', from);
        if (open == std::string_view::npos) return;
        const size_t close = line.find(']', open + 1);
        if (close == std::string_view::npos) return;
        Token token{};
        if (FindToken(line.substr(open, close - open + 1), token)) {
            visit(token);
            from = close + 1;
        } else {
            // Going on just after the "[" finds a token inside an unknown one: in "[x [ra]" the
            // first try is the whole text, the second is "[ra]".
            from = open + 1;
        }
    }
}

// A line without a known token holds no value, so an optional line of fixed text alone is never
// written.
bool LineHoldsValue(std::string_view line, const DetailReportData& data) {
    bool any = false;
    ForEachToken(line, [&](Token token) { any = any || HoldsValue(token, data); });
    return any;
}

// A line of only blanks and tabs gives an empty view, which matches none of the markers.
std::string_view TrimmedLeft(std::string_view line) {
    const size_t first = line.find_first_not_of(" \t");
    return first == std::string_view::npos ? std::string_view() : line.substr(first);
}

// One template line and what its markers make of it.
struct TemplateLine {
    enum Kind { Plain, Optional, BlockBegin, BlockEnd } kind = Plain;
    // Points into the template text without copying it, so that text must outlive the lines.
    std::string_view text;  // without an optional line's marker
    // For a block's begin line it means that a line inside the block holds a value. For a plain
    // line it matters only to the blocks around it, as the line itself is written either way.
    bool valued = false;    // one of its tokens holds a value
    size_t blockEnd = 0;    // BlockBegin: the index of its end (the line count when there is none)
};

// Works in three steps: cut the text into lines and classify them, pair each block's begin with
// its end, then carry the values of the lines up to the blocks that contain them.
std::vector<TemplateLine> SplitTemplate(std::string_view text, const DetailReportData& data) {
    std::vector<TemplateLine> lines;
    size_t start = 0;
    while (start < text.size()) {
        size_t end = text.find('\n', start);
        // The next line starts after the LF, so a template that ends in LF gets no extra empty
        // line, and a last line without LF is still taken.
        const size_t next = end == std::string_view::npos ? text.size() : end + 1;
        if (end == std::string_view::npos) end = text.size();
        TemplateLine line;
        line.text = text.substr(start, end - start);
        if (!line.text.empty() && line.text.back() == '\r') line.text.remove_suffix(1);
        const std::string_view bare = TrimmedLeft(line.text);
        // Searching backwards from position 0 tests only the start of the line. The three markers
        // differ right after "<!--optional-", so the order of the tests does not matter.
        if (bare.rfind(kDetailReportOptionalLine, 0) == 0) {
            line.kind = TemplateLine::Optional;
            // Removes the indentation before the marker along with the marker.
            line.text = bare.substr(std::string_view(kDetailReportOptionalLine).size());
        } else if (bare.rfind(kDetailReportBlockBegin, 0) == 0) {
            line.kind = TemplateLine::BlockBegin;
        } else if (bare.rfind(kDetailReportBlockEnd, 0) == 0) {
            line.kind = TemplateLine::BlockEnd;
        }
        // Begin and end lines are not examined: whatever else stands on them is neither written
        // nor counted as a value.
        if (line.kind == TemplateLine::Plain || line.kind == TemplateLine::Optional)
            line.valued = LineHoldsValue(line.text, data);
        lines.push_back(line);
        start = next;
    }
    // Pair the blocks; a block holds a value when one of its lines does.
    std::vector<size_t> open;
    for (size_t i = 0; i < lines.size(); ++i) {
        if (lines[i].kind == TemplateLine::BlockBegin) {
            open.push_back(i);
        } else if (lines[i].kind == TemplateLine::BlockEnd && !open.empty()) {
            lines[open.back()].blockEnd = i;
            open.pop_back();
        }
    }
    // A block that is never closed reaches to the end of the template.
    for (size_t begin : open)
        lines[begin].blockEnd = lines.size();
    // Running backwards settles inner blocks before outer ones, so an outer scan can stop at an
    // inner begin line that already holds a value. Testing before the decrement keeps the unsigned
    // index from wrapping and also covers an empty template.
    for (size_t i = lines.size(); i-- > 0;) {
        TemplateLine& line = lines[i];
        if (line.kind != TemplateLine::BlockBegin) continue;
        for (size_t j = i + 1; j < line.blockEnd && !line.valued; ++j)
            line.valued = lines[j].valued;
    }
    return lines;
}

}  // namespace

// When the index names no observation, found stays false and the texts stay empty. Otherwise the
// references are followed one by one, and one that is negative or finds nothing leaves its part at
// the defaults without stopping the rest.
DetailReportData GatherDetailReport(const CObservingLog& log, int index) {
    DetailReportData d;
    if (!log.GetObservationAt(index, d.record)) return d;
    d.found = true;
    const ObservationRecord& r = d.record;
    d.notes = log.GetText(r.notes);
    d.observer = log.GetText(r.observer);
    d.weather = log.GetText(r.weather);
    d.aids = log.GetText(r.aids);
    d.image = log.GetText(r.image);
    if (r.site >= 0) log.GetSiteById(r.site, d.site);
    // The type names are looked up only after the instrument was found, because their keys come
    // from its record. Instruments, eyepieces and Barlows share one list of manufacturers.
    if (r.instrument >= 0 && log.GetInstrumentById(r.instrument, d.instrument)) {
        d.instrumentType = log.GetTypeName(kInstrumentTypes, d.instrument.instrumentType);
        d.instrumentManufacturer = log.GetTypeName(kManufacturers, d.instrument.manufacturer);
        d.mountType = log.GetTypeName(kMountTypes, d.instrument.mountType);
    }
    if (r.eyepiece >= 0 && log.GetEyepieceById(r.eyepiece, d.eyepiece)) {
        d.eyepieceType = log.GetTypeName(kEyepieceTypes, d.eyepiece.eyepieceType);
        d.eyepieceManufacturer = log.GetTypeName(kManufacturers, d.eyepiece.manufacturer);
    }
    if (r.barlow >= 0 && log.GetBarlowById(r.barlow, d.barlow))
        d.barlowManufacturer = log.GetTypeName(kManufacturers, d.barlow.manufacturer);
    return d;
}

// A known token without a value returns true with an empty text, so it disappears from the page;
// only an unknown name returns false, which leaves html unchanged and tells the filler to keep the
// brackets.
bool DetailReportValue(std::string_view token, const DetailReportData& data,
                       const DetailReportContext& context, std::string& html) {
    Token which{};
    if (!FindToken(token, which)) return false;
    html = Value(which, data, context);
    return true;
}

void FillDetailReportLine(std::string_view line, const DetailReportData& data,
                          const DetailReportContext& context, std::string& page) {
    // The first character of the line not yet on the page. Every pass appends up to its new
    // position, so nothing is lost or written twice: with magnitude 850, "Mag [magnitude]."
    // becomes "Mag ", then "8.50", and the tail adds ".".
    size_t from = 0;
    // The size is tested before each token, not within a value, so the page can pass the limit by
    // the length of one value and the text that follows.
    while (from < line.size() && page.size() < kMaxDetailReportPage) {
        const size_t open = line.find('[', from);
        if (open == std::string_view::npos) break;
        const size_t close = line.find(']', open + 1);
        if (close == std::string_view::npos) break;
        std::string value;
        if (DetailReportValue(line.substr(open, close - open + 1), data, context, value)) {
            page.append(line.substr(from, open - from));
            page += value;
            from = close + 1;
        } else {
            // Unknown: kept, and looked at again from the character after its "[".
            page.append(line.substr(from, open + 1 - from));
            // In "a[0] [ra]" this appends "a[" and resumes at "0] [ra]", where the known token is
            // found.
            from = open + 1;
        }
    }
    // Reached from each way out of the loop: no bracket left, no closing bracket, or the page at
    // its limit. When the line ended in a token, the position equals its length and nothing is
    // added.
    page.append(line.substr(from));
}

// The lines are views into the template text, which therefore has to stay alive until the page is
// built.
std::string BuildDetailReportPage(std::string_view text, const DetailReportData& data,
                                  const DetailReportContext& context) {
    std::string page;
    page.reserve(text.size() + 1024);
    const std::vector<TemplateLine> lines = SplitTemplate(text, data);
    for (size_t i = 0; i < lines.size(); ++i) {
        const TemplateLine& line = lines[i];
        switch (line.kind) {
            case TemplateLine::BlockBegin:
                // The loop's own increment then steps over the end line, and inner blocks are
                // skipped with the rest. For an unclosed block the index lands past the last line
                // and the loop ends. A block that holds a value is entered, and the blocks nested
                // in it decide for themselves.
                if (!line.valued) i = line.blockEnd;  // past its end line
                break;
            case TemplateLine::BlockEnd:
                break;
            case TemplateLine::Optional:
                if (line.valued) FillDetailReportLine(line.text, data, context, page);
                break;
            case TemplateLine::Plain:
                // Written even when its tokens are empty, also inside a block that is shown. No
                // line end is added, so words on neighbouring lines run together unless the
                // template has a blank or a tag between them.
                FillDetailReportLine(line.text, data, context, page);
                break;
        }
    }
    return page;
}
