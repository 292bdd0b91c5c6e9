// The rules of the three list windows of the stars visible on the chart (all stars, variable
// stars, double stars): their columns and profile keys, the text of every cell and the order of
// every column, over the rows the star layer fills (StarListRows.h). Texts are Windows-1252.
#pragma once

#include "StarListRows.h"

#include <string>
#include <vector>

enum class StarListKind { Stars, Variables, Doubles };

struct StarListLayout {
    const char* Caption = "";
    std::vector<const char*> Titles;
    std::vector<const char*> Samples;  // the texts whose widths set the columns' widths
    const char* KeyFormat = "";        // profile section "Stars", one key per column
    const char* CopyHeading = "";
};

const StarListLayout& StarListLayoutOf(StarListKind kind);

// Stars: designation, magnitude, double "Y"/"N", variable "Y"/"N", constellation abbreviation.
std::vector<std::string> StarListCells(const StarListRow& row);
// Variables: designation, variability type, maximum and minimum ("---" when unknown).
std::vector<std::string> StarListCells(const VariableStarSummary& row);
// Doubles: designation, magnitude, constellation abbreviation.
std::vector<std::string> StarListCells(const DoubleStarListRow& row);

// Negative when a sorts before b in that column (ascending). Designations go by constellation,
// Bayer designations before the others, Bayer letter, Flamsteed number, then the Tycho-2 number
// (stars: the designation text without regard to case when neither row has one; variables: the
// designation text, case counting). Magnitudes compare by their difference x 100, truncated, so
// that stars within a hundredth are equal; flags put the rows that have them first.
int CompareStarListRows(const StarListRow& a, const StarListRow& b, int column);
int CompareStarListRows(const VariableStarSummary& a, const VariableStarSummary& b, int column);
int CompareStarListRows(const DoubleStarListRow& a, const DoubleStarListRow& b, int column);
