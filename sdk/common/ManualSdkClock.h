#pragma once

#include "sdk/common/SdkClock.h"

#include <atomic>
#include <mutex>
#include <vector>

namespace sdk {

// Test clock: stands still until Advance. Any thread may read it; Advance wakes the schedulers that use it.
// Made to defer outside posts, it is the game's stepped clock for the SDKs (see SdkClock).
class ManualSdkClock final : public SdkClock {
public:
    explicit ManualSdkClock(bool defersOutsidePosts = false) : _defersOutsidePosts(defersOutsidePosts) {}

    [[nodiscard]] std::int64_t NowMs() const override { return _nowMs.load(); }
    [[nodiscard]] bool IsRealTime() const override { return false; }
    [[nodiscard]] bool DefersOutsidePosts() const override { return _defersOutsidePosts; }
    void AddListener(Listener* listener) override;
    void RemoveListener(Listener* listener) override;

    // Moves time forward (a negative step is ignored) and tells every listener.
    void Advance(std::int64_t ms);

private:
    const bool _defersOutsidePosts;
    std::atomic<std::int64_t> _nowMs{0};
    std::mutex _mutex;
    std::vector<Listener*> _listeners;
};

} // namespace sdk
