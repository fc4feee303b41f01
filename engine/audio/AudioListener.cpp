/*
 * Forwards each listener call to the current World's AudioSystem, which is added if absent, so
 * volume and pause belong to that World and not to this class.
 */
#include "engine/audio/AudioListener.h"

#include "engine/audio/AudioSystem.h"
#include "engine/core/World.h"

namespace engine {

static AudioSystem& System() {
    return World::Current().GetOrAddSystem<AudioSystem>();
}

float AudioListener::volume() {
    return System().listenerVolume();
}
void AudioListener::SetVolume(float volume) {
    System().SetListenerVolume(volume);
}
bool AudioListener::pause() {
    return System().listenerPaused();
}
void AudioListener::SetPause(bool paused) {
    System().SetListenerPaused(paused);
}

} // namespace engine
