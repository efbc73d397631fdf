/*
 * Turns one line of text into an action on the running game and one JSON answer. Execute
 * serialises what Run returns; Run splits the line into words, tries the built-in members first
 * and then the handlers that subsystems registered. Input commands set the pointer, touches or a
 * key on the frame host and then step frames. Registrations sit in one registry shared by the
 * whole process, while the quit flag and the last pointer state belong to each Driver. The paths
 * given to tap and find go through Resolve, which reports a missing object as text instead of
 * failing.
 */
#include "engine/driver/Driver.h"

#include <algorithm>
#include <charconv>
#include <climits>
#include <cmath>
#include <cstdlib>
#include <map>

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/platform/DeviceClock.h"
#include "engine/platform/FrameHost.h"
#include "engine/storage/PlayerPrefs.h"
#include "engine/ui/ScreenPoint.h"

namespace engine {

namespace {

using Json = nlohmann::json;

// Bounds on one command, so that a typo cannot hang a run: ten minutes of game time runs
// in well under a minute even on a busy board, and a phone tracks ten fingers at most.
constexpr int64_t kMaxFrames = 36'000;
// At the 60 steps a second that Wait's example implies, 600 seconds is exactly kMaxFrames. Change
// the two together: if this one grew alone, the clamp in Wait would cut a long wait short without
// an error.
constexpr double kMaxWaitSeconds = 600;
constexpr size_t kMaxTouches = 10;

// std::less<> lets find take a string_view without building a string. The maps are ordered, so
// state fields, object fields and loading checks run in name order, not in order of registration.
struct Registry {
    std::map<std::string, Driver::Handler, std::less<>> commands;
    std::map<std::string, Driver::StateField, std::less<>> stateFields;
    std::map<std::string, Driver::PathResolver, std::less<>> resolvers;
    std::map<std::string, Driver::ObjectField, std::less<>> objectFields;
    std::map<std::string, Driver::LoadingCheck, std::less<>> loadingChecks;
};

// Built on first use, so a registration made while another file's statics are being initialised
// still finds it ready. Nothing locks the maps: registering and running commands belong on one
// thread.
Registry& R() {
    static Registry r;
    return r;
}

bool IsSpace(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }

// The whole text must be the number: "12x" fails because ptr stops at the x, "+5" because
// from_chars takes no plus sign, and a value beyond 64 bits through ec. After a failure out may
// still have changed (12 in the first case), so callers must not use it.
bool ParseInt(std::string_view text, int64_t& out) {
    const char* end = text.data() + text.size();
    auto [ptr, ec] = std::from_chars(text.data(), end, out);
    return ec == std::errc() && ptr == end && !text.empty();
}

// strtod, not from_chars: the browser's C++ library has no floating-point from_chars.
bool ParseNumber(std::string_view text, double& out) {
    // strtod would skip leading blanks, so they are refused here.
    if (text.empty() || IsSpace(text.front())) return false;
    // strtod needs a terminating zero, which a string_view does not promise.
    const std::string copy(text);
    char* end = nullptr;
    out = std::strtod(copy.c_str(), &end);
    // strtod also accepts "inf" and "nan" and turns 1e999 into infinity; isfinite refuses all
    // three.
    return end == copy.c_str() + copy.size() && std::isfinite(out);
}

// Leaves out untouched unless both coordinates parse.
bool ParsePoint(const std::string& x, const std::string& y, Vector2& out) {
    double px = 0, py = 0;
    if (!ParseNumber(x, px) || !ParseNumber(y, py)) return false;
    out = {static_cast<float>(px), static_cast<float>(py)};
    return true;
}

Json Ok() { return {{"ok", true}}; }

// The first active object named name, depth first through the loaded scene and then the
// persistent root.
GameObject* FirstActiveNamed(std::string_view name) {
    GameObject* found = nullptr;
    for (GameObject* root : AllRootObjects()) {
        // The callback returns true once found is set, to end the walk there; if the walk went on,
        // a later match would overwrite the first.
        root->Walk([&](GameObject* g) {
            if (g->IsAlive() && g->activeInHierarchy() && g->name() == name) found = g;
            return found != nullptr;
        });
        if (found) break;
    }
    return found;
}

// PREFIX:KEY/child/path, the key looked up by the prefix's resolver (or by name for "any").
Driver::Found ResolvePrefixed(std::string_view prefix, std::string_view rest) {
    // For "any:Panel/Close/Icon" the key is "Panel" and below is "Close/Icon". Without a slash cut
    // is npos, so substr takes the whole rest as the key.
    const size_t cut = rest.find('/');
    const std::string_view key = rest.substr(0, cut);
    const std::string_view below =
        cut == std::string_view::npos ? std::string_view{} : rest.substr(cut + 1);
    const std::string named = std::string(prefix) + ":" + std::string(key);
    GameObject* head = nullptr;
    if (prefix == "any") {
        head = FirstActiveNamed(key);
        if (!head) return {nullptr, "no active object named \"" + std::string(key) + "\""};
    } else {
        // An unregistered prefix and a key its resolver does not know give the same answer.
        auto it = R().resolvers.find(prefix);
        head = it == R().resolvers.end() ? nullptr : it->second(key);
        // An object destroyed this frame is gone for the player already.
        if (!head || !head->IsAlive())
            return {nullptr, "no " + std::string(prefix) + " " + std::string(key)};
    }
    // Also the way out for a trailing slash: "any:Panel/" means the head itself.
    if (below.empty()) return {head, {}};
    // What is found may be inactive, even below an active head; Tap checks for that itself, and
    // Find reports it.
    Transform* t = head->transform()->Find(below);
    if (!t) return {nullptr, "no \"" + std::string(below) + "\" under " + named};
    return {t->gameObject(), {}};
}

// A plain path starts at a root of the loaded scene or the persistent root. Several roots
// may share a name; an active match wins over an inactive one.
Driver::Found ResolvePlain(std::string_view path) {
    const size_t slash = path.find('/');
    const std::string_view rootName = path.substr(0, slash);
    const std::string_view below =
        slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
    // Only the first inactive match is kept, as a fallback. With two roots named "UI" that both
    // hold "Shop", the first switched off and the second on, "UI/Shop" gives the second. A root
    // that lacks the child is passed over, not taken as a failure.
    GameObject* inactive = nullptr;
    for (GameObject* root : AllRootObjects()) {
        if (root->name() != rootName) continue;
        Transform* t = below.empty() ? root->transform() : root->transform()->Find(below);
        if (!t) continue;
        if (t->gameObject()->activeInHierarchy()) return {t->gameObject(), {}};
        if (!inactive) inactive = t->gameObject();
    }
    if (inactive) return {inactive, {}};
    return {nullptr, "no object at " + std::string(path)};
}

// Names match exactly, in lower case; anything else gives nullopt, which Key answers with its
// usage text.
std::optional<engine::Key> KeyNamed(std::string_view name) {
    static const std::map<std::string_view, engine::Key> kKeys = {{"up", Key::Up},
                                                                  {"down", Key::Down},
                                                                  {"left", Key::Left},
                                                                  {"right", Key::Right},
                                                                  {"back", Key::Escape}};
    auto it = kKeys.find(name);
    if (it == kKeys.end()) return std::nullopt;
    return it->second;
}

// A set-up answered ok is on disk: a test may kill the program right after the answer. Reads
// change nothing, so only the writing verbs wait.
struct CommitOnExit {
    ~CommitOnExit() { PlayerPrefs::Flush(); }
};

// What `prefs get` and `plain get` answer.
Json StoredRead(bool exists, int64_t number, const std::string& text) {
    // The same key read both as a number and as text. exists tells a stored 0 or empty text from a
    // missing key, which reads back as those same defaults.
    return {{"exists", exists}, {"int", number}, {"text", text}};
}

}  // namespace

// Commands.

Driver::Command::Command(std::string_view line) : line_(line) {
    // Records where each argument starts as well as its text. "tap  Main Menu/Play" gives the name
    // "tap", the arguments "Main" and "Menu/Play" and the starts 5 and 10, so Tail(0) can return
    // "Main Menu/Play" as one path. The starts are offsets into line_, not pointers, so a copied
    // Command stays valid.
    size_t i = 0;
    bool first = true;
    while (i < line_.size()) {
        while (i < line_.size() && IsSpace(line_[i])) ++i;
        if (i >= line_.size()) break;
        const size_t start = i;
        while (i < line_.size() && !IsSpace(line_[i])) ++i;
        std::string word = line_.substr(start, i - start);
        if (first) {
            name_ = std::move(word);
            first = false;
        } else {
            args_.push_back(std::move(word));
            starts_.push_back(start);
        }
    }
}

std::string Driver::Command::Tail(size_t i) const {
    // Past the end means an argument that was not given: for "prefs set-text k", Tail(2) is empty
    // and an empty text is stored.
    if (i >= starts_.size()) return {};
    size_t end = line_.size();
    while (end > starts_[i] && IsSpace(line_[end - 1])) --end;
    // Spaces between words survive, but those before the argument do not, since a start is the
    // first character after them.
    return line_.substr(starts_[i], end - starts_[i]);
}

// Run uses this to dispatch and AddCommand to refuse taken names, so a new built-in needs only an
// entry here. press, move and release share one member, which tells them apart by the command's
// name.
Driver::Member Driver::BuiltIn(std::string_view name) {
    static const std::map<std::string_view, Member> kBuiltIns = {
        {"frames", &Driver::Frames},   {"wait", &Driver::Wait},
        {"clock", &Driver::Clock},     {"press", &Driver::Pointer},
        {"move", &Driver::Pointer},    {"release", &Driver::Pointer},
        {"touches", &Driver::Touches}, {"tap", &Driver::Tap},
        {"key", &Driver::Key},         {"find", &Driver::Find},
        {"prefs", &Driver::Prefs},     {"plain", &Driver::Plain},
        {"quit", &Driver::Quit},       {"state", &Driver::StateCommand}};
    auto it = kBuiltIns.find(name);
    return it == kBuiltIns.end() ? nullptr : it->second;
}

// Registration.

bool Driver::AddCommand(const std::string& name, Handler handler) {
    // Run looks at the built-ins first, so a handler under one of their names would never be
    // called.
    if (BuiltIn(name)) return false;
    R().commands[name] = std::move(handler);
    return true;
}

// State lets a registered field replace or erase the key of its name, so the four that must always
// be the driver's own are refused.
bool Driver::AddStateField(const std::string& name, StateField field) {
    for (const char* own : {"scene", "frame", "clock", "loading"})
        if (name == own) return false;
    R().stateFields[name] = std::move(field);
    return true;
}

// A prefix must hold no colon or slash, because Resolve cuts at the first colon and only when it
// comes before any slash. "any" is answered before the resolvers are consulted, so one registered
// under that name is not used.
void Driver::AddPathResolver(const std::string& prefix, PathResolver resolver) {
    R().resolvers[prefix] = std::move(resolver);
}

bool Driver::AddObjectField(const std::string& name, ObjectField field) {
    // Find fills these two in before it asks the registered fields, which would overwrite them.
    if (name == "exists" || name == "active") return false;
    R().objectFields[name] = std::move(field);
    return true;
}

void Driver::AddLoadingCheck(const std::string& name, LoadingCheck check) {
    R().loadingChecks[name] = std::move(check);
}

// Running.

std::string Driver::Execute(std::string_view line) {
    // Texts from the game may hold broken UTF-8; the answer must still be one valid line.
    return Run(line).dump(-1, ' ', false, Json::error_handler_t::replace);
}

Json Driver::Run(std::string_view line) {
    const Command c(line);
    if (c.name().empty()) return Error("empty command");
    if (Member own = BuiltIn(c.name())) return (this->*own)(c);
    if (auto it = R().commands.find(c.name()); it != R().commands.end()) {
        // The handler may register commands itself; call a copy.
        Handler handler = it->second;
        return handler(*this, c);
    }
    return Error("unknown command \"" + c.name() + "\"");
}

bool Driver::Finished() const { return quit_ || host_->Finished(); }

// count is not bounded here; Frames and Wait check it first, and a registered command has to do
// the same. The frame number is read after the step, so the answer is where the run now stands.
Json Driver::RunFrames(int64_t count) {
    host_->StepFrames(count);
    return {{"frame", Time::frameCount}};
}

void Driver::SetPointer(Vector2 position, bool down) {
    // Remembered so that a later move knows whether it is dragging.
    pointerDown_ = down;
    host_->SetPointer(position, down);
}

Json Driver::Error(std::string_view why) { return {{"error", std::string(why)}}; }

// Built from the object upwards, each parent put in front, in the form Resolve reads:
// "Canvas/Panel/Close". Names need not be unique, so among twins the path may lead back to another
// object.
std::string Driver::PathOf(const GameObject* obj) {
    if (!obj) return {};
    std::string path = obj->name();
    for (const GameObject* g = obj->parent(); g; g = g->parent()) path = g->name() + "/" + path;
    return path;
}

Driver::Found Driver::Resolve(std::string_view path) {
    if (path.empty()) return {nullptr, "empty path"};
    const size_t colon = path.find(':');
    // Only a colon before the first slash marks a prefix: "popup:Shop/Close" is prefixed,
    // "Canvas/a:b" is plain. Without a slash the right-hand find gives npos, the largest value, so
    // any colon counts. A root named "A:B" is therefore reached as "any:A:B", not by its plain
    // path.
    if (colon != std::string_view::npos && colon < path.find('/'))
        return ResolvePrefixed(path.substr(0, colon), path.substr(colon + 1));
    return ResolvePlain(path);
}

Json Driver::State() const {
    Scene* scene = SceneManager::GetActiveScene();
    bool loading = SceneManager::IsLoading();
    // Once loading is true the remaining checks are not called, so a check must not count on
    // running for every state.
    for (auto& [name, check] : R().loadingChecks) loading = loading || check();
    Json state = {{"scene", scene ? scene->name() : std::string()},
                  {"frame", Time::frameCount},
                  {"clock", DeviceClock::NowText()},
                  {"loading", loading},
                  {"popups", Json::array()},
                  {"ad", nullptr}};
    // Runs after the defaults are in place, so a field can replace popups or ad. One that answers
    // nullopt removes its key altogether, default included.
    for (auto& [name, field] : R().stateFields) {
        if (std::optional<Json> value = field())
            state[name] = std::move(*value);
        else
            state.erase(name);
    }
    return state;
}

// The built-in commands.

Json Driver::Frames(const Command& c) {
    int64_t n = 0;
    // The argument count is tested first because args()[0] may be read only when there is one.
    if (c.args().size() != 1 || !ParseInt(c.args()[0], n) || n < 0 || n > kMaxFrames)
        return Error("usage: frames N, with N from 0 to " + std::to_string(kMaxFrames));
    return RunFrames(n);
}

Json Driver::Wait(const Command& c) {
    double seconds = 0;
    if (c.args().size() != 1 || !ParseNumber(c.args()[0], seconds) || seconds < 0 ||
        seconds > kMaxWaitSeconds)
        return Error("usage: wait S, with S seconds of game time from 0 to " +
                     std::to_string(static_cast<int>(kMaxWaitSeconds)));
    // The frames whose ends reach S; a hair of slack so that "wait 0.5" is 30 frames, not 31.
    const double frames = std::ceil(seconds * FrameHost::kStepsPerSecond - 1e-6);
    // At 60 steps a second, 0.51 seconds is 30.6 steps and runs 31 frames. For 0 the slack leaves
    // ceil with a negative zero, which becomes no frames.
    return RunFrames(
        static_cast<int64_t>(std::clamp(frames, 0.0, static_cast<double>(kMaxFrames))));
}

Json Driver::Clock(const Command& c) {
    static constexpr const char* kUsage =
        "usage: clock +N(s|m|h|d), clock -N(s|m|h|d) or clock YYYY-MM-DDTHH:MM:SS";
    if (c.args().size() != 1) return Error(kUsage);
    const std::string& arg = c.args()[0];
    // Three characters is the shortest offset, such as "+1s": a sign, a digit and a unit. Anything
    // else is tried as a date.
    if (arg.size() >= 3 && (arg[0] == '+' || arg[0] == '-')) {
        static const std::map<char, int64_t> kUnits = {
            {'s', 1}, {'m', 60}, {'h', 3600}, {'d', 86400}};
        // "+90m" splits into the unit 'm' and the middle "90". The sign is already taken off, so a
        // negative n can only come from a second one, as in "+-5m", and is refused.
        auto unit = kUnits.find(arg.back());
        int64_t n = 0;
        // Whole numbers of at most a few thousand years either way.
        if (unit == kUnits.end() || !ParseInt(std::string_view(arg).substr(1, arg.size() - 2), n) ||
            n < 0 || n > 100'000'000'000 / unit->second)
            return Error(kUsage);
        // "-90m" advances by -5400 seconds. The bound above is divided by the unit, so the product
        // stays within 100'000'000'000: no overflow, and exact as a double.
        DeviceClock::Advance(static_cast<double>((arg[0] == '-' ? -n : n) * unit->second));
    } else if (std::optional<int64_t> at = DeviceClock::Parse(arg)) {
        DeviceClock::Set(*at);
    } else {
        return Error(kUsage);
    }
    return {{"clock", DeviceClock::NowText()}};
}

Json Driver::Pointer(const Command& c) {
    Vector2 p;
    if (c.args().size() != 2 || !ParsePoint(c.args()[0], c.args()[1], p))
        return Error("usage: " + c.name() + " X Y");
    // move keeps the last state, so press, move, release makes a drag, with one frame run for
    // each.
    const bool down = c.name() == "press" ? true : c.name() == "release" ? false : pointerDown_;
    SetPointer(p, down);
    return RunFrames(1);
}

Json Driver::Touches(const Command& c) {
    // No coordinates at all is valid and hands the host an empty list.
    if (c.args().size() % 2 != 0 || c.args().size() / 2 > kMaxTouches)
        return Error("usage: touches X1 Y1 [X2 Y2 ...], at most " + std::to_string(kMaxTouches) +
                     " touches");
    std::vector<Vector2> touches;
    for (size_t i = 0; i < c.args().size(); i += 2) {
        Vector2 p;
        // Every point is parsed before the host is told anything, so one bad number changes no
        // touches and runs no frame.
        if (!ParsePoint(c.args()[i], c.args()[i + 1], p)) return Error("touches: not a number");
        touches.push_back(p);
    }
    host_->SetTouches(touches);
    return RunFrames(1);
}

Json Driver::Tap(const Command& c) {
    // The rest of the line, not the first argument, so object names may contain spaces.
    const std::string path = c.Tail(0);
    if (path.empty()) return Error("usage: tap PATH");
    const Found found = Resolve(path);
    if (!found.object) return Error(found.error);
    if (!found.object->activeInHierarchy()) return Error(path + " is not active");
    const std::optional<Vector2> at = ScreenPointOf(found.object);
    if (!at) return Error(path + " has no place on the screen");
    // Named before the press: the press may well destroy what it lands on.
    GameObject* hit = PointerHitTest(*at);
    // What lies under the point can differ from the object asked for, for instance when something
    // covers it. The tap still goes ahead, and the answer names what was hit, or null for nothing,
    // for the caller to compare.
    const Json hitPath = hit ? Json(PathOf(hit)) : Json(nullptr);
    // Down and up each get a frame of their own; set together, the second would replace the first
    // before any frame ran. From here on found.object and hit may be gone and must not be touched.
    SetPointer(*at, true);
    RunFrames(1);
    SetPointer(*at, false);
    RunFrames(1);
    return {{"hit", hitPath}};
}

Json Driver::Key(const Command& c) {
    // Inside the class, Key means this member function, so the type needs its namespace.
    const std::optional<engine::Key> key =
        c.args().size() == 1 ? KeyNamed(c.args()[0]) : std::nullopt;
    if (!key) return Error("usage: key up|down|left|right|back");
    host_->SetKey(*key, true);
    RunFrames(1);
    host_->SetKey(*key, false);
    return RunFrames(1);
}

Json Driver::Find(const Command& c) {
    const std::string path = c.Tail(0);
    if (path.empty()) return Error("usage: find PATH");
    const Found found = Resolve(path);
    // A missing object is an answer here, not an error, so a test can check that something is
    // gone; the reason from Resolve is dropped.
    if (!found.object) return {{"exists", false}, {"active", false}};
    Json out = {{"exists", true}, {"active", found.object->activeInHierarchy()}};
    for (auto& [name, field] : R().objectFields)
        if (std::optional<Json> value = field(found.object)) out[name] = std::move(*value);
    return out;
}

Json Driver::Prefs(const Command& c) {
    const auto& a = c.args();
    const std::string verb = a.empty() ? std::string() : a[0];
    if (verb == "get" && a.size() == 2) {
        const std::string& key = a[1];
        return StoredRead(PlayerPrefs::HasKey(key), PlayerPrefs::GetInt(key, 0),
                          PlayerPrefs::GetString(key, ""));
    }
    const CommitOnExit committed;
    // The store reports no failure (a reserved key, a closed file), so each write is read
    // back: a set-up that did not happen must not answer ok.
    if (verb == "set-int" && a.size() == 3) {
        // Parsed as 64 bits and range-checked before narrowing, so 3000000000 is refused instead
        // of wrapping round.
        int64_t n = 0;
        if (!ParseInt(a[2], n) || n < INT_MIN || n > INT_MAX)
            return Error("prefs set-int: N must be a 32-bit integer");
        const int value = static_cast<int>(n);
        PlayerPrefs::SetInt(a[1], value);
        // The default must differ from the value written, or a missing key would pass as kept: 0
        // is read back with default 1, any other value with default 0.
        if (PlayerPrefs::GetInt(a[1], value == 0 ? 1 : 0) != value)
            return Error("prefs set-int: the store did not keep " + a[1]);
        return Ok();
    }
    if (verb == "set-text" && a.size() >= 2) {
        const std::string text = c.Tail(2);
        PlayerPrefs::SetString(a[1], text);
        // text + "?" can never equal text, so a missing key shows here too, even when the text is
        // empty.
        if (PlayerPrefs::GetString(a[1], text + "?") != text)
            return Error("prefs set-text: the store did not keep " + a[1]);
        return Ok();
    }
    if (verb == "delete" && a.size() == 2) {
        PlayerPrefs::DeleteKey(a[1]);
        // Deleting a key that was not there also answers ok: what counts is that it is absent
        // afterwards.
        if (PlayerPrefs::HasKey(a[1])) return Error("prefs delete: the store kept " + a[1]);
        return Ok();
    }
    return Error("usage: prefs get KEY | set-int KEY N | set-text KEY TEXT | delete KEY");
}

// Same verbs as Prefs, but this store's writes report whether they succeeded, so kept carries that
// result and nothing is read back. Integers may use all 64 bits here.
Json Driver::Plain(const Command& c) {
    const auto& a = c.args();
    const std::string verb = a.empty() ? std::string() : a[0];
    PlainStore& store = PlayerPrefs::Plain();
    if (verb == "get" && a.size() == 2)
        return StoredRead(store.Has(a[1]), store.GetInt(a[1], 0), store.GetText(a[1], ""));
    const CommitOnExit committed;
    bool kept = false;
    if (verb == "set-int" && a.size() == 3) {
        int64_t n = 0;
        if (!ParseInt(a[2], n)) return Error("plain set-int: N must be a 64-bit integer");
        kept = store.SetInt(a[1], n);
    } else if (verb == "set-text" && a.size() >= 2) {
        kept = store.SetText(a[1], c.Tail(2));
    } else if (verb == "delete" && a.size() == 2) {
        kept = store.Delete(a[1]);
    } else {
        return Error("usage: plain get KEY | set-int KEY N | set-text KEY TEXT | delete KEY");
    }
    return kept ? Ok() : Error("plain " + verb + ": the store refused the write");
}

Json Driver::Quit(const Command&) {
    // Only raises the flag that Finished reports: the command is still answered, and the caller's
    // loop has to stop.
    quit_ = true;
    return Ok();
}

Json Driver::StateCommand(const Command&) { return State(); }

}  // namespace engine
