// What the headless driver adds for the board: `swipe`, the paths "cell:X,Y" and "tile:X,Y",
// and the board's fields of `state` (present only while the game scene is loaded).
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <string>

#include "board/LandTile.h"
#include "board/MetroGame.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/driver/Driver.h"
#include "engine/render/Camera.h"
#include "engine/ui/Text.h"
#include "progression/BoosterManager.h"
#include "progression/ScoreManager.h"
#include "progression/StageManager.h"

namespace {

using engine::Driver;
using engine::GameObject;
using Json = nlohmann::json;

// The drag is spread over this many frames: with DX 100 the pointer stands 25, 50, 75 and then 100
// pixels from its start.
constexpr int kSwipeSteps = 4;

// The board of the loaded game scene; null anywhere else.
MetroGame* Board() {
    if (engine::SceneManager::GetActiveScene()->name() != "game") return nullptr;
    // Looked up afresh on each call and not cached, because the scene can change between commands.
    // An object that is found but no longer alive counts as no board.
    MetroGame* board = GameObject::FindObjectOfType<MetroGame>();
    return board && board->IsAlive() ? board : nullptr;
}

// strtod rather than from_chars, which the browser build's libc++ lacks for floating point;
// what from_chars would refuse (a sign, spaces, hex) is refused up front.
bool ParseNumber(const std::string& text, double& out) {
    if (text.empty() || text.find_first_not_of("0123456789.-eE") != std::string::npos) return false;
    char* end = nullptr;
    out = std::strtod(text.c_str(), &end);
    return end == text.c_str() + text.size() && std::isfinite(out);
}

// "X,Y" with both in 0-3.
bool ParseCell(std::string_view key, int& x, int& y) {
    const size_t comma = key.find(',');
    if (comma == std::string_view::npos) return false;
    // Each half must be used up to its end, so "1,2,3" fails: the second half is "2,3" and parsing
    // stops at its comma. CellAt relies on the range check here for its index.
    auto parse = [](std::string_view s, int& out) {
        auto [ptr, ec] = std::from_chars(s.data(), s.data() + s.size(), out);
        return ec == std::errc() && ptr == s.data() + s.size() && out >= 0 && out < 4;
    };
    return parse(key.substr(0, comma), x) && parse(key.substr(comma + 1), y);
}

// Where the middle of the board is on the screen.
std::optional<engine::Vector2> BoardCentre(const MetroGame& board) {
    engine::Camera* camera = board.mainCamera.Get();
    if (!camera) return std::nullopt;
    // Halfway between 0 and 3 tile sizes along the board's local x and z; a tileSize of 2 gives 3.
    const float middle = board.tileSize * 1.5f;
    const engine::Vector3 world = board.transform()->TransformPoint({middle, 0, middle});
    const engine::Vector3 screen = camera->WorldToScreenPoint(world);
    // A finger lands on whole pixels; so does the press, and a swipe's length is exact.
    return engine::Vector2{std::round(screen.x), std::round(screen.y)};
}

// `swipe DX DY`: a press on the middle of the board, four one-frame steps of the drag, the
// release and one more frame.
Json Swipe(Driver& driver, const Driver::Command& c) {
    double dx = 0, dy = 0;
    // The count is tested first, so the arguments are indexed only when both exist.
    if (c.args().size() != 2 || !ParseNumber(c.args()[0], dx) || !ParseNumber(c.args()[1], dy))
        return Driver::Error("usage: swipe DX DY");
    MetroGame* board = Board();
    if (!board) return Driver::Error("swipe: no board (the game scene is not loaded)");
    // Taken once, before any frame runs, so every later position is measured from the same point.
    // The board pointer is not used after this, since the frames may change the scene.
    const std::optional<engine::Vector2> centre = BoardCentre(*board);
    if (!centre) return Driver::Error("swipe: the board has no camera");
    const engine::Vector2 by{static_cast<float>(dx), static_cast<float>(dy)};
    driver.SetPointer(*centre, true);
    driver.RunFrames(1);
    for (int step = 1; step <= kSwipeSteps; ++step) {
        // The cast comes before the division; in whole numbers step / 4 would be 0 until the last
        // step.
        driver.SetPointer(*centre + by * (static_cast<float>(step) / kSwipeSteps), true);
        driver.RunFrames(1);
    }
    // Released where the last step ended, so letting go adds no distance. What this final frame
    // returns is the command's answer; the results of the earlier frames are dropped.
    driver.SetPointer(*centre + by, false);
    return driver.RunFrames(1);
}

GameObject* CellAt(std::string_view key) {
    MetroGame* board = Board();
    int x = 0, y = 0;
    if (!board || !ParseCell(key, x, y)) return nullptr;
    // x runs fastest: "2,1" is index 2 + 4 * 1 = 6.
    return board->cells[static_cast<size_t>(x + 4 * y)].Obj.Get();
}

GameObject* TileAt(std::string_view key) {
    MetroGame* board = Board();
    int x = 0, y = 0;
    if (!board || !ParseCell(key, x, y)) return nullptr;
    // Matches on the coordinates each tile carries. Empty references, inactive objects and objects
    // without a LandTile are passed over, and the first match in list order wins.
    for (const engine::Ref<GameObject>& ref : board->mListTile) {
        GameObject* tile = ref.Get();
        const LandTile* land = tile ? tile->GetComponent<LandTile>() : nullptr;
        if (land && tile->activeInHierarchy() && static_cast<int>(land->iX) == x &&
            static_cast<int>(land->iY) == y)
            return tile;
    }
    return nullptr;
}

std::string_view BoostName(BoosterManager::eBoostType type) {
    // There is no default case; a value outside the enum leaves the switch and is reported as
    // "End" too.
    switch (type) {
        case BoosterManager::Boost_1:
            return "Boost_1";
        case BoosterManager::Boost_2:
            return "Boost_2";
        case BoosterManager::Boost_3:
            return "Boost_3";
        case BoosterManager::Boost_4:
            return "Boost_4";
        case BoosterManager::End:
            break;
    }
    return "End";
}

// A field of the board's state, left out while there is no board.
void AddBoardField(const std::string& name, std::function<Json(MetroGame&)> read) {
    // The board is looked up when the field is read, not here, because registration runs before
    // any scene is loaded. The lambda owns read, which therefore outlives this call.
    Driver::AddStateField(name, [read = std::move(read)]() -> std::optional<Json> {
        MetroGame* board = Board();
        if (!board) return std::nullopt;
        return read(*board);
    });
}

// Nothing reads this constant; initialising it at program start is what registers the command, the
// paths and the fields.
[[maybe_unused]] const bool kDriverBound = [] {
    Driver::AddCommand("swipe", Swipe);
    Driver::AddPathResolver("cell", CellAt);
    Driver::AddPathResolver("tile", TileAt);
    AddBoardField("gameState",
                  [](MetroGame& b) { return Json(MetroGame::StateName(b.gameState)); });
    AddBoardField("grid", [](MetroGame& b) { return Json(b.grid); });
    AddBoardField("score", [](MetroGame& b) { return Json(b.score); });
    // Best, boosts, stage, level and goal come from the managers, yet they still disappear from
    // the state when there is no board.
    AddBoardField("best", [](MetroGame&) { return Json(ScoreManager::Instance()->mBest); });
    AddBoardField("news", [](MetroGame& b) {
        engine::Text* label = b.mText_Newsfeed.Get();
        return Json(label ? label->text : std::string());
    });
    AddBoardField("boosts", [](MetroGame&) {
        BoosterManager* boosters = BoosterManager::Instance();
        Json counts = Json::array();
        // A count's position in the array is the number of its enum value.
        for (int kind = 0; kind < 4; ++kind)
            counts.push_back(
                boosters->GetBoostCount(static_cast<BoosterManager::eBoostType>(kind)));
        return counts;
    });
    AddBoardField("selectedBoost", [](MetroGame&) {
        return Json(BoostName(BoosterManager::Instance()->currentBoostType));
    });
    AddBoardField("stage", [](MetroGame&) { return Json(StageManager::Instance()->iSelectStage); });
    AddBoardField("level", [](MetroGame&) { return Json(StageManager::Instance()->iSelectLevel); });
    AddBoardField("goal", [](MetroGame&) { return Json(StageManager::Instance()->iClearGoal); });
    return true;
}();

}  // namespace
