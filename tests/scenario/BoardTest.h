// What the board's scenario tests share: boards written as pictures, a game started on a
// stored board, and runs until a turn is over.
#pragma once

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>

#include "engine/core/Math.h"
#include "engine/render/Camera.h"
#include "harness/Flow.h"
#include "harness/GameSession.h"

namespace boardtest {

// A board as the grid holds it, cells[x][y].
using Cells = std::array<std::array<int, 4>, 4>;

// A board drawn row by row: rows[y][x], the first row the one a move "up" slides toward.
inline Cells FromRows(const std::array<std::array<int, 4>, 4>& rows) {
    Cells cells{};
    for (int x = 0; x < 4; ++x)
        for (int y = 0; y < 4; ++y) cells[x][y] = rows[y][x];
    return cells;
}

// The stored form of an unfinished game: x outer, y inner.
// Full, and no two equal neighbours: any move leaves the board stuck.
inline const Cells kStuck = FromRows({{{2, 4, 2, 4}, {4, 2, 4, 2}, {2, 4, 2, 4}, {4, 2, 4, 2}}});
// One merge away from the first level's goal of 64.
inline const Cells kOneFromGoal =
    FromRows({{{0, 0, 0, 0}, {32, 0, 0, 0}, {32, 0, 0, 0}, {0, 0, 0, 0}}});

inline std::string ContinueText(const Cells& cells) {
    std::string text;
    for (int x = 0; x < 4; ++x)
        for (int y = 0; y < 4; ++y) text += (text.empty() ? "" : ",") + std::to_string(cells[x][y]);
    return text;
}

inline Cells GridOf(const nlohmann::json& state) {
    Cells cells{};
    if (!state.contains("grid")) return cells;
    for (int x = 0; x < 4; ++x)
        for (int y = 0; y < 4; ++y) cells[x][y] = state["grid"][x][y].get<int>();
    return cells;
}

inline int Tiles(const Cells& cells) {
    int n = 0;
    for (const auto& column : cells)
        for (int v : column) n += v != 0;
    return n;
}

inline bool Transient(const nlohmann::json& state) {
    const std::string s = state.value("gameState", std::string());
    return s.empty() || s == "loaded" || s == "checkAnimation" || s == "check";
}

// Runs frames until the turn in progress is over; returns the state then.
inline nlohmann::json Settle(GameSession& session, int limit = 120) {
    nlohmann::json state = session.State();
    for (int i = 0; i < limit && Transient(state); ++i) {
        session.Frames(1);
        state = session.State();
    }
    return state;
}

// Starts a level the way the level select does, on a stored board when one is given, and
// runs until the board waits for input; the advertisement that opens a game is closed
// unless the test keeps it.
inline nlohmann::json StartBoard(GameSession& session, int stage, int level,
                                 const std::optional<Cells>& board = std::nullopt,
                                 bool closeAd = true) {
    if (board) session.PrefsSetText("ContinueData", ContinueText(*board));
    session.Frames(1);
    session.Command("start " + std::to_string(stage) + " " + std::to_string(level));
    nlohmann::json state = session.State();
    for (int i = 0; i < 600 && (state["loading"] != false || Transient(state)); ++i) {
        session.Frames(1);
        state = session.State();
    }
    if (closeAd && !state["ad"].is_null()) {
        session.Tap("ad:close");
        state = session.State();
    }
    EXPECT_EQ(state.value("gameState", std::string()), "waitingForInput") << state.dump();
    return state;
}

// A key press and the turn it makes.
inline nlohmann::json KeyTurn(GameSession& session, const std::string& key) {
    session.Key(key);
    return Settle(session);
}

inline nlohmann::json SwipeTurn(GameSession& session, float dx, float dy) {
    session.Command("swipe " + std::to_string(dx) + " " + std::to_string(dy));
    return Settle(session);
}

// `after` is `expected` with exactly one new tile (a 2 or a 4) on a cell empty in `expected`.
inline testing::AssertionResult PlusOneSpawn(const Cells& expected, const Cells& after) {
    int spawned = 0;
    for (int x = 0; x < 4; ++x)
        for (int y = 0; y < 4; ++y) {
            if (after[x][y] == expected[x][y]) continue;
            if (expected[x][y] != 0 || (after[x][y] != 2 && after[x][y] != 4))
                return testing::AssertionFailure()
                       << "cell (" << x << ", " << y << ") is " << after[x][y] << ", expected "
                       << expected[x][y];
            ++spawned;
        }
    if (spawned != 1) return testing::AssertionFailure() << spawned << " tiles spawned, not one";
    return testing::AssertionSuccess();
}

// Where the middle of the board is on the screen, in whole pixels.
inline engine::Vector2 BoardCentre() {
    engine::Camera* camera = engine::Camera::main();
    if (!camera) return {};
    const engine::Vector3 p = camera->WorldToScreenPoint({30, 0, 30});
    return {std::round(p.x), std::round(p.y)};
}

using flow::Msg;

}  // namespace boardtest
