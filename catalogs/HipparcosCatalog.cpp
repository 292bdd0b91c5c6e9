#include "HipparcosCatalog.h"

#include "StarFileAccess.h"

#include <vector>

using namespace starfiles;

HipparcosRecord DecodeHipparcosRecord(const uint8_t* p) {
    HipparcosRecord r;
    r.Hip = LoadI32(p);
    r.VMagnitude = LoadI16(p + 4);
    r.RA = LoadI32(p + 6);
    r.Dec = LoadI32(p + 10);
    r.Parallax = LoadF32(p + 14);
    r.PmRA = LoadF32(p + 18);
    r.PmDec = LoadF32(p + 22);
    r.ErrorRA = LoadU16(p + 26);
    r.ErrorDec = LoadU16(p + 28);
    r.ErrorParallax = LoadU16(p + 30);
    r.ErrorPmRA = LoadU16(p + 32);
    r.ErrorPmDec = LoadU16(p + 34);
    r.GoodnessOfFit = LoadI16(p + 36);
    r.BT = LoadI16(p + 38);
    r.ErrorBT = LoadI16(p + 40);
    r.VT = LoadI16(p + 42);
    r.ErrorVT = LoadI16(p + 44);
    r.BV = LoadI16(p + 46);
    r.ErrorBV = LoadI16(p + 48);
    r.VI = LoadI16(p + 50);
    r.ErrorVI = LoadI16(p + 52);
    r.Hp = LoadF32(p + 54);
    r.ErrorHp = LoadF32(p + 58);
    r.ScatterHp = LoadI16(p + 62);
    r.ObservationsHp = LoadI16(p + 64);
    r.HpMaximum = LoadI16(p + 66);
    r.HpMinimum = LoadI16(p + 68);
    r.VariabilityPeriod = LoadF32(p + 70);
    r.CcdmRA = LoadI16(p + 74);
    r.CcdmDec = LoadI16(p + 76);
    r.ReferenceComponent = static_cast<char>(p[78]);
    r.OtherComponent = static_cast<char>(p[79]);
    r.PositionAngle = LoadI16(p + 80);
    r.Separation = LoadI16(p + 82);
    r.ErrorSeparation = LoadI16(p + 84);
    r.MagnitudeDifference = LoadI16(p + 86);
    r.ErrorMagnitudeDifference = LoadI16(p + 88);
    r.VIReduction = LoadI16(p + 90);
    r.Hd = LoadI32(p + 92);
    r.Bd = LoadI16(p + 96);
    r.Cd = LoadI16(p + 98);
    r.Cpd = LoadI16(p + 100);
    r.BdZone = p[102];
    r.BdSuffix = static_cast<char>(p[103]);
    r.CdZone = p[104];
    r.CpdZone = p[105];
    r.PositionReference = static_cast<char>(p[106]);
    r.RejectedPercent = static_cast<int8_t>(p[107]);
    r.TychoReference = static_cast<char>(p[108]);
    r.VIMethod = static_cast<char>(p[109]);
    r.HpReference = static_cast<char>(p[110]);
    r.SpectralType = LoadFixedText(p + 111, 12);
    r.Flags1 = LoadU32(p + 123);
    r.Flags2 = LoadU32(p + 127);
    return r;
}

bool ReadHipparcosRecord(int hip, HipparcosRecord& record) {
    if (hip < 1) return false;
    std::vector<uint8_t> entry;
    if (!ReadDataFileRange(kHipparcosIndexFile, static_cast<uint64_t>(hip - 1) * 4, 4, entry)) return false;
    const int32_t number = LoadI32(entry.data());
    if (number <= 0) return false;
    std::vector<uint8_t> bytes;
    if (!ReadDataFileRange(kHipparcosRecordFile, static_cast<uint64_t>(number - 1) * kHipparcosRecordSize,
                           kHipparcosRecordSize, bytes))
        return false;
    record = DecodeHipparcosRecord(bytes.data());
    return true;
}
