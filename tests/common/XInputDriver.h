#pragma once

#include "tests/common/Framebuffer.h"

#include <chrono>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

// Plays the real game the way a player does: in a window on a private X server (Xvfb), with real pointer and
// key events sent through XTest (xdotool), and screenshots read off the X server.
//
//   x_input::GameWindow game;
//   ASSERT_TRUE(game.Launch({.screenWidth = 540, .screenHeight = 960, .dataDir = dir})) << game.Error();
//   game.Click(game.Width() / 2, 100);         // window pixels, top-left origin
//   game.KeyDown("w"); ...; game.KeyUp("w");   // xdotool key names ("w", "space", "Escape")
//   ASSERT_TRUE(game.WaitForLog("[GameFlow] ...", 60s)) << game.Log();
//   window_test::Framebuffer shot = game.Screenshot();
//   game.Close();                              // the window manager's close, as the title bar's X sends it
//
// Every test gets its own X server, so tests running in parallel never send events to each other's windows.
namespace x_input {

using Seconds = std::chrono::duration<double>;

// Where a flat-coloured control is drawn in a screenshot: the largest 4-connected patch of pixels within
// `tolerance` of the colour in every channel. Window pixels, top-left origin; count 0 when none is found.
struct ColourPatch {
    int count = 0;
    int x0 = 0, y0 = 0, x1 = -1, y1 = -1; // inclusive bounds
    [[nodiscard]] int CentreX() const { return (x0 + x1) / 2; }
    [[nodiscard]] int CentreY() const { return (y0 + y1) / 2; }
};
[[nodiscard]] ColourPatch FindColourPatch(const window_test::Framebuffer& shot, int r, int g, int b,
                                          int tolerance = 8);

// One Xvfb server with a single screen of the given size, for as long as the object lives.
class VirtualDisplay {
public:
    // Empty, with Error() saying why, when Xvfb is missing or does not come up.
    [[nodiscard]] bool Start(int width, int height);
    ~VirtualDisplay();

    [[nodiscard]] const std::string& Name() const { return _name; } // ":3"
    [[nodiscard]] const std::string& Error() const { return _error; }

private:
    int _pid = 0;
    std::string _name;
    std::string _error;
};

struct LaunchOptions {
    std::string binary;   // the tumblewick executable (tests get it as TW_GAME_BINARY)
    int screenWidth = 540; // the X screen the window opens on
    int screenHeight = 960;
    std::filesystem::path dataDir;  // the run's save file and preferences
    std::vector<std::string> args;  // extra command-line options
    std::vector<std::string> environment; // extra "NAME=value" entries
};

// The game in a window on its own virtual display, driven by real X events. All positions are window
// pixels from the window's top-left corner, as X and a screenshot's rows count them.
class GameWindow {
public:
    GameWindow();
    ~GameWindow(); // kills the game if it still runs, then the X server
    GameWindow(const GameWindow&) = delete;
    GameWindow& operator=(const GameWindow&) = delete;

    // Starts the X server and the game and waits until the game's window is mapped and has drawn.
    [[nodiscard]] bool Launch(const LaunchOptions& options);
    [[nodiscard]] const std::string& Error() const { return _error; }

    // The window's size and place on the screen, read from the X server now.
    [[nodiscard]] int X() const { return ReadGeometry().x; }
    [[nodiscard]] int Y() const { return ReadGeometry().y; }
    [[nodiscard]] int Width() const { return ReadGeometry().width; }
    [[nodiscard]] int Height() const { return ReadGeometry().height; }
    // Resizes the window as a window manager would (the game sees a resize event); waits until it took.
    [[nodiscard]] bool Resize(int width, int height);

    // Pointer and keys, each sent as one real X event.
    void MoveMouse(int x, int y);
    void MouseDown(int button = 1);
    void MouseUp(int button = 1);
    // Moves there, presses and releases (button 1 left, 3 right).
    void Click(int x, int y, int button = 1);
    // Presses at (x0, y0), moves to (x1, y1) in `steps` motions a frame apart, releases.
    void Drag(int x0, int y0, int x1, int y1, int button = 1, int steps = 20);
    void KeyDown(const std::string& key);
    void KeyUp(const std::string& key);
    void Tap(const std::string& key);
    // Sends what `act` sends (pointer and key calls above) while the game is stopped, so that it all waits in
    // the window's queue and the game reads it in one frame, as it does when a frame is slow (a phone, ASan).
    // Returns once the game has read it all (a window manager's ping sent behind it was answered), false
    // after `timeout`.
    [[nodiscard]] bool WithinOneFrame(const std::function<void()>& act, Seconds timeout = Seconds(60));
    // Asks the window to close, as the title bar's close button does (WM_DELETE_WINDOW).
    void Close();

    // The window's pixels as the X server shows them; empty (width 0) when the window cannot be read.
    [[nodiscard]] window_test::Framebuffer Screenshot() const;
    // Writes it as a PNG into the directory named by TW_SCREENSHOT_DIR, if set; returns the path written.
    std::optional<std::string> KeepScreenshot(const window_test::Framebuffer& shot, const std::string& name) const;
    // Screenshots every `every` until one passes `check` (an unreadable window never does): that one, or none
    // once `timeout` of real time has passed.
    [[nodiscard]] std::optional<window_test::Framebuffer>
    WaitForScreen(const std::function<bool(const window_test::Framebuffer&)>& check, Seconds timeout,
                  Seconds every = Seconds(0.1)) const;

    // The game's output so far (stdout and stderr).
    [[nodiscard]] std::string Log() const;
    // Waits for a line containing `text` to appear in the output after `from` characters.
    [[nodiscard]] bool WaitForLog(const std::string& text, Seconds timeout, size_t from = 0) const;
    // Waits for the process to end; its exit status, or none on time-out or a signal.
    [[nodiscard]] std::optional<int> WaitForExit(Seconds timeout);
    [[nodiscard]] bool Running();

    // Real time passes for the game (it runs on the machine's clock).
    static void Sleep(Seconds seconds);

private:
    struct Geometry {
        int x = 0, y = 0, width = 0, height = 0;
    };
    [[nodiscard]] Geometry ReadGeometry() const;
    void Xdotool(const std::string& command) const;
    [[nodiscard]] bool FindWindow(Seconds timeout);
    void Kill();

    VirtualDisplay _display;
    long _pings = 0;
    struct Connection;
    std::unique_ptr<Connection> _x;
    int _pid = 0;
    std::optional<int> _exitStatus;
    unsigned long _window = 0;
    std::filesystem::path _logFile;
    std::string _error;
};

} // namespace x_input
