#pragma once

#include "services/Data/Settings.h"

#include <memory>

namespace sdk {
class SdkClock;
}

namespace Quorval::Master {

// The services layer's load-time hook.
class Startup {
public:
    // Registers OnLoad as the engine's hook before the first scene (LoadHooks), so the layer is up before
    // any scene object asks for it. The executable calls this once at start.
    static void RegisterLoadHook();

    // Run once before the first scene loads (the hook above), with the World in place: loads the settings
    // asset "QuorvalMasterSettings" (missing or broken: an error, then default settings), makes sure the ad,
    // analytics and attribution SDKs are published, calls
    // Ads::Initialize, then Analytics::Initialize, then starts the connectivity probe loop. Main thread.
    static void OnLoad();

    // The settings the layer started with (defaults before OnLoad or when the asset was missing).
    [[nodiscard]] static const Settings& LoadedSettings();

    // Publishes a desktop ad SDK (configured from the environment, pause notices forwarded to the engine)
    // when the executable has published none. Part of OnLoad.
    static void EnsureAdSdk();
    // Publishes desktop analytics and attribution SDKs recording into the data directory (analytics.jsonl,
    // attribution.jsonl) when the executable has published none. Part of OnLoad, after EnsureAdSdk.
    static void EnsureAnalyticsSdks();

    // The clock the SDKs the layer makes schedule on (null: the wall clock). Set before OnLoad; a headless
    // run gives the game's stepped clock, so the SDKs do the same things at the same frames every run.
    static void UseSdkClock(std::shared_ptr<sdk::SdkClock> clock);
    // Waits until the SDKs the layer made have done everything due by their clock's time (after the clock
    // stepped). Main thread; false when one did not settle in time (logged).
    static bool SettleSdks();

    // Stops the threads of the SDKs the layer made (attribution first, then ads), so no SDK thread posts
    // to the main-thread queue while the process tears its statics down. The SDKs stay published and
    // ignore later calls. Main thread, once when the run ends; idempotent.
    static void Shutdown();

private:
    static std::shared_ptr<const Settings> LoadSettings();
};

} // namespace Quorval::Master
