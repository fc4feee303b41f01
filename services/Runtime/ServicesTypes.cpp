/*
 * Tells the engine's registries the names and numbers of the layer's enums, its two settings
 * assets and the house-ad component. One function does it all, and Startup::OnLoad calls it before
 * loading settings, so the names are known when the asset is read.
 */
#include "services/Runtime/ServicesTypes.h"

#include "engine/core/EnumRegistry.h"
#include "engine/core/Registration.h"
#include "engine/render/RenderTypes.h"
#include "engine/ui/UITypes.h"
#include "sdk/ads/BannerPosition.h"
#include "sdk/attribution/AppStoreType.h"
#include "services/Ads/AdType.h"
#include "services/Ads/LocalAd.h"
#include "services/Analytics/AnalyticsProviderType.h"
#include "services/Data/Settings.h"
#include "services/Obsolete/QuorvalSettings.h"

namespace Quorval::Master {

void RegisterServicesTypes() {
    // The house-ad window is made of UI widgets and pictures.
    engine::RegisterUITypes();
    engine::RegisterRenderTypes();
    // "Everything" lets designer data write the all-bits default of the masks by name.
    engine::RegisterFlags<AdType>({{"Interstitial", 2}, {"Rewarded", 4}, {"Banner", 8}, {"AppOpen", 16}});
    // Each provider has its own bit, so values combine by addition: AppMetrica and Tenjin together
    // are 1 + 8 = 9. "Everything" is 0x7fffffff, all 31 bits below the sign bit, and so also
    // covers bits that no provider uses yet.
    engine::RegisterFlags<AnalyticsProviderType>({{"None", 0},
                                                  {"AppMetrica", 1},
                                                  {"Facebook", 2},
                                                  {"Firebase", 4},
                                                  {"Tenjin", 8},
                                                  {"ByteBrew", 16},
                                                  {"Everything", 0x7fffffff}});
    // Registered as a plain enum and not as flags: the values 0, 1 and 2 are alternatives and are
    // not meant to be combined.
    engine::RegisterEnum<AnalyticsSettings::TenjinSettings::ImpressionsMethod>(
        {{"None", 0}, {"Subscribe", 1}, {"Json", 2}});
    using sdk::ads::BannerPosition;
    // The numbers are cast from the SDK's own enumerators, so they follow the SDK if it renumbers
    // them. The names are spelled out by hand, and a new position needs its own entry here.
    engine::RegisterEnum<BannerPosition>({{"TopLeft", static_cast<int>(BannerPosition::TopLeft)},
                                          {"TopCenter", static_cast<int>(BannerPosition::TopCenter)},
                                          {"TopRight", static_cast<int>(BannerPosition::TopRight)},
                                          {"Centered", static_cast<int>(BannerPosition::Centered)},
                                          {"CenterLeft", static_cast<int>(BannerPosition::CenterLeft)},
                                          {"CenterRight", static_cast<int>(BannerPosition::CenterRight)},
                                          {"BottomLeft", static_cast<int>(BannerPosition::BottomLeft)},
                                          {"BottomCenter", static_cast<int>(BannerPosition::BottomCenter)},
                                          {"BottomRight", static_cast<int>(BannerPosition::BottomRight)}});
    using sdk::attribution::AppStoreType;
    // Built the same way as the banner positions, with the numbers taken from the attribution
    // SDK's enum.
    engine::RegisterEnum<AppStoreType>({{"Unspecified", static_cast<int>(AppStoreType::Unspecified)},
                                        {"GooglePlay", static_cast<int>(AppStoreType::GooglePlay)},
                                        {"Amazon", static_cast<int>(AppStoreType::Amazon)},
                                        {"Other", static_cast<int>(AppStoreType::Other)}});

    // The string is the registered type name, separate from Settings::AssetName, which is used to
    // find the asset itself.
    engine::RegisterAsset<Settings>("Quorval.Master.Settings");
    engine::RegisterAsset<Quorval::Services::QuorvalSettings>("Quorval.Services.QuorvalSettings");
    // Registered by name so that designer data can refer to the component.
    engine::RegisterComponent<LocalAd>("LocalAd");
}

} // namespace Quorval::Master
