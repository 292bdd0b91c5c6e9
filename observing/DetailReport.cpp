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

namespace {

// Text of the log (Windows-1252) as page text.
std::string Html(const std::string& cp1252) {
    return HtmlEscape(Cp1252ToUtf8(cp1252));
}

// An angle in arcseconds split by truncation into whole degrees, minutes and seconds. Values
// beyond any real angle (a damaged file) are held to a bound that the fields can print.
struct Dms {
    long degrees = 0, minutes = 0, seconds = 0;
};

Dms SplitArcseconds(double x) {
    Dms d;
    if (!std::isfinite(x)) return d;
    x = std::fmin(std::fabs(x), 3.6e12);
    d.degrees = static_cast<long>(x / 3600.0);
    d.minutes = static_cast<long>((x - d.degrees * 3600.0) / 60.0);
    d.seconds = static_cast<long>(x - d.degrees * 3600.0 - d.minutes * 60.0);
    return d;
}

std::string Angle(const char* degreesFormat, double arcseconds, char positive, char negative) {
    const Dms d = SplitArcseconds(arcseconds);
    const std::string format = std::string(degreesFormat) + "\u00b0%02ld' %02ld\" %c";
    return HtmlEscape(
        StrFormat(format.c_str(), d.degrees, d.minutes, d.seconds, arcseconds >= 0 ? positive : negative));
}

std::string Lower(std::string_view text) {
    std::string lower(text);
    for (char& c : lower)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    return lower;
}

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

struct TokenName {
    const char* name;
    Token token;
};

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

bool FindToken(std::string_view text, Token& token) {
    if (text.size() > 24) return false;  // longer than any name
    const std::string lower = Lower(text);
    for (const TokenName& t : kTokens)
        if (lower == t.name) {
            token = t.token;
            return true;
        }
    return false;
}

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

std::string Value(Token token, const DetailReportData& d, const DetailReportContext& context) {
    if (token == Token::StyleSheet) return HtmlEscape(context.styleSheetUrl);
    if (!d.found) return std::string();
    const ObservationRecord& r = d.record;
    switch (token) {
        case Token::StyleSheet:
            break;
        case Token::ObjectName:
            return Html(std::string(r.name, strnlen(r.name, sizeof r.name)));
        case Token::ObjectType:
            return HtmlEscape(ObjectTypeName(r.type));
        case Token::Magnitude:
            return StrFormat("%.2lf", r.magnitude / 100.0);
        case Token::Ra: {
            const long total = r.ra;
            return StrFormat("%02ldh %02ldm %02lds", total / 3600, (total % 3600) / 60, total % 60);
        }
        case Token::Dec:
            return Angle("%02ld", static_cast<double>(r.dec), 'N', 'S');
        case Token::Altitude:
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
            return Angle("%02ld", d.site.latitude * 3600.0, 'N', 'S');
        case Token::SiteLong:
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
            return HtmlEscape(StrFormat("%1d\u00b0%1d'", r.fieldOfView / 60, r.fieldOfView % 60));
        case Token::ObsAids:
            return Html(d.aids);
        case Token::Notes: {
            // Escaped first, so the paragraph marks are the only markup.
            const std::string escaped = Html(d.notes);
            std::string html;
            html.reserve(escaped.size());
            for (size_t i = 0; i < escaped.size(); ++i) {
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
            return d.image.empty() ? std::string() : "<img src=\"" + ImageSource(d.image) + "\">";
    }
    return std::string();
}

}  // namespace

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

bool DetailReportValue(std::string_view token, const DetailReportData& data,
                       const DetailReportContext& context, std::string& html) {
    Token which{};
    if (!FindToken(token, which)) return false;
    html = Value(which, data, context);
    return true;
}

void FillDetailReportLine(std::string_view line, const DetailReportData& data,
                          const DetailReportContext& context, std::string& page) {
    size_t from = 0;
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
            from = open + 1;
        }
    }
    page.append(line.substr(from));
}

std::string BuildDetailReportPage(std::string_view text, const DetailReportData& data,
                                  const DetailReportContext& context) {
    std::string page;
    page.reserve(text.size() + 1024);
    size_t start = 0;
    while (start < text.size()) {
        size_t end = text.find('\n', start);
        const size_t next = end == std::string_view::npos ? text.size() : end + 1;
        if (end == std::string_view::npos) end = text.size();
        std::string_view line = text.substr(start, end - start);
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
        FillDetailReportLine(line, data, context, page);
        start = next;
    }
    return page;
}
