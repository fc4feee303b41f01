#pragma once

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/core/World.h"

namespace Tumblewick {

// Base of the application-wide components: the first instance of T becomes Instance() and survives scene
// loads; a later copy destroys its own object. A derived class that overrides Awake calls
// DontDestroyBehaviour<T>::Awake() first and runs its own code after it in both cases; the copy being
// destroyed gets no enable, first-frame or disable call.
template <typename T>
class DontDestroyBehaviour : public engine::Component {
public:
    // The instance, or null (also once it has been destroyed).
    [[nodiscard]] static T* Instance() { return _instance.Get(); }

    void Awake() override {
        if (_instance) {
            engine::Destroy(&gameObject());
            return;
        }
        _instance = static_cast<T*>(this);
        engine::DontDestroyOnLoad(&gameObject());
    }

private:
    static inline engine::Ref<T> _instance;
};

} // namespace Tumblewick
