#include "app/CommandLine.h"

#include <cstdio>
#include <string>
#include <vector>

int main(int argc, char** argv) {
    std::vector<std::string> args(argv + 1, argv + argc);
    app::CommandLineResult parsed = app::ParseCommandLine(args);
    if (!parsed.options) {
        std::fprintf(stderr, "tumblewick: %s\n", parsed.error.c_str());
        return 2;
    }
    if (parsed.options->help) {
        std::fputs(app::CommandLineHelp().c_str(), stdout);
        return 0;
    }
    std::fputs("tumblewick: no scene yet; the engine loop is not built\n", stdout);
    return 0;
}
