// What the user data catalogs' and the quick catalog's layers draw, as plain data: one item per
// object with its pen colour, its symbol (a built-in one, the star layer's star, or a catalogue's
// own user symbol as lines and ellipses) and its label. The layers build the items without a
// display (tests check their numbers, gathered into a plan); one painter of catalogs_ui takes them
// one by one as they are made, so a chart of many objects builds no list of them.
//
// Boxes follow ObjectSymbols.h: left, top, right, bottom with the right and bottom edges outside
// the figure.
#pragma once

#include "ColourTables.h"
#include "ObjectSymbols.h"

#include <cstdint>
#include <functional>
#include <span>
#include <string>
#include <vector>

// A user symbol's pieces on the device.
struct UserSymbolShape {
    bool Ellipse = false;  // false: a line from (X1, Y1) to (X2, Y2); true: the ellipse in that box
    int X1 = 0, Y1 = 0, X2 = 0, Y2 = 0;
};

struct UserSymbolGeometry {
    std::vector<UserSymbolShape> Shapes;
    int LabelTop = -1;
};

// A user symbol (its compiled drawing codes, SymbolLanguage.h) at pixel (x, y) for an object of
// majorSize arcseconds (0: no size). The scale: 32 units span the object's major diameter, or a
// tenth of an inch when the object has no size or its symbol would be smaller than the default
// symbol (15 units below Sv); the horizontal unit is stretched by the device's aspect. A circle
// whose radius reaches the larger chart dimension is left out; the label top is 16 units below
// the object.
UserSymbolGeometry BuildUserSymbol(const SymbolMeasures& m, int x, int y, std::span<const int16_t> codes,
                                   int32_t majorSize);
// The same into a geometry that is reused from object to object: its shapes are replaced and
// their room kept, so a layer of many user symbols allocates nothing once its largest is built.
void BuildUserSymbol(const SymbolMeasures& m, int x, int y, std::span<const int16_t> codes, int32_t majorSize,
                     UserSymbolGeometry& g);

// The quick catalog's general symbol (code 0, and codes that are not built-in symbols): the
// default ellipse, or the object's size with the default as its least, left out (nothing drawn,
// no label) when larger than the chart.
SymbolGeometry BuildGeneralSymbolWithMinimum(const SymbolMeasures& m, int x, int y, int32_t majorSize);

struct CatalogDrawItem {
    enum class Kind : uint8_t { BuiltIn, Star, User };
    Kind Symbol = Kind::BuiltIn;
    int X = 0, Y = 0;
    // The pens (solid and dotted) of this item; NewPens marks where the pens change from the
    // previous item's (a catalogue in its own colour).
    ColourRef PenColour = 0;
    bool NewPens = false;
    SymbolGeometry BuiltIn;    // Kind::BuiltIn
    UserSymbolGeometry User;   // Kind::User
    int16_t Magnitude = 9999;  // Kind::Star: the star layer draws it and its label
    std::string Label;         // Windows-1252; drawn centred on X with its top at LabelTop
    int LabelTop = -1;         // no label below 0
};

struct CatalogDrawPlan {
    ColourRef TextColour = 0;  // the labels'
    std::vector<CatalogDrawItem> Items;
};

// Receives the items of a layer's drawing one by one (the item is reused for the next one).
using CatalogDrawVisitor = std::function<void(const CatalogDrawItem& item)>;

// The symbol colour and the label colour of a colour mode: the configured colours (0), black (1)
// or pure red (2).
ColourRef CatalogModeColour(ColourRef configured, int colourMode);

// The tooltip of a catalogue object: the name, its type, "Mag: " with one decimal when known, its
// size ("Size: 45.0\"x30.0\"", in arcminutes with an apostrophe from 60 arcseconds of major size
// on, the minor part left out when 0) and, with a size, "PA: " and a degree sign. Windows-1252.
std::string CatalogTooltipText(const std::string& name, int type, int magnitude, int32_t majorSize,
                               int32_t minorSize, int positionAngle);
// The size part of that tooltip, shared with the deep-sky layer's: "\nSize: ..." and "\nPA: ..." as
// above; empty when the major size is 0.
std::string CatalogSizeTooltipText(int32_t majorSize, int32_t minorSize, int positionAngle);
