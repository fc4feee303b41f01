#pragma once

namespace engine {

// Freedom of one joint axis. Values are the designer-data values.
enum class ConfigurableJointMotion { Locked = 0, Limited = 1, Free = 2 };

} // namespace engine
