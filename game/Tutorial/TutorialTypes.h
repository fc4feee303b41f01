#pragma once

namespace Tumblewick::Tutorial {

// The tutorial's designer types: its enums, definition asset and components.
void RegisterTutorialTypes();

} // namespace Tumblewick::Tutorial
