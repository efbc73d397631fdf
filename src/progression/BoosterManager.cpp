/*
 * Keeps an in-memory copy of the booster stock beside the stored one. Init fills the array from
 * the preferences or the defaults, and AddBoostCount then changes both together, so reads never go
 * to storage. Init has to run before counts are read or changed, or the array still holds zeros.
 */
#include "progression/BoosterManager.h"

#include <algorithm>
#include <cstdint>
#include <limits>
#include <string>

#include "app/Constant.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/storage/PlayerPrefs.h"
#include "saves/SocialManager.h"

TILERISE_COMPONENT(BoosterManager);

namespace {

// Keys count from one while indices count from zero: index 0 is "Boost_1".
std::string BoostKey(int index) { return "Boost_" + std::to_string(index + 1); }

// Guards the array index: End is 4, one past the last element.
bool IsKind(int index) {
    return index >= BoosterManager::Boost_1 && index <= BoosterManager::Boost_4;
}

}  // namespace

void BoosterManager::Init() {
    for (int i = 0; i < 4; ++i) {
        const std::string key = BoostKey(i);
        // Asks for the key rather than testing the value, so a stock spent down to 0 is not
        // refilled with the default at the next start.
        if (engine::PlayerPrefs::HasKey(key)) {
            // Any stored stock is used as it is, a negative one too (it can still be spent):
            // AddBoostCount holds every change at the ends of the int range.
            arrBoostAmount[i] = engine::PlayerPrefs::GetInt(key);
        } else {
            arrBoostAmount[i] = Get_BoostDefaultAmount(i);
            engine::PlayerPrefs::SetInt(key, arrBoostAmount[i]);
        }
    }
    ManagerBase::Init();
}

int BoosterManager::Get_BoostDefaultAmount(int index) const {
    switch (index) {
        case Boost_1:
            return Constant::BOOST_1_DEFAULT_AMOUNT;
        case Boost_2:
            return Constant::BOOST_2_DEFAULT_AMOUNT;
        case Boost_3:
            return Constant::BOOST_3_DEFAULT_AMOUNT;
        case Boost_4:
            return Constant::BOOST_4_DEFAULT_AMOUNT;
        default:
            return 0;
    }
}

int BoosterManager::GetBoostCount(eBoostType boostType) const {
    return IsKind(boostType) ? arrBoostAmount[boostType] : 0;
}

void BoosterManager::AddBoostCount(eBoostType boostType, int count) {
    if (IsKind(boostType)) {
        // Held at the ends of the integer range rather than wrapping around.
        const int64_t sum = int64_t{arrBoostAmount[boostType]} + count;
        arrBoostAmount[boostType] = static_cast<int>(std::clamp<int64_t>(
            sum, std::numeric_limits<int>::min(), std::numeric_limits<int>::max()));
        engine::PlayerPrefs::SetInt(BoostKey(boostType), arrBoostAmount[boostType]);
    }
    if (count <= 0) SocialManager::Instance()->SaveDate();
}

bool BoosterManager::CheckBoostActivate() const { return currentBoostType != End; }

void BoosterManager::SetBoostEnd() {
    currentBoostType = End;
    bBoostEnd = true;
}
