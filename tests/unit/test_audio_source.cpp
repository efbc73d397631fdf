// Audio sources on the recording mixer: positions that move with unscaled game time, loops
// that wrap, pause and resume, one-shots that overlap, delayed plays, mute and volume as the
// mixer hears them, and sources that go inactive or outlive their mixer.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "ScratchDir.h"
#include "WorldTest.h"
#include "app/GameBoot.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioListener.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioSystem.h"
#include "engine/audio/RecordingMixer.h"
#include "engine/core/Resources.h"

using namespace engine;

namespace {

// Frames per second of the clips built here, so one second of a clip is 8000 frames whatever its
// channel count.
constexpr int kRate = 8000;
// Comes to 0.025 s. Seconds() steps sixty frames for a second, so a position that is one frame
// early or late still passes, and one that is two frames off fails.
constexpr float kTolerance = 1.5f / 60;  // a frame, and float rounding

// Fills the clip with seconds times rate times channels equal samples. The frame count is cut to a
// whole number before it is multiplied by the channels, so the data splits evenly into frames,
// without which FromPcm gives null.
std::shared_ptr<const AudioClip> Clip(const std::string& name, float seconds, int channels = 1) {
    return AudioClip::FromPcm(
        name, channels, kRate,
        std::vector<int16_t>(static_cast<size_t>(seconds * kRate) * channels, 100));
}

// The bytes of a small effect the build made.
std::string TinyOgg() {
    // The first asset directory that has the file wins. Binary mode keeps the bytes as they are on
    // platforms that translate line ends.
    for (const std::string& dir : AssetDirs()) {
        std::ifstream in(std::filesystem::path(dir) / "Sounds" / "ui_click.ogg", std::ios::binary);
        if (in) return std::string(std::istreambuf_iterator<char>(in), {});
    }
    // Empty when no directory has the file, so a caller that needs a playable clip has to check
    // for that.
    return {};
}

class AudioSourceTest : public enginetest::WorldTest {
protected:
    // The world is set up first because the source needs a game object to live on.
    // SetMixer(nullptr) puts a new recording mixer in place, so voices and records of an earlier
    // test don't show up here.
    void SetUp() override {
        WorldTest::SetUp();
        AudioSystem::SetMixer(nullptr);
        source = GameObject::Create("Speaker")->AddComponent<AudioSource>();
    }
    void TearDown() override {
        // The time scale is a static value that would slow the tests that follow. It is put back
        // here rather than in the test, because TearDown also runs after a failed assertion.
        Time::timeScale = 1;
        WorldTest::TearDown();
    }

    // Dereferences without a check, which relies on SetUp having put a recording mixer in place.
    static RecordingMixer& Recorder() { return *AudioSystem::Recorder(); }
    // Adding a half rounds to the nearest frame. A product that falls just under a whole number in
    // float would otherwise lose a frame: 0.4 s is 24 frames and 1.1 s is 66.
    static void Seconds(float s) { Frames(static_cast<int>(s * 60 + 0.5f)); }
    // Reading empties the record, so a second call in the same test lists just the plays made
    // since the first.
    static std::vector<std::string> PlayedNames() {
        std::vector<std::string> names;
        for (const auto& p : Recorder().TakePlayed()) names.push_back(p.name);
        return names;
    }
    // Gains come in the order the voices started, and a muted voice still has its entry, with a
    // gain of 0.
    static std::vector<float> Gains() {
        std::vector<float> gains;
        for (const RecordingMixer::Voice* v : Recorder().Voices()) gains.push_back(v->gain);
        return gains;
    }

    AudioSource* source = nullptr;
};

// Each rejected clip breaks one rule. Nine samples divide evenly by three channels, so "three"
// fails on its channel count, while nine samples over two channels leave half a frame.
TEST(AudioClipTest, RejectsFormatsNoMixerPlays) {
    EXPECT_NE(AudioClip::FromPcm("mono", 1, 44100, std::vector<int16_t>(10)), nullptr);
    EXPECT_NE(AudioClip::FromPcm("stereo", 2, 32000, std::vector<int16_t>(10)), nullptr);
    EXPECT_EQ(AudioClip::FromPcm("three", 3, 44100, std::vector<int16_t>(9)), nullptr);
    EXPECT_EQ(AudioClip::FromPcm("odd", 2, 44100, std::vector<int16_t>(9)), nullptr);
    EXPECT_EQ(AudioClip::FromPcm("slow", 1, 100, std::vector<int16_t>(10)), nullptr);
    EXPECT_EQ(AudioClip::FromOgg("Sounds/garbage", "not an ogg stream"), nullptr);
}

// samples() counts frames and not single values: two seconds of stereo are 16000 frames, but 32000
// values in Pcm().
TEST(AudioClipTest, LengthIsFramesOverRate) {
    auto clip = Clip("two", 2.0f, 2);
    EXPECT_EQ(clip->samples(), 2 * kRate);
    EXPECT_FLOAT_EQ(clip->length(), 2.0f);
    EXPECT_EQ(clip->Pcm()->size(), static_cast<size_t>(4 * kRate));
}

// The two steps are 30 and 36 frames, 1.1 s together, which is past the end of the one-second
// clip. Once it has ended the position is reset to exactly 0, hence the comparison without a
// tolerance.
TEST_F(AudioSourceTest, PlaysThroughToTheEndOfItsClip) {
    source->set_clip(Clip("chime", 1.0f));
    source->Play();
    EXPECT_EQ(PlayedNames(), std::vector<std::string>{"chime"});
    Seconds(0.5f);
    EXPECT_TRUE(source->isPlaying());
    EXPECT_NEAR(source->time(), 0.5f, kTolerance);
    Seconds(0.6f);
    EXPECT_FALSE(source->isPlaying());
    EXPECT_EQ(source->time(), 0);
}

// After 150 frames the clip has gone round twice and is half a second into its third turn.
TEST_F(AudioSourceTest, LoopWrapsAtTheEnd) {
    source->set_clip(Clip("loop", 1.0f));
    source->set_loop(true);
    source->Play();
    Seconds(2.5f);
    EXPECT_TRUE(source->isPlaying());
    EXPECT_NEAR(source->time(), 0.5f, kTolerance);
}

TEST_F(AudioSourceTest, PlayStartsFromTheTimeSet) {
    source->set_clip(Clip("track", 10.0f));
    // A time set before Play() is kept as the starting point, so one second of playing leads to 5
    // s.
    source->set_time(4.0f);
    source->Play();
    Seconds(1.0f);
    EXPECT_NEAR(source->time(), 5.0f, kTolerance);
    // Setting the time wraps by the clip's length even without looping: 12 s in a 10 s clip is 2
    // s.
    source->set_time(12.0f);  // past the end: wraps
    EXPECT_NEAR(source->time(), 2.0f, kTolerance);
}

// The two paused seconds must not count: one second before the pause and one after it make 2 s.
TEST_F(AudioSourceTest, PauseHoldsThePositionAndPlayGoesOn) {
    source->set_clip(Clip("track", 10.0f));
    source->Play();
    Seconds(1.0f);
    source->Pause();
    EXPECT_FALSE(source->isPlaying());
    Seconds(2.0f);
    EXPECT_NEAR(source->time(), 1.0f, kTolerance);
    source->Play();
    Seconds(1.0f);
    EXPECT_TRUE(source->isPlaying());
    EXPECT_NEAR(source->time(), 2.0f, kTolerance);
    EXPECT_EQ(PlayedNames().size(), 1u);  // resumed, not started again
}

// Unlike a resume after Pause(), this begins at 0 and enters the record a second time.
TEST_F(AudioSourceTest, PlayWhilePlayingStartsOver) {
    source->set_clip(Clip("track", 10.0f));
    source->Play();
    Seconds(2.0f);
    source->Play();
    EXPECT_NEAR(source->time(), 0.0f, kTolerance);
    EXPECT_EQ(PlayedNames().size(), 2u);
}

TEST_F(AudioSourceTest, ANewClipStopsTheOldOneAndStartsAtZero) {
    source->set_clip(Clip("first", 10.0f));
    source->Play();
    Seconds(2.0f);
    // Changing the clip during play drops the voice at once, without a frame being stepped, and
    // the source waits for another Play().
    source->set_clip(Clip("second", 10.0f));
    EXPECT_FALSE(source->isPlaying());
    EXPECT_EQ(source->time(), 0);
    EXPECT_TRUE(Recorder().Voices().empty());
}

// A one-shot's gain is the source volume times its own scale: 0.5 times 1 is 0.5, and 0.5 times
// 0.5 is 0.25. These values are exact in binary, so the floats can be compared for equality.
TEST_F(AudioSourceTest, OneShotsOverlapAtVolumeTimesScale) {
    source->set_clip(Clip("music", 10.0f));
    source->set_volume(0.5f);
    source->Play();
    source->PlayOneShot(Clip("pop", 1.0f), 1.0f);
    source->PlayOneShot(Clip("pop", 1.0f), 0.5f);
    EXPECT_EQ(PlayedNames(), (std::vector<std::string>{"music", "pop", "pop"}));
    EXPECT_EQ(Gains(), (std::vector<float>{0.5f, 0.5f, 0.25f}));
    Seconds(1.1f);
    EXPECT_EQ(Gains(), std::vector<float>{0.5f});  // the pops ended, the music goes on
}

// Muted voices keep moving: after one muted second the position is 1 s, and unmuting brings back
// the gains of 1 and 0.8.
TEST_F(AudioSourceTest, MuteSilencesEveryVoiceWithoutStoppingIt) {
    source->set_clip(Clip("music", 10.0f));
    source->Play();
    source->PlayOneShot(Clip("pop", 5.0f), 0.8f);
    source->set_mute(true);
    EXPECT_EQ(Gains(), (std::vector<float>{0.0f, 0.0f}));
    Seconds(1.0f);
    source->set_mute(false);
    EXPECT_EQ(Gains(), (std::vector<float>{1.0f, 0.8f}));
    EXPECT_NEAR(source->time(), 1.0f, kTolerance);
}

TEST_F(AudioSourceTest, StopEndsTheClipAndTheOneShots) {
    source->set_clip(Clip("music", 10.0f));
    source->Play();
    // The one-shot lasts five seconds, so it would still sound after one. The empty voice list
    // below can therefore only come from Stop().
    source->PlayOneShot(Clip("pop", 5.0f));
    Seconds(1.0f);
    source->Stop();
    EXPECT_FALSE(source->isPlaying());
    EXPECT_EQ(source->time(), 0);
    EXPECT_TRUE(Recorder().Voices().empty());
}

// The source counts as playing during the wait, though the mixer has heard nothing yet. The checks
// lie at 24 and 36 frames, on either side of the 30 frames of delay.
TEST_F(AudioSourceTest, PlayDelayedStartsOnceTheDelayHasPassed) {
    source->set_clip(Clip("ding", 1.0f));
    source->PlayDelayed(0.5f);
    EXPECT_TRUE(source->isPlaying());
    Seconds(0.4f);
    EXPECT_TRUE(PlayedNames().empty());
    Seconds(0.2f);
    EXPECT_EQ(PlayedNames(), std::vector<std::string>{"ding"});
}

TEST_F(AudioSourceTest, AnInactiveSourcePlaysNothingAndGoingInactiveStops) {
    source->set_clip(Clip("music", 10.0f));
    source->Play();
    source->gameObject()->SetActive(false);
    EXPECT_FALSE(source->isPlaying());
    // Calls on an inactive source are ignored: they leave neither a voice nor a record, so the one
    // name listed is from the play before it went inactive.
    source->Play();
    source->PlayOneShot(Clip("pop", 1.0f));
    EXPECT_EQ(PlayedNames(), std::vector<std::string>{"music"});
    EXPECT_TRUE(Recorder().Voices().empty());
}

TEST_F(AudioSourceTest, KeepsPaceWhateverTheTimeScale) {
    source->set_clip(Clip("music", 10.0f));
    source->Play();
    // Scaled time would bring the position to 0.5 s after two seconds. Unscaled time brings it to
    // 2 s.
    Time::timeScale = 0.25f;
    Seconds(2.0f);
    EXPECT_NEAR(source->time(), 2.0f, kTolerance);
}

TEST_F(AudioSourceTest, TheListenerHoldsEverythingAndSetsTheMasterGain) {
    source->set_clip(Clip("music", 10.0f));
    source->Play();
    AudioListener::volume = 0.3f;
    AudioListener::pause = true;
    Seconds(1.0f);
    EXPECT_FLOAT_EQ(Recorder().masterGain(), 0.3f);
    EXPECT_NEAR(source->time(), 0.0f, kTolerance);
    AudioListener::pause = false;
    Seconds(1.0f);
    // Of the two seconds stepped, just the one after the pause counts. The doubled tolerance
    // leaves room for a frame at the start of the pause and another at its end.
    EXPECT_NEAR(source->time(), 1.0f, 2 * kTolerance);
}

TEST_F(AudioSourceTest, AReplacedMixerEndsTheVoicesOfTheOldOne) {
    source->set_clip(Clip("music", 10.0f));
    source->Play();
    // The record goes with the mixer. Both plays are of "music", but the new mixer has heard just
    // the second.
    AudioSystem::SetMixer(nullptr);
    EXPECT_FALSE(source->isPlaying());
    source->Play();
    EXPECT_TRUE(source->isPlaying());
    EXPECT_EQ(PlayedNames(), std::vector<std::string>{"music"});
}

TEST_F(AudioSourceTest, AFreshEngineForgetsWhatWasPlayed) {
    source->set_clip(Clip("music", 10.0f));
    source->Play();
    World::Reset();
    EXPECT_TRUE(Recorder().Voices().empty());
    EXPECT_TRUE(Recorder().TakePlayed().empty());
}

TEST(RecordingMixerTest, KeepsOnlyTheNewestPlaysWhenNobodyAsks) {
    // A long session without a sound device, where nobody reads what was played.
    RecordingMixer mixer;
    // The extra 5 keeps the total off a multiple of the limit, so the cut has to fall on the right
    // entry and not merely on a whole block.
    const size_t plays = 3 * RecordingMixer::kMaxPlayed + 5;
    // Each voice is stopped at once, so the limit on voices never comes into play and the length
    // of the record is what is tested.
    for (size_t i = 0; i < plays; ++i)
        mixer.Stop(mixer.Play(Clip(std::to_string(i), 0.01f), 0, false, 1));
    std::vector<RecordingMixer::Played> played = mixer.TakePlayed();
    ASSERT_EQ(played.size(), RecordingMixer::kMaxPlayed);
    // Names count from 0, so the oldest play kept is the total minus the limit.
    EXPECT_EQ(played.front().name, std::to_string(plays - RecordingMixer::kMaxPlayed));
    EXPECT_EQ(played.back().name, std::to_string(plays - 1));
    EXPECT_TRUE(mixer.TakePlayed().empty());

    mixer.Play(Clip("first", 0.1f), 0, false, 1);
    mixer.Play(Clip("second", 0.1f), 0, false, 1);
    played = mixer.TakePlayed();
    ASSERT_EQ(played.size(), 2u);
    EXPECT_EQ(played[0].name, "first");
    EXPECT_EQ(played[1].name, "second");
}

TEST_F(AudioSourceTest, OneShotsWithoutFramesStayBoundedAndAllAreRecorded) {
    // A headless run that never steps a frame: no effect ever ends by itself, yet a play
    // costs the same on the thousandth turn, and the driver still hears of every play.
    source->set_clip(Clip("music", 10.0f));
    source->set_loop(true);
    source->Play();
    ASSERT_EQ(Recorder().Voices().size(), 1u);
    constexpr int kPlays = 1000;
    for (int i = 0; i < kPlays; ++i) source->PlayOneShot(Clip("pop" + std::to_string(i), 1.0f));
    const std::vector<const RecordingMixer::Voice*> voices = Recorder().Voices();
    ASSERT_EQ(voices.size(), Mixer::kMaxVoices);
    // The looping music stays; the newest one-shots sound, the oldest gave way.
    EXPECT_EQ(voices.front()->clip->name(), "music");
    EXPECT_EQ(voices.back()->clip->name(), "pop" + std::to_string(kPlays - 1));
    // The music takes one place, which leaves room for one pop fewer than the limit. With a limit
    // of 4 these would be pops 997, 998 and 999 of the thousand.
    EXPECT_EQ(voices[1]->clip->name(), "pop" + std::to_string(kPlays - Mixer::kMaxVoices + 1));
    EXPECT_TRUE(source->isPlaying());
    // Counts the music and the thousand pops, those that gave way included. kMaxPlayed has to be
    // at least 1001 for this to hold.
    EXPECT_EQ(PlayedNames().size(), static_cast<size_t>(kPlays + 1));
}

TEST_F(AudioSourceTest, ALoopingClipNotFetchedYetStartsOnceItArrives) {
    // The search paths are shared by the whole program, so they are saved here and put back at the
    // end.
    const std::vector<std::string> searched = Resources::SearchPaths();
    ScratchDir dir;
    Resources::SetSearchPaths({dir.Path().string()});
    source->set_clip(AudioClip::FromResource("Music/Later"));
    source->set_loop(true);
    source->Play();
    Seconds(1.5f);
    EXPECT_TRUE(Recorder().Voices().empty());
    EXPECT_TRUE(PlayedNames().empty());
    std::filesystem::create_directories(dir.Path() / "Music");
    // The stream is a temporary, closed at the end of this statement, so the file is complete
    // before the next frame looks for it.
    std::ofstream(dir.Path() / "Music" / "Later.ogg", std::ios::binary) << TinyOgg();
    // The waiting source has to notice the file within these 66 frames, without another call to
    // Play().
    Seconds(1.1f);
    EXPECT_EQ(PlayedNames(), std::vector<std::string>{"Later"});
    EXPECT_TRUE(source->isPlaying());
    // Stopped while waiting: it stays stopped.
    source->Stop();
    source->set_clip(AudioClip::FromResource("Music/Never"));
    source->Play();
    source->Stop();
    // Longer than the wait that was enough for "Later" to be found, so a source still trying would
    // have had its chance.
    Seconds(2);
    EXPECT_TRUE(PlayedNames().empty());
    Resources::SetSearchPaths(searched);
}

// Play() returns 0 when it gives no voice. With loops in all places nothing can make room, so the
// new sound is refused instead of pushing one out.
TEST(RecordingMixerTest, ALoopNeverGivesWay) {
    RecordingMixer mixer;
    for (size_t i = 0; i < Mixer::kMaxVoices; ++i)
        ASSERT_NE(mixer.Play(Clip("loop", 1.0f), 0, true, 1), 0u);
    EXPECT_EQ(mixer.Play(Clip("one more", 1.0f), 0, false, 1), 0u);
    EXPECT_EQ(mixer.Voices().size(), Mixer::kMaxVoices);
}

TEST(AudioClipTest, AResourceClipIsReadWhenFirstNeededAndRetriedWhileMissing) {
    const std::vector<std::string> searched = Resources::SearchPaths();
    ScratchDir dir;
    Resources::SetSearchPaths({dir.Path().string()});
    auto clip = AudioClip::FromResource("Music/Later");
    // A missing file still gives a clip, unlike bad samples handed to FromPcm, so the caller can
    // hold it until the file arrives.
    ASSERT_NE(clip, nullptr);
    EXPECT_EQ(clip->name(), "Later");
    // Not there yet (a browser still fetching it): empty, and nothing sounds or is recorded.
    EXPECT_EQ(clip->samples(), 0);
    RecordingMixer mixer;
    EXPECT_EQ(mixer.Play(clip, 0, true, 1), 0u);
    EXPECT_TRUE(mixer.TakePlayed().empty());
    // The file arrives: the same clip opens on the next play.
    const std::string bytes = TinyOgg();
    ASSERT_FALSE(bytes.empty());
    std::filesystem::create_directories(dir.Path() / "Music");
    std::ofstream(dir.Path() / "Music" / "Later.ogg", std::ios::binary) << bytes;
    EXPECT_NE(mixer.Play(clip, 0, true, 1), 0u);
    EXPECT_GT(clip->samples(), 0);
    EXPECT_EQ(mixer.TakePlayed().size(), 1u);
    Resources::SetSearchPaths(searched);
}

TEST(AudioClipTest, ReadersGiveTheSamplesFromWhereTheySeek) {
    auto clip = Clip("ramp", 1.0f);
    std::unique_ptr<AudioClip::Reader> reader = clip->OpenReader();
    std::vector<int16_t> out(kRate);
    EXPECT_EQ(reader->Read(out.data(), 100), 100);
    // Seeking counts from the start of the clip: frame 7970 of 8000 leaves 30 to read. A read at
    // the end returns 0.
    reader->Seek(kRate - 30);
    EXPECT_EQ(reader->Read(out.data(), 100), 30);  // only to the end
    EXPECT_EQ(reader->Read(out.data(), 100), 0);
}

}  // namespace
