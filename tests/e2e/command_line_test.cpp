// The command line through the real executable: every value that cannot be used stops the game
// before its first frame with a message that names the flag, and exit code 2.

#include <gtest/gtest.h>

#include <fstream>

#include "DeepwakeRun.h"

namespace e2e {
namespace {

// Each row of a table pairs arguments with text that the refusal must contain, and one loop
// launches the game once per row, checking exit code and output. The rows reach both values that
// parse badly or fall out of range and paths that exist but hold the wrong thing, for which the
// test first lays out a folder and a script on disk. A second test runs values at the edge of
// their ranges and expects a normal exit, so that a check made too strict fails as well.
struct BadLine {
    std::vector<std::string> args;
    const char* message;
};

TEST(CommandLine, ValuesThatCannotBeUsedStopTheGameWithExitTwo) {
    DeepwakeRun run;
    // Made beside the data folder, not in it, so the game's own data stays untouched.
    const std::filesystem::path noList = run.dataDir().parent_path() / "content-without-list";
    // The scenes folder exists but stays empty: the content folder itself is found, and the
    // refusal has to come from the absent list.json.
    std::filesystem::create_directories(noList / "scenes");
    const std::filesystem::path misspelt = run.dataDir().parent_path() / "misspelt.json";
    // Well-formed JSON with two letters swapped in the key, so only the key check can refuse it.
    // The temporary stream closes at the end of this statement, which puts the text on disk before
    // any launch reads it.
    std::ofstream(misspelt) << R"({"evnets": [{"frame": 1, "click": "PlayButton"}]})";

    // Messages are matched as substrings. The first row stops at "positions 0 to" so that adding a
    // scene does not break it, and rows that repeat a flag give just the start of the message.
    const BadLine lines[] = {
        // std::stoi used to throw here and abort the game.
        {{"--frames", "1", "--scene", "99999999999"},
         "deepwake: --scene: no scene at position \"99999999999\" (positions 0 to"},
        {{"--frames", "1", "--scene", "nowhere"},
         "deepwake: --scene: no scene \"nowhere\" in the scene list"},
        {{"--frames", "1", "--frame-dt", "nan"},
         "deepwake: --frame-dt: expected seconds above 0 and at most 1, got \"nan\""},
        {{"--frames", "1", "--frame-dt", "inf"}, "--frame-dt: expected seconds"},
        {{"--frames", "1", "--frame-dt", "0"}, "--frame-dt: expected seconds"},
        {{"--frames", "1", "--frame-dt", "-0.5"}, "--frame-dt: expected seconds"},
        {{"--frames", "1", "--frame-dt", "1.5"}, "--frame-dt: expected seconds"},
        {{"--frames", "99999999999999999999"},
         "deepwake: --frames: expected a whole number from 0 to 1000000000, got "
         "\"99999999999999999999\""},
        {{"--frames", "-1"}, "--frames: expected a whole number"},
        {{"--frames", "1", "--seed", "-5"},
         "deepwake: --seed: expected a whole number from 0 to 18446744073709551615, got \"-5\""},
        {{"--frames", "1", "--window-size", "640"},
         "deepwake: --window-size: expected WIDTHxHEIGHT (640x360), got \"640\""},
        {{"--frames", "1", "--window-size", "640x20"},
         "deepwake: --window-size: expected a whole number from 160 to 7680, got \"20\""},
        {{"--frames", "1", "--window-size", "x360"}, "--window-size: expected a whole number"},
        {{"--frames", "1", "--content-dir", "/nonexistent/content"},
         "deepwake: no content folder /nonexistent/content"},
        {{"--frames", "1", "--content-dir", noList.string()},
         "has no scene list (scenes/list.json)"},
        // Read whole, /dev/zero grew the game by gigabytes a second.
        {{"--frames", "1", "--input", "/dev/zero"},
         "deepwake: input script /dev/zero is a device, not a regular file"},
        {{"--frames", "1", "--input", misspelt.string()},
         "input script: unknown key \"evnets\" in the script (did you mean \"events\"?)"},
    };
    for (const BadLine& line : lines) {
        std::string shown;
        for (const std::string& a : line.args) shown += a + " ";
        // Puts the arguments into any failure below, since all rows share the same two checks.
        SCOPED_TRACE(shown);
        Launch ran = run.launch(line.args);
        EXPECT_EQ(ran.exitCode, 2);
        EXPECT_NE(ran.output.find(line.message), std::string::npos) << ran.output;
    }
}

TEST(CommandLine, TheLimitsThemselvesAreAccepted) {
    DeepwakeRun run;
    // 18446744073709551615 is the largest 64-bit seed, 1 the longest frame step, and 7680x160
    // joins the greatest width to the least height. Two frames end the run by themselves.
    Launch ran = run.launch({"--frames", "2", "--frame-dt", "1", "--seed", "18446744073709551615",
                             "--scene", "0", "--window-size", "7680x160"});
    EXPECT_EQ(ran.exitCode, 0) << ran.output;
}

}  // namespace
}  // namespace e2e
