/*
 * Finds the scene's input source and stands between it and the walking character. Awake picks the
 * source and switches it on, OnEnable and OnDisable connect and disconnect its jump and interact
 * events, and the getters ask it for fresh values on each call. Apart from Awake they go through
 * Source(), so without a live source input reads as zero or false and nothing is subscribed.
 */
#include "game/Input/InputModule.h"

#include "engine/core/Log.h"
#include "engine/core/MethodTable.h"
#include "game/Input/BaseInput.h"
#include "game/Input/InputLocks.h"

#include <algorithm>
#include <memory>

namespace Tumblewick {

const engine::MethodTable* InputModule::Methods() const {
    // Built on the first call and shared by all instances, on top of Component's own table. Scene
    // data binds UI controls by these strings, so their spelling has to stay as stored there.
    static const engine::MethodTable table = engine::MethodTable::Of<InputModule>(Component::Methods())
                                                 .Add("InokeStartDragAction", &InputModule::InokeStartDragAction)
                                                 .Add("InokeEndDragAction", &InputModule::InokeEndDragAction)
                                                 .Add("InokeJumpAction", &InputModule::InokeJumpAction)
                                                 .Add("IvokeAtachAction", &InputModule::IvokeAtachAction)
                                                 .Add("InvokeHotKeyDown", &InputModule::InvokeHotKeyDown)
                                                 .Add("InvokeDropItem", &InputModule::InvokeDropItem)
                                                 .Add("InvokeAddItemToInvetory", &InputModule::InvokeAddItemToInvetory)
                                                 .Add("InvokeShootAction", &InputModule::InvokeShootAction)
                                                 .Add("InvokeReloadAction", &InputModule::InvokeReloadAction)
                                                 .Add("SetReverseMovmentState", &InputModule::SetReverseMovmentState);
    return &table;
}

void InputModule::Awake() {
    engine::GameObject* go = _touchInput.Get();
    if (go)
        for (const std::unique_ptr<engine::Component>& c : go->Components())
            if (auto* source = dynamic_cast<BaseInput*>(c.get()); source && !c->IsDestroyed()) {
                // The first live component that is also a BaseInput wins. The Ref and the raw
                // pointer are set together, since Source() checks the one before it returns the
                // other.
                _inputComponent = c.get();
                _input = source;
                break;
            }
    if (!_input) {
        engine::LogError("[InputModule] '" + gameObject().Name() + "': _touchInput " +
                         (go ? "'" + go->Name() + "' carries no input source" : std::string("is not assigned")) +
                         "; the player cannot move.");
        return;
    }
    _input->SetEnabledState(true);
}

// _input alone would dangle once the component is destroyed, so the Ref decides whether it may be
// used.
BaseInput* InputModule::Source() const { return _inputComponent ? _input : nullptr; }

void InputModule::OnEnable() {
    if (BaseInput* source = Source()) {
        source->Interact().Add(this, &InputModule::OnSourceInteract);
        source->Jump().Add(this, &InputModule::OnSourceJump);
    }
}

void InputModule::OnDisable() {
    if (BaseInput* source = Source()) {
        source->Interact().Remove(this, &InputModule::OnSourceInteract);
        source->Jump().Remove(this, &InputModule::OnSourceJump);
    }
}

engine::Vector2 InputModule::GetMoveInput() const {
    const BaseInput* source = Source();
    if (!source || InputLocks::MovementLocked())
        return engine::Vector2::Zero();
    engine::Vector2 move = source->GetMoveInputVector();
    // Only y is limited: (0.5, -1) becomes (0.5, 0), so sideways walking stays.
    if (_disableReverseMovement)
        move.y = std::clamp(move.y, 0.0f, 1.0f);
    return move;
}

engine::Vector2 InputModule::GetLookInput() const {
    const BaseInput* source = Source();
    return source ? source->GetLookInputVector() : engine::Vector2::Zero();
}

bool InputModule::IsLookPressed() const {
    const BaseInput* source = Source();
    return source && source->IsLookPressed();
}

} // namespace Tumblewick
