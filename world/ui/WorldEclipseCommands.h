// The solar eclipse's dialogs on the world map: the eclipse lines (command 33042), the eclipse
// settings (33044) and the central-line table (33045), as functions over the eclipse engine, and
// their registration on a world view.
#pragma once

#include "FontTables.h"

class CSolarEclipse;
class CWorldView;
class QWidget;

// The eclipse-line dialog on the engine's line list; on OK the list is replaced and the curves are
// to be traced again. Whether OK was pressed.
bool EditEclipseLines(CSolarEclipse& eclipse, QWidget* parent);
// The settings dialog on copies of Delta T, KPenumbra, KUmbra, MoonLong and MoonLat; on OK they
// are copied back and the elements and the curves are to be computed again (the profile is not
// written). Whether OK was pressed.
bool EditSettings(CSolarEclipse& eclipse, QWidget* parent);
// The central-line table of the traced curves, in the font given (the font table's entry 25).
void ShowCentralLineTable(const CSolarEclipse& eclipse, const LogFont& font, QWidget* parent);

// Commands 33042, 33044 and 33045 of the view: after an OK of the first two the map is computed
// again with the new lines or settings.
void RegisterWorldEclipseCommands(CWorldView& view);
