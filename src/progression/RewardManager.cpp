#include "progression/RewardManager.h"

#include "app/Constant.h"
#include "app/SceneHandler.h"
#include "app/UIManager.h"
#include "board/MetroGame.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/Random.h"
#include "engine/storage/PlayerPrefs.h"

TILERISE_COMPONENT(RewardManager);

namespace {

using Gift = RewardManager::Gift;

constexpr Gift kGifts[] = {
    {BoosterManager::Boost_1, Constant::BOOST1_COUNT, "icon_skill1"},
    {BoosterManager::Boost_2, Constant::BOOST2_COUNT, "icon_skill2"},
    {BoosterManager::Boost_3, Constant::BOOST3_COUNT, "icon_skill3"},
    {BoosterManager::Boost_4, Constant::BOOST4_COUNT, "icon_skill4"},
};

// The first kind whose running sum of odds reaches r; the last kind above them all.
Gift Pick(float r, const int (&ratios)[4]) {
    float sum = 0;
    for (int kind = 0; kind < 3; ++kind) {
        sum += static_cast<float>(ratios[kind]);
        if (ratios[kind] > 0 && r <= sum) return kGifts[kind];
    }
    return kGifts[3];
}

}  // namespace

void RewardManager::Init() { ManagerBase::Init(); }

RewardManager::Gift RewardManager::DeliveryGift(float r) {
    static constexpr int kRatios[4] = {Constant::BOOST1_RATIO, Constant::BOOST2_RATIO,
                                       Constant::BOOST3_RATIO, Constant::BOOST4_RATIO};
    return Pick(r, kRatios);
}

RewardManager::Gift RewardManager::TruckGift(float r) {
    static constexpr int kRatios[4] = {Constant::TRUCK_BOOST1_RATIO, Constant::TRUCK_BOOST2_RATIO,
                                       Constant::TRUCK_BOOST3_RATIO, Constant::TRUCK_BOOST4_RATIO};
    return Pick(r, kRatios);
}

void RewardManager::Delevery() { Give(DeliveryGift(engine::Random::Range(0.0f, 100.0f))); }

void RewardManager::DeleveryTruck() { Give(TruckGift(engine::Random::Range(0.0f, 100.0f))); }

void RewardManager::AddReward(const std::string& icon, int count) {
    // Every producer opens the popup at once, so an icon is never there twice; should it be,
    // the popup shows the sum rather than losing a gift.
    rewards[icon] += count;
}

void RewardManager::Give(const Gift& gift) {
    engine::StoreTurn turn;
    AddReward(gift.icon, gift.count);
    BoosterManager::Instance()->AddBoostCount(gift.boost, gift.count);
    if (MetroGame* board = SceneHandler::Instance()->metroGame()) board->RefreshBoostUI();
    UIManager* ui = UIManager::Instance();
    ui->OpenPopup(UIManager::Reward, true);
    ui->bDisableBackKey = false;
}
