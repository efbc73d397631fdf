/*
 * Keeps what the game reports about achievements and scores in two maps of one shared Records
 * object. The static methods reach it through R(), which builds it on first use and hands it to
 * the World, so a reset there and a direct Reset() empty the same maps. References returned by the
 * two map getters show later reports too.
 */
#include "engine/sdk/LocalGameServices.h"

#include <algorithm>

#include "engine/core/World.h"

namespace engine {

namespace {

// Forgets the reports when the engine is reset for a new run.
class Records final : public FrameSystem {
public:
    std::map<std::string, LocalGameServices::Achievement> achievements;
    std::map<std::string, LocalGameServices::Leaderboard> leaderboards;
    void Reset() override {
        achievements.clear();
        leaderboards.clear();
    }
};

// The initialiser of added runs once, so records is handed to the World a single time however
// often R() is called.
Records& R() {
    static Records records;
    static const bool added = (World::AddSystem(&records), true);
    (void)added;
    return records;
}

}  // namespace

void LocalGameServices::ReportProgress(const std::string& achievementId, double progress) {
    Achievement& a = R().achievements[achievementId];
    a.progress = std::max(a.progress, progress);
    ++a.reports;
}

bool LocalGameServices::IsUnlocked(const std::string& achievementId) {
    auto it = R().achievements.find(achievementId);
    // Looking up with find leaves an unknown id out of the map, where operator[] would add an
    // entry.
    return it != R().achievements.end() && it->second.progress >= 100.0;
}

const std::map<std::string, LocalGameServices::Achievement>& LocalGameServices::Achievements() {
    return R().achievements;
}

void LocalGameServices::ReportScore(const std::string& leaderboardId, int score,
                                    const std::function<void(bool)>& done) {
    Leaderboard& board = R().leaderboards[leaderboardId];
    // The first score is taken as it is: against the initial best of 0, a first score of -5 would
    // be lost.
    board.best = board.reports == 0 ? score : std::max(board.best, score);
    board.lastScore = score;
    ++board.reports;
    if (done) done(true);
}

const std::map<std::string, LocalGameServices::Leaderboard>& LocalGameServices::Leaderboards() {
    return R().leaderboards;
}

void LocalGameServices::Reset() { R().Reset(); }

}  // namespace engine
