// The one log: lines reach the sink with their level, the level filter drops what is below it,
// and an empty sink goes back to standard error.
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "engine/core/Log.h"

namespace {

// Puts a recording sink in place of the log's output, so the tests can compare each line and its
// level. Sink and level are global and outlast a test, so TearDown restores both; the sink also
// captures this fixture and must not stay behind once it is gone.
class LogTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine::SetLogSink([this](engine::LogLevel level, std::string_view line) {
            // Copied into a string, as the view need not stay valid after the call.
            lines.emplace_back(level, std::string(line));
        });
    }
    void TearDown() override {
        engine::SetLogSink(nullptr);
        engine::SetLogLevel(engine::LogLevel::Info);
    }

    std::vector<std::pair<engine::LogLevel, std::string>> lines;
};

}  // namespace

TEST_F(LogTest, LinesReachTheSinkFormattedWithTheirLevel) {
    engine::LogInfo("seed {}", 42u);
    engine::LogWarning("missing asset: {}", "Prefabs/x");
    // Padded to four hex digits, so 0x502 comes out as 0x0502.
    engine::LogError("GL error 0x{:04x}", 0x502);
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_EQ(lines[0], std::make_pair(engine::LogLevel::Info, std::string("seed 42")));
    EXPECT_EQ(lines[1],
              std::make_pair(engine::LogLevel::Warning, std::string("missing asset: Prefabs/x")));
    EXPECT_EQ(lines[2], std::make_pair(engine::LogLevel::Error, std::string("GL error 0x0502")));
}

TEST_F(LogTest, TheLevelFilterDropsWhatLiesBelowIt) {
    // The threshold itself passes: at Warning, warnings are kept and only Info is dropped.
    engine::SetLogLevel(engine::LogLevel::Warning);
    engine::LogInfo("dropped");
    engine::LogWarning("kept");
    engine::LogError("kept too");
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0].second, "kept");
    EXPECT_EQ(lines[1].second, "kept too");
}

TEST_F(LogTest, WithoutASinkLinesGoToStandardError) {
    // Replaces the sink from SetUp, so lines must stay empty below.
    engine::SetLogSink(nullptr);
    ::testing::internal::CaptureStderr();
    engine::LogError("storage: \"{}\": {}", "/x", "locked");
    EXPECT_EQ(::testing::internal::GetCapturedStderr(), "storage: \"/x\": locked\n");
    EXPECT_TRUE(lines.empty());
}
