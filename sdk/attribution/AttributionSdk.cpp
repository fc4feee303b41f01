/*
 * Owns the AttributionCore and is the way in to it: hands out one instance per API key and exposes
 * the recorder and the scheduler. Shutdown stops the impression handlers and the thread but keeps
 * the core, so instances can still record until the destructor releases it.
 */
#include "sdk/attribution/AttributionSdk.h"

#include "engine/core/Log.h"
#include "sdk/attribution/AttributionCore.h"

#include <atomic>

namespace sdk::attribution {
namespace {
std::atomic<AttributionSdk*> sharedSdk{nullptr};
} // namespace

AttributionSdk::AttributionSdk(const std::filesystem::path& dataDirectory, AttributionConfig config,
                               ads::AdSdk* adSdk, std::shared_ptr<SdkClock> clock)
    : _core(std::make_shared<AttributionCore>(dataDirectory, std::move(config), adSdk, std::move(clock))) {}

AttributionSdk::~AttributionSdk() {
    Shutdown();
    // Clears the shared pointer only if it still names this object, so another SDK set as shared
    // in the meantime is left alone.
    AttributionSdk* self = this;
    sharedSdk.compare_exchange_strong(self, nullptr);
}

void AttributionSdk::Shutdown() {
    _core->Unsubscribe();
    _core->scheduler.Shutdown();
}

void AttributionSdk::SetShared(AttributionSdk* sdk) { sharedSdk.store(sdk); }
AttributionSdk* AttributionSdk::Shared() { return sharedSdk.load(); }

std::shared_ptr<AttributionInstance> AttributionSdk::GetInstance(const std::string& apiKey) {
    if (apiKey.empty())
        engine::LogWarning("[AttributionSdk] GetInstance with an empty API key");
    // Lookup and creation share the lock, so two threads asking for one key get the same instance.
    // The instance holds the core weakly: the core's map owns it, and a strong reference would
    // form a cycle.
    std::lock_guard lock(_core->mutex);
    std::shared_ptr<AttributionInstance>& instance = _core->instances[apiKey];
    if (!instance)
        instance = std::make_shared<AttributionInstance>(_core, apiKey);
    return instance;
}

std::vector<nlohmann::ordered_json> AttributionSdk::Records() const { return _core->recorder.Records(); }
std::filesystem::path AttributionSdk::RecordFile() const { return _core->recorder.File(); }
std::thread::id AttributionSdk::CallbackThreadId() const { return _core->scheduler.ThreadId(); }
bool AttributionSdk::WaitIdle(std::chrono::milliseconds timeout) { return _core->scheduler.WaitIdle(timeout); }

} // namespace sdk::attribution
