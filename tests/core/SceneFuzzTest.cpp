#include "SceneTestTypes.h"

#include <gtest/gtest.h>

#include <fstream>
#include <random>
#include <sstream>

namespace {

using namespace engine;
using namespace scene_test;

// Damaged scene files must fail cleanly: no crash, nothing left alive, no leak (the asan build checks).
class SceneFuzz : public SceneTest {
protected:
    SceneFuzz() {
        std::ifstream file(std::string(TW_SOURCE_DIR) + "/tests/data/scenes/Level.json");
        std::ostringstream text;
        text << file.rdbuf();
        original = text.str();
    }

    // Loads, then clears the scene; true when the text loaded.
    bool LoadAndClear(const std::string& text) {
        capture.Clear();
        const bool built = !LoadInline(text, "fuzz.json").empty();
        const bool loaded = !diagnostics.Failed();
        if (built) {
            EXPECT_TRUE(loaded) << "nothing is handed out from a failed load";
        }
        world.UnloadActiveScene();
        EXPECT_EQ(world.ObjectCount(), 0u);
        return loaded;
    }

    static void CollectNodes(Json& node, std::vector<Json*>& out) {
        out.push_back(&node);
        if (node.is_structured())
            for (Json& child : node)
                CollectNodes(child, out);
    }

    std::string original;
    LogCapture capture;
    std::mt19937 random{20240611u};
};

TEST_F(SceneFuzz, EveryTruncationFailsCleanly) {
    ASSERT_TRUE(LoadAndClear(original));
    for (size_t length = 0; length < original.size(); ++length) {
        const std::string cut = original.substr(0, length);
        // Only a cut inside trailing white space can still be a whole file.
        if (cut.find_last_not_of(" \n\r\t") < original.find_last_not_of(" \n\r\t")) {
            EXPECT_FALSE(LoadAndClear(cut)) << length;
        }
    }
}

TEST_F(SceneFuzz, ByteMutationsFailCleanly) {
    const std::string palette = "{}[]\":,0123456789-.eE tfnul\\ax_";
    for (int i = 0; i < 1500; ++i) {
        std::string text = original;
        const int edits = 1 + static_cast<int>(random() % 4);
        for (int e = 0; e < edits && !text.empty(); ++e) {
            const size_t at = random() % text.size();
            switch (random() % 4) {
            case 0:
                text[at] = palette[random() % palette.size()];
                break;
            case 1:
                text[at] = static_cast<char>(random() % 256);
                break;
            case 2:
                text.erase(at, 1 + random() % 8);
                break;
            default:
                text.insert(at, text.substr(random() % text.size(), 1 + random() % 16));
                break;
            }
        }
        LoadAndClear(text);
    }
}

// Valid JSON with values of the wrong shape in random places reaches every field reader.
TEST_F(SceneFuzz, ValueMutationsFailCleanlyOrLoad) {
    const Json base = Json::parse(original);
    const Json replacements[] = {nullptr,           true,   -1,         0,        3,
                                 2.5,               1e300,  "",         "Skull",  "gate",
                                 "materials/x.json", Json::array(), Json::object(), Json::array({1, 2, 3}),
                                 Json::parse(R"({"x": 1, "y": 2})"), 9223372036854775807LL};
    int loaded = 0;
    for (int i = 0; i < 1500; ++i) {
        Json doc = base;
        std::vector<Json*> nodes;
        CollectNodes(doc, nodes);
        const int edits = 1 + static_cast<int>(random() % 3);
        for (int e = 0; e < edits; ++e) {
            nodes.clear();
            CollectNodes(doc, nodes);
            Json* target = nodes[random() % nodes.size()];
            *target = replacements[random() % std::size(replacements)];
        }
        if (LoadAndClear(doc.dump(2)))
            ++loaded;
    }
    // Some replacements are harmless (a name, a number for a number), most are not.
    EXPECT_GT(loaded, 0);
    EXPECT_LT(loaded, 1500);
}

} // namespace
