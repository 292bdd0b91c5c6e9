/*
 * Loads an observing log, turns it into one CSV text in memory and replaces the output file with
 * that text. ExportLogToCsv drives the run: once the log has loaded, FormatLogCsv starts from the
 * header and AppendRecord adds one line per observation, then the finished text goes to the atomic
 * save in one piece. A record names its site, equipment and longer texts by reference, so the log
 * must stay loaded while the lines are built. Text fields go through AppendText, which converts
 * and quotes them; numbers and the date are written bare.
 */
#include "LogCsvExport.h"

#include "AtomicSave.h"
#include "BinaryWriter.h"
#include "Codec.h"
#include "DatabaseReasons.h"
#include "Format.h"
#include "MessageBox.h"
#include "ObjectTypes.h"
#include "ObserverDoc.h"
#include "ObservingLog.h"
#include "SaveReports.h"

#include <cstring>

namespace {

// The names stand in the order in which AppendRecord writes the values; nothing checks the two
// against each other, so a column must be added or moved in both.
constexpr const char* kHeader =
    "\"Object\",\"ObjectType\",\"Magnitude\",\"RA\",\"Dec\",\"Alt\",\"Az\",\"Observer\",\"Date\","
    "\"Duration\",\"SiteName\",\"SiteLat\",\"SiteLong\",\"SiteHeight\",\"Weather\",\"Seeing\",\"InsName\","
    "\"InsAperture\",\"InsFocalRatio\",\"EyepieceName\",\"EyepieceFL\",\"EyepieceFOV\",\"EyepieceBarrel\","
    "\"BarlowName\",\"BarlowPower\",\"Magnification\",\"FOV\",\"Aids\",\"Notes\",\"Image\"\r\n";

// A quoted text field from Windows-1252 bytes.
void AppendText(std::string& line, const std::string& cp1252) {
    // Conversion comes first because QuoteCsvField expects UTF-8.
    std::string text = Cp1252ToUtf8(cp1252);
    QuoteCsvField(text);
    line += '"';
    line += text;
    line += '"';
}

void AppendDate(std::string& line, double julianDate, const CsvMonthNames& months) {
    int second = 0, minute = 0, hour = 0, day = 0, month = 0, year = 0;
    CObserverDoc::CalendarDate(julianDate, second, minute, hour, day, month, year);
    // January is at index 0, so month 3 reads months[2]; a month outside 1 to 12 gives an empty
    // name instead of an index outside the array. 5 March 2021, 21:07 comes out as "05 Mar 2021
    // 21:07".
    const char* name = (month >= 1 && month <= 12) ? months[static_cast<size_t>(month - 1)].c_str() : "";
    line += StrFormat("%02d %s %1d %02d:%02d", day, name, year, hour, minute);
}

void AppendRecord(std::string& out, const CObservingLog& log, const ObservationRecord& r,
                  const CsvMonthNames& months) {
    std::string& line = out;
    // The name sits in a fixed-size array that may be full to its last byte, so the length is
    // bounded by the array and does not rely on a terminator.
    AppendText(line, std::string(r.name, strnlen(r.name, sizeof r.name)));
    line += ',';
    AppendText(line, CsvObjectTypeName(r.type));
    // The formats of the numbers carry the commas on both sides of them; only two neighbouring
    // text fields need a comma added by hand.
    line += StrFormat(",%1d,%1d,%1d,%1d,%1d,", r.magnitude, r.ra, r.dec, r.altitude, r.azimuth);
    AppendText(line, log.GetText(r.observer));
    line += ',';
    AppendDate(line, r.julianDate, months);
    line += StrFormat(",%1d,", r.duration);

    // Each lookup leaves the not-found values (empty name, zeros, focal ratio 1) when the record
    // names nothing or its table lacks the id.
    SiteInfo site;
    log.GetSiteById(r.site, site);
    AppendText(line, site.name);
    line += StrFormat(",%.8lf,%.8lf,%.3f,", site.latitude, site.longitude, static_cast<double>(site.height));
    AppendText(line, log.GetText(r.weather));
    line += StrFormat(",%1d,", r.seeing);
    InstrumentInfo instrument;
    log.GetInstrumentById(r.instrument, instrument);
    AppendText(line, instrument.name);
    line += StrFormat(",%.1f,%.3f,", static_cast<double>(instrument.aperture),
                      static_cast<double>(instrument.focalRatio));
    EyepieceInfo eyepiece;
    log.GetEyepieceById(r.eyepiece, eyepiece);
    AppendText(line, eyepiece.name);
    line += StrFormat(",%.1f,%.1f,%.3f,", static_cast<double>(eyepiece.focalLength),
                      static_cast<double>(eyepiece.apparentField), static_cast<double>(eyepiece.barrel));
    BarlowInfo barlow;
    log.GetBarlowById(r.barlow, barlow);
    AppendText(line, barlow.name);
    line += StrFormat(",%.1f,%.1f,%1d,", static_cast<double>(barlow.power),
                      static_cast<double>(r.magnification), r.fieldOfView);
    AppendText(line, log.GetText(r.aids));
    line += ',';
    AppendText(line, log.GetText(r.notes));
    line += ',';
    AppendText(line, log.GetText(r.image));
    line += "\r\n";
}

}  // namespace

const CsvMonthNames& EnglishMonthNames() {
    // Built on the first call and kept until the program ends, so callers may hold on to the
    // reference.
    static const CsvMonthNames names{"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                     "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
    return names;
}

void QuoteCsvField(std::string& text) {
    // The text is UTF-8 here: no byte of a multi-byte character is ever a quote, CR or LF.
    std::string quoted;
    quoted.reserve(text.size() + 8);
    // A line break stored as CR LF becomes two blanks, since each byte is replaced by itself: a"b,
    // CR, LF, c gives a""b, two blanks, c.
    for (char c : text) {
        if (c == '"')
            quoted += "\"\"";
        else if (c == '\n' || c == '\r')
            quoted += ' ';
        else
            quoted += c;
    }
    text.swap(quoted);
}

const char* CsvObjectTypeName(int code) {
    return ObjectTypeName(code);
}

std::string FormatLogCsv(const CObservingLog& log, const CsvMonthNames& months) {
    std::string out = kHeader;
    const auto& records = log.GetObservations().records;
    // 256 bytes a record is only an estimate that saves repeated copying as the text grows; longer
    // records still fit.
    out.reserve(out.size() + records.size() * 256);
    for (const ObservationRecord& record : records)
        AppendRecord(out, log, record, months);
    return out;
}

bool ExportLogToCsv(CObservingLog& log, const std::string& logPath, const std::string& outputPath,
                    const CsvMonthNames& months) {
    log.SetPath(logPath);
    if (!log.Load()) {
        ShowMessage("Unable to load the observing log database.\n" +
                        WhyDatabaseDidNotLoad(logPath, "an observing log database"),
                    MsgIcon::Error);
        return false;
    }
    // The program's message, and the system's reason on a line of its own: a folder that takes no
    // new file and a full disk are told apart. Where the file is there already, what could not be
    // made is the new file in its folder, and the message names that folder.
    FileSaveError saved;
    // With an empty path the save is not tried at all, so there is no reason to add and the
    // message below is shown without one.
    if (outputPath.empty() || !SaveFileAtomically(outputPath, FormatLogCsv(log, months), &saved)) {
        const std::string text = StrFormat("Unable to create output file\n\"%s\".", outputPath.c_str());
        ShowMessage(outputPath.empty() ? text : SaveFailureText(text, outputPath, saved), MsgIcon::Error);
        return false;
    }
    ReportUnconfirmedSave("CSV file", outputPath, saved);
    ShowMessage(StrFormat("Written %1d observation records to the file\n\"%s\".", log.GetObservationCount(),
                          outputPath.c_str()),
                MsgIcon::Information);
    return true;
}
