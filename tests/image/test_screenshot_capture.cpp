// The screenshot popup's picture, taken by the real program with --render after a pinch and a
// quarter turn: a PNG of the screen's size with the city and without the popup's own title,
// buttons and arrows, and the same picture again when shared.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <nlohmann/json.hpp>
#include <string>
#include <thread>

#include "../scenario/harness/HeadlessProcess.h"
#include "../unit/ScratchDir.h"
#include "harness/ImageCheck.h"

namespace {

using imagetest::Picture;

// The mean of each channel over a square of side 2r + 1 around (x, y), y from the top.
struct Mean {
    double r = 0, g = 0, b = 0;
};
Mean MeanAround(const Picture& p, int x, int y, int r) {
    Mean m;
    int n = 0;
    for (int yy = y - r; yy <= y + r; ++yy)
        for (int xx = x - r; xx <= x + r; ++xx) {
            const size_t i =
                (static_cast<size_t>(yy) * static_cast<size_t>(p.width) + static_cast<size_t>(xx)) *
                4;
            m.r += p.rgba[i];
            m.g += p.rgba[i + 1];
            m.b += p.rgba[i + 2];
            ++n;
        }
    m.r /= n;
    m.g /= n;
    m.b /= n;
    return m;
}
double Apart(const Mean& a, const Mean& b) {
    return std::abs(a.r - b.r) + std::abs(a.g - b.g) + std::abs(a.b - b.b);
}

TEST(ScreenShotCapture, ThePictureIsTheScreenWithoutThePopupsControls) {
    ScratchDir scratch;
    const std::filesystem::path data = scratch.Path() / "store";
    HeadlessProcess game({"--render", "--screen", "1080x1920", "--data-dir", data.string(),
                          "--seed", "5", "--clock", "2026-12-23T10:00:00"});
    ASSERT_TRUE(game.Started()) << HeadlessProcess::Binary();
    const auto ask = [&](const std::string& line) { return game.AskJson(line); };
    ask("prefs set-text ContinueData 2,4,8,16,32,64,128,256,512,0,0,4,0,0,2,0");
    ask("frames 1");
    ask("start 2 2");
    for (int i = 0; i < 40 && ask("state").value("gameState", "") != "waitingForInput"; ++i)
        ask("wait 0.25");
    if (!ask("state")["ad"].is_null()) ask("tap ad:close");
    // The fade-in's end brings the banner; the popup puts it away from then on.
    ask("wait 2");
    // The day's delivery truck may be waiting: its present taken, nothing covers the board.
    if (ask("state")["popups"] == nlohmann::json({"DeliveryTruck"})) {
        ask("tap popup:DeliveryTruck/truck/present");
        ask("tap popup:Reward/Image/OK");
        ask("wait 1");
    }
    ASSERT_EQ(ask("state")["popups"], nlohmann::json::array());
    ASSERT_FALSE(ask("tap Canvas/SafeArea/Bottom/ScreenShot_button").contains("error"))
        << game.Log();
    ask("frames 2");
    ask("touches 400 900 600 900");
    ask("touches 390 900 650 900");
    ask("touches");
    ask("tap popup:ScreenShot/CaptureSpace/btn_right");
    ask("wait 1");
    const std::string shown = (scratch.Path() / "shown.png").string();
    ASSERT_EQ(ask("shot " + shown), nlohmann::json({{"ok", true}}));

    ask("tap popup:ScreenShot/CaptureSpace/btn_shutter");
    ask("frames 5");
    const nlohmann::json capture = ask("state")["capture"];
    ASSERT_EQ(capture["picture"], true) << capture.dump();
    EXPECT_TRUE(ask("find popup:ScreenShot/Result")["active"]);
    ask("tap popup:ScreenShot/Result/btn_share");
    // Both pictures are written off the main thread, in real time, however fast the frames
    // go: the share's answer comes at the end of a later frame, and the program waits for its
    // writers before it ends.
    ask("frames 20");
    nlohmann::json shared = ask("state")["capture"]["shared"];
    for (int i = 0; i < 200 && shared == ""; ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
        ask("frames 1");
        shared = ask("state")["capture"]["shared"];
    }
    game.Finish();

    Picture onScreen, captured, file;
    ASSERT_TRUE(imagetest::Load(shown, onScreen));
    ASSERT_TRUE(imagetest::Load((data / "captures" / "capture.png").string(), captured));
    EXPECT_EQ(captured.width, 1080);
    EXPECT_EQ(captured.height, 1920);
    imagetest::Keep(captured, "screenshot_capture");

    // Where the shutter, the arrows, the close button and the title stood, the city shows.
    struct Place {
        const char* what;
        int x, y;  // pixels from the top-left
    };
    const Place controls[] = {{"shutter", 540, 1730},
                              {"left", 210, 1740},
                              {"right", 870, 1740},
                              {"close", 1000, 330},
                              {"title", 540, 110}};
    for (const Place& c : controls)
        EXPECT_GT(Apart(MeanAround(onScreen, c.x, c.y, 12), MeanAround(captured, c.x, c.y, 12)), 30)
            << c.what << " is in the picture";
    // Elsewhere the picture is the frame that was on screen.
    for (const int y : {500, 800, 1100, 1400})
        for (const int x : {200, 540, 880})
            EXPECT_LT(Apart(MeanAround(onScreen, x, y, 12), MeanAround(captured, x, y, 12)), 6)
                << x << "," << y;

    ASSERT_TRUE(shared.is_string());
    ASSERT_TRUE(imagetest::Load(shared.get<std::string>(), file)) << shared;
    EXPECT_EQ(file.rgba, captured.rgba) << "the shared file is the captured picture";
}

}  // namespace
