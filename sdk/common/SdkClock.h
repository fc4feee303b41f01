#pragma once

#include <cstdint>

namespace sdk {

// The time an SDK stand-in schedules its latencies on, in milliseconds. Real time by default; tests inject a
// manual clock so every latency is exact and nothing waits on the wall clock.
class SdkClock {
public:
    // Told when a manual clock moves, so a sleeping scheduler re-checks its due tasks. Called on the thread
    // that advances the clock.
    class Listener {
    public:
        virtual ~Listener() = default;
        virtual void ClockAdvanced() = 0;
    };

    virtual ~SdkClock() = default;
    // Any thread.
    [[nodiscard]] virtual std::int64_t NowMs() const = 0;
    // True: a scheduler sleeps on the wall clock until its next due time. False: time moves only when the
    // clock tells its listeners.
    [[nodiscard]] virtual bool IsRealTime() const = 0;
    // True: a task posted from outside the scheduler's thread is due no earlier than the clock's next step,
    // so the SDK thread stays still between steps and the order of what it does never depends on how the
    // machine schedules threads (the game's stepped clock, headless).
    [[nodiscard]] virtual bool DefersOutsidePosts() const { return false; }
    virtual void AddListener(Listener* /*listener*/) {}
    virtual void RemoveListener(Listener* /*listener*/) {}
};

} // namespace sdk
