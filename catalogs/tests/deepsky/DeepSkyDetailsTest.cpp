// The five detail catalogues: each record read at its documented offsets, written back byte for
// byte, and looked up at the first and last index entry and outside them; counts from the files
// clamped to their slots.

#include "DeepSkyTestData.h"

#include <cstring>
#include <functional>

namespace {

// A record's bytes, with values placed by hand at the documented offsets (independently of the
// field lists the readers and writers share).
class RawRecord {
public:
    // Every byte starts at zero, so a field that a test leaves out is zero or empty text on disk,
    // and the encoder must write zeros there for the final byte comparison to hold.
    explicit RawRecord(size_t size) : m_bytes(size, 0) {}
    // Each setter returns the record itself, so calls can be chained. A later call that overlaps
    // an earlier one overwrites its bytes.
    RawRecord& I16(size_t offset, int16_t v) { return Put(offset, &v, 2); }
    RawRecord& U16(size_t offset, uint16_t v) { return Put(offset, &v, 2); }
    RawRecord& I32(size_t offset, int32_t v) { return Put(offset, &v, 4); }
    RawRecord& F32(size_t offset, float v) { return Put(offset, &v, 4); }
    RawRecord& U8(size_t offset, uint8_t v) { return Put(offset, &v, 1); }
    // Writes the characters without a terminator; the zeros already in the record end the text. A
    // text that reaches up to the next field has no zero of its own.
    RawRecord& Text(size_t offset, const std::string& s) { return Put(offset, s.data(), s.size()); }
    // A blank-padded field.
    RawRecord& Fixed(size_t offset, const std::string& s, size_t n) {
        // The resize pads as well as cuts: "Sb" with n = 8 becomes "Sb" and six blanks, while a
        // text longer than n loses its end.
        std::string field = s;
        field.resize(n, ' ');
        return Text(offset, field);
    }
    // The reference points into this object. When a chain starts from a temporary record, it stays
    // valid until the end of the full expression, which is long enough to pass it straight to
    // WriteOne.
    const std::vector<uint8_t>& Bytes() const { return m_bytes; }

private:
    // n counts bytes. Copying bytes instead of storing through a typed pointer lets a value sit at
    // an odd offset, such as the 16-bit magnitude at 791 in the planetary nebula record.
    RawRecord& Put(size_t offset, const void* p, size_t n) {
        EXPECT_LE(offset + n, m_bytes.size());
        std::memcpy(m_bytes.data() + offset, p, n);  // the test machine is little-endian
        return *this;
    }
    std::vector<uint8_t> m_bytes;
};

// An index with one entry, database record 7 -> catalogue record 1, over a record file whose
// record 1 is `bytes` (record 0 is zeros).
class DetailFilesTest : public DeepSkyDataTest {
protected:
    // Writes both files for one lookup. The index is a single pair of 32-bit integers, first the
    // database record and then the catalogue record, which is why the tests below ask for record
    // 7.
    void WriteOne(const char* indexFile, const char* recordFile, const std::vector<uint8_t>& bytes) {
        CBinaryWriter index;
        index.WriteI32(7);
        index.WriteI32(1);
        WriteFile(indexFile, index.Bytes());
        // The zero record in front puts the real one at offset bytes.size(). A reader that ignored
        // the record number in the index would land on record 0 and return zeros, failing the
        // field checks.
        std::vector<uint8_t> records(bytes.size(), 0);
        records.insert(records.end(), bytes.begin(), bytes.end());
        WriteFile(recordFile, records);
    }
};

// Goes from bytes to fields and back to bytes. The hand-placed values catch a field list with a
// wrong offset, which a round trip through the shared list alone would not notice.
TEST_F(DetailFilesTest, NgcIcRecordAtItsOffsets) {
    RawRecord raw(kNgcIcRecordSize);
    raw.I32(0, 3846372).I32(4, 14856804).I32(8, 11400).I32(12, 3720).I16(16, 436).I16(18, 344).I16(20, 35);
    // Name slots are 16 bytes from offset 26, so slot 9 starts at 26 + 9 * 16 = 170 and ends at
    // 186, exactly where the classification begins.
    raw.U8(24, 1).U8(25, 2).Text(26, "NGC 224").Text(26 + 9 * 16, "Last slot").Fixed(186, "Sb", 8);
    raw.Text(194, std::string(33, 'r'));
    WriteOne(kNgcIcIndexFile, kNgcIcRecordFile, raw.Bytes());
    NgcIcRecord r;
    ASSERT_TRUE(ReadNgcIcDetails(7, r));
    EXPECT_EQ(r.RA, 3846372);
    EXPECT_EQ(r.Dec, 14856804);
    EXPECT_EQ(r.MajorSize, 11400);
    EXPECT_EQ(r.MinorSize, 3720);
    EXPECT_EQ(r.BMagnitude, 436);
    EXPECT_EQ(r.VMagnitude, 344);
    EXPECT_EQ(r.PositionAngle, 35);
    EXPECT_EQ(r.Class, 1);
    EXPECT_EQ(r.NameCount, 2);
    EXPECT_EQ(r.Names[0], "NGC 224");
    // The count says 2, yet slot 9 must come back too: the reader fills the slots whatever the
    // count is, otherwise the encoder could not restore these bytes.
    EXPECT_EQ(r.Names[9], "Last slot");
    // The blanks of a padded field are kept. Trimming them on reading would make the encoder's
    // output differ from the file unless it padded again.
    EXPECT_EQ(r.Classification, "Sb      ");
    EXPECT_EQ(r.Remarks, std::string(33, 'r'));
    // Compares the whole record, including bytes no setter touched, such as 22 and 23 between the
    // position angle and the class; those have to be written as zeros.
    EXPECT_EQ(EncodeNgcIcRecord(r), raw.Bytes());
}

TEST_F(DetailFilesTest, SacRecordAtItsOffsets) {
    RawRecord raw(kSacRecordSize);
    // Name slots are 18 bytes here: slot 3 starts at 2 + 3 * 18 = 56 and ends at 74, where the
    // right ascension follows.
    raw.I16(0, 2).Text(2, "NGC 7000").Text(2 + 3 * 18, "LBN 373").I32(74, 45000000).I32(78, 16002000);
    raw.I16(82, 400).I16(84, 7990).U8(86, 1).U8(87, 21).I32(88, 7200).I32(92, 6000).I16(96, -1);
    raw.I16(98, 12)
        .I16(100, 9999)
        .Text(102, "E")
        .Text(114, "North America Nebula")
        .Text(162, std::string(71, 'n'));
    WriteOne(kSacIndexFile, kSacRecordFile, raw.Bytes());
    SacRecord r;
    ASSERT_TRUE(ReadSacDetails(7, r));
    EXPECT_EQ(r.NameCount, 2);
    EXPECT_EQ(r.Names[0], "NGC 7000");
    // As with the NGC/IC names, a slot beyond the count of 2 is still read.
    EXPECT_EQ(r.Names[3], "LBN 373");
    EXPECT_EQ(r.RA, 45000000);
    EXPECT_EQ(r.Dec, 16002000);
    EXPECT_EQ(r.Magnitude, 400);
    EXPECT_EQ(r.SurfaceBrightness, 7990);
    EXPECT_EQ(r.Type, 1);
    EXPECT_EQ(r.Constellation, 21);
    EXPECT_EQ(r.MajorSize, 7200);
    EXPECT_EQ(r.MinorSize, 6000);
    // The -1 must survive as a signed 16-bit value; read as unsigned it would be 65535.
    EXPECT_EQ(r.PositionAngle, -1);
    EXPECT_EQ(r.StarCount, 12);
    EXPECT_EQ(r.StarMagnitude, 9999);
    EXPECT_EQ(r.Classification, "E");
    EXPECT_EQ(r.Description, "North America Nebula");
    EXPECT_EQ(r.Notes, std::string(71, 'n'));
    EXPECT_EQ(EncodeSacRecord(r), raw.Bytes());
}

// The widest mix of field types. Bytes 0 to 3 stay zero and no named check looks at them, so they
// are covered by the byte comparison at the end.
TEST_F(DetailFilesTest, LedaRecordAtItsOffsets) {
    RawRecord raw(kLedaRecordSize);
    raw.I32(4, 3846372).I32(8, 14856804).F32(12, 121.17f).F32(16, -21.57f).F32(20, 336.19f).F32(24, 12.55f);
    // The six-byte type text ends at 34, so the floats after it start at 34, 38, 42 and 46, none
    // of them a multiple of 4. The record is packed, and a plain struct with natural alignment
    // would not match it.
    raw.Fixed(28, "Sb", 6).F32(34, 3.0f).F32(38, 0.4f).F32(42, 2.1f).F32(46, 0.5f).U16(50, 17782).U16(52, 27);
    raw.F32(54, 2.57f).U16(58, 30).U16(60, 35).U16(62, 13350).U16(64, 65535).U16(66, 4360).U16(68, 40);
    raw.U16(70, 65535).U16(72, 65535).I16(74, 500).I16(76, 920).I16(78, -9999).I16(80, 860);
    raw.F32(82, 536.f).F32(86, 5.f).F32(90, 510.f).F32(94, 4.f).F32(98, -9999.f).U16(102, 2230).U16(104, 10);
    raw.U16(106, 10500).U16(108, 100).U16(110, 65535).F32(112, -300.f).F32(116, 2.f).F32(120, -301.f);
    raw.F32(124, 4.f).F32(128, -300.5f).F32(132, 1.5f).U16(136, 1).U16(138, 270).U16(140, 490).F32(142, 78.f);
    raw.U16(146, 65535).F32(148, 1.5f).I16(152, 3280).U16(154, 3360).U16(156, 65535).I16(158, 300);
    raw.I16(160, 740).U16(162, 22000).U16(164, 2410).U16(166, 20).U16(168, 65535).U16(170, 65535);
    raw.U16(172, 2405).U16(174, 15).U16(176, 9800).I16(178, -700).F32(180, -35.f).F32(184, -122.f);
    raw.F32(188, -110.f).F32(192, -580.f).U16(196, 24470).U16(198, 65535).I16(200, -21500).I16(202, 3);
    raw.I32(204, 17).U8(208, 0x0B);
    WriteOne(kLedaIndexFile, kLedaRecordFile, raw.Bytes());
    LedaRecord r;
    ASSERT_TRUE(ReadLedaDetails(7, r));
    EXPECT_EQ(r.RA, 3846372);
    EXPECT_EQ(r.Dec, 14856804);
    EXPECT_FLOAT_EQ(r.GalacticLatitude, -21.57f);
    EXPECT_FLOAT_EQ(r.SupergalacticLatitude, 12.55f);
    EXPECT_EQ(r.MorphologicalType, "Sb    ");
    EXPECT_FLOAT_EQ(r.LuminosityClassError, 0.5f);
    EXPECT_EQ(r.Diameter, 17782);
    EXPECT_FLOAT_EQ(r.AxisRatio, 2.57f);
    EXPECT_EQ(r.PositionAngle, 35);
    // 65535 comes through unchanged in an unsigned field, just as -9999 does in the signed and
    // float ones below. The reader hands over the stored numbers and does not translate them.
    EXPECT_EQ(r.SurfaceBrightnessError, 65535);
    EXPECT_EQ(r.EffectiveUB, -9999);
    EXPECT_FLOAT_EQ(r.RotationVelocity, -9999.f);
    EXPECT_EQ(r.LogVelocityDispersion, 2230);
    EXPECT_FLOAT_EQ(r.MeanVelocity, -300.5f);
    EXPECT_FLOAT_EQ(r.Inclination, 78.f);
    EXPECT_EQ(r.LogCorrectedDiameter, 3280);
    EXPECT_EQ(r.LogMaxRotationMean, 2405);
    EXPECT_EQ(r.Index21cm, -700);
    EXPECT_FLOAT_EQ(r.VelocityBackground, -580.f);
    EXPECT_EQ(r.KinematicDistanceModulus, 24470);
    EXPECT_EQ(r.AbsoluteBMagnitude, -21500);
    EXPECT_EQ(r.NameCount, 3);
    EXPECT_EQ(r.FirstName, 17);
    EXPECT_EQ(r.Flags, 0x0B);
    // Several fields set above have no check of their own, for instance the float at 34. A nonzero
    // byte that the reader dropped would be missing here.
    EXPECT_EQ(EncodeLedaRecord(r), raw.Bytes());
}

TEST_F(DetailFilesTest, HarrisRecordAtItsOffsets) {
    RawRecord raw(kHarrisRecordSize);
    raw.Text(0, "NGC 5139").Text(10, "omega Cen").I32(22, 72415200).I32(26, -17086000).I32(30, 30931);
    raw.I32(34, 1497).F32(38, 5.2f).F32(42, 6.4f).F32(46, 3.1f).F32(50, -3.9f).F32(54, 1.3f).I16(58, 12);
    raw.I16(60, 1450).I16(62, 1397).I16(64, 368).I16(66, -1029).I16(68, 5).I16(70, 78).I16(72, 51);
    // The spectral type takes four bytes from 82, so the velocity after it starts at 86, again off
    // a 4-byte boundary.
    raw.I16(74, 105).I16(76, 3).I16(78, -9999).I16(80, -153).Fixed(82, "F7", 4).F32(86, 232.1f);
    raw.F32(90, 0.6f).F32(94, 229.4f).I16(98, 131).U8(100, ':').U8(101, 'c').I16(102, 240).I16(104, 500);
    raw.I16(106, 940).I16(108, 1004).I16(110, 1645).I16(112, 345).Fixed(114, "B", 3).U8(117, ':');
    WriteOne(kHarrisIndexFile, kHarrisRecordFile, raw.Bytes());
    HarrisRecord r;
    ASSERT_TRUE(ReadHarrisDetails(7, r));
    EXPECT_EQ(r.Id, "NGC 5139");
    EXPECT_EQ(r.OtherName, "omega Cen");
    EXPECT_EQ(r.RA, 72415200);
    EXPECT_EQ(r.Dec, -17086000);
    EXPECT_EQ(r.GalacticLatitude, 1497);
    EXPECT_FLOAT_EQ(r.Z, 1.3f);
    EXPECT_EQ(r.Reddening, 12);
    EXPECT_EQ(r.VI, 105);
    EXPECT_EQ(r.HorizontalBranchRatio, -9999);
    EXPECT_EQ(r.Metallicity, -153);
    EXPECT_EQ(r.SpectralType, "F7  ");
    EXPECT_FLOAT_EQ(r.VelocityLSR, 229.4f);
    EXPECT_EQ(r.Concentration, 131);
    // The two flags are separate single characters at 100 and 101, not a terminated text, so they
    // are checked one by one.
    EXPECT_EQ(r.ConcentrationFlags[0], ':');
    EXPECT_EQ(r.ConcentrationFlags[1], 'c');
    EXPECT_EQ(r.LogCentralDensity, 345);
    // "B" is padded to three bytes at 114 and the uncertainty mark follows directly at 117.
    EXPECT_EQ(r.HorizontalBranchMorphology, "B  ");
    EXPECT_EQ(r.HalfMassUncertain, ':');
    EXPECT_EQ(EncodeHarrisRecord(r), raw.Bytes());
}

TEST_F(DetailFilesTest, PnRecordAtItsOffsets) {
    RawRecord raw(kPnRecordSize);
    raw.I32(12, 101376000).I32(16, 11828000).Fixed(20, "Ref 1", 8).Text(28, "Messier").I16(60, 1250);
    // The last name slot starts at 68 + 14 * 18 = 320 and ends at 338, where the count of
    // distances is stored.
    raw.I16(62, 9999).U8(64, '<').U8(65, ' ').I16(66, 2).Text(68, "NGC 6853").Text(68 + 14 * 18, "M 27");
    raw.I16(338, 2);
    // Distance 0 and the last distance slot.
    raw.U8(340, 'S').U8(341, '-').Text(342, "0.2").Text(350, "0.4").U8(358, ':').Text(359, "Acker");
    // A distance slot is 28 bytes: method at +0, qualifier at +1, lower value at +2, value at +10,
    // uncertainty mark at +18 and reference at +19. Slot 15 starts at 340 + 15 * 28 = 760 and ends
    // at 788, where the magnitudes begin.
    raw.U8(340 + 15 * 28, 'X').U8(341 + 15 * 28, ' ').Text(350 + 15 * 28, "0.38");
    raw.I16(788, 1250).U8(790, ' ').I16(791, 1365).U8(793, '>').I16(794, 1394).U8(796, 'A');
    raw.Text(797, "phot1").Text(824, "phot2").Text(852, "DAO").Text(867, "sp ref").Text(876, "WD 1957+225");
    raw.I16(993, -432).I16(995, 20).Text(997, "rv src");
    // The two expansion blocks have the same 14-byte layout, at 1006 and 1020: qualifier, 16-bit
    // velocity, label mark, nine bytes of source and a note.
    raw.U8(1006, ' ').I16(1007, 310).U8(1009, '*').Text(1010, "exp1").U8(1019, '+');
    raw.U8(1020, '<').I16(1021, -9999).U8(1023, ' ').Text(1024, "exp2").U8(1033, '-').U8(1034, 0x0D);
    WriteOne(kPnIndexFile, kPnRecordFile, raw.Bytes());
    PnRecord r;
    ASSERT_TRUE(ReadPnDetails(7, r));
    EXPECT_EQ(r.RA, 101376000);
    EXPECT_EQ(r.Dec, 11828000);
    EXPECT_EQ(r.PositionReference, "Ref 1   ");
    EXPECT_EQ(r.Discoverer, "Messier");
    EXPECT_EQ(r.OpticalDiameter, 1250);
    EXPECT_EQ(r.RadioDiameter, 9999);
    EXPECT_EQ(r.OpticalQualifier, '<');
    EXPECT_EQ(r.NameCount, 2);
    EXPECT_EQ(r.Names[0], "NGC 6853");
    EXPECT_EQ(r.Names[14], "M 27");
    EXPECT_EQ(r.DistanceCount, 2);
    EXPECT_EQ(r.Distances[0].Method, 'S');
    EXPECT_EQ(r.Distances[0].Qualifier, '-');
    EXPECT_EQ(r.Distances[0].LowerValue, "0.2");
    EXPECT_EQ(r.Distances[0].Value, "0.4");
    EXPECT_EQ(r.Distances[0].Uncertain, ':');
    EXPECT_EQ(r.Distances[0].Reference, "Acker");
    // Only two distances are counted, but the last slot is read as well. Together with slot 0 this
    // pins down both the start and the stride of the array.
    EXPECT_EQ(r.Distances[15].Method, 'X');
    EXPECT_EQ(r.Distances[15].Value, "0.38");
    EXPECT_EQ(r.MagnitudeU, 1250);
    EXPECT_EQ(r.MagnitudeB, 1365);
    EXPECT_EQ(r.VQualifier, '>');
    EXPECT_EQ(r.MagnitudeV, 1394);
    EXPECT_EQ(r.PhotometricQuality, 'A');
    EXPECT_EQ(r.PhotometryReference2, "phot2");
    EXPECT_EQ(r.CentralStar, "WD 1957+225");
    EXPECT_EQ(r.RadialVelocity, -432);
    EXPECT_EQ(r.RadialVelocitySource, "rv src");
    EXPECT_EQ(r.ExpansionOIII.Velocity, 310);
    EXPECT_EQ(r.ExpansionOIII.NoIonLabel, '*');
    EXPECT_EQ(r.ExpansionOIII.Source, "exp1");
    EXPECT_EQ(r.ExpansionOIII.Note, '+');
    EXPECT_EQ(r.ExpansionNII.Qualifier, '<');
    EXPECT_EQ(r.ExpansionNII.Velocity, -9999);
    EXPECT_EQ(r.ExpansionNII.Note, '-');
    EXPECT_EQ(r.Flags, 0x0D);
    EXPECT_EQ(EncodePnRecord(r), raw.Bytes());
}

// Each catalogue written with three objects (database records 5, 17, 40, stored in the record
// file in another order) and looked up at the first and last index entry and outside them.
struct LookupCase {
    // Used for the test's name suffix as well as for failure messages, so it must be unique among
    // the cases and hold letters and digits only.
    const char* name;
    std::function<bool(const std::string& root)> write;
    // Reads database record n; returns the RA of what was read, or -1.
    std::function<int32_t(int32_t n)> read;
};

// GoogleTest finds this overload through the argument's type and prints the case by its name
// instead of dumping the bytes of the struct.
void PrintTo(const LookupCase& c, std::ostream* os) {
    *os << c.name;
}

class DetailLookupTest : public DeepSkyDataTest, public ::testing::WithParamInterface<LookupCase> {};

// A failed write ends the test at once, since the lookups after it would say nothing about the
// readers.
TEST_P(DetailLookupTest, FirstLastAndOutOfRange) {
    ASSERT_TRUE(GetParam().write(m_Root));
    // The RA of each written record is 1000 x its database record number.
    for (const int32_t n : {5, 17, 40})
        EXPECT_EQ(GetParam().read(n), 1000 * n) << n;
    // 4 and 41 lie just outside the index, 6 and 39 in its gaps beside an entry. A search that
    // settled for the nearest entry would return 5000 for 4 instead of -1.
    for (const int32_t n : {4, 6, 39, 41, -1, 0})
        EXPECT_EQ(GetParam().read(n), -1) << n;
}

template <class Record>
std::vector<std::pair<int32_t, Record>> ThreeRecords() {
    std::vector<std::pair<int32_t, Record>> entries;
    // The order matters. With an index sorted as 5, 17, 40 and records stored as 40, 5, 17, a
    // lookup that took the index position for the record number would return 40000 for 5, 5000 for
    // 17 and 17000 for 40.
    for (const int32_t n : {40, 5, 17}) {
        Record r;
        r.RA = 1000 * n;
        entries.emplace_back(n, r);
    }
    return entries;
}

// The record type is deduced from the function passed in, so one helper adapts all five readers to
// the signature that LookupCase needs.
template <class Record>
std::function<int32_t(int32_t)> Reader(bool (*read)(int32_t, Record&)) {
    return [read](int32_t n) {
        // A fresh record for each call, so a value from an earlier lookup cannot pass for a
        // result.
        Record r;
        return read(n, r) ? r.RA : -1;
    };
}

INSTANTIATE_TEST_SUITE_P(
    Catalogues, DetailLookupTest,
    ::testing::Values(
        LookupCase{
            "NgcIc",
            [](const std::string& root) { return WriteNgcIcCatalog(root, ThreeRecords<NgcIcRecord>()); },
            Reader(ReadNgcIcDetails)},
        LookupCase{"Sac",
                   [](const std::string& root) { return WriteSacCatalog(root, ThreeRecords<SacRecord>()); },
                   Reader(ReadSacDetails)},
        LookupCase{"Leda",
                   [](const std::string& root) {
                       std::vector<LedaCatalogEntry> entries;
                       // The loop keeps the returned vector alive until it ends, so n and r may
                       // refer into it. Each galaxy also gets one name, because this writer takes
                       // names along with the records.
                       for (auto& [n, r] : ThreeRecords<LedaRecord>())
                           entries.push_back(LedaCatalogEntry{n, r, {"PGC " + std::to_string(n)}});
                       return WriteLedaCatalog(root, entries);
                   },
                   Reader(ReadLedaDetails)},
        LookupCase{
            "Harris",
            [](const std::string& root) { return WriteHarrisCatalog(root, ThreeRecords<HarrisRecord>()); },
            Reader(ReadHarrisDetails)},
        LookupCase{"Pn",
                   [](const std::string& root) { return WritePnCatalog(root, ThreeRecords<PnRecord>()); },
                   Reader(ReadPnDetails)}),
    [](const auto& info) { return std::string(info.param.name); });

// The counts come from the file, and callers may use them to walk the name and distance arrays, so
// the readers must bring them into range.
TEST_F(DetailFilesTest, NameCountsAreClampedToTheirSlots) {
    // Counts beyond the slots of each record, and negative ones.
    WriteOne(kNgcIcIndexFile, kNgcIcRecordFile, RawRecord(kNgcIcRecordSize).U8(25, 200).Bytes());
    NgcIcRecord ngc;
    ASSERT_TRUE(ReadNgcIcDetails(7, ngc));
    EXPECT_EQ(ngc.NameCount, kNgcIcNameSlots);

    WriteOne(kSacIndexFile, kSacRecordFile, RawRecord(kSacRecordSize).I16(0, 9).Bytes());
    SacRecord sac;
    ASSERT_TRUE(ReadSacDetails(7, sac));
    EXPECT_EQ(sac.NameCount, kSacNameSlots);

    // Tries both ends in one record: 99 names come down to the number of slots and -3 distances go
    // up to 0.
    WriteOne(kPnIndexFile, kPnRecordFile, RawRecord(kPnRecordSize).I16(66, 99).I16(338, -3).Bytes());
    PnRecord pn;
    ASSERT_TRUE(ReadPnDetails(7, pn));
    EXPECT_EQ(pn.NameCount, kPnNameSlots);
    EXPECT_EQ(pn.DistanceCount, 0);
    // Rewrites the same two files within the test, so the next read has to take the new contents
    // and replace the 0 left in pn.
    WriteOne(kPnIndexFile, kPnRecordFile, RawRecord(kPnRecordSize).I16(338, 40).Bytes());
    ASSERT_TRUE(ReadPnDetails(7, pn));
    EXPECT_EQ(pn.DistanceCount, kPnDistanceSlots);

    // A galaxy claiming 25 names gets at most 20, and none beyond the name file.
    WriteOne(kLedaIndexFile, kLedaRecordFile, RawRecord(kLedaRecordSize).I16(202, 25).I32(204, 2).Bytes());
    std::vector<uint8_t> names;
    for (int i = 0; i < 30; ++i) {
        std::string slot = "PGC " + std::to_string(i);
        // A name slot is 20 bytes filled up with zeros and the file has no header, so slot i
        // starts at 20 * i.
        slot.resize(20, '\0');
        names.insert(names.end(), slot.begin(), slot.end());
    }
    WriteFile(kLedaNameFile, names);
    LedaRecord leda;
    ASSERT_TRUE(ReadLedaDetails(7, leda));
    // The claimed 25 is cut when the details are read, before any name is looked up.
    EXPECT_EQ(leda.NameCount, kLedaNameSlots);
    std::vector<std::string> ledaNames;
    ASSERT_TRUE(ReadLedaNames(leda, ledaNames));
    ASSERT_EQ(ledaNames.size(), 20u);
    // The first name is slot 2, and 20 names from there end with slot 21.
    EXPECT_EQ(ledaNames.front(), "PGC 2");
    EXPECT_EQ(ledaNames.back(), "PGC 21");
    // NameCount is still 20, so the range would run to slot 44. The names that exist are returned
    // with success, and they replace the 20 from the call before.
    leda.FirstName = 25;  // slots 25..29 exist, 30.. do not
    ASSERT_TRUE(ReadLedaNames(leda, ledaNames));
    EXPECT_EQ(ledaNames.size(), 5u);

    // A slot without a terminator is cut to 19 characters.
    WriteFile(kLedaNameFile, std::vector<uint8_t>(20, 'x'));
    leda.FirstName = 0;
    leda.NameCount = 1;
    ASSERT_TRUE(ReadLedaNames(leda, ledaNames));
    // The last of the 20 bytes counts as the terminator's place even when it holds a character.
    EXPECT_EQ(ledaNames, std::vector<std::string>{std::string(19, 'x')});
}

TEST_F(DetailFilesTest, MissingAndShortFilesReadNothing) {
    NgcIcRecord r;
    EXPECT_FALSE(ReadNgcIcDetails(7, r)) << "no files";
    // The index points at a record beyond the record file.
    CBinaryWriter index;
    index.WriteI32(7);
    index.WriteI32(3);
    WriteFile(kNgcIcIndexFile, index.Bytes());
    // Records 0 and 1 are whole and a third is cut off after 100 bytes, so record 3 lies past the
    // end of the file.
    WriteFile(kNgcIcRecordFile, std::vector<uint8_t>(2 * kNgcIcRecordSize + 100, 0));
    EXPECT_FALSE(ReadNgcIcDetails(7, r));
    // An index with a partial entry: the whole entries are still searched.
    index.WriteI32(9);
    WriteFile(kNgcIcIndexFile, index.Bytes());
    // The index is now 12 bytes, one whole pair and a key without its record number. Key 9 must
    // not match, or the number would come from beyond the end.
    EXPECT_FALSE(ReadNgcIcDetails(9, r));
    // An empty index.
    WriteFile(kNgcIcIndexFile, {});
    EXPECT_FALSE(ReadNgcIcDetails(7, r));
    // ledaname.dat missing: the names are left as they were.
    std::vector<std::string> names{"kept"};
    LedaRecord leda;
    // One name is claimed, so the call needs the file; with a count of zero there would be nothing
    // to fetch.
    leda.NameCount = 1;
    EXPECT_FALSE(ReadLedaNames(leda, names));
    EXPECT_EQ(names, std::vector<std::string>{"kept"});
}

}  // namespace
