/*
 * Opens one SDL window with an OpenGL context and turns SDL's events into the engine's input
 * events. Open starts the video subsystem, places the window, creates the context and only then
 * wraps the handles in a Window, so an early return releases whatever was acquired so far. After
 * that, PumpEvents drains SDL's queue, converts positions to drawable pixels with a bottom-left
 * origin, and finally applies the cursor state the input system asks for. Screen's size is pushed
 * from here on opening and on each size change.
 */
#include "engine/window/Window.h"

#include "engine/core/Log.h"
#include "engine/input/InputSystem.h"
#include "engine/platform/Screen.h"
#include "engine/window/WindowPlacement.h"

#include <SDL.h>
#include <fmt/format.h>

#include <algorithm>
#include <utility>
#include <vector>

namespace engine {

// Owns the SDL resources together with one count of the video subsystem, so it may be created only
// after InitVideo has succeeded.
struct Window::Handles {
    SDL_Window* window = nullptr;
    SDL_GLContext context = nullptr;
    // SDL's finger ids are arbitrary; the game sees small ones from 1 (0 is the mouse's emulated touch).
    std::vector<std::pair<SDL_FingerID, int>> fingers;
    // The cursor state last handed to SDL. The starting values match SDL's own defaults, so
    // PumpEvents makes no cursor call until the input system asks for something else.
    CursorLockMode appliedLock = CursorLockMode::None;
    bool appliedVisible = true;
    ~Handles() {
        // Teardown runs in reverse order of creation: the context needs its window, and both need
        // the video subsystem. Either pointer may still be null when Open gave up halfway.
        if (context)
            SDL_GL_DeleteContext(context);
        if (window)
            SDL_DestroyWindow(window);
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        // Nothing else of SDL in use (audio keeps it alive): release its global state too.
        if (SDL_WasInit(SDL_INIT_EVERYTHING) == 0)
            SDL_Quit();
    }
};

namespace {
// A hidden window needs no display: SDL's offscreen driver gives a GL context through EGL. Try it first so
// headless screenshots do not depend on an X server, then whatever SDL would pick.
bool InitVideo(bool hidden) {
    if (hidden) {
        // SDL reads the hint during initialisation, so it has to be set before the subsystem
        // starts.
        SDL_SetHint(SDL_HINT_VIDEODRIVER, "offscreen");
        if (SDL_InitSubSystem(SDL_INIT_VIDEO) == 0)
            return true;
        SDL_SetHint(SDL_HINT_VIDEODRIVER, "");
    }
    return SDL_InitSubSystem(SDL_INIT_VIDEO) == 0;
}
} // namespace

std::unique_ptr<Window> Window::Open(const WindowSettings& settings) {
    if (!InitVideo(settings.hidden)) {
        LogError(fmt::format("Window: no display ({})", SDL_GetError()));
        return nullptr;
    }
    // Without a display SDL falls back to drivers that draw nowhere; a window asked to be seen is refused.
    const std::string driver = SDL_GetCurrentVideoDriver() ? SDL_GetCurrentVideoDriver() : "";
    if (!settings.hidden && (driver == "offscreen" || driver == "dummy")) {
        LogError("Window: no display (only the '" + driver + "' video driver, which shows nothing)");
        // No Handles exists yet to give back the subsystem count taken by InitVideo, so it is
        // released by hand.
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        return nullptr;
    }
    auto handles = std::make_unique<Handles>();
    // SDL applies these attributes when it creates the window and context, so they must be set
    // before both.
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
    SDL_GL_SetAttribute(SDL_GL_STENCIL_SIZE, 8);
    Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_ALLOW_HIGHDPI;
    flags |= settings.hidden ? SDL_WINDOW_HIDDEN : SDL_WINDOW_SHOWN;
    if (settings.resizable)
        flags |= SDL_WINDOW_RESIZABLE;
    // A shown window fits the display's usable area at the wanted aspect: a phone-shaped window taller than
    // the screen would open partly above its top.
    WindowRect place{static_cast<int>(SDL_WINDOWPOS_CENTERED), static_cast<int>(SDL_WINDOWPOS_CENTERED),
                     settings.width, settings.height};
    SDL_Rect usable{};
    // Hidden windows skip the fitting and keep exactly the requested size, whatever display is
    // present. When the bounds query fails, the centred placement at the requested size stands.
    const bool knowsUsable = !settings.hidden && SDL_GetDisplayUsableBounds(0, &usable) == 0;
    const WindowRect usableRect{usable.x, usable.y, usable.w, usable.h};
    if (knowsUsable)
        place = FitWindow(settings.width, settings.height, usableRect, {});
    handles->window =
        SDL_CreateWindow(settings.title.c_str(), place.x, place.y, place.width, place.height, flags);
    if (!handles->window) {
        LogError(fmt::format("Window: cannot open a {}x{} window ({})", place.width, place.height,
                             SDL_GetError()));
        // Returning destroys the handles, which closes the subsystem again. The error text is read
        // before that happens.
        return nullptr;
    }
    // The frame is known only once the window manager has the window; refit so the frame fits too.
    WindowBorders borders;
    if (knowsUsable &&
        SDL_GetWindowBordersSize(handles->window, &borders.top, &borders.left, &borders.bottom, &borders.right) == 0) {
        // Fits from the requested size again, not from the first result, so rounding does not
        // build up over two passes. If the border query fails, the first placement is kept.
        const WindowRect framed = FitWindow(settings.width, settings.height, usableRect, borders);
        if (!(framed == place)) {
            SDL_SetWindowSize(handles->window, framed.width, framed.height);
            SDL_SetWindowPosition(handles->window, framed.x, framed.y);
            place = framed;
        }
    }
    handles->context = SDL_GL_CreateContext(handles->window);
    if (!handles->context) {
        LogError(fmt::format("Window: no OpenGL 3.3 core context ({})", SDL_GetError()));
        return nullptr;
    }
    SDL_GL_MakeCurrent(handles->window, handles->context);
    Log(fmt::format("Window: {}x{}{} on the '{}' video driver", place.width, place.height,
                    settings.hidden ? " (hidden)" : "", SDL_GetCurrentVideoDriver()));
    // The main loop paces frames itself; vsync would add a second, uneven wait.
    SDL_GL_SetSwapInterval(0);
    // The constructor is private, so std::make_unique cannot reach it.
    auto window = std::unique_ptr<Window>(new Window(std::move(handles)));
    // Screen-space UI lays out for Screen's size, so it must be the size this window draws at.
    Screen::SetSize(window->DrawableWidth(), window->DrawableHeight());
    return window;
}

Window::Window(std::unique_ptr<Handles> handles) : _handles(std::move(handles)) {}

// Defined here because unique_ptr needs the complete Handles type to delete it, and the header
// only declares it.
Window::~Window() = default;

int Window::DrawableWidth() const {
    int w = 0, h = 0;
    SDL_GL_GetDrawableSize(_handles->window, &w, &h);
    return w;
}

int Window::DrawableHeight() const {
    int w = 0, h = 0;
    SDL_GL_GetDrawableSize(_handles->window, &w, &h);
    return h;
}

std::string Window::VideoDriver() const {
    const char* name = SDL_GetCurrentVideoDriver();
    return name ? name : "";
}

void Window::Present() {
    SDL_GL_SwapWindow(_handles->window);
}

namespace {

// Letters, digits and function keys map by offset, so KeyCode must keep each of these runs
// consecutive and in order: SDLK_c is SDLK_a + 2 and becomes KeyCode::A + 2. Keys with no mapping
// give None, which PumpEvents drops.
KeyCode ToKeyCode(SDL_Keycode key) {
    if (key >= SDLK_a && key <= SDLK_z)
        return static_cast<KeyCode>(static_cast<int>(KeyCode::A) + (key - SDLK_a));
    if (key >= SDLK_0 && key <= SDLK_9)
        return static_cast<KeyCode>(static_cast<int>(KeyCode::Alpha0) + (key - SDLK_0));
    if (key >= SDLK_F1 && key <= SDLK_F12)
        return static_cast<KeyCode>(static_cast<int>(KeyCode::F1) + (key - SDLK_F1));
    switch (key) {
    case SDLK_SPACE:
        return KeyCode::Space;
    case SDLK_RETURN:
        return KeyCode::Return;
    case SDLK_ESCAPE:
        return KeyCode::Escape;
    case SDLK_AC_BACK:
        return KeyCode::Escape; // a phone's back button
    case SDLK_BACKSPACE:
        return KeyCode::Backspace;
    case SDLK_TAB:
        return KeyCode::Tab;
    case SDLK_DELETE:
        return KeyCode::Delete;
    case SDLK_LEFT:
        return KeyCode::LeftArrow;
    case SDLK_RIGHT:
        return KeyCode::RightArrow;
    case SDLK_UP:
        return KeyCode::UpArrow;
    case SDLK_DOWN:
        return KeyCode::DownArrow;
    case SDLK_LSHIFT:
        return KeyCode::LeftShift;
    case SDLK_RSHIFT:
        return KeyCode::RightShift;
    case SDLK_LCTRL:
        return KeyCode::LeftControl;
    case SDLK_RCTRL:
        return KeyCode::RightControl;
    case SDLK_LALT:
        return KeyCode::LeftAlt;
    case SDLK_RALT:
        return KeyCode::RightAlt;
    default:
        return KeyCode::None;
    }
}

// Gives -1 for buttons the engine has no number for, such as the side buttons; PumpEvents skips
// those.
int ToButton(Uint8 button) {
    switch (button) {
    case SDL_BUTTON_LEFT:
        return 0;
    case SDL_BUTTON_RIGHT:
        return 1;
    case SDL_BUTTON_MIDDLE:
        return 2;
    default:
        return -1;
    }
}

} // namespace

void Window::PumpEvents(InputSystem* input) {
    int windowW = 1, windowH = 1;
    SDL_GetWindowSize(_handles->window, &windowW, &windowH);
    const float drawW = static_cast<float>(DrawableWidth());
    const float drawH = static_cast<float>(DrawableHeight());
    // Window points and drawable pixels differ on high-density screens: a 540-point-wide window
    // with 1080 pixels gives sx = 2. The max guards against dividing by a zero size.
    const float sx = drawW / static_cast<float>(std::max(1, windowW));
    const float sy = drawH / static_cast<float>(std::max(1, windowH));
    // Window points (top-left origin) to drawable pixels (bottom-left origin).
    auto pixel = [&](int x, int y) {
        // With a 1080x1920 drawable and a scale of 2, the point (100, 50) becomes (200, 1820).
        return Vector2{x * sx, drawH - y * sy};
    };
    auto post = [&](const InputEvent& e) {
        // Without an input system the events are dropped, but the queue is still drained, so
        // closing, resizing and focus changes keep working.
        if (input)
            input->Post(e);
    };
    auto finger = [&](SDL_FingerID id, bool create) {
        for (const auto& [sdl, ours] : _handles->fingers)
            if (sdl == id)
                return ours;
        // Only a finger-down may claim a number. Motion or release of an unknown finger yields -1
        // and is ignored.
        if (!create)
            return -1;
        // Takes the smallest free number: with fingers 1 and 2 down, lifting 1 lets the next touch
        // become 1 while the other stays 2.
        int next = 1;
        while (std::any_of(_handles->fingers.begin(), _handles->fingers.end(),
                           [&](const auto& entry) { return entry.second == next; }))
            ++next;
        _handles->fingers.emplace_back(id, next);
        return next;
    };

    SDL_Event event;
    while (SDL_PollEvent(&event)) {
        // A fresh event per iteration, so no field carries over from the previous one.
        InputEvent e;
        switch (event.type) {
        case SDL_QUIT:
            _closeRequested = true;
            break;
        case SDL_WINDOWEVENT:
            if (event.window.event == SDL_WINDOWEVENT_CLOSE)
                _closeRequested = true;
            if (event.window.event == SDL_WINDOWEVENT_SIZE_CHANGED)
                Screen::SetSize(DrawableWidth(), DrawableHeight());
            if (event.window.event == SDL_WINDOWEVENT_FOCUS_LOST ||
                event.window.event == SDL_WINDOWEVENT_FOCUS_GAINED) {
                const bool focused = event.window.event == SDL_WINDOWEVENT_FOCUS_GAINED;
                // The input system is told of the loss before the listener runs. Gaining focus
                // posts no input event and only reaches the listener.
                if (!focused) {
                    e.type = InputEvent::Type::FocusLost;
                    post(e);
                }
                if (_onFocus)
                    _onFocus(focused);
            }
            break;
        case SDL_KEYDOWN:
        case SDL_KEYUP:
            // Auto-repeat is dropped, so a held key posts a single KeyDown.
            if (event.key.repeat)
                break;
            e.key = ToKeyCode(event.key.keysym.sym);
            if (e.key == KeyCode::None)
                break;
            e.type = event.type == SDL_KEYDOWN ? InputEvent::Type::KeyDown : InputEvent::Type::KeyUp;
            post(e);
            break;
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP:
            if (event.button.which == SDL_TOUCH_MOUSEID || ToButton(event.button.button) < 0)
                break; // touches arrive as fingers
            e.type =
                event.type == SDL_MOUSEBUTTONDOWN ? InputEvent::Type::MouseDown : InputEvent::Type::MouseUp;
            e.button = ToButton(event.button.button);
            e.position = pixel(event.button.x, event.button.y);
            post(e);
            break;
        case SDL_MOUSEMOTION:
            if (event.motion.which == SDL_TOUCH_MOUSEID)
                break;
            e.type = InputEvent::Type::MouseMove;
            e.position = pixel(event.motion.x, event.motion.y);
            // Movement is scaled like a position but has no origin to shift; only the sign of y
            // turns. At a scale of 2, moving down 3 points gives y = -6.
            e.delta = {event.motion.xrel * sx, -event.motion.yrel * sy};
            post(e);
            break;
        case SDL_MOUSEWHEEL: {
            if (event.wheel.which == SDL_TOUCH_MOUSEID)
                break;
            // SDL reports a flipped direction when the system reverses scrolling; multiplying by
            // -1 undoes it.
            const float flip = event.wheel.direction == SDL_MOUSEWHEEL_FLIPPED ? -1.0f : 1.0f;
            e.type = InputEvent::Type::Scroll;
            e.delta = {event.wheel.preciseX * flip, event.wheel.preciseY * flip};
            post(e);
            break;
        }
        case SDL_FINGERDOWN:
        case SDL_FINGERMOTION:
        case SDL_FINGERUP: {
            const int id = finger(event.tfinger.fingerId, event.type == SDL_FINGERDOWN);
            if (id < 0)
                break;
            e.fingerId = id;
            // Finger coordinates arrive normalised to 0..1, so they scale by the drawable size
            // directly: (0.25, 0.25) on 1080x1920 is (270, 1440).
            e.position = {event.tfinger.x * drawW, drawH - event.tfinger.y * drawH};
            e.type = event.type == SDL_FINGERDOWN ? InputEvent::Type::TouchDown
                     : event.type == SDL_FINGERUP ? InputEvent::Type::TouchUp
                                                  : InputEvent::Type::TouchMove;
            post(e);
            // The number is freed only after TouchUp has been posted with it.
            if (event.type == SDL_FINGERUP)
                std::erase_if(_handles->fingers,
                              [&](const auto& entry) { return entry.first == event.tfinger.fingerId; });
            break;
        }
        default:
            break;
        }
    }

    if (!input)
        return;
    const CursorLockMode lock = input->cursorLockState();
    if (lock != _handles->appliedLock) {
        // Both modes are set on every change, so going from Locked to Confined also switches
        // relative mode off, and None clears both.
        SDL_SetRelativeMouseMode(lock == CursorLockMode::Locked ? SDL_TRUE : SDL_FALSE);
        SDL_SetWindowGrab(_handles->window, lock == CursorLockMode::Confined ? SDL_TRUE : SDL_FALSE);
        _handles->appliedLock = lock;
    }
    if (input->cursorVisible() != _handles->appliedVisible) {
        SDL_ShowCursor(input->cursorVisible() ? SDL_ENABLE : SDL_DISABLE);
        _handles->appliedVisible = input->cursorVisible();
    }
}

} // namespace engine
