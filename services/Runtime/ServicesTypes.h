#pragma once

namespace Quorval::Master {

// Registers the layer's designer-data types (settings assets, their enums, the house-ad window). Called by
// Startup::OnLoad; calling it again is harmless. Main thread, before any asset of the layer loads.
void RegisterServicesTypes();

} // namespace Quorval::Master
