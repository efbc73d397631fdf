// The game-services platform the game reports to, kept on the device.
#pragma once

#include <functional>
#include <map>
#include <string>

namespace engine {

// The game is written against a phone's game-services shape: it reports achievement progress
// by identifier (the same report again and again, since every building shown reports its
// achievements) and scores to leaderboards (after every merge), and leaves the rest to the
// platform. This one records what it was told, one entry per achievement with its best
// progress and one per leaderboard with its best score, each with how often it was reported,
// so repeated reports cost nothing and a run can be checked afterwards. It starts empty with
// every run.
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

    // Progress of 100 unlocks the achievement; progress never goes back.
    static void ReportProgress(const std::string& achievementId, double progress);
    static bool IsUnlocked(const std::string& achievementId);
    static const std::map<std::string, Achievement>& Achievements();
    // Posts a score; done (if given) hears whether the post was taken, as a platform answers
    // once its request is over.
    static void ReportScore(const std::string& leaderboardId, int score,
                            const std::function<void(bool)>& done = {});
    static const std::map<std::string, Leaderboard>& Leaderboards();
    static void Reset();
};

}  // namespace engine
