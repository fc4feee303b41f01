#pragma once

#include "app/CommandLine.h"

namespace app {

// Runs the executable's main loop with the parsed options; returns the process exit status.
// Windowed: an SDL window with the GL renderer, the machine's clock, paced to the Application's target frame
// rate, until the window closes. Headless: no window, the null renderer, a stepped clock at 1/60 s, as fast as possible.
// --screenshot writes frame N of --frames N; headless it draws through a hidden window's GL context, on
// SDL's offscreen (EGL) driver, so it needs no display, only Mesa's software GL.
[[nodiscard]] int RunGame(const CommandLine& options);

// Stops the loop at the end of the current frame (signal handlers call it).
void RequestQuit();

} // namespace app
