#include "tools/soundgen/Sounds.h"

namespace soundgen {
namespace {

constexpr int kEffectRate = 44100;
constexpr int kMusicRate = 22050;

Buffer Silence(double seconds, int rate) {
    return Buffer(static_cast<size_t>(seconds * rate), 0.0);
}

// Adds `sample(t)` for t seconds into the span from `start` to `start + length`, clipped to the buffer.
template <typename Sample>
void MixIn(Buffer& out, int rate, double start, double length, Sample sample) {
    const auto first = static_cast<size_t>(start * rate);
    const auto count = static_cast<size_t>(length * rate);
    for (size_t i = 0; i < count && first + i < out.size(); ++i)
        out[first + i] += sample(static_cast<double>(i) / rate);
}

// Adds a tone with its own envelope at `start` seconds.
void AddNote(Buffer& out, int rate, double start, double length, double fromHz, double toHz, double gain,
             std::vector<double> harmonics, int sharpness) {
    Tone tone(fromHz, toHz, std::move(harmonics));
    MixIn(out, rate, start, length, [&](double t) {
        const double attack = t < 0.004 ? t / 0.004 : 1.0; // no click at the onset
        return gain * attack * Decay(t, length, sharpness) * tone.Next(rate, t / length);
    });
}

// A short burst of filtered noise, the body of every crack.
void AddSnap(Buffer& out, int rate, double start, double length, double gain, double lowPass, double highPass,
             int sharpness, Noise& noise) {
    LowPass low(lowPass);
    HighPass high(highPass);
    MixIn(out, rate, start, length,
          [&](double t) { return gain * Decay(t, length, sharpness) * high(low(noise.Next())); });
}

// Money: a bright two-step coin chirp.
Sound Money() {
    Buffer b = Silence(0.32, kEffectRate);
    AddNote(b, kEffectRate, 0.0, 0.09, NoteHz(83), NoteHz(83), 0.6, {0.0, 0.3, 0.0, 0.12}, 2);
    AddNote(b, kEffectRate, 0.07, 0.25, NoteHz(88), NoteHz(88), 0.7, {0.0, 0.3, 0.0, 0.12}, 3);
    Normalize(b, 0.7);
    return {"Money.wav", kEffectRate, b};
}

// Fracture, first kind: one dry, bright snap.
Sound FractureSnap() {
    Buffer b = Silence(0.16, kEffectRate);
    Noise noise(101);
    AddSnap(b, kEffectRate, 0.0, 0.15, 1.0, 0.9, 0.35, 6, noise);
    AddNote(b, kEffectRate, 0.0, 0.03, 2300.0, 1400.0, 0.5, {}, 3);
    Normalize(b, 0.85);
    return {"Fracture1.wav", kEffectRate, b};
}

// Fracture, second kind: a low crunch of grains over a thump.
Sound FractureCrunch() {
    Buffer b = Silence(0.3, kEffectRate);
    Noise noise(202);
    double at = 0.0;
    for (int grain = 0; grain < 6; ++grain) {
        AddSnap(b, kEffectRate, at, 0.06, 1.0 - grain * 0.12, 0.2, 0.05, 4, noise);
        at += 0.012 + 0.02 * noise.Unit();
    }
    AddNote(b, kEffectRate, 0.0, 0.22, 110.0, 55.0, 0.9, {0.25}, 3);
    Normalize(b, 0.85);
    return {"Fracture2.wav", kEffectRate, b};
}

// Fracture, third kind: a double crack with a hollow, woody knock.
Sound FractureDouble() {
    Buffer b = Silence(0.24, kEffectRate);
    Noise noise(303);
    AddSnap(b, kEffectRate, 0.0, 0.05, 1.0, 0.55, 0.2, 5, noise);
    AddSnap(b, kEffectRate, 0.045, 0.09, 0.8, 0.55, 0.2, 5, noise);
    AddNote(b, kEffectRate, 0.045, 0.16, 560.0, 430.0, 0.55, {0.0, 0.35}, 4);
    Normalize(b, 0.85);
    return {"Fracture3.wav", kEffectRate, b};
}

// Roulette tick: a tiny wooden click.
Sound RouletteTick() {
    Buffer b = Silence(0.035, kEffectRate);
    Noise noise(404);
    AddNote(b, kEffectRate, 0.0, 0.03, 1900.0, 1500.0, 0.8, {0.0, 0.2}, 4);
    AddSnap(b, kEffectRate, 0.0, 0.01, 0.4, 0.7, 0.3, 3, noise);
    Normalize(b, 0.6);
    return {"RouletteTick.wav", kEffectRate, b};
}

// Roulette win: a rising major arpeggio that rings out.
Sound RouletteWin() {
    Buffer b = Silence(1.0, kEffectRate);
    const int notes[] = {72, 76, 79, 84};
    for (int i = 0; i < 4; ++i) {
        const double length = i == 3 ? 0.7 : 0.3;
        AddNote(b, kEffectRate, 0.09 * i, length, NoteHz(notes[i]), NoteHz(notes[i]), 0.6, {0.4, 0.15, 0.08}, 2);
    }
    AddNote(b, kEffectRate, 0.27, 0.7, NoteHz(91), NoteHz(91), 0.15, {}, 3);
    Normalize(b, 0.75);
    return {"RouletteWin.wav", kEffectRate, b};
}

// The music bed: four bars of a calm progression (C, A minor, F, G) at 96 beats a minute; pads, a plucked
// bass and a soft arpeggio. Every note ends inside the loop, so it repeats without a seam.
Sound Music() {
    constexpr double beat = 60.0 / 96.0;
    constexpr double bar = beat * 4.0;
    Buffer b = Silence(bar * 4.0, kMusicRate);
    const int chords[4][3] = {{60, 64, 67}, {57, 60, 64}, {53, 57, 60}, {55, 59, 62}};
    for (int c = 0; c < 4; ++c) {
        const double start = bar * c;
        // Pad: the chord, swelling in and out across the bar.
        for (int n = 0; n < 3; ++n) {
            Tone tone(NoteHz(chords[c][n]), NoteHz(chords[c][n]), {0.2});
            MixIn(b, kMusicRate, start, bar,
                  [&](double t) { return 0.12 * Swell(t, bar, 0.5, 0.6) * tone.Next(kMusicRate, 0.0); });
        }
        // Bass on beats one and three.
        for (int k = 0; k < 2; ++k)
            AddNote(b, kMusicRate, start + beat * 2 * k, beat * 1.8, NoteHz(chords[c][0] - 24),
                    NoteHz(chords[c][0] - 24), 0.45, {0.35, 0.1}, 2);
        // Arpeggio in eighths, an octave up.
        const int pattern[8] = {0, 1, 2, 1, 0, 2, 1, 2};
        for (int e = 0; e < 8; ++e) {
            const int note = chords[c][pattern[e]] + 12;
            AddNote(b, kMusicRate, start + beat * 0.5 * e, beat * 0.48, NoteHz(note), NoteHz(note), 0.16,
                    {0.0, 0.25}, 3);
        }
    }
    Normalize(b, 0.5);
    return {"Music.wav", kMusicRate, b};
}

} // namespace

std::vector<Sound> MakeAllSounds() {
    return {Music(), Money(), FractureSnap(), FractureCrunch(), FractureDouble(), RouletteTick(), RouletteWin()};
}

} // namespace soundgen
