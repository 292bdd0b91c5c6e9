#include "LevelDefinition.h"

#include "Format.h"
#include "Profile.h"
#include "Utility.h"

#include <algorithm>

namespace {
struct LevelDefault {
    int fieldArcMin;
    int16_t starLimit, starBright, dsLimit, dsSize, scroll;
};
constexpr LevelDefault kDefaults[kLevelCount] = {
    {5400, 500, 100, 700, 0, 0}, {2700, 550, 100, 800, 0, 0},  {960, 800, 300, 900, 0, 0},
    {480, 900, 400, 1000, 0, 1}, {240, 1000, 500, 1150, 0, 1}, {120, 1150, 600, 1300, 0, 1},
    {60, 1300, 700, 1500, 0, 1}, {30, 1500, 800, 0, 0, 1},     {15, 1600, 900, 0, 0, 1},
    {5, 1600, 900, 0, 0, 1},
};

std::string Section(int level) {
    return StrFormat("Level%d", level + 1);
}
}  // namespace

LevelTable DefaultLevels() {
    LevelTable levels;
    for (int i = 0; i < kLevelCount; ++i) {
        const LevelDefault& d = kDefaults[i];
        levels[i] = {d.fieldArcMin / 60.0, d.starLimit, d.starBright, d.dsLimit, d.dsSize, d.scroll};
    }
    return levels;
}

LevelTable LoadLevels() {
    LevelTable levels;
    for (int i = 0; i < kLevelCount; ++i) {
        const LevelDefault& d = kDefaults[i];
        const std::string s = Section(i);
        const auto arcMin = static_cast<unsigned>(GetProfileInt(s, "Field", d.fieldArcMin));
        levels[i].Field = arcMin / 60.0;
        levels[i].StarMagLimit = static_cast<int16_t>(GetProfileInt(s, "StarMagLimit", d.starLimit));
        levels[i].StarMagBright = static_cast<int16_t>(GetProfileInt(s, "StarMagBright", d.starBright));
        levels[i].DSMagLimit = static_cast<int16_t>(GetProfileInt(s, "DSMagLimit", d.dsLimit));
        levels[i].DSSizeLimit = static_cast<int16_t>(GetProfileInt(s, "DSSizeLimit", d.dsSize));
        levels[i].ScrollMode = static_cast<int16_t>(GetProfileInt(s, "ScrollMode", d.scroll));
    }
    return levels;
}

void SaveLevels(const LevelTable& levels) {
    for (int i = 0; i < kLevelCount; ++i) {
        const std::string s = Section(i);
        WriteProfileInt(s, "Field", NearestInt(levels[i].Field * 60.0));
        WriteProfileInt(s, "StarMagLimit", levels[i].StarMagLimit);
        WriteProfileInt(s, "StarMagBright", levels[i].StarMagBright);
        WriteProfileInt(s, "DSMagLimit", levels[i].DSMagLimit);
        WriteProfileInt(s, "DSSizeLimit", levels[i].DSSizeLimit);
        WriteProfileInt(s, "ScrollMode", levels[i].ScrollMode);
    }
}

int LevelForField(const LevelTable& levels, double fieldDegrees) {
    int count = 0;
    while (count < kLevelCount && levels[count].Field >= fieldDegrees)
        ++count;
    return count > 0 ? count - 1 : 0;
}

LevelPageValues LevelToPage(const LevelDefinition& level) {
    LevelPageValues page;
    // The full height rounded to the nearest minute: half a minute is 1/120 degree.
    const double full = 2.0 * level.Field + 1.0 / 120.0;
    page.FieldDegrees = static_cast<int>(full);
    page.FieldMinutes = static_cast<int>((full - page.FieldDegrees) * 60.0);
    page.StarMagLimit = level.StarMagLimit / 100.0;
    page.StarMagBright = level.StarMagBright / 100.0;
    page.DSMagLimit = level.DSMagLimit / 100.0;
    page.DSSizeMinutes = level.DSSizeLimit / 60;
    page.DSSizeSeconds = level.DSSizeLimit % 60;
    page.ScrollMode = level.ScrollMode;
    return page;
}

LevelDefinition PageToLevel(const LevelPageValues& page) {
    LevelDefinition level;
    level.Field = (page.FieldDegrees + page.FieldMinutes / 60.0) / 2.0;
    level.StarMagLimit = static_cast<int16_t>(NearestInt(page.StarMagLimit * 100.0));
    level.StarMagBright = static_cast<int16_t>(NearestInt(page.StarMagBright * 100.0));
    level.DSMagLimit = static_cast<int16_t>(NearestInt(page.DSMagLimit * 100.0));
    const int size = page.DSSizeMinutes * 60 + page.DSSizeSeconds;
    level.DSSizeLimit = static_cast<int16_t>(std::clamp(size, 0, kMaxDSSizeArcsec));
    level.ScrollMode = static_cast<int16_t>(page.ScrollMode);
    return level;
}
