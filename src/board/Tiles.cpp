// The building tiles on the board, the cells under them and the ground.
#include <charconv>
#include <string_view>

#include "app/TrackingObj.h"
#include "board/BoardRules.h"
#include "board/EffectManager.h"
#include "board/LandTile.h"
#include "board/LandTileAnimator.h"
#include "board/MetroGame.h"
#include "board/ObjectPool.h"
#include "board/risingText.h"
#include "engine/core/GameObject.h"
#include "engine/core/Resources.h"
#include "engine/render/Camera.h"
#include "engine/render/MeshRenderer.h"
#include "progression/BoosterManager.h"
#include "sound/SoundManager.h"

using engine::GameObject;
using engine::Vector3;

namespace {

// The ground's colour for stages 0-5; stage 6 has a ground of its own.
constexpr engine::Color kGroundColors[] = {
    {195 / 255.f, 155 / 255.f, 131 / 255.f, 1}, {255 / 255.f, 168 / 255.f, 232 / 255.f, 1},
    {193 / 255.f, 193 / 255.f, 170 / 255.f, 1}, {187 / 255.f, 105 / 255.f, 212 / 255.f, 1},
    {135 / 255.f, 110 / 255.f, 115 / 255.f, 1}, {84 / 255.f, 174 / 255.f, 250 / 255.f, 1},
};

LandTile* TileOf(GameObject* tile) { return tile ? tile->GetComponent<LandTile>() : nullptr; }

}  // namespace

// Local to the board, with the grid's y running along the Z axis: at a tileSize of 2, cell (3, 1)
// lies at (6, 0, 2).
Vector3 MetroGame::CellPosition(int x, int y) const {
    return {tileSize * static_cast<float>(x), 0, tileSize * static_cast<float>(y)};
}

GameObject* MetroGame::FindTile(int x, int y) const {
    // BoardRules::tileName's spelling, made on the stack: every slide of a move looks one up.
    char spelled[24];
    // An int takes at most 11 characters, sign included, so x, the underscore and y need at most
    // 23 of the 24 and neither to_chars runs out of room. Cell (2, 3) is spelled "2_3".
    char* end = std::to_chars(spelled, spelled + 11, x).ptr;
    *end++ = '_';
    end = std::to_chars(end, spelled + sizeof spelled, y).ptr;
    const std::string_view name(spelled, static_cast<size_t>(end - spelled));
    for (const engine::Ref<GameObject>& ref : mListTile)
        if (GameObject* tile = ref.Get(); tile && tile->name() == name) return tile;
    return nullptr;
}

void MetroGame::SetNumber(GameObject* tile) const {
    if (LandTile* land = TileOf(tile)) {
        if (isHideNumber)
            land->DisableNumber();
        else
            land->EnableNumber();
    }
}

// The shared first half of placing a tile. The scale, the grid and mListTile are left to the
// caller; a tile missing from mListTile would neither slide in animateTiles nor be found by
// FindTile.
GameObject* MetroGame::TakeTile(int x, int y, int value) {
    GameObject* tile = ObjectPool::Instance()->GetLandTile();
    if (!tile) return nullptr;
    engine::Transform* t = tile->transform();
    t->SetParent(transform(), false);
    tile->set_name(BoardRules::tileName(x, y));
    t->localPosition = CellPosition(x, y);
    t->localRotation = engine::Quaternion::identity();
    // A pooled tile may have been put away mid-slide: it starts from where it now stands.
    if (auto* animator = tile->GetComponent<LandTileAnimator>()) {
        animator->setPosition(t->position(), t->position());
        animator->isAnimationFinished = true;
    }
    if (LandTile* land = TileOf(tile))
        land->setValue(value, static_cast<float>(x), static_cast<float>(y));
    SetNumber(tile);
    return tile;
}

void MetroGame::ReturnTile(GameObject* tile) {
    // Off the list before it goes to the pool, or FindTile and animateTiles could still reach a
    // tile that has been handed out again. The list shrinks here, so this must not be called from
    // a loop over mListTile.
    std::erase_if(mListTile,
                  [tile](const engine::Ref<GameObject>& ref) { return ref.Get() == tile; });
    ObjectPool::Instance()->ReturnLandTile(tile);
}

// The position is a world position. Without follow, an effect that already has a TrackingObj gets
// its target cleared, and one without is left as it is.
void MetroGame::PlayEffect(int type, Vector3 at, GameObject* follow) const {
    GameObject* effect =
        EffectManager::Instance()->GetEffect(static_cast<EffectManager::eEffectType>(type));
    if (!effect) return;
    effect->transform()->set_position(at);
    auto* tracking = effect->GetComponent<TrackingObj>();
    if (follow && !tracking) tracking = effect->AddComponent<TrackingObj>();
    // A pooled effect may still follow the tile of its last play.
    if (tracking) tracking->SetTartget(follow, false);
    effect->SetActive(true);
}

// New tiles: at a random empty cell, or at a given one (boosters, undo, a resumed game).
void MetroGame::generateRandomTile() {
    const std::optional<BoardRules::NewTile> added =
        BoardRules::generateRandomTile(grid, lowestNewTileValue, highestNewTileValue);
    if (!added) return;
    GameObject* tile = TakeTile(added->x, added->y, added->value);
    if (!tile) return;
    tile->transform()->localScale = Vector3::one();
    if (auto* animator = tile->GetComponent<LandTileAnimator>()) animator->entryAnimation();
    mListTile.emplace_back(tile);
}

// Unlike generateRandomTile it reports the new value and returns the tile. Null means that
// BoardRules added nothing or that the pool had no tile.
GameObject* MetroGame::generateRandomTileReturn() {
    const std::optional<BoardRules::NewTile> added =
        BoardRules::generateRandomTile(grid, lowestNewTileValue, highestNewTileValue);
    if (!added) return nullptr;
    GameObject* tile = TakeTile(added->x, added->y, added->value);
    if (tile) {
        tile->transform()->localScale = Vector3::one();
        if (auto* animator = tile->GetComponent<LandTileAnimator>()) animator->entryAnimation();
    }
    // Outside the null test: the value counts even when there is no object to show it.
    UpdateHeighstBuildValue(added->value, false, nullptr);
    if (tile) mListTile.emplace_back(tile);
    return tile;
}

// _x and _y index the grid unchecked, so both must be 0 to 3. The cell is overwritten whatever it
// held, so the caller must have dealt with any tile already there.
void MetroGame::generateTile(int _x, int _y, int _value, bool isBoost) {
    GameObject* tile = TakeTile(_x, _y, _value);
    if (tile) {
        tile->transform()->localScale = Vector3::zero();
        if (auto* animator = tile->GetComponent<LandTileAnimator>()) animator->entryAnimation();
    }
    // Written even when the pool gave no tile: showTheGrid builds the objects from the grid again
    // after the next move that changes something.
    grid[_x][_y] = _value;
    if (tile) tile->SetActive(true);
    UpdateHeighstBuildValue(_value, isBoost, nullptr);
    if (tile) mListTile.emplace_back(tile);
}

GameObject* MetroGame::generateTileReturn(int _x, int _y, int _value) {
    BoosterManager* boosters = BoosterManager::Instance();
    // Read before the tile is made and cleared after it, so only the first tile after a start
    // booster is passed on as boosted.
    const bool isBoost = boosters->isBoostStart;
    generateTile(_x, _y, _value, isBoost);
    if (isBoost) boosters->isBoostStart = false;
    return FindTile(_x, _y);
}

// After a move: every tile again from the grid, at its final cell. Merged cells pop and
// raise a text.
void MetroGame::showTheGrid() {
    ReturnAllPoolingObj();
    engine::Camera* camera = mainCamera.Get();
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 4; ++x) {
            if (grid[x][y] == 0) continue;
            GameObject* tile = TakeTile(x, y, grid[x][y]);
            if (!tile) continue;
            tile->transform()->localScale = Vector3::one();
            mListTile.emplace_back(tile);
            if (!bgrid[x][y]) continue;
            if (auto* animator = tile->GetComponent<LandTileAnimator>())
                animator->hideAnimation(grid[x][y]);
            if (GameObject* text = ObjectPool::Instance()->GetRisingText()) {
                // A world position, because the text is not put under the board here and the
                // tile's local one would not fit it.
                const Vector3 at = tile->transform()->position();
                text->transform()->set_position({at.x, kRisingTextHeight, at.z});
                // Turned like the camera, the text lies parallel to the screen as long as neither
                // parent is rotated. Without a camera it keeps the rotation it had.
                if (camera) text->transform()->localRotation = camera->transform()->localRotation;
                if (auto* rising = text->GetComponent<risingText>()) rising->Init();
            }
            // Cleared once shown, or the next rebuild would pop this cell again without a merge.
            bgrid[x][y] = false;
        }
}

// Without isSave only the tiles now on the board change. While isHideNumber is true,
// EnableNumber(false) shows the numbers until showTheGrid takes the tiles again, since TakeTile
// goes by the flag.
void MetroGame::EnableNumber(bool isSave) {
    for (const engine::Ref<GameObject>& ref : mListTile)
        if (LandTile* land = TileOf(ref.Get())) land->EnableNumber();
    if (isSave) isHideNumber = false;
}

void MetroGame::DisableNumber(bool isSave) {
    for (const engine::Ref<GameObject>& ref : mListTile)
        if (LandTile* land = TileOf(ref.Get())) land->DisableNumber();
    if (isSave) isHideNumber = true;
}

void MetroGame::TileObjectColorChange() {
    const int stage = Stage();
    GameObject* box01 = worldBox01.Get();
    GameObject* box02 = worldBox02.Get();
    if (stage == 6) {
        if (box01) box01->SetActive(true);
        if (box02) box02->SetActive(false);
        return;
    }
    if (box01) box01->SetActive(false);
    if (!box02) return;
    box02->SetActive(true);
    // kGroundColors has six entries, so no other stage number may index it; worldBox02 then keeps
    // the colour it had.
    if (stage >= 0 && stage < 6)
        if (auto* renderer = box02->GetComponent<engine::MeshRenderer>())
            renderer->color = kGroundColors[stage];
}

void MetroGame::OffAllBoostEffect() {
    for (eCell& c : cells) {
        if (GameObject* on = c.Effect_ClickArea.Get()) on->SetActive(false);
        if (GameObject* off = c.Effect_NonClickArea.Get()) off->SetActive(false);
    }
}

// Sixteen copies of the scene's cell, named after it and their cell ("cell2_3").
void MetroGame::BuildCells() {
    GameObject* original = cell.Get();
    if (!original) return;
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 4; ++x) {
            GameObject* copy = engine::Instantiate(original, transform());
            if (!copy) continue;
            copy->set_name(original->name() + std::to_string(x) + "_" + std::to_string(y));
            // One unit below the tiles, which CellPosition puts at height 0.
            copy->transform()->localPosition = {tileSize * static_cast<float>(x), -1,
                                                tileSize * static_cast<float>(y)};
            copy->SetActive(true);
            // x runs fastest: cell (2, 3) is entry 2 + 4 * 3 = 14. Code that indexes cells must
            // use the same order.
            eCell& c = cells[static_cast<size_t>(x + 4 * y)];
            c.Obj = copy;
            if (engine::Transform* on = copy->transform()->Find("Effect/ClickArea_effect")) {
                c.Effect_ClickArea = on->gameObject();
                on->gameObject()->SetActive(false);
            }
            if (engine::Transform* off = copy->transform()->Find("Effect/NonClickArea_effect")) {
                c.Effect_NonClickArea = off->gameObject();
                off->gameObject()->SetActive(false);
            }
        }
}

// The slide of every tile, and whether every slide is over.
void MetroGame::animateTiles() {
    // Once per call, not per tile; Update calls this after every Move, even one that changed
    // nothing.
    SoundManager::Instance()->playMoveSound();
    for (const engine::Ref<GameObject>& ref : mListTile)
        if (GameObject* tile = ref.Get())
            if (auto* animator = tile->GetComponent<LandTileAnimator>())
                animator->animatePositionChange();
}

// Goes by tag rather than by mListTile, so a tagged tile outside the list can hold up the turn
// too. Update asks each frame while in checkAnimation and goes on to the check state once this is
// true.
bool MetroGame::checkForAnimation() const {
    for (GameObject* tile : GameObject::FindGameObjectsWithTag("Tile"))
        if (auto* animator = tile->GetComponent<LandTileAnimator>();
            animator && !animator->isFinished())
            return false;
    return true;
}
