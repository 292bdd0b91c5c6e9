// Instrument fields: the finders and camera frames of the user's lists, as the list dialogs hand
// the chosen one to the placing of a mark (their files: InstrumentFiles.h; their dialogs:
// FinderDlgs.h, FrameDlgs.h).
#pragma once

#include <array>
#include <cstdint>
#include <string>

// A finder or binocular field: up to three circles, largest first.
struct FinderRecord {
    std::string Name;                             // at most 31 characters
    int16_t Count = 1;                            // circles, 1..3
    std::array<int16_t, 3> Diameters{300, 0, 0};  // arcminutes
};

// A camera frame with an optional guide frame; angles in arcseconds.
struct FrameRecord {
    std::string Name;  // at most 31 characters
    int32_t Width = 0, Height = 0;
    int32_t GuideWidth = 0, GuideHeight = 0;
    int32_t GuideSeparation = 0;  // from the centre of the frame to the centre of the guide frame
    double SensorWidth = 36.0, SensorHeight = 24.0;  // millimetres
    double GuideSensorWidth = 0, GuideSensorHeight = 0, GuideSensorSeparation = 0;
    double FocalLength = 2000.0;  // millimetres
    uint8_t RotationCircles = 0;  // 1 shown
    uint8_t GuideFrame = 0;       // 1 used
};
