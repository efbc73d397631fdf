// The pause menu on the board and the settings of the lobby: where the menu opens, leaving
// and retrying with their questions, the number switch and the two mutes across games and
// runs, and the settings' switches, language and web site.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <nlohmann/json.hpp>
#include <string>

#include "BoardTest.h"
#include "app/GameBoot.h"
#include "app/PausePopUp.h"
#include "app/SceneHandler.h"
#include "app/UIManager.h"
#include "board/MetroGame.h"
#include "engine/platform/Device.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScreenPoint.h"
#include "harness/Flow.h"
#include "harness/GameSession.h"
#include "sound/SoundManager.h"

using boardtest::Cells;
using boardtest::FromRows;
using boardtest::GridOf;
using flow::IsOpen;
using flow::Popups;
using nlohmann::json;

namespace {

// The four values differ, so none of these tiles can merge with another. They lie on the diagonal,
// where row and column index are equal: the 8 is at 1,1 whichever index comes first, and
// HiddenNumbersStayHiddenIntoTheNextGame looks it up there.
const Cells kBoard = FromRows({{{2, 0, 0, 0}, {0, 8, 0, 0}, {0, 0, 16, 0}, {0, 0, 0, 4}}});
const std::string kPauseButton = "Canvas/SafeArea/Bottom/Pause_button";

// Gives nullptr both for a kind with no entry in the list and for an entry whose popup reference
// is empty, so callers can ask about a closed popup. The caller does not own the object.
engine::GameObject* PopupObject(UIManager::ePopupType kind) {
    const auto& list = UIManager::Instance()->PopUpList();
    auto it = list.find(kind);
    return it == list.end() || !it->second ? nullptr : it->second->gameObject();
}

// A null object, or one whose transform is not a RectTransform, gives a default Rect instead of a
// crash. That lets the lookups below be passed in directly, without a check in between.
engine::Rect ScreenRectOf(engine::GameObject* obj) {
    auto* rect = obj ? dynamic_cast<engine::RectTransform*>(obj->transform()) : nullptr;
    return rect ? engine::WidgetScreenRect(rect) : engine::Rect{};
}

// The path is relative to the menu's root, as in "btn_back", without the "popup:Pause/" that
// session.Tap and session.Find take. The result is nullptr when the menu is closed as well as when
// the part is not there.
engine::GameObject* PausePart(const std::string& path) {
    engine::GameObject* pause = PopupObject(UIManager::Pause);
    engine::Transform* part = pause ? pause->transform()->Find(path) : nullptr;
    return part ? part->gameObject() : nullptr;
}

// A game on kBoard with the pause menu open over it.
class PauseTest : public ::testing::Test {
protected:
    // A failed ASSERT here makes gtest skip the test body, so the tests below can rely on the menu
    // being open.
    void SetUp() override {
        boardtest::StartBoard(session, 0, 0, kBoard);
        session.Tap(kPauseButton);
        ASSERT_EQ(Popups(session), json({"Pause"}));
    }

    // gtest builds a new fixture for each TEST_F, so every test gets its own session.
    GameSession session;
};

}  // namespace

// Uses its own sessions instead of PauseTest, because the screen size goes in through the options
// when a session is made and the fixture always opens the menu by its button.
TEST(PausePopup, OpensOnThePauseButtonAndStaysOnScreen) {
    struct Case {
        int width, height;
        bool byBackKey;
    };
    // Lying on its side, a screen is too low for the whole menu above the button.
    const Case cases[] = {
        {1080, 1920, false}, {1080, 2340, false}, {1080, 2340, true}, {1920, 1080, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.width) + "x" + std::to_string(c.height) +
                     (c.byBackKey ? " back key" : " button"));
        GameSession::Options options;
        options.screenWidth = c.width;
        options.screenHeight = c.height;
        GameSession session(options);
        boardtest::StartBoard(session, 0, 0, kBoard);
        if (c.byBackKey)
            session.Key("back");
        else
            session.Tap(kPauseButton);
        ASSERT_EQ(Popups(session), json({"Pause"}));

        const engine::Rect pause = ScreenRectOf(engine::GameObject::Find("Pause_button"));
        const engine::Rect resume = ScreenRectOf(PausePart("btn_back"));
        EXPECT_NEAR(resume.center().x, pause.center().x, 1) << "resume covers the pause button";
        // The 1920x1080 case skips the vertical match: the menu may have to leave the button's
        // height to fit. The bounds below still hold for that case.
        if (c.height > c.width) {
            EXPECT_NEAR(resume.center().y, pause.center().y, 1);
        }
        // The root's rectangle stands for the whole menu. At 1080x2340 its left and top or bottom
        // edges must not be below 0, its right edge at most 1080 and its far vertical edge at most
        // 2340.
        const engine::Rect menu = ScreenRectOf(PopupObject(UIManager::Pause));
        EXPECT_GE(menu.x, 0);
        EXPECT_GE(menu.y, 0);
        EXPECT_LE(menu.x + menu.width, c.width);
        EXPECT_LE(menu.y + menu.height, c.height);

        session.Tap("popup:Pause/btn_back");
        EXPECT_EQ(Popups(session), json::array()) << "resume closes the menu";
    }
}

TEST_F(PauseTest, ConfirmingLeaveDeletesTheGameAndLoadsTheLobby) {
    // Without a stored game at the start, finding none after the leave would prove nothing.
    ASSERT_TRUE(session.PrefsGet("ContinueData").exists);
    session.Tap("popup:Pause/btn_home");
    // The list runs from the bottom popup to the top one, so the question lies over the menu,
    // which stays open beneath it.
    EXPECT_EQ(Popups(session), json({"Pause", "Msg"}));
    EXPECT_EQ(session.Find("popup:Msg/Text/disc").text, boardtest::Msg(session, "Leave"));

    session.Tap("popup:Msg/Button/2_Button/OK");
    EXPECT_EQ(Popups(session), json::array()) << "the question and the menu both closed";
    // Checked before the lobby has loaded and again afterwards: the key must go at the
    // confirmation, and leaving the game scene must not write it back.
    EXPECT_FALSE(session.PrefsGet("ContinueData").exists) << "no game left to continue";
    ASSERT_TRUE(flow::RunUntilSettled(session, "main"));
    EXPECT_FALSE(session.PrefsGet("ContinueData").exists) << "nothing saved it again";
}

TEST_F(PauseTest, ConfirmingRetryStartsTheLevelAgain) {
    session.Tap("popup:Pause/btn_restart");
    EXPECT_EQ(session.Find("popup:Msg/Text/disc").text, boardtest::Msg(session, "Retry"));
    session.Tap("popup:Msg/Button/2_Button/OK");
    // A new game may open its start-booster offer; the question and the menu are gone.
    EXPECT_FALSE(IsOpen(session, "Msg"));
    EXPECT_FALSE(IsOpen(session, "Pause"));
    const json state = boardtest::Settle(session);
    EXPECT_EQ(state["scene"], "game");
    EXPECT_EQ(state["gameState"], "waitingForInput");
    // kBoard has four tiles, so a count of two also shows that the old board was not kept or
    // loaded again.
    EXPECT_EQ(boardtest::Tiles(GridOf(state)), 2) << "a fresh board: " << state.dump();
    EXPECT_EQ(state["score"], 0);
}

// Both questions can be tried in one session because declining leaves the menu open and the game
// unchanged, which is just what the second round needs.
TEST_F(PauseTest, DecliningLeaveOrRetryClosesOnlyTheQuestion) {
    for (const char* button : {"popup:Pause/btn_home", "popup:Pause/btn_restart"}) {
        SCOPED_TRACE(button);
        session.Tap(button);
        ASSERT_EQ(Popups(session), json({"Pause", "Msg"}));
        // "Cancle" is the button's name in the popup, so the path has to spell it the same way.
        session.Tap("popup:Msg/Button/2_Button/Cancle");
        EXPECT_EQ(Popups(session), json({"Pause"}));
        // A scene change or a restart would not have to show in the frame of the tap; these frames
        // give one time to appear before the board is compared.
        session.Frames(30);
        const json state = session.State();
        EXPECT_EQ(state["scene"], "game");
        EXPECT_EQ(GridOf(state), kBoard);
        EXPECT_TRUE(session.PrefsGet("ContinueData").exists);
    }
}

TEST_F(PauseTest, TheMenuIgnoresItsButtonsUnderTheQuestionAndClosesWithTheBackKey) {
    session.Tap("popup:Pause/btn_home");
    // The list holds its popups by a base type, hence the cast to reach the handlers. at() throws
    // if the menu has no entry.
    auto* pause =
        dynamic_cast<PausePopUp*>(UIManager::Instance()->PopUpList().at(UIManager::Pause).Get());
    ASSERT_NE(pause, nullptr);
    const bool muted = SoundManager::Instance()->bMusiceMute;
    // The handlers are called directly because a tap would meet the question on top first. This
    // way it is the menu's own handlers that must do nothing while they are covered.
    pause->OnClick_Music();
    pause->OnClick_Number();
    pause->OnClick_Restart();
    EXPECT_EQ(SoundManager::Instance()->bMusiceMute, muted);
    EXPECT_FALSE(pause->isHideNumber);
    // Had OnClick_Restart gone through, the list or its order could have changed; the question
    // from btn_home must still be the only one.
    EXPECT_EQ(Popups(session), json({"Pause", "Msg"}));

    session.Key("back");
    EXPECT_EQ(Popups(session), json({"Pause"})) << "the back key takes the question first";
    session.Key("back");
    EXPECT_EQ(Popups(session), json::array());
    // Closing the last popup has to hand the board back to the player, not just remove the menu.
    EXPECT_EQ(session.State()["gameState"], "waitingForInput");
}

TEST_F(PauseTest, HiddenNumbersStayHiddenIntoTheNextGame) {
    const std::string number = "tile:1,1/metro-8/number";
    ASSERT_TRUE(session.Find(number).active);
    EXPECT_TRUE(session.Find("popup:Pause/btn_number/on").active);
    session.Tap("popup:Pause/btn_number");
    EXPECT_FALSE(session.Find(number).active) << "hidden on the board at once";
    // This switch stores lower-case "true" and "false", while the mutes below store "True" and
    // "False". The comparisons are exact, so the two spellings cannot be swapped.
    EXPECT_EQ(session.PrefsGet("HideNumber").text, "true");
    EXPECT_TRUE(session.Find("popup:Pause/btn_number/off").active);
    EXPECT_FALSE(session.Find("popup:Pause/btn_number/on").active);

    session.Tap("popup:Pause/btn_home");
    session.Tap("popup:Msg/Button/2_Button/OK");
    ASSERT_TRUE(flow::RunUntilSettled(session, "main"));
    flow::CloseAd(session);
    // The same board is set up again so that the 8 is back at 1,1 and the same path names a tile
    // of the new game.
    boardtest::StartBoard(session, 0, 0, kBoard);
    EXPECT_FALSE(session.Find(number).active) << "the next game starts hidden";
    session.Tap(kPauseButton);
    EXPECT_TRUE(session.Find("popup:Pause/btn_number/off").active) << "and so does the switch";
    // The icon and the field are checked separately, since the next tap must start from "hidden"
    // to bring the numbers back. The cast relies on the pause menu being the top popup.
    EXPECT_TRUE(dynamic_cast<PausePopUp*>(UIManager::Instance()->PeekPopUpUI())->isHideNumber);

    session.Tap("popup:Pause/btn_number");
    EXPECT_TRUE(session.Find(number).active);
    EXPECT_EQ(session.PrefsGet("HideNumber").text, "false");
    EXPECT_TRUE(session.Find("popup:Pause/btn_number/on").active);
}

TEST_F(PauseTest, TheMuteSwitchesAreStoredAndSurviveARestart) {
    struct Switch {
        std::string button, key;
    };
    const Switch switches[] = {{"btn_music", "MusicMute"}, {"btn_sound", "EffectMute"}};
    for (const Switch& s : switches) {
        // The keys store the mute, not the sound, so they run opposite to the icons: "True" goes
        // with /off showing and "False" with /on.
        const std::string path = "popup:Pause/" + s.button;
        EXPECT_TRUE(session.Find(path + "/on").active) << s.button;
        session.Tap(path);
        EXPECT_EQ(session.PrefsGet(s.key).text, "True") << s.key;
        EXPECT_TRUE(session.Find(path + "/off").active) << s.button;
        EXPECT_FALSE(session.Find(path + "/on").active) << s.button;
    }
    EXPECT_TRUE(SoundManager::Instance()->bMusiceMute);
    EXPECT_TRUE(SoundManager::Instance()->bEffectMute);

    // Both mutes are on at this point, so after the restart they can only be true if they were
    // read back from the stored keys. The board and the menu have to be opened again as well.
    session.Restart();
    boardtest::StartBoard(session, 0, 0, kBoard);
    EXPECT_TRUE(SoundManager::Instance()->bMusiceMute);
    EXPECT_TRUE(SoundManager::Instance()->bEffectMute);
    session.Tap(kPauseButton);
    for (const Switch& s : switches) {
        const std::string path = "popup:Pause/" + s.button;
        EXPECT_TRUE(session.Find(path + "/off").active) << s.button;
        // Tapping back on must store "False" and not merely drop the key.
        session.Tap(path);
        EXPECT_EQ(session.PrefsGet(s.key).text, "False") << s.key;
        EXPECT_TRUE(session.Find(path + "/on").active) << s.button;
    }
}

// The settings of the lobby, opened as its settings button opens them.
class SettingTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(flow::EnterLobby(session));
        UIManager::Instance()->OpenPopup(UIManager::Setting, true);
        ASSERT_EQ(Popups(session), json({"Setting"}));
    }

    GameSession session;
};

TEST_F(SettingTest, TheSwitchesShowAndStoreBothMutes) {
    struct Switch {
        std::string button, key, on, off;
    };
    const Switch switches[] = {{"sound", "EffectMute", "icon_sound_on", "icon_sound_off"},
                               {"music", "MusicMute", "icon_music_on", "icon_music_off"}};
    // Here the switch changes the sprite of a single image, unlike the pause menu with its /on and
    // /off children, so the sprite's name is what gets compared.
    for (const Switch& s : switches) {
        SCOPED_TRACE(s.button);
        const std::string path = "popup:Setting/" + s.button;
        EXPECT_EQ(session.Find(path).sprite, s.on);
        session.Tap(path);
        EXPECT_EQ(session.Find(path).sprite, s.off);
        EXPECT_EQ(session.PrefsGet(s.key).text, "True");
    }
    EXPECT_TRUE(SoundManager::Instance()->bEffectMute);
    EXPECT_TRUE(SoundManager::Instance()->bMusiceMute);

    // What the pause menu switches back on, the settings show on at their next opening.
    SoundManager::Instance()->muteEffect(false);
    // The mute was lifted behind the open popup's back, so it is closed and opened again to read
    // the present state. Only the effects were switched on: the music icon must still be off.
    UIManager::Instance()->ClosePopupUI();
    UIManager::Instance()->OpenPopup(UIManager::Setting, true);
    EXPECT_EQ(session.Find("popup:Setting/sound").sprite, "icon_sound_on");
    EXPECT_EQ(session.Find("popup:Setting/music").sprite, "icon_music_off");
}

TEST_F(SettingTest, HomeOpensTheMakersSiteAndLanguageOpensTheLanguageChoice) {
    session.Tap("popup:Setting/home");
    // An ASSERT, because back() on an empty list in the next line would be undefined.
    ASSERT_FALSE(engine::Device::OpenedUrls().empty());
    EXPECT_EQ(engine::Device::OpenedUrls().back(), GameSettings().GetString("webSiteUrl"));
    EXPECT_EQ(Popups(session), json({"Setting"}));

    session.Tap("popup:Setting/language");
    EXPECT_EQ(Popups(session), json({"Setting", "Language"}));
    // The back key takes one popup at a time, so the settings must still be there under the
    // language choice.
    session.Key("back");
    EXPECT_EQ(Popups(session), json({"Setting"}));
}

TEST_F(SettingTest, TheCloseButtonAndTheBackKeyCloseIt) {
    session.Tap("popup:Setting/frame/close_button");
    EXPECT_EQ(Popups(session), json::array());
    UIManager::Instance()->OpenPopup(UIManager::Setting, true);
    session.Key("back");
    EXPECT_EQ(Popups(session), json::array());
    // With no popup left, the scene must still be the lobby: the key press was used up by closing
    // the settings.
    EXPECT_EQ(session.State()["scene"], "main");
}

// Does without SettingTest because the settings file has to be named in the options before the
// session is made.
TEST(SettingPopup, AnAddressThatIsNotAWebPageIsNotOpened) {
    const std::string settings = testing::TempDir() + "tilerise-settings-file-url.json";
    FILE* file = std::fopen(settings.c_str(), "w");
    ASSERT_NE(file, nullptr);
    std::fputs(R"({"webSiteUrl": "file:///etc/passwd"})", file);
    // Closing the file writes out the buffered text, so it has to happen before the session reads
    // the settings.
    std::fclose(file);
    GameSession::Options options;
    options.settingsFile = settings;
    GameSession session(options);
    ASSERT_TRUE(flow::EnterLobby(session));
    UIManager::Instance()->OpenPopup(UIManager::Setting, true);
    session.Tap("popup:Setting/home");
    EXPECT_TRUE(engine::Device::OpenedUrls().empty());
    // A refused address leaves the settings open, with no message popup over them.
    EXPECT_EQ(Popups(session), json({"Setting"}));
}
