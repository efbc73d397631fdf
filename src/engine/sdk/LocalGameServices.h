// The game-services platform the game reports to, kept on the device.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class GameObject;

// The game is written against a phone's game-services shape: a local player who signs in and
// has a stable user id, achievement progress reported by identifier (the same report again
// and again, since every building shown reports its achievements), scores posted to
// leaderboards (after every merge), the platform's own achievements and leaderboards screens,
// and saved games opened by name, read and committed. This platform answers all of it on the
// device: its account, records and saved games live in a folder of its own (beside the
// game's store, but not part of it, so a fresh install of the game finds them again), the
// files are read and written off the main thread and every answer arrives in a later frame
// on the main thread, as a platform's callbacks do. Without a folder (memory runs) it keeps
// everything in memory for the run. Its screens cover the game like a full-screen ad: a
// panel with a close button, closed by it or by the back key.
class LocalGameServices {
public:
    struct Achievement {
        double progress = 0;
        int reports = 0;
    };

    struct Leaderboard {
        int best = 0;
        int lastScore = 0;
        int reports = 0;
    };

    // Where the platform keeps its account, records and saved games; empty: memory only.
    // Forgets what an earlier folder held; the account is read in a later frame.
    static void Activate(const std::string& folder);
    static const std::string& Folder();

    // Signs the local player in (the account is made on first use); done hears the result in
    // a later frame. A player already signed in hears true at once.
    static void Authenticate(const std::function<void(bool)>& done = {});
    static bool IsAuthenticated();
    // Letters, digits, '-' and '_' only; empty while signed out.
    static const std::string& UserId();

    // Progress of 100 unlocks the achievement; progress never goes back.
    static void ReportProgress(const std::string& achievementId, double progress);
    static bool IsUnlocked(const std::string& achievementId);
    static const std::map<std::string, Achievement>& Achievements();
    // Posts a score; done (if given) hears whether the post was taken, as a platform answers
    // once its request is over.
    static void ReportScore(const std::string& leaderboardId, int score,
                            const std::function<void(bool)>& done = {});
    static const std::map<std::string, Leaderboard>& Leaderboards();

    // Saved games. A name must be 1 to 96 letters, digits, '-' or '_': it becomes a file name.
    struct SavedGame {
        std::string name;
        bool open = false;
    };
    enum class DataSource { ReadCacheOrNetwork, ReadNetworkOnly };
    // One device holds one version of each saved game, so there is never a conflict to
    // resolve; the strategy is the platform's choice, taken for the call's shape.
    enum class ConflictResolution { UseLongestPlaytime };
    static bool IsValidSavedGameName(std::string_view name);
    // Fails for a signed-out player or a name that cannot be a file name.
    static void OpenWithAutomaticConflictResolution(
        const std::string& name, DataSource source, ConflictResolution resolution,
        std::function<void(bool success, const SavedGame& game)> done);
    // The bytes last committed; none for a game never committed.
    static void ReadBinaryData(const SavedGame& game,
                               std::function<void(bool success, std::vector<uint8_t> data)> done);
    // Replaces the content; the file is replaced whole or not at all.
    static void CommitUpdate(const SavedGame& game, std::vector<uint8_t> data,
                             std::function<void(bool success, const SavedGame& game)> done);

    // The screens. The platform's console gives each achievement and leaderboard its shown
    // name per language; the game hands them over when it asks for a screen.
    struct AchievementText {
        std::string id;
        std::string title;
        std::string description;
    };
    struct AchievementsScreen {
        std::string title;
        std::string unlocked;  // the mark of an unlocked row
        std::vector<AchievementText> rows;
    };
    struct LeaderboardText {
        std::string id;
        std::string title;
    };
    struct LeaderboardsScreen {
        std::string title;
        std::string best;  // the label of a row's best score
        std::vector<LeaderboardText> rows;
    };
    static void ShowAchievementsUI(const AchievementsScreen& screen);
    static void ShowLeaderboardUI(const LeaderboardsScreen& screen);
    // "achievements" or "leaderboards" while one covers the game.
    static std::optional<std::string> ShownScreen();
    static GameObject* CloseButton();
    // Closes the screen shown (false when there is none).
    static bool CloseShown();

    // Runs every file job still pending and its answer (tests, benchmarks, shutdown).
    static void Flush();
    static void Reset();
};

}  // namespace engine
