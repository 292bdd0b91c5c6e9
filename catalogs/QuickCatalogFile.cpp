#include "QuickCatalogFile.h"

#include "BinaryReader.h"
#include "BinaryWriter.h"

#include <cstring>

namespace {

// show, three string lengths, type, symbol, RA, Dec, two sizes, magnitude, position angle.
constexpr size_t kMinEntrySize = 2 + 3 * 4 + 2 + 2 + 4 * 4 + 2 + 2;

std::string ReadString(CBinaryReader& in) {
    const int32_t length = in.ReadI32();
    if (length <= 0) return {};
    in.Require(static_cast<size_t>(length));
    return in.ReadRawString(static_cast<size_t>(length));
}

void WriteString(CBinaryWriter& out, const std::string& text) {
    out.WriteI32(static_cast<int32_t>(text.size()));
    out.WriteRawString(text);
}

}  // namespace

QuickCatalogStatus DecodeQuickCatalog(std::span<const uint8_t> bytes,
                                      std::vector<QuickCatalogEntry>& entries) {
    if (bytes.size() < kQuickCatalogMagicSize ||
        std::memcmp(bytes.data(), kQuickCatalogMagic, kQuickCatalogMagicSize) != 0)
        return QuickCatalogStatus::WrongMagic;
    try {
        CBinaryReader in(bytes);
        in.Skip(kQuickCatalogMagicSize);
        if (in.ReadU16() > kQuickCatalogVersion) return QuickCatalogStatus::TooNew;
        const int32_t count = in.ReadI32();
        if (count < 0) return QuickCatalogStatus::Damaged;
        in.CheckCount(static_cast<uint64_t>(count), kMinEntrySize);
        std::vector<QuickCatalogEntry> read;
        read.reserve(static_cast<size_t>(count));
        for (int32_t i = 0; i < count; ++i) {
            QuickCatalogEntry e;
            e.Show = in.ReadU16() == 1 ? 1 : 0;
            e.Name = ReadString(in);
            e.Notes = ReadString(in);
            e.Epoch = ReadString(in);
            e.Type = in.ReadI16();
            e.Symbol = in.ReadI16();
            e.RA = in.ReadI32();
            e.Dec = in.ReadI32();
            e.MajorSize = in.ReadI32();
            e.MinorSize = in.ReadI32();
            e.Magnitude = in.ReadI16();
            e.PositionAngle = in.ReadI16();
            read.push_back(std::move(e));
        }
        entries = std::move(read);
        return QuickCatalogStatus::Ok;
    } catch (const CFileFormatError&) {
        return QuickCatalogStatus::Damaged;
    }
}

std::vector<uint8_t> EncodeQuickCatalog(const std::vector<QuickCatalogEntry>& entries) {
    CBinaryWriter out;
    out.WriteBytes(kQuickCatalogMagic, kQuickCatalogMagicSize);
    out.WriteU16(kQuickCatalogVersion);
    out.WriteI32(static_cast<int32_t>(entries.size()));
    for (const QuickCatalogEntry& e : entries) {
        out.WriteU16(e.Show ? 1 : 0);
        WriteString(out, e.Name);
        WriteString(out, e.Notes);
        WriteString(out, e.Epoch);
        out.WriteI16(e.Type);
        out.WriteI16(e.Symbol);
        out.WriteI32(e.RA);
        out.WriteI32(e.Dec);
        out.WriteI32(e.MajorSize);
        out.WriteI32(e.MinorSize);
        out.WriteI16(e.Magnitude);
        out.WriteI16(e.PositionAngle);
    }
    return std::move(out.Bytes());
}

QuickCatalogStatus ReadQuickCatalogFile(const std::string& path, std::vector<QuickCatalogEntry>& entries,
                                        FileLoad* load) {
    std::vector<uint8_t> bytes;
    FileLoad found = ReadUserList(path, bytes);
    QuickCatalogStatus status = QuickCatalogStatus::NotRead;
    if (found.Read()) {
        status = DecodeQuickCatalog(bytes, entries);
        // A quick catalog this program cannot make sense of: a newer version wrote it, or it is
        // damaged. Not a file of another kind, which was never a quick catalog.
        if (status == QuickCatalogStatus::TooNew || status == QuickCatalogStatus::Damaged)
            found = found.AsNewer();
    }
    if (load) *load = found;
    return status;
}

bool WriteQuickCatalogFile(const std::string& path, const std::vector<QuickCatalogEntry>& entries,
                           FileSaveError* error) {
    FileSaveError none;
    return SaveFileAtomically(path, EncodeQuickCatalog(entries), error ? error : &none);
}
