// The chart's commands of the observing log: the site, type-list, instrument, eyepiece and Barlow
// editors (33050 to 33057), logging an observation of no particular object (33058) and the search
// of the log (33059). They are enabled only while the log is loaded.
#pragma once

class CChartHost;
class CObservingLog;

void RegisterObservingLogCommands(CChartHost& chart, CObservingLog& log);
