/*
 * Turns the command line into options and hands them to the game, whose result becomes the exit
 * status; bad arguments exit with 2 and a message on stderr, while help prints and exits with 0.
 */
#include "app/CommandLine.h"
#include "app/Game.h"

#include <csignal>
#include <cstdio>
#include <string>
#include <vector>

namespace {

void OnSignal(int) {
    app::RequestQuit();
}

} // namespace

int main(int argc, char** argv) {
    std::vector<std::string> args(argv + 1, argv + argc);
    app::CommandLineResult parsed = app::ParseCommandLine(args);
    if (!parsed.options) {
        std::fprintf(stderr, "tumblewick: %s\n", parsed.error.c_str());
        return 2;
    }
    const app::CommandLine& options = *parsed.options;
    if (options.help) {
        std::fputs(app::CommandLineHelp().c_str(), stdout);
        return 0;
    }
    std::signal(SIGINT, OnSignal);
    std::signal(SIGTERM, OnSignal);
    return app::RunGame(options);
}
