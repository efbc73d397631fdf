// The sound command of the headless driver: `sounds` answers what was played since the last
// time it was asked, and which track plays now. Registered when the program starts.
#include <string>

#include "engine/audio/AudioSystem.h"
#include "engine/audio/RecordingMixer.h"
#include "engine/driver/Driver.h"
#include "sound/SoundManager.h"

namespace {

using engine::Driver;

// Music, voices and effects are told apart by the folder their clip comes from.
std::string KindOf(const std::string& path) {
    if (path.rfind("Music/", 0) == 0) return "music";
    if (path.rfind("voice/", 0) == 0) return "voice";
    return "effect";
}

Driver::Json Sounds(Driver&, const Driver::Command& c) {
    if (!c.args().empty()) return Driver::Error("usage: sounds");
    engine::RecordingMixer* recorder = engine::AudioSystem::Recorder();
    if (!recorder) return Driver::Error("a sound device plays; nothing is recorded");
    Driver::Json played = Driver::Json::array();
    for (const engine::RecordingMixer::Played& p : recorder->TakePlayed())
        played.push_back({{"kind", KindOf(p.path)}, {"name", p.name}});
    // Asking must not start the manager (and load every clip) in a run that has none yet.
    const SoundManager* sound = SoundManager::sInstance.Get();
    const std::string music =
        sound ? SoundManager::MusicTypeName(sound->mCurMusicType) : std::string("None");
    return {{"music", music}, {"played", played}};
}

[[maybe_unused]] const bool kRegistered = Driver::AddCommand("sounds", Sounds);

}  // namespace
