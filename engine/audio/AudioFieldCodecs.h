#pragma once

#include "engine/audio/AudioClip.h"
#include "engine/core/AssetDatabase.h"
#include "engine/core/FieldCodec.h"

#include <memory>

namespace engine {

// Designer data names a clip by asset path ("sounds/Hit.wav"); null leaves the field empty.
template <>
struct FieldCodec<std::shared_ptr<AudioClip>> {
    static bool Read(const JsonNode& v, std::shared_ptr<AudioClip>& out, LoadContext& ctx) {
        out.reset();
        if (v.Value().is_null())
            return true;
        if (!v.Value().is_string())
            return ctx.Error(v, "expected the path of a sound file, got " + v.Describe());
        std::string error;
        std::shared_ptr<const AudioClip> clip = ctx.Assets().TryLoad<AudioClip>(v.Value().get<std::string>(), error);
        if (!clip)
            return ctx.Error(v, error);
        // Sources hold clips as mutable handles, but a clip has nothing to change: sharing it is safe.
        out = std::const_pointer_cast<AudioClip>(clip);
        return true;
    }
};

} // namespace engine
