#pragma once

#include <functional>
#include <memory>
#include <string>

namespace engine {

class InputSystem;

struct WindowSettings {
    std::string title = "Tumblewick";
    int width = 540; // a phone held upright, at half size
    int height = 960;
    // Hidden windows still have a GL context: headless screenshots draw offscreen through one.
    bool hidden = false;
    bool resizable = true;
};

// The game's window with its OpenGL 3.3 core context, current on the main thread while the window lives.
// SDL stays behind this class. One window per process. Main thread only.
class Window {
public:
    // Null, with an error saying why, when there is no display or no suitable GL context.
    [[nodiscard]] static std::unique_ptr<Window> Open(const WindowSettings& settings);
    ~Window();
    Window(const Window&) = delete;
    Window& operator=(const Window&) = delete;

    // Pixels of the drawable area (may differ from the requested size on high-density screens). Screen's size
    // follows it: set when the window opens and on every resize the event pump sees.
    [[nodiscard]] int DrawableWidth() const;
    [[nodiscard]] int DrawableHeight() const;

    // SDL's name for the video driver in use ("x11", "wayland", "offscreen", ...).
    [[nodiscard]] std::string VideoDriver() const;

    // Shows the frame drawn since the last call.
    void Present();

    // Handles the operating system's events, between frames: keys, mouse, wheel and touches go to the input
    // system (queued for its next step; positions in drawable pixels from the bottom-left), quit requests
    // are remembered (CloseRequested). Then applies the input system's cursor lock and visibility.
    void PumpEvents(InputSystem* input);
    // Called from PumpEvents when the window gains (true) or loses (false) the keyboard focus.
    void SetFocusListener(std::function<void(bool focused)> listener) { _onFocus = std::move(listener); }
    [[nodiscard]] bool CloseRequested() const { return _closeRequested; }
    void RequestClose() { _closeRequested = true; }

    struct Handles;

private:
    explicit Window(std::unique_ptr<Handles> handles);
    std::unique_ptr<Handles> _handles;
    bool _closeRequested = false;
    std::function<void(bool)> _onFocus;
};

} // namespace engine
