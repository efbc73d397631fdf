// The player's path through the scenes, shared by the scenario tests: run until something
// holds, wait for a scene to settle, enter the lobby from the title as a player does.
#pragma once

#include <algorithm>
#include <functional>
#include <nlohmann/json.hpp>
#include <string>

#include "GameSession.h"

namespace flow {

// Runs single frames until done holds or the limit is reached; returns whether it holds.
inline bool RunUntil(GameSession& session, const std::function<bool()>& done, int limit = 900) {
    for (int i = 0; i < limit && !done(); ++i) session.Frames(1);
    return done();
}

// The scene is the one named and no scene change is running.
inline bool Settled(GameSession& session, const std::string& scene) {
    const nlohmann::json state = session.State();
    return state["scene"] == scene && state["loading"] == false;
}

inline bool RunUntilSettled(GameSession& session, const std::string& scene, int limit = 900) {
    return RunUntil(
        session, [&] { return Settled(session, scene); }, limit);
}

// The kinds of the popups open, the first opened first.
inline nlohmann::json Popups(GameSession& session) { return session.State()["popups"]; }

inline bool IsOpen(GameSession& session, const std::string& kind) {
    const nlohmann::json open = Popups(session);
    return std::find(open.begin(), open.end(), kind) != open.end();
}

// The message of an id in the game's language.
inline std::string Msg(GameSession& session, const std::string& id) {
    return session.Command("msg " + id).value("text", std::string());
}

// Closes the advertisement on screen, if any; returns whether one was closed.
inline bool CloseAd(GameSession& session) {
    if (session.State()["ad"].is_null()) return false;
    session.Tap("ad:close");
    return true;
}

// Declines the start booster that a new game offers, if it is open; returns whether it was.
inline bool DeclineStartBoost(GameSession& session) {
    if (!IsOpen(session, "StartBoost")) return false;
    session.Tap("popup:StartBoost/close_button");
    return true;
}

// Through the title button to the lobby, as a player gets there; the lobby's interstitial is
// closed unless the test keeps it. Returns whether the lobby was reached.
inline bool EnterLobby(GameSession& session, bool closeAd = true) {
    session.Frames(1);
    session.Tap("Canvas/NextSceneBtn");
    if (!RunUntilSettled(session, "main")) return false;
    if (closeAd) CloseAd(session);
    return session.State()["ad"].is_null() || !closeAd;
}

}  // namespace flow
