// The game-services manager: sign-in, achievements, leaderboards, the platform's screens and
// the cloud copy of the stored progress.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "app/ManagerTemplate.h"
#include "engine/sdk/LocalGameServices.h"
#include "saves/GameData.h"

// Reports go out whether or not the player is signed in: the platform decides what a report
// without a player is worth. The cloud copy is one saved game per player, named after the
// player's id, holding the JSON of GameData; a backup gathers the stored progress into it, a
// restore writes it back over the local keys in one store turn, and the managers that keep
// progress in memory read it again, so nothing older is written over it later.
class SocialManager : public ManagerTemplate<SocialManager> {
public:
    using SavedGame = engine::LocalGameServices::SavedGame;

    GameData gameData;
    std::function<void(bool success, std::vector<uint8_t> data)> OnSavedGameDataReadComplete;
    std::function<void(bool success, const SavedGame& game)> OnSavedGameDataWrittenComplete;
    // The saved game being opened is to be written (true) or read (false).
    bool isSaving = false;

    void Awake() override;

    // Asks the platform to sign the player in unless signed in; the result is not waited for.
    void OnLogin();
    void GameCenterLogin();
    // Posts score to the leaderboard of stage (index 0-6) of the game-services platform; any
    // other stage posts nothing.
    void ReportRanking(int stage, int score);
    // Unlocks the achievement of every building value from 64 up to score; called with each
    // value a building takes on the board, again and again.
    void UnlockAchievement(int score);
    // The platform's own screens (the lobby's buttons).
    void ShowAcievements();
    void ShowLeaderBoard();
    // Called after stored progress changed; nothing is written to the cloud from here.
    void SaveDate();

    // What a cloud restore came to. Anything but Applied leaves the local progress untouched.
    enum class CloudRead { Applied, NothingSaved, NotOurs, Failed };
    // Cloud restore: reads the player's saved game and writes it over the local keys in one
    // store turn; done hears the outcome in a later frame (Failed when the player cannot be
    // signed in).
    void LoadData(std::function<void(CloudRead)> done = {});
    // Cloud backup: the stored progress, committed to the player's saved game.
    void SaveData(std::function<void(bool saved)> done = {});
    // The saved game's name: the player's id and "_DATA"; empty while signed out.
    static std::string SavedGameName();

    // Fills gameData from the keyed-digest store.
    void SaveLocalData();
    // Writes every member of gameData (but accessTime) back to its key, in member order.
    void LoadLocalData();
    // The JSON text of gameData.
    std::string GameDataToString() const;

    // The platform identifiers of the achievements (64 ... 65536) and leaderboards (by stage).
    const std::array<std::string, 11>& AchievementIds() const { return achievementIds_; }
    const std::array<std::string, 7>& LeaderboardIds() const { return leaderboardIds_; }

private:
    // Opens the player's saved game, to write when isSaving, else to read.
    void OpenSavedGame();
    void OnSavedGameOpened(bool success, const SavedGame& game);
    void ReadHandler(bool success, std::vector<uint8_t> data);
    void WriteHandler(bool success, const SavedGame& game);
    // Managers that read their keys once read them again after a restore.
    static void RereadProgress();

    // Looked up in the settings once: reports are sent with every merge and building.
    std::array<std::string, 11> achievementIds_;
    std::array<std::string, 7> leaderboardIds_;
    std::function<void(CloudRead)> loadDone_;
    std::function<void(bool)> saveDone_;
};
