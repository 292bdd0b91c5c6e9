/*
 * Composes the import message in stages: the names added, those of them left unknown, then the
 * lines not added. The last two parts appear only when there is something to report.
 */
#include "TargetImportSummary.h"

#include "Codec.h"
#include "Format.h"

std::string TargetImportSummary(int added, int unknown,
                                const std::vector<TargetImportDuplicate>& duplicates) {
    std::string message = StrFormat("%1d object%s %s added to the target list.", added, added > 1 ? "s" : "",
                                    added > 1 ? "were" : "was");
    if (unknown > 0)
        message += StrFormat(
            "\nOf these, %1d object%s could not be located in Corvex's databases\nand %s been "
            "given an object type of \"(Unknown)\".",
            unknown, unknown > 1 ? "s" : "", unknown > 1 ? "have" : "has");
    // Converted to int because the counts are formatted with "%d".
    const int count = static_cast<int>(duplicates.size());
    if (count == 0) return message;
    message += StrFormat("\n%1d object%s of %s\nalready in the target list and %s not added.", count,
                         count > 1 ? "s were duplicates" : " was a duplicate",
                         count > 1 ? "objects" : "an object", count > 1 ? "were" : "was");
    // The lines themselves: a name the catalogues took for another object than the one meant
    // shows here under the entry that already holds that object.
    message += "\n\nNot added:";
    for (size_t i = 0; i < duplicates.size() && i < kNamedImportDuplicates; ++i) {
        const TargetImportDuplicate& d = duplicates[i];
        // Names are appended as text rather than used in a format, so a percent sign in one is
        // harmless.
        message += "\n   " + Cp1252ToUtf8(d.Line);
        // The entry is named only when it differs from the line, as repeating the same name would
        // tell nothing.
        if (!d.ListedAs.empty() && d.ListedAs != d.Line)
            message += " (listed as " + Cp1252ToUtf8(d.ListedAs) + ")";
    }
    // With 13 duplicates, 10 are named and the message ends with "and 3 more".
    if (duplicates.size() > kNamedImportDuplicates)
        message += StrFormat("\n   and %d more", count - static_cast<int>(kNamedImportDuplicates));
    return message;
}
