// Writers of the GCVS files (layouts beside the readers: GcvsCatalog.h).
#pragma once

#include "GcvsCatalog.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

// A record with its binary fields set and every text field blank.
GcvsRecord MakeGcvsRecord(int constellation, char component, int16_t numberCode, uint32_t ra, int32_t dec,
                          uint16_t galacticLongitude = 0, int16_t galacticLatitude = 0, uint8_t flags = 0);
// Puts a text into a field of the record, cut to its width and blank-filled.
void SetGcvsText(GcvsRecord& record, size_t offset, size_t width, std::string_view text);

// Writes gcvs.dat (records grouped by the zone of their position, file order within a zone
// kept), gcvsbnd.dat and gcvsname.dat. indexOf, when given, receives each input record's index
// in gcvs.dat. False when there are more records than 16-bit indexes hold.
bool WriteGcvsFiles(const std::string& dataRoot, const std::vector<GcvsRecord>& records,
                    std::vector<int>* indexOf, std::string* error);
// Writes clasinfo.dat as given.
bool WriteGcvsClassInfo(const std::string& dataRoot, std::string_view text, std::string* error);
