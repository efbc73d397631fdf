// The popup stack: opening, stacking, closing from the top, the dimming layer, the back key,
// the message popup's callbacks and the generic popups, driven as a player drives them.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <functional>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "app/ExitPopUp.h"
#include "app/MsgInGamePopUp.h"
#include "app/MsgPopUp.h"
#include "app/SceneHandler.h"
#include "app/UIManager.h"
#include "engine/core/Resources.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "harness/Flow.h"
#include "harness/GameSession.h"
#include "progression/BoosterManager.h"

using flow::Popups;
using nlohmann::json;
using Kind = UIManager::ePopupType;

namespace {

// A popup for the kinds whose own popup is not part of this test: it registers itself like
// every popup and counts its refreshes and clean-ups.
class TestPopUp : public PopUpBase {
public:
    // The kind is only kept here; the popup type and the registration follow in Init, so a popup
    // that was made but not initialised is unknown to the manager.
    explicit TestPopUp(Kind kind) : kind_(kind) {}
    int settings = 0;
    int closes = 0;

    void Init() override {
        // A second call does nothing, which keeps the registration to one and does not hide a
        // popup that is already open.
        if (bInit) return;
        bInit = true;
        PopupType = kind_;
        UIManager::Instance()->AddPopUpUI(kind_, this);
        // Registered but hidden: the popup shows up only when OpenPopup is called for its kind.
        gameObject()->SetActive(false);
    }
    void SettingPopup() override { ++settings; }
    void CloseCallback() override { ++closes; }

private:
    Kind kind_;
};

class PopupTest : public ::testing::Test {
protected:
    // A fatal failure in SetUp makes gtest skip the test body, so the tests may use the lobby and
    // the manager without checking them again. The fixture is built anew for each test, and its
    // session with it, so no open popup is carried over.
    void SetUp() override {
        ASSERT_TRUE(flow::EnterLobby(session));
        ui = UIManager::Instance();
    }

    // A popup of that kind, made without a template and registered under it.
    TestPopUp* AddTestPopup(Kind kind) {
        engine::GameObject* g = engine::GameObject::Create(
            std::string(UIManager::PopupTypeName(kind)), ui->mPopupParent->transform(), true);
        auto* popup = g->AddComponent<TestPopUp>(kind);
        // Once the kind is registered, OpenPopup shows this object, so a test can open kinds such
        // as ScreenShot without their real popups.
        popup->Init();
        return popup;
    }

    // This is the layer's colour only and tells nothing about whether the layer is switched on;
    // bPopupOpen answers that.
    float FadeAlpha() const { return ui->imgFade->color.a; }

    GameSession session;
    UIManager* ui = nullptr;
};

}  // namespace

TEST_F(PopupTest, ThePopupRootLivesUnderTheManagerWithItsParts) {
    ASSERT_TRUE(ui->mPopupRoot);
    EXPECT_EQ(ui->mPopupRoot->parent(), ui->gameObject());
    EXPECT_EQ(ui->mPopupParent->name(), "Popup");
    EXPECT_EQ(ui->mPopupFade->name(), "BlackBG");
    EXPECT_TRUE(ui->imgFade);
    EXPECT_TRUE(ui->PopupCamera);
    EXPECT_FALSE(ui->bPopupOpen());
    EXPECT_EQ(engine::Application::targetFrameRate, 60);
}

TEST_F(PopupTest, OpeningThePopupOnTopAgainChangesNothing) {
    ui->OpenPopup(UIManager::Exit, true);
    auto* exit = dynamic_cast<ExitPopUp*>(ui->PeekPopUpUI());
    ASSERT_NE(exit, nullptr);
    // A marker: refreshing the popup would set the title again, so the text survives only if the
    // second opening leaves the popup alone.
    exit->txtTitle->text = "left as it was";

    ui->OpenPopup(UIManager::Exit, true);
    EXPECT_EQ(Popups(session), json({"Exit"}));
    EXPECT_EQ(ui->UIStack().size(), 1u);
    EXPECT_EQ(exit->txtTitle->text, "left as it was") << "not refreshed";
}

TEST_F(PopupTest, PopupsStackAndCloseFromTheTop) {
    TestPopUp* loading = AddTestPopup(UIManager::Loading);
    ui->OpenPopup(UIManager::Exit, true);
    ui->OpenPopup(UIManager::Loading, true);
    EXPECT_EQ(Popups(session), json({"Exit", "Loading"}));
    EXPECT_EQ(ui->PeekPopUpUI(), loading);
    EXPECT_EQ(loading->transform()->GetSiblingIndex(),
              ui->mPopupParent->transform()->childCount() - 1)
        << "drawn in front of the other popups";
    // Loading is on top now, so Exit is looked up by its kind. The pointer stays good for the
    // checks below because closing a popup deactivates its object and does not destroy it.
    engine::GameObject* exit = ui->PopUpList().at(UIManager::Exit)->gameObject();

    ui->ClosePopupUI();
    EXPECT_EQ(Popups(session), json({"Exit"}));
    EXPECT_FALSE(loading->gameObject()->activeSelf());
    EXPECT_EQ(loading->closes, 1);
    EXPECT_TRUE(exit->activeSelf());
    EXPECT_TRUE(ui->bPopupOpen()) << "the dimming stays while a popup is open";

    ui->ClosePopupUI();
    EXPECT_EQ(Popups(session), json::array());
    EXPECT_FALSE(exit->activeSelf());
    EXPECT_FALSE(ui->bPopupOpen());

    // The stack is already empty; one close too many has to be harmless.
    ui->ClosePopupUI();
    EXPECT_EQ(Popups(session), json::array());
}

TEST_F(PopupTest, TheDimmingAlphaIsChosenByThePopupThatSwitchedItOn) {
    struct Open {
        Kind kind;
        bool fade;
    };
    struct Case {
        std::string name;
        std::vector<Open> opens;
        bool dimmed;
        float alpha;
    };
    const float dim = 148 / 255.0f, clear = 1 / 255.0f;
    // The alpha is set when the layer goes from off to on, and later popups leave it alone. A
    // dialog above a screenshot therefore keeps the screenshot's 1/255, about 0.004, while a
    // screenshot above a dialog keeps 148/255, about 0.58. ZoomIn opened without dimming does not
    // switch the layer on, so in the last case the dialog is the one that chooses.
    const Case cases[] = {
        {"a dialog", {{UIManager::Exit, true}}, true, dim},
        {"a screenshot", {{UIManager::ScreenShot, true}}, true, clear},
        {"a dialog above a screenshot",
         {{UIManager::ScreenShot, true}, {UIManager::Exit, true}},
         true,
         clear},
        {"a screenshot above a dialog",
         {{UIManager::Exit, true}, {UIManager::ScreenShot, true}},
         true,
         dim},
        {"without dimming", {{UIManager::ZoomIn, false}}, false, 0},
        {"dimming asked for above one without",
         {{UIManager::ZoomIn, false}, {UIManager::Exit, true}},
         true,
         dim},
    };
    AddTestPopup(UIManager::ScreenShot);
    AddTestPopup(UIManager::ZoomIn);
    for (const Case& c : cases) {
        // The layer's colour left by the previous case must not decide this one.
        ui->imgFade->color.a = 0.5f;
        for (const Open& o : c.opens) ui->OpenPopup(o.kind, o.fade);
        EXPECT_EQ(ui->bPopupOpen(), c.dimmed) << c.name;
        // With the layer off its colour is not seen, so the alpha is compared only in the dimmed
        // cases.
        if (c.dimmed) {
            EXPECT_NEAR(FadeAlpha(), c.alpha, 1e-6) << c.name;
        }
        while (!ui->UIStack().empty()) ui->ClosePopupUI();
        // The layer has to be off again before the next case, or that case's first popup would not
        // be the one to switch it on.
        EXPECT_FALSE(ui->bPopupOpen()) << c.name;
    }
}

TEST_F(PopupTest, AMessagePopupDimsWithoutChangingTheLayersColour) {
    AddTestPopup(UIManager::ScreenShot);
    // This leaves the layer at the screenshot's 1/255. A message that chose its own alpha like a
    // dialog would bring it to 148/255, so the value found at the end shows who set it last.
    ui->OpenPopup(UIManager::ScreenShot, true);
    ui->ClosePopupUI();
    ui->OpenMsgPopup_OneBtn("Quit");
    EXPECT_TRUE(ui->bPopupOpen());
    EXPECT_NEAR(FadeAlpha(), 1 / 255.0f, 1e-6);
}

TEST_F(PopupTest, KindsWithoutATemplateOpenNothing) {
    const Kind kinds[] = {UIManager::None, UIManager::Boost, UIManager::Select, UIManager::End};
    for (Kind kind : kinds) {
        ui->OpenPopup(kind, true);
        EXPECT_EQ(Popups(session), json::array()) << UIManager::PopupTypeName(kind);
        // The failed opening must not leave an entry in the registry either, where later lookups
        // by kind would come across it.
        EXPECT_EQ(ui->PopUpList().count(kind), 0u) << UIManager::PopupTypeName(kind);
        EXPECT_FALSE(ui->bPopupOpen()) << UIManager::PopupTypeName(kind);
    }
}

TEST_F(PopupTest, AMissingTemplateFileOpensNothingAndIsNamedOnce) {
    const std::vector<std::string> saved = engine::Resources::SearchPaths();
    const std::filesystem::path empty =
        std::filesystem::temp_directory_path() / "tilerise-no-assets";
    std::filesystem::create_directories(empty);
    // The search paths are shared by the whole process. With only an empty directory to search,
    // the template of Exit cannot be found.
    engine::Resources::SetSearchPaths({empty.string()});

    testing::internal::CaptureStderr();
    ui->OpenPopup(UIManager::Exit, true);
    // The second try fails like the first but must not write the line again.
    ui->OpenPopup(UIManager::Exit, true);
    const std::string log = testing::internal::GetCapturedStderr();
    // Restored before the first check, because a failing ASSERT leaves the test at once and the
    // tests after it would then run without their assets.
    engine::Resources::SetSearchPaths(saved);

    EXPECT_EQ(Popups(session), json::array());
    EXPECT_FALSE(ui->bPopupOpen());
    const std::string line = "missing asset: Prefabs/UI_prefabs/ExitPopUp\n";
    const size_t first = log.find(line);
    ASSERT_NE(first, std::string::npos) << log;
    // Searching from one character behind the first hit finds any repetition of the line.
    EXPECT_EQ(log.find(line, first + 1), std::string::npos) << log;
}

TEST_F(PopupTest, TheBackKeyClosesTheTopPopupThenOpensTheQuitQuestion) {
    AddTestPopup(UIManager::Loading);
    ui->OpenPopup(UIManager::Exit, true);
    ui->OpenPopup(UIManager::Loading, true);
    // Four presses in a row: the first closes Loading and leaves Exit, the second closes Exit, the
    // third finds the stack empty and opens the quit question, and the fourth closes that question
    // again.
    const std::vector<json> after = {json({"Exit"}), json::array(), json({"Exit"}), json::array()};
    for (const json& expected : after) {
        session.Key("back");
        EXPECT_EQ(Popups(session), expected);
    }
}

TEST_F(PopupTest, TheBackKeyDoesNothingWhileDisabled) {
    ui->bDisableBackKey = true;
    session.Key("back");
    EXPECT_EQ(Popups(session), json::array()) << "opens nothing";
    // The flag holds back the key only; opening a popup from code still works while it is set.
    ui->OpenPopup(UIManager::Exit, true);
    session.Key("back");
    EXPECT_EQ(Popups(session), json({"Exit"})) << "closes nothing";
    ui->bDisableBackKey = false;
    session.Key("back");
    EXPECT_EQ(Popups(session), json::array());
}

TEST_F(PopupTest, ConfirmingClosesTheMessageBeforeItsCallbackRuns) {
    json seen;
    ui->OpenMsgPopup_TwoBtn("Quit", [&] {
        // The stack is recorded inside the callback, where the message must already be gone. If
        // the callback ran first, the Exit it opens would lie on top, and closing from the top
        // would take Exit away and leave the message.
        seen = Popups(session);
        ui->OpenPopup(UIManager::Exit, true);
    });
    EXPECT_EQ(Popups(session), json({"Msg"}));
    EXPECT_TRUE(session.Find("popup:Msg/Button/2_Button").active);
    EXPECT_FALSE(session.Find("popup:Msg/Button/1_Button").active);

    session.Tap("popup:Msg/Button/2_Button/OK");
    EXPECT_EQ(seen, json::array());
    EXPECT_EQ(Popups(session), json({"Exit"}));
}

TEST_F(PopupTest, EachMessageButtonRunsItsOwnCallbackOnce) {
    struct Case {
        std::string button;
        int oks, cancels;
    };
    const Case cases[] = {{"popup:Msg/Button/2_Button/OK", 1, 0},
                          {"popup:Msg/Button/2_Button/Cancle", 0, 1}};
    for (const Case& c : cases) {
        int oks = 0, cancels = 0;
        ui->OpenMsgPopup_TwoBtn(
            "Quit", [&] { ++oks; }, [&] { ++cancels; });
        session.Tap(c.button);
        // Both buttons close the message; the two counts then show that one callback ran once and
        // the other not at all.
        EXPECT_EQ(Popups(session), json::array()) << c.button;
        EXPECT_EQ(oks, c.oks) << c.button;
        EXPECT_EQ(cancels, c.cancels) << c.button;
    }
}

TEST_F(PopupTest, TheBackKeyClosesAMessageWithoutItsCallbacks) {
    int calls = 0;
    // Both callbacks raise the same counter, so a zero rules out either of them: the back key is
    // not the same as pressing the cancel button.
    ui->OpenMsgPopup_TwoBtn(
        "Quit", [&] { ++calls; }, [&] { ++calls; });
    session.Key("back");
    EXPECT_EQ(Popups(session), json::array());
    EXPECT_EQ(calls, 0);
}

TEST_F(PopupTest, AConfirmCallbackMayAskAgainWithANewCallback) {
    std::vector<std::string> answers;
    ui->OpenMsgPopup_TwoBtn("Quit", [&] {
        answers.push_back("first");
        // This gives the popup a new callback while its old one is still running. If the popup
        // dropped its callback after the call instead of before it, the new one would be lost and
        // the second tap would add no answer.
        ui->OpenMsgPopup_TwoBtn("Quit", [&] { answers.push_back("second"); });
    });
    session.Tap("popup:Msg/Button/2_Button/OK");
    EXPECT_EQ(Popups(session), json({"Msg"}));
    session.Tap("popup:Msg/Button/2_Button/OK");
    EXPECT_EQ(answers, (std::vector<std::string>{"first", "second"}));
    EXPECT_EQ(Popups(session), json::array());
}

TEST_F(PopupTest, AMessageUnderAnotherPopupIgnoresItsConfirmButton) {
    int oks = 0;
    ui->OpenMsgPopup_TwoBtn("Quit", [&] { ++oks; });
    ui->OpenPopup(UIManager::Exit, true);
    auto* msg = dynamic_cast<MsgPopUp*>(ui->PopUpList().at(UIManager::Msg).Get());
    // The handler is called directly, which reaches the message although Exit lies in front of it.
    // Closing works from the top, so without a check of its own the message would take Exit off
    // the stack and still run its callback.
    msg->OnClickOK();
    EXPECT_EQ(Popups(session), json({"Msg", "Exit"}));
    EXPECT_EQ(oks, 0);
}

TEST_F(PopupTest, TheOneButtonMessageShowsItsTextAndClosesWithoutCallbacks) {
    ui->OpenMsgPopup_OneBtn("Quit");
    auto* msg = dynamic_cast<MsgPopUp*>(ui->PeekPopUpUI());
    ASSERT_NE(msg, nullptr);
    // "Quit" is the id of the message and not its text. The wording is spelled out here, so
    // changing the text means changing this test as well.
    EXPECT_EQ(msg->mText_Msg->text, "Leave Tile Rise?\nYour city will be waiting for you.");
    EXPECT_EQ(msg->mText_Ok_OneBtn->text, "Yes");
    EXPECT_TRUE(session.Find("popup:Msg/Button/1_Button").active);
    EXPECT_FALSE(session.Find("popup:Msg/Button/2_Button").active);
    session.Tap("popup:Msg/Button/1_Button/OK");
    EXPECT_EQ(Popups(session), json::array());
}

TEST_F(PopupTest, TheQuitQuestionAsksAndItsButtonsCloseOrQuit) {
    session.Key("back");
    auto* exit = dynamic_cast<ExitPopUp*>(ui->PeekPopUpUI());
    ASSERT_NE(exit, nullptr);
    EXPECT_EQ(exit->txtOk->text, "Yes");
    EXPECT_EQ(exit->txtNo->text, "No");
    EXPECT_FALSE(exit->txtTitle->text.empty());

    // The path has to follow the name of the button's object, which is spelled Cancle.
    session.Tap("popup:Exit/Button/Cancle");
    EXPECT_EQ(Popups(session), json::array());
    // Checked before the question is opened again, so that the finished state at the end can only
    // come from the OK button.
    EXPECT_FALSE(session.driver().Finished());

    session.Key("back");
    session.Tap("popup:Exit/Button/OK");
    EXPECT_TRUE(session.driver().Finished()) << "the app quits";
}

TEST_F(PopupTest, TheInGameNoticeClosesOnlyFromTheTop) {
    ui->OpenPopup(UIManager::MsgInGame, false);
    EXPECT_FALSE(ui->bPopupOpen());
    session.Tap("popup:MsgInGame/Image");
    EXPECT_EQ(Popups(session), json::array());

    ui->OpenPopup(UIManager::MsgInGame, false);
    ui->OpenPopup(UIManager::Exit, true);
    auto* notice = ui->PopUpList().at(UIManager::MsgInGame).Get();
    // Called directly because Exit now covers the notice. Both popups have to stay, since a close
    // from here would hit Exit on top.
    dynamic_cast<MsgInGamePopUp*>(notice)->OnClilckClose();
    EXPECT_EQ(Popups(session), json({"MsgInGame", "Exit"}));
}

TEST_F(PopupTest, TheInGameNoticeNamesTheBooster) {
    struct Case {
        int boost;
        std::string id;
    };
    // Boosters 1 to 4 have a text of their own; a number on either side of that range, such as 0,
    // 5 or -1, falls back to the general warning.
    const Case cases[] = {{1, "warning_boost1"}, {2, "warning_boost2"}, {3, "warning_boost3"},
                          {4, "warning_boost4"}, {0, "warning"},        {5, "warning"},
                          {-1, "warning"}};
    for (const Case& c : cases) EXPECT_EQ(MsgInGamePopUp::MessageIdFor(c.boost), c.id) << c.boost;
}

TEST_F(PopupTest, TheSpinnerTurnsOnceEveryFiveSecondsAcrossOpenings) {
    ui->OpenPopup(UIManager::Loading, true);
    engine::Transform* spinner = ui->PopUpList().at(UIManager::Loading)->transform()->Find("Image");
    ASSERT_NE(spinner, nullptr);
    // Brings the angle into 0 to 360 whatever its sign: a quarter turn clockwise is -90 and reads
    // as 270, just as 270 itself does.
    auto angle = [&] { return std::fmod(spinner->localEulerAngles().z + 360.0f, 360.0f); };
    session.Wait(1.25);
    EXPECT_NEAR(angle(), 270, 1.5) << "a quarter turn, clockwise";
    ui->ClosePopupUI();
    ui->OpenPopup(UIManager::Loading, true);
    session.Wait(1.25);
    // One turn in five seconds is 72 degrees a second, so 1.25 seconds make 90 and the angle goes
    // on from 270 to 180. With a second turn added on reopening it would move twice as fast and
    // end at 90. The tolerance of 1.5 covers one frame, which is 1.2 degrees at 60 frames a
    // second.
    EXPECT_NEAR(angle(), 180, 1.5) << "opening again does not add a second turn";
}

TEST(PopupScenes, TheBackKeyOnTheTitleDoesNothing) {
    GameSession session;
    session.Frames(1);
    // The result is not needed; the call makes sure that a manager is there to meet the back key
    // on the title.
    UIManager::Instance();
    session.Key("back");
    EXPECT_EQ(session.State()["popups"], json::array());
    EXPECT_EQ(session.State()["scene"], "title");
}

TEST(PopupScenes, TheBackKeyOnTheBoardCancelsAnAimedBoosterBeforeItPauses) {
    GameSession session;
    ASSERT_TRUE(flow::EnterLobby(session));
    SceneHandler::Instance()->LoadGame();
    ASSERT_TRUE(flow::RunUntilSettled(session, "game"));
    session.Frames(2);
    // The ad and the booster offer at the start have to be gone first, so that the key press meets
    // the bare board and an empty popup list at the end means that nothing was opened.
    flow::CloseAd(session);
    flow::DeclineStartBoost(session);
    BoosterManager* boosters = BoosterManager::Instance();
    boosters->currentBoostType = BoosterManager::Boost_2;
    session.Key("back");
    // End stands for no booster being aimed. The press is used up by the cancelling, so the pause
    // popup must not open from it as well.
    EXPECT_EQ(boosters->currentBoostType, BoosterManager::End);
    EXPECT_EQ(session.State()["popups"], json::array());
}
