/*
 * Converts text between Windows code page 1252 and UTF-8, going through one code point at a time.
 * ByteToCodePoint and CodePointToByte map the page through kHigh, while AppendUtf8 and ReadUtf8At
 * handle the UTF-8 side. The QString functions are thin wrappers that pass through UTF-8. Every
 * byte survives the trip to UTF-8 and back, but characters outside the page come back as '?'.
 */
#include "Codec.h"

namespace {

// Code points of the bytes 0x80..0x9F; the rest of the page is ISO 8859-1.
constexpr char32_t kHigh[32] = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0x008D, 0x017D, 0x008F, 0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178,
};

char32_t ByteToCodePoint(unsigned char b) {
    if (b >= 0x80 && b < 0xA0) return kHigh[b - 0x80];
    return b;
}

char CodePointToByte(char32_t c) {
    if (c < 0x80 || (c >= 0xA0 && c <= 0xFF)) return static_cast<char>(c);
    // Bytes without a character of their own, such as 0x81, stand in the table as themselves and
    // so are found again; U+0080 is not in it and gives '?'.
    for (int i = 0; i < 32; ++i)
        if (kHigh[i] == c) return static_cast<char>(0x80 + i);
    return '?';
}

}  // namespace

void AppendUtf8(std::string& out, char32_t c) {
    if (c < 0x80) {
        out += static_cast<char>(c);
    } else if (c < 0x800) {
        out += static_cast<char>(0xC0 | (c >> 6));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
        // Three bytes carry 4, 6 and 6 bits: U+20AC becomes E2 82 AC.
        out += static_cast<char>(0xE0 | (c >> 12));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (c >> 18));
        out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    }
}

std::string Cp1252ToUtf8(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (unsigned char b : text)
        AppendUtf8(out, ByteToCodePoint(b));
    return out;
}

// Needs i below text.size(). The lead byte sets the sequence's length n and gives the top bits of
// c; each continuation byte adds six more. Unless the result is Whole, length stays 1 and c is not
// a usable character.
Utf8Read ReadUtf8At(std::string_view text, size_t i, char32_t& c, size_t& length) {
    const auto b = static_cast<unsigned char>(text[i]);
    length = 1;
    c = b;
    size_t n = 1;
    if (b >= 0xF0 && b < 0xF8) {
        n = 4;
        c = b & 0x07;
    } else if (b >= 0xE0) {
        n = 3;
        c = b & 0x0F;
    } else if (b >= 0xC0) {
        n = 2;
        c = b & 0x1F;
    } else if (b >= 0x80) {
        return Utf8Read::Broken;  // a stray continuation byte
    }
    if (i + n > text.size()) return Utf8Read::CutShort;
    for (size_t k = 1; k < n; ++k) {
        const auto cb = static_cast<unsigned char>(text[i + k]);
        if ((cb & 0xC0) != 0x80) return Utf8Read::Broken;
        c = (c << 6) | (cb & 0x3F);
    }
    length = n;
    return Utf8Read::Whole;
}

std::string Utf8ToCp1252(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    size_t i = 0;
    while (i < text.size()) {
        char32_t c = 0;
        size_t length = 1;
        const Utf8Read read = ReadUtf8At(text, i, c, length);
        out += read == Utf8Read::Whole ? CodePointToByte(c) : '?';
        // The incomplete tail gets a single '?', not one for each byte left: "A" followed by E2 82
        // gives "A?".
        if (read == Utf8Read::CutShort) break;
        // After a broken sequence only its first byte is skipped, so E2 41 42 gives "?AB" and the
        // readable letters are kept.
        i += length;
    }
    return out;
}

QString FromCp1252(std::string_view text) {
    return QString::fromStdString(Cp1252ToUtf8(text));
}

std::string ToCp1252(const QString& text) {
    return Utf8ToCp1252(text.toStdString());
}
