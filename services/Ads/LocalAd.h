#pragma once

#include "engine/core/AssetRef.h"
#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/FieldRegistry.h"
#include "engine/core/Ref.h"

#include <string>
#include <vector>

namespace engine {
class AspectRatioFitter;
class Button;
class Image;
class Text;
class Texture2D;
} // namespace engine

namespace Quorval::Master {

// The layer's own full-screen advertisement for promoted apps: one picture at a time, in turn from the
// designer list, with the close button held back for a few seconds of real time. The window is made once
// from the resource template "LocalAd" and kept across scenes; between shows it is switched off.
// Main thread only. The pause and mute around it belong to the provider's show cycle.
class LocalAd : public engine::Component {
public:
    // One promoted app.
    struct Ads {
        engine::AssetRef<engine::Texture2D> horizontalSprite;
        engine::AssetRef<engine::Texture2D> verticalSprite;
        // The app's store identifier ("com.example.game"); read on Android.
        std::string applicationIdentifier;
        std::string marketGameName;
        std::string marketGameId;

        [[nodiscard]] const engine::AssetRef<engine::Texture2D>& GetSprite(bool vertical) const {
            return vertical ? verticalSprite : horizontalSprite;
        }
        // The store's app-details page for the identifier, or empty without one. Characters outside the
        // identifier alphabet are percent-encoded, so designer text cannot reshape the link.
        [[nodiscard]] std::string GetGameURL() const;

        static void RegisterFields(engine::FieldRegistry<Ads>& r);
    };

    static constexpr const char* TEMPLATE_NAME = "LocalAd";
    static constexpr const char* STORE_PAGE = "https://play.google.com/store/apps/details?id=";

    // Raised every time the window closes.
    static engine::Event<> OnHide;

    // Shows the window with the next usable entry, making it first if needed. False (logged) when there is
    // no template or no usable entry: nothing is shown and the caller answers at once.
    static bool Show();
    [[nodiscard]] static LocalAd* Instance();
    // For runs nobody watches (headless): the window then closes itself the moment its close button would
    // appear, as the ad SDK's headless presenter closes its ads after their duration, so a request it
    // stands in for is answered instead of pausing the game for good. Off by default.
    static void SetClosesItself(bool closes);

    // Bound to the close button: switches the window off and raises OnHide.
    void Hide();
    // Bound to the picture: opens the current entry's store page; the window stays up.
    void GoToUrl();

    void Update() override;
    [[nodiscard]] const engine::MethodTable* Methods() const override;
    static void RegisterFields(engine::FieldRegistry<LocalAd>& r);

    // Whether an entry has a picture for this orientation and a store link.
    [[nodiscard]] bool IsUsable(const Ads& entry) const;
    [[nodiscard]] int CurrentIndex() const { return index; }
    [[nodiscard]] bool IsVertical() const { return verticalOrientation; }
    [[nodiscard]] float CloseTimer() const { return blockCloseWindowTimer; }

    engine::Ref<engine::AspectRatioFitter> aspectRatioFitter;
    engine::Ref<engine::Button> closeAdButton;
    engine::Ref<engine::Image> adImage;
    engine::Ref<engine::Text> timerText;
    float blockAdTimeMax = 6.0f;
    std::vector<Ads> ads;

private:
    void TakeScreenShape();
    bool ShowNext();

    float blockCloseWindowTimer = 0.0f;
    bool verticalOrientation = false;
    int index = 0;
};

} // namespace Quorval::Master
