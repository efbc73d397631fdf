// The gallery: a flag for every building the board shows, however it got there, the goal
// buildings' one-time reward, the lobby's marker, and lists stored by other versions.
#include <gtest/gtest.h>

#include <array>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "AttendedToday.h"
#include "BoardTest.h"
#include "app/UIManager.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Image.h"
#include "harness/Flow.h"
#include "harness/GameSession.h"
#include "progression/BoosterManager.h"
#include "progression/GalleryMnager.h"
#include "progression/GetValue.h"
#include "text/LanguageManager.h"

using boardtest::Cells;
using boardtest::FromRows;
using boardtest::GridOf;
using nlohmann::json;

namespace {

constexpr const char* kUnlockKey = "GALLERY_UNLOCK__DATA";
constexpr const char* kRewardKey = "GALLERY_REWARD_DATA";
constexpr const char* kGalleryButton = "Canvas/SafeArea/Bottom/buttons/gallery/frame/Image";
constexpr int kStageFirstSlot[] = {0, 10, 21, 33, 46, 60, 75};

int Slot(int stage, int value) {
    int n = 0;
    while (value > 1) value /= 2, ++n;
    return kStageFirstSlot[stage] + n - 1;
}

std::vector<std::string> Split(const std::string& text) {
    std::vector<std::string> parts;
    if (text.empty()) return parts;
    size_t start = 0;
    for (size_t comma; (comma = text.find(',', start)) != std::string::npos; start = comma + 1)
        parts.push_back(text.substr(start, comma - start));
    parts.push_back(text.substr(start));
    return parts;
}

// The stored flag of (stage, value): the stored list's slot is exactly "true".
bool Stored(GameSession& session, const char* key, int stage, int value) {
    const std::vector<std::string> list = Split(session.PrefsGet(key).text);
    const size_t slot = static_cast<size_t>(Slot(stage, value));
    return slot < list.size() && list[slot] == "true";
}

std::string List(const std::vector<std::pair<int, int>>& collected) {
    std::vector<std::string> slots(91, "false");
    for (auto [stage, value] : collected) slots[static_cast<size_t>(Slot(stage, value))] = "true";
    std::string text;
    for (const std::string& s : slots) text += (text.empty() ? "" : ",") + s;
    return text;
}

std::string Entry(int stage, int value) {
    return "popup:Gallery/Scroll View/Viewport/Content/" + std::to_string(stage) + "_" +
           std::to_string(value);
}

// The lobby's marker shows by its image.
bool MarkerOn() {
    engine::GameObject* marker = GalleryMnager::Instance()->galleryBoxObj.Get();
    auto* image = marker ? marker->GetComponent<engine::Image>() : nullptr;
    EXPECT_NE(image, nullptr) << "the lobby has no gallery marker";
    return image && image->enabled();
}

bool Active(GameSession& session, const std::string& path) {
    const GameSession::FindResult found = session.Find(path);
    return found.exists && found.active;
}

void OpenGallery(GameSession& session) {
    session.Tap(kGalleryButton);
    ASSERT_TRUE(flow::IsOpen(session, "Gallery")) << flow::Popups(session).dump();
}

}  // namespace

TEST(Gallery, EveryWayABuildingAppearsCollectsItOnce) {
    // A board without 2s and 4s: set-up shows 8, 16 and 256; a move merges the 8s into a 16
    // and the 16s into a 32 and spawns a 2 or a 4.
    const Cells board = FromRows({{{8, 8, 0, 0}, {16, 16, 0, 0}, {256, 0, 0, 0}, {0, 0, 0, 0}}});
    GameSession session;
    today::StartBoard(session, 6, 0, board);
    EXPECT_TRUE(Stored(session, kUnlockKey, 6, 8)) << "set up from the stored game";
    EXPECT_TRUE(Stored(session, kUnlockKey, 6, 256));
    EXPECT_FALSE(Stored(session, kUnlockKey, 6, 32));
    EXPECT_FALSE(Stored(session, kUnlockKey, 0, 8)) << "only the stage played";

    const json moved = boardtest::KeyTurn(session, "left");
    const Cells after = GridOf(moved);
    EXPECT_TRUE(Stored(session, kUnlockKey, 6, 32)) << "merged";
    int spawned = 0;
    for (const auto& column : after)
        for (int v : column)
            if (v == 2 || v == 4) spawned = v;
    ASSERT_NE(spawned, 0);
    EXPECT_TRUE(Stored(session, kUnlockKey, 6, spawned)) << "spawned";

    // The doubling booster on the 256 places a 512.
    session.Tap("Canvas/SafeArea/Bottom/menuButton4");
    int x256 = -1, y256 = -1;
    for (int x = 0; x < 4; ++x)
        for (int y = 0; y < 4; ++y)
            if (after[x][y] == 256) x256 = x, y256 = y;
    ASSERT_GE(x256, 0);
    session.Tap("tile:" + std::to_string(x256) + "," + std::to_string(y256));
    boardtest::Settle(session);
    EXPECT_TRUE(Stored(session, kUnlockKey, 6, 512)) << "placed by a booster";

    // Undo brings back the board before the booster: its buildings are shown again and
    // report again. With the flags forgotten, the undo alone must bring them back.
    GalleryMnager* gallery = GalleryMnager::Instance();
    gallery->galleryUnlockData.assign(91, "false");
    session.PrefsDelete(kUnlockKey);
    session.Tap("Canvas/SafeArea/Bottom/menuButton1");
    session.Tap("cell:0,0");
    const json undone = boardtest::Settle(session);
    EXPECT_EQ(GridOf(undone), after);
    EXPECT_TRUE(Stored(session, kUnlockKey, 6, 256)) << "restored by undo";
    EXPECT_TRUE(Stored(session, kUnlockKey, 6, 32));
    EXPECT_FALSE(Stored(session, kUnlockKey, 6, 512)) << "the undone building is gone";

    // The stored text: every slot, commas between, none at the end.
    const std::string text = session.PrefsGet(kUnlockKey).text;
    EXPECT_EQ(Split(text).size(), 91u);
    EXPECT_NE(text.back(), ',');
}

TEST(Gallery, ALaterBuildingOfTheSameValueWritesNothing) {
    GameSession session;
    today::StartBoard(session, 0, 0,
                      FromRows({{{2, 0, 0, 8}, {0, 0, 0, 0}, {0, 0, 0, 0}, {0, 0, 0, 0}}}));
    EXPECT_EQ(session.PrefsGet(kUnlockKey).text, List({{0, 2}, {0, 8}}));
    // Snatching the stored list away shows whether a repeat writes it again.
    session.PrefsSetText(kUnlockKey, "sentinel");
    const Cells after = GridOf(boardtest::KeyTurn(session, "left"));
    bool four = false;
    for (const auto& column : after)
        for (int v : column) four = four || v == 4;
    if (four)
        EXPECT_EQ(session.PrefsGet(kUnlockKey).text, List({{0, 2}, {0, 4}, {0, 8}}));
    else
        EXPECT_EQ(session.PrefsGet(kUnlockKey).text, "sentinel") << "the 2, 8 and new 2 repeat";
}

TEST(Gallery, AGoalBuildingsRewardIsTakenOnceAndTheMarkerFollows) {
    GameSession session;
    session.Frames(1);
    // The 64 of stage 0 (a goal) and its 128 (not one) are built.
    session.PrefsSetText(kUnlockKey, List({{0, 2}, {0, 64}, {0, 128}}));
    session.Restart();
    today::EnterLobby(session);
    EXPECT_TRUE(MarkerOn()) << "a reward waits";

    OpenGallery(session);
    EXPECT_TRUE(Active(session, Entry(0, 64) + "/on/reward"));
    EXPECT_FALSE(Active(session, Entry(0, 128) + "/on/reward")) << "not a goal building";
    EXPECT_FALSE(Active(session, Entry(0, 256) + "/on")) << "not built: dark";
    EXPECT_TRUE(Active(session, Entry(0, 256) + "/off"));
    EXPECT_FALSE(Active(session, Entry(0, 256) + "/on/reward"));

    const std::array<int, 4> before = BoosterManager::Instance()->arrBoostAmount;
    session.Tap(Entry(0, 64) + "/on/reward");
    EXPECT_TRUE(Stored(session, kRewardKey, 0, 64));
    EXPECT_EQ(Split(session.PrefsGet(kRewardKey).text).size(), 91u);
    EXPECT_FALSE(Active(session, Entry(0, 64) + "/on/reward"));
    EXPECT_TRUE(flow::IsOpen(session, "Reward")) << "one delivery draw";
    const std::array<int, 4> given = BoosterManager::Instance()->arrBoostAmount;
    int gained = 0;
    for (size_t i = 0; i < 4; ++i) gained += given[i] - before[i];
    EXPECT_GT(gained, 0);

    // Back in the gallery, nothing more is given.
    while (flow::IsOpen(session, "Reward")) session.Key("back");
    ASSERT_TRUE(flow::IsOpen(session, "Gallery"));
    EXPECT_FALSE(Active(session, Entry(0, 64) + "/on/reward"));
    session.Tap("popup:Gallery/Top/Button_close");
    EXPECT_EQ(flow::Popups(session), json::array());
    EXPECT_FALSE(MarkerOn()) << "the marker goes when the gallery closes";

    // And after a restart the reward stays taken.
    session.Restart();
    today::EnterLobby(session);
    EXPECT_FALSE(MarkerOn());
    OpenGallery(session);
    EXPECT_FALSE(Active(session, Entry(0, 64) + "/on/reward"));
    EXPECT_EQ(BoosterManager::Instance()->arrBoostAmount, given);
}

TEST(Gallery, FreshInstallShowsEverythingDarkAndNoMarker) {
    GameSession session;
    today::EnterLobby(session);
    EXPECT_FALSE(session.PrefsGet(kUnlockKey).exists);
    EXPECT_FALSE(MarkerOn());
    OpenGallery(session);
    const int masters[] = {1024, 2048, 4096, 8192, 16384, 32768, 65536};
    int entries = 0;
    for (int stage = 0; stage < 7; ++stage)
        for (int v = 2; v <= masters[stage]; v *= 2, ++entries)
            ASSERT_TRUE(Active(session, Entry(stage, v) + "/off")) << stage << "_" << v;
    EXPECT_EQ(entries, 91);
    EXPECT_FALSE(session.Find(Entry(0, 2048)).exists) << "above stage 0's Master goal";
    // A dark entry cannot be pressed; opening the gallery writes nothing.
    session.Tap(Entry(0, 64) + "/off");
    EXPECT_EQ(flow::Popups(session), json::array({"Gallery"}));
    EXPECT_FALSE(session.PrefsGet(kUnlockKey).exists);
}

// A language picked while the gallery is open (from a popup above it, or the driver) relabels
// it at once; once closed it no longer listens.
TEST(Gallery, OpenItFollowsALanguageChange) {
    GameSession session;
    today::EnterLobby(session);
    OpenGallery(session);
    LanguageManager* languages = LanguageManager::Instance();
    const auto heading = [](int stage) {
        return "popup:Gallery/Scroll View/Viewport/Content/Stage" + std::to_string(stage + 1) +
               "/Text";
    };
    const auto stageName = [&](int stage) {
        return languages->GetMsg(GetValue::Instance()->GetModNameKeyByStageIndex(stage));
    };
    ASSERT_EQ(session.Find("popup:Gallery/Top/Title").text, languages->GetMsg("gallery"));
    const engine::Object* gallery = UIManager::Instance()->PeekPopUpUI();
    const auto subscribed = [&] {
        int n = 0;
        for (const LanguageManager::Subscription& s : languages->languageRefreshes)
            n += s.refresh.owner == gallery;
        return n;
    };
    EXPECT_EQ(subscribed(), 1);

    languages->meCurLanguageType = LanguageType::Germany;
    languages->mCountryStr = LanguageManager::GetLanguageTypeStr(LanguageType::Germany);
    languages->NotifyLanguageChange();
    ASSERT_NE(languages->GetMsg("gallery"), languages->GetMsg("gallery", "En")) << "a real change";
    EXPECT_EQ(session.Find("popup:Gallery/Top/Title").text, languages->GetMsg("gallery"));
    for (int stage = 0; stage < 7; ++stage)
        EXPECT_EQ(session.Find(heading(stage)).text, stageName(stage)) << stage;
    EXPECT_EQ(session.Find(heading(3)).text, languages->GetMsg("Mode4"));

    session.Tap("popup:Gallery/Top/Button_close");
    EXPECT_EQ(subscribed(), 0) << "closed, it stops listening";
}

// A list written by another version may be shorter than 91 slots (or carry more): the slots
// it has keep their flags, the missing ones read as not built, and the next write stores all
// 91 with the old flags in place.
TEST(Gallery, AListOfAnotherLengthKeepsItsFlags) {
    struct Case {
        const char* name;
        std::string stored;
    };
    const Case cases[] = {
        {"ten slots", "true,false,false,false,false,true,false,false,false,false"},
        {"one slot", "true"},
        {"a longer list", List({{0, 2}, {0, 64}}) + ",true,true"},
        {"another spelling", "True,TRUE,yes,false"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        GameSession session;
        session.Frames(1);
        session.PrefsSetText(kUnlockKey, c.stored);
        session.PrefsSetText(kRewardKey, "false,false");
        session.Restart();
        today::EnterLobby(session);
        OpenGallery(session);
        EXPECT_TRUE(Active(session, Entry(0, 2) + "/on"));
        EXPECT_TRUE(Active(session, Entry(6, 65536) + "/off"));
        session.Tap("popup:Gallery/Top/Button_close");
        today::StartBoard(session, 1, 0,
                          FromRows({{{4, 0, 0, 0}, {0, 0, 0, 0}, {0, 0, 0, 0}, {0, 0, 0, 0}}}));
        const std::vector<std::string> list = Split(session.PrefsGet(kUnlockKey).text);
        ASSERT_EQ(list.size(), 91u);
        EXPECT_EQ(list[0], "true") << "kept";
        EXPECT_TRUE(Stored(session, kUnlockKey, 1, 4)) << "added";
    }
}
