/*
 * Runs Xvfb and the game as child processes, sends the game X events and reads back its window,
 * output and exit status. Launch must succeed first: it starts the server, opens the Xlib
 * connection, spawns the game and finds its window, which the input, geometry and screenshot calls
 * then use. Pointer and key events go out through xdotool, while window requests and client
 * messages use the connection. The game can be reaped only once, so whichever call sees it end
 * stores _exitStatus, and later calls go by that.
 */
#include "tests/common/XInputDriver.h"

#include "engine/render/PngFile.h"

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <algorithm>
#include <csignal>
#include <fcntl.h>
#include <cstdlib>
#include <fstream>
#include <spawn.h>
#include <sstream>
#include <string_view>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

extern char** environ;

namespace x_input {
namespace {

using Clock = std::chrono::steady_clock;

// posix_spawnp with an argument list; 0 when it could not start. The child is started through setpriv so that
// it is killed when the test process dies: a test killed at its time-out must not leave a game or X server running.
int Spawn(const std::vector<std::string>& argv, const std::vector<std::string>& env,
          const posix_spawn_file_actions_t* actions) {
    // The pointers borrow from argv and env, which outlive the spawn call. setpriv execs the
    // program in its own process, so the returned pid is the program's: FindWindow compares it
    // with the window's pid property, and signals reach the program directly.
    std::vector<char*> args;
    for (const char* a : {"setpriv", "--pdeathsig", "KILL", "--"})
        args.push_back(const_cast<char*>(a));
    for (const std::string& a : argv)
        args.push_back(const_cast<char*>(a.c_str()));
    args.push_back(nullptr);
    std::vector<char*> envp;
    for (const std::string& e : env)
        envp.push_back(const_cast<char*>(e.c_str()));
    envp.push_back(nullptr);
    pid_t pid = 0;
    if (posix_spawnp(&pid, args[0], actions, nullptr, args.data(), envp.data()) != 0)
        return 0;
    return pid;
}

// This process's environment with DISPLAY replaced and the extra entries added (a later entry wins). Under
// AddressSanitizer the game's leak check at exit is off: Mesa's software GL and SDL's D-Bus connection keep
// memory for the life of the process (the window tests' launcher does the same).
std::vector<std::string> EnvironmentFor(const std::string& display, const std::vector<std::string>& extra) {
    std::vector<std::string> env;
    for (char** e = environ; *e; ++e) {
        const std::string_view entry(*e);
        if (entry.substr(0, 8) == "DISPLAY=")
            continue;
        // Appended to the existing value, so the options already set there stay in force.
        if (entry.substr(0, 13) == "ASAN_OPTIONS=")
            env.emplace_back(std::string(entry) + ":detect_leaks=0");
        else
            env.emplace_back(entry);
    }
    env.push_back("DISPLAY=" + display);
    for (const std::string& e : extra)
        env.push_back(e);
    return env;
}

// Asks with SIGTERM, looks for the end up to 100 times at 20 ms intervals (about 2 seconds), then
// forces it with SIGKILL. Either way the child is reaped before the return. The guard matters
// because kill treats 0 and negative pids as process groups.
void StopProcess(int pid) {
    if (pid <= 0)
        return;
    ::kill(pid, SIGTERM);
    for (int i = 0; i < 100; ++i) {
        int status = 0;
        if (::waitpid(pid, &status, WNOHANG) == pid)
            return;
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    ::kill(pid, SIGKILL);
    int status = 0;
    (void)::waitpid(pid, &status, 0);
}

// Counts the zero bits below a colour mask: 0xff0000 gives 16 and 0xff gives 0. A zero mask gives
// 0, where the loop would otherwise not end.
int MaskShift(unsigned long mask) {
    int shift = 0;
    while (mask && !(mask & 1u)) {
        mask >>= 1;
        ++shift;
    }
    return shift;
}

} // namespace

// Scans the frame row by row and flood-fills from each matching pixel not yet seen, using its own
// stack instead of recursion, so a large patch cannot exhaust the call stack.
ColourPatch FindColourPatch(const window_test::Framebuffer& shot, int r, int g, int b, int tolerance) {
    const size_t w = static_cast<size_t>(shot.width), h = static_cast<size_t>(shot.height);
    auto matches = [&](size_t i) {
        const uint8_t* p = &shot.rgba[i * 4];
        return std::abs(p[0] - r) <= tolerance && std::abs(p[1] - g) <= tolerance && std::abs(p[2] - b) <= tolerance;
    };
    std::vector<bool> seen(w * h, false);
    std::vector<size_t> stack;
    ColourPatch best;
    for (size_t start = 0; start < w * h; ++start) {
        if (seen[start] || !matches(start))
            continue;
        ColourPatch patch;
        // Larger than a real coordinate, so the first pixel sets the minimum; x1 and y1 start at
        // -1 for the same reason.
        patch.x0 = patch.y0 = 1 << 30;
        stack.assign(1, start);
        seen[start] = true;
        while (!stack.empty()) {
            const size_t i = stack.back();
            stack.pop_back();
            const int x = static_cast<int>(i % w), y = static_cast<int>(i / w);
            ++patch.count;
            patch.x0 = std::min(patch.x0, x);
            patch.y0 = std::min(patch.y0, y);
            patch.x1 = std::max(patch.x1, x);
            patch.y1 = std::max(patch.y1, y);
            // At an edge the pixel stands in for its missing neighbour and is skipped as already
            // seen. Without this, in a frame 10 wide, pixel 20 (x 0, y 2) would spread left to 19,
            // the far end of the row above.
            const size_t next[4] = {x > 0 ? i - 1 : i, x + 1 < static_cast<int>(w) ? i + 1 : i, y > 0 ? i - w : i,
                                    y + 1 < static_cast<int>(h) ? i + w : i};
            for (size_t n : next)
                if (!seen[n] && matches(n)) {
                    // Marked when pushed, not when popped; otherwise two neighbours could push the
                    // same pixel and it would be counted twice.
                    seen[n] = true;
                    stack.push_back(n);
                }
        }
        // On a tie the patch met first stays.
        if (patch.count > best.count)
            best = patch;
    }
    return best;
}

// Lets Xvfb choose a free display number and report it through a pipe, so that servers started in
// parallel do not compete for a fixed one. The number arrives once the server is set up, so
// reading it also serves as the wait for start-up.
bool VirtualDisplay::Start(int width, int height) {
    int fds[2];
    if (::pipe(fds) != 0) {
        _error = "no pipe for Xvfb's display number";
        return false;
    }
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addclose(&actions, fds[0]);
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
    const std::string screen = std::to_string(width) + "x" + std::to_string(height) + "x24";
    // The write end is passed by its number, which stays valid in the child because pipe sets no
    // close-on-exec flag.
    _pid = Spawn({"Xvfb", "-displayfd", std::to_string(fds[1]), "-screen", "0", screen, "-nolisten", "tcp"},
                 EnvironmentFor("", {}), &actions);
    posix_spawn_file_actions_destroy(&actions);
    ::close(fds[1]);
    // Reads up to the newline, so "3\n" becomes the name ":3". The parent's write end is closed by
    // now, so if the server ends early the read returns 0 instead of blocking.
    std::string number;
    char c = 0;
    while (_pid && ::read(fds[0], &c, 1) == 1 && c != '\n')
        number += c;
    ::close(fds[0]);
    if (!_pid || number.empty()) {
        _error = _pid ? "Xvfb did not report a display number" : "Xvfb is not installed (scripts/setup.sh)";
        StopProcess(_pid);
        // Already reaped, so the destructor must not signal this pid again.
        _pid = 0;
        return false;
    }
    _name = ":" + number;
    return true;
}

VirtualDisplay::~VirtualDisplay() {
    StopProcess(_pid);
}

// The header only declares this type and so needs no Xlib. The display stays null when Launch
// fails before connecting.
struct GameWindow::Connection {
    Display* display = nullptr;
    ~Connection() {
        if (display)
            XCloseDisplay(display);
    }
};

GameWindow::GameWindow() : _x(std::make_unique<Connection>()) {}

// The game ends first, then the connection closes; _display is a member, so its server stops only
// after this body has run.
GameWindow::~GameWindow() {
    Kill();
    _x.reset(); // the connection goes before its server
    if (!_logFile.empty() && !std::getenv("TW_KEEP_GAME_LOG"))
        std::filesystem::remove(_logFile);
}

// With an exit status stored the game is already reaped, and its pid may by now belong to another
// process.
void GameWindow::Kill() {
    if (_pid && !_exitStatus)
        StopProcess(_pid);
    _pid = 0;
}

bool GameWindow::Launch(const LaunchOptions& options) {
    if (!_display.Start(options.screenWidth, options.screenHeight)) {
        _error = _display.Error();
        return false;
    }
    // Xlib's default handler exits the process on any error; a window the game makes and drops while FindWindow
    // reads its properties (SDL probes GL with a short-lived one) is such an error. The calls report failure instead.
    XSetErrorHandler([](Display*, XErrorEvent*) { return 0; });
    _x->display = XOpenDisplay(_display.Name().c_str());
    if (!_x->display) {
        _error = "cannot connect to the virtual display " + _display.Name();
        return false;
    }
    // The process id and the display number together keep logs apart, also for two windows in one
    // test process: display ":3" adds "3".
    _logFile = std::filesystem::temp_directory_path() /
               ("tw_x_game_" + std::to_string(::getpid()) + "_" + _display.Name().substr(1) + ".log");
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, _logFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    // Must follow the open of descriptor 1, which it copies; both streams then share one file
    // position and do not overwrite each other.
    posix_spawn_file_actions_adddup2(&actions, 1, 2);
    std::vector<std::string> argv{options.binary, "--data-dir", options.dataDir.string()};
    argv.insert(argv.end(), options.args.begin(), options.args.end());
    _pid = Spawn(argv, EnvironmentFor(_display.Name(), options.environment), &actions);
    posix_spawn_file_actions_destroy(&actions);
    if (!_pid) {
        _error = "cannot start " + options.binary;
        return false;
    }
    if (!FindWindow(Seconds(30))) {
        _error = "the game's window did not appear; its output:\n" + Log();
        return false;
    }
    // No window manager: give the window the keyboard focus, as clicking it would.
    XSetInputFocus(_x->display, _window, RevertToParent, CurrentTime);
    // Xlib buffers requests, and xdotool uses a connection of its own. Waiting for the server here
    // puts the focus in place before the first key is sent.
    XSync(_x->display, False);
    return true;
}

// Looks through the root window's direct children for a visible one whose _NET_WM_PID is the
// game's. That level is enough because no window manager wraps windows in frames of its own.
bool GameWindow::FindWindow(Seconds timeout) {
    Display* d = _x->display;
    const Atom pidAtom = XInternAtom(d, "_NET_WM_PID", False);
    const auto deadline = Clock::now() + timeout;
    while (Clock::now() < deadline) {
        Window root = 0, parent = 0;
        Window* children = nullptr;
        unsigned int count = 0;
        if (XQueryTree(d, DefaultRootWindow(d), &root, &parent, &children, &count)) {
            for (unsigned int i = 0; i < count && !_window; ++i) {
                Atom type = 0;
                int format = 0;
                unsigned long items = 0, after = 0;
                unsigned char* data = nullptr;
                if (XGetWindowProperty(d, children[i], pidAtom, 0, 1, False, XA_CARDINAL, &type, &format, &items,
                                       &after, &data) == Success &&
                    data && items == 1) {
                    // Xlib hands out 32-bit property items as longs, even where a long has 64
                    // bits.
                    const long pid = *reinterpret_cast<long*>(data);
                    XWindowAttributes attributes;
                    // A window that is not mapped yet is passed over and looked at again in the
                    // next round.
                    if (pid == _pid && XGetWindowAttributes(d, children[i], &attributes) &&
                        attributes.map_state == IsViewable)
                        _window = children[i];
                }
                if (data)
                    XFree(data);
            }
            if (children)
                XFree(children);
        }
        if (_window)
            return true;
        // A game that has ended will open no window, so the rest of the timeout is not waited out.
        if (!Running())
            return false;
        Sleep(Seconds(0.05));
    }
    return false;
}

// All zeros when there is no window or it cannot be read; Screenshot relies on this to return an
// empty frame.
GameWindow::Geometry GameWindow::ReadGeometry() const {
    XWindowAttributes a;
    if (!_window || !XGetWindowAttributes(_x->display, _window, &a))
        return {};
    return {a.x, a.y, a.width, a.height};
}

bool GameWindow::Resize(int width, int height) {
    XMoveResizeWindow(_x->display, _window, 0, 0, static_cast<unsigned>(width), static_cast<unsigned>(height));
    XSync(_x->display, False);
    // What is polled is the size the X server holds, not a sign that the game has drawn at that
    // size.
    const auto deadline = Clock::now() + Seconds(5);
    while (Clock::now() < deadline) {
        if (Width() == width && Height() == height)
            return true;
        Sleep(Seconds(0.02));
    }
    return false;
}

// Blocks until xdotool has ended, so successive calls send their events in order.
void GameWindow::Xdotool(const std::string& command) const {
    const std::string line = "DISPLAY=" + _display.Name() + " xdotool " + command + " >/dev/null 2>&1";
    (void)std::system(line.c_str());
}

// With --window the position counts from the game window's corner. The button calls carry no
// position and act where the pointer is.
void GameWindow::MoveMouse(int x, int y) {
    Xdotool("mousemove --window " + std::to_string(_window) + " " + std::to_string(x) + " " + std::to_string(y));
}

void GameWindow::MouseDown(int button) {
    Xdotool("mousedown " + std::to_string(button));
}

void GameWindow::MouseUp(int button) {
    Xdotool("mouseup " + std::to_string(button));
}

void GameWindow::Click(int x, int y, int button) {
    MoveMouse(x, y);
    // A frame between the move and the press, as a hand takes: the game sees where the pointer is first.
    Sleep(Seconds(0.05));
    MouseDown(button);
    Sleep(Seconds(0.05));
    MouseUp(button);
}

// Sends relative motions, each the difference between two rounded points on the line, so rounding
// does not add up. From 0 to 50 in 20 steps the points are 2, 5, 7 and so on, the motions 2, 3, 2,
// and the last point is exactly 50. With 0 steps it presses and releases at the start.
void GameWindow::Drag(int x0, int y0, int x1, int y1, int button, int steps) {
    MoveMouse(x0, y0);
    Sleep(Seconds(0.05));
    MouseDown(button);
    Sleep(Seconds(0.05));
    int px = x0, py = y0;
    for (int i = 1; i <= steps; ++i) {
        const int x = x0 + (x1 - x0) * i / steps;
        const int y = y0 + (y1 - y0) * i / steps;
        // The "--" keeps a negative distance from being read as an option.
        Xdotool("mousemove_relative -- " + std::to_string(x - px) + " " + std::to_string(y - py));
        px = x;
        py = y;
        Sleep(Seconds(1.0 / 60.0));
    }
    Sleep(Seconds(0.05));
    MouseUp(button);
}

void GameWindow::KeyDown(const std::string& key) {
    Xdotool("keydown " + key);
}

void GameWindow::KeyUp(const std::string& key) {
    Xdotool("keyup " + key);
}

void GameWindow::Tap(const std::string& key) {
    KeyDown(key);
    // The key stays down for about three frames at 60 a second.
    Sleep(Seconds(0.05));
    KeyUp(key);
}

// Stops the game, lets `act` queue its events, puts a ping behind them, resumes the game and waits
// for the answer. While `act` runs the game stands still, so waiting for new log output there
// would only time out.
bool GameWindow::WithinOneFrame(const std::function<void()>& act, Seconds timeout) {
    Display* d = _x->display;
    const Atom protocols = XInternAtom(d, "WM_PROTOCOLS", False);
    const Atom ping = XInternAtom(d, "_NET_WM_PING", False);
    // The game answers a ping by sending it on to the root window.
    XSelectInput(d, DefaultRootWindow(d), SubstructureNotifyMask);
    if (!Running())
        return false;
    ::kill(_pid, SIGSTOP);
    // SIGSTOP takes effect asynchronously, so this blocks until the game has really stopped. If it
    // ended instead, this call has reaped it, and the status must be stored here because no later
    // waitpid can fetch it.
    int status = 0;
    if (::waitpid(_pid, &status, WUNTRACED) == _pid && !WIFSTOPPED(status)) {
        _exitStatus = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
        return false;
    }
    act();
    XEvent event{};
    event.xclient.type = ClientMessage;
    event.xclient.window = _window;
    event.xclient.message_type = protocols;
    event.xclient.format = 32;
    event.xclient.data.l[0] = static_cast<long>(ping);
    // A running number in the field meant for a time. The answer brings it back, so a late reply
    // to an earlier ping that timed out is not taken for this one.
    event.xclient.data.l[1] = ++_pings;
    event.xclient.data.l[2] = static_cast<long>(_window);
    XSendEvent(d, _window, False, NoEventMask, &event);
    // Every event is with the X server, and so in the game's queue, before the game reads again.
    XSync(d, False);
    ::kill(_pid, SIGCONT);
    const auto deadline = Clock::now() + timeout;
    while (Clock::now() < deadline && Running()) {
        // Selecting on the root window also brings notices about windows being created, mapped or
        // moved; these are read and dropped.
        while (XPending(d)) {
            XEvent answer;
            XNextEvent(d, &answer);
            if (answer.type == ClientMessage && answer.xclient.message_type == protocols &&
                answer.xclient.data.l[0] == static_cast<long>(ping) && answer.xclient.data.l[1] == _pings) {
                // The ping came last, so everything before it has been read in that pump; let the pump end
                // before anything else is sent, so it is not read in the same frame.
                Sleep(Seconds(0.1));
                return true;
            }
        }
        Sleep(Seconds(0.01));
    }
    return false;
}

// Only sends the request; the game acts on it in its own time, so use WaitForExit to see it end.
void GameWindow::Close() {
    Display* d = _x->display;
    XEvent event{};
    event.xclient.type = ClientMessage;
    event.xclient.window = _window;
    event.xclient.message_type = XInternAtom(d, "WM_PROTOCOLS", False);
    event.xclient.format = 32;
    event.xclient.data.l[0] = static_cast<long>(XInternAtom(d, "WM_DELETE_WINDOW", False));
    event.xclient.data.l[1] = CurrentTime;
    XSendEvent(d, _window, False, NoEventMask, &event);
    XSync(d, False);
}

window_test::Framebuffer GameWindow::Screenshot() const {
    window_test::Framebuffer shot;
    const int w = Width(), h = Height();
    if (w <= 0 || h <= 0)
        return shot;
    // The window may have changed since its size was read. The request then fails and gives null,
    // and the error handler set in Launch keeps the test process alive.
    XImage* image = XGetImage(_x->display, _window, 0, 0, static_cast<unsigned>(w), static_cast<unsigned>(h),
                              AllPlanes, ZPixmap);
    if (!image)
        return shot;
    const int rs = MaskShift(image->red_mask), gs = MaskShift(image->green_mask), bs = MaskShift(image->blue_mask);
    shot.width = w;
    shot.height = h;
    shot.rgba.resize(static_cast<size_t>(w) * static_cast<size_t>(h) * 4);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const unsigned long p = XGetPixel(image, x, y);
            // Rows are stored top first, as X counts them, but Framebuffer::At counts from the
            // bottom: window row y is At(x, height - 1 - y).
            uint8_t* out = &shot.rgba[(static_cast<size_t>(y) * static_cast<size_t>(w) + static_cast<size_t>(x)) * 4];
            // With a red mask of 0xff0000, pixel 0x336699 gives 0x33, which is 51.
            out[0] = static_cast<uint8_t>((p & image->red_mask) >> rs);
            out[1] = static_cast<uint8_t>((p & image->green_mask) >> gs);
            out[2] = static_cast<uint8_t>((p & image->blue_mask) >> bs);
            out[3] = 255;
        }
    // Frees the pixel data together with the image.
    XDestroyImage(image);
    return shot;
}

// Returns none, and writes nothing, when the variable is unset or empty or the shot is empty.
std::optional<std::string> GameWindow::KeepScreenshot(const window_test::Framebuffer& shot,
                                                      const std::string& name) const {
    const char* dir = std::getenv("TW_SCREENSHOT_DIR");
    if (!dir || !*dir || shot.width == 0)
        return std::nullopt;
    std::filesystem::create_directories(dir);
    const std::string path = (std::filesystem::path(dir) / (name + ".png")).string();
    if (!engine::WritePng(path, shot.width, shot.height, shot.rgba))
        return std::nullopt;
    return path;
}

// Reads the whole file afresh on each call; a file that cannot be opened gives an empty string.
std::string GameWindow::Log() const {
    std::ifstream in(_logFile);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// Searches before checking the time, so a zero timeout still looks once. Passing the Log() size
// taken before an action as `from` leaves out earlier matches.
bool GameWindow::WaitForLog(const std::string& text, Seconds timeout, size_t from) const {
    const auto deadline = Clock::now() + timeout;
    while (true) {
        const std::string log = Log();
        if (log.size() > from && log.find(text, from) != std::string::npos)
            return true;
        if (Clock::now() >= deadline)
            return false;
        Sleep(Seconds(0.05));
    }
}

bool GameWindow::Running() {
    if (!_pid || _exitStatus)
        return false;
    int status = 0;
    if (::waitpid(_pid, &status, WNOHANG) == _pid) {
        // An end by signal is stored as -1, which WaitForExit turns into none.
        _exitStatus = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
        return false;
    }
    return true;
}

std::optional<int> GameWindow::WaitForExit(Seconds timeout) {
    const auto deadline = Clock::now() + timeout;
    while (Running() && Clock::now() < deadline)
        Sleep(Seconds(0.02));
    // Asking again catches a game that ended during the last sleep; if it still runs, the time is
    // up.
    if (Running() || !_exitStatus || *_exitStatus < 0)
        return std::nullopt;
    return _exitStatus;
}

std::optional<window_test::Framebuffer>
GameWindow::WaitForScreen(const std::function<bool(const window_test::Framebuffer&)>& check, Seconds timeout,
                          Seconds every) const {
    const auto deadline = Clock::now() + timeout;
    // The time is checked before each shot, so a zero timeout takes none.
    while (Clock::now() < deadline) {
        window_test::Framebuffer shot = Screenshot();
        if (shot.width > 0 && check(shot))
            return shot;
        Sleep(every);
    }
    return std::nullopt;
}

void GameWindow::Sleep(Seconds seconds) {
    std::this_thread::sleep_for(seconds);
}

} // namespace x_input
