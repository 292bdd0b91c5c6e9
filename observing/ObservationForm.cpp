/*
 * Converts between the log's records and search criteria and the plain values the dialogs edit. A
 * new observation goes from NewObservationForm through the dialog to StoreNewObservation, an
 * edited one from ObservationFormOfRecord to StoreEditedObservation. Both store functions build
 * the record with RecordOfForm and then fill in its text ids from the string pool. Angles,
 * magnitude and field are scaled to integers there, so a changed scale must change in both
 * directions. The log's editor defaults are shared state: storing a new observation or a search
 * writes them, and new forms read them.
 */
#include "ObservationForm.h"

#include "ObserverDoc.h"
#include "Utility.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <limits>

// Both arrays run in the same order, and the form's seeingIndex counts along them while records
// hold that index plus 1. Reordering them would change what stored observations say.
const std::array<const char*, 5> kSeeingNumerals = {"I", "II", "III", "IV", "V"};
const std::array<const char*, 5> kSeeingDescriptions = {"Perfect conditions", "Slight undulations",
                                                        "Moderate; large tremors",
                                                        "Poor; constant undulations", "Very bad"};

// An index outside the scale, such as -1 for none chosen, gives an empty text.
std::string SeeingChoiceText(int index) {
    if (index < 0 || index >= static_cast<int>(kSeeingNumerals.size())) return std::string();
    return std::string(kSeeingNumerals[static_cast<size_t>(index)]) + ": " +
           kSeeingDescriptions[static_cast<size_t>(index)];
}

namespace {

// A full turn of 2 pi radians gives 86400 seconds of time, the same as kSecondsPerDay.
constexpr double kSecondsOfTimePerRadian = 3.819718634205488 * 3600.0;  // 12/pi hours
constexpr double kArcsecondsPerRadian = 206264.80624709636;
constexpr double kTenthsOfDegreePerRadian = 572.9577951308232;
constexpr int kSecondsPerDay = 86400;

// Values outside 16 bits stop at the nearest limit instead of wrapping: 40000 becomes 32767, not a
// negative number.
int16_t ToInt16(long value) {
    return static_cast<int16_t>(
        std::clamp<long>(value, std::numeric_limits<int16_t>::min(), std::numeric_limits<int16_t>::max()));
}

// Serves time and arc alike, since both divide by 60 twice: 3725 gives 1, 2, 5. The total must not
// be negative, because / and % would put the sign on every part; callers remove it first.
void SplitSeconds(int64_t total, int& large, int& middle, int& small) {
    large = static_cast<int>(total / 3600);
    middle = static_cast<int>((total % 3600) / 60);
    small = static_cast<int>(total % 60);
}

bool YearInRange(int year) {
    return year >= 101 && year <= 9998;
}

// The record a new observation starts with from one of the log's lists: the one chosen last
// while it is still in the list, else the list's only record (there is nothing else to choose),
// else none (-1).
template <class Info, class ById, class At>
int32_t ChosenOrOnlyRecord(int32_t remembered, int count, ById byId, At at) {
    // The remembered id is looked up again because its record may have been deleted since. With
    // two records left and the remembered one gone, the answer is -1, so the user has to choose.
    Info info;
    if (remembered >= 0 && byId(remembered, info)) return remembered;
    if (count == 1 && at(0, info)) return info.id;
    return -1;
}

}  // namespace

void SplitRightAscension(double raRadians, int& hours, int& minutes, int& seconds) {
    // Rounding comes before the split so that it carries: 59.7 seconds become the next full
    // minute, never 60 seconds. An angle that is not finite counts as 0.
    int total = std::isfinite(raRadians) ? NearestInt(raRadians * kSecondsOfTimePerRadian) : 0;
    // Rounding may reach 24h (and a caller's angle may lie outside one turn): one day is 0h.
    total %= kSecondsPerDay;
    // The remainder keeps the sign of the total, so -3600 is still -3600 here and becomes 82800,
    // which is 23h.
    if (total < 0) total += kSecondsPerDay;
    SplitSeconds(total, hours, minutes, seconds);
}

void SplitDeclination(double decRadians, int& south, int& degrees, int& minutes, int& seconds) {
    if (!std::isfinite(decRadians)) decRadians = 0;
    // The hemisphere is kept apart from the degrees because 0 degrees cannot carry a sign: half a
    // degree south is 0 deg 30' with south 1.
    south = decRadians < 0 ? 1 : 0;
    const int total = NearestInt(std::fabs(decRadians) * kArcsecondsPerRadian);
    SplitSeconds(total, degrees, minutes, seconds);
}

double TenthsOfDegree(double radians) {
    if (!std::isfinite(radians)) return 0;
    return NearestInt(radians * kTenthsOfDegreePerRadian) / 10.0;
}

double FormJulianDate(const LogDateTime& time) {
    // The time of day travels as a fraction of the day: 18:30 is 18.5 / 24, so day 5 is passed as
    // 5.770833.
    return CObserverDoc::JulianDate(time.year, time.month,
                                    time.day + (time.hour + time.minute / 60.0) / 24.0);
}

LogDateTime FormTimeOfJulianDate(double julianDate) {
    LogDateTime t;
    int second = 0;
    CObserverDoc::CalendarDate(julianDate, second, t.minute, t.hour, t.day, t.month, t.year);
    t.second = 0;
    return t;
}

// Every test that answers false comes before the first write to the form. A Barlow record is
// required like the other two, so an id of -1 for it gives no magnification. Example: aperture
// 200, focal ratio 6, eyepiece 25 and power 1 give 200 x 6 / 25 = 48.
bool EquipmentMagnification(const CObservingLog& log, int32_t instrument, int32_t eyepiece, int32_t barlow,
                            ObservationForm& form) {
    InstrumentInfo scope;
    EyepieceInfo ocular;
    BarlowInfo lens;
    if (instrument < 0 || eyepiece < 0 || barlow < 0) return false;
    if (!log.GetInstrumentById(instrument, scope) || !log.GetEyepieceById(eyepiece, ocular) ||
        !log.GetBarlowById(barlow, lens))
        return false;
    // Written as a negated comparison so that a focal length that is not a number is refused too.
    if (!(ocular.focalLength > 0)) return false;
    const double magnification =
        static_cast<double>(scope.aperture) * scope.focalRatio / ocular.focalLength * lens.power;
    // The form gets the rounded magnification, while the field below is divided by the unrounded
    // one, so rounding does not shift its minutes.
    if (!std::isfinite(magnification)) return false;
    form.magnification = NearestInt(magnification);
    if (magnification > 0) {
        const double field = ocular.apparentField / magnification;
        // The upper bound keeps the minutes within an int: below 1.0e6 degrees there are fewer
        // than 60 million of them. A field outside these bounds leaves the form's two field values
        // as they were.
        if (std::isfinite(field) && field >= 0 && field < 1.0e6) {
            // Whole degrees and the whole minutes of the rest, both truncated: 59.9' is 0 deg 59'.
            // The minutes are taken from the whole field at once, since splitting the degrees off
            // first loses a minute in binary arithmetic (52 deg at 48x: (1.08333 - 1) x 60 is
            // 4.99999...). The five equipment values are floats, each within half a float epsilon
            // of what was typed, so a field that the typed values make a whole number of minutes
            // may still come out a hair under it (f/6.3 with 16.65 mm and 70 deg at 1.5x: 74' as
            // 73.999996'); a field within that rounding of the next minute is that minute.
            constexpr double kEquipmentRounding = 5 * std::numeric_limits<float>::epsilon() / 2;
            // The factor adds about 3 parts in 10 million: 73.999996' becomes 74.00002' and
            // truncates to 74, shown as 1 deg 14', while 59.9' still truncates to 59.
            const int minutes = static_cast<int>(field * 60.0 * (1.0 + kEquipmentRounding));
            form.fovDegrees = minutes / 60;
            form.fovMinutes = minutes % 60;
        }
    }
    return true;
}

ObservationForm NewObservationForm(const CObservingLog& log, const std::string& name, int type,
                                   CObserverDoc& observer, double ra, double dec, double altitude,
                                   double azimuth, int magnitude) {
    ObservationForm form;
    form.name = name;
    form.type = type == 0 ? 9999 : type;

    const bool localTime = log.GetSearchCriteria().timeOption == 1;
    LogDateTime& t = form.time;
    // Reads either clock in the same time option. Because t refers to form.time, a second call
    // overwrites the whole date and time of the first.
    const auto take = [&t, localTime](CObserverDoc& clock) {
        int second = 0;
        if (localTime)
            clock.GetLocalTime(second, t.minute, t.hour, t.day, t.month, t.year);
        else
            clock.GetUTC(second, t.minute, t.hour, t.day, t.month, t.year);
        t.second = 0;
    };
    take(observer);
    if (!YearInRange(t.year)) {
        // The chart's clock is beyond what the editor can show: the computer's clock instead, at
        // the chart's place (its zone and daylight saving), in the time the editor is set to give.
        CObserverDoc now = observer;
        // The clock is set on a copy, so the chart keeps its own time.
        now.TimeIsNow();
        take(now);
    }

    SplitRightAscension(ra, form.raHours, form.raMinutes, form.raSeconds);
    SplitDeclination(dec, form.decSouth, form.decDegrees, form.decMinutes, form.decSeconds);
    form.altitude = TenthsOfDegree(altitude);
    form.azimuth = TenthsOfDegree(azimuth);
    form.magnitude = magnitude / 100.0;

    const LogEditorDefaults& remembered = log.GetEditorDefaults();
    form.duration = remembered.duration;
    // An id that is no longer in its list is not offered; the same rule serves the instrument,
    // eyepiece and Barlow lens below.
    form.site = ChosenOrOnlyRecord<SiteInfo>(
        remembered.site, log.GetSiteCount(),
        [&log](int32_t id, SiteInfo& r) { return log.GetSiteById(id, r); },
        [&log](int i, SiteInfo& r) { return log.GetSiteInfoAt(i, r); });
    // The remembered seeing is one above the index: 1 is index 0, grade I, and 0 becomes -1, none
    // chosen.
    form.seeingIndex = remembered.seeing - 1;
    form.weather = remembered.weather;
    form.instrument = ChosenOrOnlyRecord<InstrumentInfo>(
        remembered.instrument, log.GetInstrumentCount(),
        [&log](int32_t id, InstrumentInfo& r) { return log.GetInstrumentById(id, r); },
        [&log](int i, InstrumentInfo& r) { return log.GetInstrumentInfoAt(i, r); });
    form.eyepiece = ChosenOrOnlyRecord<EyepieceInfo>(
        remembered.eyepiece, log.GetEyepieceCount(),
        [&log](int32_t id, EyepieceInfo& r) { return log.GetEyepieceById(id, r); },
        [&log](int i, EyepieceInfo& r) { return log.GetEyepieceInfoAt(i, r); });
    form.barlow = ChosenOrOnlyRecord<BarlowInfo>(
        remembered.barlow, log.GetBarlowCount(),
        [&log](int32_t id, BarlowInfo& r) { return log.GetBarlowById(id, r); },
        [&log](int i, BarlowInfo& r) { return log.GetBarlowInfoAt(i, r); });
    form.aids = remembered.aids;
    form.observer = remembered.observer;
    // The answer is not needed: with incomplete equipment the magnification and field stay at the
    // 0 of a fresh form. The call must follow the four choices above, which it reads.
    EquipmentMagnification(log, form.instrument, form.eyepiece, form.barlow, form);
    return form;
}

bool ObservationFormOfRecord(const CObservingLog& log, int index, ObservationForm& form) {
    ObservationRecord r;
    if (!log.GetObservationAt(index, r)) return false;
    // The form is reset only once the record is found, so a bad index leaves the caller's form
    // alone. The reset also clears previousEnabled and nextEnabled, which is why EditObservation
    // sets them after this call.
    form = ObservationForm();
    // The length is bounded by the array, so a name that fills it without a terminating zero is
    // not read past its end.
    form.name = std::string(r.name, strnlen(r.name, sizeof r.name));
    form.type = r.type;
    SplitSeconds(r.ra, form.raHours, form.raMinutes, form.raSeconds);
    form.decSouth = r.dec < 0 ? 1 : 0;
    // Widened to 64 bits before the sign is dropped, since the lowest 32-bit value has no positive
    // counterpart in 32 bits. A stored -3725 shows as 1 deg 2' 5" south.
    const int64_t dec = r.dec;
    SplitSeconds(dec < 0 ? -dec : dec, form.decDegrees, form.decMinutes, form.decSeconds);
    form.altitude = r.altitude / 10.0;
    form.azimuth = r.azimuth / 10.0;
    form.magnitude = r.magnitude / 100.0;
    form.time = FormTimeOfJulianDate(r.julianDate);
    form.duration = r.duration;
    form.site = r.site;
    form.seeingIndex = r.seeing - 1;
    form.weather = log.GetText(r.weather);
    form.observer = log.GetText(r.observer);
    form.instrument = r.instrument;
    form.eyepiece = r.eyepiece;
    form.barlow = r.barlow;
    form.magnification = r.magnification;
    // The field is stored in minutes of arc: 65 shows as 1 deg 5'.
    form.fovDegrees = r.fieldOfView / 60;
    form.fovMinutes = r.fieldOfView % 60;
    form.aids = log.GetText(r.aids);
    form.notes = log.GetText(r.notes);
    form.image = log.GetText(r.image);
    // A stored magnification of 0 is worked out from the equipment where possible. This comes
    // after the stored field has been read, because success may replace that field too.
    if (form.magnification == 0)
        EquipmentMagnification(log, form.instrument, form.eyepiece, form.barlow, form);
    form.fromLog = true;
    return true;
}

ObservationRecord RecordOfForm(const ObservationForm& form) {
    ObservationRecord r;
    r.SetName(form.name);
    r.type = ToInt16(form.type);
    // Rounded, not truncated: 4.35 x 100 is 434.99999999999994 in binary and must be stored as
    // 435. The altitude and azimuth in tenths follow the same rule.
    r.magnitude = ToInt16(NearestInt(form.magnitude * 100.0));
    r.ra = form.raHours * 3600 + form.raMinutes * 60 + form.raSeconds;
    const int32_t dec = form.decDegrees * 3600 + form.decMinutes * 60 + form.decSeconds;
    // The sign goes on the total, not on the degrees, so 0 deg 30' south is kept as -1800.
    r.dec = form.decSouth ? -dec : dec;
    r.altitude = ToInt16(NearestInt(form.altitude * 10.0));
    r.azimuth = ToInt16(NearestInt(form.azimuth * 10.0));
    r.julianDate = FormJulianDate(form.time);
    r.duration = ToInt16(form.duration);
    r.site = form.site;
    r.seeing = ToInt16(form.seeingIndex + 1);
    r.instrument = form.instrument;
    r.eyepiece = form.eyepiece;
    r.barlow = form.barlow;
    r.magnification = static_cast<float>(form.magnification);
    // Minutes above 59 are accepted and carried: 1 deg 90' is stored as 150 and reads back as 2
    // deg 30'. The editor's limits of 180 deg and 999' give at most 11799, which fits 16 bits.
    r.fieldOfView = ToInt16(static_cast<long>(form.fovDegrees) * 60 + form.fovMinutes);
    return r;
}

int StoreNewObservation(CObservingLog& log, const ObservationForm& form) {
    // The choices are remembered before the record is added, so they stay remembered even when the
    // log refuses it.
    LogEditorDefaults& remembered = log.GetEditorDefaults();
    remembered.duration = form.duration;
    remembered.site = form.site;
    remembered.seeing = form.seeingIndex + 1;
    remembered.weather = form.weather;
    remembered.instrument = form.instrument;
    remembered.eyepiece = form.eyepiece;
    remembered.barlow = form.barlow;
    remembered.aids = form.aids;
    remembered.observer = form.observer;

    ObservationRecord record = RecordOfForm(form);
    CStringPool& pool = log.GetStringPool();
    record.observer = pool.Add(form.observer);
    record.weather = pool.Add(form.weather);
    record.aids = pool.Add(form.aids);
    record.notes = pool.Add(form.notes);
    record.image = pool.Add(form.image);
    const int index = log.AddObservation(record);
    // A refused record leaves its five texts without an owner, so they are taken out of the pool
    // again.
    if (index < 0)
        for (int32_t text : {record.observer, record.weather, record.aids, record.notes, record.image})
            pool.Remove(text);
    return index;
}

int StoreEditedObservation(CObservingLog& log, int index, const ObservationForm& form) {
    ObservationRecord old;
    // The index is checked before the pool is touched; otherwise a bad one could remove texts that
    // a record still uses.
    if (!log.GetObservationAt(index, old)) return -1;
    ObservationRecord record = RecordOfForm(form);
    CStringPool& pool = log.GetStringPool();
    // Gives the text id for the new record. An unchanged text keeps its id and the pool is left
    // alone; a changed one is removed under its old id and added anew. An old id of -1 has nothing
    // to remove.
    const auto text = [&log, &pool](int32_t oldId, const std::string& value) {
        if (log.GetText(oldId) == value) return oldId;
        if (oldId != -1) pool.Remove(oldId);
        return pool.Add(value);
    };
    record.observer = text(old.observer, form.observer);
    record.weather = text(old.weather, form.weather);
    record.aids = text(old.aids, form.aids);
    record.notes = text(old.notes, form.notes);
    record.image = text(old.image, form.image);
    return log.ReplaceObservation(index, record);
}

LogSearchForm SearchFormOfCriteria(const CObservingLog& log) {
    const LogSearchCriteria& c = log.GetSearchCriteria();
    LogSearchForm form;
    form.nameOnly = c.nameFlag ? 1 : 0;
    form.siteOnly = c.siteFlag ? 1 : 0;
    form.instrumentOnly = c.instrumentFlag ? 1 : 0;
    form.typeOnly = c.typeFlag ? 1 : 0;
    form.dateOnly = c.dateFlag ? 1 : 0;
    form.observerOnly = c.observerFlag ? 1 : 0;
    form.name = c.name;
    form.type = c.type;
    form.site = log.GetEditorDefaults().site;
    form.instrument = log.GetEditorDefaults().instrument;
    form.lower = c.lowerDate;
    form.upper = c.upperDate;
    form.observer = c.observer;
    form.notes = c.notes;
    return form;
}

void StoreSearchForm(CObservingLog& log, const LogSearchForm& form) {
    LogSearchCriteria& c = log.GetSearchCriteria();
    // Exactly 1 turns a criterion on, and other values turn it off. The values below are stored
    // even for criteria that are off, so the dialog offers them again next time.
    c.nameFlag = form.nameOnly == 1;
    c.siteFlag = form.siteOnly == 1;
    c.instrumentFlag = form.instrumentOnly == 1;
    c.typeFlag = form.typeOnly == 1;
    c.dateFlag = form.dateOnly == 1;
    c.observerFlag = form.observerOnly == 1;
    c.name = form.name;
    c.type = form.type;
    c.lowerDate = form.lower;
    c.upperDate = form.upper;
    c.observer = form.observer;
    c.notes = form.notes;
    // The search dialog and the observation editor share the site and the instrument.
    log.GetEditorDefaults().site = form.site;
    // Storing -1 here means the next new observation offers an instrument only if the log has
    // exactly one.
    log.GetEditorDefaults().instrument = form.instrument;
}

// ---- The text copy ----

std::string ObservationCopyText(const ObservationTexts& f) {
    std::string text;
    const auto line = [&text](const std::string& s) { text += s + "\r\n"; };
    const auto labelled = [&line](const char* label, const std::string& value) {
        line(std::string(label) + ": " + value);
    };
    line("Object details:");
    labelled("Name", f.name);
    labelled("Object Type", f.type);
    // The magnitude is compared as shown text, so just these two spellings leave the line out;
    // 99.99 is the form's value for none.
    if (f.magnitude != "99.99" && f.magnitude != "79.9") labelled("Magnitude", f.magnitude);
    labelled("Right Ascension", f.raHours + "h " + f.raMinutes + "m " + f.raSeconds + "s");
    line("Declination: " + f.decDegrees + "\u00b0 " + f.decMinutes + "' " + f.decSeconds + "\" " + f.decSign);
    line("Altitude: " + f.altitude + "\u00b0");
    line("Azimuth: " + f.azimuth + "\u00b0");

    line("");
    line("Observation details:");
    // An hour and minute of two digits need 7 bytes with the leading space and the ending zero: "
    // 21:05".
    char clock[16];
    std::snprintf(clock, sizeof clock, " %02d:%02d", f.hour, f.minute);
    labelled("Observation Time", f.date + clock);
    labelled("Duration", f.duration + " min");
    labelled("Observer", f.observer);
    labelled("Site", f.site);
    labelled("Seeing (Antoniadi)", f.seeing);
    if (!f.weather.empty()) labelled("Weather", f.weather);

    line("");
    line("Equipment details:");
    if (!f.instrument.empty()) labelled("Instrument", f.instrument);
    if (!f.eyepiece.empty()) labelled("Eyepiece", f.eyepiece);
    if (!f.barlow.empty()) labelled("Barlow Lens", f.barlow);
    if (!f.magnification.empty()) labelled("Magnification", f.magnification + "x");
    // One filled part is enough for the line, and the other may then be blank before its sign.
    if (!f.fovDegrees.empty() || !f.fovMinutes.empty())
        line("Field of view: " + f.fovDegrees + "\u00b0 " + f.fovMinutes + "'");
    if (!f.aids.empty()) labelled("Observing Aids", f.aids);

    line("");
    line("Notes:");
    // Every line whole, however long.
    size_t start = 0;
    // A blank line between others is kept, but a break at the very end adds no further line: "a",
    // CR LF, "b", CR LF gives two lines.
    while (start < f.notes.size()) {
        size_t end = f.notes.find('\n', start);
        if (end == std::string::npos) end = f.notes.size();
        std::string one = f.notes.substr(start, end - start);
        // The CR of a CR LF break is dropped because line() adds its own; otherwise the copy would
        // hold CR CR LF.
        if (!one.empty() && one.back() == '\r') one.pop_back();
        line(one);
        start = end + 1;
    }
    return text;
}
