#include "GifDecoder.h"

#include "BinaryReader.h"

#include <algorithm>
#include <array>
#include <cstring>

namespace {

constexpr int kTableSize = 4096;
// A string is at most 4095 chain steps, its literal and, for a repeat, one pixel more.
constexpr int kStackSize = kTableSize + 2;
constexpr uint16_t kNoCode = 4098;
constexpr uint32_t kInfoHeaderSize = 40;
constexpr uint32_t kCoreHeaderSize = 12;

uint16_t U16(const uint8_t* p) {
    return static_cast<uint16_t>(p[0] | (p[1] << 8));
}
uint32_t U32(const uint8_t* p) {
    return uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24;
}
void Put16(uint8_t* p, uint16_t v) {
    p[0] = uint8_t(v);
    p[1] = uint8_t(v >> 8);
}
void Put32(uint8_t* p, uint32_t v) {
    for (int i = 0; i < 4; ++i)
        p[i] = uint8_t(v >> (8 * i));
}

// The bytes of the file, read forward; every read says whether the bytes were there.
class Input {
public:
    explicit Input(std::span<const uint8_t> bytes) : m_Bytes(bytes) {}
    bool Byte(uint8_t& b) {
        if (m_Pos >= m_Bytes.size()) return false;
        b = m_Bytes[m_Pos++];
        return true;
    }
    const uint8_t* Take(size_t n) {
        if (m_Bytes.size() - m_Pos < n) return nullptr;
        const uint8_t* p = m_Bytes.data() + m_Pos;
        m_Pos += n;
        return p;
    }
    bool Skip(size_t n) { return Take(n) != nullptr; }
    size_t Remaining() const { return m_Bytes.size() - m_Pos; }

private:
    std::span<const uint8_t> m_Bytes;
    size_t m_Pos = 0;
};

// Data sub-blocks (a length byte 1..255, then that many bytes) ending at a zero-length block.
bool SkipSubBlocks(Input& in) {
    for (;;) {
        uint8_t length = 0;
        if (!in.Byte(length)) return false;
        if (length == 0) return true;
        if (!in.Skip(length)) return false;
    }
}

// The variable-length-code LZW decoder of one image.
class Lzw {
public:
    Lzw(std::span<const uint8_t> data, int initialSize) : m_Data(data), m_Initial(initialSize) {
        m_Clear = 1 << initialSize;
        m_End = m_Clear + 1;
        Reset();
    }

    // Decodes `count` pixels, handing each run of pixels to put(pixels, n). The error number, or 0.
    template <class Put>
    int Decode(uint64_t count, Put&& put) {
        while (count > 0) {
            int code = 0;
            if (!ReadCode(code)) return kGifReadFailed;
            if (code == m_Clear) {
                Reset();
                continue;
            }
            if (code == m_End) return kGifEarlyEnd;
            // The code's string, last pixel first, onto the stack.
            int depth = 0;
            uint8_t first = 0;
            if (code < m_Clear) {
                m_Stack[depth++] = uint8_t(code);
                first = uint8_t(code);
            } else if (code < m_Next) {
                if (!Expand(code, depth, first)) return kGifBadData;
            } else if (code == m_Next && m_Previous != kNoCode) {
                // The string of the previous code followed by its own first pixel (the code the
                // encoder has only just defined).
                if (!Expand(m_Previous, depth, first)) return kGifBadData;
                for (int i = depth; i > 0; --i)
                    m_Stack[i] = m_Stack[i - 1];
                m_Stack[0] = first;
                ++depth;
            } else {
                return kGifBadData;
            }
            if (m_Previous != kNoCode && m_Next < kTableSize) {
                m_Prefix[m_Next] = uint16_t(m_Previous);
                m_Suffix[m_Next] = first;
                ++m_Next;
                if (m_Next == (1 << m_Size) && m_Size < 12) ++m_Size;
            }
            m_Previous = code;
            // Never more pixels than the image has left.
            uint8_t run[kStackSize];
            int n = 0;
            while (depth > 0 && uint64_t(n) < count)
                run[n++] = m_Stack[--depth];
            put(run, n);
            count -= n;
        }
        return kGifNoError;
    }

private:
    void Reset() {
        m_Prefix.fill(kNoCode);
        m_Next = m_Clear + 2;
        m_Size = m_Initial + 1;
        m_Previous = kNoCode;
    }

    bool ReadCode(int& code) {
        while (m_Bits < m_Size) {
            if (m_Pos >= m_Data.size()) return false;
            m_Buffer |= uint32_t(m_Data[m_Pos++]) << m_Bits;
            m_Bits += 8;
        }
        code = int(m_Buffer & ((1u << m_Size) - 1));
        m_Buffer >>= m_Size;
        m_Bits -= m_Size;
        return true;
    }

    // Walks a code's prefix chain onto the stack; false when the chain is longer than the table
    // or leads through a code that is not a string.
    bool Expand(int code, int& depth, uint8_t& first) {
        int c = code;
        while (c >= m_Clear) {
            if (c == m_Clear || c == m_End || c >= m_Next || depth >= kTableSize - 1 ||
                m_Prefix[c] == kNoCode)
                return false;
            m_Stack[depth++] = m_Suffix[c];
            c = m_Prefix[c];
        }
        m_Stack[depth++] = uint8_t(c);
        first = uint8_t(c);
        return true;
    }

    std::span<const uint8_t> m_Data;  // the image's data sub-blocks joined
    size_t m_Pos = 0;
    int m_Initial;
    int m_Clear = 0, m_End = 0, m_Next = 0, m_Size = 0;
    int m_Previous = kNoCode;
    uint32_t m_Buffer = 0;
    int m_Bits = 0;
    std::array<uint16_t, kTableSize> m_Prefix{};
    std::array<uint8_t, kTableSize> m_Suffix{};
    std::array<uint8_t, kStackSize> m_Stack{};
};

// The rows in the order an interlaced image sends them: every 8th from 0, every 8th from 4, every
// 4th from 2, every 2nd from 1.
std::vector<int> InterlacedRows(int height) {
    std::vector<int> rows;
    rows.reserve(height);
    for (const auto& [start, step] : {std::pair{0, 8}, std::pair{4, 8}, std::pair{2, 4}, std::pair{1, 2}})
        for (int r = start; r < height; r += step)
            rows.push_back(r);
    return rows;
}

int DecodeImage(std::span<const uint8_t> bytes, PackedDib& dib) {
    Input in(bytes);
    const uint8_t* signature = in.Take(6);
    if (!signature) return kGifReadFailed;
    // GIF89a adds only extension blocks (passed over below) and flags this decoder does not use.
    if (std::memcmp(signature, "GIF87a", 6) != 0 && std::memcmp(signature, "GIF89a", 6) != 0)
        return kGifNotGif;
    const uint8_t* screen = in.Take(7);
    if (!screen) return kGifReadFailed;
    const uint8_t screenPacked = screen[4];
    const uint8_t* globalTable = nullptr;
    int globalBits = 0;
    if (screenPacked & 0x80) {
        globalBits = (screenPacked & 7) + 1;
        if (!(globalTable = in.Take(3u << globalBits))) return kGifReadFailed;
    }

    // Records up to the first image: extension blocks (a function code, then data sub-blocks up
    // to a zero-length one) are passed over, whatever their function.
    for (;;) {
        uint8_t kind = 0;
        if (!in.Byte(kind)) return kGifReadFailed;
        if (kind == ',') break;
        if (kind == ';') return kGifReadFailed;  // the trailer before any image
        if (kind != '!') return kGifUnknownRecord;
        uint8_t function = 0;
        if (!in.Byte(function) || !SkipSubBlocks(in)) return kGifReadFailed;
    }
    const uint8_t* descriptor = in.Take(9);
    if (!descriptor) return kGifReadFailed;
    const int width = U16(descriptor + 4), height = U16(descriptor + 6);
    const uint8_t packed = descriptor[8];
    const bool interlaced = (packed & 0x40) != 0;
    const uint8_t* table = globalTable;
    int tableBits = globalBits;
    if (packed & 0x80) {
        tableBits = (packed & 7) + 1;
        if (!(table = in.Take(3u << tableBits))) return kGifReadFailed;
    }
    uint8_t initialSize = 0;
    if (!in.Byte(initialSize)) return kGifReadFailed;
    if (width == 0 || height == 0 || initialSize < 1 || initialSize > 11) return kGifBadData;
    // Every code takes at least two bits and gives at most 4097 pixels: data that cannot hold the
    // image end early, and no bitmap is made for them.
    if (uint64_t(width) * height > uint64_t(in.Remaining()) * 4 * (kStackSize + 1)) return kGifReadFailed;

    dib = DibCreate(width, height, 8);
    if (dib.empty()) return kGifNoMemory;
    uint8_t* palette = dib.data() + kInfoHeaderSize;
    if (table)
        for (int i = 0; i < (1 << tableBits); ++i) {
            palette[4 * i] = table[3 * i + 2];
            palette[4 * i + 1] = table[3 * i + 1];
            palette[4 * i + 2] = table[3 * i];
        }

    // GIF row 0 is the DIB's last row.
    uint8_t* bits = DibBits(dib.data());
    const size_t pitch = DibRowBytes(width, 8);
    const std::vector<int> order = interlaced ? InterlacedRows(height) : std::vector<int>();
    int arrival = 0, column = 0;
    auto rowStart = [&](int arrivalRow) {
        const int row = interlaced ? order[arrivalRow] : arrivalRow;
        return bits + size_t(height - 1 - row) * pitch;
    };
    uint8_t* out = rowStart(0);
    // The image's data: sub-blocks (a length byte 1..255, then the bytes) up to the zero-length
    // one, joined so that codes are read across their borders.
    std::vector<uint8_t> data;
    data.reserve(in.Remaining());
    for (;;) {
        uint8_t length = 0;
        if (!in.Byte(length)) return kGifReadFailed;
        if (length == 0) break;
        const uint8_t* block = in.Take(length);
        if (!block) return kGifReadFailed;
        data.insert(data.end(), block, block + length);
    }
    Lzw lzw(data, initialSize);
    const int error = lzw.Decode(uint64_t(width) * height, [&](const uint8_t* pixels, int n) {
        while (n > 0) {
            const int k = std::min(n, width - column);
            std::memcpy(out + column, pixels, size_t(k));
            pixels += k;
            n -= k;
            column += k;
            if (column == width) {
                column = 0;
                if (++arrival < height) out = rowStart(arrival);
            }
        }
    });
    return error;
}

}  // namespace

bool CGifDecoder::DecodeToDib(const std::string& path, PackedDib& dib) {
    dib.clear();
    std::vector<uint8_t> bytes;
    std::string reason;
    if (!ReadWholeFile(path, bytes, &reason)) {
        m_Error = kGifCannotOpen;
        return false;
    }
    return DecodeToDib(bytes, dib);
}

bool CGifDecoder::DecodeToDib(std::span<const uint8_t> bytes, PackedDib& dib) {
    dib.clear();
    m_Error = DecodeImage(bytes, dib);
    if (m_Error != kGifNoError) DibFree(dib);
    return m_Error == kGifNoError;
}

void DibFree(PackedDib& dib) {
    PackedDib().swap(dib);
}

uint32_t DibColourCount(const uint8_t* header) {
    const uint32_t size = U32(header);
    if (size >= kInfoHeaderSize) {
        if (const uint32_t used = U32(header + 32)) return used;
    }
    const uint16_t bits = size == kCoreHeaderSize ? U16(header + 10) : U16(header + 14);
    switch (bits) {
        case 1:
            return 2;
        case 4:
            return 16;
        case 8:
            return 256;
        default:
            return 0;
    }
}

uint32_t DibPaletteBytes(const uint8_t* header) {
    return DibColourCount(header) * (U32(header) == kCoreHeaderSize ? 3 : 4);
}

uint32_t DibRowBytes(int width, int bits) {
    return static_cast<uint32_t>((uint64_t(width) * bits + 31) / 32 * 4);
}

PackedDib DibCreate(int width, int height, int bits) {
    if (width <= 0 || height <= 0) return {};
    bits = bits < 2 ? 1 : bits <= 4 ? 4 : bits <= 8 ? 8 : bits <= 24 ? 24 : 4;
    const uint64_t palette = bits == 24 ? 0 : (uint64_t{1} << bits) * 4;
    const uint64_t size = kInfoHeaderSize + palette + uint64_t(height) * DibRowBytes(width, bits);
    if (size > kMaxDibBytes) return {};
    PackedDib dib(size, 0);
    uint8_t* h = dib.data();
    Put32(h, kInfoHeaderSize);
    Put32(h + 4, uint32_t(width));
    Put32(h + 8, uint32_t(height));
    Put16(h + 12, 1);
    Put16(h + 14, uint16_t(bits));
    return dib;
}

uint8_t* DibBits(uint8_t* header) {
    return header + U32(header) + DibPaletteBytes(header);
}

const uint8_t* DibBits(const uint8_t* header) {
    return header + U32(header) + DibPaletteBytes(header);
}

int32_t DibWidth(const uint8_t* header) {
    return static_cast<int32_t>(U32(header + 4));
}

int32_t DibHeight(const uint8_t* header) {
    return static_cast<int32_t>(U32(header + 8));
}

uint16_t DibBitCount(const uint8_t* header) {
    return U16(header + 14);
}
