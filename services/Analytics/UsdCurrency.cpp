#include "services/Analytics/UsdCurrency.h"

#include "engine/core/Log.h"
#include "engine/core/Ref.h"
#include "engine/net/WebRequest.h"
#include "services/Analytics/Analytics.h"
#include "services/Runtime/RoutineRunner.h"

#include <charconv>
#include <cmath>
#include <fmt/format.h>
#include <optional>
#include <system_error>

namespace Quorval::Master {
namespace {

struct UsdCurrencyData {
    std::array<std::string, 2> uris;
    std::map<std::string, float, std::less<>> rates;
    engine::RoutineHandle download;
    // The runner the download was started on; a runner of an earlier world reads null.
    engine::Ref<RoutineRunner> runner;
    int requests = 0;
};

UsdCurrencyData& Data() {
    static UsdCurrencyData data;
    return data;
}

char AsciiLower(char c) {
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

std::string AsciiLower(std::string_view text) {
    std::string lower(text);
    for (char& c : lower)
        c = AsciiLower(c);
    return lower;
}

bool IsDropped(char c) {
    switch (c) {
    case ' ':
    case '\t':
    case '\r':
    case '\n':
    case '\v':
    case '\f':
    case '{':
    case '}':
    case ',':
        return true;
    default:
        return false;
    }
}

// The whole text as a float in invariant notation, sign and exponent included; nullopt when any of it
// is not part of the number or the number is out of the float range.
std::optional<float> ParseFloat(std::string_view text) {
    float value = 0.0f;
    const std::from_chars_result r = std::from_chars(text.data(), text.data() + text.size(), value);
    if (r.ec != std::errc() || r.ptr != text.data() + text.size())
        return std::nullopt;
    return value;
}

} // namespace

void UsdCurrency::Initialize() {
    Initialize(Analytics::Settings().UsdRateUris);
}

void UsdCurrency::Reset() {
    UsdCurrencyData& data = Data();
    if (data.runner && data.runner.Get() == RoutineRunner::Instance())
        RoutineRunner::Stop(data.download);
    data.download = {};
    data.runner.Reset();
    data.rates.clear();
}

void UsdCurrency::Initialize(const std::array<std::string, 2>& usdRateUris) {
    Reset();
    UsdCurrencyData& data = Data();
    data.uris = usdRateUris;
    data.download = RoutineRunner::Run(LoadRates());
    data.runner = RoutineRunner::Instance();
}

float UsdCurrency::GetFrom(float amount, std::string_view currencyCode) {
    const std::map<std::string, float, std::less<>>& rates = Data().rates;
    auto it = rates.find(AsciiLower(currencyCode));
    return it == rates.end() ? 0.0f : amount * it->second;
}

engine::Routine UsdCurrency::LoadRates() {
    // One loop, no nested routines: each round tries both addresses, then waits. The request and the address
    // live outside the loops and the waits are named (GCC 12 mis-destroys loop-scoped locals and co_await
    // temporaries of a coroutine that loops forever).
    std::optional<engine::WebRequest> request;
    std::string uri;
    for (;;) {
        for (size_t i = 0; i < Data().uris.size(); ++i) {
            uri = Data().uris[i];
            request.emplace(engine::WebRequest::Get(uri));
            request->SetTimeout(REQUEST_TIMEOUT_SECONDS);
            request->Send();
            ++Data().requests;
            engine::WaitUntil answered([&request] { return request->IsDone(); });
            co_await answered;
            if (request->Result() != engine::WebRequestResult::Success) {
                request.reset();
                continue;
            }
            // A successful answer ends the download, rates or not: it is downloaded once per run.
            const int added = ParseRate(request->Text(), uri);
            request.reset();
            if (added > 0)
                engine::Log(fmt::format("[UsdCurrency] {} exchange rates from {}", added, uri));
            else
                engine::LogWarning(fmt::format(
                    "[UsdCurrency] {} answered without any exchange rate; no rates this run", uri));
            co_return;
        }
        engine::WaitForSecondsRealtime pause(RETRY_TIME);
        co_await pause;
    }
}

int UsdCurrency::ParseRate(std::string_view text, std::string_view source) {
    std::map<std::string, float, std::less<>>& rates = Data().rates;
    int added = 0;
    int lineNumber = 0;
    size_t start = 0;
    std::string line;
    for (;;) {
        const size_t end = text.find('\n', start);
        const std::string_view raw =
            text.substr(start, end == std::string_view::npos ? text.size() - start : end - start);
        ++lineNumber;
        line.clear();
        for (char c : raw)
            if (!IsDropped(c))
                line.push_back(c);
        const size_t colon = line.find(':');
        if (colon != std::string::npos && line.find(':', colon + 1) == std::string::npos &&
            colon + 1 < line.size()) {
            std::string code;
            for (char c : std::string_view(line).substr(0, colon))
                if (c != '"')
                    code.push_back(AsciiLower(c));
            std::string_view value = std::string_view(line).substr(colon + 1);
            // Quotes are removed: a rate written as a quoted number counts. A quoted value that is no
            // number is text (the file's date member) and is skipped silently.
            const bool quoted = value.size() >= 2 && value.front() == '"' && value.back() == '"';
            if (quoted)
                value = value.substr(1, value.size() - 2);
            if (!quoted || ParseFloat(value)) {
                const std::optional<float> rate = ParseFloat(value);
                const float factor = rate ? 1.0f / *rate : 0.0f;
                if (code.empty()) {
                    engine::LogWarning(
                        fmt::format("[UsdCurrency] {} line {}: a rate without a currency code; skipped",
                                    source, lineNumber));
                } else if (!rate || !(*rate > 0.0f) || !std::isfinite(factor)) {
                    engine::LogWarning(
                        fmt::format("[UsdCurrency] {} line {}: '{}' has no usable rate ({}); skipped", source,
                                    lineNumber, code, value));
                } else if (rates.find(code) != rates.end()) {
                    engine::LogWarning(
                        fmt::format("[UsdCurrency] {} line {}: '{}' appears again; the first rate is kept",
                                    source, lineNumber, code));
                } else {
                    rates.emplace(std::move(code), factor);
                    ++added;
                }
            }
        }
        if (end == std::string_view::npos)
            break;
        start = end + 1;
    }
    return added;
}

const std::array<std::string, 2>& UsdCurrency::UsdRateUris() {
    return Data().uris;
}

const std::map<std::string, float, std::less<>>& UsdCurrency::UsdConversionRate() {
    return Data().rates;
}

int UsdCurrency::RequestCount() {
    return Data().requests;
}

} // namespace Quorval::Master
