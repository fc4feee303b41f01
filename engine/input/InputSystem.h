#pragma once

#include "engine/core/EngineSystem.h"
#include "engine/core/Vector2.h"
#include "engine/input/CursorLockMode.h"
#include "engine/input/InputAxis.h"
#include "engine/input/InputEvent.h"
#include "engine/input/InputScriptPlayer.h"
#include "engine/input/KeyCode.h"
#include "engine/input/PointerInfo.h"
#include "engine/input/Touch.h"

#include <array>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

// The frame's input state. Events from the window's pump (Post, between frames) and from the input script
// are applied at the start of each frame, in the order they came, before any game code runs; the state then
// holds still for the whole frame. A press and release inside one frame both show (GetKeyDown and GetKeyUp,
// a touch that began and ended), and the UI's pointers keep where each press and release happened. The
// mouse's left button also acts as touch 0 unless switched off, so touch-driven game code works on a desktop.
// Allocates nothing per frame once its lists have grown. Main thread only. Game code reads it through Input
// and Cursor.
class InputSystem final : public EngineSystem {
public:
    InputSystem();
    ~InputSystem() override;

    // First among systems: the UI's event system reads the pointers afterwards.
    [[nodiscard]] int Priority() const override { return -1000; }
    void OnInput() override;
    // Eases the key axes by the frame's delta time, which is known only after the input step.
    void OnAfterFixedSteps() override;

    // Queued for the next frame's input step.
    void Post(const InputEvent& event);
    void PlayScript(InputScript script);
    [[nodiscard]] const InputScriptPlayer* ScriptPlayer() const { return _script.get(); }

    // The UI plugs this in: the screen point of the UI object at a path ("Canvas/Panel/Button"), or none
    // when there is no such (clickable) object. Used by the input script's clicks.
    using ClickResolver = std::function<std::optional<Vector2>(const std::string& path)>;
    void SetClickResolver(ClickResolver resolver) { _clickResolver = std::move(resolver); }
    [[nodiscard]] const ClickResolver& clickResolver() const { return _clickResolver; }

    // Game reads held off, for an overlay that takes all input the way a phone's full-screen ad does: while
    // at least one hold is in place, keys, mouse buttons, mouse and scroll motion, touches and every axis read
    // as nothing pressed / zero, and the key axes rest at 0 (they ease up from 0 again afterwards). The UI's
    // pointers (Pointers()) and mousePosition keep the live state, so the overlay's own buttons still work.
    // The live state keeps following the events underneath and shows again the moment the last hold goes,
    // raw axes included: a key still held then reads as held, and only the edges of the frame the hold went
    // in show (a press made in an earlier frame under the hold never reads as GetKeyDown). Holds are counted,
    // one ResumeGameReads per SuspendGameReads; a resume without a hold is logged and ignored. Main thread;
    // no allocation.
    void SuspendGameReads() { ++_gameReadHolds; }
    void ResumeGameReads();
    [[nodiscard]] bool gameReadsSuspended() const { return _gameReadHolds > 0; }

    [[nodiscard]] bool GetKey(KeyCode key) const { return Readable() && Flag(_keyHeld, key); }
    [[nodiscard]] bool GetKeyDown(KeyCode key) const { return Readable() && Flag(_keyDown, key); }
    [[nodiscard]] bool GetKeyUp(KeyCode key) const { return Readable() && Flag(_keyUp, key); }
    [[nodiscard]] bool anyKey() const;
    [[nodiscard]] bool anyKeyDown() const;

    // Buttons 0 (left), 1 (right), 2 (middle).
    [[nodiscard]] bool GetMouseButton(int button) const;
    [[nodiscard]] bool GetMouseButtonDown(int button) const;
    [[nodiscard]] bool GetMouseButtonUp(int button) const;
    [[nodiscard]] Vector2 mousePosition() const { return _mousePosition; }
    [[nodiscard]] Vector2 mouseDelta() const { return Readable() ? _mouseDelta : Vector2::Zero(); }
    [[nodiscard]] Vector2 mouseScrollDelta() const { return Readable() ? _scroll : Vector2::Zero(); }

    [[nodiscard]] int touchCount() const { return Readable() ? static_cast<int>(_touches.size()) : 0; }
    // Index 0..touchCount-1; out of range gives an ended touch with an error.
    [[nodiscard]] Touch GetTouch(int index) const;
    [[nodiscard]] const std::vector<Touch>& touches() const { return Readable() ? _touches : _noTouches; }
    [[nodiscard]] bool mouseEmulatesTouch() const { return _mouseEmulatesTouch; }
    void SetMouseEmulatesTouch(bool emulate) { _mouseEmulatesTouch = emulate; }

    // This frame's pointers for the UI, in the order things happened: every press and release of a touch or
    // of the mouse's left button with the position it happened at, then each pointer where the frame leaves
    // it (left out when its last press or release already says so; a lifted touch is not listed again). A
    // pointer may so appear more than once, a tap inside one frame as its press and then its release.
    [[nodiscard]] const std::vector<PointerInfo>& Pointers() const { return _pointers; }

    // Axes: "Horizontal" (A/D, arrows), "Vertical" (S/W, arrows), "Mouse X", "Mouse Y",
    // "Mouse ScrollWheel" exist from the start. Unknown names read 0 with one error per name. Raw values
    // are set in the input step; the eased key value (GetAxis) moves after the frame's fixed steps, so
    // FixedUpdate sees the previous frame's.
    [[nodiscard]] float GetAxis(std::string_view name) const;
    [[nodiscard]] float GetAxisRaw(std::string_view name) const;
    // Adds the axis, or replaces the one with its name.
    void SetAxis(InputAxis axis);
    // Every smoothed axis back to 0.
    void ResetInputAxes();

    [[nodiscard]] CursorLockMode cursorLockState() const { return _lockState; }
    void SetCursorLockState(CursorLockMode mode) { _lockState = mode; }

    // Desktop mouse look by dragging, as desktop players know it. While on, a left or right press that the
    // UI does not take (the UI hit test finds nothing at its position) captures the cursor: the lock state
    // turns Locked (the window hides the cursor and reports relative motion) until that button goes up,
    // Escape goes down, the window loses focus, game reads are held or other code sets another lock state.
    // Presses on the UI reach it at the cursor's position, and the cursor stays free and visible over it.
    // While captured, the mouse position holds still where the press was. Off by default.
    void SetCaptureOnDrag(bool on);
    [[nodiscard]] bool captureOnDrag() const { return _captureOnDrag; }
    [[nodiscard]] bool cursorCaptured() const { return _captureButton >= 0; }
    // Escape went down this frame and ended a capture: it meant "let go of the cursor", not "back".
    [[nodiscard]] bool escapeReleasedCursor() const { return _escapeReleasedCursor; }
    // The UI plugs this in: whether a raycast-blocking UI element lies under a screen point.
    using UiHitTest = std::function<bool(Vector2 screenPoint)>;
    void SetUiHitTest(UiHitTest test) { _uiHitTest = std::move(test); }
    [[nodiscard]] bool cursorVisible() const { return _cursorVisible; }
    void SetCursorVisible(bool visible) { _cursorVisible = visible; }

private:
    struct AxisState {
        InputAxis axis;
        float value = 0.0f;
        float raw = 0.0f;
    };
    static constexpr int kButtons = 3;
    static constexpr int kEmulatedFinger = 0;

    [[nodiscard]] bool Readable() const { return _gameReadHolds == 0; }
    [[nodiscard]] static bool Flag(const std::array<bool, kKeyCodeCount>& flags, KeyCode key);
    void BeginStep();
    void Apply(const InputEvent& event);
    void TouchDown(int fingerId, Vector2 position);
    void TouchMove(int fingerId, Vector2 position);
    void TouchEnd(int fingerId, Vector2 position, bool cancelled, bool usePosition);
    [[nodiscard]] Touch* FindTouch(int fingerId);
    void UpdateAxes(float dt);
    void BuildPointers();
    // Whether a touch is one of the UI's pointers (the mouse's own touch is not).
    [[nodiscard]] bool Listed(int fingerId) const;
    void AddEdge(int pointerId, Vector2 position, bool pressed, bool isTouch);
    // Whether this frame's last sample of the pointer, if any, is at `position`.
    [[nodiscard]] bool EndsAt(int pointerId, Vector2 position) const;
    void MaybeCapture(const InputEvent& press);
    void EndCapture();
    [[nodiscard]] const AxisState* FindAxis(std::string_view name) const;

    std::array<bool, kKeyCodeCount> _keyHeld{};
    std::array<bool, kKeyCodeCount> _keyDown{};
    std::array<bool, kKeyCodeCount> _keyUp{};
    std::array<bool, kButtons> _buttonHeld{};
    std::array<bool, kButtons> _buttonDown{};
    std::array<bool, kButtons> _buttonUp{};
    Vector2 _mousePosition;
    Vector2 _mouseDelta;
    Vector2 _scroll;
    std::vector<Touch> _touches;
    const std::vector<Touch> _noTouches;
    int _gameReadHolds = 0;
    std::vector<PointerInfo> _pointers;
    bool _mouseEmulatesTouch = true;
    std::vector<AxisState> _axes;
    mutable std::vector<std::string> _unknownAxesReported;
    CursorLockMode _lockState = CursorLockMode::None;
    bool _cursorVisible = true;
    bool _captureOnDrag = false;
    int _captureButton = -1;
    bool _escapeReleasedCursor = false;
    UiHitTest _uiHitTest;
    std::vector<InputEvent> _queue;
    std::vector<InputEvent> _applying;
    std::unique_ptr<InputScriptPlayer> _script;
    ClickResolver _clickResolver;
};

} // namespace engine
