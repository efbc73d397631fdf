// The cloud-save record: the progress keys gathered into one value, in a fixed member order
// so that its JSON text is stable.
#pragma once

#include <string>

struct GameData {
    int boost_1 = 0, boost_2 = 0, boost_3 = 0, boost_4 = 0;
    int bestScore1 = 0, bestScore2 = 0, bestScore3 = 0, bestScore4 = 0, bestScore5 = 0,
        bestScore6 = 0, bestScore7 = 0;
    std::string galleryUnlockData;
    std::string galleryRewardData;
    std::string stageClearData;
    std::string attendTime;
    std::string accessTime;
    int mission1stage = 0, mission2stage = 0, mission3stage = 0;
    std::string mission1Success, mission2Success, mission3Success;
    std::string misstion1Time, misstion2Time, misstion3Time;
    std::string missionUnlock;

    // JSON object with the members above in declared order.
    std::string ToJson() const;
    // Fills the members found in text; members missing or of the wrong type keep their
    // values. False when text is not a JSON object.
    bool FromJson(const std::string& text);
};
