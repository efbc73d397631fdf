// The program's options, read into BootOptions or refused with a reason.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/CommandLine.h"

using Args = std::vector<std::string>;

TEST(CommandLine, ReadsEveryOptionInBothForms) {
    // A value may follow as the next argument or after an equals sign. Both rows carry the same
    // values, so one set of checks serves both. The switches --headless, --render and --resume
    // take no value.
    const Args forms[] = {
        {"--headless", "--data-dir", "/tmp/d", "--seed", "42", "--clock", "2026-12-23T10:30:00",
         "--lang", "Dutch", "--screen", "720x1280", "--settings", "over.json", "--render",
         "--safe-area", "0,60,720,1160", "--resume"},
        {"--headless", "--data-dir=/tmp/d", "--seed=42", "--clock=2026-12-23T10:30:00",
         "--lang=Dutch", "--screen=720x1280", "--settings=over.json", "--render",
         "--safe-area=0,60,720,1160", "--resume"},
    };
    for (const Args& args : forms) {
        const CommandLine::Parsed p = CommandLine::Parse(args);
        // The third argument tells the forms apart in a failure: it is /tmp/d in the first and
        // --seed=42 in the second.
        ASSERT_EQ(p.error, "") << args[2];
        EXPECT_TRUE(p.headless);
        EXPECT_FALSE(p.help);
        EXPECT_EQ(p.boot.dataDir, "/tmp/d");
        EXPECT_EQ(p.boot.seed, 42u);
        EXPECT_EQ(p.boot.clock, "2026-12-23T10:30:00");
        EXPECT_EQ(p.boot.lang, "Dutch");
        EXPECT_EQ(p.boot.screenWidth, 720);
        EXPECT_EQ(p.boot.screenHeight, 1280);
        EXPECT_EQ(p.boot.settingsFile, "over.json");
        EXPECT_TRUE(p.boot.render);
        EXPECT_TRUE(p.boot.resume);
        // Must stop the test when the area is absent, because the next line dereferences it.
        ASSERT_TRUE(p.boot.safeArea);
        EXPECT_EQ(*p.boot.safeArea, (engine::Rect{0, 60, 720, 1160}));
    }
}

TEST(CommandLine, TheSafeAreaLiesWithinTheScreenItIsGivenFor) {
    // Without --screen the driver's screen is 1080 x 1920, and a notch may take its top.
    const Args fits[] = {{"--headless", "--safe-area", "0,0,1080,1920"},
                         {"--headless", "--safe-area", "0,102,1080,1749"},
                         {"--safe-area", "30,90,1020,2160", "--screen", "1080x2340", "--headless"}};
    // The far edges are what count: 102 + 1749 = 1851 is within 1920, and 90 + 2160 = 2250 is
    // within 2340. The last row names the area before the screen, so the check has to wait until
    // all options are read.
    for (const Args& args : fits) EXPECT_EQ(CommandLine::Parse(args).error, "") << args[2];
    // The first two rows are one pixel too wide and one too tall (1 + 1920 = 1921). The third
    // would fit the default screen but not the 720 x 1280 it gives. The last has a fitting area
    // but lacks --headless.
    const Args refused[] = {{"--headless", "--safe-area", "0,0,1081,1920"},
                            {"--headless", "--safe-area", "0,1,1080,1920"},
                            {"--headless", "--screen", "720x1280", "--safe-area", "0,0,1080,1920"},
                            {"--safe-area", "0,0,1080,1920"}};  // a window's screen changes
    for (const Args& args : refused) EXPECT_NE(CommandLine::Parse(args).error, "") << args[2];
}

TEST(CommandLine, NothingGivenMeansTheDefaults) {
    const CommandLine::Parsed p = CommandLine::Parse({});
    EXPECT_EQ(p.error, "");
    EXPECT_FALSE(p.headless);
    EXPECT_EQ(p.boot.dataDir, "");
    EXPECT_FALSE(p.boot.seed);
    EXPECT_FALSE(p.boot.clock);
    EXPECT_EQ(p.boot.lang, "English");
    // A width of 0 stands for no --screen given, which is why a size such as 0x1920 is refused as
    // input.
    EXPECT_EQ(p.boot.screenWidth, 0);
    EXPECT_FALSE(p.boot.render);
    EXPECT_FALSE(p.boot.resume);
    EXPECT_FALSE(p.boot.safeArea);
    EXPECT_TRUE(CommandLine::Parse({"--help"}).help);
}

TEST(CommandLine, RefusesWhatCannotBeUsed) {
    // Numbers must be complete and in range: 12abc has a tail, and the twenty nines exceed 64
    // bits. February 30 is well formed but no real date. An area needs exactly four numbers,
    // without spaces, and a size above zero. Those rows include --headless so that its absence is
    // not the reason for the refusal. A switch given a value is refused too.
    const Args bad[] = {{"--frobnicate"},
                        {"headless"},
                        {"--seed"},
                        {"--seed", "-1"},
                        {"--seed", "12abc"},
                        {"--seed", "99999999999999999999"},
                        {"--clock", "tomorrow"},
                        {"--clock", "2026-02-30T00:00:00"},
                        {"--screen", "1080"},
                        {"--screen", "0x1920"},
                        {"--screen", "1080x"},
                        {"--screen", "99999x99999"},
                        {"--screen", "-5x10"},
                        {"--lang", ""},
                        {"--data-dir="},
                        {"--settings", ""},
                        {"--headless", "--safe-area", "0,0,100"},
                        {"--headless", "--safe-area", "0,0,100,100,5"},
                        {"--headless", "--safe-area", "0,0,100,"},
                        {"--headless", "--safe-area", "0,0,0,100"},
                        {"--headless", "--safe-area", "-1,0,100,100"},
                        {"--headless", "--safe-area", "0;0;100;100"},
                        {"--headless", "--safe-area", "0, 0, 100, 100"},
                        {"--headless=yes"},
                        {"--resume=yes"},
                        {"--data-dir"}};
    for (const Args& args : bad) {
        const CommandLine::Parsed p = CommandLine::Parse(args);
        // Some rows hold a single argument, so the second is added to the message only when there
        // is one.
        EXPECT_NE(p.error, "") << args[0] << (args.size() > 1 ? " " + args[1] : "");
    }
}
