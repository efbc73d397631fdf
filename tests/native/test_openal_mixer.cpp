// The OpenAL mixer on OpenAL Soft's null device (which consumes samples in real time, like a
// sound card nobody listens to): voices end, streamed loops wrap, seeks land, positions move
// and a burst of effects stays within the voice limit. Each waits at most a second or two.
#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "../unit/ScopedEnv.h"
#include "app/GameBoot.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioResources.h"
#include "engine/core/Resources.h"
#include "engine/platform/native/OpenAlMixer.h"

using namespace engine;
using namespace std::chrono_literals;

namespace {

class OpenAlMixerTest : public ::testing::Test {
protected:
    void SetUp() override {
        Resources::SetSearchPaths(AssetDirs());
        std::string why;
        mixer = OpenAlMixer::Open(why);
        ASSERT_NE(mixer, nullptr) << why;
    }

    // Waits up to limit for done().
    template <typename Done>
    static bool Within(std::chrono::milliseconds limit, Done done) {
        const auto end = std::chrono::steady_clock::now() + limit;
        while (std::chrono::steady_clock::now() < end) {
            if (done()) return true;
            std::this_thread::sleep_for(5ms);
        }
        return done();
    }

    ScopedEnv nullDevice{"ALSOFT_DRIVERS", "null"};
    std::unique_ptr<OpenAlMixer> mixer;
};

std::shared_ptr<const AudioClip> Beep(float seconds) {
    return AudioClip::FromPcm("beep", 1, 32000,
                              std::vector<int16_t>(static_cast<size_t>(seconds * 32000), 1000));
}

TEST_F(OpenAlMixerTest, AnEffectPlaysThroughAndEnds) {
    const Mixer::Handle h = mixer->Play(Beep(0.2f), 0, false, 1);
    ASSERT_NE(h, 0u);
    EXPECT_TRUE(mixer->IsPlaying(h));
    EXPECT_TRUE(Within(1500ms, [&] { return !mixer->IsPlaying(h); }));
    EXPECT_EQ(mixer->Position(h), 0);
}

TEST_F(OpenAlMixerTest, AStreamedTrackMovesOnAndWrapsAtItsEnd) {
    auto music = AudioResources::Open("Music/BGM_Title");
    ASSERT_GT(music->samples(), 0) << "build the audio_assets target";
    ASSERT_TRUE(music->streamed());
    const Mixer::Handle h = mixer->Play(music, 10, true, 1);
    ASSERT_NE(h, 0u);
    EXPECT_TRUE(Within(1000ms, [&] { return mixer->Position(h) > 10.1; }));
    // Just before the end: the loop carries on from the start.
    mixer->Seek(h, music->length() - 0.1);
    EXPECT_TRUE(
        Within(1500ms, [&] { return mixer->Position(h) > 0.05 && mixer->Position(h) < 1; }));
    EXPECT_TRUE(mixer->IsPlaying(h));
    // Not looping any more: it ends at the end.
    mixer->SetLoop(h, false);
    mixer->Seek(h, music->length() - 0.1);
    EXPECT_TRUE(Within(1500ms, [&] { return !mixer->IsPlaying(h); }));
}

TEST_F(OpenAlMixerTest, ABurstOfEffectsKeepsTheMusicAndTheNewest) {
    auto music = AudioResources::Open("Music/T1");
    const Mixer::Handle song = mixer->Play(music, 0, true, 0.6f);
    std::vector<Mixer::Handle> shots;
    for (size_t i = 0; i < 2 * Mixer::kMaxVoices; ++i)
        shots.push_back(mixer->Play(Beep(1), 0, false, 1));
    EXPECT_TRUE(mixer->IsPlaying(song));
    EXPECT_TRUE(mixer->IsPlaying(shots.back()));
    EXPECT_FALSE(mixer->IsPlaying(shots.front()));
    mixer->StopAll();
    EXPECT_FALSE(mixer->IsPlaying(song));
}

}  // namespace
