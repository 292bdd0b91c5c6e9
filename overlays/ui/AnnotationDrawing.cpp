#include "AnnotationDrawing.h"

#include "Codec.h"
#include "ColourTables.h"
#include "FontConvert.h"

#include <QFontMetrics>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>

namespace {
// No pen is wider, and no text taller, than this many pixels.
constexpr int kMaxPenWidth = 1000;
constexpr int kMaxFontPixels = 2000;
}  // namespace

int AnnotationPenWidth(int dpiY, int thickness) {
    const int64_t width = static_cast<int64_t>(dpiY) * thickness / 288;
    return static_cast<int>(std::clamp<int64_t>(width, 0, kMaxPenWidth));
}

QFont FontFromDeviceLogFont(const LogFont& logFont) {
    LogFont sized = logFont;
    sized.height = 0;
    // The face, weight and style as for any font of the tables; the size here.
    QFont font = FontFromLogFont(sized, 96);
    const int height = std::clamp(logFont.height, -kMaxFontPixels, kMaxFontPixels);
    if (height < 0) {
        font.setPixelSize(-height);
    } else if (height > 0) {
        // A cell height: the character height is what is left of it without the internal leading.
        font.setPixelSize(height);
        const int cell = QFontMetrics(font).height();
        if (cell > height) font.setPixelSize(std::max(1, height * height / cell));
    }
    return font;
}

LogFont DeviceLogFontFromQFont(const QFont& font, const LogFont& record, int dpiY) {
    LogFont out = LogFontFromQFont(font, record);
    if (font.pointSizeF() > 0)
        out.height = -static_cast<int>(std::lround(font.pointSizeF() * dpiY / 72.0));
    else if (font.pixelSize() > 0)
        out.height = -font.pixelSize();
    else
        out.height = 0;
    return out;
}

QString AnnotationText(std::string_view text) {
    QString s = FromCp1252(text);
    s.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    return s;
}

QColor AnnotationModeColour(int32_t colour, int colourMode) {
    switch (colourMode) {
        case kColourModeMono:
            return Qt::black;
        case kColourModeRed:
            return QColor(255, 0, 0);
        default:
            return ToQColor(static_cast<ColourRef>(colour));
    }
}
