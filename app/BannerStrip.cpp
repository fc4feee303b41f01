/*
 * Mirrors the ad SDK's banner state onto a small UI object. Create makes a persistent root with
 * canvas and scaler, and Build adds a hidden child with an image and a label. From then on
 * LateUpdate polls the published SDK, compares the answer with _drawn and touches the child only
 * on a difference. Only the child is switched on and off: the polling component sits on the root,
 * which has to stay active.
 */
#include "app/BannerStrip.h"

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "sdk/ads/AdSdk.h"

namespace app {
namespace {

using engine::RectTransform;
using engine::Vector2;
using sdk::ads::BannerPosition;

// A transparent background colour stands for "the creative's own": drawn as a light grey card.
constexpr engine::Color kCreative{0.86f, 0.86f, 0.82f, 1.0f};
constexpr engine::Color kCreativeLabel{0.2f, 0.2f, 0.2f, 1.0f};

// The result serves as anchor and pivot alike, with y counted from the bottom: TopRight gives {1,
// 1}, which puts the strip's top right corner on the parent's.
Vector2 AnchorOf(BannerPosition position) {
    switch (position) {
    case BannerPosition::TopLeft: return {0.0f, 1.0f};
    case BannerPosition::TopCenter: return {0.5f, 1.0f};
    case BannerPosition::TopRight: return {1.0f, 1.0f};
    case BannerPosition::Centered: return {0.5f, 0.5f};
    case BannerPosition::CenterLeft: return {0.0f, 0.5f};
    case BannerPosition::CenterRight: return {1.0f, 0.5f};
    case BannerPosition::BottomLeft: return {0.0f, 0.0f};
    case BannerPosition::BottomCenter: return {0.5f, 0.0f};
    case BannerPosition::BottomRight: return {1.0f, 0.0f};
    }
    return {0.5f, 0.0f};
}

} // namespace

BannerStrip* BannerStrip::Create() {
    engine::GameObject* root = engine::GameObject::CreateWith<RectTransform>("BannerStrip");
    engine::DontDestroyOnLoad(root);
    root->AddComponent<engine::Canvas>()->SetSortingOrder(kSortingOrder);
    auto* scaler = root->AddComponent<engine::CanvasScaler>();
    scaler->SetUiScaleMode(engine::CanvasScaler::ScaleMode::ScaleWithScreenSize);
    scaler->SetReferenceResolution({360, 640});
    scaler->SetMatchWidthOrHeight(0.5f);
    auto* strip = root->AddComponent<BannerStrip>();
    strip->Build();
    return strip;
}

void BannerStrip::Build() {
    engine::GameObject* object = engine::GameObject::CreateWith<RectTransform>("Banner");
    auto& rect = static_cast<RectTransform&>(object->transform());
    rect.SetParent(&transform(), false);
    // Neither the image nor the label is a raycast target, so taps on the strip reach what lies
    // under it.
    object->AddComponent<engine::Image>()->SetRaycastTarget(false);
    engine::GameObject* labelObject = engine::GameObject::CreateWith<RectTransform>("Label");
    auto& labelRect = static_cast<RectTransform&>(labelObject->transform());
    labelRect.SetParent(&rect, false);
    labelRect.SetAnchorMin({0, 0});
    labelRect.SetAnchorMax({1, 1});
    labelRect.SetSizeDelta({0, 0});
    auto* label = labelObject->AddComponent<engine::Text>();
    label->SetText("Ad banner");
    label->SetFontSize(18);
    label->SetColor(kCreativeLabel);
    label->SetAlignment(engine::TextAnchor::MiddleCenter);
    label->SetRaycastTarget(false);
    // Hidden to agree with the empty _drawn: a first LateUpdate without a banner sees no
    // difference and returns before any SetActive.
    object->SetActive(false);
    _strip = &rect;
}

bool BannerStrip::Showing() const {
    return _strip && _strip->gameObject().activeSelf();
}

void BannerStrip::LateUpdate() {
    RectTransform* strip = _strip.Get();
    if (!strip)
        return;
    sdk::ads::AdSdk* sdk = sdk::ads::AdSdk::Shared();
    const std::optional<sdk::ads::BannerView> banner = sdk ? sdk->ShownBanner() : std::nullopt;
    if (banner == _drawn)
        return;
    // Stored before the return for a missing banner, so that hiding is remembered too and the same
    // banner shown again counts as a change.
    _drawn = banner;
    strip->gameObject().SetActive(banner.has_value());
    if (!banner)
        return;
    const Vector2 anchor = AnchorOf(banner->Position);
    strip->SetAnchorMin(anchor);
    // With both anchors on one point the size delta is the whole size: a Width of 320 gives a
    // strip of 320 x 50.
    strip->SetAnchorMax(anchor);
    strip->SetPivot(anchor);
    strip->SetAnchoredPosition({0, 0});
    strip->SetSizeDelta({banner->Width, kHeight});
    const sdk::ads::BannerColor& c = banner->BackgroundColor;
    strip->GetComponent<engine::Image>()->SetColor(c.A > 0.0f ? engine::Color{c.R, c.G, c.B, c.A} : kCreative);
}

} // namespace app
