#pragma once

#include "engine/core/Ref.h"

#include <coroutine>
#include <cstdint>
#include <functional>
#include <utility>

namespace engine {

class Component;
class RoutineScheduler;

enum class WaitKind {
    None,
    NextFrame,       // after the next frame's Update
    Seconds,         // game time (stands still at time scale 0)
    SecondsRealtime, // real time; 0 or less resumes next frame
    FixedStep,       // after the next physics step
    EndOfFrame,      // after this frame's render
    Until,           // predicate checked once per frame after Update
    Routine,         // another routine has finished
};

struct RoutineState {
    std::coroutine_handle<> handle;
    RoutineScheduler* scheduler = nullptr;
    Component* host = nullptr;
    uint64_t id = 0;
    WaitKind wait = WaitKind::None;
    double until = 0.0;
    int64_t parkedFrame = 0;
    std::function<bool()> predicate;
    uint64_t awaitedId = 0;
    bool running = false;
    bool stopped = false;
    bool done = false;
    bool parked = false;
};

// A routine: a coroutine that returns Routine. Start it with Component::StartCoroutine; it runs
// synchronously up to its first wait.
class Routine {
public:
    struct promise_type {
        RoutineState* state = nullptr;
        Routine get_return_object() { return Routine(std::coroutine_handle<promise_type>::from_promise(*this)); }
        std::suspend_always initial_suspend() noexcept { return {}; }
        std::suspend_always final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception();
    };

    Routine() = default;
    explicit Routine(std::coroutine_handle<promise_type> h) : _handle(h) {}
    Routine(Routine&& other) noexcept : _handle(std::exchange(other._handle, {})) {}
    Routine& operator=(Routine&& other) noexcept {
        if (this != &other) {
            if (_handle)
                _handle.destroy();
            _handle = std::exchange(other._handle, {});
        }
        return *this;
    }
    ~Routine() {
        if (_handle)
            _handle.destroy();
    }
    Routine(const Routine&) = delete;
    Routine& operator=(const Routine&) = delete;

    // Hands the coroutine frame over to the scheduler.
    std::coroutine_handle<promise_type> Release() { return std::exchange(_handle, {}); }

private:
    std::coroutine_handle<promise_type> _handle;
};

// Identifies a started routine. Stopping a finished or stopped routine is harmless.
class RoutineHandle {
public:
    RoutineHandle() = default;
    explicit RoutineHandle(uint64_t id, RoutineScheduler* scheduler) : _id(id), _scheduler(scheduler) {}
    [[nodiscard]] uint64_t Id() const { return _id; }
    [[nodiscard]] bool IsRunning() const;
    explicit operator bool() const { return _id != 0; }
    bool operator==(const RoutineHandle& other) const { return _id == other._id; }

    // co_await handle: resumes once that routine has finished or was stopped.
    bool await_ready() const { return !IsRunning(); }
    void await_suspend(std::coroutine_handle<Routine::promise_type> h) const;
    void await_resume() const {}

private:
    uint64_t _id = 0;
    RoutineScheduler* _scheduler = nullptr;
};

namespace detail {
void Park(std::coroutine_handle<Routine::promise_type> h, WaitKind kind, double value,
          std::function<bool()> predicate = {}, uint64_t awaitedId = 0);
} // namespace detail

// The waits. Use as `co_await WaitForSeconds(1.5f);`.
struct NextFrame {
    bool await_ready() const { return false; }
    void await_suspend(std::coroutine_handle<Routine::promise_type> h) const {
        detail::Park(h, WaitKind::NextFrame, 0.0);
    }
    void await_resume() const {}
};

struct WaitForSeconds {
    explicit WaitForSeconds(float seconds) : seconds(seconds) {}
    float seconds;
    bool await_ready() const { return false; }
    void await_suspend(std::coroutine_handle<Routine::promise_type> h) const {
        detail::Park(h, WaitKind::Seconds, seconds);
    }
    void await_resume() const {}
};

struct WaitForSecondsRealtime {
    explicit WaitForSecondsRealtime(float seconds) : seconds(seconds) {}
    float seconds;
    bool await_ready() const { return false; }
    void await_suspend(std::coroutine_handle<Routine::promise_type> h) const {
        detail::Park(h, WaitKind::SecondsRealtime, seconds);
    }
    void await_resume() const {}
};

struct WaitForFixedUpdate {
    bool await_ready() const { return false; }
    void await_suspend(std::coroutine_handle<Routine::promise_type> h) const {
        detail::Park(h, WaitKind::FixedStep, 0.0);
    }
    void await_resume() const {}
};

struct WaitForEndOfFrame {
    bool await_ready() const { return false; }
    void await_suspend(std::coroutine_handle<Routine::promise_type> h) const {
        detail::Park(h, WaitKind::EndOfFrame, 0.0);
    }
    void await_resume() const {}
};

// Checked once per frame after Update, from the next frame on.
struct WaitUntil {
    explicit WaitUntil(std::function<bool()> predicate) : predicate(std::move(predicate)) {}
    std::function<bool()> predicate;
    bool await_ready() const { return false; }
    void await_suspend(std::coroutine_handle<Routine::promise_type> h) {
        detail::Park(h, WaitKind::Until, 0.0, std::move(predicate));
    }
    void await_resume() const {}
};

struct WaitWhile {
    explicit WaitWhile(std::function<bool()> predicate) : predicate(std::move(predicate)) {}
    std::function<bool()> predicate;
    bool await_ready() const { return false; }
    void await_suspend(std::coroutine_handle<Routine::promise_type> h) {
        detail::Park(h, WaitKind::Until, 0.0, [p = std::move(predicate)] { return !p(); });
    }
    void await_resume() const {}
};

} // namespace engine
