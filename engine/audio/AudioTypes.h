#pragma once

namespace engine {

// Registers what designer data of the audio room names: audio sources and the .wav clip loader.
// Once at start-up, before any scene or asset loads; calling again is harmless.
void RegisterAudioTypes();

} // namespace engine
