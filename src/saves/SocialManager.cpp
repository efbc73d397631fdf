/*
 * Connects the game to the platform's game services: it sends scores and achievements, fills the
 * platform's screens with localized text, and copies stored progress to and from a saved game.
 * Backup and restore share one path: sign in, set isSaving, open the saved game, then branch in
 * OnSavedGameOpened to a commit or a read. The outcome comes back through ReadHandler or
 * WriteHandler to the caller's callback. In both directions gameData is the staging copy between
 * PlayerPrefs and the JSON text. Awake has to run first, since it fills the identifiers and
 * installs both handlers.
 */
#include "saves/SocialManager.h"

#include <functional>
#include <nlohmann/json.hpp>
#include <optional>
#include <utility>

#include "app/Constant.h"
#include "app/GameBoot.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/Debug.h"
#include "engine/driver/Driver.h"
#include "engine/storage/PlayerPrefs.h"
#include "progression/BoosterManager.h"
#include "progression/GalleryMnager.h"
#include "progression/StageManager.h"
#include "text/LanguageManager.h"

using engine::PlayerPrefs;

TILERISE_COMPONENT(SocialManager);

using Services = engine::LocalGameServices;
using engine::Debug;

namespace {
// One leaderboard per stage, by stage index.
constexpr const char* kLeaderboards[] = {
    "leaderboard_queen",    "leaderboard_high_priest", "leaderboard_king",     "leaderboard_mayor",
    "leaderboard_landlord", "leaderboard_chaebol",     "leaderboard_president"};
// Start of a doubling series: achievement i stands for 64 << i, so the 11 identifiers run from 64
// (i = 0) to 65536 (i = 10). The names, the report thresholds and the screen rows are all derived
// from it.
constexpr int kFirstAchievement = 64;

// The platform's identifier comes from the settings; without one, the name stands in.
std::string PlatformId(const std::string& name) {
    const std::string id = GameSettings().GetString(name);
    return id.empty() ? name : id;
}

// What the driver's `state` tells about the platform, and the close button of its screens.
[[maybe_unused]] const bool kDriverHooks = [] {
    // The bool exists only to run this lambda during static initialisation, so the hooks are
    // registered without a SocialManager having to be made.
    engine::Driver::AddStateField("services", []() -> std::optional<nlohmann::json> {
        nlohmann::json achievements = nlohmann::json::object();
        for (const auto& [id, a] : Services::Achievements())
            achievements[id] = {{"progress", a.progress}, {"reports", a.reports}};
        nlohmann::json leaderboards = nlohmann::json::object();
        for (const auto& [id, b] : Services::Leaderboards())
            leaderboards[id] = {{"best", b.best}, {"last", b.lastScore}, {"reports", b.reports}};
        // With no screen up, the "screen" field is still present and holds JSON null.
        const std::optional<std::string> shown = Services::ShownScreen();
        return nlohmann::json{{"signedIn", Services::IsAuthenticated()},
                              {"userId", Services::UserId()},
                              {"screen", shown ? nlohmann::json(*shown) : nlohmann::json()},
                              {"achievements", std::move(achievements)},
                              {"leaderboards", std::move(leaderboards)}};
    });
    engine::Driver::AddPathResolver("services", [](std::string_view key) -> engine::GameObject* {
        return key == "close" ? Services::CloseButton() : nullptr;
    });
    return true;
}();

}  // namespace

void SocialManager::Awake() {
    // The settings key is built from the value and not the index: i = 2 gives "achievement_256".
    for (size_t i = 0; i < achievementIds_.size(); ++i)
        achievementIds_[i] = PlatformId("achievement_" + std::to_string(kFirstAchievement << i));
    for (size_t i = 0; i < leaderboardIds_.size(); ++i)
        leaderboardIds_[i] = PlatformId(kLeaderboards[i]);
    // The handlers are kept as members because OnSavedGameOpened passes them on to the platform
    // calls; a transfer started before this point would hand over empty functions.
    OnSavedGameDataReadComplete = [this](bool ok, std::vector<uint8_t> data) {
        ReadHandler(ok, std::move(data));
    };
    OnSavedGameDataWrittenComplete = [this](bool ok, const SavedGame& game) {
        WriteHandler(ok, game);
    };
    OnLogin();
}

void SocialManager::OnLogin() {
    if (!Services::IsAuthenticated()) Services::Authenticate();
}

// Unlike OnLogin, this logs the outcome, including the case where the player is signed in already
// and no new request is made.
void SocialManager::GameCenterLogin() {
    if (Services::IsAuthenticated()) {
        Debug::Log("Success to true");
        return;
    }
    Services::Authenticate([](bool ok) {
        if (ok)
            Debug::Log("Success to authenticate");
        else
            Debug::Log("Faile to login");
    });
}

void SocialManager::ReportRanking(int stage, int score) {
    // The check also guards the cast below: a negative stage would become a huge index into
    // leaderboardIds_.
    if (stage < 0 || stage >= Constant::STAGE_COUNT) return;
    std::function<void(bool)> logged;
    // Only stage 0 has its result logged; for the other stages the callback passed on is empty.
    if (stage == 0) logged = [](bool taken) { Debug::Log("ReportRanking = ", taken); };
    Services::ReportScore(leaderboardIds_[static_cast<size_t>(stage)], score, logged);
}

void SocialManager::UnlockAchievement(int score) {
    // Thresholds rise with i, so the loop can stop at the first one above score. A score of 300
    // reports 64, 128 and 256 and stops at 512; a score below 64 reports nothing. Lower
    // achievements are reported again each time, so one that was missed earlier is made up for by
    // the next higher value.
    for (size_t i = 0; i < achievementIds_.size() && score >= (kFirstAchievement << i); ++i)
        Services::ReportProgress(achievementIds_[i], 100.0);
}

void SocialManager::ShowAcievements() {
    LanguageManager* text = LanguageManager::Instance();
    Services::AchievementsScreen screen;
    screen.title = text->GetMsg("achievements");
    screen.unlocked = text->GetMsg("achievementDone");
    const std::string ask = text->GetMsg("achievementDesc");
    for (size_t i = 0; i < achievementIds_.size(); ++i) {
        const std::string value = std::to_string(kFirstAchievement << i);
        std::string description = ask;
        // Only the first "{0}" is replaced, 3 being its length; a translation without the
        // placeholder is shown as it stands.
        if (const size_t at = description.find("{0}"); at != std::string::npos)
            description.replace(at, 3, value);
        screen.rows.push_back({achievementIds_[i], value, description});
    }
    Services::ShowAchievementsUI(screen);
}

void SocialManager::ShowLeaderBoard() {
    LanguageManager* text = LanguageManager::Instance();
    Services::LeaderboardsScreen screen;
    screen.title = text->GetMsg("leaderboards");
    screen.best = text->GetMsg("Best");
    // Text keys count stages from 1 while the identifiers count from 0: leaderboard 0 is titled by
    // "Mode1".
    for (size_t i = 0; i < leaderboardIds_.size(); ++i)
        screen.rows.push_back({leaderboardIds_[i], text->GetMsg("Mode" + std::to_string(i + 1))});
    Services::ShowLeaderboardUI(screen);
}

// The cloud-save hook: no cloud write starts from it.
void SocialManager::SaveDate() {}

std::string SocialManager::SavedGameName() {
    // The id is there only once the player is signed in, which is why OpenSavedGame asks for the
    // name inside the sign-in callbacks and not earlier.
    const std::string& id = Services::UserId();
    return id.empty() ? std::string() : id + "_DATA";
}

void SocialManager::LoadData(std::function<void(CloudRead)> done) {
    // Kept in a member because the answer arrives through a chain of platform callbacks; either
    // the sign-in failure below, a failed open or ReadHandler takes it out.
    loadDone_ = std::move(done);
    // The player asked: a sign-in still under way (the manager starts one when it is made)
    // is waited for rather than taken as signed out.
    Services::Authenticate([this](bool signedIn) {
        if (!signedIn) {
            Debug::Log("LoadData: not signed in");
            // The exchange empties the slot before the call, so a callback that starts another
            // load can store its own without having it wiped afterwards.
            if (auto done = std::exchange(loadDone_, nullptr)) done(CloudRead::Failed);
            return;
        }
        // Set right before the open, because OnSavedGameOpened has nothing else to tell a restore
        // from a backup.
        isSaving = false;
        OpenSavedGame();
    });
}

// Mirrors LoadData with its own callback slot; progress is not gathered yet at this point but once
// the saved game is open.
void SocialManager::SaveData(std::function<void(bool)> done) {
    saveDone_ = std::move(done);
    Services::Authenticate([this](bool signedIn) {
        if (!signedIn) {
            Debug::Log("SaveData: not signed in");
            if (auto done = std::exchange(saveDone_, nullptr)) done(false);
            return;
        }
        isSaving = true;
        OpenSavedGame();
    });
}

void SocialManager::OpenSavedGame() {
    // If the platform holds conflicting copies, it picks the one with the longest playtime itself,
    // so no conflict reaches the callback for the game to settle.
    Services::OpenWithAutomaticConflictResolution(
        SavedGameName(), Services::DataSource::ReadCacheOrNetwork,
        Services::ConflictResolution::UseLongestPlaytime,
        [this](bool ok, const SavedGame& game) { OnSavedGameOpened(ok, game); });
}

void SocialManager::OnSavedGameOpened(bool success, const SavedGame& game) {
    Debug::LogFormat("OnSavedGameOpened : {0}, {1}", success, isSaving);
    if (!success) {
        Debug::Log("OnSavedGameOpened failed");
        // A failed open ends the transfer here, since neither handler will run; the caller waiting
        // in the slot for this direction has to be told now.
        if (isSaving) {
            if (auto done = std::exchange(saveDone_, nullptr)) done(false);
        } else if (auto done = std::exchange(loadDone_, nullptr)) {
            done(CloudRead::Failed);
        }
        return;
    }
    if (isSaving) {
        // Gathering comes before the text is built, as GameDataToString only sees gameData. Doing
        // it after the open means the backup holds the progress as it stands now, not as it was
        // when SaveData was called.
        SaveLocalData();
        const std::string text = GameDataToString();
        Debug::Log(text);
        Services::CommitUpdate(game, std::vector<uint8_t>(text.begin(), text.end()),
                               OnSavedGameDataWrittenComplete);
    } else {
        Services::ReadBinaryData(game, OnSavedGameDataReadComplete);
    }
}

void SocialManager::ReadHandler(bool success, std::vector<uint8_t> data) {
    // Taken out first and called last, so the caller hears the result on each path through the
    // function, and only after a restore has been fully applied.
    std::function<void(CloudRead)> done = std::exchange(loadDone_, nullptr);
    CloudRead result = CloudRead::Failed;
    if (!success) {
        Debug::Log("OnSavedGameDataRead failed: ", success);
    } else if (data.empty()) {
        // Empty data is told apart before parsing, so a player with no backup yet gets
        // NothingSaved and not NotOurs.
        result = CloudRead::NothingSaved;
    } else {
        // Only a record of ours is applied: a text that is no GameData object, or one
        // without the level table every installation has, leaves the local progress as it
        // is rather than writing defaults over it.
        GameData read;
        result = CloudRead::NotOurs;
        // Parsing goes into a fresh record, so a rejected text leaves gameData as it was. Members
        // absent from an accepted text keep their initial values: a record without boost_1
        // restores 0 for it.
        if (read.FromJson(std::string(data.begin(), data.end())) && !read.stageClearData.empty()) {
            gameData = std::move(read);
            // Lives to the end of this block, so the key writes and the rereading both fall inside
            // one store turn, and done is called after it has ended.
            engine::StoreTurn turn;
            LoadLocalData();
            RereadProgress();
            result = CloudRead::Applied;
        }
    }
    if (done) done(result);
}

void SocialManager::WriteHandler(bool success, const SavedGame&) {
    if (success) Debug::Log("OnSavedGameWritten success");
    if (auto done = std::exchange(saveDone_, nullptr)) done(success);
}

// Has to follow LoadLocalData: these managers load from the stored keys, and running them earlier
// would bring back the progress from before the restore.
void SocialManager::RereadProgress() {
    GalleryMnager::Instance()->InitGalleryData();
    BoosterManager::Instance()->Init();
    StageManager::Instance()->LoadStageClearData();
}

// Each key read here has its counterpart in LoadLocalData, and a new one belongs in both as well
// as in GameData. accessTime is not gathered, so it keeps whatever gameData already held.
void SocialManager::SaveLocalData() {
    GameData& d = gameData;
    d.boost_1 = PlayerPrefs::GetInt("Boost_1");
    d.boost_2 = PlayerPrefs::GetInt("Boost_2");
    d.boost_3 = PlayerPrefs::GetInt("Boost_3");
    d.boost_4 = PlayerPrefs::GetInt("Boost_4");
    // A stage never played has no best: 0, so that a restored backup does not show one.
    d.bestScore1 = PlayerPrefs::GetInt(Constant::BEST_SCORE_STAGE1, 0);
    d.bestScore2 = PlayerPrefs::GetInt(Constant::BEST_SCORE_STAGE2, 0);
    d.bestScore3 = PlayerPrefs::GetInt(Constant::BEST_SCORE_STAGE3, 0);
    d.bestScore4 = PlayerPrefs::GetInt(Constant::BEST_SCORE_STAGE4, 0);
    d.bestScore5 = PlayerPrefs::GetInt(Constant::BEST_SCORE_STAGE5, 0);
    d.bestScore6 = PlayerPrefs::GetInt(Constant::BEST_SCORE_STAGE6, 0);
    d.bestScore7 = PlayerPrefs::GetInt(Constant::BEST_SCORE_STAGE7, 0);
    d.galleryUnlockData = PlayerPrefs::GetString(Constant::GALLERY_UNLOCK_DATA);
    d.galleryRewardData = PlayerPrefs::GetString(Constant::GALLERY_REWARD_DATA);
    d.stageClearData = PlayerPrefs::GetString(Constant::STAGE_CLEAR_DATA);
    d.attendTime = PlayerPrefs::GetString(Constant::ATTEND_TIME);
    d.mission1stage = PlayerPrefs::GetInt("mission1stage");
    d.mission2stage = PlayerPrefs::GetInt("mission2stage");
    d.mission3stage = PlayerPrefs::GetInt("mission3stage");
    d.mission1Success = PlayerPrefs::GetString("mission1Success");
    d.mission2Success = PlayerPrefs::GetString("mission2Success");
    d.mission3Success = PlayerPrefs::GetString("mission3Success");
    // The key is spelled "misstion" here and in LoadLocalData; changing it on one side alone would
    // lose the time in a restore.
    d.misstion1Time = PlayerPrefs::GetString("misstion1Time");
    d.misstion2Time = PlayerPrefs::GetString("misstion2Time");
    d.misstion3Time = PlayerPrefs::GetString("misstion3Time");
    d.missionUnlock = PlayerPrefs::GetString("missionUnlock");
}

// This replaces and does not merge: a local best of 900 becomes 500 if the record says 500.
// Callers must therefore have filled gameData from an accepted record first.
void SocialManager::LoadLocalData() {
    const GameData& d = gameData;
    PlayerPrefs::SetInt("Boost_1", d.boost_1);
    PlayerPrefs::SetInt("Boost_2", d.boost_2);
    PlayerPrefs::SetInt("Boost_3", d.boost_3);
    PlayerPrefs::SetInt("Boost_4", d.boost_4);
    PlayerPrefs::SetInt(Constant::BEST_SCORE_STAGE1, d.bestScore1);
    PlayerPrefs::SetInt(Constant::BEST_SCORE_STAGE2, d.bestScore2);
    PlayerPrefs::SetInt(Constant::BEST_SCORE_STAGE3, d.bestScore3);
    PlayerPrefs::SetInt(Constant::BEST_SCORE_STAGE4, d.bestScore4);
    PlayerPrefs::SetInt(Constant::BEST_SCORE_STAGE5, d.bestScore5);
    PlayerPrefs::SetInt(Constant::BEST_SCORE_STAGE6, d.bestScore6);
    PlayerPrefs::SetInt(Constant::BEST_SCORE_STAGE7, d.bestScore7);
    PlayerPrefs::SetString(Constant::GALLERY_UNLOCK_DATA, d.galleryUnlockData);
    PlayerPrefs::SetString(Constant::GALLERY_REWARD_DATA, d.galleryRewardData);
    PlayerPrefs::SetString(Constant::STAGE_CLEAR_DATA, d.stageClearData);
    PlayerPrefs::SetString(Constant::ATTEND_TIME, d.attendTime);
    PlayerPrefs::SetInt("mission1stage", d.mission1stage);
    PlayerPrefs::SetInt("mission2stage", d.mission2stage);
    PlayerPrefs::SetInt("mission3stage", d.mission3stage);
    PlayerPrefs::SetString("mission1Success", d.mission1Success);
    PlayerPrefs::SetString("mission2Success", d.mission2Success);
    PlayerPrefs::SetString("mission3Success", d.mission3Success);
    PlayerPrefs::SetString("misstion1Time", d.misstion1Time);
    PlayerPrefs::SetString("misstion2Time", d.misstion2Time);
    PlayerPrefs::SetString("misstion3Time", d.misstion3Time);
    PlayerPrefs::SetString("missionUnlock", d.missionUnlock);
}

std::string SocialManager::GameDataToString() const { return gameData.ToJson(); }
