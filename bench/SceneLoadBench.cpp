// Cost of reading a scene of about 300 objects (with template instances, references and events)
// into prototypes, and of switching the engine to it.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "runtime/data/SceneLoader.h"
#include "runtime/log/Log.h"
#include "runtime/scene/Engine.h"
#include "runtime/scene/TypeRegistry.h"

namespace {

// Writes a folder of JSON templates and scenes on the first call of ContentDir, then times the
// reading of the big scene by itself and its loading into a live engine. Probe produces the JSON
// of one component, and its keys have to match the names registered for the component here. The
// probe's fields cover numbers, text, a vector, a colour, a list, two kinds of reference and an
// event, so that loading has each of those to resolve. The folder lasts until the process exits,
// and both benchmarks share it.
class BenchProbe : public rt::Component {
public:
    int count = 0;
    float speed = 0.f;
    std::string label;
    glm::vec3 offset{0.f};
    rt::Color tint;
    std::vector<float> weights;
    rt::Ref<rt::GameObject> other;
    rt::Ref<BenchProbe> peer;
    rt::Event onHit;
    void Hit() {}
};

// Runs as a static initialiser, so the type is known by name before a benchmark loads a scene. A
// key renamed here must be renamed in Probe too.
const bool registered = rt::RegisterComponent<BenchProbe>("BenchProbe")
                            .Field("count", &BenchProbe::count)
                            .Field("speed", &BenchProbe::speed)
                            .Field("label", &BenchProbe::label)
                            .Field("offset", &BenchProbe::offset)
                            .Field("tint", &BenchProbe::tint)
                            .Field("weights", &BenchProbe::weights)
                            .Field("other", &BenchProbe::other)
                            .Field("peer", &BenchProbe::peer)
                            .Field("onHit", &BenchProbe::onHit)
                            .Method("Hit", &BenchProbe::Hit)
                            .Done();

// An ofstream does not create folders, so they are made first. The stream is a temporary and
// closes at the end of its statement, which leaves the file complete for the loader.
void WriteFile(const std::filesystem::path& path, const std::string& text) {
    std::filesystem::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary) << text;
}

// The arguments are spliced in without escaping, so they must hold no quotes or backslashes. A
// peer names a component, hence the "#BenchProbe" its callers append to the object path.
std::string Probe(int i, const std::string& other, const std::string& peer) {
    return R"({"type": "BenchProbe", "count": )" + std::to_string(i) + R"(, "speed": 2.5, "label": "probe )" +
           std::to_string(i) + R"(", "offset": [1, 2, 3], "tint": "#80ff00", "weights": [0.1, 0.2, 0.3], "other": ")" +
           other + R"(", "peer": ")" + peer +
           R"(", "onHit": [{"target": ".", "component": "BenchProbe", "method": "Hit"}]})";
}

// 10 sections of 10 plain objects and 5 three-object template instances: 10 * (1 + 10 + 15) = 260
// objects, plus a 40-object rig placed from a template with overrides: 300.
struct TempFolder {
    std::filesystem::path path;
    TempFolder() {
        std::string pattern = (std::filesystem::temp_directory_path() / "quendral-bench-XXXXXX").string();
        // mkdtemp overwrites the six X characters in place, so the pattern has to be a writable
        // string that ends in them.
        if (!mkdtemp(pattern.data())) std::abort();
        path = pattern;
    }
    // The error_code overload reports failure without throwing a filesystem error, which would end
    // the process if it left a destructor.
    ~TempFolder() {
        std::error_code ec;
        std::filesystem::remove_all(path, ec);
    }
};

// The order of the two statics matters: the folder must exist before the lambda writes into it.
// Both are set up once, so later calls only return the path.
const std::string& ContentDir() {
    static const TempFolder folder;
    static const std::string dir = [] {
        const std::filesystem::path root = folder.path / "content";
        WriteFile(root / "templates/Platform.json", R"({"components": [)" + Probe(0, "Glow", "Glow#BenchProbe") +
                                                        R"(], "children": [{"name": "Glow", "components": [)" +
                                                        Probe(1, "..", "..#BenchProbe") +
                                                        R"(]}, {"name": "Edge", "position": [0, 1, 0]}]})");
        std::string rigChildren;
        // 39 children and the root make the rig's 40 objects.
        for (int i = 0; i < 39; ++i)
            rigChildren += std::string(i ? ", " : "") + R"({"name": "R)" + std::to_string(i) + R"(", "components": [)" +
                           Probe(i, "..", "/Rig#BenchProbe") + "]}";
        WriteFile(root / "templates/Rig.json",
                  R"({"components": [)" + Probe(0, "R0", "R1#BenchProbe") + R"(], "children": [)" + rigChildren + "]}");
        // The rig is the first entry and has no comma before it, which is why each section below
        // can start with one.
        std::string objects =
            R"({"template": "Rig", "overrides": {"R3#BenchProbe": {"count": 9}, "R4": {"active": false}}})";
        // Each plain object refers to its next sibling, and O9 wraps round to O0. Most of these
        // references therefore point at an object that comes later in the file.
        for (int s = 0; s < 10; ++s) {
            std::string children;
            for (int i = 0; i < 10; ++i)
                children +=
                    std::string(i ? ", " : "") + R"({"name": "O)" + std::to_string(i) + R"(", "position": [)" +
                    std::to_string(i) + R"(, 0, 0], "rotation": [0, 45, 0], "components": [)" +
                    Probe(i, "../O" + std::to_string((i + 1) % 10), "/Section" + std::to_string(s) + "#BenchProbe") +
                    "]}";
            // Ten plain objects always come before these, so the comma needs no test.
            for (int i = 0; i < 5; ++i)
                children += R"(, {"name": "P)" + std::to_string(i) +
                            R"(", "template": "Platform", "overrides": {"Glow#BenchProbe": {"count": 3}}})";
            objects += R"(, {"name": "Section)" + std::to_string(s) + R"(", "components": [)" +
                       Probe(s, "O0", "O1#BenchProbe") + R"(], "children": [)" + children + "]}";
        }
        WriteFile(root / "scenes/Bench.json", R"({"objects": [)" + objects + "]}");
        WriteFile(root / "scenes/Empty.json", R"({"objects": []})");
        return root.string();
    }();
    return dir;
}

void BM_LoadScene300(benchmark::State& state) {
    rt::Log::SetQuiet(true);
    rt::Engine engine;  // the registries and the template cache the data resolves in
    rt::SceneLoader loader(ContentDir());
    std::string error;
    for (auto _ : state) {
        // The result is destroyed at the end of the loop body, so the time includes freeing the
        // prototypes as well as reading them.
        auto scene = loader.Load("Bench", error);
        if (!scene) {
            state.SkipWithError(error.c_str());
            break;
        }
        benchmark::DoNotOptimize(scene);
    }
}
BENCHMARK(BM_LoadScene300)->Unit(benchmark::kMillisecond);

// Reading plus cloning into the live scene, creating and enabling every component.
void BM_LoadSceneNow300(benchmark::State& state) {
    rt::Log::SetQuiet(true);
    rt::Engine engine;
    engine.SetSceneSource(std::make_shared<rt::SceneLoader>(ContentDir()));
    for (auto _ : state) {
        if (!engine.LoadSceneNow("Bench")) {
            state.SkipWithError("scene not loaded");
            break;
        }
        // Going back to the empty scene is kept off the clock, so the next timed load does not
        // also pay for removing 300 objects.
        state.PauseTiming();
        engine.LoadSceneNow("Empty");
        state.ResumeTiming();
    }
    state.counters["objects"] = 0;
    // The loop leaves the empty scene loaded, so the big one is loaded once more, untimed, to
    // count its objects.
    engine.LoadSceneNow("Bench");
    state.counters["objects"] = static_cast<double>(engine.objects().size());
}
BENCHMARK(BM_LoadSceneNow300)->Unit(benchmark::kMillisecond);

}  // namespace
