#pragma once

#include <memory>

namespace engine {

// What a render device keeps on the GPU for one asset (buffers of a mesh, a texture object). The asset owns
// it, so GPU memory goes when the asset goes; the device checks the version to re-upload after edits.
class GpuResource {
public:
    virtual ~GpuResource() = default;
    unsigned version = 0;
};

// Where an asset keeps its device data. Main thread only.
class GpuSlot {
public:
    [[nodiscard]] GpuResource* Get() const { return _resource.get(); }
    void Set(std::unique_ptr<GpuResource> resource) const { _resource = std::move(resource); }
    void Reset() const { _resource.reset(); }

private:
    mutable std::unique_ptr<GpuResource> _resource;
};

} // namespace engine
