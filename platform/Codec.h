// Windows-1252 text, as it is stored in the program's files, to and from UTF-8 and QString.
//
// Below the UI, file texts stay Windows-1252 bytes in std::string so that files round-trip byte
// for byte and fixed-size fields cut where the program expects. The UI converts at its edge.
// Characters that Windows-1252 cannot hold become '?'. The five bytes that Windows-1252 leaves
// undefined (0x81, 0x8D, 0x8F, 0x90, 0x9D) map to the C1 controls of the same value and back,
// so no byte is lost on a round trip.
#pragma once

#include <QString>

#include <string>
#include <string_view>

// How one character of UTF-8 text reads.
enum class Utf8Read {
    Whole,     // a character: its code point, its length in bytes
    Broken,    // a byte that begins no character (a stray continuation byte, a broken sequence)
    CutShort,  // a sequence that the end of the text cuts off
};
// Reads the character at text[i] (i < text.size()) into c and length; length is 1 unless Whole.
// (The bytes F8..FF, which UTF-8 never uses, are read as the lead of three.)
Utf8Read ReadUtf8At(std::string_view text, size_t i, char32_t& c, size_t& length);

// Appends the UTF-8 bytes of one character.
void AppendUtf8(std::string& out, char32_t c);
std::string Cp1252ToUtf8(std::string_view text);
std::string Utf8ToCp1252(std::string_view text);
QString FromCp1252(std::string_view text);
std::string ToCp1252(const QString& text);
