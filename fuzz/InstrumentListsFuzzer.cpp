// The instrument lists: the telescope and eyepiece text lists, Finder.dat and Frame.dat, as the
// four parts of one input; each is read, written and read again.
#include "FuzzSupport.h"
#include "InstrumentFiles.h"

#include <cmath>
#include <string>
#include <vector>

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzz::InitEnvironment();
    return 0;
}

namespace {

void TextList(std::span<const uint8_t> part, OpticsKind kind) {
    const std::vector<OpticsEntry> entries = ParseOpticsList(fuzz::Text(part));
    std::vector<OpticsEntry> kept;
    for (const OpticsEntry& e : entries) {
        FUZZ_CHECK(!e.Name.empty() && e.Name.size() <= 31 && e.Name[0] != ';');
        FUZZ_CHECK(std::isfinite(e.Value1) && std::isfinite(e.Value2));
        // Values the dialogs can hold write lines the reader takes back whole.
        if (std::fabs(e.Value1) < 1e9 && std::fabs(e.Value2) < 1e9 && e.Name.find('\n') == std::string::npos)
            kept.push_back(e);
    }
    const std::vector<OpticsEntry> again = ParseOpticsList(FormatOpticsList(kept, kind));
    FUZZ_CHECK(again.size() == kept.size());
    for (size_t i = 0; i < kept.size(); ++i)
        FUZZ_CHECK(again[i].Name == kept[i].Name);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const auto parts = fuzz::SplitParts(data, size, 4);
    TextList(parts[0], OpticsKind::Telescope);
    TextList(parts[1], OpticsKind::Eyepiece);

    std::vector<FinderRecord> finders;
    if (ParseFinderFile(parts[2], finders) == ListFileState::Read) {
        for (const FinderRecord& f : finders)
            FUZZ_CHECK(f.Count >= 1 && f.Count <= 3 && f.Diameters[0] > 0 && f.Name.size() <= 32);
        std::vector<FinderRecord> again;
        const std::vector<uint8_t> bytes = FormatFinderFile(finders);
        FUZZ_CHECK(ParseFinderFile(bytes, again) == ListFileState::Read && again.size() == finders.size());
        FUZZ_CHECK(FormatFinderFile(again) == bytes);
    } else {
        FUZZ_CHECK(finders.empty());
    }

    std::vector<FrameRecord> frames;
    if (ParseFrameFile(parts[3], frames) == ListFileState::Read) {
        std::vector<FrameRecord> again;
        const std::vector<uint8_t> bytes = FormatFrameFile(frames);
        FUZZ_CHECK(bytes.size() == 4 + frames.size() * kFrameRecordSize);
        FUZZ_CHECK(ParseFrameFile(bytes, again) == ListFileState::Read && again.size() == frames.size());
        FUZZ_CHECK(FormatFrameFile(again) == bytes);
    } else {
        FUZZ_CHECK(frames.empty());
    }
    return 0;
}
