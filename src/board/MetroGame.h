// The board controller of the scene "game": the grid, its turns, its tiles, its boosters,
// the set-up, the level clear and the news above the board.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "app/SceneBase.h"
#include "board/BoardState.h"
#include "board/MoveListener.h"
#include "board/UndoStack.h"
#include "engine/core/Coroutine.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"

namespace engine {
class AudioListener;
class Camera;
class GameObject;
class Image;
class RectTransform;
class Text;
class Transform;
}  // namespace engine
class InGamePresent;

// One object runs the whole game on the board, because every turn touches everything at once:
// a move changes the grid, reports each merge to missions, score, leaderboard and news, slides
// the tiles, and only when the slides are over may the tiles be rebuilt, a tile spawned and the
// game tested for its end. The rules themselves are the plain functions of BoardRules; this
// class feeds them input, reports what they did in the order they did it (as their
// MoveListener) and shows the result. A frame routine steps one state machine: set-up, waiting
// for a move or a booster, the slide, the check after a turn, and the end states.
//
// The definitions are split by concern: Moves.cpp (moves and what they report), TurnCycle.cpp
// (the frame routine and input), Tiles.cpp (tiles, cells, ground), Boosters.cpp, GameSetup.cpp
// (creation, set-up, continue data, clear, pause) and NewsTicker.cpp.
class MetroGame : public SceneBase, private MoveListener {
public:
    enum class GameStates : int32_t {
        loaded = 0,
        waitingForInput = 1,
        checkAnimation = 2,
        check = 3,
        warning = 4,
        over = 5,
        waitingForBoost = 6,
        clear = 7,
    };

    // A board cell and its two booster highlights.
    struct eCell {
        engine::Ref<engine::GameObject> Obj;
        engine::Ref<engine::GameObject> Effect_ClickArea;
        engine::Ref<engine::GameObject> Effect_NonClickArea;
    };

    // The booster panel that slides in while a booster is being aimed.
    struct ePopUp_ItemUse {
        engine::Ref<engine::GameObject> obj;
        engine::Ref<engine::RectTransform> rectTransform;
        // Its own width to the left of where it is shown.
        engine::Vector3 startPos;
        engine::Ref<engine::Text> itemDesc;
        engine::Ref<engine::Text> itemName;
        engine::Ref<engine::Text> menuTitle;
        engine::Ref<engine::GameObject> cancelBtn;
    };

    static constexpr float kSwipeThreshold = 50;
    static constexpr float kBoostPanelSeconds = 0.2f;
    static constexpr float kRisingTextHeight = 5;

    // The numbers of the board, handed to the rules as they are.
    BoardState board;
    Grid& grid = board.grid;
    std::array<std::array<bool, 4>, 4>& bgrid = board.bgrid;
    int& score = board.score;
    int& lowestNewTileValue = board.lowestNewTileValue;
    int& highestNewTileValue = board.highestNewTileValue;
    bool& merged = board.merged;
    RotMatrix& rotMatrix = board.rotMatrix;
    int& _rot = board._rot;
    int& _col = board._col;
    int& _target = board._target;
    int& _y = board._y;
    int& _heighstBuildValue = board._heighstBuildValue;

    // Tiles.
    std::vector<engine::Ref<engine::GameObject>> mListTile;
    engine::Ref<engine::Text> mScorePoints;
    engine::Ref<engine::Text> mBestPoints;
    float tileSize = 20;
    bool isHideNumber = false;
    std::array<eCell, 16> cells;
    engine::Ref<engine::GameObject> cell;

    // Turns.
    GameStates gameState = GameStates::loaded;
    Movement checkmove = Movement::none;
    bool success = false;
    bool bMoveFinish = true;
    engine::Vector2 firstPressPos;
    engine::Vector2 secondPressPos;
    UndoStack GridStack;
    int _moveCount = 0;
    engine::Ref<engine::Camera> Camera_UI;

    // Boosters.
    int currentBoost = 0;
    engine::Ref<engine::Text> boost1, boost2, boost3, boost4;
    ePopUp_ItemUse Popup_ItemUse;
    engine::Ref<engine::GameObject> boostObject;
    engine::Ref<engine::GameObject> mEffect_Item1;

    // Set-up, clear and continue.
    engine::Ref<engine::GameObject> ProductionCamObject;
    engine::Ref<engine::GameObject> RotationObject;
    engine::Ref<engine::Camera> productionZoomCamera;
    engine::Ref<engine::AudioListener> productionListener;
    engine::Ref<engine::Camera> mainCamera;
    engine::Ref<engine::AudioListener> mainListener;
    engine::Ref<engine::GameObject> uiCanvasObject;
    engine::Ref<engine::GameObject> particleObject;
    float posX = 0;
    float posZ = 0;
    int cameraCondition = 0;
    bool isContinue = false;
    int currentCount = 0;
    engine::Ref<InGamePresent> inGamePresent;
    // Local seconds of the device clock when the app last went to the background.
    int64_t pauseTime = 0;
    engine::Ref<engine::Camera> Camera_Effect;

    // News.
    std::map<int, int> newsFeedFairs;
    std::map<int, float> newsFeedRatioFairs;
    std::map<int, bool> newsFeedBreaking;
    int _fixedHeighstBuildValue = 2;
    engine::Ref<engine::Text> mText_Newsfeed;

    Movement movement() const { return checkmove; }

    // Creation and the scene's hooks.
    void OnCreate() override;
    void Update() override;
    void OnDestroy() override;
    void OnApplicationPause(bool paused) override;
    void Properties(engine::PropertyVisitor& v) override;

    // Moves (Moves.cpp).
    bool moveUp(int rot);
    bool moveLeft();
    bool moveRight();
    bool moveDown();
    bool slideArray(int col, int rot);
    int findTarget(int col, int rows, int stop) const;
    void rotateBoard();
    static void rotateMatrix(RotMatrix& m, int index);
    bool findPairs() const;
    bool gameEnded() const;
    int getCurrentTiles() const;
    void resetGrid();
    void restGridStack();
    void tryAgain();
    void MergeCallback();

    // Turns and input (TurnCycle.cpp).
    void SetGameState(GameStates _state);
    GameStates GetGameState() const { return gameState; }
    void checkInput();
    void checkKeyboardInput();
    void checkSwipeClick();
    void SaveCurrentGrid();
    void animateTiles();
    bool checkForAnimation() const;
    void OnClick_Pause();
    void OnClickScreenShot();

    // Tiles (Tiles.cpp).
    void generateRandomTile();
    engine::GameObject* generateRandomTileReturn();
    void generateTile(int _x, int _y, int _value, bool isBoost);
    engine::GameObject* generateTileReturn(int _x, int _y, int _value);
    void showTheGrid();
    void EnableNumber(bool isSave);
    void DisableNumber(bool isSave);
    void TileObjectColorChange();
    void OffAllBoostEffect();
    // The tile that shows cell (x, y), by the name it was given there; null when none.
    engine::GameObject* FindTile(int x, int y) const;
    // The board-local place of cell (x, y).
    engine::Vector3 CellPosition(int x, int y) const;

    // Boosters (Boosters.cpp).
    void OnClick_Boost(int _Type);
    void CheckBoost_1();
    void CheckBoost_2();
    void CheckBoost_3();
    void CheckBoost_4();
    void Progress_Boost();
    // Uses the selected booster on the tapped tile or cell; false when the tap used nothing.
    bool UseBoost(engine::GameObject* hit);
    engine::GameObject* GetClickLandTile() const;
    void CancelBoost();
    void Close_BoostPopup();
    void RefreshBoostUI();
    void SetGridPrevTurn();

    // Set-up, continue, clear and pause (GameSetup.cpp).
    void InitScore();
    void InitMission();
    void LanguageLocalisation();
    void StartGame();
    void AdjustCameraSize();
    // Fits the cameras again when the screen has changed size since (a desktop window).
    void KeepCameraFit();
    bool CheckClearCondition();
    void GameClear();
    engine::Coroutine ClearProduction();
    void EndZoomInProduction();
    void SaveContinueData();
    // Places the stored board; false when it holds no building that can be read.
    bool LoadContinueData();
    void MergeCountUp();
    void ResetCount();
    void ReturnAllPoolingObj();
    void ActiveMission(bool isActive);
    engine::Vector3 PauseBtn_Pos() const;

    // News (NewsTicker.cpp).
    void UpdateHeighstBuildValue(int buildValue, bool isBoost,
                                 const std::function<void()>& callback);
    void UpdateNewsFeed();
    void UpdateNewsFeed(int buildValue);

    // The continue data's text for a grid, and the grid a stored text holds. Values that are
    // not buildings read as empty cells; nothing when no cell holds a building.
    static std::string ContinueDataText(const Grid& g);
    static std::optional<Grid> ParseContinueData(std::string_view text);
    // The orthographic size that fits the board on a screen of that size.
    static float CameraSizeFor(int screenWidth, int screenHeight);

    // Where the board camera stands for a stage: its orthographic size, and how far it is
    // raised along its own up axis from where the scene puts it.
    struct Framing {
        float size = 0;
        float lift = 0;
    };
    // The framing that shows the stage's content between the two panels. Content is measured
    // along the camera's up axis from where the scene puts it (top: the highest point of the
    // tallest building or its number; bottom: the front of the ground); the panels' edges are
    // screen pixels from the bottom. The size never drops below baseSize, and the scene's
    // own framing is kept whenever the content already fits it.
    static Framing FrameContent(float baseSize, float screenHeight, float contentTop,
                                float contentBottom, float panelTopEdge, float panelBottomEdge);
    // Pixels kept free between the content and each panel.
    static constexpr float kPanelGap = 12;
    // "GameStates.waitingForInput" is logged as the state's name, "waitingForInput".
    static std::string_view StateName(GameStates state);

private:
    // What the rules report during a move, forwarded in the order they come.
    void OnMissionCheck(int buildValue) override;
    void OnUnlockMissionCheck(int buildValue) override;
    void OnReportRanking(int newScore) override;
    void OnScore(int newScore) override;
    void OnNewHighest(int buildValue) override;
    void OnTileSlide(int fromX, int fromY, int toX, int toY) override;
    void OnMergeCountUp() override;
    void OnLevelupEffect() override;

    // The move in a direction, its score recorded.
    bool Move(Movement direction);
    // Runs a move of the rules, then stores the score it reached.
    bool RunMove(const std::function<bool()>& rules);
    void RecordScore();

    // Turn cycle steps.
    void SetUpGame();
    void CheckTurn();
    void ApplyStartBoost();
    // A move is being played out: its slide or the check after it is still to come.
    bool TurnInProgress() const;

    // Tiles: one from the pool, named after and standing on its cell, showing value.
    engine::GameObject* TakeTile(int x, int y, int value);
    void ReturnTile(engine::GameObject* tile);
    void BuildCells();
    void SetNumber(engine::GameObject* tile) const;
    // Plays an effect of the pool at a world position; follows the target when given.
    void PlayEffect(int type, engine::Vector3 at, engine::GameObject* follow) const;

    // The highest and lowest points of the stage's content along the board camera's up axis,
    // from where the scene puts the camera: its tallest building (with its number) on the
    // far corner, and the ground's front edge. Nothing when the stage has no tiles.
    std::optional<std::pair<float, float>> ContentExtent() const;

    // Boosters: the panel with a kind's texts, and its exit.
    void SetUpBoostPanel();
    void ShowBoostPanel(int kind, const char* descId, const char* nameId);
    void SlideOutBoostPanel();
    void RefuseBoost(int kind, bool dim);

    // Shows a number as seven digits.
    static void SetScoreText(const engine::Ref<engine::Text>& label, int value);
    void ShowNews(int value, int number);
    void BuildNewsTables();
    int Stage() const;
    int Goal() const;

    // Paths of scene objects, read from the scene file.
    std::string cellPath_ = "cell";
    std::string cameraUiPath_ = "Main Camera/Camera_UI";
    std::string cameraEffectPath_ = "Main Camera/Camera_Effect";
    std::string effectItem1Path_ = "Canvas/SafeArea/Effect_Item1";
    std::string canvasPath_ = "Canvas";
    engine::Ref<engine::GameObject> worldBox01;
    engine::Ref<engine::GameObject> worldBox02;
    engine::Ref<engine::GameObject> pauseButton;
    // A merge of the move in progress raised the score.
    bool scoreToRecord_ = false;
    // The move or booster being played out keeps its writes in one store turn, from the
    // action to the end of its check, so a kill in between keeps the turn before it.
    void BeginStoreTurn();
    void EndStoreTurn();
    bool storeTurnOpen_ = false;
    // Board-local to world, taken at the start of a move for its slides.
    engine::Matrix4x4 boardToWorld_;
    // The tile standing on each cell (x * 4 + y) when the move began, as FindTile finds it:
    // a move slides up to twelve of them, and one pass beats a search of the list per slide.
    std::array<engine::Ref<engine::GameObject>, 16> movingTiles_;
    void IndexMovingTiles();
    // Where the scene put the board camera, before any framing moved it.
    std::optional<engine::Vector3> mainCameraHome_;
    // The screen size the cameras were last fitted to.
    int cameraFitWidth_ = 0, cameraFitHeight_ = 0;
};
