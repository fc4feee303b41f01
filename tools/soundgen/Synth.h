#pragma once

#include <cstdint>
#include <vector>

// Building blocks for the game's sounds. Everything is plain IEEE arithmetic (no libm, no fused
// multiply-adds), so the same recipe makes the same bytes on every machine.
namespace soundgen {

using Buffer = std::vector<double>;

// xorshift32: a fixed sequence per seed.
class Noise {
public:
    explicit Noise(uint32_t seed) : _state(seed ? seed : 1u) {}
    // -1..1
    double Next();
    // 0..1
    double Unit();

private:
    uint32_t _state;
};

// sin(2*pi*cycles), from a parabola refined once (about 0.1% off), so no library sine is involved.
[[nodiscard]] double Sine(double cycles);

// Equal-tempered pitch of a MIDI note number (69 = A4 = 440 Hz).
[[nodiscard]] double NoteHz(int note);

// base^exponent for a whole exponent.
[[nodiscard]] double Power(double base, int exponent);

// 1 at the start, falling to 0 at `length` seconds along (1 - t/length)^sharpness; 0 outside.
[[nodiscard]] double Decay(double t, double length, int sharpness);

// A rise over `attack` seconds, a hold, and a linear fall over the last `release` seconds of `length`.
[[nodiscard]] double Swell(double t, double length, double attack, double release);

// A sine tone whose pitch glides linearly from `fromHz` to `toHz` over the buffer's span, with extra
// harmonics (weights of the 2nd, 3rd, ... partials); phase runs continuously.
class Tone {
public:
    Tone(double fromHz, double toHz, std::vector<double> harmonics = {});
    // The next sample at `rate`, `progress` 0..1 through the glide.
    [[nodiscard]] double Next(int rate, double progress);

private:
    double _from, _to, _phase = 0.0;
    std::vector<double> _harmonics;
};

// One-pole filters; `amount` 0..1 is how quickly the low-pass follows its input.
class LowPass {
public:
    explicit LowPass(double amount) : _amount(amount) {}
    double operator()(double x) {
        _y += _amount * (x - _y);
        return _y;
    }

private:
    double _amount, _y = 0.0;
};

class HighPass {
public:
    explicit HighPass(double amount) : _low(amount) {}
    double operator()(double x) { return x - _low(x); }

private:
    LowPass _low;
};

// Scales the buffer so its loudest sample is `peak`.
void Normalize(Buffer& samples, double peak);

} // namespace soundgen
