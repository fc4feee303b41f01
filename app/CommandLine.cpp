/*
 * Turns the argument list into a CommandLine in one pass from left to right, taking an option's
 * value from the argument after it. The first bad option ends the pass with a message and no
 * options. A repeated option keeps its last value, and the one check that spans options waits
 * until the pass is over, so their order does not matter.
 */
#include "app/CommandLine.h"

#include <charconv>
#include <limits>

namespace app {
namespace {

// True only when the whole text is a number that fits T: "12x" stops short of the end and fails,
// as do empty text and a leading space or plus sign.
template <typename T>
bool ParseInteger(const std::string& text, T& out) {
    const char* begin = text.data();
    const char* end = begin + text.size();
    auto [ptr, ec] = std::from_chars(begin, end, out);
    return ec == std::errc() && ptr == end;
}

} // namespace

CommandLineResult ParseCommandLine(const std::vector<std::string>& args) {
    CommandLine options;
    auto fail = [](std::string message) { return CommandLineResult{std::nullopt, std::move(message)}; };

    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& arg = args[i];
        // Moves i onto the value so the loop does not read it again as an option. The value is
        // taken whatever it looks like: `--scene --headless` asks for a scene called "--headless".
        auto value = [&](std::string& out) {
            if (i + 1 >= args.size())
                return false;
            out = args[++i];
            return true;
        };
        std::string text;
        if (arg == "--help" || arg == "-h") {
            options.help = true;
        } else if (arg == "--headless") {
            options.headless = true;
        } else if (arg == "--frames") {
            int64_t frames = 0;
            if (!value(text))
                return fail("--frames needs a number of frames");
            // A signed type parses "-5" without error, so the sign needs its own test.
            if (!ParseInteger(text, frames) || frames < 0)
                return fail("--frames: '" + text + "' is not a whole number of frames (0 or more)");
            options.frames = frames;
        } else if (arg == "--seed") {
            uint32_t seed = 0;
            if (!value(text))
                return fail("--seed needs a number");
            // The unsigned 32-bit type sets the range: "-1" and "4294967296" both fail to parse.
            if (!ParseInteger(text, seed))
                return fail("--seed: '" + text + "' is not a number from 0 to 4294967295");
            options.seed = seed;
        } else if (arg == "--data-dir") {
            // An empty argument is refused just like a missing one.
            if (!value(text) || text.empty())
                return fail("--data-dir needs a directory");
            options.dataDir = text;
        } else if (arg == "--scene") {
            if (!value(text) || text.empty())
                return fail("--scene needs a scene name");
            options.scene = text;
        } else if (arg == "--screenshot") {
            if (!value(text) || text.empty())
                return fail("--screenshot needs a file name");
            options.screenshot = text;
        } else if (arg == "--input-script") {
            if (!value(text) || text.empty())
                return fail("--input-script needs a file name");
            options.inputScript = text;
        } else {
            return fail("unknown option '" + arg + "' (see --help)");
        }
    }
    // The screenshot is of the frame after the last one run, so there must be a last one.
    if (options.screenshot && !options.help && (!options.frames || *options.frames < 1))
        return fail("--screenshot needs --frames N (1 or more): the picture is of frame N");
    // Reached with --help too, so a bad option beside --help is still an error.
    return CommandLineResult{options, {}};
}

std::string CommandLineHelp() {
    return "usage: tumblewick [options]\n"
           "  --headless           no window or audio device; stepped clock at 60 frames per second of game time\n"
           "  --frames N           run N frames, then exit with status 0\n"
           "  --data-dir DIR       where the save file and preferences live (default: the per-user data dir)\n"
           "  --seed N             seed of the shared random generator\n"
           "  --scene NAME         scene to load from assets/scenes (default: Hub)\n"
           "  --screenshot FILE    write a PNG of frame N (needs --frames N; headless too, offscreen)\n"
           "  --input-script FILE  timed key, pointer and UI-click events to play\n"
           "  --help               this text\n";
}

} // namespace app
