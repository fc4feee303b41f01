#pragma once

#include "engine/core/Routine.h"

#include <array>
#include <map>
#include <string>
#include <string_view>

namespace Quorval::Master {

// Exchange rates against the US dollar, downloaded once per run and never stored; purchase reports use
// them to give a local price in dollars. Main thread only.
class UsdCurrency {
public:
    // Real-time seconds between two rounds over both addresses when neither answered.
    static constexpr float RETRY_TIME = 30.0f;
    // Whole seconds one download may take before it counts as failed.
    static constexpr int REQUEST_TIMEOUT_SECONDS = 20;

    // Called once by Analytics::Initialize, after it kept its settings: empties the table and starts
    // LoadRates on the layer's RoutineRunner with the settings' UsdRateUris. The first request goes out
    // inside the call. A download still running from an earlier call is stopped first.
    static void Initialize();
    // The same with the given addresses (primary first, then the mirror).
    static void Initialize(const std::array<std::string, 2>& usdRateUris);

    // Stops a running download and empties the table, as before start-up (tests).
    static void Reset();

    // The amount in US dollars: amount times the factor of the code (ASCII case ignored), in float
    // arithmetic; 0 for a code the table lacks, also before the download has finished.
    [[nodiscard]] static float GetFrom(float amount, std::string_view currencyCode);

    // The download: GET each address in order; the first answer with a success status is parsed and ends
    // the routine (with one warning when it gives no rate). When every address failed, waits RETRY_TIME of
    // real time (so a paused game does not hold it back) and goes round again, without end.
    [[nodiscard]] static engine::Routine LoadRates();

    // Reads the rate file line by line (pretty-printed JSON, one member per line; not read as JSON): a line
    // `"code": number,` adds code -> 1 / number, the dollars one unit is worth; a quoted number counts the
    // same. Quoted text (the date line), lines without exactly one colon or with an empty value are skipped
    // silently; a value that is
    // not a number, a rate at or below 0 or one whose factor is not finite skips that line with a warning;
    // a code already in the table keeps its first factor, with a warning. Codes are lower-cased (ASCII).
    // `source` names the text in the warnings (the address it came from). Returns how many rates were added.
    static int ParseRate(std::string_view text, std::string_view source = "rate file");

    // The addresses in use (those of the last Initialize).
    [[nodiscard]] static const std::array<std::string, 2>& UsdRateUris();
    // Lower-case currency code -> dollars per unit.
    [[nodiscard]] static const std::map<std::string, float, std::less<>>& UsdConversionRate();
    // Requests sent since start-up (tests and diagnostics).
    [[nodiscard]] static int RequestCount();
};

} // namespace Quorval::Master
