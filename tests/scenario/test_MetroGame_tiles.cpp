// The building tiles: the model and number each shows, what showing a building records, the
// pop and rising text of a merge, the pools behind them, and the ground of each stage.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "BoardTest.h"
#include "app/SceneHandler.h"
#include "board/EffectManager.h"
#include "board/MetroGame.h"
#include "board/ObjectPool.h"
#include "board/risingText.h"
#include "engine/core/GameObject.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/sdk/LocalGameServices.h"
#include "progression/StageManager.h"

using boardtest::Cells;
using boardtest::FromRows;
using boardtest::GridOf;
using nlohmann::json;

namespace {

std::string TilePath(int x, int y) { return "tile:" + std::to_string(x) + "," + std::to_string(y); }

MetroGame* Board() { return SceneHandler::Instance()->metroGame(); }

// Texts waiting in their pool are inactive and not found, so this counts only those now rising.
int ActiveRisingTexts() {
    return static_cast<int>(engine::GameObject::FindObjectsOfType<risingText>().size());
}

}  // namespace

TEST(MetroGameTiles, EachTileShowsItsBuildingAndItsNumberUnlessHidden) {
    struct Case {
        const char* hideNumber;
        bool numbers;
    };
    const Case cases[] = {{"", true}, {"false", true}, {"true", false}};
    // "down" brings the 2 and the 64 to the last row and leaves the 512 at cell (3, 3), so the
    // check on tile:3,3 further down can rely on it.
    const Cells board = FromRows({{{2, 0, 0, 0}, {0, 64, 0, 0}, {0, 0, 0, 0}, {0, 0, 0, 512}}});
    for (const Case& c : cases) {
        SCOPED_TRACE(c.hideNumber);
        GameSession session;
        session.Frames(1);
        // The empty string stands for a player who never touched the option: nothing is stored,
        // and the numbers must show by default.
        if (*c.hideNumber) session.PrefsSetText("HideNumber", c.hideNumber);
        boardtest::StartBoard(session, 0, 2, board);
        // A turn is played first so that moved tiles and the newly placed one are checked along
        // with the loaded ones.
        const Cells now = GridOf(boardtest::KeyTurn(session, "down"));
        for (int x = 0; x < 4; ++x)
            for (int y = 0; y < 4; ++y) {
                if (now[x][y] == 0) continue;
                const std::string tile = TilePath(x, y),
                                  model = "/metro-" + std::to_string(now[x][y]);
                EXPECT_TRUE(session.Find(tile + model).active) << tile;
                // A tile holds a model for each value. Looking at one other, the 4 for a 2 and the
                // 2 for the rest, shows that the wrong one is switched off.
                EXPECT_FALSE(
                    session.Find(tile + (now[x][y] == 2 ? "/metro-4" : "/metro-2")).active);
                EXPECT_EQ(session.Find(tile + model + "/number").active, c.numbers) << tile;
            }
        // The option switched on shows the numbers of every tile at once.
        Board()->EnableNumber(true);
        EXPECT_TRUE(session.Find("tile:3,3/metro-512/number").active);
        EXPECT_FALSE(Board()->isHideNumber);
    }
}

TEST(MetroGameTiles, ABuildingShownIsCollectedAndUnlocksItsAchievements) {
    GameSession session;
    boardtest::StartBoard(session, 0, 2,
                          FromRows({{{2, 0, 0, 0}, {0, 32, 0, 0}, {0, 0, 0, 0}, {0, 0, 0, 512}}}));
    const std::string gallery = session.PrefsGet("GALLERY_UNLOCK__DATA").text;
    std::vector<std::string> slots;
    // On the last slot find returns npos, and substr then takes all that is left, so the final
    // entry is kept before the loop ends.
    for (size_t start = 0;;) {
        const size_t comma = gallery.find(',', start);
        slots.push_back(gallery.substr(start, comma - start));
        if (comma == std::string::npos) break;
        start = comma + 1;
    }
    // The count fits a slot for every value from 2 up to each stage's highest goal: 10 for stage 0
    // (2 to 1024), one more for each further stage up to 16, and 10 + 11 + ... + 16 = 91.
    ASSERT_EQ(slots.size(), 91u);
    for (int slot = 0; slot < 91; ++slot) {
        // Stage 0's slots are 0 (the 2) to 9 (the 1024); the board holds 2, 32 and 512.
        const bool built = slot == 0 || slot == 4 || slot == 8;
        EXPECT_EQ(slots[static_cast<size_t>(slot)], built ? "true" : "false") << slot;
    }
    // The board has no 64, 128 or 256, yet their achievements are expected: showing the 512
    // unlocks every one up to its own value. The gallery above is stricter and marks only what was
    // really shown.
    for (int value = 64; value <= 65536; value *= 2) {
        const bool reached = value <= 512;
        EXPECT_EQ(
            engine::LocalGameServices::IsUnlocked("tilerise-achievement-" + std::to_string(value)),
            reached)
            << value;
    }
}

TEST(MetroGameTiles, AMergePopsTheNewBuildingAndRaisesAText) {
    GameSession session;
    boardtest::StartBoard(session, 0, 2,
                          FromRows({{{8, 0, 0, 0}, {8, 0, 0, 0}, {0, 0, 0, 0}, {0, 0, 0, 0}}}));
    EXPECT_EQ(ActiveRisingTexts(), 0);
    session.Key("up");
    const json state = boardtest::Settle(session);
    ASSERT_EQ(GridOf(state)[0][0], 16);
    EXPECT_TRUE(session.Find("tile:0,0/metro-16").active);
    EXPECT_FALSE(session.Find("tile:0,0/metro-8").active);
    // One merge raises one text; the tile newly placed in the same turn raises none.
    EXPECT_EQ(ActiveRisingTexts(), 1);
    engine::GameObject* tile = engine::GameObject::Find("Board/0_0");
    ASSERT_NE(tile, nullptr);
    // The scale is read twice: ten frames after the board has settled, when the pop is above full
    // size, and a hundred frames later, when it must be back at exactly 1.
    session.Frames(10);
    EXPECT_GT(tile->transform()->localScale.x, 1.0f) << "popping past full size";
    session.Frames(100);
    EXPECT_FLOAT_EQ(tile->transform()->localScale.x, 1.0f);
    EXPECT_EQ(ActiveRisingTexts(), 0) << "the text went back to its pool";
}

// The burst of a new building is emitted where the merged building stands, however far the
// tile that merged into it slid.
TEST(MetroGameTiles, TheNewBuildingsBurstPlaysOnTheCellOfTheMerge) {
    struct Case {
        const char* key;
        Cells board;
        int x, y;  // where the two merge
    };
    // In the first case the tiles slide two and three rows before they meet at the top. "right"
    // carries tiles towards x = 0, so the pair in columns 2 and 3 of row 2 meets at (0, 2).
    const Case cases[] = {
        {"up", FromRows({{{0, 0, 0, 0}, {0, 0, 0, 0}, {0, 8, 0, 0}, {0, 8, 0, 0}}}), 1, 0},
        {"right", FromRows({{{0, 0, 0, 0}, {0, 0, 0, 0}, {0, 0, 8, 8}, {0, 0, 0, 0}}}), 0, 2},
        {"down", FromRows({{{0, 0, 0, 8}, {0, 0, 0, 8}, {0, 0, 0, 0}, {0, 0, 0, 0}}}), 3, 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.key);
        GameSession session;
        boardtest::StartBoard(session, 0, 0, c.board);
        session.Key(c.key);
        boardtest::Settle(session);
        session.Frames(5);
        ASSERT_EQ(GridOf(session.State())[c.x][c.y], 16);
        // CellPosition is relative to the board, while effects and particles are compared in world
        // space, so it goes through the board's transform first.
        const engine::Vector3 cell =
            Board()->transform()->TransformPoint(Board()->CellPosition(c.x, c.y));
        std::vector<engine::GameObject*> bursts;
        // The list holds idle effects as well; an active one is playing, and a single merge may
        // start only one.
        for (const auto& ref : EffectManager::Instance()->EffectList[EffectManager::item4Effect])
            if (engine::GameObject* effect = ref.Get(); effect && effect->activeSelf())
                bursts.push_back(effect);
        ASSERT_EQ(bursts.size(), 1u);
        EXPECT_NEAR(bursts[0]->transform()->position().x, cell.x, 0.01f);
        EXPECT_NEAR(bursts[0]->transform()->position().z, cell.z, 0.01f);
        int sparks = 0;
        for (const auto* system : bursts[0]->GetComponentsInChildren<engine::ParticleSystem>())
            for (const engine::ParticleSystem::Particle& p : system->particles()) {
                ++sparks;
                // Emitted on the cell; five frames of flight take none of them a cell away.
                EXPECT_LT(std::hypot(p.position.x - cell.x, p.position.z - cell.z), 10.0f);
            }
        // Without this the distance check above would pass for a burst that emitted nothing.
        EXPECT_GT(sparks, 10);
    }
}

TEST(MetroGameTiles, TheEffectPoolGrowsWhenEveryEffectIsPlaying) {
    GameSession session;
    boardtest::StartBoard(session, 0, 0,
                          FromRows({{{2, 0, 0, 0}, {0, 0, 0, 0}, {0, 0, 0, 0}, {0, 0, 0, 0}}}));
    EffectManager* effects = EffectManager::Instance();
    ASSERT_EQ(effects->EffectList[EffectManager::item4Effect].size(), 5u);
    std::vector<engine::GameObject*> playing;
    // The pool starts with five, so the sixth request finds them all playing and has to add one.
    for (int i = 0; i < 6; ++i) {
        engine::GameObject* effect = effects->GetEffect(EffectManager::item4Effect);
        ASSERT_NE(effect, nullptr);
        // GetEffect does not mark an effect as taken. Being active is what does, so without this
        // line the next call would hand out the same one again.
        effect->SetActive(true);
        playing.push_back(effect);
    }
    EXPECT_EQ(effects->EffectList[EffectManager::item4Effect].size(), 6u);
    // Effects switch themselves off when they have played out, which is the only way they return
    // to the pool: no call gives them back.
    session.Wait(3);
    for (engine::GameObject* effect : playing) EXPECT_FALSE(effect->activeSelf()) << "played out";
    // The search starts at the front of the list, so the first effect to be handed out is also the
    // first reused.
    EXPECT_EQ(effects->GetEffect(EffectManager::item4Effect), playing.front()) << "and reused";
}

TEST(MetroGameTiles, TilesGoBackToThePoolOfTheSelectedStage) {
    GameSession session;
    boardtest::StartBoard(session, 2, 0,
                          FromRows({{{2, 0, 0, 0}, {0, 0, 0, 0}, {0, 0, 0, 0}, {0, 0, 0, 0}}}));
    ObjectPool* pool = ObjectPool::Instance();
    ASSERT_TRUE(pool->CheckLandTileLoading(2));
    EXPECT_FALSE(pool->CheckLandTileLoading(3));
    const size_t stage2 = pool->Queue_LandTile[2].size();
    engine::GameObject* tile = pool->GetLandTile();
    ASSERT_NE(tile, nullptr);
    EXPECT_EQ(pool->Queue_LandTile[2].size(), stage2 - 1);
    // The stage is changed while the tile is out. ReturnLandTile goes by the stage selected at
    // that moment and not by where the tile came from, so the tile ends up in queue 5 and queue 2
    // stays one short. Tiles meant for their own queue must be returned before the selection
    // changes.
    StageManager::Instance()->iSelectStage = 5;
    pool->ReturnLandTile(tile);
    EXPECT_EQ(pool->Queue_LandTile[5].size(), 1u);
    EXPECT_EQ(pool->Queue_LandTile[2].size(), stage2 - 1);
    EXPECT_FALSE(tile->activeSelf());
}

TEST(MetroGameTiles, EachStageHasItsGround) {
    struct Case {
        int stage;
        bool paved;
        engine::Color color;
    };
    // Colours are written as fractions of 255. Stage 6 needs none, because its paved ground is a
    // different object and the loop moves on before the colour is compared.
    const Case cases[] = {{0, false, {195 / 255.f, 155 / 255.f, 131 / 255.f, 1}},
                          {3, false, {187 / 255.f, 105 / 255.f, 212 / 255.f, 1}},
                          {5, false, {84 / 255.f, 174 / 255.f, 250 / 255.f, 1}},
                          {6, true, {}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.stage);
        GameSession session;
        boardtest::StartBoard(session, c.stage, 0,
                              FromRows({{{2, 0, 0, 0}, {0, 0, 0, 0}, {0, 0, 0, 0}, {0, 0, 0, 0}}}));
        EXPECT_EQ(session.Find("Board/world box01").active, c.paved);
        EXPECT_EQ(session.Find("Board/world box02").active, !c.paved);
        if (c.paved) continue;
        engine::GameObject* ground = engine::GameObject::Find("Board/world box02");
        ASSERT_NE(ground, nullptr);
        EXPECT_EQ(ground->GetComponent<engine::MeshRenderer>()->color, c.color);
    }
}
