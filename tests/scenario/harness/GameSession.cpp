/*
 * Runs the game inside the test process and turns method calls into the driver's text commands and
 * their JSON answers back into plain values. The constructor picks or makes a data folder and
 * boots the game; Restart shuts it down and boots it again on the same folder, and the destructor
 * shuts it down for good. Apart from Command, the calls go through Checked, which records a test
 * failure when the driver answers with an error.
 */
#include "GameSession.h"

#include <fmt/format.h>
#include <gtest/gtest.h>
#include <stdlib.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <system_error>

#include "app/GameBoot.h"
#include "engine/platform/DeviceClock.h"
#include "progression/TimeTools.h"

using nlohmann::json;

namespace {

// Nothing stored there yet: the game starts as a new installation.
bool FreshDataDir(const std::string& dir) {
    std::error_code error;
    // An existing but empty folder counts as fresh too. The overloads taking an error code report
    // trouble there instead of throwing.
    return !std::filesystem::exists(dir, error) || std::filesystem::is_empty(dir, error);
}

std::string MakeTempDir() {
    std::string pattern =
        (std::filesystem::temp_directory_path() / "tilerise-session-XXXXXX").string();
    // mkdtemp writes the chosen name over the X's in place, so pattern itself becomes the path.
    if (!mkdtemp(pattern.data())) {
        ADD_FAILURE() << "cannot make a temporary data folder";
        return {};
    }
    return pattern;
}

// The session's settings with the file's over them, as one temporary file; empty when there
// is nothing to add, or when the file is not a JSON object (it is then given as it is, so
// tests of a broken file see it broken).
std::string MergedSettings(const json& settings, const std::string& file) {
    if (!settings.is_object() || settings.empty()) return {};
    json merged = settings;
    if (!file.empty()) {
        std::ifstream in(file);
        const json given = in ? json::parse(in, nullptr, false) : json();
        if (!given.is_object()) return {};
        // Replaces whole top-level keys: {"a":{"x":1}} updated with {"a":{"y":2}} leaves
        // {"a":{"y":2}}, without x.
        merged.update(given);
    }
    static int made = 0;
    // The process id separates test programs running side by side, and the counter separates the
    // boots within one of them.
    const std::filesystem::path path =
        std::filesystem::temp_directory_path() /
        fmt::format("tilerise-session-settings-{}-{}.json", getpid(), ++made);
    std::ofstream(path) << merged.dump();
    return path.string();
}

}  // namespace

GameSession::GameSession() : GameSession(Options{}) {}

GameSession::GameSession(Options options) : options_(std::move(options)) {
    dataDir_ = options_.dataDir;
    if (dataDir_.empty()) {
        dataDir_ = MakeTempDir();
        // Marks the folder for removal by the destructor; a folder given in the options is left in
        // place, so a later session can continue on it.
        ownsDataDir_ = true;
    }
    // Has to be asked before Boot, after which the folder may no longer be empty.
    const bool fresh = ownsDataDir_ || FreshDataDir(dataDir_);
    Boot();
    // Comes after Boot because the preference is set through the driver of a running game. Restart
    // does not repeat it, so a later day's attendance is left as the test made it.
    if (fresh && options_.attendedToday)
        PrefsSetText("ATTENDTIME", TimeTools::TickText(engine::DeviceClock::Now().seconds));
}

GameSession::~GameSession() {
    // The game shuts down first, so its files are no longer in use when the folder is removed.
    ShutdownGame();
    if (ownsDataDir_ && !dataDir_.empty()) {
        std::error_code ignored;
        std::filesystem::remove_all(dataDir_, ignored);
    }
}

void GameSession::Boot() {
    BootOptions boot;
    boot.dataDir = dataDir_;
    // Each boot adds one more to the seed, so a restarted game gets a different seed while the
    // whole run stays repeatable.
    boot.seed = options_.seed + static_cast<uint64_t>(boots_);
    boot.clock = options_.clock;
    boot.clockFollowsGameTime = true;
    boot.lang = options_.lang;
    boot.screenWidth = options_.screenWidth;
    boot.screenHeight = options_.screenHeight;
    boot.safeArea = options_.safeArea;
    boot.settingsFile = options_.settingsFile;
    const std::string merged = MergedSettings(options_.settings, options_.settingsFile);
    // When nothing was merged, the path from the options stands, even if that file is missing or
    // broken.
    if (!merged.empty()) boot.settingsFile = merged;
    ++boots_;
    driver_ = engine::Driver(host_);
    BootGame(boot);
    // Read at boot: the file has served.
    if (!merged.empty()) std::filesystem::remove(merged);
}

void GameSession::Restart() {
    // The time must be read while the game still runs. Boot takes its clock from the options, so
    // storing it there lets the new run go on from this moment instead of the session's first
    // start.
    options_.clock = engine::DeviceClock::Format(engine::DeviceClock::Now().seconds);
    ShutdownGame();
    Boot();
}

json GameSession::Command(const std::string& line) { return driver_.Run(line); }

// The failure is not fatal: the test goes on and still gets the answer. A test that expects an
// error uses Command instead.
json GameSession::Checked(const std::string& line) {
    json answer = Command(line);
    if (answer.is_object() && answer.contains("error"))
        ADD_FAILURE() << "\"" << line << "\" answered " << answer.dump();
    return answer;
}

// Gives -1 when the answer carries no frame number, as an error answer may.
int64_t GameSession::FrameOf(const std::string& line) {
    const json answer = Checked(line);
    return answer.is_object() && answer.contains("frame") ? answer["frame"].get<int64_t>() : -1;
}

int64_t GameSession::Frames(int64_t count) { return FrameOf(fmt::format("frames {}", count)); }
int64_t GameSession::Wait(double seconds) { return FrameOf(fmt::format("wait {}", seconds)); }
int64_t GameSession::Press(float x, float y) { return FrameOf(fmt::format("press {} {}", x, y)); }
int64_t GameSession::Move(float x, float y) { return FrameOf(fmt::format("move {} {}", x, y)); }
int64_t GameSession::Release(float x, float y) {
    return FrameOf(fmt::format("release {} {}", x, y));
}
int64_t GameSession::Key(const std::string& key) { return FrameOf("key " + key); }

int64_t GameSession::Touches(const std::vector<engine::Vector2>& points) {
    // Points follow each other as x y pairs: (1, 2) and (3, 4) become "touches 1 2 3 4", and an
    // empty list sends the bare word.
    std::string line = "touches";
    for (const engine::Vector2& p : points) line += fmt::format(" {} {}", p.x, p.y);
    return FrameOf(line);
}

std::string GameSession::Clock(const std::string& change) {
    const json answer = Checked("clock " + change);
    return answer.value("clock", std::string());
}

std::string GameSession::Tap(const std::string& path) {
    const json answer = Checked("tap " + path);
    // Empty when the answer names nothing hit; the type is checked first because reading a null as
    // text would throw.
    return answer.contains("hit") && answer["hit"].is_string() ? answer["hit"].get<std::string>()
                                                               : std::string();
}

GameSession::FindResult GameSession::Find(const std::string& path) {
    const json answer = Checked("find " + path);
    FindResult found;
    found.exists = answer.value("exists", false);
    found.active = answer.value("active", false);
    // Text and sprite are copied only when they are strings; otherwise the result keeps its
    // defaults.
    if (answer.contains("text") && answer["text"].is_string())
        found.text = answer["text"].get<std::string>();
    if (answer.contains("sprite") && answer["sprite"].is_string())
        found.sprite = answer["sprite"].get<std::string>();
    return found;
}

json GameSession::State() { return Checked("state"); }

GameSession::StoredRead GameSession::Read(const std::string& line) {
    const json answer = Checked(line);
    // A key that is not stored reads as false, 0 and empty text. The default is typed int64_t
    // because value() returns its default's type, and a plain 0 would cut large numbers down to
    // int.
    return {answer.value("exists", false), answer.value("int", int64_t{0}),
            answer.value("text", std::string())};
}

GameSession::StoredRead GameSession::PrefsGet(const std::string& key) {
    return Read("prefs get " + key);
}
void GameSession::PrefsSetInt(const std::string& key, int value) {
    Checked(fmt::format("prefs set-int {} {}", key, value));
}
void GameSession::PrefsSetText(const std::string& key, const std::string& text) {
    Checked("prefs set-text " + key + " " + text);
}
void GameSession::PrefsDelete(const std::string& key) { Checked("prefs delete " + key); }
GameSession::StoredRead GameSession::PlainGet(const std::string& key) {
    return Read("plain get " + key);
}
// Takes 64 bits, unlike PrefsSetInt, so tests can store plain numbers beyond the range of int.
void GameSession::PlainSetInt(const std::string& key, int64_t value) {
    Checked(fmt::format("plain set-int {} {}", key, value));
}
void GameSession::PlainSetText(const std::string& key, const std::string& text) {
    Checked("plain set-text " + key + " " + text);
}
void GameSession::PlainDelete(const std::string& key) { Checked("plain delete " + key); }
