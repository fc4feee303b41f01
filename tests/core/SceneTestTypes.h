/*
 * Supplies the classes, enums and fixture that the scene, template and asset tests share. Each
 * type lists its loadable members in RegisterFields, and RegisterSceneTestTypes ties the types to
 * the names that JSON uses. The SceneTest constructor does that registration and then points the
 * asset database at tests/data, so both are in place before a test body loads anything. Tests then
 * load files or pass inline JSON to LoadInline or LoadOne, and read the outcome from public
 * members, the diagnostics and the Journal.
 */
#pragma once

#include "Recorder.h"

#include "engine/core/AssetDatabase.h"
#include "engine/core/AssetRef.h"
#include "engine/core/DataAsset.h"
#include "engine/core/JsonTemplate.h"
#include "engine/core/MethodTable.h"
#include "engine/core/PersistentCallList.h"
#include "engine/core/Registration.h"
#include "engine/core/SceneLoader.h"
#include "engine/core/World.h"

#include <array>
#include <optional>
#include <string>
#include <vector>

// Small classes the scene, template and asset tests load from tests/data and from inline JSON.
namespace scene_test {

enum class BoneKind { Skull = 0, RibCage = 1, ArmBone = 2, LegBone = 3 };
// Each value is a separate bit, so several can be combined: Hot with Wet is 1 + 4 = 5.
enum class Surface : uint32_t { None = 0, Hot = 1, Cold = 2, Wet = 4 };
// The values have gaps, so a loader that took a name's position for its value would be caught:
// Divine is third in the list but has the value 5. RegisterSceneTestTypes repeats these numbers by
// hand, so change both together.
enum class Tier { Common = 0, Rare = 2, Divine = 5 };

struct Tuning {
    float _speed = 1.5f;
    std::vector<std::string> _labels;
    static void RegisterFields(engine::FieldRegistry<Tuning>& r) { r.Field("_speed", &Tuning::_speed).Field("_labels", &Tuning::_labels); }
};

// A family of data assets with subclasses, chosen by "kind".
class TestMaterial : public engine::DataAsset {
public:
    // Being pure virtual, this makes the class abstract: only a subclass can be created, although
    // references are typed as TestMaterial.
    [[nodiscard]] virtual float FractureMultiplier(int hitCount) const = 0;
    int _id = 0;
    std::string _materialName;
    Tier _tier = Tier::Common;
    float _baseScoreMultiplier = 1.0f;
    static void RegisterFields(engine::FieldRegistry<TestMaterial>& r) {
        r.Field("_id", &TestMaterial::_id)
            .Field("_materialName", &TestMaterial::_materialName)
            .Field("_tier", &TestMaterial::_tier)
            .Field("_baseScoreMultiplier", &TestMaterial::_baseScoreMultiplier);
    }
};

class PlainMaterial final : public TestMaterial {
public:
    float FractureMultiplier(int) const override { return _baseScoreMultiplier; }
};

class GlassLikeMaterial final : public TestMaterial {
public:
    // Hits count from 1. With the defaults, hit 1 gives 1.0 * 5.0 = 5.0 and hit 2 is past
    // _boostedHitsCount, so it gives 1.0. A count of 0 also gets the plain multiplier.
    float FractureMultiplier(int hitCount) const override {
        return hitCount >= 1 && hitCount <= _boostedHitsCount ? _baseScoreMultiplier * _firstHitMultiplier
                                                              : _baseScoreMultiplier;
    }
    float _firstHitMultiplier = 5.0f;
    int _boostedHitsCount = 1;
    // Left out of RegisterFields, so it turns true through OnLoaded and not through a value in the
    // file.
    bool loadedHookRan = false;
    // Names only what this class adds. The base class is given as the second type argument when
    // the asset is registered.
    static void RegisterFields(engine::FieldRegistry<GlassLikeMaterial>& r) {
        r.Field("_firstHitMultiplier", &GlassLikeMaterial::_firstHitMultiplier)
            .Field("_boostedHitsCount", &GlassLikeMaterial::_boostedHitsCount);
    }

protected:
    void OnLoaded() override { loadedHookRan = true; }
};

// Assets that point at each other, for cycles and chains.
class LinkedAsset final : public engine::DataAsset {
public:
    // A reference to its own type lets one file name the next, and lets the last name the first
    // again.
    engine::AssetRef<LinkedAsset> _next;
    int _value = 0;
    engine::Ref<engine::GameObject> _holder; // not allowed to be set: assets cannot point into scenes
    engine::AssetRef<engine::JsonTemplate> _prefab;
    static void RegisterFields(engine::FieldRegistry<LinkedAsset>& r) {
        r.Field("_next", &LinkedAsset::_next)
            .Field("_value", &LinkedAsset::_value)
            .Field("_holder", &LinkedAsset::_holder)
            .Field("_prefab", &LinkedAsset::_prefab);
    }
};

// One field of every kind the loader reads.
class AllFields : public engine::Component {
public:
    bool _flag = false;
    // Defaults other than zero, here and in _ratio and _label, let a test tell a field the JSON
    // left out from one that was set to zero or to empty text.
    int32_t _count = 7;
    int64_t _big = 0;
    uint8_t _small = 0;
    float _ratio = 0.25f;
    double _precise = 0.0;
    std::string _label = "default";
    BoneKind _kind = BoneKind::Skull;
    Surface _surface = Surface::None;
    engine::LayerMask _mask;
    engine::Vector2 _v2;
    engine::Vector3 _v3;
    engine::Vector4 _v4;
    engine::Quaternion _turn;
    engine::Color _tint;
    std::vector<int32_t> _prices;
    // The braces matter: std::array has no constructor of its own, so without them the three
    // floats could start with indeterminate values.
    std::array<float, 3> _triple{};
    // Stays empty until a value is loaded, so a missing value and a loaded 0 remain different.
    std::optional<float> _maybe;
    Tuning _tuning;
    std::vector<Tuning> _tunings;
    engine::Ref<engine::GameObject> _owner;
    engine::Ref<engine::Transform> _anchor;
    engine::AssetRef<TestMaterial> _material;
    engine::AssetRef<engine::JsonTemplate> _prefab;

    // The strings are the keys used in JSON, so renaming a member here does not rename it in the
    // data. A new member needs its own line in this chain before it can be loaded.
    static void RegisterFields(engine::FieldRegistry<AllFields>& r) {
        r.Field("_flag", &AllFields::_flag)
            .Field("_count", &AllFields::_count)
            .Field("_big", &AllFields::_big)
            .Field("_small", &AllFields::_small)
            .Field("_ratio", &AllFields::_ratio)
            .Field("_precise", &AllFields::_precise)
            .Field("_label", &AllFields::_label)
            .Field("_kind", &AllFields::_kind)
            .Field("_surface", &AllFields::_surface)
            .Field("_mask", &AllFields::_mask)
            .Field("_v2", &AllFields::_v2)
            .Field("_v3", &AllFields::_v3)
            .Field("_v4", &AllFields::_v4)
            .Field("_turn", &AllFields::_turn)
            .Field("_tint", &AllFields::_tint)
            .Field("_prices", &AllFields::_prices)
            .Field("_triple", &AllFields::_triple)
            .Field("_maybe", &AllFields::_maybe)
            .Field("_tuning", &AllFields::_tuning)
            .Field("_tunings", &AllFields::_tunings)
            .Field("_owner", &AllFields::_owner)
            .Field("_anchor", &AllFields::_anchor)
            .Field("_material", &AllFields::_material)
            .Field("_prefab", &AllFields::_prefab);
    }
};

// Records its lifecycle (through Recorder) and what its references read in Awake.
class Bone : public testing_support::Recorder {
public:
    float _fractureForceThreshold = 10.0f;
    BoneKind _type = BoneKind::Skull;
    engine::Ref<Bone> _partner;
    engine::Ref<engine::GameObject> _owner;
    std::string partnerSeenInAwake;

    void Awake() override {
        // Reading the partner here shows whether references are already wired when Awake runs. The
        // name is stored before the base call, and the base call must stay, because it writes the
        // Awake entry that tests look for in the Journal.
        partnerSeenInAwake = _partner ? _partner->gameObject().Name() : "none";
        Recorder::Awake();
    }
    static void RegisterFields(engine::FieldRegistry<Bone>& r) {
        r.Field("_fractureForceThreshold", &Bone::_fractureForceThreshold)
            .Field("_type", &Bone::_type)
            .Field("_partner", &Bone::_partner)
            .Field("_owner", &Bone::_owner);
    }
};

// Inherits Bone's fields and adds one; runs early.
class EarlyBone final : public Bone {
public:
    static constexpr int ExecutionOrder = -100;
    int _extra = 0;
    static void RegisterFields(engine::FieldRegistry<EarlyBone>& r) { r.Field("_extra", &EarlyBone::_extra); }
};

// Named methods for bindings, and a click list and a spawn template.
class Gate final : public engine::Component {
public:
    // Every bindable method below appends one line with its name and argument, so a test can check
    // which were called, with what value and in what order.
    std::vector<std::string> calls;
    engine::PersistentCallList _onClick;
    engine::AssetRef<engine::JsonTemplate> _spawn;
    engine::AssetRef<TestMaterial> _material;

    // Run-time spawning from Update, as game code does it.
    int spawnOnNextUpdate = 0;
    std::vector<engine::GameObject*> spawned;
    void Update() override {
        // The counter runs itself down: set to 2, the next Update makes two objects and leaves it
        // at 0, so later Updates make none. _spawn must be set before the counter is raised, since
        // it is dereferenced without a check. Each new object becomes a child of this one.
        for (; spawnOnNextUpdate > 0; --spawnOnNextUpdate)
            spawned.push_back(engine::Instantiate(*_spawn, engine::Vector3(0, 0, 5), engine::Quaternion::Euler(0, 180, 0),
                                                  &transform()));
    }

    void Open() { calls.push_back("Open"); }
    void SetLevel(int level) { calls.push_back("SetLevel " + std::to_string(level)); }
    void SetSpeed(float speed) { calls.push_back("SetSpeed " + std::to_string(speed)); }
    void Show(std::string panel) { calls.push_back("Show " + panel); }
    void Toggle(bool on) { calls.push_back(std::string("Toggle ") + (on ? "true" : "false")); }
    // A missing target is recorded as "null" instead of being dereferenced, so a binding without
    // an object can be checked too.
    void Focus(engine::GameObject* target) { calls.push_back("Focus " + (target ? target->Name() : "null")); }

    const engine::MethodTable* Methods() const override {
        // Built on the first call and then shared by all Gate objects. Being static, it outlives
        // them, so the returned pointer stays valid. Bindings find a method by the string, which
        // need not follow a rename of the function.
        static const engine::MethodTable table = engine::MethodTable::Of<Gate>()
                                                     .Add("Open", &Gate::Open)
                                                     .Add("SetLevel", &Gate::SetLevel)
                                                     .Add("SetSpeed", &Gate::SetSpeed)
                                                     .Add("Show", &Gate::Show)
                                                     .Add("Toggle", &Gate::Toggle)
                                                     .Add("Focus", &Gate::Focus);
        return &table;
    }
    static void RegisterFields(engine::FieldRegistry<Gate>& r) {
        r.Field("_onClick", &Gate::_onClick).Field("_spawn", &Gate::_spawn).Field("_material", &Gate::_material);
    }
};

// A transform kind of its own, with setters whose order matters.
class PanelTransform final : public engine::Transform {
public:
    // Keeps the order in which the setters ran, which the final anchor and size alone could not
    // show.
    std::vector<std::string> applied;
    engine::Vector2 anchor, size;
    void SetAnchor(engine::Vector2 a) { anchor = a; applied.push_back("anchor"); }
    void SetSize(engine::Vector2 s) { size = s; applied.push_back("size"); }
    static void RegisterFields(engine::FieldRegistry<PanelTransform>& r) {
        // Property takes a setter where Field takes a member, so loading a value goes through
        // SetAnchor or SetSize and leaves its trace in applied.
        r.Property("_anchor", &PanelTransform::SetAnchor).Property("_size", &PanelTransform::SetSize);
    }
};

// Runs again for each test, because GoogleTest builds a new fixture every time, so the same names
// are registered repeatedly in one process. Base classes come before the classes that name them as
// their second type argument: TestMaterial before its two materials, Bone before EarlyBone.
inline void RegisterSceneTestTypes() {
    engine::RegisterTransform<PanelTransform>("PanelTransform");
    engine::RegisterEnum<BoneKind>({{"Skull", 0}, {"RibCage", 1}, {"ArmBone", 2}, {"LegBone", 3}});
    // None has no entry here, so the zero value has no registered name.
    engine::RegisterFlags<Surface>({{"Hot", 1}, {"Cold", 2}, {"Wet", 4}});
    engine::RegisterEnum<Tier>({{"Common", 0}, {"Rare", 2}, {"Divine", 5}});
    engine::RegisterAsset<TestMaterial>("TestMaterial");
    engine::RegisterAsset<PlainMaterial, TestMaterial>("PlainMaterial");
    engine::RegisterAsset<GlassLikeMaterial, TestMaterial>("GlassLikeMaterial");
    engine::RegisterAsset<LinkedAsset>("LinkedAsset");
    engine::RegisterComponent<testing_support::Recorder>("Recorder");
    engine::RegisterComponent<AllFields>("AllFields");
    engine::RegisterComponent<Bone>("Bone");
    engine::RegisterComponent<EarlyBone, Bone>("EarlyBone");
    engine::RegisterComponent<Gate>("Gate");
}

// A world on a stepped clock whose assets come from tests/data.
class SceneTest : public testing_support::WorldTest {
protected:
    SceneTest() {
        RegisterSceneTestTypes();
        // TW_SOURCE_DIR must be defined by the build as a string literal. The asset paths in tests
        // are relative to this root.
        assets().SetRoot(std::string(TW_SOURCE_DIR) + "/tests/data");
    }
    static engine::AssetDatabase& assets() { return engine::AssetDatabase::Current(); }

    // Reads and builds a scene written in the test; empty when it fails (errors are in the diagnostics).
    std::vector<engine::GameObject*> LoadInline(const std::string& json, const std::string& fileName = "inline.json") {
        // Starts with fresh diagnostics, so after the call they describe this load alone.
        diagnostics = engine::LoadDiagnostics();
        std::unique_ptr<engine::HierarchyDescription> scene =
            engine::SceneLoader::ReadText(fileName, json, assets(), diagnostics);
        std::vector<engine::GameObject*> roots;
        // The null check must come first, because Build is given the dereferenced description. On
        // failure an empty list is returned, even if some roots had already been collected.
        if (!scene || !engine::SceneLoader::Build(*scene, assets(), diagnostics, &roots))
            return {};
        return roots;
    }
    // The one component of type T on the first root of an inline scene.
    template <typename T>
    T* LoadOne(const std::string& fieldsJson, const char* type) {
        // fieldsJson must be a whole JSON object with its braces, as it is pasted in unchanged:
        // "{}" with type "Gate" ends in "fields": {}. The compiler does not link T to the type
        // string, so the caller has to keep them in step. A failed load gives null.
        auto roots = LoadInline(R"({"objects": [{"name": "Probe", "components": [{"type": ")" + std::string(type) +
                                R"(", "fields": )" + fieldsJson + "}]}]}");
        return roots.empty() ? nullptr : roots[0]->GetComponent<T>();
    }

    engine::LoadDiagnostics diagnostics;
};

} // namespace scene_test
