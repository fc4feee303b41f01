#pragma once

namespace engine {

// Registers the UI's transform, components, records and enums with the designer-data reflection, under
// their class names ("RectTransform", "Image", "VerticalLayoutGroup"...) with their members' names as
// keys ("_fillAmount", "_onClick"). Call once at start-up before scenes load; calling again is harmless.
void RegisterUITypes();

} // namespace engine
