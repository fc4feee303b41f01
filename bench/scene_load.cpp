// Scene loading cost against the raw library cost measured in the same run:
//  - reading a 200-object scene (parse with positions, structure and value checks) against
//    nlohmann::ordered_json::parse of the same text;
//  - reading and building it (objects, components, fields, references, Awake/OnEnable) and unloading;
//  - instantiating a 20-object template against creating the same objects and setting the same fields
//    in code.
// Prints the ratios of the mean times at the end.
#include "bench/BenchSummary.h"
#include "engine/core/AssetDatabase.h"
#include "engine/core/JsonTemplate.h"
#include "engine/core/Log.h"
#include "engine/core/Registration.h"
#include "engine/core/SceneLoader.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <map>
#include <string>

namespace {

// Carries one field of each kind the loader has to handle here: plain numbers, a vector, a list
// and a reference to another component. ObjectJson and BM_BuildInCode fill the same five fields
// with the same values, so a field added here belongs in both.
class Spring final : public engine::Component {
public:
    float _stiffness = 1.0f;
    float _damping = 0.1f;
    engine::Vector3 _axis;
    std::vector<int32_t> _steps;
    engine::Ref<Spring> _next;
    // The strings are the keys under "fields" in ObjectJson, so renaming one side alone breaks the
    // match between the text and the component.
    static void RegisterFields(engine::FieldRegistry<Spring>& r) {
        r.Field("_stiffness", &Spring::_stiffness)
            .Field("_damping", &Spring::_damping)
            .Field("_axis", &Spring::_axis)
            .Field("_steps", &Spring::_steps)
            .Field("_next", &Spring::_next);
    }
};

// Writes one object with ids derived from i, which keeps them unique within a text. With i = 3 and
// count = 200 it gives Node3 with id o3 and a spring s3 whose _next is s4.
std::string ObjectJson(int i, int count) {
    // The reference points forward, to an id that appears later in the text, so it cannot be
    // resolved while objects are read one by one. The last object ends the chain with null.
    const std::string next = i + 1 < count ? "\"s" + std::to_string(i + 1) + "\"" : "null";
    return R"({"name": "Node)" + std::to_string(i) + R"(", "id": "o)" + std::to_string(i) +
           R"(", "transform": {"position": [1, 2, 3], "rotation": [0, 45, 0]},
           "components": [{"type": "Spring", "id": "s)" + std::to_string(i) +
           R"(", "fields": {"_stiffness": 2.5, "_damping": 0.3, "_axis": [0, 1, 0], "_steps": [1, 2, 3, 4], "_next": )" +
           next + "}}]}";
}

std::string SceneText(int count) {
    std::string objects;
    // The separator goes in front of every object but the first, since JSON allows no trailing
    // comma.
    for (int i = 0; i < count; ++i)
        objects += (i ? ",\n" : "") + ObjectJson(i, count);
    return "{\"objects\": [\n" + objects + "\n]}";
}

// A root with `count - 1` children, as a template.
std::string TemplateText(int count) {
    std::string children;
    for (int i = 1; i < count; ++i)
        children += (i > 1 ? ",\n" : "") + ObjectJson(i, count);
    std::string root = ObjectJson(0, count);
    // Drops the root object's closing brace so that "children" can be added inside it; the two
    // braces at the end of the next line close the root and the document. This relies on
    // ObjectJson ending exactly with that brace.
    root.pop_back();
    return "{\"root\": " + root + ", \"children\": [" + children + "]}}";
}

// Stores the mean time per call under the name that main looks up. The library may run a benchmark
// function several times while it settles on an iteration count, and each run overwrites the one
// before, so the last run is what gets reported.
template <typename Fn>
void Timed(benchmark::State& state, const char* name, Fn&& fn) {
    const auto start = std::chrono::steady_clock::now();
    int64_t n = 0;
    for (auto _ : state) {
        fn();
        ++n;
    }
    const double us = std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - start).count();
    // With no iterations there is no mean to take, and the missing entry makes main leave out the
    // line that needs it.
    if (n > 0)
        bench_summary::Results()[name] = us / static_cast<double>(n);
}

// The world is a member, so it already exists when the constructor body runs. Benchmarks that
// create objects or read engine documents make one of these before they touch either.
struct Setup {
    Setup() {
        engine::SetStderrLogging(false);
        engine::RegisterComponent<Spring>("Spring");
    }
    engine::World world;
};

void BM_RawParse(benchmark::State& state) {
    const std::string text = SceneText(200);
    // The parsed value is a temporary destroyed inside the timed call, so freeing the document
    // counts too, as it does for the scene in BM_ReadScene.
    Timed(state, "raw_parse", [&] { benchmark::DoNotOptimize(engine::Json::parse(text)); });
}

void BM_ReadScene(benchmark::State& state) {
    Setup setup;
    const std::string text = SceneText(200);
    Timed(state, "read", [&] {
        // Fresh for each call, so messages from earlier iterations do not pile up.
        engine::LoadDiagnostics diagnostics;
        auto scene = engine::SceneLoader::ReadText("bench.json", text, engine::AssetDatabase::Current(), diagnostics);
        benchmark::DoNotOptimize(scene.get());
    });
}

void BM_LoadScene(benchmark::State& state) {
    Setup setup;
    const std::string text = SceneText(200);
    Timed(state, "load", [&] {
        engine::LoadDiagnostics diagnostics;
        auto scene = engine::SceneLoader::ReadText("bench.json", text, engine::AssetDatabase::Current(), diagnostics);
        (void)engine::SceneLoader::Build(*scene, engine::AssetDatabase::Current(), diagnostics);
        // Part of the timed work, and needed between iterations: without it each pass would add
        // another 200 objects to the world.
        setup.world.UnloadActiveScene();
    });
}

void BM_InstantiateTemplate(benchmark::State& state) {
    Setup setup;
    std::string error;
    engine::LoadDiagnostics diagnostics;
    // The template is parsed once, outside the timing; the loop measures instantiation and
    // teardown alone.
    auto doc = engine::JsonDocument::Parse("bench.json", TemplateText(20), error);
    auto tmpl = engine::JsonTemplate::FromDocument(doc, engine::AssetDatabase::Current(), diagnostics);
    if (!tmpl) {
        // Returning before Timed leaves "instantiate" unset in this run.
        state.SkipWithError("template did not load");
        return;
    }
    Timed(state, "instantiate", [&] {
        engine::GameObject* root = engine::Instantiate(*tmpl, engine::Vector3(0, 0, 0), engine::Quaternion::Identity());
        setup.world.Destroy(root);
        setup.world.UnloadActiveScene();
    });
}

void BM_BuildInCode(benchmark::State& state) {
    Setup setup;
    Timed(state, "in_code", [&] {
        // The batch covers creation and all the field writes, and is closed before the root is
        // destroyed.
        setup.world.BeginBatch();
        engine::GameObject* root = nullptr;
        Spring* previous = nullptr;
        for (int i = 0; i < 20; ++i) {
            engine::GameObject* go = engine::GameObject::Create("Node" + std::to_string(i));
            // The first object becomes the root and the other 19 hang directly under it, the same
            // flat shape TemplateText describes.
            if (root)
                go->transform().SetParent(&root->transform(), false);
            else
                root = go;
            go->transform().SetLocalPosition(engine::Vector3(1, 2, 3));
            go->transform().SetLocalRotation(engine::Quaternion::Euler(0, 45, 0));
            auto* s = go->AddComponent<Spring>();
            s->_stiffness = 2.5f;
            s->_damping = 0.3f;
            s->_axis = engine::Vector3(0, 1, 0);
            s->_steps = {1, 2, 3, 4};
            // The link is set one step late because the next spring does not exist until this
            // pass; the last one keeps an empty _next, like the null in the JSON.
            if (previous)
                previous->_next = engine::Ref<Spring>(s);
            previous = s;
        }
        setup.world.EndBatch();
        setup.world.Destroy(root);
        setup.world.UnloadActiveScene();
    });
}

BENCHMARK(BM_RawParse);
BENCHMARK(BM_ReadScene);
BENCHMARK(BM_LoadScene);
BENCHMARK(BM_InstantiateTemplate);
BENCHMARK(BM_BuildInCode);

} // namespace

int main(int argc, char** argv) {
    // Each count() check comes before m[...] because operator[] would insert a zero for a
    // benchmark that was filtered out. The test for > 0 guards the division.
    return bench_summary::RunThenSummarise(argc, argv, [](std::map<std::string, double>& m) {
        if (m.count("raw_parse") && m["raw_parse"] > 0 && m.count("read") && m.count("load"))
            std::printf("200-object scene: parse alone %.1f us; read and check %.1f us (%.2fx); read, build and "
                        "unload %.1f us (%.2fx)\n",
                        m["raw_parse"], m["read"], m["read"] / m["raw_parse"], m["load"], m["load"] / m["raw_parse"]);
        if (m.count("in_code") && m["in_code"] > 0 && m.count("instantiate"))
            std::printf("20-object template: instantiate %.1f us, the same built in code %.1f us (%.2fx)\n",
                        m["instantiate"], m["in_code"], m["instantiate"] / m["in_code"]);
    });
}
