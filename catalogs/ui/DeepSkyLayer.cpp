#include "DeepSkyLayer.h"

#include "Profile.h"

namespace {
constexpr const char* kSection = "DeepSky";
}

CDeepSkyLayer::CDeepSkyLayer() {
    LabelOption = static_cast<int16_t>(GetProfileInt(kSection, "LabelOption", 3));
    Visible = GetProfileInt(kSection, "Visible", 1);
}

void CDeepSkyLayer::SaveSettings() const {
    WriteProfileInt(kSection, "LabelOption", LabelOption);
    WriteProfileInt(kSection, "Visible", Visible);
}
