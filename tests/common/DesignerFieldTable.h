#pragma once

#include "engine/core/AssetDatabase.h"
#include "engine/core/FieldList.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/LoadDiagnostics.h"
#include "engine/core/SceneLoader.h"
#include "engine/core/TypeInfo.h"
#include "engine/core/TypeRegistry.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

// A table of designer fields for a room's registration test: each row sets one field of one component type
// and says how the built component reads it back. The scene is made from the table, so a row is all it takes
// to cover a field, and Unset() names registered fields no row sets.
namespace designer_test {

struct FieldCase {
    std::string type;  // registered component type
    std::string field; // designer key
    std::string json;  // value as written in the scene
    std::function<bool(engine::GameObject&)> holds;
};

// The component's getter reads `expected`.
template <typename C, typename R, typename V>
std::function<bool(engine::GameObject&)> Reads(R (C::*getter)() const, V expected) {
    return [getter, expected](engine::GameObject& go) {
        const C* c = go.GetComponent<C>();
        return c && (c->*getter)() == expected;
    };
}

// One object per component type, named after it and with its name as local id (for reference fields), in the
// order the table first names the type.
inline std::string SceneOf(const std::vector<FieldCase>& cases) {
    std::vector<std::string> types;
    for (const FieldCase& c : cases)
        if (std::find(types.begin(), types.end(), c.type) == types.end())
            types.push_back(c.type);
    std::string scene = R"({"objects": [)";
    for (size_t t = 0; t < types.size(); ++t) {
        std::string fields;
        for (const FieldCase& c : cases)
            if (c.type == types[t])
                fields += (fields.empty() ? "" : ", ") + ("\"" + c.field + "\": " + c.json);
        scene += std::string(t ? ", " : "") + R"({"name": ")" + types[t] + R"(", "id": ")" + types[t] + R"(", "components": [{"type": ")" + types[t] +
                 R"(", "fields": {)" + fields + "}}]}";
    }
    return scene + "]}";
}

// Fields `type` registers itself (not those of its registered base) that no row sets on it or on a type
// derived from it: a base's fields are covered by rows of any of its concrete kinds.
inline std::vector<std::string> Unset(const std::vector<FieldCase>& cases, const std::string& type) {
    std::vector<std::string> missing;
    const engine::TypeInfo* info = engine::TypeRegistry::FindByName(type);
    if (!info)
        return {"(type " + type + " is not registered)"};
    for (const engine::FieldInfo& field : info->fields.All()) {
        if (info->base && info->base->fields.Find(field.name))
            continue;
        const bool set = std::any_of(cases.begin(), cases.end(), [&](const FieldCase& c) {
            const engine::TypeInfo* rowType = engine::TypeRegistry::FindByName(c.type);
            return c.field == field.name && rowType && rowType->IsA(info->type);
        });
        if (!set)
            missing.push_back(field.name);
    }
    return missing;
}

// Reads and builds inline scene text into the current world; the roots, or empty after logging the errors.
inline std::vector<engine::GameObject*> LoadScene(const std::string& json, engine::LoadDiagnostics& diagnostics) {
    engine::AssetDatabase& assets = engine::AssetDatabase::Current();
    auto description = engine::SceneLoader::ReadText("inline.json", json, assets, diagnostics);
    std::vector<engine::GameObject*> roots;
    if (!description || !engine::SceneLoader::Build(*description, assets, diagnostics, &roots))
        return {};
    return roots;
}

// Loads the table's scene and checks every row and that the table covers each of `types`.
inline void ExpectTableHolds(const std::vector<FieldCase>& cases, const std::vector<std::string>& types) {
    for (const std::string& type : types)
        EXPECT_EQ(Unset(cases, type), std::vector<std::string>{}) << type << " has fields the table does not set";
    engine::LoadDiagnostics diagnostics;
    const std::vector<engine::GameObject*> roots = LoadScene(SceneOf(cases), diagnostics);
    ASSERT_FALSE(roots.empty()) << SceneOf(cases);
    for (const FieldCase& c : cases) {
        auto it = std::find_if(roots.begin(), roots.end(), [&](engine::GameObject* go) { return go->Name() == c.type; });
        ASSERT_NE(it, roots.end()) << c.type;
        EXPECT_TRUE(c.holds(**it)) << c.type << "." << c.field << " = " << c.json << " did not read back";
    }
}

// One component written wrongly: an unknown key, a value of the wrong kind, an asset or object that is not there.
struct BadFieldCase {
    std::string type;   // registered component type
    std::string fields; // the component's "fields" object as written in the scene
    std::string named;  // what the error has to name
};

// Loads each case as a scene of one object called `object` holding that component: nothing may be built, and
// the logged error names both the case's `named` and the object.
inline void ExpectLoadRefused(const std::vector<BadFieldCase>& cases, const std::string& object) {
    for (const BadFieldCase& bad : cases) {
        SCOPED_TRACE(bad.type + " " + bad.fields);
        engine::LogCapture log;
        engine::LoadDiagnostics diagnostics;
        const std::vector<engine::GameObject*> roots =
            LoadScene(R"({"objects": [{"name": ")" + object + R"(", "components": [{"type": ")" + bad.type +
                          R"(", "fields": )" + bad.fields + "}]}]}",
                      diagnostics);
        EXPECT_TRUE(roots.empty());
        EXPECT_TRUE(log.Contains(bad.named));
        EXPECT_TRUE(log.Contains(object));
    }
}

} // namespace designer_test
