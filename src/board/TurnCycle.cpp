// The frame routine: one state machine stepped once per frame, and the input it reads.
#include "app/Constant.h"
#include "app/SceneHandler.h"
#include "app/UIManager.h"
#include "board/MetroGame.h"
#include "engine/core/Debug.h"
#include "engine/core/GameObject.h"
#include "engine/input/Input.h"
#include "engine/render/Camera.h"
#include "engine/render/Physics.h"
#include "engine/storage/PlayerPrefs.h"
#include "engine/ui/EventSystem.h"
#include "progression/BoosterManager.h"
#include "progression/ScoreManager.h"
#include "progression/StageManager.h"

using engine::Input;
using engine::Vector2;

namespace {

Vector2 PointerPosition() {
    const engine::Vector3 p = Input::mousePosition();
    return {p.x, p.y};
}

bool StartsSwipe(const engine::GameObject* hit) {
    return hit && (hit->CompareTag("Tile") || hit->CompareTag("Swipe_Area") ||
                   hit->CompareTag("LandCell"));
}

// The direction of a swipe, by the signs of its screen direction (y up). The board is seen
// corner-on, so each diagonal of the screen is one direction of the grid.
Movement SwipeDirection(Vector2 d) {
    if (d.x == 0 || d.y == 0) return Movement::none;
    if (d.x < 0) return d.y > 0 ? Movement::up : Movement::right;
    return d.y < 0 ? Movement::down : Movement::left;
}

}  // namespace

std::string_view MetroGame::StateName(GameStates state) {
    switch (state) {
        case GameStates::loaded:
            return "loaded";
        case GameStates::waitingForInput:
            return "waitingForInput";
        case GameStates::checkAnimation:
            return "checkAnimation";
        case GameStates::check:
            return "check";
        case GameStates::warning:
            return "warning";
        case GameStates::over:
            return "over";
        case GameStates::waitingForBoost:
            return "waitingForBoost";
        case GameStates::clear:
            return "clear";
    }
    return "";
}

bool MetroGame::TurnInProgress() const {
    return gameState == GameStates::checkAnimation || gameState == GameStates::check;
}

void MetroGame::Update() {
    KeepCameraFit();
    if (SceneHandler::Instance()->bIsLoading) return;
    if (BoosterManager::Instance()->isBoostStart) {
        // Waits for the first tile of the new game; a start booster left over from an
        // earlier board must not keep this one from being set up.
        if (!boostObject && gameState != GameStates::loaded) return;
        if (boostObject) ApplyStartBoost();
    }
    switch (gameState) {
        case GameStates::loaded:
            SetUpGame();
            break;
        case GameStates::waitingForInput: {
            checkInput();
            bool moved = false;
            if (checkmove != Movement::none) {
                BeginStoreTurn();
                SaveCurrentGrid();
                success = Move(checkmove);
                animateTiles();
                gameState = GameStates::checkAnimation;
                moved = true;
            }
            if (Input::GetMouseButtonUp(0)) {
                bMoveFinish = true;
                firstPressPos = {};
                checkmove = Movement::none;
            }
            // A move that changed nothing leaves no undo step behind, released finger or not:
            // an undo must always take back something.
            if (moved && !success) GridStack.Pop();
            break;
        }
        case GameStates::checkAnimation:
            if (checkForAnimation()) {
                bMoveFinish = true;
                firstPressPos = {};
                gameState = GameStates::check;
                checkmove = Movement::none;
            }
            break;
        case GameStates::check:
            CheckTurn();
            break;
        case GameStates::warning:
            break;
        case GameStates::over:
            SetScoreText(mScorePoints, ScoreManager::Instance()->mScore);
            break;
        case GameStates::waitingForBoost:
            engine::Debug::Log("GameStates.waitingForBoost");
            Progress_Boost();
            break;
        case GameStates::clear:
            break;
    }
}

// After a move (or a booster): the new tile, then the end test before the goal test.
void MetroGame::CheckTurn() {
    if (success) {
        showTheGrid();
        generateRandomTile();
        success = false;
    }
    checkmove = Movement::none;
    if (gameEnded()) {
        // The move's score is already stored; its board must go with it, or a restart would
        // resume the board before the move with the score after it.
        SaveContinueData();
        UIManager::Instance()->OpenPopup(UIManager::Warning, true);
        gameState = GameStates::warning;
    } else if (CheckClearCondition()) {
        gameState = GameStates::clear;
        StageManager::Instance()->UpdateCurStageState();
        GameClear();
    } else {
        SaveContinueData();
        gameState = GameStates::waitingForInput;
    }
    if (_moveCount == Constant::NEWSFEED_COUNT) {
        UpdateNewsFeed();
        _heighstBuildValue = 2;
    }
    _moveCount += 1;
    EndStoreTurn();
}

void MetroGame::BeginStoreTurn() {
    if (storeTurnOpen_) return;
    storeTurnOpen_ = true;
    engine::PlayerPrefs::BeginTurn();
}

void MetroGame::EndStoreTurn() {
    if (!storeTurnOpen_) return;
    storeTurnOpen_ = false;
    engine::PlayerPrefs::EndTurn();
}

void MetroGame::SetGameState(GameStates _state) {
    if (_state == GameStates::waitingForInput) SaveContinueData();
    gameState = _state;
}

void MetroGame::checkInput() {
    if (UIManager::Instance()->PeekPopUpUI()) return;
    checkmove = Movement::none;
    if (BoosterManager::Instance()->CheckBoostActivate()) {
        Progress_Boost();
        return;
    }
    checkKeyboardInput();
    checkSwipeClick();
}

// Keys on release; a later one in the table wins in the same frame. Left and right swap
// because the board is seen from its far corner.
void MetroGame::checkKeyboardInput() {
    if (Input::GetKeyUp(engine::Key::Up)) checkmove = Movement::up;
    if (Input::GetKeyUp(engine::Key::Down)) checkmove = Movement::down;
    if (Input::GetKeyUp(engine::Key::Left)) checkmove = Movement::right;
    if (Input::GetKeyUp(engine::Key::Right)) checkmove = Movement::left;
}

// A swipe starts on the board (a tile, a cell or the swipe area, never the interface above
// it) and fires its move as soon as the finger is 50 pixels away, once per press.
void MetroGame::checkSwipeClick() {
    if (bMoveFinish) {
        if (!Input::GetMouseButtonDown(0)) return;
        const Vector2 at = PointerPosition();
        engine::Camera* camera = Camera_UI.Get();
        if (!camera || engine::EventSystem::IsPointerOverUI(at)) return;
        engine::RaycastHit hit;
        if (engine::Physics::Raycast(camera->ScreenPointToRay({at.x, at.y, 0}), hit) &&
            StartsSwipe(hit.gameObject)) {
            bMoveFinish = false;
            firstPressPos = at;
        }
        return;
    }
    if (checkmove != Movement::none) return;
    const Vector2 delta = PointerPosition() - firstPressPos;
    const float distance = delta.magnitude();
    if (distance > kSwipeThreshold) {
        const Movement direction = SwipeDirection(delta / distance);
        if (direction != Movement::none) checkmove = direction;
    }
}

void MetroGame::SaveCurrentGrid() { GridStack.Push(grid); }

void MetroGame::OnClick_Pause() {
    UIManager* ui = UIManager::Instance();
    if (ui->PeekPopUpUI()) return;
    CancelBoost();
    ui->OpenPopup(UIManager::Pause, true);
}

void MetroGame::OnClickScreenShot() {
    CancelBoost();
    UIManager::Instance()->OpenPopup(UIManager::ScreenShot, true);
}
