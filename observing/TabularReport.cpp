/*
 * Builds an HTML table with one heading cell per chosen item and one row per observation found.
 * BuildObsTabularPage gathers an observation once and passes the data to ObsTabularCell for each
 * column. Most items are looked up in kItemTokens and filled in by DetailReportValue, so they
 * share the detailed report's formatting; the magnitude and the two image items get their own
 * treatment first.
 */
#include "TabularReport.h"

#include "Codec.h"
#include "HtmlPage.h"
#include "HtmlText.h"
#include "ObservingLog.h"
#include "ReportItems.h"

namespace {

// The report items that show a value of the detailed report, by item number; null where the
// table computes its own.
constexpr const char* kItemTokens[kObsReportItemCount] = {
    "[object_name]",
    "[object_type]",
    nullptr,
    "[ra]",
    "[dec]",
    "[altitude]",
    "[azimuth]",
    "[time]",
    "[duration]",
    "[site_name]",
    "[site_lat]",
    "[site_long]",
    "[site_height]",
    "[seeing]",
    "[ins_name]",
    "[ins_aperture]",
    "[ins_focal_ratio]",
    "[eye_name]",
    "[eye_focal_length]",
    "[eye_fov]",
    "[barlow_name]",
    "[barlow_power]",
    "[magnification]",
    "[fov]",
    "[obs_aids]",
    "[weather]",
    nullptr,
    nullptr,
    "[observer]",
    "[notes]",
    "[site_comments]",
    "[ins_comments]",
    "[eye_comments]",
    "[barlow_comments]",
};

// The index of "[notes]" in kItemTokens, counted from 0; the two must change together.
constexpr int kNotesItem = 29;

}  // namespace

std::string ObsTabularCell(int item, const DetailReportData& data, const TabularReportContext& context) {
    // The range check also protects the lookup in kItemTokens further down.
    if (item < 0 || item >= kObsReportItemCount || !data.found) return std::string();
    switch (item) {
        case 2: {
            const int m = data.record.magnitude;
            // These two values are shown as dashes; any other magnitude goes on to
            // DetailReportValue below.
            if (m == 9999 || m == 7990) return "--";
            break;
        }
        case 26:
            return HtmlEscape(data.image.empty() ? context.no : context.yes);
        case 27: {
            // Either kind of slash may end the folder part: "Images/m31.jpg" gives "m31.jpg". A
            // path without a slash gives an empty cell.
            const size_t cut = data.image.find_last_of("/\\");
            if (cut == std::string::npos) return std::string();
            return HtmlEscape(Cp1252ToUtf8(data.image.substr(cut + 1)));
        }
        default:
            break;
    }
    DetailReportContext detail;
    detail.monthNames = context.monthNames;
    std::string html;
    // Item 2 has no token in the table, so it must be caught before the lookup; items 26 and 27
    // have already returned.
    if (item == 2) {
        DetailReportValue("[magnitude]", data, detail, html);
        return html;
    }
    DetailReportValue(kItemTokens[item], data, detail, html);
    return html;
}

std::string BuildObsTabularPage(const CObservingLog& log, const std::vector<int>& indices,
                                const std::vector<int16_t>& items, const std::string& title,
                                const TabularReportContext& context) {
    CHtmlPage page(context.styleSheetPath);
    std::string html;
    // Across the whole width of the window or paper, each column at least as wide as its longest
    // word.
    html += "<table class=\"TabularReport\" width=\"100%\">\n";
    if (!title.empty())
        html += "<caption class=\"TabularReport\">" + HtmlEscape(Cp1252ToUtf8(title)) + "</caption>\n";
    html += "<thead class=\"TabularReport\">\n";
    html += "<tr class=\"TabularReportHead\">\n";
    for (int16_t item : items) {
        // An item without a name still gets a heading cell, left blank, so that headings and body
        // cells stay in line.
        const ReportItemName* names = FindReportItem(ReportKind::Observations, item);
        html += "<td class=\"TabularReportHead\">" + HtmlEscape(names ? names->title : "") + " </td>";
    }
    html += "\n</tr>\n</thead>\n<tbody class=\"TabularReport\">\n";
    for (int index : indices) {
        const DetailReportData data = GatherDetailReport(log, index);
        if (!data.found) continue;
        html += "<tr class=\"TabularReportBody\">\n";
        for (int16_t item : items) {
            html += "<td class=\"TabularReportBody\" ";
            html += item == kNotesItem ? "" : "nowrap";
            html += " >" + ObsTabularCell(item, data, context) + " </td>";
        }
        html += "\n</tr>\n";
    }
    html += "</tbody>\n</table>\n";
    page.Html(html);
    return page.Finish();
}
