/*
 * Checks the command-line parser: good options land in their fields, bad ones yield no options and
 * an error naming the culprit, and the help text mentions the options.
 */
#include "app/CommandLine.h"

#include <gtest/gtest.h>

namespace {

// The list holds the arguments alone, without a program name in front.
app::CommandLineResult Parse(std::vector<std::string> args) { return app::ParseCommandLine(args); }

TEST(CommandLine, ParsesEveryOption) {
    auto r = Parse({"--headless", "--frames", "120", "--data-dir", "/tmp/x", "--seed", "7", "--scene", "Hub",
                    "--screenshot", "a.png", "--input-script", "s.json"});
    ASSERT_TRUE(r.options) << r.error;
    EXPECT_TRUE(r.options->headless);
    EXPECT_EQ(r.options->frames, 120);
    EXPECT_EQ(r.options->dataDir, "/tmp/x");
    EXPECT_EQ(r.options->seed, 7u);
    EXPECT_EQ(r.options->scene, "Hub");
    EXPECT_EQ(r.options->screenshot, "a.png");
    EXPECT_EQ(r.options->inputScript, "s.json");
}

TEST(CommandLine, RejectsBadInputWithTheOptionNamed) {
    struct Case {
        std::vector<std::string> args;
        std::string mentions;
    };
    // A seed of digits only is still refused when it is too large. The two screenshot cases expect
    // "--frames" in the error, because a screenshot needs a frame count above zero.
    const Case cases[] = {
        {{"--frames"}, "--frames"},         {{"--frames", "-3"}, "--frames"}, {{"--frames", "12x"}, "--frames"},
        {{"--seed", "abc"}, "--seed"},       {{"--seed", "99999999999"}, "--seed"},
        {{"--data-dir"}, "--data-dir"},     {{"--bogus"}, "--bogus"},        {{"--scene", ""}, "--scene"},
        {{"--screenshot", "a.png"}, "--frames"}, {{"--screenshot", "a.png", "--frames", "0"}, "--frames"},
    };
    for (const Case& c : cases) {
        auto r = Parse(c.args);
        EXPECT_FALSE(r.options) << c.args[0];
        EXPECT_NE(r.error.find(c.mentions), std::string::npos) << r.error;
    }
}

TEST(CommandLine, HelpListsEveryOption) {
    std::string help = app::CommandLineHelp();
    // This list is kept by hand, so a new option is checked here only once it is added.
    for (const char* option : {"--headless", "--frames", "--data-dir", "--seed", "--scene", "--screenshot",
                               "--input-script", "--help"})
        EXPECT_NE(help.find(option), std::string::npos) << option;
}

} // namespace
