#pragma once

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/FieldRegistry.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/core/Vector2.h"

namespace engine {
class MethodTable;
}

namespace Tumblewick {

class BaseInput;

// The player's input as the walking character needs it: holds the source the scene put on _touchInput
// (touch, or mouse and keyboard), zeroes walking while the movement lock is held, can forbid walking
// backwards, and re-raises the source's jump as JumpPressed. Main thread only.
class InputModule : public engine::Component {
public:
    engine::Event<> JumpPressed;
    // Raised for the source's interact; nothing in the game listens.
    engine::Event<> UseActiveItem;
    engine::Event<> Reload;
    engine::Event<> StartDrag;
    engine::Event<> StopDrag;
    engine::Event<> AtachDraggedObject;
    engine::Event<> DropActiveItem;
    engine::Event<> AddToInvetory;
    engine::Event<int> HotKeyDown;

    // Zero while movement is locked; forward-only walking clamps y into [0, 1].
    [[nodiscard]] engine::Vector2 GetMoveInput() const;
    [[nodiscard]] engine::Vector2 GetLookInput() const;
    [[nodiscard]] bool IsLookPressed() const;
    [[nodiscard]] bool IsTouchInput() const { return _isTouchInput; }
    void SetReverseMovmentState(bool disableReverseMovement) { _disableReverseMovement = disableReverseMovement; }
    // The chosen source, or null when _touchInput carries none.
    [[nodiscard]] BaseInput* Source() const;

    // Raisers for UI controls bound in scene data.
    void InokeStartDragAction() { StartDrag.Raise(); }
    void InokeEndDragAction() { StopDrag.Raise(); }
    void InokeJumpAction() { JumpPressed.Raise(); }
    void IvokeAtachAction() { AtachDraggedObject.Raise(); }
    // Scene data counts hot keys from 1.
    void InvokeHotKeyDown(int hotkeyIndex) { HotKeyDown.Raise(hotkeyIndex - 1); }
    void InvokeDropItem() { DropActiveItem.Raise(); }
    void InvokeAddItemToInvetory() { AddToInvetory.Raise(); }
    void InvokeShootAction() { UseActiveItem.Raise(); }
    void InvokeReloadAction() { Reload.Raise(); }

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

    [[nodiscard]] const engine::MethodTable* Methods() const override;

    static void RegisterFields(engine::FieldRegistry<InputModule>& r) {
        r.Field("_isTouchInput", &InputModule::_isTouchInput)
            .Field("_touchInput", &InputModule::_touchInput)
            .Field("_disableReverseMovement", &InputModule::_disableReverseMovement);
    }

    bool _isTouchInput = false;
    engine::Ref<engine::GameObject> _touchInput;
    bool _disableReverseMovement = false;

private:
    void OnSourceJump() { JumpPressed.Raise(); }
    void OnSourceInteract() { UseActiveItem.Raise(); }

    // The source component, for its liveness; _input is the same object seen as a BaseInput.
    engine::Ref<engine::Component> _inputComponent;
    BaseInput* _input = nullptr;
};

} // namespace Tumblewick
