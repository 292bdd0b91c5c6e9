#include "MapAnnotation.h"

#include "BinaryReader.h"
#include "BinaryWriter.h"

void CAnnotationList::WriteMapFile(CBinaryWriter& file) const {
    file.WriteI16(static_cast<int16_t>(Annotations.size()));
    for (const MapAnnotation& a : Annotations) {
        file.WriteF64(a.RA);
        file.WriteF64(a.Dec);
        file.WriteI16(a.Kind);
        for (double v : a.Sizes)
            file.WriteF64(v);
        for (int32_t v : a.Styles)
            file.WriteI32(v);
        for (uint8_t v : a.Flags)
            file.WriteU8(v);
        for (int32_t v : a.Colours)
            file.WriteI32(v);
        WriteLogFont(file, a.Font);
        file.WriteI32(static_cast<int32_t>(a.Text.size()));
        file.WriteRawString(a.Text);
    }
}

void CAnnotationList::ReadMapFile(CBinaryReader& file, int version) {
    if (version < 4) return;
    const int16_t count = file.ReadI16();
    if (count < 0) throw CFileFormatError("annotation count");
    std::vector<MapAnnotation> read;
    for (int16_t i = 0; i < count; ++i) {
        MapAnnotation a;
        if (version < 6) {
            a.Sizes[0] = file.ReadF64();
            a.RA = file.ReadF64();
            a.Dec = file.ReadF64();
            a.Kind = file.ReadI16();
        } else {
            a.RA = file.ReadF64();
            a.Dec = file.ReadF64();
            a.Kind = file.ReadI16();
            for (double& v : a.Sizes)
                v = file.ReadF64();
            for (int32_t& v : a.Styles)
                v = file.ReadI32();
            for (uint8_t& v : a.Flags)
                v = file.ReadU8();
            for (int32_t& v : a.Colours)
                v = file.ReadI32();
            a.Font = ReadLogFont(file);
            const int32_t length = file.ReadI32();
            if (length < 0) throw CFileFormatError("annotation text length");
            file.Require(static_cast<size_t>(length));
            a.Text = file.ReadRawString(static_cast<size_t>(length));
        }
        read.push_back(std::move(a));
    }
    Annotations = std::move(read);
    m_Computed = false;
}
