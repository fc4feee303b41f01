// The shipped hub drawn by the GL renderer in a real window: what a player sees first, and the results screen
// at the end of a run. Checks what is on the pixels, not only that a file was written.
#include "tests/common/GlWindowFixture.h"
#include "tests/scenarios/HubRun.h"
#include "tests/scenarios/LabelFont.h"
#include "tests/scenarios/ScratchSave.h"

#include "engine/core/Color.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/SceneManager.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/RaycastHit.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/Camera.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UISystem.h"
#include "game/RagDoll/RagdollActor.h"
#include "game/UI/ResultsPanel.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <set>
#include <string>
#include <vector>

namespace {

using namespace engine;
using window_test::Framebuffer;
using Pixel = Framebuffer::Pixel;

// A phone's portrait shape, small enough for a software renderer.
constexpr int kWidth = 360;
constexpr int kHeight = 640;

struct ScreenBox {
    int x0, y0, x1, y1; // pixels, bottom-left inclusive, top-right exclusive
    [[nodiscard]] int Area() const { return std::max(0, x1 - x0) * std::max(0, y1 - y0); }
};

[[nodiscard]] Pixel Expected(Color c) {
    return {static_cast<int>(std::lround(c.r * 255.0f)), static_cast<int>(std::lround(c.g * 255.0f)),
            static_cast<int>(std::lround(c.b * 255.0f))};
}

[[nodiscard]] int Distance(Pixel a, Pixel b) {
    return std::max({std::abs(a.r - b.r), std::abs(a.g - b.g), std::abs(a.b - b.b)});
}

// The mean colour of the (2r+1)² pixels around a point, so one stray pixel of an edge does not decide a check.
[[nodiscard]] Pixel MeanAround(const Framebuffer& f, int x, int y, int r = 2) {
    int sr = 0, sg = 0, sb = 0, n = 0;
    for (int dy = -r; dy <= r; ++dy)
        for (int dx = -r; dx <= r; ++dx) {
            const Pixel p = f.At(x + dx, y + dy);
            if (p.r < 0)
                continue;
            sr += p.r, sg += p.g, sb += p.b, ++n;
        }
    return n ? Pixel{sr / n, sg / n, sb / n} : Pixel{-1, -1, -1};
}

// Colours counted at 5 bits a channel: a blank, cleared or single-colour frame has one or two.
[[nodiscard]] size_t DistinctColours(const Framebuffer& f) {
    std::set<int> seen;
    for (int y = 0; y < f.height; ++y)
        for (int x = 0; x < f.width; ++x) {
            const Pixel p = f.At(x, y);
            seen.insert((p.r >> 3) << 10 | (p.g >> 3) << 5 | (p.b >> 3));
        }
    return seen.size();
}

template <typename Test>
[[nodiscard]] int CountIn(const Framebuffer& f, ScreenBox box, Test&& test) {
    int n = 0;
    for (int y = box.y0; y < box.y1; ++y)
        for (int x = box.x0; x < box.x1; ++x)
            n += test(f.At(x, y)) ? 1 : 0;
    return n;
}

// Where a UI rectangle lands on the screen, from its corners (a screen-space canvas works in pixels).
[[nodiscard]] ScreenBox BoxOf(const RectTransform& rt) {
    const std::array<Vector3, 4> corners = rt.GetWorldCorners();
    float x0 = corners[0].x, x1 = x0, y0 = corners[0].y, y1 = y0;
    for (const Vector3& c : corners) {
        x0 = std::min(x0, c.x), x1 = std::max(x1, c.x);
        y0 = std::min(y0, c.y), y1 = std::max(y1, c.y);
    }
    return {std::max(0, static_cast<int>(std::ceil(x0))), std::max(0, static_cast<int>(std::ceil(y0))),
            std::min(kWidth, static_cast<int>(std::floor(x1))), std::min(kHeight, static_cast<int>(std::floor(y1)))};
}

// The screen box around a unit cube under the transform (a box collider's or cube mesh's volume).
[[nodiscard]] ScreenBox ScreenOutline(const Camera& camera, const Transform& t) {
    float x0 = 1e9f, y0 = 1e9f, x1 = -1e9f, y1 = -1e9f;
    for (int corner = 0; corner < 8; ++corner) {
        const Vector3 local((corner & 1) ? 0.5f : -0.5f, (corner & 2) ? 0.5f : -0.5f, (corner & 4) ? 0.5f : -0.5f);
        const Vector3 at = camera.WorldToScreenPoint(t.TransformPoint(local));
        if (at.z <= 0.0f)
            return {0, 0, 0, 0};
        x0 = std::min(x0, at.x), x1 = std::max(x1, at.x);
        y0 = std::min(y0, at.y), y1 = std::max(y1, at.y);
    }
    return {std::max(0, static_cast<int>(x0)), std::max(0, static_cast<int>(y0)),
            std::min(kWidth, static_cast<int>(x1) + 1), std::min(kHeight, static_cast<int>(y1) + 1)};
}

class HubScreenshot : public window_test::GlWindowFixture {
protected:
    HubScreenshot() : GlWindowFixture(kWidth, kHeight) {}

    void SetUpWorld() override {
        // Seeded, so the bots walk the same ways (and into the same places in view) every time.
        Random::InitState(3);
        scenario_tests::UseShippedAssets();
        scenario_tests::UseLabelFont();
        (void)UISystem::Of(*world);
        ASSERT_TRUE(SceneManager::LoadScene("Hub")) << Problems();
        ASSERT_EQ(log.Count(LogLevel::Error), 0) << Problems();
    }

    [[nodiscard]] std::string Problems() const {
        std::string out;
        for (const auto& e : log.Entries())
            if (e.level == LogLevel::Error || e.level == LogLevel::Warning)
                out += e.message + "\n";
        return out;
    }

    [[nodiscard]] Transform* Part(const std::string& root, const std::string& child) const {
        GameObject* go = world->Find(root);
        return go ? go->transform().Find(child) : nullptr;
    }

    engine::LogCapture log;
    scenario_tests::ScratchSave save; // before the fixture's world, gone after it
};

// The colour of a pixel with its brightness taken out (the channels' shares of their sum), so a lit or
// shaded face still matches its material. Dark pixels have no reliable share and read as none.
struct Shares {
    float r, g, b;
};
[[nodiscard]] bool SharesOf(Pixel p, Shares& out) {
    const int sum = p.Sum();
    if (sum < 90)
        return false;
    out = {static_cast<float>(p.r) / static_cast<float>(sum), static_cast<float>(p.g) / static_cast<float>(sum),
           static_cast<float>(p.b) / static_cast<float>(sum)};
    return true;
}
[[nodiscard]] bool SameShares(Shares a, Shares b, float tolerance) {
    return std::abs(a.r - b.r) <= tolerance && std::abs(a.g - b.g) <= tolerance && std::abs(a.b - b.b) <= tolerance;
}

// What a grid of sample pixels shows, checked against the scene: a ray from the camera through each sample
// either hits a drawn, opaque world object, whose material's colour the pixel must carry, or nothing, where
// the pixel must be the clear colour. Triggers are left out of the rays (the zones are see-through).
struct SampleReport {
    int sky = 0, skyMatches = 0;
    int surfaces = 0, surfaceMatches = 0;
    std::string misses; // the first few mismatches, for the failure message
};

[[nodiscard]] SampleReport SampleAgainstScene(const Framebuffer& f, const Camera& camera) {
    SampleReport report;
    const Pixel clear = Expected(camera.backgroundColor());
    const Vector3 origin = camera.transform().position();
    int shown = 0;
    for (int y = 8; y < f.height; y += 16)
        for (int x = 8; x < f.width; x += 16) {
            const Vector3 through = camera.ScreenToWorldPoint({static_cast<float>(x) + 0.5f, static_cast<float>(y) + 0.5f, 10.0f});
            RaycastHit hit;
            const Pixel seen = MeanAround(f, x, y, 1);
            if (!Physics::Raycast(origin, (through - origin).Normalized(), hit, 1000.0f, Physics::DefaultRaycastLayers,
                                  QueryTriggerInteraction::Ignore)) {
                ++report.sky;
                report.skyMatches += Distance(seen, clear) <= 4 ? 1 : 0;
                continue;
            }
            const MeshRenderer* renderer = hit.collider()->gameObject().GetComponent<MeshRenderer>();
            if (!renderer || !renderer->sharedMaterial())
                continue;
            Shares want{}, got{};
            if (!SharesOf(Expected(renderer->sharedMaterial()->color()), want))
                continue; // dark materials (rails) carry no reliable hue
            ++report.surfaces;
            const bool match = SharesOf(seen, got) && SameShares(got, want, 0.05f);
            report.surfaceMatches += match ? 1 : 0;
            if (!match && shown++ < 6)
                report.misses += hit.collider()->gameObject().Name() + " at (" + std::to_string(x) + ", " +
                                 std::to_string(y) + ") reads " + std::to_string(seen.r) + "," +
                                 std::to_string(seen.g) + "," + std::to_string(seen.b) + "\n";
        }
    return report;
}

// The first frame a player sees: what each pixel shows is what the camera looks at (sky where nothing is in
// the way, the ground, plaza, slopes and props in their own colours), and both start zones tint what lies
// behind them.
TEST_F(HubScreenshot, TheHubAsThePlayerFirstSeesIt) {
    // The world's pixels only: the HUD's controls over it have their own screenshot test.
    GameObject* controls = world->Find("HudControls");
    ASSERT_NE(controls, nullptr);
    controls->SetActive(false);
    // Nor the tutorial's task panel and path line, drawn over the world on a fresh save.
    for (const char* overlay : {"Tutorial", "TutorialPanel", "TutorialPath"}) {
        GameObject* object = world->Find(overlay);
        ASSERT_NE(object, nullptr) << overlay;
        object->SetActive(false);
    }
    StepFrames(30);
    Framebuffer hub;
    ASSERT_TRUE(Screenshot("tumblewick-hub.png", hub));
    ASSERT_EQ(hub.width, kWidth);
    ASSERT_EQ(hub.height, kHeight);
    EXPECT_EQ(log.Count(LogLevel::Error), 0) << Problems();
    EXPECT_GT(DistinctColours(hub), 60u) << "the frame is blank or nearly uniform";

    Camera* camera = Camera::main();
    ASSERT_NE(camera, nullptr);
    const SampleReport samples = SampleAgainstScene(hub, *camera);
    EXPECT_GT(samples.sky, 40) << "hardly any sky in view";
    EXPECT_GE(samples.skyMatches * 10, samples.sky * 9) << "where nothing is in the way the frame is not the sky";
    EXPECT_GT(samples.surfaces, 200) << "hardly any of the world in view";
    EXPECT_GE(samples.surfaceMatches * 10, samples.surfaces * 8)
        << samples.surfaceMatches << " of " << samples.surfaces << " samples carry their surface's colour; first misses:\n"
        << samples.misses;

    // The start zones drawn and then not: inside each zone's outline on screen the tint must show (parts of a
    // zone may be hidden behind a nearer wall), and every pixel it changes must move towards its colour.
    std::array<const char*, 2> tops{"Top_Gentle", "Top_Steep"};
    std::array<MeshRenderer*, 2> zones{};
    for (size_t i = 0; i < tops.size(); ++i) {
        Transform* t = Part(tops[i], "StartZone");
        ASSERT_NE(t, nullptr) << tops[i];
        zones[i] = t->gameObject().GetComponent<MeshRenderer>();
        ASSERT_NE(zones[i], nullptr) << tops[i];
        zones[i]->SetEnabled(false);
    }
    Framebuffer bare;
    ASSERT_TRUE(Screenshot("tumblewick-hub-no-zones.png", bare));
    for (size_t i = 0; i < tops.size(); ++i) {
        const Transform& t = zones[i]->transform();
        const ScreenBox box = ScreenOutline(*camera, t);
        ASSERT_GT(box.Area(), 0) << tops[i] << " is out of view";
        const Pixel tint = Expected(zones[i]->sharedMaterial()->color());
        int changed = 0, towards = 0;
        for (int y = box.y0; y < box.y1; ++y)
            for (int x = box.x0; x < box.x1; ++x) {
                const Pixel with = hub.At(x, y), without = bare.At(x, y);
                if (Distance(with, without) < 12)
                    continue;
                ++changed;
                towards += Distance(with, tint) < Distance(without, tint) ? 1 : 0;
            }
        EXPECT_GT(changed, 100) << tops[i] << ": the zone's tint does not show";
        EXPECT_GE(towards * 10, changed * 9) << tops[i] << ": the zone shifts colours away from its tint";
    }
}

// The end of a real run: the character carries the puppet into the gentle start zone, it tumbles down, and
// the results screen comes up over the world: its dimmed backdrop over the whole screen, the title, the total
// and the per-bone results drawn as text in their own places.
TEST_F(HubScreenshot, TheResultsScreenAfterARun) {
    StepFrames(30);
    Framebuffer before;
    ASSERT_TRUE(Screenshot("tumblewick-hub-before-run.png", before));
    // Nothing is looked at on the way, so the software renderer does not draw it: the camera is off until the
    // results are up.
    Camera* camera = Camera::main();
    ASSERT_NE(camera, nullptr);
    camera->SetEnabled(false);
    ASSERT_TRUE(scenario_tests::WalkPuppetIntoGentleStartZone(*world)) << "the start zone did not turn the puppet loose";
    ASSERT_TRUE(scenario_tests::PlayUntilResults(*world)) << "no results screen after the run";
    camera->SetEnabled(true);
    StepFrames(5);
    Framebuffer results;
    ASSERT_TRUE(Screenshot("tumblewick-results.png", results));
    EXPECT_EQ(log.Count(LogLevel::Error), 0) << Problems();

    Tumblewick::ResultsPanel* panel = scenario_tests::HubResultsScreen(*world);
    ASSERT_NE(panel, nullptr);
    GameObject* root = panel->_root.Get();
    ASSERT_NE(root, nullptr);
    const Image* backdrop = root->GetComponent<Image>();
    ASSERT_NE(backdrop, nullptr);
    const ScreenBox screen = BoxOf(static_cast<const RectTransform&>(root->transform()));
    ASSERT_GT(screen.Area(), kWidth * kHeight / 2) << "the results screen covers little of the frame";

    // Over the backdrop's plain parts every pixel is the backdrop blended over the world, whatever that was.
    const Color c = backdrop->color();
    const auto overWorld = [&](int channel, float value) {
        return static_cast<int>(std::lround(255.0f * (value * c.a + (1.0f - c.a) * (channel / 255.0f))));
    };
    const auto dimmed = [&](Pixel p) {
        return p.r <= overWorld(255, c.r) + 4 && p.g <= overWorld(255, c.g) + 4 && p.b <= overWorld(255, c.b) + 4 &&
               p.r >= overWorld(0, c.r) - 4 && p.g >= overWorld(0, c.g) - 4 && p.b >= overWorld(0, c.b) - 4;
    };
    EXPECT_GT(CountIn(results, screen, dimmed), screen.Area() * 6 / 10) << "the backdrop is not over the world";
    EXPECT_LT(CountIn(before, screen, dimmed), screen.Area() / 10) << "the world before the run already looks dimmed";

    // Text: pixels of the label's colour inside its rect, but not a filled block of it.
    const Text* title = nullptr;
    if (Transform* t = root->transform().Find("Title"))
        title = t->gameObject().GetComponent<Text>();
    ASSERT_NE(title, nullptr);
    ASSERT_NE(panel->_totalText.Get(), nullptr);
    const std::array<const Text*, 6> labels{title,
                                            panel->_totalText.Get(),
                                            panel->_skullResultText.Get(),
                                            panel->_ribCageResultText.Get(),
                                            panel->_armResultText.Get(),
                                            panel->_legResultText.Get()};
    for (const Text* label : labels) {
        ASSERT_NE(label, nullptr);
        const ScreenBox box = BoxOf(label->rectTransform());
        ASSERT_GT(box.Area(), 0) << label->gameObject().Name();
        const Pixel ink = Expected(label->color());
        const int inked = CountIn(results, box, [&](Pixel p) { return Distance(p, ink) <= 40; });
        // Even "x0" in the smallest of these faces covers a few dozen pixels.
        EXPECT_GT(inked, 15) << label->gameObject().Name() << " (\"" << label->text() << "\") shows no text";
        EXPECT_LT(inked, box.Area() / 2) << label->gameObject().Name() << " is a filled block, not text";
    }
}

} // namespace

namespace {

// The steep slope's closed door as a player coming up below it sees it: its sign is drawn on the door, in
// the sign's light colour over the gate's red.
TEST_F(HubScreenshot, TheClosedDoorsSignIsDrawnOnIt) {
    StepFrames(5);
    GameObject* input = world->Find("Input");
    ASSERT_NE(input, nullptr);
    input->SetActive(false); // the camera stays where the test puts it
    Transform* door = Part("LevelGate", "Door");
    ASSERT_NE(door, nullptr);
    Camera* camera = Camera::main();
    ASSERT_NE(camera, nullptr);
    camera->transform().SetPositionAndRotation(door->position() + Vector3(0, 0.5f, -9.0f), Quaternion::Identity());
    Framebuffer shot;
    ASSERT_TRUE(Screenshot("tumblewick-gate-sign.png", shot));
    const ScreenBox box = ScreenOutline(*camera, *door);
    ASSERT_GT(box.Area(), 0) << "the door is out of view";
    int sign = 0, gate = 0;
    for (int y = box.y0; y < box.y1; ++y)
        for (int x = box.x0; x < box.x1; ++x) {
            const Pixel p = shot.At(x, y);
            sign += p.r > 200 && p.g > 190 && p.b > 150 ? 1 : 0;
            gate += p.r > p.g + 60 && p.r > p.b + 60 ? 1 : 0;
        }
    EXPECT_GT(gate, box.Area() / 3) << "the door is drawn";
    EXPECT_GT(sign, 150) << "the sign's letters are drawn on the door";
}

// The puppet come to rest after a tumble down the gentle slope, drawn the moment before the results come up:
// every part of it, its lower half too, shows the puppet, not the runout pad, the slope or the ground before
// it.
TEST_F(HubScreenshot, ThePuppetAtRestOnTheRunoutIsInFullView) {
    for (const char* overlay : {"HudControls", "Tutorial", "TutorialPanel", "TutorialPath"}) {
        GameObject* object = world->Find(overlay);
        ASSERT_NE(object, nullptr) << overlay;
        object->SetActive(false);
    }
    StepFrames(30);
    Camera* camera = Camera::main();
    ASSERT_NE(camera, nullptr);
    camera->SetEnabled(false); // nothing on the way is looked at (see the results test)
    ASSERT_TRUE(scenario_tests::WalkPuppetIntoGentleStartZone(*world))
        << "the start zone did not turn the puppet loose";
    const auto* actor = world->FindObjectOfType<Tumblewick::RagdollActor>();
    const Tumblewick::ResultsPanel* panel = scenario_tests::HubResultsScreen(*world);
    ASSERT_NE(actor, nullptr);
    ASSERT_NE(panel, nullptr);
    const std::vector<Rigidbody*> bodies = actor->gameObject().GetComponentsInChildren<Rigidbody>();
    bool still = false;
    for (int frame = 0; frame < 40 * 60 && !still && !scenario_tests::ResultsShowing(*panel); ++frame) {
        world->StepFrames(1, scenario_tests::kHubFrame);
        float fastest = 0.0f;
        for (const Rigidbody* body : bodies)
            fastest = std::max(fastest, body->velocity().Magnitude());
        still = frame > 60 && fastest < 0.05f;
    }
    ASSERT_TRUE(still) << "the puppet did not come to rest before the results came up";
    camera->SetEnabled(true);
    Framebuffer shot;
    ASSERT_TRUE(Screenshot("tumblewick-puppet-at-rest.png", shot));
    EXPECT_EQ(log.Count(LogLevel::Error), 0) << Problems();

    // Each sampled pixel goes to the nearest of the colours that could be there: the puppet's (a fractured
    // part is drawn in its fill colour) or the world's around the runout.
    struct Candidate {
        Shares shares;
        bool puppet;
    };
    std::vector<Candidate> candidates;
    const auto add = [&](const MeshRenderer* renderer, bool puppet) {
        Shares shares{};
        if (renderer && renderer->sharedMaterial() &&
            SharesOf(Expected(renderer->sharedMaterial()->color()), shares))
            candidates.push_back({shares, puppet});
    };
    for (const MeshRenderer* renderer : actor->gameObject().GetComponentsInChildren<MeshRenderer>())
        add(renderer, true);
    for (const Transform* part :
         {Part("Runout_Gentle", "Pad"), Part("Slope_Gentle", "Surface"), Part("World", "Ground")}) {
        ASSERT_NE(part, nullptr);
        add(part->gameObject().GetComponent<MeshRenderer>(), false);
    }
    const auto apart = [](Shares a, Shares b) {
        return std::max({std::abs(a.r - b.r), std::abs(a.g - b.g), std::abs(a.b - b.b)});
    };
    // A part's centre and a point 4 cm under it, inside even the thinnest part (5 cm thick): a step the
    // puppet lies against hides its lower half.
    for (const Rigidbody* body : bodies)
        for (const float below : {0.0f, 0.04f}) {
            const std::string name = body->gameObject().Name() + (below > 0.0f ? " (lower half)" : "");
            const Collider* shape = body->gameObject().GetComponent<Collider>();
            ASSERT_NE(shape, nullptr) << name;
            const Vector3 centre = body->transform().TransformPoint(shape->center());
            const Vector3 at = camera->WorldToScreenPoint(centre - Vector3(0, below, 0));
            const int x = static_cast<int>(at.x), y = static_cast<int>(at.y);
            ASSERT_TRUE(at.z > 0.0f && x >= 2 && y >= 2 && x < kWidth - 2 && y < kHeight - 2)
                << name << " is out of view";
            Shares seen{};
            ASSERT_TRUE(SharesOf(MeanAround(shot, x, y, 1), seen)) << name << " is drawn dark";
            const Candidate* nearest = &candidates.front();
            for (const Candidate& c : candidates)
                if (apart(c.shares, seen) < apart(nearest->shares, seen))
                    nearest = &c;
            EXPECT_TRUE(nearest->puppet)
                << name << " is hidden: its pixel (" << x << ", " << y << ") shows the world";
        }
}

} // namespace
