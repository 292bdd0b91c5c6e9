// The chart's annotation commands: a new finder circle, eyepiece field, camera frame, text or line
// mark (each dialog first, then a tracker the chart window holds until the mark is placed), while
// the chart is computed and no other mark is being placed; and the dialog that deletes marks.
#pragma once

#include "ColourTables.h"

#include <functional>
#include <memory>
#include <string>

class CAnnotationLayer;
class CAnnotationList;
class CAnnotationTracker;
class CChartHost;

struct AnnotationCommandParts {
    CAnnotationLayer& layer;
    CAnnotationList& annotations;
    // The program's telescope and eyepiece: the eyepiece dialog starts on them and leaves the
    // chosen ones there.
    std::string& telescope;
    std::string& eyepiece;
    // The chart window's mark being placed: whether there is one, and a new one to hold.
    std::function<bool()> pending;
    std::function<void(std::unique_ptr<CAnnotationTracker>)> start;
    // The colour of the chart's sky, which the dialogs show the mark's colour on.
    std::function<ColourRef()> skyColour;
};

void RegisterAnnotationCommands(CChartHost& chart, const AnnotationCommandParts& parts);
