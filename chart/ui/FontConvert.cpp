#include "FontConvert.h"

#include "Codec.h"
#include "StringTable.h"

#include <cmath>

QColor ToQColor(ColourRef colour) {
    return QColor(RedOf(colour), GreenOf(colour), BlueOf(colour));
}

ColourRef FromQColor(const QColor& colour) {
    return RGBColour(colour.red(), colour.green(), colour.blue());
}

QPen MakePen(const ColourEntry& entry) {
    QPen pen(ToQColor(entry.colour));
    pen.setWidth(entry.penWidth);
    switch (entry.penStyle) {
        case kPenDash:
            pen.setStyle(Qt::DashLine);
            break;
        case kPenDot:
            pen.setStyle(Qt::DotLine);
            break;
        case kPenDashDot:
            pen.setStyle(Qt::DashDotLine);
            break;
        case kPenDashDotDot:
            pen.setStyle(Qt::DashDotDotLine);
            break;
        default:
            pen.setStyle(Qt::SolidLine);
            break;
    }
    return pen;
}

QFont FontFromLogFont(const LogFont& font, int dpiY) {
    QFont qfont;
    std::string face = font.faceName;
    if (font.charSet == kSymbolCharSet) face = LoadResString(1074);
    if (!face.empty()) qfont.setFamily(FromCp1252(face));

    const uint8_t family = font.pitchAndFamily & 0xF0;
    if ((font.pitchAndFamily & 0x03) == kFixedPitch || family == kFamilyModern) {
        qfont.setStyleHint(QFont::Monospace);
        qfont.setFixedPitch(true);
        if (face.empty()) qfont.setFamily("Monospace");
    } else if (family == kFamilyRoman) {
        qfont.setStyleHint(QFont::Serif);
        if (face.empty()) qfont.setFamily("Serif");
    } else if (family == kFamilySwiss) {
        qfont.setStyleHint(QFont::SansSerif);
        if (face.empty()) qfont.setFamily("Sans Serif");
    }

    const int height = FontHeightForDevice(font.height, dpiY);
    if (height != 0) qfont.setPixelSize(std::abs(height));
    if (font.weight > 0) qfont.setWeight(static_cast<QFont::Weight>(std::clamp(font.weight, 1, 1000)));
    qfont.setItalic(font.italic != 0);
    qfont.setUnderline(font.underline != 0);
    qfont.setStrikeOut(font.strikeOut != 0);
    return qfont;
}

LogFont LogFontFromQFont(const QFont& font, const LogFont& record) {
    LogFont out = record;
    // Tenths of a point, truncated to whole points.
    const int tenths = static_cast<int>(font.pointSizeF() * 10.0 + 1e-6);
    out.height = tenths / 10;
    out.weight = font.weight();
    out.italic = font.italic() ? 1 : 0;
    out.underline = font.underline() ? 1 : 0;
    out.strikeOut = font.strikeOut() ? 1 : 0;
    std::string face = ToCp1252(font.family());
    if (face.size() > kLogFontFaceSize - 1) face.resize(kLogFontFaceSize - 1);
    out.faceName = face;
    return out;
}

QString SymbolToGreek(std::string_view symbolText) {
    // The Latin letter under which the symbol face keeps each Greek letter.
    static const char16_t kUpper[26] = {
        u'\u0391', u'\u0392', u'\u03A7', u'\u0394', u'\u0395', u'\u03A6', u'\u0393', u'\u0397', u'\u0399',
        u'\u03D1', u'\u039A', u'\u039B', u'\u039C', u'\u039D', u'\u039F', u'\u03A0', u'\u0398', u'\u03A1',
        u'\u03A3', u'\u03A4', u'\u03A5', u'\u03C2', u'\u03A9', u'\u039E', u'\u03A8', u'\u0396'};
    static const char16_t kLower[26] = {
        u'\u03B1', u'\u03B2', u'\u03C7', u'\u03B4', u'\u03B5', u'\u03C6', u'\u03B3', u'\u03B7', u'\u03B9',
        u'\u03D5', u'\u03BA', u'\u03BB', u'\u03BC', u'\u03BD', u'\u03BF', u'\u03C0', u'\u03B8', u'\u03C1',
        u'\u03C3', u'\u03C4', u'\u03C5', u'\u03D6', u'\u03C9', u'\u03BE', u'\u03C8', u'\u03B6'};
    QString out;
    out.reserve(static_cast<qsizetype>(symbolText.size()));
    for (char c : symbolText) {
        if (c >= 'A' && c <= 'Z')
            out += QChar(kUpper[c - 'A']);
        else if (c >= 'a' && c <= 'z')
            out += QChar(kLower[c - 'a']);
        else
            out += FromCp1252(std::string_view(&c, 1));
    }
    return out;
}
