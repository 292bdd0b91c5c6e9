// The pages of a user data catalog object and of a quick-catalog entry: basic data, the place for
// the observer's time with rise, transit and set, the atlas charts, the position as the catalogue
// gives it and, for a data catalog, every further field of the record; for the quick catalog the
// entry's comment.
#pragma once

#include "DataCatalogEntry.h"
#include "DataCatalogSet.h"
#include "InfoPageParts.h"
#include "QuickCatalog.h"

#include <string>

class CHtmlPage;

// The text of a field of a record line: its columns as they stand (blanks kept); a field reaching
// past the line gives the part that exists; a field index outside the definition gives "".
std::string DataCatalogFieldText(const DataCatalogEntry& catalog, const std::string& line, int field);
// The record's text line: the bytes after the binary part, up to the line end.
std::string DataCatalogRecordLine(const DataCatalogObjectInfo& info);
// The record's ObjectType code (0: none given).
int DataCatalogRecordType(const DataCatalogObjectInfo& info);

// Writes the heading and body; in.Name is the object's name (UTF-8).
void WriteDataCatalogInfoPage(CHtmlPage& page, const DataCatalogObjectInfo& info,
                              const DataCatalogEntry& catalog, const InfoPageInputs& in);
void WriteQuickCatalogInfoPage(CHtmlPage& page, const QuickCatalogObjectInfo& info, const InfoPageInputs& in);
