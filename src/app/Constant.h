// Named constants of the game: stored keys that several screens share, board sizes, stages
// and levels, the starting booster stock and the news cadence.
#pragma once

#include <array>
#include <cstdint>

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

    // The lobby's strip: stage i's card is centred with the content at x = STARTPOS_X −
    // INTERVAL · i, and the panorama moves PANORAMA_INTERVAL per stage.
    static constexpr float STAGE_ITEM_INTERVAL = 600;
    static constexpr float STAGE_ITEM_STARTPOS_X = 1800;
    static constexpr float PANORAMA_INTERVAL = 1024;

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

    // The board and result music is quieter than the title, shop and gallery music.
    static constexpr float VOLUME_GAME_BGM = 0.6f;
    static constexpr float VOLUME_TITLE_BGM = 1.0f;

    static constexpr int NEWSFEED_COUNT = 20;
    static constexpr float NEWSFEED_DOWN_RATIO = 0.7f;
    static constexpr float NEWSFEED_MIN_RATIO = 0.01f;

    // Moves with merges until the board's present arrives; seconds in the background after
    // which coming back shows an interstitial.
    static constexpr int MERGE_PRESENT_COUNT = 30;
    static constexpr double WAKEUP_AD_COOLTIME = 1200.0;

    // A mission's rest after its reward was taken, in seconds (8 hours).
    static constexpr int64_t MISSION_COOLTIME = 8 * 60 * 60;

    // A delivery's odds in percent for boosters 1-4, the daily truck's, and how many of a
    // kind either gives.
    static constexpr int BOOST1_RATIO = 40;
    static constexpr int BOOST2_RATIO = 35;
    static constexpr int BOOST3_RATIO = 20;
    static constexpr int BOOST4_RATIO = 5;
    static constexpr int TRUCK_BOOST1_RATIO = 0;
    static constexpr int TRUCK_BOOST2_RATIO = 20;
    static constexpr int TRUCK_BOOST3_RATIO = 30;
    static constexpr int TRUCK_BOOST4_RATIO = 50;
    static constexpr int BOOST1_COUNT = 2;
    static constexpr int BOOST2_COUNT = 2;
    static constexpr int BOOST3_COUNT = 1;
    static constexpr int BOOST4_COUNT = 1;

    // The goal building of every level, as "<stage index>_<value>": collecting one in the
    // gallery earns a delivery once.
    static constexpr std::array<const char*, 21> REWARD_EXIST = {
        "0_64",    "0_256",  "0_1024", "1_128",   "1_512",  "1_2048",  "2_256",
        "2_1024",  "2_4096", "3_512",  "3_2048",  "3_8192", "4_1024",  "4_4096",
        "4_16384", "5_2048", "5_8192", "5_32768", "6_4096", "6_16384", "6_65536"};
};
