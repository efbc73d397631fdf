// Named constants of the game: stored keys that several screens share, board sizes, stages
// and levels, the starting booster stock and the news cadence.
#pragma once

class Constant {
public:
    static constexpr int GRID_SIZE = 4;

    // Stages (city themes), their three levels and a level's state in the clear table.
    static constexpr int STAGE_COUNT = 7;
    static constexpr int STAGE_COUNT_NON_INFINITY = 6;
    static constexpr int STAGE_CLEAR_INDEX_STANDARD = 64;
    static constexpr int LEVEL_NORMAL = 0;
    static constexpr int LEVEL_EXPERT = 1;
    static constexpr int LEVEL_MASTER = 2;
    static constexpr int LEVEL_COUNT = 3;
    static constexpr int STAGE_STATE_CLOSE = 0;
    static constexpr int STAGE_STATE_OPEN = 1;
    static constexpr int STAGE_STATE_CLEAR = 2;
    static constexpr int STAGE_STATE_COUNT = 3;

    // The booster stock a new player starts with, per kind.
    static constexpr int BOOST_1_DEFAULT_AMOUNT = 5;
    static constexpr int BOOST_2_DEFAULT_AMOUNT = 5;
    static constexpr int BOOST_3_DEFAULT_AMOUNT = 5;
    static constexpr int BOOST_4_DEFAULT_AMOUNT = 5;

    static constexpr const char* BEST_SCORE_STAGE1 = "BEST_SCORE_STAGE1";
    static constexpr const char* BEST_SCORE_STAGE2 = "BEST_SCORE_STAGE2";
    static constexpr const char* BEST_SCORE_STAGE3 = "BEST_SCORE_STAGE3";
    static constexpr const char* BEST_SCORE_STAGE4 = "BEST_SCORE_STAGE4";
    static constexpr const char* BEST_SCORE_STAGE5 = "BEST_SCORE_STAGE5";
    static constexpr const char* BEST_SCORE_STAGE6 = "BEST_SCORE_STAGE6";
    static constexpr const char* BEST_SCORE_STAGE7 = "BEST_SCORE_STAGE7";
    static constexpr const char* CURRENT_SCORE = "CURRENT_SCORE";
    static constexpr const char* STAGE_CLEAR_DATA = "STAGE_CLEAR_DATA";
    static constexpr const char* GALLERY_UNLOCK_DATA = "GALLERY_UNLOCK__DATA";
    static constexpr const char* GALLERY_REWARD_DATA = "GALLERY_REWARD_DATA";
    static constexpr const char* ATTEND_TIME = "ATTENDTIME";
    static constexpr const char* LANGUAGE_TYPE = "LANGUAGE_TYPE";
    static constexpr const char* REVIEW = "REVIEW";

    static constexpr int NEWSFEED_COUNT = 20;
    static constexpr float NEWSFEED_DOWN_RATIO = 0.7f;
    static constexpr float NEWSFEED_MIN_RATIO = 0.01f;
};
