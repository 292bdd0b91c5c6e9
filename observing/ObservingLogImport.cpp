// The import operations of the observing log, which fill it from an older version's database.
#include "ObservingLog.h"

#include "NameCompare.h"

#include <algorithm>
#include <cstring>
#include <string_view>

namespace {

template <class Record>
void SortById(LogTable<Record>& table) {
    std::stable_sort(table.records.begin(), table.records.end(),
                     [](const Record& a, const Record& b) { return a.id < b.id; });
    table.nextId = table.records.empty() ? 0 : table.records.back().id + 1;
}

}  // namespace

void CObservingLog::ImportTypeEntry(int code, int32_t id, const std::string& name) {
    LogTable<TypeListEntry>* table = TypeTable(code);
    if (!table) return;
    TypeListEntry entry;
    entry.id = id;
    entry.name = m_Data.pool.Add(name);
    table->records.push_back(entry);
    m_bModified = true;
}

void CObservingLog::ImportSite(int32_t id, const std::string& name, double latitude, double longitude,
                               float height, const std::string& notes) {
    SiteRecord record;
    record.id = id;
    record.name = m_Data.pool.Add(name);
    record.latitude = latitude;
    record.longitude = longitude;
    record.height = height;
    record.comments = m_Data.pool.Add(notes);
    m_Data.sites.records.push_back(record);
    m_bModified = true;
}

void CObservingLog::ImportEyepiece(int32_t id, const std::string& name, int32_t manufacturer,
                                   int32_t eyepieceType, float focalLength, float apparentField, float barrel,
                                   const std::string& notes) {
    EyepieceRecord record;
    record.id = id;
    record.name = m_Data.pool.Add(name);
    record.manufacturer = manufacturer;
    record.eyepieceType = eyepieceType;
    record.focalLength = focalLength;
    record.apparentField = apparentField;
    record.barrel = barrel;
    record.comments = m_Data.pool.Add(notes);
    m_Data.eyepieces.records.push_back(record);
    m_bModified = true;
}

void CObservingLog::ImportInstrument(int32_t id, const std::string& name, int32_t manufacturer,
                                     int32_t instrumentType, int32_t mountType, float aperture,
                                     float focalRatio, const std::string& notes) {
    InstrumentRecord record;
    record.id = id;
    record.name = m_Data.pool.Add(name);
    record.manufacturer = manufacturer;
    record.instrumentType = instrumentType;
    record.mountType = mountType;
    record.aperture = aperture;
    record.focalRatio = focalRatio;
    record.comments = m_Data.pool.Add(notes);
    m_Data.instruments.records.push_back(record);
    m_bModified = true;
}

void CObservingLog::ImportBarlow(int32_t id, const std::string& name, int32_t manufacturer, float power,
                                 const std::string& notes) {
    BarlowRecord record;
    record.id = id;
    record.name = m_Data.pool.Add(name);
    record.manufacturer = manufacturer;
    record.power = power;
    record.comments = m_Data.pool.Add(notes);
    m_Data.barlows.records.push_back(record);
    m_bModified = true;
}

void CObservingLog::SortTypeList(int code) {
    if (LogTable<TypeListEntry>* table = TypeTable(code)) SortById(*table);
}

void CObservingLog::SortSites() {
    SortById(m_Data.sites);
}

void CObservingLog::SortEyepieces() {
    SortById(m_Data.eyepieces);
}

void CObservingLog::SortInstruments() {
    SortById(m_Data.instruments);
}

void CObservingLog::SortBarlows() {
    SortById(m_Data.barlows);
}

void CObservingLog::ImportObservation(const std::string& name, int type, int magnitude, int32_t ra,
                                      int32_t dec, int altitude, int azimuth, const std::string& observer,
                                      double julianDate, int duration, int32_t site,
                                      const std::string& weather, int seeing, int32_t instrument,
                                      int32_t eyepiece, int32_t barlow, float magnification, int fieldOfView,
                                      const std::string& aids, const std::string& notes,
                                      const std::string& image) {
    ObservationRecord record;
    record.id = m_Data.observations.nextId++;
    record.SetName(name);
    record.type = static_cast<int16_t>(type);
    record.magnitude = static_cast<int16_t>(magnitude);
    record.ra = ra;
    record.dec = dec;
    record.altitude = static_cast<int16_t>(altitude);
    record.azimuth = static_cast<int16_t>(azimuth);
    record.julianDate = julianDate;
    record.duration = static_cast<int16_t>(duration);
    record.site = site;
    record.seeing = static_cast<int16_t>(seeing);
    record.instrument = instrument;
    record.eyepiece = eyepiece;
    record.barlow = barlow;
    record.magnification = magnification;
    record.fieldOfView = static_cast<int16_t>(fieldOfView);
    record.observer = m_Data.pool.Add(observer);
    record.weather = m_Data.pool.Add(weather);
    record.aids = m_Data.pool.Add(aids);
    record.notes = m_Data.pool.Add(notes);
    record.image = m_Data.pool.Add(image);
    m_Data.observations.records.push_back(record);
    m_bModified = true;
}

void CObservingLog::SortObservations() {
    auto nameOf = [](const ObservationRecord& r) {
        return std::string_view(r.name, strnlen(r.name, sizeof r.name));
    };
    std::stable_sort(m_Data.observations.records.begin(), m_Data.observations.records.end(),
                     [&nameOf](const ObservationRecord& a, const ObservationRecord& b) {
                         return CompareNamesNoCase(nameOf(a), nameOf(b)) < 0;
                     });
}
