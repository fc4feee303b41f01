#include "engine/audio/AudioTypes.h"

#include "engine/audio/AudioFieldCodecs.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/AssetDatabase.h"
#include "engine/core/Registration.h"

// Designer keys are the members' names as the classes spell them ("_clip", "_playOnAwake"); every value goes
// through the public setter, so designer data gets the same clamping as game code.
namespace engine {

void AudioSource::RegisterFields(FieldRegistry<AudioSource>& r) {
    r.Property("_clip", &AudioSource::SetClip)
        .Property("_volume", &AudioSource::SetVolume)
        .Property("_loop", &AudioSource::SetLoop)
        .Property("_mute", &AudioSource::SetMute)
        .Property("_playOnAwake", &AudioSource::SetPlayOnAwake);
}

void RegisterAudioTypes() {
    AssetDatabase::RegisterFileLoader(".wav", [](const std::string& path, const std::string& bytes,
                                                 std::string& error) -> std::shared_ptr<Object> {
        return AudioClip::LoadWavData(path, bytes, error);
    });
    RegisterComponent<AudioSource>("AudioSource");
}

} // namespace engine
