// The tabular observation report: chosen observations of the log as one HTML table across the
// page, one row per observation and one column per observation report item (ReportItems.h), in
// the order chosen.
//
// Every text is HTML-escaped (the log's texts are Windows-1252 and become UTF-8); in the notes,
// line feeds then become "<P>", and the notes cell alone may wrap. Item numbers outside the
// vocabulary give an empty cell. An observation that cannot be fetched is left out.
#pragma once

#include "DetailReport.h"

#include <cstdint>
#include <string>
#include <vector>

class CObservingLog;

struct TabularReportContext {
    std::string styleSheetPath;  // full path of the colour scheme's style sheet
    std::array<std::string, 12> monthNames = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                              "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
    std::string yes = "Yes", no = "No";  // item 26
};

// The cell of one item for an observation, as HTML.
std::string ObsTabularCell(int item, const DetailReportData& data, const TabularReportContext& context);
// The whole page for the observations at these indices of the log, in that order.
std::string BuildObsTabularPage(const CObservingLog& log, const std::vector<int>& indices,
                                const std::vector<int16_t>& items, const std::string& title,
                                const TabularReportContext& context);
