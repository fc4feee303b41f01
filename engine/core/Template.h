#pragma once

#include <string>

namespace engine {

class GameObject;
class Transform;

// A hierarchy held in memory that Instantiate copies into the scene. The scene loader builds these from
// JSON; tests write them in code. Build runs inside a creation batch, so Awake/OnEnable of everything it
// creates come after the whole hierarchy exists, in execution order.
class Template {
public:
    virtual ~Template() = default;
    [[nodiscard]] virtual const std::string& TemplateName() const = 0;
    // Creates the hierarchy under `parent` (null: scene root) and returns its root, or null on failure
    // (the builder has logged why and destroyed what it made).
    virtual GameObject* Build(Transform* parent) const = 0;
};

} // namespace engine
