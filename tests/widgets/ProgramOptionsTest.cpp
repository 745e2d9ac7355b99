// SPDX-License-Identifier: GPL-3.0-or-later
#include "program/ProgramOptions.h"

#include <gtest/gtest.h>

namespace ondrix {
namespace {

// Feeds argument lists to ParseProgramOptions and checks the error text and the options that come
// back. An empty error means the line was accepted, and an option that was not given stays empty.
TEST(ProgramOptions, TheScreenshotLineWithEveryOption) {
    const ParsedOptions p = ParseProgramOptions(
        {"--screenshot", "a.png", "--synth", "SW60", "--page", "7", "--zoom", "1.5"});
    ASSERT_EQ(p.error, "");
    EXPECT_EQ(p.options.screenshot, "a.png");
    EXPECT_EQ(p.options.synth, (SynthChoice{1, MODEL_SW60}));
    EXPECT_EQ(p.options.page, 7);
    EXPECT_EQ(p.options.zoom, 150);
    EXPECT_FALSE(p.options.configPath);
}

TEST(ProgramOptions, ZoomsByFactorOrPercent) {
    // Both spellings end as a percentage: "1.5" becomes 150 and "150" stays 150.
    const std::pair<const char*, int> rows[] = {{"1", 100},   {"1.5", 150}, {"2", 200},
                                                {"100", 100}, {"150", 150}, {"200", 200}};
    for (const auto& [text, zoom] : rows)
        EXPECT_EQ(ParseProgramOptions({"--zoom", text}).options.zoom, zoom) << text;
}

TEST(ProgramOptions, BadLinesAreRefusedWithAReason) {
    // Page 7 is accepted above, so 8 is the first one refused. A zoom of 3 is refused as well, a
    // synth name in small letters does not match, an option at the end of the line lacks its
    // value, and only one file may be named.
    const std::vector<std::vector<std::string>> bad = {
        {"--page", "8"}, {"--page", "-1"}, {"--zoom", "3"}, {"--synth", "mu80"},
        {"--config"},    {"--screenshot"}, {"--unknown"},   {"a.xgs", "b.xgs"}};
    for (const auto& args : bad) EXPECT_NE(ParseProgramOptions(args).error, "") << args[0];
}

TEST(ProgramOptions, AFileToOpenAndTheLinesAnsweredWithoutAWindow) {
    const ParsedOptions p = ParseProgramOptions({"--config", "C.INI", "song.mid", "--no-midi"});
    ASSERT_EQ(p.error, "");
    EXPECT_EQ(p.options.file, "song.mid");
    EXPECT_TRUE(p.options.noMidi);
    EXPECT_TRUE(ParseProgramOptions({"--version"}).options.version);
    // The flag is found behind a file name too, not only as the first argument.
    EXPECT_TRUE(AsksHelpOrVersion({"a.xgs", "--version"}));
    EXPECT_TRUE(AsksHelpOrVersion({"-h"}));
    EXPECT_FALSE(AsksHelpOrVersion({"a.xgs", "--no-midi"}));
}

TEST(ProgramOptions, NoArgumentsStartTheEditorAsStored) {
    const ParsedOptions p = ParseProgramOptions({});
    EXPECT_EQ(p.error, "");
    EXPECT_FALSE(p.options.screenshot || p.options.synth || p.options.zoom || p.options.configPath);
    EXPECT_EQ(ParseProgramOptions({"--config", "/x/ONDRIX.INI"}).options.configPath,
              "/x/ONDRIX.INI");
}

} // namespace
} // namespace ondrix
