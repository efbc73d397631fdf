// What a move tells the rest of the game. The rules call these in the order the move makes
// them, and the board controller forwards each to its manager (missions, leaderboard, score,
// news, tile animation, merge present, sound), so the rules never reach a manager themselves.
#pragma once

class MoveListener {
public:
    virtual ~MoveListener() = default;

    // A merge made a building of buildValue: the mission checks, in this order.
    virtual void OnMissionCheck(int buildValue) = 0;
    virtual void OnUnlockMissionCheck(int buildValue) = 0;
    // The merge's value was added; score is the new running score.
    virtual void OnReportRanking(int score) = 0;
    // Show score, record it (which may raise the best score), then show the best score.
    virtual void OnScore(int score) = 0;
    // buildValue beat _heighstBuildValue; _rot, _col, _target and _y already say where. The
    // listener may change _heighstBuildValue, and the next merge of the move reads it anew.
    virtual void OnNewHighest(int buildValue) = 0;
    // The tile of cell (fromX, fromY) slides to (toX, toY), unturned board coordinates; the
    // tile is found by tileName(fromX, fromY).
    virtual void OnTileSlide(int fromX, int fromY, int toX, int toY) = 0;
    // Once per move that merged: the merge-present count, then the level-up sound.
    virtual void OnMergeCountUp() = 0;
    virtual void OnLevelupEffect() = 0;
};
