#include "engine/window/Window.h"

#include "engine/core/Log.h"

#include <SDL.h>
#include <fmt/format.h>

namespace engine {

struct Window::Handles {
    SDL_Window* window = nullptr;
    SDL_GLContext context = nullptr;
    ~Handles() {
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
    auto handles = std::make_unique<Handles>();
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
    handles->window = SDL_CreateWindow(settings.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                       settings.width, settings.height, flags);
    if (!handles->window) {
        LogError(fmt::format("Window: cannot open a {}x{} window ({})", settings.width, settings.height,
                             SDL_GetError()));
        return nullptr;
    }
    handles->context = SDL_GL_CreateContext(handles->window);
    if (!handles->context) {
        LogError(fmt::format("Window: no OpenGL 3.3 core context ({})", SDL_GetError()));
        return nullptr;
    }
    SDL_GL_MakeCurrent(handles->window, handles->context);
    Log(fmt::format("Window: {}x{}{} on the '{}' video driver", settings.width, settings.height,
                    settings.hidden ? " (hidden)" : "", SDL_GetCurrentVideoDriver()));
    // The main loop paces frames itself; vsync would add a second, uneven wait.
    SDL_GL_SetSwapInterval(0);
    return std::unique_ptr<Window>(new Window(std::move(handles)));
}

Window::Window(std::unique_ptr<Handles> handles) : _handles(std::move(handles)) {}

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

void Window::Present() { SDL_GL_SwapWindow(_handles->window); }

void Window::PumpEvents() {
    SDL_Event event;
    while (SDL_PollEvent(&event)) {
        if (event.type == SDL_QUIT)
            _closeRequested = true;
        else if (event.type == SDL_WINDOWEVENT && event.window.event == SDL_WINDOWEVENT_CLOSE)
            _closeRequested = true;
    }
}

} // namespace engine
