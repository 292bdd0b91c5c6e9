#include "CatalogDefinition.h"

#include "BinaryReader.h"
#include "BinaryWriter.h"

#include <cstring>

namespace {

constexpr size_t kMagicSize = 8;
// The fewest bytes one list element can take in a file, for bounding counts by what remains.
constexpr size_t kFieldMinBytes = 4 + 4 + 4 + 4;  // two empty texts, two columns
constexpr size_t kSymbolMinBytes = 4 + 4;         // two empty texts
constexpr size_t kRuleMinBytes = 4 + 4 + 4 + 4;   // three int32 and an empty text

// A count read from the file: negative is empty or refused by the file's rule, and a positive one
// must leave room for that many elements.
size_t ReadListCount(CBinaryReader& in, size_t elementMinBytes, bool negativeIsEmpty) {
    const int32_t count = in.ReadI32();
    if (count < 0) {
        if (negativeIsEmpty) return 0;
        throw CFileFormatError("negative count");
    }
    in.CheckCount(static_cast<uint64_t>(count), elementMinBytes);
    return static_cast<size_t>(count);
}

}  // namespace

void WriteCatalogText(CBinaryWriter& out, const std::string& text) {
    out.WriteI32(static_cast<int32_t>(text.size()));
    out.WriteRawString(text);
}

std::string ReadCatalogText(CBinaryReader& in, bool negativeIsEmpty) {
    const int32_t count = in.ReadI32();
    if (count < 0) {
        if (negativeIsEmpty) return {};
        throw CFileFormatError("negative text length");
    }
    return in.ReadRawString(static_cast<size_t>(count));
}

void WriteDefinitionLayout(CBinaryWriter& out, const CatalogDefinition& d) {
    out.WriteI32(d.RecordLength);
    out.WriteI32(static_cast<int32_t>(d.Fields.size()));
    for (const FieldDefinition& f : d.Fields) {
        WriteCatalogText(out, f.Name);
        WriteCatalogText(out, f.Unit);
        out.WriteI32(f.StartColumn);
        out.WriteI32(f.EndColumn);
    }
    out.WriteI32(d.RAFormat);
    for (int32_t f : d.RAFields)
        out.WriteI32(f);
    out.WriteI32(d.DecFormat);
    for (int32_t f : d.DecFields)
        out.WriteI32(f);
    WriteCatalogText(out, d.Epoch);
    out.WriteI32(d.LabelCount);
    for (int32_t f : d.LabelFields)
        out.WriteI32(f);
    for (const std::string& p : d.LabelPrefixes)
        WriteCatalogText(out, p);
    for (int32_t v : {d.SizeMode, d.SizeUnit, d.SizeIsDiameter, d.MajorAxisField, d.MinorAxisField,
                      d.HasPositionAngle, d.PositionAngleField, d.MagnitudeCount})
        out.WriteI32(v);
    for (int32_t f : d.MagnitudeFields)
        out.WriteI32(f);
    for (int32_t v : {d.DefaultObjectType, d.DefaultSymbol, d.ColourMode, d.ScreenColour, d.PrinterColour})
        out.WriteI32(v);
}

void ReadDefinitionLayout(CBinaryReader& in, CatalogDefinition& d, bool negativeIsEmpty) {
    d.RecordLength = in.ReadI32();
    const size_t fieldCount = ReadListCount(in, kFieldMinBytes, negativeIsEmpty);
    d.Fields.clear();
    d.Fields.reserve(fieldCount);
    for (size_t i = 0; i < fieldCount; ++i) {
        FieldDefinition f;
        f.Name = ReadCatalogText(in, negativeIsEmpty);
        f.Unit = ReadCatalogText(in, negativeIsEmpty);
        f.StartColumn = in.ReadI32();
        f.EndColumn = in.ReadI32();
        d.Fields.push_back(std::move(f));
    }
    d.RAFormat = in.ReadI32();
    for (int32_t& f : d.RAFields)
        f = in.ReadI32();
    d.DecFormat = in.ReadI32();
    for (int32_t& f : d.DecFields)
        f = in.ReadI32();
    d.Epoch = ReadCatalogText(in, negativeIsEmpty);
    d.LabelCount = in.ReadI32();
    for (int32_t& f : d.LabelFields)
        f = in.ReadI32();
    for (std::string& p : d.LabelPrefixes)
        p = ReadCatalogText(in, true);
    for (int32_t* v : {&d.SizeMode, &d.SizeUnit, &d.SizeIsDiameter, &d.MajorAxisField, &d.MinorAxisField,
                       &d.HasPositionAngle, &d.PositionAngleField, &d.MagnitudeCount})
        *v = in.ReadI32();
    for (int32_t& f : d.MagnitudeFields)
        f = in.ReadI32();
    for (int32_t* v :
         {&d.DefaultObjectType, &d.DefaultSymbol, &d.ColourMode, &d.ScreenColour, &d.PrinterColour})
        *v = in.ReadI32();
}

std::vector<uint8_t> EncodeCatalogDefinition(const CatalogDefinition& d) {
    CBinaryWriter out;
    out.WriteBytes(kDefinitionMagic, kMagicSize);
    out.WriteI32(kDefinitionVersion);
    out.WriteFixedString(d.DataFilePath, kDataFilePathSize);
    WriteCatalogText(out, d.Title);
    WriteCatalogText(out, d.Notes);
    WriteDefinitionLayout(out, d);
    out.WriteI32(d.TypeMode);
    out.WriteI32(static_cast<int32_t>(d.UserSymbols.size()));
    for (const UserSymbol& s : d.UserSymbols) {
        WriteCatalogText(out, s.Name);
        WriteCatalogText(out, s.DrawingText);
    }
    out.WriteI32(static_cast<int32_t>(d.TypeRules.size()));
    for (const TypeRule& r : d.TypeRules) {
        out.WriteI32(r.Field);
        out.WriteI32(r.Symbol);
        out.WriteI32(r.ObjectType);
        WriteCatalogText(out, r.Value);
    }
    return std::move(out.Bytes());
}

DefinitionReadStatus DecodeCatalogDefinition(std::span<const uint8_t> bytes, CatalogDefinition& definition) {
    if (bytes.size() < kMagicSize || std::memcmp(bytes.data(), kDefinitionMagic, kMagicSize) != 0)
        return DefinitionReadStatus::WrongMagic;
    try {
        CBinaryReader in(bytes);
        in.Skip(kMagicSize);
        const int32_t version = in.ReadI32();
        CatalogDefinition d;  // members missing from older versions keep their defaults
        d.DataFilePath = in.ReadFixedString(kDataFilePathSize);
        d.Title = ReadCatalogText(in, true);
        d.Notes = ReadCatalogText(in, true);
        ReadDefinitionLayout(in, d, true);
        if (version >= 2) {
            d.TypeMode = in.ReadI32();
            const size_t symbols = ReadListCount(in, kSymbolMinBytes, true);
            d.UserSymbols.resize(symbols);
            for (UserSymbol& s : d.UserSymbols) {
                s.Name = ReadCatalogText(in, true);
                s.DrawingText = ReadCatalogText(in, true);
            }
            const size_t rules = ReadListCount(in, kRuleMinBytes, true);
            d.TypeRules.resize(rules);
            for (TypeRule& r : d.TypeRules) {
                r.Field = in.ReadI32();
                r.Symbol = in.ReadI32();
                r.ObjectType = in.ReadI32();
                r.Value = ReadCatalogText(in, true);
            }
        }
        definition = std::move(d);
        return DefinitionReadStatus::Ok;
    } catch (const CFileFormatError&) {
        return DefinitionReadStatus::Damaged;
    }
}

int FirstFieldOutsideRecord(const CatalogDefinition& d) {
    for (size_t i = 0; i < d.Fields.size(); ++i) {
        const FieldDefinition& f = d.Fields[i];
        if (f.StartColumn < 1 || f.EndColumn < f.StartColumn || f.EndColumn > d.RecordLength)
            return static_cast<int>(i);
    }
    return -1;
}

namespace {

// A field reference into the old list, moved to the new list of newCount fields.
int32_t FollowFieldReference(int32_t reference, std::span<const int> newIndexOfOld, size_t newCount) {
    if (reference < 0) return reference;
    if (static_cast<size_t>(reference) < newIndexOfOld.size()) {
        const int moved = newIndexOfOld[static_cast<size_t>(reference)];
        return moved < 0 ? -1 : moved;
    }
    return static_cast<size_t>(reference) < newCount ? -1 : reference;
}

}  // namespace

void RenumberFieldReferences(CatalogDefinition& d, std::span<const int> newIndexOfOld) {
    const size_t count = d.Fields.size();
    auto follow = [&](int32_t& field) { field = FollowFieldReference(field, newIndexOfOld, count); };
    for (int32_t& f : d.RAFields)
        follow(f);
    for (int32_t& f : d.DecFields)
        follow(f);
    for (int32_t& f : d.LabelFields)
        follow(f);
    follow(d.MajorAxisField);
    follow(d.MinorAxisField);
    follow(d.PositionAngleField);
    for (int32_t& f : d.MagnitudeFields)
        follow(f);
    for (TypeRule& r : d.TypeRules)
        follow(r.Field);
}

void RenumberUserSymbolCodes(CatalogDefinition& d, std::span<const int> newIndexOfOld) {
    const int64_t oldCount = static_cast<int64_t>(newIndexOfOld.size());
    const int64_t newCount = static_cast<int64_t>(d.UserSymbols.size());
    auto follow = [&](int32_t& code) {
        if (code >= 0) return;
        const int64_t k = -static_cast<int64_t>(code) - 1;  // in 64 bits: the code may be INT32_MIN
        if (k < oldCount) {
            const int moved = newIndexOfOld[static_cast<size_t>(k)];
            code = moved < 0 ? kSymbolUnspecified : UserSymbolCode(moved);
        } else if (k < newCount) {
            code = kSymbolUnspecified;
        }
    };
    follow(d.DefaultSymbol);
    for (TypeRule& r : d.TypeRules)
        follow(r.Symbol);
}
