#pragma once

#include <cstdint>
#include <string>

namespace engine {

// Base of everything with an identity: game objects, components, assets.
// Instance ids are unique for the run and never reused. Each object owns a slot in the handle table;
// the slot's generation changes the moment the object is destroyed, so every Ref to it reads null from then on.
class Object {
public:
    Object();
    virtual ~Object();
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;

    [[nodiscard]] int32_t GetInstanceID() const { return _instanceId; }
    [[nodiscard]] virtual const std::string& Name() const { return _name; }
    virtual void SetName(std::string name) { _name = std::move(name); }

    // True once Destroy was called, even before the destroy callbacks have run.
    [[nodiscard]] bool IsDestroyed() const { return _destroyed; }

    [[nodiscard]] uint32_t HandleSlot() const { return _slot; }
    [[nodiscard]] uint32_t HandleGeneration() const { return _generation; }

protected:
    // Invalidates every handle at once; engine code calls this when an object is marked for destruction.
    void MarkDestroyed();
    friend class World;

private:
    int32_t _instanceId;
    uint32_t _slot;
    uint32_t _generation;
    bool _destroyed = false;
    std::string _name;
};

namespace handles {
// The live object behind a slot, or null when the generation no longer matches.
[[nodiscard]] Object* Resolve(uint32_t slot, uint32_t generation);
// Number of objects alive (not yet deleted); used to report leaks at shutdown.
[[nodiscard]] size_t LiveCount();
} // namespace handles

} // namespace engine
