// The command interpreter of `tilerise --headless`: one command line in, one JSON line out.
#pragma once

#include <cstdint>
#include <functional>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Math.h"

namespace engine {

class FrameHost;
class GameObject;

// Scenario tests, the browser build's checks and bots all drive the game through the same
// commands, so the interpreter is one class that both the headless program and the C++
// harness use; they cannot drift apart. It drives the game the way a player does (pointer,
// touches, keys, frames) plus a few set-up commands on the stores and the clock. Frames and
// input go through the frame host it is given, never to a backend directly, so the same
// commands can drive any host.
//
// The game's subsystems extend it without editing it: they register commands (the board's
// `swipe`, the scene handler's `start`), fields of `state` (a field whose provider answers
// nullopt is left out), path prefixes such as "popup:" or "cell:", fields of `find` (a
// widget's text or sprite), and reasons for `state` to report loading. Registering a name
// again replaces the earlier entry, so a subsystem may register each time it starts.
//
// Nothing here throws: malformed input and failures answer {"error": "why"} and the run
// goes on (the browser build cannot catch exceptions).
class Driver {
public:
    using Json = nlohmann::json;

    // One command line split into words; Tail keeps the spaces inside texts and paths.
    class Command {
    public:
        explicit Command(std::string_view line);
        const std::string& name() const { return name_; }
        const std::vector<std::string>& args() const { return args_; }
        // The line from argument i to its end, trailing spaces dropped; empty past the end.
        std::string Tail(size_t i) const;

    private:
        std::string line_;
        std::string name_;
        std::vector<std::string> args_;
        std::vector<size_t> starts_;  // where each argument begins in line_
    };

    using Handler = std::function<Json(Driver&, const Command&)>;
    using StateField = std::function<std::optional<Json>()>;
    using PathResolver = std::function<GameObject*(std::string_view key)>;
    using ObjectField = std::function<std::optional<Json>(GameObject*)>;
    using LoadingCheck = std::function<bool()>;

    // False (and nothing registered) for the names the driver answers itself.
    static bool AddCommand(const std::string& name, Handler handler);
    // False for "scene", "frame", "clock" and "loading"; "popups" and "ad" are meant to be
    // replaced by the popup framework and the ad manager.
    static bool AddStateField(const std::string& name, StateField field);
    // PREFIX:KEY/child/path: the resolver turns KEY into an object, the driver walks the rest.
    static void AddPathResolver(const std::string& prefix, PathResolver resolver);
    // False for "exists" and "active".
    static bool AddObjectField(const std::string& name, ObjectField field);
    static void AddLoadingCheck(const std::string& name, LoadingCheck check);

    explicit Driver(FrameHost& host) : host_(&host) {}

    // Carries out one command and answers one line of JSON (no line break).
    std::string Execute(std::string_view line);
    Json Run(std::string_view line);
    // After `quit`, or once the host's run is over (the game asked to quit).
    bool Finished() const;

    // Building blocks for the commands that subsystems add.
    Json RunFrames(int64_t count);
    // Sets the raw primary pointer, as a finger would; runs no frame.
    void SetPointer(Vector2 position, bool down);
    struct Found {
        GameObject* object = nullptr;  // null when missing
        std::string error;             // why it is missing
    };
    static Found Resolve(std::string_view path);
    static std::string PathOf(const GameObject* obj);
    static Json Error(std::string_view why);
    Json State() const;

private:
    using Member = Json (Driver::*)(const Command&);
    static Member BuiltIn(std::string_view name);

    Json Frames(const Command& c);
    Json Wait(const Command& c);
    Json Clock(const Command& c);
    Json Pointer(const Command& c);
    Json Touches(const Command& c);
    Json Tap(const Command& c);
    Json Key(const Command& c);
    Json Find(const Command& c);
    Json Prefs(const Command& c);
    Json Plain(const Command& c);
    Json Quit(const Command& c);
    Json StateCommand(const Command& c);

    FrameHost* host_;
    bool quit_ = false;
    bool pointerDown_ = false;
};

}  // namespace engine
