// The moves of the board and what each reports, in the order the rules report it.
#include "board/BoardRules.h"
#include "board/EffectManager.h"
#include "board/LandTileAnimator.h"
#include "board/MetroGame.h"
#include "engine/core/GameObject.h"
#include "engine/storage/PlayerPrefs.h"
#include "progression/InGamePresent.h"
#include "progression/MissionManager.h"
#include "progression/ScoreManager.h"
#include "saves/SocialManager.h"
#include "sound/SoundManager.h"

using engine::GameObject;

// The four moves: each turns the grid so that its direction points at row 0 and slides.
// The score a move reached is recorded once it is over (see OnScore).
bool MetroGame::moveUp(int rot) {
    return RunMove([&] { return BoardRules::moveUp(board, rot, *this); });
}
bool MetroGame::moveLeft() {
    return RunMove([&] { return BoardRules::moveLeft(board, *this); });
}
bool MetroGame::moveRight() {
    return RunMove([&] { return BoardRules::moveRight(board, *this); });
}
bool MetroGame::moveDown() {
    return RunMove([&] { return BoardRules::moveDown(board, *this); });
}
bool MetroGame::slideArray(int col, int rot) {
    return RunMove([&] { return BoardRules::slideArray(board, col, rot, *this); });
}
bool MetroGame::Move(Movement direction) {
    return RunMove([&] { return BoardRules::move(board, direction, *this); });
}

bool MetroGame::RunMove(const std::function<bool()>& rules) {
    boardToWorld_ = transform()->localToWorldMatrix();
    IndexMovingTiles();
    const bool changed = rules();
    movingTiles_ = {};
    RecordScore();
    return changed;
}

void MetroGame::IndexMovingTiles() {
    movingTiles_ = {};
    for (const engine::Ref<GameObject>& ref : mListTile) {
        GameObject* tile = ref.Get();
        if (!tile) continue;
        // BoardRules::tileName of a cell of the 4 x 4 board: "x_y", one digit each.
        const std::string& name = tile->name();
        if (name.size() != 3 || name[1] != '_' || name[0] < '0' || name[0] > '3' || name[2] < '0' ||
            name[2] > '3')
            continue;
        engine::Ref<GameObject>& slot = movingTiles_[(name[0] - '0') * 4 + (name[2] - '0')];
        if (!slot.Get()) slot = tile;  // the first in the list, as FindTile answers
    }
}

int MetroGame::findTarget(int col, int rows, int stop) const {
    return BoardRules::findTarget(grid, col, rows, stop);
}
void MetroGame::rotateBoard() { BoardRules::rotateBoard(grid); }
void MetroGame::rotateMatrix(RotMatrix& m, int index) { BoardRules::rotateMatrix(m, index); }
bool MetroGame::findPairs() const { return BoardRules::findPairs(grid); }
bool MetroGame::gameEnded() const { return BoardRules::gameEnded(grid); }
int MetroGame::getCurrentTiles() const { return BoardRules::getCurrentTiles(grid); }

// What a merge tells the rest of the game.
void MetroGame::OnMissionCheck(int buildValue) {
    MissionManager::Instance()->MissionCheck(Stage(), buildValue);
}

void MetroGame::OnUnlockMissionCheck(int buildValue) {
    MissionManager::Instance()->UnlockMissionCheck(Stage(), buildValue);
}

void MetroGame::OnReportRanking(int newScore) {
    SocialManager::Instance()->ReportRanking(Stage(), newScore);
}

// The label follows every merge. Storing the running score (and beating the best one) is the
// same after the last merge of a move as after each of them, and nothing reads the stores in
// between, so a move of eight merges stores once instead of eight times.
void MetroGame::OnScore(int newScore) {
    SetScoreText(mScorePoints, newScore);
    scoreToRecord_ = true;
}

void MetroGame::RecordScore() {
    if (!scoreToRecord_) return;
    scoreToRecord_ = false;
    ScoreManager* scores = ScoreManager::Instance();
    scores->setScore(score);
    SetScoreText(mBestPoints, scores->mBest);
}

void MetroGame::OnNewHighest(int buildValue) {
    UpdateHeighstBuildValue(buildValue, false, [this] { MergeCallback(); });
}

void MetroGame::OnTileSlide(int fromX, int fromY, int toX, int toY) {
    const bool onBoard = fromX >= 0 && fromX < 4 && fromY >= 0 && fromY < 4;
    GameObject* tile = onBoard ? movingTiles_[fromX * 4 + fromY].Get() : FindTile(fromX, fromY);
    if (!tile) return;
    if (auto* animator = tile->GetComponent<LandTileAnimator>())
        animator->setPosition(boardToWorld_.MultiplyPoint(CellPosition(fromX, fromY)),
                              boardToWorld_.MultiplyPoint(CellPosition(toX, toY)));
}

void MetroGame::OnMergeCountUp() { MergeCountUp(); }

void MetroGame::OnLevelupEffect() { SoundManager::Instance()->playLevelupEffect(); }

// A merge that made a new highest building: a burst where the new building stands. Its
// particles stay where they were emitted, so it is played on the merge's cell rather than on
// the tile still sliding towards it.
void MetroGame::MergeCallback() {
    OffAllBoostEffect();
    const engine::Vector2 target = rotMatrix[_rot][_col][_target];
    const engine::Vector3 at = transform()->TransformPoint(
        CellPosition(static_cast<int>(target.x), static_cast<int>(target.y)));
    PlayEffect(EffectManager::item4Effect, at, nullptr);
}

void MetroGame::resetGrid() {
    BoardRules::resetGrid(board);
    ReturnAllPoolingObj();
}

void MetroGame::restGridStack() { GridStack.Clear(); }

void MetroGame::tryAgain() {
    engine::StoreTurn turn;
    score = 0;
    _heighstBuildValue = 2;
    _fixedHeighstBuildValue = 2;
    for (auto& [value, next] : newsFeedFairs) next = 1;
    for (auto& [value, built] : newsFeedBreaking) built = false;
    SetScoreText(mScorePoints, score);
    ScoreManager::Instance()->clearScore();
    resetGrid();
    currentCount = 0;
    if (InGamePresent* present = inGamePresent.Get()) present->SetText(0);
    isContinue = false;
    engine::PlayerPrefs::DeleteKey("ContinueData");
    gameState = GameStates::loaded;
}
