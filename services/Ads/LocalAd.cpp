/*
 * Runs a countdown-gated picture window for promoted apps and builds their store links. Show
 * creates the window from its template when there is none, fixes its orientation, then has
 * ShowNext pick an entry and start the countdown. Update runs that countdown down and either
 * reveals the close button or calls Hide, which raises OnHide. The window reference and the
 * self-closing flag are shared by the whole program, while the current index and timer belong to
 * the window.
 */
#include "services/Ads/LocalAd.h"

#include "engine/core/GameObject.h"
#include "engine/core/JsonTemplate.h"
#include "engine/core/Log.h"
#include "engine/core/MethodTable.h"
#include "engine/core/Resources.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/platform/Application.h"
#include "engine/platform/Screen.h"
#include "engine/render/Texture2D.h"
#include "engine/ui/AspectRatioFitter.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

#include <string>

namespace Quorval::Master {
namespace {

engine::Ref<LocalAd>& InstanceRef() {
    static engine::Ref<LocalAd> instance;
    return instance;
}

// Plain ASCII ranges, so the result doesn't depend on the locale. A hyphen is outside the set and
// gets encoded.
bool IsIdentifierChar(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '.' || c == '_';
}

bool closesItself = false;

// A reference left unset in the template is skipped, so the window works without a timer label or
// close button.
void SetActive(engine::Component* component, bool active) {
    if (component)
        component->gameObject().SetActive(active);
}

} // namespace

engine::Event<> LocalAd::OnHide;

void LocalAd::Ads::RegisterFields(engine::FieldRegistry<Ads>& r) {
    r.Field("horizontalSprite", &Ads::horizontalSprite)
        .Field("verticalSprite", &Ads::verticalSprite)
        .Field("applicationIdentifier", &Ads::applicationIdentifier)
        .Field("marketGameName", &Ads::marketGameName)
        .Field("marketGameId", &Ads::marketGameId);
}

std::string LocalAd::Ads::GetGameURL() const {
    // The empty result is what makes IsUsable reject the entry and GoToUrl do nothing.
    if (applicationIdentifier.empty())
        return {};
    static const char* HEX = "0123456789ABCDEF";
    std::string url = STORE_PAGE;
    for (char c : applicationIdentifier) {
        if (IsIdentifierChar(c)) {
            url += c;
        } else {
            // char may be signed; without the cast a byte above 127 could give a negative index
            // into HEX. Example: '-' is 0x2D, so the digits at 2 and 13 give "%2D".
            const auto byte = static_cast<unsigned char>(c);
            url += '%';
            url += HEX[byte >> 4];
            url += HEX[byte & 15];
        }
    }
    return url;
}

void LocalAd::RegisterFields(engine::FieldRegistry<LocalAd>& r) {
    r.Field("aspectRatioFitter", &LocalAd::aspectRatioFitter)
        .Field("closeAdButton", &LocalAd::closeAdButton)
        .Field("adImage", &LocalAd::adImage)
        .Field("timerText", &LocalAd::timerText)
        .Field("blockAdTimeMax", &LocalAd::blockAdTimeMax)
        .Field("ads", &LocalAd::ads);
}

const engine::MethodTable* LocalAd::Methods() const {
    static const engine::MethodTable table =
        engine::MethodTable::Of<LocalAd>().Add("Hide", &LocalAd::Hide).Add("GoToUrl", &LocalAd::GoToUrl);
    return &table;
}

LocalAd* LocalAd::Instance() { return InstanceRef().Get(); }

void LocalAd::SetClosesItself(bool closes) { closesItself = closes; }

bool LocalAd::Show() {
    LocalAd* window = InstanceRef().Get();
    if (!window) {
        std::shared_ptr<const engine::JsonTemplate> tmpl = engine::Resources::Load<engine::JsonTemplate>(TEMPLATE_NAME);
        engine::GameObject* root = tmpl ? engine::Instantiate(*tmpl) : nullptr;
        window = root ? root->GetComponent<LocalAd>() : nullptr;
        if (!window) {
            engine::LogError("[LocalAd] The \"LocalAd\" template is missing or has no LocalAd on its root; no house "
                             "advertisement is shown.");
            // An instance without the component would otherwise stay in the world, and another
            // would be added at each later Show, since no reference is stored on failure.
            if (root)
                engine::Destroy(root);
            return false;
        }
        engine::DontDestroyOnLoad(root);
        InstanceRef() = engine::Ref<LocalAd>(window);
        // Must come before ShowNext, which chooses pictures by orientation. It runs only here, so
        // the orientation holds for the life of the window.
        window->TakeScreenShape();
        window->gameObject().SetActive(false);
    }
    return window->ShowNext();
}

void LocalAd::TakeScreenShape() {
    // The casts keep the division from truncating: 1080 by 1920 gives 0.5625, vertical. A square
    // screen, 1.0, also counts as vertical.
    const float ratio = static_cast<float>(engine::Screen::Width()) / static_cast<float>(engine::Screen::Height());
    verticalOrientation = ratio <= 1.0f;
    if (engine::AspectRatioFitter* fitter = aspectRatioFitter.Get())
        fitter->SetAspectRatio(ratio);
}

bool LocalAd::IsUsable(const Ads& entry) const {
    return static_cast<bool>(entry.GetSprite(verticalOrientation)) && !entry.GetGameURL().empty();
}

bool LocalAd::ShowNext() {
    bool anyUsable = false;
    // One usable entry is enough to guarantee that the loop below ends, and it also means the
    // count is not zero for the modulo.
    for (const Ads& entry : ads)
        anyUsable = anyUsable || IsUsable(entry);
    if (!anyUsable) {
        engine::LogWarning(std::string("[LocalAd] No promoted app with a ") +
                           (verticalOrientation ? "vertical" : "horizontal") +
                           " picture and a store identifier; nothing to show.");
        return false;
    }
    // In turn from the entry after the last one shown, skipping unusable ones.
    const int count = static_cast<int>(ads.size());
    do {
        // Steps before testing: with three usable entries and index 0, the picks run 1, 2, 0. A
        // sole usable entry is found again after a full round.
        index = (index + 1) % count;
    } while (!IsUsable(ads[static_cast<size_t>(index)]));
    if (engine::Image* image = adImage.Get())
        image->SetTexture(ads[static_cast<size_t>(index)].GetSprite(verticalOrientation).Shared());

    blockCloseWindowTimer = blockAdTimeMax;
    if (engine::Text* label = timerText.Get())
        label->SetText(std::to_string(static_cast<int>(blockCloseWindowTimer)));
    // Undoes what the end of the previous countdown left: label hidden, button visible.
    SetActive(timerText.Get(), true);
    SetActive(closeAdButton.Get(), false);
    gameObject().SetActive(true);
    return true;
}

void LocalAd::Update() {
    // A positive timer means the countdown is running; once it has ended, nothing more happens
    // here until ShowNext sets it again.
    if (blockCloseWindowTimer <= 0.0f)
        return;
    // Real time: the game is paused under the window.
    blockCloseWindowTimer -= engine::Time::UnscaledDeltaTime();
    if (blockCloseWindowTimer <= 0.0f) {
        if (closesItself) {
            Hide();
            return;
        }
        SetActive(timerText.Get(), false);
        SetActive(closeAdButton.Get(), true);
    } else if (engine::Text* label = timerText.Get()) {
        // Only when the whole second changes: a new text rebuilds the label's mesh.
        std::string seconds = std::to_string(static_cast<int>(blockCloseWindowTimer));
        if (label->text() != seconds)
            label->SetText(std::move(seconds));
    }
}

// Switched off before the event, so a handler that calls Show again doesn't have its new window
// hidden on return.
void LocalAd::Hide() {
    gameObject().SetActive(false);
    OnHide.Raise();
}

void LocalAd::GoToUrl() {
    if (ads.empty())
        return;
    // The modulo keeps the index in range should the public list have shrunk since the last show;
    // the check above rules out a division by zero.
    const std::string url = ads[static_cast<size_t>(index) % ads.size()].GetGameURL();
    if (!url.empty())
        engine::Application::OpenURL(url);
}

} // namespace Quorval::Master
