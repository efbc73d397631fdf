// The device's game-services platform: what it keeps across runs, and what it refuses to take
// from its own files or from callers as a file name.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "ScratchDir.h"
#include "engine/sdk/LocalGameServices.h"

using engine::LocalGameServices;
namespace fs = std::filesystem;

namespace {

// Runs the static LocalGameServices against a scratch directory and checks what it stores and
// refuses. Requests answer through callbacks, so the tests call Flush before looking at a result.
// Reset followed by Activate on the same directory stands for a new run, which shows what reached
// the disk. Some tests plant account.json or records.json by hand and then activate. The service's
// state is shared by the whole process, so TearDown resets it.
class LocalGameServicesTest : public testing::Test {
protected:
    void SetUp() override { LocalGameServices::Activate(dir_.Path().string()); }
    void TearDown() override { LocalGameServices::Reset(); }

    // Signs in and waits for the answer.
    bool SignIn() {
        // Both start false, so a callback that never comes counts as a failed sign-in. The lambda
        // holds these locals by reference and has to run before the return, hence the Flush.
        bool answered = false, ok = false;
        LocalGameServices::Authenticate([&](bool result) {
            answered = true;
            ok = result;
        });
        LocalGameServices::Flush();
        return answered && ok;
    }

    void Write(const fs::path& path, const std::string& text) {
        fs::create_directories(path.parent_path());
        // The temporary stream closes at the end of this statement, so the file is complete before
        // Activate is called. Binary mode keeps the bytes as given.
        std::ofstream(path, std::ios::binary) << text;
    }

    // Each test has its own, as gtest builds a new fixture object per test. It is destroyed after
    // TearDown, so Reset can still write into it.
    ScratchDir dir_;
};

}  // namespace

TEST_F(LocalGameServicesTest, SavedGameNamesAreFileNamesOfOurOwn) {
    // The limit lies at 96 characters. The last name is given its length of 3, since a plain
    // literal would end at the NUL and read as the valid "a".
    const struct {
        std::string name;
        bool valid;
    } cases[] = {
        {"local-0123abcd_DATA", true},
        {"A_b-9", true},
        {"", false},
        {"../escape_DATA", false},
        {"a/b", false},
        {"a\\b", false},
        {".", false},
        {"name with space", false},
        {std::string(96, 'x'), true},
        {std::string(97, 'x'), false},
        {std::string("a\0b", 3), false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(LocalGameServices::IsValidSavedGameName(c.name), c.valid) << c.name;
}

TEST_F(LocalGameServicesTest, TheAccountAndTheRecordsOutliveTheRun) {
    ASSERT_TRUE(SignIn());
    const std::string id = LocalGameServices::UserId();
    EXPECT_TRUE(LocalGameServices::IsValidSavedGameName(id));
    LocalGameServices::ReportProgress("ach", 100);
    // A high score followed by a lower one tells the two fields apart: best stays 40 while
    // lastScore becomes 12.
    LocalGameServices::ReportScore("board", 40);
    LocalGameServices::ReportScore("board", 12);
    LocalGameServices::Reset();  // the run ends: what changed is written

    LocalGameServices::Activate(dir_.Path().string());
    EXPECT_FALSE(LocalGameServices::IsAuthenticated()) << "signed in only when asked";
    ASSERT_TRUE(SignIn());
    EXPECT_EQ(LocalGameServices::UserId(), id);
    EXPECT_TRUE(LocalGameServices::IsUnlocked("ach"));
    EXPECT_EQ(LocalGameServices::Leaderboards().at("board").best, 40);
    EXPECT_EQ(LocalGameServices::Leaderboards().at("board").lastScore, 12);
}

TEST_F(LocalGameServicesTest, DamagedFilesMakeANewAccountAndKeepNothingForeign) {
    const struct {
        const char* name;
        std::string account;
    } cases[] = {
        {"not json", "{{{"},
        {"a path for an id", R"({"userId": "../../etc/passwd"})"},
        {"an id of the wrong kind", R"({"userId": 7})"},
        {"an empty id", R"({"userId": ""})"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Ends the run before planting files, so that nothing it writes on the way out can replace
        // them.
        LocalGameServices::Reset();
        Write(dir_.Path() / "account.json", c.account);
        Write(dir_.Path() / "records.json",
              R"({"achievements": [1, 2], "leaderboards": {"b": 5}, "x": {"y": {"best": "9"}}})");
        LocalGameServices::Activate(dir_.Path().string());
        ASSERT_TRUE(SignIn());
        // The id becomes part of a saved game's file name, so an id from the file has to pass the
        // same check.
        EXPECT_TRUE(LocalGameServices::IsValidSavedGameName(LocalGameServices::UserId()));
        EXPECT_TRUE(LocalGameServices::Achievements().empty());
        EXPECT_TRUE(LocalGameServices::Leaderboards().empty());
    }
}

// Here the entries are objects and are kept, unlike the bare 5 in the test above; only their
// fields are mended. Text or a negative count reads as 0, while numbers too large are held at the
// limit: 1e300 at 100, 1e20 at the greatest 32-bit int.
TEST_F(LocalGameServicesTest, RecordsOfTheWrongKindReadAsNothing) {
    Write(dir_.Path() / "records.json",
          R"({"achievements": {"a": {"progress": "100"}, "b": {"progress": 1e300}},
              "leaderboards": {"c": {"best": "9", "reports": -4}, "d": {"best": 1e20}}})");
    LocalGameServices::Activate(dir_.Path().string());
    LocalGameServices::Flush();
    EXPECT_FALSE(LocalGameServices::IsUnlocked("a"));
    EXPECT_TRUE(LocalGameServices::IsUnlocked("b")) << "held at 100";
    EXPECT_EQ(LocalGameServices::Leaderboards().at("c").best, 0);
    EXPECT_EQ(LocalGameServices::Leaderboards().at("c").reports, 0);
    EXPECT_EQ(LocalGameServices::Leaderboards().at("d").best, 2147483647);
    // And what is written back is a record again.
    LocalGameServices::ReportScore("e\xff", 3);
    LocalGameServices::Reset();
    LocalGameServices::Activate(dir_.Path().string());
    LocalGameServices::Flush();
    EXPECT_EQ(LocalGameServices::Leaderboards().size(), 3u);
}

TEST_F(LocalGameServicesTest, ASavedGameHoldsTheBytesLastCommitted) {
    bool opened = false;
    LocalGameServices::SavedGame game;
    auto open = [&](const std::string& name) {
        // Cleared first, so success left from an earlier call cannot pass for this one.
        opened = false;
        LocalGameServices::OpenWithAutomaticConflictResolution(
            name, LocalGameServices::DataSource::ReadCacheOrNetwork,
            LocalGameServices::ConflictResolution::UseLongestPlaytime,
            [&](bool ok, const LocalGameServices::SavedGame& g) {
                opened = ok;
                game = g;
            });
        LocalGameServices::Flush();
    };
    auto read = [&] {
        // Starts with a byte in it, so an untouched vector cannot pass for an empty save.
        std::vector<uint8_t> bytes{9};
        bool ok = false;
        LocalGameServices::ReadBinaryData(game, [&](bool success, std::vector<uint8_t> data) {
            ok = success;
            bytes = std::move(data);
        });
        LocalGameServices::Flush();
        EXPECT_TRUE(ok);
        return std::string(bytes.begin(), bytes.end());
    };

    // The name is valid, so only being signed out can refuse it; the next refusal comes after
    // signing in, so there only the name can be at fault.
    open("someone_DATA");
    EXPECT_FALSE(opened) << "signed out";
    ASSERT_TRUE(SignIn());
    open("../outside");
    EXPECT_FALSE(opened);
    open(LocalGameServices::UserId() + "_DATA");
    ASSERT_TRUE(opened);
    EXPECT_EQ(read(), "") << "never committed";
    // Both commits use the handle from the one open, and the second must replace the first
    // entirely.
    for (const std::string text : {"first", "second, longer"}) {
        bool committed = false;
        LocalGameServices::CommitUpdate(
            game, std::vector<uint8_t>(text.begin(), text.end()),
            [&](bool ok, const LocalGameServices::SavedGame&) { committed = ok; });
        LocalGameServices::Flush();
        EXPECT_TRUE(committed);
        EXPECT_EQ(read(), text);
    }
    const fs::path file = dir_.Path() / "saves" / (LocalGameServices::UserId() + "_DATA");
    EXPECT_TRUE(fs::exists(file));
    EXPECT_FALSE(fs::exists(file.string() + ".new")) << "replaced whole";
}
