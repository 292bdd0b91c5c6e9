// The detailed observation report: one observation of the log poured into an HTML template whose
// bracketed tokens ("[object_name]", "[site_lat]", ...) name the values.
//
// Filling a line: find the first "[", then the next "]" after it (none: the rest of the line is
// left as it is); the text from "[" to "]" is the token, compared without regard to case. A known
// token is replaced by its value and scanning goes on after the value, so a value is never
// scanned for tokens itself (a note holding "[notes]" shows as written). An unknown token stays
// as it is and scanning goes on one character after its "[".
//
// Every value is HTML-escaped (texts of the log are Windows-1252 and become UTF-8); in the notes,
// line feeds then become "<P>". The page is the template's lines, filled, without line ends.
//
// Fields an observation does not have are left out through two comments, which a browser ignores
// in a template without them:
//   a line that begins with "<!--optional-->" is written (without the comment) only when one of its
//   tokens holds a value;
//   the lines between a line "<!--optional-begin-->" and a line "<!--optional-end-->" (blocks
//   nest) are written only when one token among them holds a value.
// A token holds a value unless it would show a text that is empty or a number the observation does
// not have: magnitude 9999, the place 0h 0m 0s / 0 degrees / altitude and azimuth 0 of an
// observation logged without an object, a duration, magnification or field of 0, no seeing, an
// object type 0 or 9999, the numbers of a site or of equipment that is not in the log, and sizes,
// fields and powers of 0. The style sheet, the Julian date and the time always hold one.
#pragma once

#include "ObservingLog.h"

#include <array>
#include <string>
#include <string_view>

// An observation with everything its report names: the record, its texts and the site and
// equipment it refers to. A ref of -1, or to a record that no longer exists, gives empty names
// and zero numbers (a focal ratio of 1).
struct DetailReportData {
    bool found = false;  // false: the index named no observation, and every value is empty
    ObservationRecord record;
    std::string notes, observer, weather, aids, image;  // Windows-1252
    SiteInfo site;
    InstrumentInfo instrument;
    std::string instrumentType, instrumentManufacturer, mountType;
    EyepieceInfo eyepiece;
    std::string eyepieceType, eyepieceManufacturer;
    BarlowInfo barlow;
    std::string barlowManufacturer;
};

DetailReportData GatherDetailReport(const CObservingLog& log, int index);

// What the page takes from the program rather than the log.
struct DetailReportContext {
    std::string styleSheetUrl;  // the "file:" address of the style sheet of the colour scheme
    // The user's abbreviated month names (UTF-8), January first.
    std::array<std::string, 12> monthNames = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                              "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
};

// The value of a token (brackets included, any case) as HTML; false for an unknown token.
bool DetailReportValue(std::string_view token, const DetailReportData& data,
                       const DetailReportContext& context, std::string& html);

// Appends one template line, its tokens replaced, to page.
void FillDetailReportLine(std::string_view line, const DetailReportData& data,
                          const DetailReportContext& context, std::string& page);

inline constexpr char kDetailReportOptionalLine[] = "<!--optional-->";
inline constexpr char kDetailReportBlockBegin[] = "<!--optional-begin-->";
inline constexpr char kDetailReportBlockEnd[] = "<!--optional-end-->";

// A page can grow by a long note per token; past this size the rest of the template is written
// without its tokens replaced.
inline constexpr size_t kMaxDetailReportPage = 32u << 20;

// The page of a whole template (UTF-8; lines end in LF or CR LF).
std::string BuildDetailReportPage(std::string_view templateText, const DetailReportData& data,
                                  const DetailReportContext& context);
