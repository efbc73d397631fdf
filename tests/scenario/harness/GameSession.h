// The whole game inside a test, driven with the verbs of `tilerise --headless`.
#pragma once

#include <cstdint>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Math.h"
#include "engine/driver/Driver.h"
#include "engine/platform/headless/HeadlessHost.h"

// Scenario tests play the game the way the headless program does, and every verb here is
// a driver command underneath, so a test and a script of the same commands see the same
// game. A session boots a fresh engine on its own data folder (a new temporary folder unless
// one is given, removed at the end) with a fixed seed and clock, and shuts it down when it
// ends. A verb whose command fails adds a test failure naming the command and the reason;
// Command() returns any answer as it is, for tests about the errors themselves.
class GameSession {
public:
    struct Options {
        uint64_t seed = 1;
        std::optional<std::string> clock = "2026-01-05T09:00:00";  // none: the real clock's reading
        std::string lang = "English";
        int screenWidth = 1080;
        int screenHeight = 1920;
        std::optional<engine::Rect> safeArea;  // none: the whole screen
        std::string settingsFile;
        // Settings laid over the shipped ones, under settingsFile's. By default a session
        // lifts the interstitials' frequency cap and answers ad loads in the next frame, so
        // every game start and lobby load shows its ad as the tests of those moments expect.
        nlohmann::json settings = {{"adInterstitialCapSeconds", 0}, {"adLoadMilliseconds", 0}};
        std::string dataDir;  // empty: a fresh temporary folder owned by the session
        // A fresh folder's player (a temporary folder, or a given one that is missing or
        // empty) has had today's delivery truck already, so the truck of the
        // first attendance check does not cover what a test is about; false: a new player.
        bool attendedToday = true;
    };

    struct FindResult {
        bool exists = false;
        bool active = false;
        std::optional<std::string> text;
        std::optional<std::string> sprite;
    };

    struct StoredRead {
        bool exists = false;
        int64_t number = 0;
        std::string text;
    };

    GameSession();
    explicit GameSession(Options options);
    ~GameSession();
    GameSession(const GameSession&) = delete;
    GameSession& operator=(const GameSession&) = delete;

    // Any driver command, answered as it is.
    nlohmann::json Command(const std::string& line);

    // Each returns the frame count after it.
    int64_t Frames(int64_t count);
    int64_t Wait(double seconds);
    int64_t Press(float x, float y);
    int64_t Move(float x, float y);
    int64_t Release(float x, float y);
    int64_t Touches(const std::vector<engine::Vector2>& points);
    int64_t Key(const std::string& key);
    // "+2h", "-1d" or a date-time; returns the clock's text after it.
    std::string Clock(const std::string& change);
    // The path of what the press landed on; empty when it landed on nothing.
    std::string Tap(const std::string& path);
    FindResult Find(const std::string& path);
    nlohmann::json State();

    StoredRead PrefsGet(const std::string& key);
    void PrefsSetInt(const std::string& key, int value);
    void PrefsSetText(const std::string& key, const std::string& text);
    void PrefsDelete(const std::string& key);
    StoredRead PlainGet(const std::string& key);
    void PlainSetInt(const std::string& key, int64_t value);
    void PlainSetText(const std::string& key, const std::string& text);
    void PlainDelete(const std::string& key);

    // Ends the run and starts the game again on the same data folder, as a player closing
    // and reopening the app: the clock goes on from where it was and the seed moves on.
    void Restart();
    const std::string& DataDir() const { return dataDir_; }
    engine::Driver& driver() { return driver_; }

private:
    void Boot();
    // Command() that adds a test failure on an error answer.
    nlohmann::json Checked(const std::string& line);
    int64_t FrameOf(const std::string& line);
    StoredRead Read(const std::string& line);

    Options options_;
    std::string dataDir_;
    bool ownsDataDir_ = false;
    int boots_ = 0;
    engine::HeadlessHost host_;
    engine::Driver driver_{host_};
};
