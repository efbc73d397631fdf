// The game-services platform the game reports to, kept on the device.
#pragma once

#include <map>
#include <string>

namespace engine {

// The game is written against a phone's game-services shape: it reports achievement progress
// by identifier (the same report again and again, since every building shown reports its
// achievements) and leaves the rest to the platform. This one records what it was told, one
// entry per achievement with its best progress and how often it was reported, so repeated
// reports cost nothing and a run can be checked afterwards. It starts empty with every run.
class LocalGameServices {
public:
    struct Achievement {
        double progress = 0;
        int reports = 0;
    };

    // Progress of 100 unlocks the achievement; progress never goes back.
    static void ReportProgress(const std::string& achievementId, double progress);
    static bool IsUnlocked(const std::string& achievementId);
    static const std::map<std::string, Achievement>& Achievements();
    static void Reset();
};

}  // namespace engine
