// The driver's command lines up to the point where the game would act: every built-in and
// registered command's words, numbers, bounds, paths and set-ups on a game at a loaded board,
// with the frames the lines ask for left unrun. Each line still gets exactly one line of
// valid JSON back. Without frames a line costs microseconds, so this one reaches millions of
// inputs; fuzz_driver plays the lines out on the running game.
#include <cstdlib>
#include <map>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <vector>

#include "FuzzGame.h"
#include "engine/platform/DeviceClock.h"
#include "engine/platform/FrameHost.h"
#include "engine/storage/PlayerPrefs.h"

namespace {

using engine::PlayerPrefs;
using engine::StoredValue;

// Takes the input a frame host gets (it reaches the input system) but runs no frame.
class HeldHost final : public engine::FrameHost {
public:
    void Run() override {}
    void StepFrames(int64_t) override {}
};

constexpr const char* kBootClock = "2026-01-05T09:00:00";

struct Held {
    HeldHost host;
    engine::Driver driver{host};
    std::map<std::string, StoredValue, std::less<>> stored;  // the store at the board
    int64_t clock = 0;
};

// The game at level 6-2's board (stepped by the running game's own driver), then the held
// driver over it.
Held& Setup() {
    static Held* held = [] {
        engine::Driver& game = fuzz::Game();
        if (game.Run("start 6 2") != nlohmann::json({{"ok", true}})) std::abort();
        for (int i = 0; i < 1200; ++i) {
            const nlohmann::json state = game.Run("state");
            if (state.value("scene", "") == "game" && !state.value("loading", true)) break;
            game.Run("frames 1");
        }
        if (game.Run("state").value("scene", "") != "game") std::abort();
        auto* made = new Held;
        made->stored = PlayerPrefs::Plain().ReadAll();
        made->clock = engine::DeviceClock::Parse(kBootClock).value_or(0);
        return made;
    }();
    return *held;
}

// Puts back the stored values and the clock the lines changed, so that each input starts
// from the same store and inputs do not pile keys up over millions of runs.
void Restore(Held& held) {
    const auto now = PlayerPrefs::Plain().ReadAll();
    std::vector<engine::StoreEntry> back;
    for (const auto& [key, value] : now) {
        auto was = held.stored.find(key);
        if (was == held.stored.end())
            back.push_back({key, std::nullopt});
        else if (!(was->second == value))
            back.push_back({key, was->second});
    }
    for (const auto& [key, value] : held.stored)
        if (!now.contains(key)) back.push_back({key, value});
    if (!back.empty() && !PlayerPrefs::Plain().Write(back)) std::abort();
    engine::DeviceClock::Set(held.clock);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    Held& held = Setup();
    std::string_view rest = fuzz::Text(data, size);
    while (!rest.empty()) {
        const size_t end = rest.find('\n');
        const std::string_view line = rest.substr(0, end);
        rest = end == std::string_view::npos ? std::string_view{} : rest.substr(end + 1);
        const std::string answer = held.driver.Execute(line);
        if (answer.find('\n') != std::string::npos || !nlohmann::json::accept(answer)) std::abort();
    }
    Restore(held);
    return 0;
}
