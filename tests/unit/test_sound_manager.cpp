// The sound manager with the clips the build generates: what it loads, the music of each
// place and stage, which tracks pick up where they stopped, the two mute switches and how
// they are stored, effects and voices, the effect objects of the art, and what the driver's
// `sounds` command reports.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "WorldTest.h"
#include "app/GameBoot.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioResources.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioSystem.h"
#include "engine/audio/RecordingMixer.h"
#include "engine/core/Scene.h"
#include "engine/driver/Driver.h"
#include "engine/platform/headless/HeadlessHost.h"
#include "engine/storage/PlayerPrefs.h"
#include "progression/StageManager.h"
#include "sound/SoundManager.h"
#include "sound/WB_AudioClip.h"

using namespace engine;

namespace {

// This comes to 0.025 s, the margin for every playback position compared below.
constexpr float kTolerance = 1.5f / 60;  // a frame, and float rounding

// The build's own asset folder (the one with the generated clips), without the source
// tree's scenes, so that a scene load gives an empty scene of that name.
std::string GeneratedAssets() {
    // T1.ogg marks the folder: the first asset folder that holds it is taken, and an empty string
    // tells SetUp that there is none.
    for (const std::string& dir : AssetDirs())
        if (std::filesystem::exists(std::filesystem::path(dir) / "Music" / "T1.ogg")) return dir;
    return {};
}

// Runs a real SoundManager on the generated clips, with preferences in memory and a recorder in
// place of a sound device. The manager is first asked for in the test bodies, through Sound(), so
// a test can still store preferences or load a scene before it reads them.
class SoundManagerTest : public enginetest::WorldTest {
protected:
    void SetUp() override {
        WorldTest::SetUp();
        assets_ = GeneratedAssets();
        // A fatal failure in SetUp makes gtest skip the test body, so no test runs without its
        // clips.
        ASSERT_FALSE(assets_.empty()) << "no generated clips: build the audio_assets target";
        Resources::SetSearchPaths({assets_});
        PlayerPrefs::OpenMemory("sound-test");
        // No mixer is supplied, and the tests read what sounds from AudioSystem::Recorder()
        // instead.
        AudioSystem::SetMixer(nullptr);
    }
    void TearDown() override {
        // The world is torn down while the preferences are still open; they are closed only
        // afterwards.
        WorldTest::TearDown();
        PlayerPrefs::Close();
    }

    static SoundManager* Sound() { return SoundManager::Instance(); }
    static RecordingMixer& Recorder() { return *AudioSystem::Recorder(); }
    // Rounds to the nearest whole frame at 60 a second: 0.25 s gives 15.5, cut to 15 frames.
    static void Seconds(float s) { Frames(static_cast<int>(s * 60 + 0.5f)); }
    // The load is asynchronous, so a frame is run before the test goes on. The scene matters to
    // StopMusic, which treats stored positions differently in "game" and in "title".
    static void InScene(const std::string& name) {
        SceneManager::LoadSceneAsync(name);
        Frames(1);
    }
    // The resource paths of the clips started since the last call.
    static std::vector<std::string> Played() {
        // TakePlayed empties the recorder's list, so a test also calls this just to discard
        // earlier starts before the part it checks.
        std::vector<std::string> out;
        for (const auto& p : Recorder().TakePlayed()) out.push_back(p.path);
        return out;
    }
    // A restart of the app on the same preferences: a fresh engine, the store kept.
    static void Restart() {
        // The preferences are neither closed nor opened again, which is what lets stored values
        // survive. A manager pointer taken earlier must not be used after this; the next Sound()
        // gives the new one.
        World::Reset();
        AudioSystem::SetMixer(nullptr);
    }
    static float MusicTime() { return Sound()->musicSource->time(); }

private:
    std::string assets_;
};

// Set-up.

TEST_F(SoundManagerTest, InitMakesThreeSourcesUnderTheManager) {
    SoundManager* sound = Sound();
    // Fatal, because the lines below dereference all three sources.
    ASSERT_TRUE(sound->audioSource && sound->effectSource && sound->musicSource);
    EXPECT_EQ(sound->audioSource->gameObject()->name(), "EffectSoundSource");
    EXPECT_EQ(sound->effectSource->gameObject()->name(), "EffectSoundSource2");
    EXPECT_EQ(sound->musicSource->gameObject()->name(), "MusicSoundSource");
    for (AudioSource* s :
         {sound->audioSource.Get(), sound->effectSource.Get(), sound->musicSource.Get()})
        EXPECT_EQ(s->gameObject()->parent(), sound->gameObject());
    EXPECT_TRUE(sound->musicSource->loop());
    EXPECT_FALSE(sound->effectSource->loop());
    EXPECT_EQ(sound->mCurMusicType, SoundManager::None);
}

TEST_F(SoundManagerTest, InitLoadsEveryClipOfTheTables) {
    SoundManager* sound = Sound();
    EXPECT_EQ(sound->AudioClipList.size(), 12u);
    for (const auto& [type, clip] : sound->AudioClipList) {
        ASSERT_NE(clip, nullptr) << SoundManager::EffectTypeName(type);
        // The name of the enum value doubles as the file name, so renaming either one alone breaks
        // the lookup.
        EXPECT_EQ(clip->path(), "Sounds/" + SoundManager::EffectTypeName(type));
    }
    // Every track but None and BGM_Disco, which have no clip.
    EXPECT_EQ(sound->MusicClipList.size(), 17u);
    EXPECT_EQ(sound->MusicClipList.count(SoundManager::None), 0u);
    // Two enum values differ only in case. BGM_DISCO is the one with a clip, and its file is
    // spelled Music/BGM_Disco.
    EXPECT_EQ(sound->MusicClipList.count(SoundManager::BGM_Disco), 0u);
    for (const auto& [type, clip] : sound->MusicClipList) EXPECT_NE(clip, nullptr) << type;
    EXPECT_EQ(sound->MusicClipList[SoundManager::BGM_DISCO]->path(), "Music/BGM_Disco");
    // Two music types share one clip, so the number of entries is larger than the number of files.
    EXPECT_EQ(sound->MusicClipList[SoundManager::Gallery],
              sound->MusicClipList[SoundManager::BGM_Collection]);
    // One voice per level goal: seven stages, three levels.
    EXPECT_EQ(sound->VoiceClipList.size(), 21u);
    // The key starts with the stage, counted from 1 here, although iSelectStage counts from 0.
    ASSERT_TRUE(sound->VoiceClipList.count("vo_1_64"));
    EXPECT_EQ(sound->VoiceClipList["vo_1_64"]->path(), "voice/vo_1_64");
    EXPECT_TRUE(sound->VoiceClipList.count("vo_7_65536"));
}

// A track resumes only if it has an entry in this map, keyed by its enum name. The whole map is
// compared, so an extra entry fails as surely as a missing one. BGM_Store, for instance, is absent
// and starts over each time.
TEST_F(SoundManagerTest, ExactlyTheResumingTracksStartAtZero) {
    const std::map<std::string, float> expected{{"T1", 0}, {"T2", 0},        {"T3", 0},
                                                {"T4", 0}, {"T5", 0},        {"T6", 0},
                                                {"T7", 0}, {"BGM_Title", 0}, {"BGM_DISCO", 0}};
    EXPECT_EQ(Sound()->dicMusicTime, expected);
}

TEST_F(SoundManagerTest, AGeneratedClipDecodes) {
    auto clip = AudioResources::Load("Sounds/levelUp");
    ASSERT_NE(clip, nullptr);
    EXPECT_EQ(clip->channels(), 1);
    EXPECT_EQ(clip->frequency(), 32000);
    EXPECT_GT(clip->length(), 0.1f);
    EXPECT_LT(clip->length(), 2.0f);
    const AudioClip::Samples pcm = clip->Pcm();
    // The clip has one channel, so the number of values equals the number of sample frames.
    ASSERT_EQ(pcm->size(), static_cast<size_t>(clip->samples()));
    int peak = 0;
    // Widened to int first, so that the lowest sample, -32768, has a positive counterpart.
    for (int16_t s : *pcm) peak = std::max(peak, std::abs(static_cast<int>(s)));
    EXPECT_GT(peak, 16000);  // every clip is brought to a common peak near full scale
}

// A failed lookup is an ordinary result: an empty list for a folder, including one reached through
// "..", and null for a single clip.
TEST_F(SoundManagerTest, AMissingFolderOrClipLoadsNothing) {
    EXPECT_TRUE(AudioResources::LoadAll("no-such-folder").empty());
    EXPECT_TRUE(AudioResources::LoadAll("../voice").empty());
    EXPECT_EQ(AudioResources::Load("Sounds/no-such-effect"), nullptr);
}

// The mute switches.

struct StoredSwitch {
    // Only the word "true" mutes, in any case and with spaces around it. An absent key, an empty
    // string or another word such as "yes" leaves the sound on.
    const char* stored;  // null: the key is absent
    bool muted;
};

class StoredSwitches : public SoundManagerTest, public testing::WithParamInterface<StoredSwitch> {};

TEST_P(StoredSwitches, AreReadWithoutRegardToCase) {
    const StoredSwitch c = GetParam();
    // Stored before the first Sound() call, because the manager takes its switches from the
    // preferences when it is made.
    if (c.stored) {
        PlayerPrefs::SetString("EffectMute", c.stored);
        PlayerPrefs::SetString("MusicMute", c.stored);
    }
    SoundManager* sound = Sound();
    EXPECT_EQ(sound->bEffectMute, c.muted);
    EXPECT_EQ(sound->bMusiceMute, c.muted);
    EXPECT_EQ(sound->effectSource->mute(), c.muted);
    EXPECT_EQ(sound->musicSource->mute(), c.muted);
    EXPECT_FALSE(sound->audioSource->mute());  // the description voice is never muted
}

INSTANTIATE_TEST_SUITE_P(SoundManager, StoredSwitches,
                         testing::Values(StoredSwitch{nullptr, false}, StoredSwitch{"True", true},
                                         StoredSwitch{"true", true}, StoredSwitch{"TRUE", true},
                                         StoredSwitch{" True ", true}, StoredSwitch{"False", false},
                                         StoredSwitch{"false", false}, StoredSwitch{"fAlSe", false},
                                         StoredSwitch{"", false}, StoredSwitch{"yes", false}));

TEST_F(SoundManagerTest, TheSwitchesAreStoredAndSurviveARestart) {
    Sound()->muteEffect(true);
    EXPECT_EQ(PlayerPrefs::GetString("EffectMute"), "True");
    // Each switch writes its own key only, so the music key is still absent at this point.
    EXPECT_FALSE(PlayerPrefs::HasKey("MusicMute"));
    Sound()->muteMusic(true);
    Sound()->muteMusic(false);
    // Switching back on stores "False" and does not remove the key.
    EXPECT_EQ(PlayerPrefs::GetString("MusicMute"), "False");

    Restart();
    EXPECT_TRUE(Sound()->bEffectMute);
    EXPECT_TRUE(Sound()->effectSource->mute());
    EXPECT_FALSE(Sound()->bMusiceMute);
}

TEST_F(SoundManagerTest, MutedMusicGoesOnSilentlyAndIsHeardAgainWhereItIs) {
    Sound()->PlayMusic(SoundManager::T1, true, 0.6f);
    Seconds(1);
    Sound()->muteMusic(true);
    ASSERT_EQ(Recorder().Voices().size(), 1u);
    // Muting music keeps its voice going at gain 0, so the position runs on: 1 s heard and 2 s
    // muted give the 3 s expected below.
    EXPECT_EQ(Recorder().Voices()[0]->gain, 0);
    Seconds(2);
    Sound()->muteMusic(false);
    EXPECT_TRUE(Sound()->musicSource->isPlaying());
    EXPECT_NEAR(MusicTime(), 3.0f, kTolerance);
    EXPECT_FLOAT_EQ(Recorder().Voices()[0]->gain, 0.6f);
}

// Music.

TEST_F(SoundManagerTest, TheTrackAlreadyPlayingGoesOnUntouched) {
    Sound()->PlayMusic(SoundManager::T1, true, 0.6f);
    Seconds(2);
    // Discards the first start of T1, so that the next check sees only what the second request
    // causes.
    Played();
    Sound()->PlayMusic(SoundManager::T1, false, 1.0f);
    // Asking for the current track neither restarts it nor changes the volume or loop flag of the
    // source.
    EXPECT_TRUE(Played().empty());
    EXPECT_NEAR(MusicTime(), 2.0f, kTolerance);
    EXPECT_FLOAT_EQ(Sound()->musicSource->volume(), 0.6f);
    EXPECT_TRUE(Sound()->musicSource->loop());
    // The request is still remembered for PlayMusic().
    EXPECT_FALSE(Sound()->isLooping);
    EXPECT_FLOAT_EQ(Sound()->volume, 1.0f);
}

TEST_F(SoundManagerTest, TitleMusicPicksUpWhereTheShopInterruptedIt) {
    InScene("main");
    Sound()->PlayTitleMusic();
    Seconds(3);
    Sound()->PlayMusic(SoundManager::BGM_Store, true, 1.0f);
    // Changing tracks stores the 3 s of the title track, and the shop track, which has no stored
    // position, begins at 0.
    EXPECT_NEAR(MusicTime(), 0.0f, kTolerance);
    Seconds(2);
    Sound()->PlayTitleMusic();
    EXPECT_EQ(Sound()->mCurMusicType, SoundManager::BGM_Title);
    // The 2 s spent in the shop do not count: the title track goes on from 3 s, not 5.
    EXPECT_NEAR(MusicTime(), 3.0f, kTolerance);
    // A resumed track is recorded as a new start, so the title track appears twice.
    EXPECT_EQ(Played(),
              (std::vector<std::string>{"Music/BGM_Title", "Music/BGM_Store", "Music/BGM_Title"}));
}

TEST_F(SoundManagerTest, TracksThatDoNotResumeStartOverAfterAnother) {
    Sound()->PlayMusic(SoundManager::BGM_Store, true, 1.0f);
    Seconds(2);
    Sound()->PlayMusic(SoundManager::T4, true, 0.6f);
    Seconds(2);
    Sound()->PlayMusic(SoundManager::BGM_Store, true, 1.0f);
    EXPECT_NEAR(MusicTime(), 0.0f, kTolerance);
    // T4 does resume, so its 2 s were stored when the shop track replaced it.
    EXPECT_NEAR(Sound()->dicMusicTime["T4"], 2.0f, kTolerance);
}

TEST_F(SoundManagerTest, BoardMusicStartsOverAfterAStopAndTheTitleTakesItsPosition) {
    InScene("game");
    // Stages count from 0 here, so 2 selects T3.
    StageManager::Instance()->iSelectStage = 2;
    Sound()->PlayMusicGame();
    Seconds(4);
    Sound()->StopMusic();
    EXPECT_EQ(Sound()->mCurMusicType, SoundManager::None);
    // StopMusic clears the current type but keeps the requested one, which is what PlayMusic()
    // without arguments starts again.
    EXPECT_EQ(Sound()->musicType, SoundManager::T3);
    EXPECT_FALSE(Sound()->musicSource->isPlaying());
    // In the "game" scene a stop files the 4 s played under the title track and sets the board
    // track back to 0, whichever track was really playing.
    EXPECT_NEAR(Sound()->dicMusicTime["BGM_Title"], 4.0f, kTolerance);
    EXPECT_EQ(Sound()->dicMusicTime["T3"], 0);

    // After the ad: the remembered track, loop flag and volume.
    Sound()->PlayMusic();
    EXPECT_EQ(Sound()->mCurMusicType, SoundManager::T3);
    EXPECT_NEAR(MusicTime(), 0.0f, kTolerance);
    EXPECT_TRUE(Sound()->musicSource->loop());
    EXPECT_FLOAT_EQ(Sound()->musicSource->volume(), 0.6f);
}

TEST_F(SoundManagerTest, AStopOutsideTheLobbyAndBoardKeepsEveryPosition) {
    InScene("title");
    // A position other than zero is planted, so that a reset of the board tracks would be noticed.
    Sound()->dicMusicTime["T2"] = 5;
    Sound()->PlayTitleMusic();
    Seconds(3);
    Sound()->StopMusic();
    // The 3 s just played are not stored either: in this scene a stop leaves the whole map alone.
    EXPECT_EQ(Sound()->dicMusicTime["BGM_Title"], 0);
    EXPECT_EQ(Sound()->dicMusicTime["T2"], 5);
    EXPECT_EQ(Sound()->musicType, SoundManager::BGM_Title);
    // A stopped track leaves the recorder's voices, whereas a muted one stays there at gain 0.
    EXPECT_TRUE(Recorder().Voices().empty());
}

struct StageTrack {
    int stage;
    SoundManager::eMusicType track;
};

class StageMusic : public SoundManagerTest, public testing::WithParamInterface<StageTrack> {};

TEST_P(StageMusic, EachStageHasItsTrack) {
    StageManager::Instance()->iSelectStage = GetParam().stage;
    Sound()->PlayMusicGame();
    EXPECT_EQ(Sound()->mCurMusicType, GetParam().track);
    // The recorder gives the path of the clip. For these tracks the enum name and the file name
    // agree, so one can be built from the other.
    EXPECT_EQ(Played(),
              std::vector<std::string>{"Music/" + SoundManager::MusicTypeName(GetParam().track)});
    EXPECT_FLOAT_EQ(Sound()->musicSource->volume(), 0.6f);
    EXPECT_TRUE(Sound()->musicSource->loop());
}

// Stages 0 to 6 have tracks of their own. A number outside that range, such as 7 or -1, falls back
// to T1.
INSTANTIATE_TEST_SUITE_P(
    SoundManager, StageMusic,
    testing::Values(StageTrack{0, SoundManager::T1}, StageTrack{1, SoundManager::T2},
                    StageTrack{2, SoundManager::T3}, StageTrack{3, SoundManager::T4},
                    StageTrack{4, SoundManager::T5}, StageTrack{5, SoundManager::T6},
                    StageTrack{6, SoundManager::T7}, StageTrack{7, SoundManager::T1},
                    StageTrack{-1, SoundManager::T1}));

TEST_F(SoundManagerTest, TheTitleMusicIsTheDiscoTrackWhileUnlocksWait) {
    Sound()->PlayTitleMusic();
    EXPECT_EQ(Sound()->mCurMusicType, SoundManager::BGM_Title);
    // Setting the flag changes nothing by itself; it is looked at when PlayTitleMusic is called,
    // so a second call is needed to change the track.
    Sound()->unlockMusicCheck = true;
    Sound()->PlayTitleMusic();
    EXPECT_EQ(Sound()->mCurMusicType, SoundManager::BGM_DISCO);
    EXPECT_FLOAT_EQ(Sound()->musicSource->volume(), 1.0f);
    EXPECT_EQ(Played(), (std::vector<std::string>{"Music/BGM_Title", "Music/BGM_Disco"}));
}

// Effects and voices.

TEST_F(SoundManagerTest, EffectsOverlapOnTheEffectSource) {
    Sound()->playMoveSound();
    Sound()->playLevelupEffect();
    Sound()->playEffect(SoundManager::ui_bonus);
    EXPECT_EQ(Played(),
              (std::vector<std::string>{"Sounds/moveTile", "Sounds/levelUp", "Sounds/ui_bonus"}));
    // Three voices at once: a new effect does not cut off the one before, unlike voices, which
    // replace each other.
    EXPECT_EQ(Recorder().Voices().size(), 3u);
}

TEST_F(SoundManagerTest, MutedEffectsAndZoomNarrationAreSilentButTheDescriptionSpeaks) {
    Sound()->muteEffect(true);
    Sound()->playMoveSound();
    Sound()->playEffect(Sound()->AudioClipList[SoundManager::ui_click], 1.0f);
    Sound()->playVoice("vo_2_128", false);
    // A muted effect is not started at all, while muted music plays on silently. This holds for an
    // effect given by type, by clip or as zoom narration.
    EXPECT_TRUE(Played().empty());
    // The second argument chooses the source: true speaks on audioSource, which the effect switch
    // does not touch, and false uses effectSource, which it does.
    Sound()->playVoice("vo_2_128", true);
    EXPECT_EQ(Played(), std::vector<std::string>{"voice/vo_2_128"});
    EXPECT_TRUE(Sound()->audioSource->isPlaying());

    Sound()->muteEffect(false);
    Sound()->playVoice("vo_3_256", false);
    EXPECT_EQ(Played(), std::vector<std::string>{"voice/vo_3_256"});
    EXPECT_TRUE(Sound()->effectSource->isPlaying());
}

TEST_F(SoundManagerTest, AVoiceReplacesTheOneBeforeOnItsSource) {
    Sound()->playVoice("vo_1_64", true);
    Sound()->playVoice("vo_1_256", true);
    EXPECT_EQ(Sound()->audioSource->clip()->name(), "vo_1_256");
    EXPECT_EQ(Recorder().Voices().size(), 1u);
    // The flag means the same as in playVoice, so true stops the voice on audioSource.
    Sound()->StopVoice(true);
    EXPECT_FALSE(Sound()->audioSource->isPlaying());
}

TEST_F(SoundManagerTest, AMissingVoicePlaysNothingAndLastsFiveSeconds) {
    Sound()->playVoice("vo_9_99", true);
    Sound()->playVoice("vo_9_99", false);
    EXPECT_TRUE(Played().empty());
    // An unknown name gets a fixed length of 5 s, so a caller that waits for the voice still has a
    // time to wait.
    EXPECT_EQ(Sound()->GetVoiceLength("vo_9_99"), 5.0f);
    const float spoken = Sound()->GetVoiceLength("vo_1_64");
    EXPECT_FLOAT_EQ(spoken, Sound()->VoiceClipList["vo_1_64"]->length());
    EXPECT_GT(spoken, 0.2f);
}

// The effect objects of the art.

TEST_F(SoundManagerTest, AnEffectObjectSoundsOnceEachTimeItIsShown) {
    // The template gives no delay, so the sound starts as soon as the object is shown.
    Resources::RegisterTemplateText("Effects/test_burst", R"({"name": "burst", "components": [
        {"type": "WB_AudioClip", "audioClip": "Sounds/ui_bonus", "playOnAwake": true, "volume": 0.5}]})");
    GameObject* burst = Instantiate(Resources::LoadTemplate("Effects/test_burst"));
    Frames(3);
    EXPECT_EQ(Played(), std::vector<std::string>{"Sounds/ui_bonus"});
    ASSERT_EQ(Recorder().Voices().size(), 1u);
    // The volume set in the template reaches the mixer as the gain of the voice.
    EXPECT_FLOAT_EQ(Recorder().Voices()[0]->gain, 0.5f);
    burst->SetActive(false);
    burst->SetActive(true);
    Frames(3);
    // The first start was already taken from the list, so this single entry comes from the second
    // showing.
    EXPECT_EQ(Played(), std::vector<std::string>{"Sounds/ui_bonus"});
}

TEST_F(SoundManagerTest, ADelayedEffectPlaysOnItsOwnSourceAndObeysTheSwitch) {
    Resources::RegisterTemplateText("Effects/test_bell", R"({"name": "bell", "components": [
        {"type": "WB_AudioClip", "audioClip": "Sounds/sfx_clockding", "playOnAwake": true, "delay": 0.5}]})");
    GameObject* bell = Instantiate(Resources::LoadTemplate("Effects/test_bell"));
    // The first check falls at 0.25 s and the second at 0.75 s, one on each side of the 0.5 s
    // delay.
    Seconds(0.25f);
    EXPECT_TRUE(Played().empty());
    Seconds(0.5f);
    EXPECT_EQ(Played(), std::vector<std::string>{"Sounds/sfx_clockding"});
    // The source is found on the bell itself, although the template lists only a WB_AudioClip. A
    // delayed sound therefore does not go through the sources of the manager.
    EXPECT_TRUE(bell->GetComponent<AudioSource>()->isPlaying());

    Sound()->muteEffect(true);
    bell->SetActive(false);
    bell->SetActive(true);
    // Twice the delay, so a sound that was merely late would have been recorded by now.
    Seconds(1);
    EXPECT_TRUE(Played().empty());
}

// The driver.

TEST_F(SoundManagerTest, SoundsReportsWhatPlayedSinceItWasLastAsked) {
    engine::HeadlessHost host;
    Driver driver(host);
    // Before any sound, the report still has both fields, with "None" as the music.
    EXPECT_EQ(driver.Run("sounds"), Driver::Json::parse(R"({"music": "None", "played": []})"));
    Sound()->PlayTitleMusic();
    Sound()->playMoveSound();
    Sound()->playVoice("vo_1_64", true);
    Sound()->unlockMusicCheck = true;
    Sound()->PlayTitleMusic();
    // "music" gives the enum name, BGM_DISCO, while "played" gives clip names, hence BGM_Disco for
    // the same track. The entries keep the order in which the sounds started, across all three
    // kinds.
    EXPECT_EQ(driver.Run("sounds"), Driver::Json::parse(R"({"music": "BGM_DISCO", "played": [
        {"kind": "music", "name": "BGM_Title"}, {"kind": "effect", "name": "moveTile"},
        {"kind": "voice", "name": "vo_1_64"}, {"kind": "music", "name": "BGM_Disco"}]})"));
    // Asking empties the list but not the current music, so a second report names the track with
    // nothing played.
    EXPECT_EQ(driver.Run("sounds"), Driver::Json::parse(R"({"music": "BGM_DISCO", "played": []})"));
    // The command takes no arguments; an extra word gives an error in the reply.
    EXPECT_TRUE(driver.Run("sounds now").contains("error"));
}

}  // namespace
