// The command lines of add-in programs: placeholders such as "<radeg>" stand for values of the
// chart the add-in runs for (its J2000 centre and field, the observer's clock and place, the
// faintest star shown). Expanding them and splitting the result into program and parameters
// needs no window, so it lives here apart from the menu and the dialogs.
#pragma once

#include <functional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

class CMapProjection;
class CObserverDoc;

// One placeholder: its token (with the angle brackets) and the text the item dialog shows for it.
struct AddInPlaceholder {
    const char* token;
    const char* description;
};

// The 36 placeholders, in the order the item dialog lists them.
std::span<const AddInPlaceholder> AddInPlaceholders();

// The chart an add-in runs for.
struct AddInChart {
    const CMapProjection* projection = nullptr;  // the J2000 centre (m_RA2000, m_Dec2000) and m_Field
    CObserverDoc* observer = nullptr;            // the clock and the place
    int starMagLimit = 0;                        // the star layer's faintest magnitude, hundredths
};

// The value of one placeholder ("<radeg>", any case) for the chart; empty for a token that is not
// a placeholder, or without a chart. Numbers are written in the C locale.
std::string ExpandAddInToken(std::string_view token, const AddInChart& chart);

// Replaces every "<...>" of the command by expand(token), left to right; a '<' without a later
// '>' cuts the text off there.
std::string ExpandAddInCommand(std::string_view command,
                               const std::function<std::string(std::string_view token)>& expand);

// Trims blanks, tabs and line ends at both ends, then splits at the first blank or tab outside
// double quotes: the program (or document, or web address) before it and the parameters after
// it. The quotes stay in both parts. Without such a blank the whole text is the program.
void SplitAddInCommand(std::string_view text, std::string& program, std::string& parameters);
