/*
 * Feeds JSON field objects through the scene loader and checks what arrives in the members of
 * registered components. Accepted values are compared member by member, rejected ones by the
 * single diagnostic they produce, which names the file, object, component and field path. Loading
 * is all or nothing: a bad field means no component is returned and no object is left in the
 * world. The last tests look at the type registry behind this, which supplies field lists, base
 * classes and execution order.
 */
#include "SceneTestTypes.h"

#include "engine/core/Transform.h"
#include "engine/core/TypeRegistry.h"

#include <gtest/gtest.h>

namespace {

using namespace engine;
using namespace scene_test;

using FieldReflection = SceneTest;

TEST_F(FieldReflection, EveryFieldKindReadsItsValue) {
    // Most values differ from the member's default, so a field that was skipped would show up. The
    // number for _big does not fit in 32 bits, and 255 is the top of the range for _small.
    auto* f = LoadOne<AllFields>(R"({
        "_flag": true, "_count": -42, "_big": 9000000000, "_small": 255, "_ratio": 0.5, "_precise": 0.125,
        "_label": "bone", "_kind": "LegBone", "_surface": ["Hot", "Wet"], "_mask": ["Default", "Water"],
        "_v2": [1, 2], "_v3": [1, 2, 3], "_v4": [1, 2, 3, 4], "_turn": [0, 90, 0], "_tint": [1, 0.5, 0],
        "_prices": [50, 80], "_triple": [1, 2, 3], "_maybe": 2.5,
        "_tuning": {"_speed": 3, "_labels": ["a", "b"]}, "_tunings": [{"_speed": 4}, {}],
        "_material": "materials/Glass.json", "_prefab": "templates/Crate.json"})",
                                 "AllFields");
    // Prints the first diagnostic on failure; the empty check is needed because the list may hold
    // nothing to index.
    ASSERT_NE(f, nullptr) << (diagnostics.Messages().empty() ? "" : diagnostics.Messages()[0]);
    EXPECT_TRUE(f->_flag);
    EXPECT_EQ(f->_count, -42);
    EXPECT_EQ(f->_big, 9000000000LL);
    EXPECT_EQ(f->_small, 255);
    EXPECT_FLOAT_EQ(f->_ratio, 0.5f);
    EXPECT_DOUBLE_EQ(f->_precise, 0.125);
    EXPECT_EQ(f->_label, "bone");
    EXPECT_EQ(f->_kind, BoneKind::LegBone);
    // A list of flag names is combined with OR: Hot and Wet together make 5, leaving out the bit 2
    // that belongs to Cold.
    EXPECT_EQ(static_cast<uint32_t>(f->_surface), 5u);
    // Layer names become bit positions: Default is bit 0 and Water is bit 4, so the mask is 1 + 16
    // = 17.
    EXPECT_EQ(f->_mask.value, (1 << 0) | (1 << 4));
    EXPECT_EQ(f->_v2, Vector2(1, 2));
    EXPECT_EQ(f->_v3, Vector3(1, 2, 3));
    EXPECT_EQ(f->_v4, Vector4(1, 2, 3, 4));
    // Compared by angle with a tolerance, since the rotation is computed from Euler degrees and
    // need not match bit for bit.
    EXPECT_LT(Quaternion::Angle(f->_turn, Quaternion::Euler(0, 90, 0)), 1e-3f);
    // The file gives three channels; the missing alpha is read as 1.
    EXPECT_EQ(f->_tint, Color(1, 0.5f, 0, 1));
    EXPECT_EQ(f->_prices, (std::vector<int32_t>{50, 80}));
    EXPECT_EQ(f->_triple, (std::array<float, 3>{1, 2, 3}));
    ASSERT_TRUE(f->_maybe.has_value());
    EXPECT_FLOAT_EQ(*f->_maybe, 2.5f);
    EXPECT_FLOAT_EQ(f->_tuning._speed, 3.0f);
    EXPECT_EQ(f->_tuning._labels, (std::vector<std::string>{"a", "b"}));
    ASSERT_EQ(f->_tunings.size(), 2u);
    EXPECT_FLOAT_EQ(f->_tunings[0]._speed, 4.0f);
    EXPECT_FLOAT_EQ(f->_tunings[1]._speed, 1.5f); // an empty record keeps the record's defaults
    ASSERT_TRUE(f->_material);
    EXPECT_EQ(f->_material->_materialName, "Glass");
    ASSERT_TRUE(f->_prefab);
    EXPECT_EQ(f->_prefab->TemplateName(), "Crate");
}

TEST_F(FieldReflection, MissingFieldsKeepTheCodeDefaults) {
    // One field is given so that the load is a real one; the members checked after it must still
    // hold their initialisers.
    auto* f = LoadOne<AllFields>(R"({"_count": 3})", "AllFields");
    ASSERT_NE(f, nullptr);
    EXPECT_EQ(f->_count, 3);
    EXPECT_FLOAT_EQ(f->_ratio, 0.25f);
    EXPECT_EQ(f->_label, "default");
    EXPECT_FALSE(f->_maybe.has_value());
    EXPECT_FALSE(f->_material);
}

TEST_F(FieldReflection, AlternativeSpellingsMeanTheSame) {
    struct Case {
        const char* fields;
        std::function<bool(const AllFields&)> holds;
    };
    // Each predicate tests the one member its JSON sets. In the object form of a vector a missing
    // member is 0, so x 4 and z 6 give (4, 0, 6). The quaternion holds the sine and cosine of half
    // the angle: 0.7071 for 45 degrees, hence a turn of 90 about y. The last pair of hex digits in
    // a colour is alpha, 80 being 128 of 255.
    const Case cases[] = {
        {R"({"_kind": 2})", [](const AllFields& f) { return f._kind == BoneKind::ArmBone; }},
        {R"({"_surface": 6})", [](const AllFields& f) { return static_cast<int>(f._surface) == 6; }},
        {R"({"_surface": "Cold"})", [](const AllFields& f) { return static_cast<int>(f._surface) == 2; }},
        {R"({"_mask": -1})", [](const AllFields& f) { return f._mask.value == -1; }},
        {R"({"_v3": {"x": 4, "z": 6}})", [](const AllFields& f) { return f._v3 == Vector3(4, 0, 6); }},
        {R"({"_turn": {"x": 0, "y": 0.70710678, "z": 0, "w": 0.70710678}})",
         [](const AllFields& f) { return Quaternion::Angle(f._turn, Quaternion::Euler(0, 90, 0)) < 1e-3f; }},
        {R"({"_tint": "#FF000080"})", [](const AllFields& f) { return f._tint == Color(1, 0, 0, 128 / 255.0f); }},
        {R"({"_tint": {"r": 0, "g": 1, "b": 0, "a": 0.5}})",
         [](const AllFields& f) { return f._tint == Color(0, 1, 0, 0.5f); }},
        {R"({"_maybe": null})", [](const AllFields& f) { return !f._maybe.has_value(); }},
        {R"({"_material": null})", [](const AllFields& f) { return !f._material; }},
    };
    for (const Case& c : cases) {
        auto* f = LoadOne<AllFields>(c.fields, "AllFields");
        ASSERT_NE(f, nullptr) << c.fields;
        EXPECT_TRUE(c.holds(*f)) << c.fields;
    }
}

TEST_F(FieldReflection, AWrongValueNamesTheFieldAndWhatWasExpected) {
    struct Case {
        const char* fields;
        const char* field;
        const char* message;
    };
    // The second column is the path expected in the diagnostic: elements add an index and nested
    // records a dot, as in _tunings[1]._speed. Range limits are covered from both sides, with
    // 3000000000 above the largest 32-bit signed integer and -1 below the unsigned _small. Enum
    // numbers are checked as well as names: flags 6 is accepted in the test above, but 8 uses a
    // bit outside the known flags.
    const Case cases[] = {
        {R"({"_flag": 1})", "_flag", "expected true or false, got integer 1"},
        {R"({"_count": 2.5})", "_count", "expected an integer, got number 2.5"},
        {R"({"_count": 3000000000})", "_count", "out of range"},
        {R"({"_small": -1})", "_small", "out of range"},
        {R"({"_ratio": "fast"})", "_ratio", "expected a number, got string \"fast\""},
        {R"({"_ratio": 1e300})", "_ratio", "too large for a float"},
        {R"({"_label": 5})", "_label", "expected a string"},
        {R"({"_kind": "Tail"})", "_kind", "unknown name string \"Tail\" (expected one of Skull, RibCage"},
        {R"({"_kind": 9})", "_kind", "value 9"},
        {R"({"_surface": ["Hot", "Dry"]})", "_surface", "unknown name string \"Dry\""},
        {R"({"_surface": 8})", "_surface", "flags 8"},
        {R"({"_mask": ["Nowhere"]})", "_mask", "expected a layer name"},
        {R"({"_v3": [1, 2]})", "_v3", "expected an array [x, y, z], got an array of 2"},
        {R"({"_v3": {"q": 1}})", "_v3", "unknown member 'q'"},
        {R"({"_turn": "up"})", "_turn", "expected Euler angles"},
        {R"({"_tint": "#12345"})", "_tint", "expected a colour"},
        {R"({"_prices": [1, "x"]})", "_prices[1]", "expected an integer"},
        {R"({"_triple": [1, 2]})", "_triple", "expected an array of 3 values"},
        {R"({"_tuning": {"_sped": 1}})", "_tuning._sped", "unknown field (known fields: _speed, _labels)"},
        {R"({"_tunings": [{}, {"_speed": true}]})", "_tunings[1]._speed", "expected a number"},
        {R"({"_material": 3})", "_material", "expected an asset path"},
        {R"({"_speeed": 1})", "_speeed", "unknown field"},
    };
    for (const Case& c : cases) {
        LogCapture capture;
        // Taken anew for each case, right before the load, so the later comparison covers only
        // what this load did.
        const size_t before = world.ObjectCount();
        EXPECT_EQ(LoadOne<AllFields>(c.fields, "AllFields"), nullptr) << c.fields;
        // An assertion and not an expectation, because the next line indexes the first message.
        ASSERT_EQ(diagnostics.Messages().size(), 1u) << c.fields;
        const std::string& message = diagnostics.Messages()[0];
        EXPECT_NE(message.find("inline.json:1:"), std::string::npos) << message;
        // The closing quote is part of the search, so an error reported for _tuning would not pass
        // where _tuning._sped is expected.
        EXPECT_NE(message.find("object 'Probe', component 'AllFields', field '" + std::string(c.field) + "'"),
                  std::string::npos)
            << message;
        EXPECT_NE(message.find(c.message), std::string::npos) << message;
        EXPECT_EQ(capture.Count(LogLevel::Error), 1) << message;
        EXPECT_EQ(world.ObjectCount(), before) << "nothing is created from a file that fails its checks";
    }
}

TEST_F(FieldReflection, SubclassesInheritBaseFieldsAndDeclareTheirOrder) {
    const TypeInfo* early = TypeRegistry::FindByName("EarlyBone");
    ASSERT_NE(early, nullptr);
    EXPECT_EQ(early->executionOrder, -100);
    ASSERT_NE(early->base, nullptr);
    EXPECT_EQ(early->base->name, "Bone");
    EXPECT_TRUE(early->IsA(typeid(Bone)));
    std::vector<std::string> names;
    // The inherited fields come first and the subclass's own _extra last, so this also fixes the
    // order in which the registry lists them.
    for (const FieldInfo& f : early->fields.All())
        names.push_back(f.name);
    EXPECT_EQ(names, (std::vector<std::string>{"_fractureForceThreshold", "_type", "_partner", "_owner", "_extra"}));

    // Sets one inherited and one own field in the same object, showing that both are written
    // through the subclass's entry.
    auto* bone = LoadOne<EarlyBone>(R"({"_fractureForceThreshold": 2, "_extra": 4})", "EarlyBone");
    ASSERT_NE(bone, nullptr);
    EXPECT_FLOAT_EQ(bone->_fractureForceThreshold, 2.0f);
    EXPECT_EQ(bone->_extra, 4);
    EXPECT_EQ(bone->ExecutionOrderValue(), -100);
}

TEST_F(FieldReflection, RegisteringAgainIsHarmlessButANameCannotChangeClass) {
    const TypeInfo* first = TypeRegistry::FindByName("Bone");
    // Repeating the same name and class returns the existing entry, so pointers held from the
    // first registration stay good.
    EXPECT_EQ(RegisterComponent<Bone>("Bone"), first);
    LogCapture capture;
    // Both directions are refused: a taken name for another class, and a second name for a class
    // already registered. Each logs one error and returns null.
    EXPECT_EQ(RegisterComponent<Gate>("Bone"), nullptr);
    EXPECT_EQ(RegisterComponent<Bone>("Bone2"), nullptr);
    EXPECT_EQ(capture.Count(LogLevel::Error), 2);
    // The refused calls must leave the original entry in place.
    EXPECT_EQ(TypeRegistry::FindByName("Bone"), first);
}

} // namespace
