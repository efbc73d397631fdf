/*
 * Drives the game by text commands from the title to a board of sixteen tiles that cannot merge.
 * ReachFullBoard sends its commands in a fixed order, checks their answers for errors, and between
 * scenes runs single frames until the polled state fits. The first step found to have failed ends
 * the run with a message that quotes the answer or state, so an empty string means success.
 */
#include "FullBoard.h"

using nlohmann::json;

namespace harness {

namespace {

// Generous for a scene change with its fades and the tiles built in the background.
constexpr int kFrameLimit = 900;

bool Failed(const json& answer) { return !answer.is_object() || answer.contains("error"); }

std::string Why(const std::string& line, const json& answer) {
    return "\"" + line + "\" answered " + answer.dump();
}

// Runs frames until settled(state) holds; the last state read.
json RunUntil(const Ask& ask, const std::function<bool(const json&)>& settled) {
    // The state is read before any frame runs, so a condition that already holds costs none.
    // Reaching the limit or a failed answer also ends the loop, so callers test the returned state
    // again.
    json state = ask("state");
    for (int i = 0; i < kFrameLimit && !Failed(state) && !settled(state); ++i) {
        ask("frames 1");
        state = ask("state");
    }
    return state;
}

bool InScene(const json& state, const char* scene) {
    // A missing "loading" counts as still loading, so an incomplete state is not taken for a
    // settled scene.
    return state.value("scene", std::string()) == scene && state.value("loading", true) == false;
}

std::string CloseAd(const Ask& ask, const json& state) {
    if (!state.contains("ad") || state["ad"].is_null()) return {};
    const json answer = ask("tap ad:close");
    return Failed(answer) ? Why("tap ad:close", answer) : std::string();
}

int Tiles(const json& state) {
    int tiles = 0;
    if (!state.contains("grid")) return 0;
    for (const json& column : state["grid"])
        for (const json& cell : column) tiles += cell.get<int>() != 0;
    return tiles;
}

}  // namespace

std::string FullBoardText() {
    std::string text;
    // Doubling from 2 to 65536 gives 2^1 to 2^16, sixteen values for the sixteen cells, written as
    // "2,4,8" and so on without spaces.
    for (int value = 2; value <= 65536; value *= 2)
        text += (text.empty() ? "" : ",") + std::to_string(value);
    return text;
}

std::string ReachFullBoard(const Ask& ask, int stage) {
    for (const std::string line : {"frames 1", "tap Canvas/NextSceneBtn"})
        if (const json answer = ask(line); Failed(answer)) return Why(line, answer);

    const json lobby = RunUntil(ask, [](const json& s) { return InScene(s, "main"); });
    if (!InScene(lobby, "main")) return "the lobby did not open: " + lobby.dump();
    if (std::string why = CloseAd(ask, lobby); !why.empty()) return why;
    // Stored once the lobby is up, so the board continues it without the lobby asking first.
    const std::string store = "prefs set-text ContinueData " + FullBoardText();
    if (const json answer = ask(store); Failed(answer)) return Why(store, answer);

    const std::string start = "start " + std::to_string(stage) + " 0";
    if (const json answer = ask(start); Failed(answer)) return Why(start, answer);
    const json board = RunUntil(ask, [](const json& s) {
        // The scene can be up before the board takes input, so both are waited for.
        return InScene(s, "game") && s.value("gameState", std::string()) == "waitingForInput";
    });
    if (!InScene(board, "game")) return "the board did not open: " + board.dump();
    if (std::string why = CloseAd(ask, board); !why.empty()) return why;
    if (Tiles(board) != 16) return "the board does not hold 16 tiles: " + board.dump();
    return {};
}

}  // namespace harness
