#pragma once

namespace engine {

// Registers what designer data of the render room names: mesh filters, mesh, line, sprite and particle
// renderers, text labels, cameras, lights, material assets and the image loaders (.png, .jpg, .tga, .bmp).
// Once at start-up, before any scene or asset loads; calling again is harmless.
void RegisterRenderTypes();

} // namespace engine
