// Opens a real window with the GL renderer, draws a UI panel over a cleared frame and checks its pixels.
#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UISystem.h"
#include "engine/ui/VerticalLayoutGroup.h"
#include "tests/common/GlWindowFixture.h"

#include <gtest/gtest.h>

namespace {

using namespace engine;

using window_test::Framebuffer;
using Pixel = Framebuffer::Pixel;

// Shared setup for pixel checks. Coordinates have their origin at the bottom left with y growing
// upwards, both for placing elements and for reading the shot, so one pair of numbers serves both.
class UIWindow : public window_test::GlWindowFixture {
protected:
    // The UI takes its screen size from the drawable, not from a requested window size, because
    // the checks below read the framebuffer at the same pixel positions used for layout.
    void SetUpWorld() override {
        UISystem::Of(*world).SetScreenSize(
            {static_cast<float>(window->DrawableWidth()), static_cast<float>(window->DrawableHeight())});
    }

    // Places an element by the absolute pixel of its lower-left corner, even when it has a parent:
    // the bar at {40, 180} stays there although its panel starts at {20, 20}. Parent and pivot are
    // set before the position, since changing either afterwards could move the corner away from
    // the requested pixel.
    RectTransform& Make(const char* name, RectTransform* parent, Vector2 pixel, Vector2 size) {
        GameObject* go = GameObject::CreateWith<RectTransform>(name);
        auto& rt = static_cast<RectTransform&>(go->transform());
        if (parent)
            rt.SetParent(parent, false);
        rt.SetSizeDelta(size);
        rt.SetPivot({0, 0});
        rt.SetPosition({pixel.x, pixel.y, 0});
        return rt;
    }

    // Counts near-white pixels with x1 and y1 excluded. All three channels must exceed 180, so the
    // strong green of the button or red of the bar does not count as text.
    [[nodiscard]] int CountBright(int x0, int y0, int x1, int y1) const {
        int n = 0;
        for (int y = y0; y < y1; ++y)
            for (int x = x0; x < x1; ++x) {
                const Pixel p = shot.At(x, y);
                n += p.r > 180 && p.g > 180 && p.b > 180 ? 1 : 0;
            }
        return n;
    }

    // Filled by Screenshot; CountBright reads it, so the capture has to come first.
    Framebuffer shot;
};

TEST_F(UIWindow, DrawsAPanelWithAFilledBarAButtonAndGroupedLabels) {
    GameObject* canvasObject = GameObject::CreateWith<RectTransform>("Canvas");
    canvasObject->AddComponent<Canvas>();
    auto& canvas = static_cast<RectTransform&>(canvasObject->transform());

    // Panel (20..300, 20..220) in dark blue.
    Image* panel = Make("Panel", &canvas, {20, 20}, {280, 200}).gameObject().AddComponent<Image>();
    panel->SetColor({0.1f, 0.1f, 0.4f, 1});
    // A red bar filled to 40% from the left over (40..240, 180..200).
    Image* bar = Make("Bar", &panel->rectTransform(), {40, 180}, {200, 20}).gameObject().AddComponent<Image>();
    bar->SetColor({0.9f, 0.1f, 0.1f, 1});
    bar->SetType(Image::Type::Filled);
    bar->SetFillMethod(Image::FillMethod::Horizontal);
    // 0.4 of the 200 pixel width is 80, so red ends at x = 120. The probes at x = 60 and x = 200
    // fall on either side of that edge.
    bar->SetFillAmount(0.4f);
    // A green button (200..280, 40..80).
    Image* buttonImage = Make("Button", &panel->rectTransform(), {200, 40}, {80, 40}).gameObject().AddComponent<Image>();
    buttonImage->SetColor({0.1f, 0.8f, 0.2f, 1});
    buttonImage->gameObject().AddComponent<Button>();
    // Two white labels stacked by a vertical group in (40..180, 60..160).
    RectTransform& column = Make("Labels", &panel->rectTransform(), {40, 60}, {140, 100});
    auto* group = column.gameObject().AddComponent<VerticalLayoutGroup>();
    group->SetSpacing(10);
    // Without forced expansion the spare column height is not shared out, so the second label
    // starts one label height plus the spacing below the first.
    group->SetChildForceExpandHeight(false);
    for (const char* line : {"SCORE 12", "x1 200"}) {
        GameObject* go = GameObject::CreateWith<RectTransform>(line);
        // No position is given here: placing the labels is the group's job, and the checks below
        // measure it.
        go->transform().SetParent(&column, false);
        Text* label = go->AddComponent<Text>();
        label->SetText(line);
        label->SetFontSize(24);
        label->SetColor(Color::White());
    }

    // An assertion, because the pixel checks mean nothing without a captured frame.
    ASSERT_TRUE(Screenshot("tw_ui_window_test.png", shot));

    const Pixel outside = shot.At(5, 5);
    EXPECT_LT(outside.r + outside.g + outside.b, 30) << "outside the panel the frame stays black";
    const Pixel panelPixel = shot.At(150, 30);
    EXPECT_GT(panelPixel.b, 80);
    EXPECT_LT(panelPixel.r, 50);
    const Pixel filled = shot.At(60, 190);
    EXPECT_GT(filled.r, 200);
    EXPECT_LT(filled.g, 60);
    const Pixel unfilled = shot.At(200, 190); // past 40% of the bar: the panel shows through
    EXPECT_LT(unfilled.r, 50);
    EXPECT_GT(unfilled.b, 80);
    const Pixel button = shot.At(240, 60);
    EXPECT_GT(button.g, 170);
    EXPECT_LT(button.r, 60);

    // The group put the first label at the top of its column and the second below it; both drew glyphs.
    auto* first = static_cast<RectTransform*>(column.GetChild(0));
    auto* second = static_cast<RectTransform*>(column.GetChild(1));
    // Converts the middle of nothing but the top edge to world space, so the check does not depend
    // on the pivot the group leaves on the label.
    const Vector3 firstTop = first->TransformPoint({0, first->rect().yMax(), 0});
    const Vector3 secondTop = second->TransformPoint({0, second->rect().yMax(), 0});
    // The column starts at y = 60 and is 100 high, which puts its top at 160.
    EXPECT_NEAR(firstTop.y, 160, 0.01f);
    EXPECT_NEAR(secondTop.y, 160 - first->rect().height - 10, 0.01f);
    const int firstY = static_cast<int>(firstTop.y);
    const int secondY = static_cast<int>(secondTop.y);
    // Scans the 28 rows under the label's top, enough for 24 point text; for the first label these
    // are rows 132 to 159.
    EXPECT_GT(CountBright(40, firstY - 28, 180, firstY), 40) << "the first label's glyphs";
    EXPECT_GT(CountBright(40, secondY - 28, 180, secondY), 40) << "the second label's glyphs";
    // This area lies inside the panel, right of the column, above the button's top at 80 and below
    // the bar's bottom at 180.
    EXPECT_EQ(CountBright(190, 100, 300, 170), 0) << "no text where there is none";
}

} // namespace
