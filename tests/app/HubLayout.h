#pragma once

#include "tests/common/Framebuffer.h"
#include "tests/scenarios/ScratchSave.h"

#include "engine/core/GameObject.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/platform/Screen.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UISystem.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <memory>
#include <string>

namespace window_test {

// A rectangle in window pixels from the bottom-left, as a screenshot's At() reads them.
struct Box {
    int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    [[nodiscard]] int CentreX() const { return (x0 + x1) / 2; }
    [[nodiscard]] int CentreY() const { return (y0 + y1) / 2; }
    [[nodiscard]] int Area() const { return std::max(0, x1 - x0) * std::max(0, y1 - y0); }
};

// How many pixels of the box in a screenshot pass `test` (a Framebuffer::Pixel predicate).
template <typename Test>
[[nodiscard]] int CountIn(const Framebuffer& f, const Box& box, Test&& test) {
    int n = 0;
    for (int y = box.y0; y < box.y1; ++y)
        for (int x = box.x0; x < box.x1; ++x)
            n += test(f.At(x, y)) ? 1 : 0;
    return n;
}

// How many pixels of the box are within `tolerance` of the colour in every channel.
[[nodiscard]] inline int CountNear(const Framebuffer& f, const Box& box, Rgb colour, int tolerance) {
    return CountIn(f, box, [&](Framebuffer::Pixel p) { return Near(p, colour, tolerance); });
}

// The shipped hub laid out in this process at the window's size (a fresh save), read for where its controls
// are drawn; a panel asked about is opened.
class HubLayout {
public:
    HubLayout(int width, int height) : _width(width), _height(height) {
        engine::Screen::SetSize(width, height);
        _world = std::make_unique<engine::World>();
        _world->UseSteppedClock();
        scenario_tests::UseShippedAssets();
        (void)engine::UISystem::Of(*_world);
        _loaded = engine::SceneManager::LoadScene("Hub");
        _world->StepFrames(2, 1.0 / 60.0);
    }
    ~HubLayout() { _world.reset(); }
    [[nodiscard]] bool Loaded() const { return _loaded; }
    [[nodiscard]] engine::World& World() const { return *_world; }

    // The box of the object at "Root/Child/..." (the root found among hidden objects too), with its panel
    // open; empty when there is none.
    [[nodiscard]] Box Of(const std::string& path) {
        const std::string rootName = path.substr(0, path.find('/'));
        engine::GameObject* root = nullptr;
        for (engine::RectTransform* rt : _world->FindObjectsOfType<engine::RectTransform>(true))
            if (!rt->transform().parent() && rt->gameObject().Name() == rootName)
                root = &rt->gameObject();
        if (!root)
            return {};
        if (!root->activeSelf()) {
            root->SetActive(true);
            _world->StepFrames(1, 1.0 / 60.0);
        }
        engine::Transform* t = path.size() > rootName.size() ? root->transform().Find(path.substr(rootName.size() + 1))
                                                             : &root->transform();
        auto* rect = t ? dynamic_cast<engine::RectTransform*>(t) : nullptr;
        if (!rect)
            return {};
        const std::array<engine::Vector3, 4> c = rect->GetWorldCorners();
        Box box{_width, _height, 0, 0};
        for (const engine::Vector3& p : c) {
            box.x0 = std::min(box.x0, static_cast<int>(std::ceil(p.x)));
            box.y0 = std::min(box.y0, static_cast<int>(std::ceil(p.y)));
            box.x1 = std::max(box.x1, static_cast<int>(std::floor(p.x)));
            box.y1 = std::max(box.y1, static_cast<int>(std::floor(p.y)));
        }
        return box;
    }

private:
    int _width, _height;
    scenario_tests::ScratchSave _save;
    std::unique_ptr<engine::World> _world;
    bool _loaded = false;
};

} // namespace window_test
