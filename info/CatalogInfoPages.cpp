/*
 * Builds the HTML information pages for objects of user catalogues and quick catalogues. Both page
 * writers copy their record into CommonValues, and CommonSections writes the shared part: basic
 * data, the position for the date, and the atlas charts. Each then adds the catalogue position and
 * its own remaining data, and ends with the notes section. User catalogue fields are cut as text
 * from the record's line by the column ranges in DataCatalogEntry, while quick catalogue positions
 * are numbers that are converted here. Sections are written straight to the page, so call order is
 * page order.
 */
#include "CatalogInfoPages.h"

#include "AtlasReferences.h"
#include "DataCatalogFile.h"
#include "Format.h"
#include "HtmlPage.h"
#include "HtmlText.h"
#include "ObjectTypes.h"

#include <cstdlib>

namespace {

// Markers stored in place of a value. They have to be tested before the division by 100, or 9999
// would be printed as magnitude 100.0.
constexpr int16_t kNone = 9999, kNotApplicable = 7990;

std::string TypeText(int type) {
    return type >= 0 && type <= 12 ? DeepSkyTypeText(type) : ObjectTypeName(type);
}

// The rows both pages share, as far as the atlas section.
struct CommonValues {
    int type;
    int16_t magnitude, surfaceBrightness, positionAngle, constellation;
    double major, minor;
    double altitude, azimuth, raApparent, decApparent;
    // A rise of -100 or less means that the object does not cross the horizon.
    double rise, transit, set;
    std::string dateText;
    // Supplied by each page and applied to julianDate, so it must be a format for one double.
    const char* jdFormat;
    double julianDate;
};

// The user and quick catalogues' records name these fields alike.
template <class Record>
CommonValues CommonValuesOf(const Record& info, int type, const char* jdFormat) {
    // The casts allow a record to hold its sizes in another numeric type, as braces refuse an
    // implicit narrowing conversion.
    return {type,
            info.Magnitude,
            info.SurfaceBrightness,
            info.PositionAngle,
            info.Constellation,
            static_cast<double>(info.MajorSize),
            static_cast<double>(info.MinorSize),
            info.Altitude,
            info.Azimuth,
            info.RAApparent,
            info.DecApparent,
            info.Rise,
            info.Transit,
            info.Set,
            RecordText(info.DateTimeText),
            jdFormat,
            info.JulianDate};
}

void CommonSections(CHtmlPage& page, const CommonValues& v, const InfoPageInputs& in) {
    CInfoSection basic(page, "Basic information");
    // Type 0 stands for no type here, and DataCatalogRecordType returns it for a record too short
    // to decode.
    if (v.type != 0) basic.Row("Object type", TypeText(v.type));
    if (v.magnitude != kNone && v.magnitude != kNotApplicable)
        basic.Row("Magnitude", StrFormat("%.1lf", v.magnitude / 100.0));
    if (v.surfaceBrightness != kNone)
        basic.Row("Surface brightness",
                  StrFormat("%.1lf magnitudes per square arcminute", v.surfaceBrightness / 100.0));
    // A position angle only makes sense with a size, so it depends on one being present; a
    // negative angle counts as absent.
    if (v.major != 0) {
        basic.Row("Size", FormatObjectSize(v.major, v.minor));
        if (v.positionAngle >= 0) basic.Row("Position angle", StrFormat("%1d\u00b0", v.positionAngle));
    }
    basic.End();

    BeginInfoSection(page, "Position");
    page.InfoRow("Date", v.dateText);
    page.InfoRow("JD", StrFormat(v.jdFormat, v.julianDate));
    {
        // Rounded to the tenth of a second shown, then split.
        Sexagesimal ra = SplitSexagesimal(v.raApparent * kRadToHours, 1, SexagesimalRule::RoundThenSplit);
        // Rounding can carry up to a full day: 23h 59m 59.96s becomes 24h 00m 00.0s and has to
        // read 00h.
        if (ra.Whole >= 24) ra.Whole -= 24;
        page.InfoRow("Apparent right ascension",
                     StrFormat("%02dh %02dm %04.1fs", ra.Whole, ra.Minutes, ra.Seconds));
        const Sexagesimal dec =
            SplitSexagesimal(v.decApparent * kRadToDeg, 0, SexagesimalRule::RoundThenSplit);
        page.InfoRow("Apparent declination", StrFormat("%c%1d\u00b0%1d' %02.0f\"", dec.Negative ? '-' : '+',
                                                       dec.Whole, dec.Minutes, dec.Seconds));
    }
    page.InfoRow("Constellation", ConstellationText(v.constellation));
    page.InfoRow("Altitude", FormatSignedDms(v.altitude * kRadToDeg, 0));
    page.InfoRow("Azimuth", FormatAzimuth(v.azimuth * kRadToDeg));
    page.InfoRow("Hour angle", FormatHourAngle(in.LastHours, v.raApparent));
    if (v.rise > -100) {
        WriteRiseTransitSetRows(page, v.rise, v.transit, v.set, SexagesimalRule::RoundThenSplit);
    } else {
        page.InfoRow("Transit", FormatLocalTime(v.transit, SexagesimalRule::RoundThenSplit, 0));
        // An object that never crosses the horizon stays on one side of it all day, so its
        // altitude at this one moment is enough to tell the two cases apart.
        page.InfoRow("Remark", v.altitude >= 0 ? "The object is circumpolar: it never rises or sets."
                                               : "The object cannot be seen from this place.");
    }
    page.EndInfoTable();

    page.Heading(2, "Chart numbers in printed atlases");
    // The place is apparent, for the equinox of date, so the Julian date goes along as the equinox
    // and the atlas lookup precesses to J2000.0 from there.
    WriteAtlasReferences(v.raApparent * kRadToDeg, v.decApparent * kRadToDeg, v.julianDate, page);
}

}  // namespace

// The text starts after the fixed header and ends at the first CR, LF or NUL, or at the end of the
// record. A record no longer than the header gives an empty line.
std::string DataCatalogRecordLine(const DataCatalogObjectInfo& info) {
    std::string line;
    for (size_t i = kDataCatalogRecordHeaderSize; i < info.Record.size(); ++i) {
        const char c = static_cast<char>(info.Record[i]);
        if (c == '\r' || c == '\n' || c == '\0') break;
        line += c;
    }
    return line;
}

int DataCatalogRecordType(const DataCatalogObjectInfo& info) {
    // Decoding needs a complete header, so the size is tested first.
    if (info.Record.size() < kDataCatalogRecordHeaderSize) return 0;
    return DecodeDataCatalogRecord(info.Record).ObjectType;
}

// Columns count from 0 at the start of the text line, and both ends are included. An unknown field
// index, a reversed range or a field beyond the line gives an empty text.
std::string DataCatalogFieldText(const DataCatalogEntry& catalog, const std::string& line, int field) {
    if (field < 0 || field >= static_cast<int>(catalog.Fields.size())) return {};
    const DataCatalogField& f = catalog.Fields[static_cast<size_t>(field)];
    if (f.FirstColumn < 0 || f.LastColumn < f.FirstColumn) return {};
    const size_t first = static_cast<size_t>(f.FirstColumn);
    // This also rejects an empty line, for which size() - 1 below would wrap around to a huge
    // number.
    if (first >= line.size()) return {};
    // A short line cuts the field off: columns 5 to 9 of an 8-character line yield columns 5 to 7.
    const size_t last = std::min(static_cast<size_t>(f.LastColumn), line.size() - 1);
    return line.substr(first, last - first + 1);
}

void WriteDataCatalogInfoPage(CHtmlPage& page, const DataCatalogObjectInfo& info,
                              const DataCatalogEntry& catalog, const InfoPageInputs& in) {
    WriteInfoHeading(page, in.Name);
    WritePictureLink(page, in, false);
    // Html takes markup as it stands, so the catalogue's name is escaped before it goes between
    // the tags.
    page.Html("<i>" + HtmlEscape(RecordText(catalog.Name)) + "</i>\n");
    CommonSections(page, CommonValuesOf(info, DataCatalogRecordType(info), "%.5lf"), in);

    const std::string line = DataCatalogRecordLine(info);
    // Layout entries are indexes into catalog.Fields; one outside the list reads as an empty text
    // through DataCatalogFieldText.
    auto field = [&](int index) { return RecordText(DataCatalogFieldText(catalog, line, index)); };
    const auto& ra = catalog.RALayout;    // form, hours (degrees), minutes, seconds
    const auto& dec = catalog.DecLayout;  // form, sign, degrees, minutes, seconds
    page.Heading(2, "Object position (epoch " + RecordText(catalog.Epoch) + ")");
    page.BeginInfoTable();
    std::string raText, decText;
    // Element 0 selects how many parts the catalogue stores, and the parts are shown as written in
    // the record, without conversion. An unknown form leaves the text empty, but the row is still
    // written.
    switch (ra[0]) {
        case 0:
            raText = field(ra[1]) + "h " + field(ra[2]) + "m " + field(ra[3]) + "s";
            break;
        case 1:
            raText = field(ra[1]) + "h " + field(ra[2]) + "m";
            break;
        case 2:
            raText = field(ra[1]) + "h";
            break;
        case 3:
            raText = field(ra[1]) + "\u00b0";
            break;
        default:
            break;
    }
    switch (dec[0]) {
        case 0:
            decText = field(dec[1]) + field(dec[2]) + "\u00b0 " + field(dec[3]) + "' " + field(dec[4]) + "\"";
            break;
        case 1:
            decText = field(dec[1]) + field(dec[2]) + "\u00b0 " + field(dec[3]) + "'";
            break;
        case 2:
            decText = field(dec[2]) + "\u00b0";
            break;
        default:
            break;
    }
    page.InfoRow("RA", raText);
    page.InfoRow("Dec", decText);
    page.EndInfoTable();

    // Every other field, in field order; the seven position fields stay out whatever the forms.
    BeginInfoSection(page, "Other data of the object");
    for (int i = 0; i < static_cast<int>(catalog.Fields.size()); ++i) {
        if (i == ra[1] || i == ra[2] || i == ra[3] || i == dec[1] || i == dec[2] || i == dec[3] ||
            i == dec[4])
            continue;
        const DataCatalogField& f = catalog.Fields[static_cast<size_t>(i)];
        page.InfoRow(RecordText(f.Name), field(i) + RecordText(f.Units));
    }
    page.EndInfoTable();
    WriteNotesSection(page, in.NoteText);
}

void WriteQuickCatalogInfoPage(CHtmlPage& page, const QuickCatalogObjectInfo& info,
                               const InfoPageInputs& in) {
    WriteInfoHeading(page, in.Name);
    WritePictureLink(page, in, false);
    CommonSections(page, CommonValuesOf(info, info.Type, "%.5f"), in);

    page.Heading(2, "Object position (epoch " + RecordText(info.Epoch) + ")");
    page.BeginInfoTable();
    {
        // Hundredths of an arcsecond; shown to a tenth of a second of time and a whole arcsecond,
        // rounded first.
        Sexagesimal ra =
            SplitSexagesimal(info.RA / 100.0 / 15.0 / 3600.0, 1, SexagesimalRule::RoundThenSplit);
        if (ra.Whole >= 24) ra.Whole -= 24;
        page.InfoRow("RA", StrFormat("%02dh %02dm %04.1fs", ra.Whole, ra.Minutes, ra.Seconds));
        const Sexagesimal dec =
            SplitSexagesimal(info.Dec / 100.0 / 3600.0, 0, SexagesimalRule::RoundThenSplit);
        // The sign comes from the stored number, so -20, a fifth of an arcsecond south, still
        // shows a minus beside its rounded zeros.
        page.InfoRow("Dec", StrFormat("%c%1d\u00b0%1d' %02.0f\"", info.Dec < 0 ? '-' : '+', dec.Whole,
                                      dec.Minutes, dec.Seconds));
    }
    page.EndInfoTable();
    // These comments belong to the catalogue record and are separate from the note text written
    // last; without any, the heading is left out too.
    if (!info.Notes.empty()) {
        page.Heading(2, "Comments");
        page.Html(HtmlEscape(RecordText(info.Notes)) + "\n");
    }
    WriteNotesSection(page, in.NoteText);
}
