/*
 * Copies the star display settings out of the layer into a plain struct and writes them back. Both
 * directions walk one table of member pointers for the label classes, so that a class's switch and
 * levels pair up the same way each time. The remaining fields are copied by name, and a new
 * setting needs a line in both functions or its edits are lost. Writing back is more than a copy:
 * the magnitude limit goes through the layer's own setter, and changed colour indices have the
 * stars coloured again.
 */
#include "StarSettings.h"

#include "StarLayer.h"

namespace {

// The switch and level range of each label class, in the Label page's order.
struct LabelClassMembers {
    // Pointers to members hold no values; layer.*On reaches the field in whichever layer is given.
    int32_t CStarLayer::*On;
    int16_t CStarLayer::*Low;
    int16_t CStarLayer::*High;
};
// Entry i serves slot i of LabelOn, LabelLow and LabelHigh, so the rows must follow
// StarLabelClass. A class added there without a row here would leave null member pointers, which
// both loops would then use.
constexpr std::array<LabelClassMembers, kStarLabelClassCount> kLabelClasses = {{
    {&CStarLayer::ShowProperNames, &CStarLayer::LevelProperLow, &CStarLayer::LevelProperHigh},
    {&CStarLayer::ShowBayer, &CStarLayer::LevelBayerLow, &CStarLayer::LevelBayerHigh},
    {&CStarLayer::ShowFlamsteed, &CStarLayer::LevelFlamsteedLow, &CStarLayer::LevelFlamsteedHigh},
    {&CStarLayer::LabelMag, &CStarLayer::LevelMagLow, &CStarLayer::LevelMagHigh},
    {&CStarLayer::ShowDistances, &CStarLayer::LevelDistLow, &CStarLayer::LevelDistHigh},
    {&CStarLayer::ShowProperMotion, &CStarLayer::LevelPMLow, &CStarLayer::LevelPMHigh},
}};

}  // namespace

StarSettings StarSettingsOf(const CStarLayer& layer) {
    StarSettings s;
    s.MagLimit = layer.MagLimit;
    s.StarMagBright = layer.StarMagBright;
    s.StarRadBright = layer.StarRadBright;
    s.StarRadFaint = layer.StarRadFaint;
    s.ShowBitmaps = layer.ShowBitmaps;
    s.LevelBitmapLow = layer.LevelBitmapLow;
    s.LevelBitmapHigh = layer.LevelBitmapHigh;
    s.Visible = layer.Visible;
    for (size_t i = 0; i < kLabelClasses.size(); ++i) {
        s.LabelOn[i] = layer.*kLabelClasses[i].On;
        s.LabelLow[i] = layer.*kLabelClasses[i].Low;
        s.LabelHigh[i] = layer.*kLabelClasses[i].High;
    }
    s.StarLabelMagFilter = layer.StarLabelMagFilter;
    s.StarLabelMagLimit = layer.StarLabelMagLimit;
    s.ShowFlamsteedWithBayer = layer.ShowFlamsteedWithBayer;
    s.ShowDoubles = layer.ShowDoubles;
    s.ShowVariables = layer.ShowVariables;
    s.PMLine = layer.PMLine;
    s.LabelMagOption = layer.LabelMagOption;
    s.LabelMagBright = layer.LabelMagBright;
    s.LabelMagBetween1 = layer.LabelMagBetween1;
    s.LabelMagBetween2 = layer.LabelMagBetween2;
    s.LabelMagFaint = layer.LabelMagFaint;
    s.LabelMagVar = layer.LabelMagVar;
    s.StarGSCShowAllObjects = layer.StarGSCShowAllObjects;
    s.GSCHideTycho = layer.GSCHideTycho;
    s.ShowColour = layer.ShowColour;
    s.LevelColourLow = layer.LevelColourLow;
    s.LevelColourHigh = layer.LevelColourHigh;
    // The layer's four separate fields become slots 0 to 3; ApplyStarSettings must undo it in the
    // same order.
    s.BV = {layer.BV1, layer.BV2, layer.BV3, layer.BV4};
    return s;
}

void ApplyStarSettings(const StarSettings& s, CStarLayer& layer, const CMapProjection& projection,
                       CStarCatalog& catalog, CObserverDoc& observer, CSolarSystem* solarSystem) {
    layer.StarMagBright = s.StarMagBright;
    layer.StarRadBright = s.StarRadBright;
    layer.StarRadFaint = s.StarRadFaint;
    layer.ShowBitmaps = s.ShowBitmaps;
    layer.LevelBitmapLow = s.LevelBitmapLow;
    layer.LevelBitmapHigh = s.LevelBitmapHigh;
    layer.Visible = s.Visible;
    // Not a plain assignment like its neighbours: a new limit can mean collecting stars, for which
    // the setter takes the projection, catalogue and observer.
    layer.SetMagnitudeLimit(s.MagLimit, projection, catalog, observer, solarSystem);
    for (size_t i = 0; i < kLabelClasses.size(); ++i) {
        layer.*kLabelClasses[i].On = s.LabelOn[i];
        layer.*kLabelClasses[i].Low = s.LabelLow[i];
        layer.*kLabelClasses[i].High = s.LabelHigh[i];
    }
    layer.StarLabelMagFilter = s.StarLabelMagFilter;
    layer.StarLabelMagLimit = s.StarLabelMagLimit;
    layer.LabelMagOption = s.LabelMagOption;
    layer.LabelMagBright = s.LabelMagBright;
    layer.LabelMagBetween1 = s.LabelMagBetween1;
    layer.LabelMagBetween2 = s.LabelMagBetween2;
    layer.LabelMagFaint = s.LabelMagFaint;
    layer.LabelMagVar = s.LabelMagVar;
    layer.ShowFlamsteedWithBayer = s.ShowFlamsteedWithBayer;
    layer.ShowDoubles = s.ShowDoubles;
    layer.ShowVariables = s.ShowVariables;
    layer.PMLine = s.PMLine;
    layer.StarGSCShowAllObjects = s.StarGSCShowAllObjects;
    layer.GSCHideTycho = s.GSCHideTycho;
    layer.LevelColourLow = s.LevelColourLow;
    layer.LevelColourHigh = s.LevelColourHigh;
    layer.ShowColour = s.ShowColour;
    // Compared before the assignments below, after which old and new would be equal.
    const bool coloursChanged =
        layer.BV1 != s.BV[0] || layer.BV2 != s.BV[1] || layer.BV3 != s.BV[2] || layer.BV4 != s.BV[3];
    layer.BV1 = s.BV[0];
    layer.BV2 = s.BV[1];
    layer.BV3 = s.BV[2];
    layer.BV4 = s.BV[3];
    // RecomputeColours is handed only the catalogue, so the new indices must already be in the
    // layer. A change of the colour switch or its levels alone does not bring this about.
    if (coloursChanged) layer.RecomputeColours(catalog);
}
