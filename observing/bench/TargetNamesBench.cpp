// What the target list window pays to know the objects of its rows: at every Add and every import
// it finds the object of each row (FindTargetObject), so that an object listed under another of
// its names is not listed twice. Measured on the data folder that scripts/prepare-data builds,
// over a list of 200-odd rows of known types (Messier objects, NGC numbers, common names, stars
// by proper name and designation, the planets, selected comets and asteroids), as a list saved by
// the program holds them; and one look at the common names that a whole name is.
#include "DataFolderParts.h"
#include "ObjectResolver.h"
#include "ObjectTypes.h"
#include "TargetNames.h"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <memory>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

namespace {

// The chart's parts, and the rows of the list, each with the type the catalogues give its name.
struct ListSources {
    DataFolderParts parts;
    std::unique_ptr<CObjectResolver> resolver;
    std::vector<std::pair<std::string, int>> rows;
    bool ready = false;

    ListSources() {
        if (!parts.ready) return;
        resolver = std::make_unique<CObjectResolver>(parts.Resolver());
        MakeRows();
        ready = true;
    }

    void AddCatalogued(const std::string& name) {
        int type = kObjectAll;
        if (resolver->IdentifyObjectName(name, type)) rows.emplace_back(name, type);
    }

    void MakeRows() {
        for (int m = 1; m <= 110; ++m)
            AddCatalogued("M " + std::to_string(m));
        for (const char* name :
             {"NGC 253",  "NGC 869",  "NGC 884",  "NGC 891",  "NGC 2392", "NGC 3628", "NGC 4565",
              "NGC 4631", "NGC 5128", "NGC 6543", "NGC 6826", "NGC 7000", "NGC 7009", "NGC 7293",
              "NGC 7662", "NGC 1499", "NGC 2237", "NGC 2244", "NGC 2264", "NGC 3242", "NGC 4038",
              "NGC 4039", "NGC 6960", "NGC 6992", "NGC 7331", "IC 434",   "IC 1396",  "IC 2602"})
            AddCatalogued(name);
        // Common names, among them names that two objects carry.
        for (const char* name :
             {"Sombrero Galaxy", "Orion Nebula", "Ring Nebula", "Whirlpool Galaxy", "omega Cen Cluster",
              "Cigar Galaxy", "Double Cluster", "Butterfly Cluster", "Owl Nebula", "Helix Nebula"})
            AddCatalogued(name);
        for (const char* name :
             {"Sirius",     "Canopus",  "Arcturus",    "Vega",       "Capella",  "Rigel",  "Procyon",
              "Betelgeuse", "Altair",   "Aldebaran",   "Antares",    "Spica",    "Pollux", "Fomalhaut",
              "Deneb",      "Regulus",  "Castor",      "Bellatrix",  "Alnilam",  "Mizar",  "Alcor",
              "Polaris",    "Albireo",  "Markab",      "Scheat",     "Menkar",   "Algol",  "Mira",
              "alpha Cen",  "beta Cru", "epsilon Lyr", "gamma And",  "zeta UMa", "61 Cyg", "R Lep",
              "delta Cep",  "eta Aql",  "mu Cep",      "theta1 Ori", "HIP 27989"})
            rows.emplace_back(name, kObjectStar);
        for (const char* planet :
             {"Mercury", "Venus", "Mars", "Jupiter", "Saturn", "Uranus", "Neptune", "Moon"})
            rows.emplace_back(planet, kObjectPlanet);
        const auto addBodies = [this](const auto& places, int type, size_t count) {
            for (size_t i = 0; i < places.size() && i < count; ++i)
                rows.emplace_back(
                    std::string(places[i].name, strnlen(places[i].name, sizeof(places[i].name))), type);
        };
        addBodies(parts.comets.Places(), kObjectComet, 6);
        addBodies(parts.asteroids.Places(), kObjectAsteroid, 6);
    }
};

ListSources& Sources() {
    static ListSources sources;
    return sources;
}

bool Ready(benchmark::State& state) {
    if (Sources().ready) return true;
    state.SkipWithError("no data folder: run scripts/prepare-data build/share/corvex");
    return false;
}

// The objects of every row, as the window finds them at an Add or an import.
void BM_RowObjects(benchmark::State& state) {
    if (!Ready(state)) return;
    ListSources& s = Sources();
    size_t found = 0;
    for (auto _ : state) {
        found = 0;
        for (const auto& [name, type] : s.rows)
            if (FindTargetObject(*s.resolver, name, type).From != TargetObject::Nothing) ++found;
    }
    state.counters["rows"] = static_cast<double>(s.rows.size());
    state.counters["found"] = static_cast<double>(found);
}
BENCHMARK(BM_RowObjects)->Unit(benchmark::kMillisecond);

// The common names that a whole name is ("Cigar Galaxy": NGC 4945 and NGC 3034).
void BM_CommonNamesCalled(benchmark::State& state) {
    if (!Ready(state)) return;
    size_t count = 0;
    for (auto _ : state) {
        count = FindCommonNamesCalled("Cigar Galaxy").size();
        benchmark::DoNotOptimize(count);
    }
    state.counters["objects"] = static_cast<double>(count);
}
BENCHMARK(BM_CommonNamesCalled)->Unit(benchmark::kMicrosecond);

}  // namespace
