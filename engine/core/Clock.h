#pragma once

#include <chrono>

namespace engine {

// Source of real time for the frame loop. Injectable so headless runs and tests step exact frame times.
class Clock {
public:
    virtual ~Clock() = default;
    // Seconds since an arbitrary origin; never decreases.
    [[nodiscard]] virtual double Now() const = 0;
};

// The machine's monotonic clock (keeps counting while the application is in the background).
class RealClock final : public Clock {
public:
    RealClock() : _origin(std::chrono::steady_clock::now()) {}
    [[nodiscard]] double Now() const override {
        return std::chrono::duration<double>(std::chrono::steady_clock::now() - _origin).count();
    }

private:
    std::chrono::steady_clock::time_point _origin;
};

// A clock that moves only when told: the headless driver advances it by one frame before each frame.
class SteppedClock final : public Clock {
public:
    [[nodiscard]] double Now() const override { return _now; }
    void Advance(double seconds) { _now += seconds; }

private:
    double _now = 0.0;
};

} // namespace engine
