// The game-services manager. It gathers the stored progress into the cloud-save record and
// writes a record read back from the cloud over the local keys.
#pragma once

#include <string>
#include <vector>

#include "app/ManagerTemplate.h"
#include "saves/GameData.h"

class SocialManager : public ManagerTemplate<SocialManager> {
public:
    GameData gameData;
    bool isSaving = false;
    // Posts score to the leaderboard of stage (index 0-6) of the game-services platform; any
    // other stage posts nothing.
    void ReportRanking(int stage, int score);
    // Unlocks the achievement of every building value from 64 up to score; called with each
    // value a building takes on the board, again and again.
    void UnlockAchievement(int score);
    // Called after stored progress changed; nothing is written to the cloud from here.
    void SaveDate();

    // Fills gameData from the keyed-digest store.
    void SaveLocalData();
    // Writes every member of gameData (but accessTime) back to its key, in member order.
    void LoadLocalData();
    // The JSON text of gameData.
    std::string GameDataToString() const;

private:
    // The platform's leaderboard identifiers by stage, looked up once: a score is posted
    // after every merge.
    std::vector<std::string> leaderboardIds_;
};
