// The news line above the board: breaking news for a building first built in this game,
// then the recent highest building every 20 turns, and rarer news the more a building has
// been in it.
#include "app/Constant.h"
#include "board/MetroGame.h"
#include "engine/core/Random.h"
#include "engine/ui/Text.h"
#include "text/LanguageManager.h"

namespace {

// The headline numbers of a building: five regular ones, then 4 and 5 now and then.
constexpr int kRegularHeadlines = 5;
constexpr int kLateHeadlineFirst = 4;

}  // namespace

// Every value from 4 up to half the goal has its news state.
void MetroGame::BuildNewsTables() {
    newsFeedFairs.clear();
    newsFeedBreaking.clear();
    newsFeedRatioFairs.clear();
    const int goal = Goal();
    for (int key = 4; key < goal; key *= 2) {
        newsFeedFairs[key] = 1;
        newsFeedBreaking[key] = false;
        newsFeedRatioFairs[key] = 100;
    }
}

void MetroGame::ShowNews(int value, int number) {
    if (engine::Text* label = mText_Newsfeed.Get())
        label->text = LanguageManager::Instance()->GetMsg("N_" + std::to_string(Stage() + 1) + "_" +
                                                          std::to_string(value) + "_" +
                                                          std::to_string(number));
}

void MetroGame::UpdateHeighstBuildValue(int buildValue, bool isBoost,
                                        const std::function<void()>& callback) {
    if (buildValue == 2 || buildValue == Goal()) {
        if (callback && buildValue == Goal()) callback();
        return;
    }
    auto breaking = newsFeedBreaking.find(buildValue);
    // Values beyond the board's range have no news of their own.
    if (breaking == newsFeedBreaking.end()) return;
    if (breaking->second || isBoost) {
        if (!isBoost && buildValue > _heighstBuildValue) _heighstBuildValue = buildValue;
    } else {
        if (callback) callback();
        breaking->second = true;
        _heighstBuildValue = buildValue;
        UpdateNewsFeed();
        _heighstBuildValue = 2;
    }
    if (isBoost)
        UpdateNewsFeed(buildValue);
    else if (buildValue > _fixedHeighstBuildValue)
        _fixedHeighstBuildValue = buildValue;
}

void MetroGame::UpdateNewsFeed() {
    if (_heighstBuildValue != 2) UpdateNewsFeed(_heighstBuildValue);
    _moveCount = 0;
}

void MetroGame::UpdateNewsFeed(int buildValue) {
    auto fairs = newsFeedFairs.find(buildValue);
    if (buildValue != Goal() && fairs != newsFeedFairs.end()) {
        if (fairs->second == kRegularHeadlines + 1) {
            float& ratio = newsFeedRatioFairs[buildValue];
            if (engine::Random::Range(0.0f, 100.0f) < ratio)
                ShowNews(buildValue,
                         engine::Random::Range(kLateHeadlineFirst, kRegularHeadlines + 1));
            ratio *= Constant::NEWSFEED_DOWN_RATIO;
        } else {
            ShowNews(buildValue, fairs->second);
            fairs->second += 1;
        }
    }
    _moveCount = 0;
}
