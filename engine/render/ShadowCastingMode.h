#pragma once

namespace engine {

enum class ShadowCastingMode { Off, On };

} // namespace engine
