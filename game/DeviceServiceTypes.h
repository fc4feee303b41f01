#pragma once

namespace Tumblewick {

// Sound, the start-up frame rate and the developer material tool: their designer types and load hooks.
void RegisterDeviceServiceTypes();

} // namespace Tumblewick
