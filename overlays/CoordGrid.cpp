#include "CoordGrid.h"

#include "BinaryReader.h"
#include "BinaryWriter.h"

void CCoordGrid::WriteMapFile(CBinaryWriter& file) const {
    file.WriteI16(LabelVisible);
    file.WriteI16(Method);
    file.WriteI16(Interval1);
    file.WriteI16(Interval2);
}

void CCoordGrid::ReadMapFile(CBinaryReader& file, int version) {
    if (version < m_FirstVersion) return;
    file.Require(version < 6 ? 12 : 8);
    LabelVisible = file.ReadI16();
    Method = file.ReadI16();
    Interval1 = file.ReadI16();
    if (version < 6) file.Skip(2);
    Interval2 = file.ReadI16();
    if (version < 6) file.Skip(2);
}
