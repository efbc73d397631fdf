// The cloud-save record: its JSON member order and how it mirrors the stored keys.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "engine/core/World.h"
#include "engine/storage/PlayerPrefs.h"
#include "saves/SocialManager.h"

using engine::PlayerPrefs;

namespace {

// Each test gets an empty in-memory store and a new world, so no saved keys or SocialManager data
// carry over. TearDown resets the world while the store is still open.
class GameDataTest : public testing::Test {
protected:
    void SetUp() override {
        engine::World::Reset();
        PlayerPrefs::OpenMemory("test-secret");
    }
    void TearDown() override {
        engine::World::Reset();
        PlayerPrefs::Close();
    }
};

TEST_F(GameDataTest, FreshRecordHasMembersInDeclaredOrder) {
    // These are the member names of the saved JSON, so spellings such as "misstion1Time" have to
    // stay exactly as they are.
    const std::vector<std::string> expected = {
        "boost_1",           "boost_2",         "boost_3",       "boost_4",
        "bestScore1",        "bestScore2",      "bestScore3",    "bestScore4",
        "bestScore5",        "bestScore6",      "bestScore7",    "galleryUnlockData",
        "galleryRewardData", "stageClearData",  "attendTime",    "accessTime",
        "mission1stage",     "mission2stage",   "mission3stage", "mission1Success",
        "mission2Success",   "mission3Success", "misstion1Time", "misstion2Time",
        "misstion3Time",     "missionUnlock"};
    // ordered_json keeps members as they come in the text. The plain json type sorts them by name,
    // which would hide a change of order.
    auto j = nlohmann::ordered_json::parse(GameData{}.ToJson());
    std::vector<std::string> names;
    for (auto& [k, v] : j.items()) names.push_back(k);
    EXPECT_EQ(names, expected);
    EXPECT_EQ(j["accessTime"], "");
    EXPECT_EQ(j["boost_1"], 0);
}

TEST_F(GameDataTest, MissingBestScoresReadAsZero) {
    PlayerPrefs::SetInt("BEST_SCORE_STAGE1", 900);
    PlayerPrefs::SetInt("Boost_2", 7);
    SocialManager* sm = SocialManager::Instance();
    // Despite the direction its name suggests, this copies the stored keys into the record, which
    // GameDataToString then writes out. LoadLocalData goes the other way, from the record to the
    // keys.
    sm->SaveLocalData();
    auto j = nlohmann::json::parse(sm->GameDataToString());
    EXPECT_EQ(j["bestScore1"], 900);
    EXPECT_EQ(j["bestScore2"], 0);
    EXPECT_EQ(j["bestScore7"], 0);
    EXPECT_EQ(j["boost_2"], 7);
    EXPECT_EQ(j["stageClearData"], "");
}

TEST_F(GameDataTest, ReadBackRecordOverwritesTheKeysButNotAccessTime) {
    SocialManager* sm = SocialManager::Instance();
    GameData cloud;
    cloud.boost_4 = 3;
    cloud.bestScore5 = 4096;
    cloud.stageClearData = "1,0,0";
    cloud.misstion2Time = "00:00:00";
    // Given a value on purpose: were it empty, a missing key at the end might only mean that there
    // was nothing to store.
    cloud.accessTime = "never stored";
    ASSERT_TRUE(sm->gameData.FromJson(cloud.ToJson()));
    sm->LoadLocalData();
    EXPECT_EQ(PlayerPrefs::GetInt("Boost_4"), 3);
    EXPECT_EQ(PlayerPrefs::GetInt("BEST_SCORE_STAGE5"), 4096);
    EXPECT_EQ(PlayerPrefs::GetString("STAGE_CLEAR_DATA"), "1,0,0");
    EXPECT_EQ(PlayerPrefs::GetString("misstion2Time"), "00:00:00");
    EXPECT_FALSE(PlayerPrefs::HasKey("accessTime"));
}

TEST_F(GameDataTest, MalformedRecordKeepsWhatCannotBeRead) {
    GameData d;
    d.boost_1 = 5;
    EXPECT_FALSE(d.FromJson("not json"));
    // True means that the text could be parsed, not that each member was taken. The text "seven"
    // doesn't fit an integer, so boost_1 keeps its 5, while boost_2 after it is still read.
    EXPECT_TRUE(d.FromJson(R"({"boost_1": "seven", "boost_2": 2})"));
    EXPECT_EQ(d.boost_1, 5);
    EXPECT_EQ(d.boost_2, 2);
}

}  // namespace
