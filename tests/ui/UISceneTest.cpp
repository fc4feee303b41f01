/*
 * Loads small scenes written as JSON text and checks that the UI components built from them work:
 * layout fields, button bindings, sprites given by path and references to a text. The fixture
 * registers the component types, then its Load reads and builds a scene and returns the root
 * objects, or nothing if either step fails. Tests that lay out, draw or tap hang the loaded root
 * under the fixture's own root first. Messages from both steps gather in one diagnostics object,
 * which the failure tests search for the name of the bad field.
 */
#include "EventFixture.h"

#include "engine/core/AssetDatabase.h"
#include "engine/core/IText.h"
#include "engine/core/LoadDiagnostics.h"
#include "engine/core/Log.h"
#include "engine/core/MethodTable.h"
#include "engine/core/Registration.h"
#include "engine/core/SceneLoader.h"
#include "engine/render/PngFile.h"
#include "engine/render/RenderTypes.h"
#include "engine/render/TextLabel.h"
#include "engine/render/Texture2D.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "engine/ui/UIRenderer.h"
#include "engine/ui/Button.h"
#include "engine/ui/UITypes.h"
#include "engine/ui/VerticalLayoutGroup.h"

#include <filesystem>

namespace {

using namespace engine;

// The target of the button's bindings. It records each call with its argument in the order
// received, so a test can compare the whole sequence at once.
struct ShopPanel : Component {
    std::vector<std::string> calls;
    void Open() { calls.push_back("Open"); }
    void Buy(int index) { calls.push_back("Buy " + std::to_string(index)); }
    // The scene names methods as strings, and this table maps them to member functions. It is
    // built on the first call and shared by all instances; being static, it outlives every pointer
    // handed out.
    const MethodTable* Methods() const override {
        static const MethodTable table =
            MethodTable::Of<ShopPanel>().Add("Open", &ShopPanel::Open).Add("Buy", &ShopPanel::Buy);
        return &table;
    }
};

// Writes one text wherever designer data points it: a UI text or a world label.
struct Caption : Component {
    // Typed by the interface, so the same field can hold a Text or a TextLabel.
    Ref<IText> _label;
    static void RegisterFields(FieldRegistry<Caption>& r) { r.Field("_label", &Caption::_label); }
};

// Puts each message on its own line, for printing with a failed check and for searching.
std::string Joined(const LoadDiagnostics& d) {
    std::string out;
    for (const std::string& m : d.Messages())
        out += m + "\n";
    return out;
}

struct UISceneTest : EventFixture {
    // Types must be registered before a test loads a scene; the strings given here are the ones
    // the scenes use as "type".
    UISceneTest() {
        RegisterUITypes();
        RegisterComponent<ShopPanel>("ShopPanel");
        RegisterComponent<Caption>("Caption");
    }
    // An empty result means that reading or building failed, and the reason is then in
    // diagnostics. Build is not reached when reading gave no scene.
    std::vector<GameObject*> Load(const std::string& json) {
        AssetDatabase& assets = AssetDatabase::Current();
        auto scene = SceneLoader::ReadText("ui.json", json, assets, diagnostics);
        std::vector<GameObject*> roots;
        if (!scene || !SceneLoader::Build(*scene, assets, diagnostics, &roots))
            return {};
        return roots;
    }
    LoadDiagnostics diagnostics;
};

// The group widens the button to the panel's inner 200 - 20 = 180 but keeps its height of 30. The
// tap at (100, 340) falls inside the resulting rect, which spans 10 to 190 across and 325 to 355
// up.
TEST_F(UISceneTest, AScenePanelLaysOutAndItsButtonCallsItsBindingsFirst) {
    const auto roots = Load(R"({"objects": [
      {"name": "Shop", "transform": {"type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [0, 0],
                                     "pivot": [0, 0], "sizeDelta": [200, 400], "anchoredPosition": [0, 0]},
       "components": [{"type": "ShopPanel", "id": "shop"},
                      {"type": "VerticalLayoutGroup",
                       "fields": {"_padding": {"left": 10, "right": 10, "top": 10, "bottom": 10}, "_spacing": 5,
                                  "_childControlHeight": false, "_childForceExpandHeight": false,
                                  "_childAlignment": "UpperCenter"}}],
       "children": [
         {"name": "Title", "transform": {"type": "RectTransform", "sizeDelta": [100, 30]},
          "components": [{"type": "Image", "fields": {"_raycastTarget": false}}]},
         {"name": "Buy", "transform": {"type": "RectTransform", "sizeDelta": [100, 30]},
          "components": [{"type": "Image", "fields": {"_color": [1, 0, 0, 1]}},
                         {"type": "Button", "fields": {"_onClick": [{"target": "shop", "method": "Open"},
                                                                     {"target": "shop", "method": "Buy", "arg": 2}]}}]}
       ]}]})");
    ASSERT_EQ(roots.size(), 1u) << Joined(diagnostics);
    // The loaded panel is a root object of its own. It goes under the fixture's root before the
    // frame that lays it out, so that the tap can reach its button.
    roots[0]->transform().SetParent(&root, false);
    world.StepFrames(1);

    // The cast holds because the scene gives this child a RectTransform.
    auto& buy = static_cast<RectTransform&>(*roots[0]->transform().Find("Buy"));
    // The panel sits at the screen's lower left, its pivot there: the button is the second row, 10 + 30 + 5
    // down from the top edge at 400.
    EXPECT_TRUE(RectIs(RectInParent(buy), {10, 325, 180, 30}));
    auto* shop = roots[0]->GetComponent<ShopPanel>();
    auto* button = buy.gameObject().GetComponent<Button>();
    ASSERT_NE(button, nullptr);
    EXPECT_EQ(button->onClick().GetPersistentEventCount(), 2u);
    // Added after the load, so it has to run after both bindings from the scene; the expected
    // sequence below checks exactly that.
    button->onClick().AddListener([&] { shop->calls.push_back("code listener"); });
    Tap({100, 340});
    EXPECT_EQ(shop->calls, (std::vector<std::string>{"Open", "Buy 2", "code listener"}));
}

// Writes a real PNG, loads it through an Image field, and follows it to the texture of the drawn
// batch.
TEST_F(UISceneTest, ImagesTakeTheirPictureByPathAndDrawWithIt) {
    RegisterRenderTypes();
    const std::filesystem::path dir = std::filesystem::temp_directory_path() / "tw_ui_scene_test";
    std::filesystem::create_directories(dir / "sprites");
    // A 4 x 2 picture: red on top, blue below.
    std::vector<uint8_t> rgba;
    // Pixels go in row by row from the top, four bytes each: y = 0 gives 255, 0, 0, 255 and y = 1
    // gives 0, 0, 255, 255.
    for (int y = 0; y < 2; ++y)
        for (int x = 0; x < 4; ++x)
            for (uint8_t c : {uint8_t(y == 0 ? 255 : 0), uint8_t(0), uint8_t(y == 0 ? 0 : 255), uint8_t(255)})
                rgba.push_back(c);
    ASSERT_TRUE(WritePng((dir / "sprites" / "Chip.png").string(), 4, 2, rgba));
    // The sprite path in the scene is relative, so the root has to point at the folder before the
    // load.
    AssetDatabase::Current().SetRoot(dir);
    const auto roots = Load(R"({"objects": [{"name": "Chip", "transform": {"type": "RectTransform"},
        "components": [{"type": "Image", "fields": {"_sprite": "sprites/Chip.png"}}]}]})");
    ASSERT_EQ(roots.size(), 1u) << Joined(diagnostics);
    auto* image = roots[0]->GetComponent<Image>();
    ASSERT_NE(image->sprite(), nullptr);
    EXPECT_TRUE(PointIs(image->nativeSize(), {4, 2}));
    image->SetNativeSize();
    EXPECT_TRUE(PointIs(image->rectTransform().rect().size(), {4, 2}));
    // Bottom row first in the texture: the blue row is row 0.
    EXPECT_EQ(image->sprite()->GetPixel(0, 0), Color32(0, 0, 255, 255));
    // The renderer draws what hangs under a canvas, so the image is moved there before Build.
    roots[0]->transform().SetParent(&root, false);
    ui.renderer().Build();
    ASSERT_FALSE(ui.renderer().batches().empty());
    EXPECT_EQ(ui.renderer().batches().back().texture, image->sprite().get());
    std::filesystem::remove_all(dir);
}

// A text reference takes a UI text or a world label, by component or object id, and reads null once the
// text is destroyed; an object that shows no text is refused naming the field.
TEST_F(UISceneTest, ATextReferenceTakesAUITextOrAWorldLabel) {
    RegisterRenderTypes();
    // The two references name their targets differently: "uiText" is the id of the Text component
    // itself, while "worldLabel" is the id of an object and has to resolve to the TextLabel on it.
    const auto roots = Load(R"({"objects": [
      {"name": "Ui", "transform": {"type": "RectTransform"}, "components": [{"type": "Text", "id": "uiText"}]},
      {"name": "World", "id": "worldLabel", "components": [{"type": "TextLabel"}]},
      {"name": "ToUi", "components": [{"type": "Caption", "fields": {"_label": "uiText"}}]},
      {"name": "ToWorld", "components": [{"type": "Caption", "fields": {"_label": "worldLabel"}}]}]})");
    ASSERT_EQ(roots.size(), 4u) << Joined(diagnostics);
    Caption* toUi = roots[2]->GetComponent<Caption>();
    Caption* toWorld = roots[3]->GetComponent<Caption>();
    // Both references are followed right below, so an unresolved one must end the test here.
    ASSERT_TRUE(toUi->_label && toWorld->_label);
    toUi->_label->SetText("$ 300");
    toWorld->_label->SetText("$ 1 600");
    EXPECT_EQ(roots[0]->GetComponent<Text>()->text(), "$ 300");
    EXPECT_EQ(roots[1]->GetComponent<TextLabel>()->text(), "$ 1 600");

    // No frame is stepped before the check: the reference has to read as null as soon as its
    // target is marked for destruction, while the other one is unaffected.
    Destroy(roots[1]->GetComponent<TextLabel>());
    EXPECT_FALSE(toWorld->_label) << "a destroyed label still reads as there";
    EXPECT_TRUE(toUi->_label);

    // The next load is meant to fail, so its log output is captured.
    LogCapture quiet;
    const auto refused = Load(R"({"objects": [{"name": "Bare", "id": "bare"},
      {"name": "Caption", "components": [{"type": "Caption", "fields": {"_label": "bare"}}]}]})");
    EXPECT_TRUE(refused.empty());
    // Searches for the message instead of comparing the whole text, since the diagnostics object
    // is the one the first load used too.
    EXPECT_NE(Joined(diagnostics).find("field '_label': 'bare' does not name an object of the field's type"),
              std::string::npos)
        << Joined(diagnostics);
}

// "FixedColumns" is not a constraint name; the enumerator is FixedColumnCount. The unknown value
// must refuse the whole scene, leaving no roots, where falling back to a default would hide the
// mistake.
TEST_F(UISceneTest, BadUIFieldsFailTheLoadNamingTheField) {
    LogCapture quiet;
    const auto roots = Load(R"({"objects": [{"name": "Panel", "transform": {"type": "RectTransform"},
        "components": [{"type": "GridLayoutGroup", "fields": {"_constraint": "FixedColumns"}}]}]})");
    EXPECT_TRUE(roots.empty());
    EXPECT_NE(Joined(diagnostics).find("_constraint"), std::string::npos) << Joined(diagnostics);
}

} // namespace
