/*
 * Holds the analytics configuration as plain data with a default for each value, and binds the
 * fields to text keys through the RegisterFields functions. The record goes to each provider's
 * Initialize; the AppMetrica and Tenjin providers hold a settings record of their own, while the
 * Facebook and Firebase ones ask the facade's settings whether they are enabled. UsdCurrency takes
 * its download addresses from the same record.
 */
#pragma once

#include "engine/core/FieldRegistry.h"
#include "sdk/attribution/AppStoreType.h"
#include "services/Analytics/AnalyticsProviderType.h"

#include <array>
#include <string>

namespace Quorval::Master {

// Analytics settings of the services settings asset. Keys are designer data and never logged.
struct AnalyticsSettings {
    // Matters even when EnabledProviders leaves AppMetrica out: the provider activates its SDK
    // from these values at start-up regardless, and the mask only decides whether it sends.
    struct AppMetricaSettings {
        std::string ApiKey;
        bool CrashReporting = true;
        int SessionTimeout = 3;
        bool LocationTracking = false;
        bool DataSendingEnabled = true;
        bool RevenueAutoTrackingEnabled = true;

        static void RegisterFields(engine::FieldRegistry<AppMetricaSettings>& r) {
            // Secret() marks the field registered just before it in the chain, so a field inserted
            // between the two would take the mark and leave the key without it.
            r.Field("ApiKey", &AppMetricaSettings::ApiKey)
                .Secret()
                .Field("CrashReporting", &AppMetricaSettings::CrashReporting)
                .Field("SessionTimeout", &AppMetricaSettings::SessionTimeout)
                .Field("LocationTracking", &AppMetricaSettings::LocationTracking)
                .Field("DataSendingEnabled", &AppMetricaSettings::DataSendingEnabled)
                .Field("RevenueAutoTrackingEnabled", &AppMetricaSettings::RevenueAutoTrackingEnabled);
        }
    };

    // Has an effect only when EnabledProviders contains Tenjin at Initialize; otherwise that
    // provider does nothing for the whole run.
    struct TenjinSettings {
        // How paid impressions reach the attribution SDK: Subscribe uses the SDK's own link to the
        // ad SDK, Json passes one JSON record per impression.
        enum class ImpressionsMethod : int32_t { None = 0, Subscribe = 1, Json = 2 };

        std::string ApiKeyAndroid;
        std::string ApiKeyIos;
        sdk::attribution::AppStoreType StoreType = sdk::attribution::AppStoreType::GooglePlay;
        bool RequestATT = true;
        bool SendSKAD = true;
        ImpressionsMethod ImpressionsMethodType = ImpressionsMethod::Subscribe;
        bool ImportAttributionToAppMetrica = true;
        bool OptInOutUsingCMP = false;

        static void RegisterFields(engine::FieldRegistry<TenjinSettings>& r) {
            r.Field("ApiKeyAndroid", &TenjinSettings::ApiKeyAndroid)
                .Secret()
                .Field("ApiKeyIos", &TenjinSettings::ApiKeyIos)
                .Secret()
                .Field("StoreType", &TenjinSettings::StoreType)
                .Field("RequestATT", &TenjinSettings::RequestATT)
                .Field("SendSKAD", &TenjinSettings::SendSKAD)
                .Field("ImpressionsMethodType", &TenjinSettings::ImpressionsMethodType)
                .Field("ImportAttributionToAppMetrica", &TenjinSettings::ImportAttributionToAppMetrica)
                .Field("OptInOutUsingCMP", &TenjinSettings::OptInOutUsingCMP);
        }
    };

    // Providers that send nothing have no settings of their own.
    struct FacebookSettings {
        // Binds no key; the type still offers the function because the parent registers it as a
        // nested field like the other provider blocks.
        static void RegisterFields(engine::FieldRegistry<FacebookSettings>&) {}
    };
    struct FirebaseSettings {
        static void RegisterFields(engine::FieldRegistry<FirebaseSettings>&) {}
    };

    AnalyticsProviderType EnabledProviders = ALL_ANALYTICS_PROVIDERS;
    AnalyticsProviderType LoggedProviders = AnalyticsProviderType::None;
    // A bit here does not enable a provider: with Tenjin set here but not in EnabledProviders, it
    // never connects and drops the purchase.
    AnalyticsProviderType IapRevenueReceivers = ALL_ANALYTICS_PROVIDERS;
    AnalyticsProviderType AdRevenueReceivers = ALL_ANALYTICS_PROVIDERS;
    bool SendAdShowEventsToAppMetrica = false;
    AppMetricaSettings AppMetrica;
    TenjinSettings Tenjin;
    FacebookSettings Facebook;
    FirebaseSettings Firebase;
    // Where the exchange rates against the US dollar are downloaded from, tried in this order: a public
    // JSON file with one member per line and a mirror of it. Tests point them at a local server.
    std::array<std::string, 2> UsdRateUris = {
        "https://cdn.jsdelivr.net/npm/@fawazahmed0/currency-api@latest/v1/currencies/usd.json",
        "https://latest.currency-api.pages.dev/v1/currencies/usd.json"};

    static void RegisterFields(engine::FieldRegistry<AnalyticsSettings>& r) {
        // The strings are the stored names. To rename one, keep the old key bound to the same
        // member as well, as AdsSettings does with InterCooldownAfterRest.
        r.Field("EnabledProviders", &AnalyticsSettings::EnabledProviders)
            .Field("LoggedProviders", &AnalyticsSettings::LoggedProviders)
            .Field("IapRevenueReceivers", &AnalyticsSettings::IapRevenueReceivers)
            .Field("AdRevenueReceivers", &AnalyticsSettings::AdRevenueReceivers)
            .Field("SendAdShowEventsToAppMetrica", &AnalyticsSettings::SendAdShowEventsToAppMetrica)
            .Field("AppMetrica", &AnalyticsSettings::AppMetrica)
            .Field("Tenjin", &AnalyticsSettings::Tenjin)
            .Field("Facebook", &AnalyticsSettings::Facebook)
            .Field("Firebase", &AnalyticsSettings::Firebase)
            .Field("UsdRateUris", &AnalyticsSettings::UsdRateUris);
    }
};

} // namespace Quorval::Master
