// Random booster gifts: the delivery's and the daily truck's draws, and the list of what the
// next reward popup shows.
#pragma once

#include <map>
#include <string>

#include "app/ManagerTemplate.h"
#include "progression/BoosterManager.h"

// Every gift ends the same way: the boosters are added and the reward popup shows what came.
// Deliveries (the board's present, the gallery's goal buildings, a rewarded ad in the shop)
// favour the small boosters; the daily truck never brings the weakest one.
class RewardManager : public ManagerTemplate<RewardManager> {
public:
    // One draw's result.
    struct Gift {
        BoosterManager::eBoostType boost;
        int count;
        const char* icon;
        bool operator==(const Gift&) const = default;
    };

    // What the next reward popup shows: icon name to count, emptied when it closes.
    std::map<std::string, int> rewards;

    void Init() override;

    // A delivery: a gift by the delivery odds, added and shown.
    void Delevery();
    // The daily truck's gift, by its own odds.
    void DeleveryTruck();
    // Puts an item in the next reward popup (mission rewards and draws alike).
    void AddReward(const std::string& icon, int count);

    // The gifts for a draw r in [0, 100]: running sums of the odds are the thresholds.
    static Gift DeliveryGift(float r);
    static Gift TruckGift(float r);

private:
    void Give(const Gift& gift);
};
