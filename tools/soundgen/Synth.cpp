/*
 * Computes noise, tones and envelopes one sample at a time, and scales finished buffers to a peak.
 * Noise and Tone carry state between calls, so the number and order of calls shape the output; the
 * other functions depend on their arguments alone.
 */
#include "tools/soundgen/Synth.h"

#include <cstddef>

namespace soundgen {

double Noise::Next() {
    return Unit() * 2.0 - 1.0;
}

double Noise::Unit() {
    // A nonzero state never turns into zero here, so the result stays above 0 and reaches 1 at the
    // largest state.
    _state ^= _state << 13;
    _state ^= _state >> 17;
    _state ^= _state << 5;
    return static_cast<double>(_state) / 4294967295.0;
}

double Sine(double cycles) {
    // Into -0.5..0.5 cycles, then x in -1..1 stands for -pi..pi.
    double c = cycles - static_cast<double>(static_cast<int64_t>(cycles));
    // The cast truncates towards zero, leaving c between -1 and 1. For 0.75 cycles c becomes
    // -0.25, x is -0.5 and the result is -1.
    if (c < -0.5)
        c += 1.0;
    if (c >= 0.5)
        c -= 1.0;
    const double x = c * 2.0;
    const double ax = x < 0 ? -x : x;
    const double y = 4.0 * (x - x * ax);
    const double ay = y < 0 ? -y : y;
    return 0.225 * (y * ay - y) + y;
}

double NoteHz(int note) {
    constexpr double semitone = 1.0594630943592953; // 2^(1/12)
    double hz = 440.0;
    for (int n = 69; n < note; ++n)
        hz *= semitone;
    for (int n = 69; n > note; --n)
        hz /= semitone;
    return hz;
}

double Power(double base, int exponent) {
    double r = 1.0;
    for (int i = 0; i < exponent; ++i)
        r *= base;
    return r;
}

double Decay(double t, double length, int sharpness) {
    // Tested before the division, so a zero length gives 0.
    if (t < 0.0 || t >= length)
        return 0.0;
    return Power(1.0 - t / length, sharpness);
}

double Swell(double t, double length, double attack, double release) {
    if (t < 0.0 || t >= length)
        return 0.0;
    // The rise is tested first, so it wins where attack and release overlap.
    if (t < attack)
        return t / attack;
    if (t > length - release)
        return (length - t) / release;
    return 1.0;
}

Tone::Tone(double fromHz, double toHz, std::vector<double> harmonics)
    : _from(fromHz), _to(toHz), _harmonics(std::move(harmonics)) {}

double Tone::Next(int rate, double progress) {
    double value = Sine(_phase);
    for (std::size_t i = 0; i < _harmonics.size(); ++i)
        value += _harmonics[i] * Sine(_phase * static_cast<double>(i + 2));
    const double hz = _from + (_to - _from) * progress;
    _phase += hz / rate;
    // One subtraction is enough while hz stays below rate. Harmonics use whole multiples of the
    // phase, so dropping a full cycle causes no jump.
    if (_phase >= 1.0)
        _phase -= 1.0;
    return value;
}

void Normalize(Buffer& samples, double peak) {
    double loudest = 0.0;
    for (double s : samples)
        loudest = s > loudest ? s : (-s > loudest ? -s : loudest);
    // A silent or empty buffer has no peak to divide by and stays unchanged.
    if (loudest <= 0.0)
        return;
    const double scale = peak / loudest;
    for (double& s : samples)
        s *= scale;
}

} // namespace soundgen
