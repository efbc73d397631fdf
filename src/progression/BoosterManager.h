// The player's stock of the four boosters and the one selected on the board. The stock is
// progress, written the moment it changes; the selection lives only for the run.
#pragma once

#include <array>

#include "app/ManagerTemplate.h"

class BoosterManager : public ManagerTemplate<BoosterManager> {
public:
    enum eBoostType : int { Boost_1 = 0, Boost_2 = 1, Boost_3 = 2, Boost_4 = 3, End = 4 };

    // Counts by kind, mirroring "Boost_1" … "Boost_4".
    std::array<int, 4> arrBoostAmount{};
    bool bBoostEnd = false;
    // Selected on the board and not yet applied; End when none.
    eBoostType currentBoostType = End;
    // The start booster is waiting for the first tile of the new game.
    bool isBoostStart = false;

    // Reads the stock, giving a new player the default amount of each kind.
    void Init() override;

    int Get_BoostDefaultAmount(int index) const;
    // 0 for End or anything that is not a kind.
    int GetBoostCount(eBoostType boostType) const;
    // Changes a kind's count by count (either sign, unbounded) and stores it; a count of 0
    // or less also calls the cloud-save hook, whatever the kind.
    void AddBoostCount(eBoostType boostType, int count);

    bool CheckBoostActivate() const;
    void SetBoostEnd();
};
