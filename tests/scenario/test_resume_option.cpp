// `tilerise --resume`: straight into the stored unfinished game, as the title's button and the
// lobby's "yes" to continue would open it; the lobby as usual when there is none to open.
#include <gtest/gtest.h>

#include <functional>
#include <nlohmann/json.hpp>
#include <string>

#include "../unit/ScratchDir.h"
#include "harness/FullBoard.h"
#include "harness/HeadlessProcess.h"

using nlohmann::json;

namespace {

// Frames until settled(state) holds, closing an advertisement as a player would; the last state.
json RunUntil(HeadlessProcess& game, const std::function<bool(const json&)>& settled) {
    // The state is read before the first frame, so a game that is already settled comes back
    // without advancing. The loop gives up after 900 frames or at an error reply and returns the
    // last state either way, so callers must test the condition again.
    json state = game.AskJson("state");
    for (int i = 0; i < 900 && !state.contains("error") && !settled(state); ++i) {
        if (state.contains("ad") && !state["ad"].is_null()) game.AskJson("tap ad:close");
        game.AskJson("frames 1");
        state = game.AskJson("state");
    }
    return state;
}

// A missing field counts as not settled: no scene reads as an empty name, no "loading" reads as
// still loading, and "ad" has to be present and null. An error reply therefore does not pass for a
// settled scene.
bool Settled(const json& state, const char* scene) {
    return state.value("scene", std::string()) == scene && !state.value("loading", true) &&
           (state.contains("ad") && state["ad"].is_null());
}

bool BoardWaiting(const json& state) {
    return Settled(state, "game") && state.value("gameState", std::string()) == "waitingForInput";
}

// Each test gets one scratch directory and runs several processes on it in turn. What one process
// stores there before it ends is what the next one finds, so a process has to finish before its
// successor starts.
class ResumeOption : public testing::Test {
protected:
    std::string Dir() const { return data_.Path().string(); }

    // The game of the sixteen buildings in stage 2, left unfinished; the state it showed.
    json StoreFullBoard() {
        // This function returns a value, so it can only use EXPECT, as gtest's ASSERT needs a void
        // function. After a failure it still returns the state, and the caller has to judge it.
        HeadlessProcess game({"--data-dir", Dir(), "--seed", "3"});
        const harness::Ask ask = [&](const std::string& line) { return game.AskJson(line); };
        const std::string why = harness::ReachFullBoard(ask, 2);
        EXPECT_EQ(why, "");
        // Taken before quitting, as the process can no longer be asked afterwards. Finish then
        // waits for the exit, so the record is complete when the next process opens the directory.
        const json state = game.AskJson("state");
        game.AskJson("quit");
        EXPECT_EQ(game.Finish(), 0);
        return state;
    }

    ScratchDir data_;
};

TEST_F(ResumeOption, OpensTheStoredGameAsTheLobbysContinueDoes) {
    const json stored = StoreFullBoard();
    ASSERT_TRUE(BoardWaiting(stored)) << stored.dump();

    // The seed differs from the 3 of the stored game, so an equal grid must come from the record
    // and not from the same run of random numbers.
    HeadlessProcess game({"--resume", "--data-dir", Dir(), "--seed", "4"});
    ASSERT_TRUE(game.Started()) << HeadlessProcess::Binary();
    const json board = RunUntil(game, BoardWaiting);
    ASSERT_TRUE(BoardWaiting(board)) << board.dump();
    // The resumed board must match in place, goal and points as well as in its tiles.
    for (const char* field : {"grid", "stage", "level", "goal", "score"})
        EXPECT_EQ(board[field], stored[field]) << field;
    EXPECT_EQ(board["popups"], json::array()) << "no continue question left behind";
    game.AskJson("wait 1");  // the fade-in, after which it says so
    game.AskJson("quit");
    EXPECT_EQ(game.Finish(), 0);
    EXPECT_NE(game.Log().find("resume: board"), std::string::npos) << game.Log();

    // Taken up once: the next run without it asks in the lobby again.
    HeadlessProcess again({"--data-dir", Dir(), "--seed", "5"});
    again.AskJson("frames 1");
    // Without the option the game stops at the title, so its button has to be tapped to get to the
    // lobby.
    again.AskJson("tap Canvas/NextSceneBtn");
    // Waits for the lobby and for a popup in it. If the question did not come, the loop would run
    // out and the size check below would fail on an empty list.
    const json lobby =
        RunUntil(again, [](const json& s) { return Settled(s, "main") && !s["popups"].empty(); });
    EXPECT_TRUE(Settled(lobby, "main")) << lobby.dump();
    EXPECT_EQ(lobby["popups"].size(), 1u) << "the continue question: " << lobby.dump();
}

TEST_F(ResumeOption, WithoutAStoredGameTheLobbyOpens) {
    HeadlessProcess game({"--resume", "--data-dir", Dir(), "--seed", "4"});
    ASSERT_TRUE(game.Started()) << HeadlessProcess::Binary();
    json lobby = RunUntil(game, [](const json& s) { return Settled(s, "main"); });
    ASSERT_TRUE(Settled(lobby, "main")) << lobby.dump();
    // The question could still open after the lobby has settled. The state is read again after
    // this wait, so an empty list means that none came.
    game.AskJson("wait 2");
    lobby = game.AskJson("state");
    EXPECT_EQ(lobby["scene"], "main");
    EXPECT_EQ(lobby["popups"], json::array());
    game.AskJson("quit");
    EXPECT_EQ(game.Finish(), 0);
    EXPECT_NE(game.Log().find("resume: lobby"), std::string::npos) << game.Log();
}

TEST_F(ResumeOption, ADamagedRecordIsDroppedAsTheLobbyDropsIt) {
    StoreFullBoard();
    {
        HeadlessProcess damage({"--data-dir", Dir(), "--seed", "4"});
        // Only the level is overwritten and the rest of the record stays, so the game finds a
        // record that exists but does not hold together. The inner block ends this process before
        // the next one starts.
        EXPECT_EQ(damage.AskJson("prefs set-int ContinueLevel 9"), json({{"ok", true}}));
        damage.AskJson("quit");
        EXPECT_EQ(damage.Finish(), 0);
    }
    HeadlessProcess game({"--resume", "--data-dir", Dir(), "--seed", "5"});
    const json lobby = RunUntil(game, [](const json& s) { return Settled(s, "main"); });
    ASSERT_TRUE(Settled(lobby, "main")) << lobby.dump();
    game.AskJson("wait 2");
    EXPECT_EQ(game.AskJson("state")["scene"], "main");
    // Falling back to the lobby is not enough: the record itself must be gone, or later runs would
    // meet it again.
    EXPECT_EQ(game.AskJson("prefs get ContinueData")["exists"], false);
    game.AskJson("quit");
    EXPECT_EQ(game.Finish(), 0);
    EXPECT_NE(game.Log().find("resume: lobby"), std::string::npos) << game.Log();
}

}  // namespace
