// The lobby and the board without the day's delivery truck in front of them: for tests about
// something else, the attendance is stored as done today before the first check.
#pragma once

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "BoardTest.h"
#include "harness/Flow.h"
#include "harness/GameSession.h"

namespace today {

// The sessions' clock (2026-01-05T09:00:00) as the attendance's tick text.
constexpr const char* kAttended = "639032004000000000";

inline void MarkAttended(GameSession& session) {
    session.Frames(1);
    session.PrefsSetText("ATTENDTIME", kAttended);
}

inline nlohmann::json StartBoard(GameSession& session, int stage, int level,
                                 const boardtest::Cells& board) {
    MarkAttended(session);
    return boardtest::StartBoard(session, stage, level, board);
}

// The lobby reached from the title with nothing open over it.
inline void EnterLobby(GameSession& session) {
    MarkAttended(session);
    ASSERT_TRUE(flow::EnterLobby(session));
    ASSERT_EQ(flow::Popups(session), nlohmann::json::array());
}

}  // namespace today
