// Pictures from the headless program: `shot` needs --render, and --render needs a display;
// either way the program says so instead of pretending.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <algorithm>
#include <filesystem>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "../unit/ScratchDir.h"
#include "harness/HeadlessProcess.h"

namespace {

// Hides the display from the programs started while it lives.
class NoDisplay {
public:
    NoDisplay() {
        for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY"}) {
            // The value is copied into a string before the variable is removed, since the pointer
            // from getenv need not stay valid after that. A variable that was not set is not saved
            // and so stays unset.
            if (const char* v = getenv(name)) saved_.push_back({name, v});
            unsetenv(name);
        }
    }
    ~NoDisplay() {
        // Puts back the saved values, so later tests see the display again.
        for (const auto& [name, value] : saved_) setenv(name.c_str(), value.c_str(), 1);
    }

private:
    std::vector<std::pair<std::string, std::string>> saved_;
};

TEST(RenderOption, ShotWithoutRenderAnswersAnErrorAndWritesNothing) {
    ScratchDir data;
    const std::string picture = (data.Path() / "frame.png").string();
    HeadlessProcess game({"--data-dir", (data.Path() / "store").string(), "--seed", "1"});
    ASSERT_TRUE(game.Started()) << HeadlessProcess::Binary();
    const std::optional<std::string> answer = game.Ask("shot " + picture);
    // An empty optional means that no answer came, which must be ruled out before it is read.
    ASSERT_TRUE(answer.has_value());
    EXPECT_NE(answer->find("\"error\""), std::string::npos) << *answer;
    // The run goes on.
    EXPECT_EQ(game.Ask("frames 1"), std::optional<std::string>("{\"frame\":1}"));
    EXPECT_EQ(game.Finish(), 0);
    // Checked after the program has ended, when it can no longer write the picture late.
    EXPECT_FALSE(std::filesystem::exists(picture));
}

TEST(RenderOption, RenderWithoutADisplaySaysSoInOneLineAndStops) {
    if (!TILERISE_HAS_WINDOW) GTEST_SKIP() << "this build has no window backend to draw with";
    ScratchDir data;
    // Must come before the process is started, because a child takes its environment at that
    // moment.
    NoDisplay hidden;
    HeadlessProcess game(
        {"--render", "--data-dir", (data.Path() / "store").string(), "--seed", "1"});
    ASSERT_TRUE(game.Started()) << HeadlessProcess::Binary();
    std::vector<std::string> answers;
    EXPECT_NE(game.Finish(&answers), 0);
    // Not one answer may be printed before the program stops.
    EXPECT_TRUE(answers.empty());
    const std::string log = game.Log();
    EXPECT_NE(log.find("--render"), std::string::npos) << log;
    EXPECT_NE(log.find("display"), std::string::npos) << log;
    // Counting line ends shows that the message is a single line with nothing after it.
    EXPECT_EQ(std::count(log.begin(), log.end(), '\n'), 1) << log;
}

}  // namespace
