// Overlay files: text files of lines, labels and symbols drawn over the chart. The overlay list of
// the main frame names them; the chart's overlay set parses the active ones for its field.
//
// An overlay file's title is on its first line that is neither empty nor a comment (";"), when that
// line's first word is "title" (any case); otherwise the title is the file's name without folder
// and extension.
#pragma once

#include "CatalogLevelRow.h"

#include <string>
#include <vector>

class CMapProjection;
class CObserverDoc;
class CSolarSystem;

// False when the file cannot be opened; otherwise true, with the title set when the file's first
// meaningful line gives one or names none (the file name), and unchanged when there is no such line.
bool ReadOverlayTitle(const std::string& path, std::string& title);

// The overlay files a chart shows, parsed for its field. Nothing is parsed yet: the set holds no
// drawable items.
class COverlaySet {
public:
    void Compute(CObserverDoc& observer, CSolarSystem* solarSystem, const CMapProjection& projection) {}
    void ClearParsed() {}
    void SetViewLevel(int level) { m_Level = level; }
    int ItemCount() const { return 0; }
    // The catalogue levels dialog: one row per overlay file (none yet).
    void FillSelectionList(std::vector<CatalogLevelRow>& rows) const {}

private:
    int m_Level = 0;
};
