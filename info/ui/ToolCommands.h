// The chart's tools: the data tables (a row's Go to sets the chart's time and may centre it on the
// row's body with the row's field), the planet visibility report, the precession tool (the chart
// goes to the result), the date conversion tool (the chart's clock takes its Julian date) and the
// day-and-night chart; and the windows of the ephemeris tables that the information windows ask
// for.
#pragma once

class CChartHost;
class CEphemerisTable;
class QWidget;
struct TableGoTo;

// Installs the tools' windows (the ephemeris tables' over `owner`) and adds the tool commands.
void RegisterToolCommands(CChartHost& chart, CEphemerisTable& ephemerides, QWidget* owner);

// A table row's Go to: the row's date in its time scale becomes the chart's time; the chart is
// centred on the row's body and takes its field, when the table names them.
void GoToTableRow(CChartHost& chart, const TableGoTo& row);
