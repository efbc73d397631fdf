// The audio's costs on the desktop backend, on OpenAL Soft's null device (it consumes samples
// in real time, as a sound card would): the start-up audio work (the sound manager's set-up
// and the title music's first play; goal under 50 ms), the main thread's share of a frame
// while music, two effects and a voice play (goal under 50 µs; the audio thread decodes), and
// the memory every clip of the game costs once each has played (goal at most 32 MB).
#include <benchmark/benchmark.h>
#include <stdlib.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "app/Constant.h"
#include "app/GameBoot.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioResources.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/Resources.h"
#include "engine/core/World.h"
#include "engine/platform/native/OpenAlMixer.h"
#include "engine/storage/PlayerPrefs.h"
#include "sound/SoundManager.h"

namespace {

using engine::AudioResources;
using engine::Mixer;
using engine::OpenAlMixer;

std::unique_ptr<OpenAlMixer> NullDevice(benchmark::State& state) {
    setenv("ALSOFT_DRIVERS", "null", 1);
    std::string why;
    std::unique_ptr<OpenAlMixer> mixer = OpenAlMixer::Open(why);
    if (!mixer) state.SkipWithError(why.c_str());
    return mixer;
}

// A fresh engine with the generated clips and a memory store, as at start-up.
void FreshEngine() {
    engine::World::Reset();
    engine::Resources::SetSearchPaths(AssetDirs());
    engine::PlayerPrefs::Close();
    engine::PlayerPrefs::OpenMemory("bench-audio");
}

double ResidentMegabytes() {
    long pages = 0, resident = 0;
    if (std::FILE* f = std::fopen("/proc/self/statm", "r")) {
        if (std::fscanf(f, "%ld %ld", &pages, &resident) != 2) resident = 0;
        std::fclose(f);
    }
    return static_cast<double>(resident) * static_cast<double>(sysconf(_SC_PAGESIZE)) / 1048576.0;
}

void BM_AudioStartUp(benchmark::State& state) {
    for (auto _ : state) {
        state.PauseTiming();
        FreshEngine();
        std::unique_ptr<OpenAlMixer> mixer = NullDevice(state);
        if (!mixer) return;
        engine::AudioSystem::SetMixer(std::move(mixer));
        state.ResumeTiming();
        SoundManager::Instance()->PlayTitleMusic();
        state.PauseTiming();
        engine::AudioSystem::SetMixer(nullptr);
        state.ResumeTiming();
    }
}
BENCHMARK(BM_AudioStartUp)->Unit(benchmark::kMillisecond);

// What the frame loop asks of the mixer each frame (the listener, the frame tick, whether
// each voice still sounds, the music's position), with the two effects played again as
// they end, as a board does.
void BM_AudioMixerFrame(benchmark::State& state) {
    FreshEngine();
    std::unique_ptr<OpenAlMixer> mixer = NullDevice(state);
    if (!mixer) return;
    const auto music = AudioResources::Open("Music/T1");
    const auto voice = AudioResources::Open("voice/vo_1_64");
    const std::shared_ptr<const engine::AudioClip> effects[] = {
        AudioResources::Open("Sounds/moveTile"), AudioResources::Open("Sounds/levelUp")};
    const Mixer::Handle song = mixer->Play(music, 0, true, Constant::VOLUME_GAME_BGM);
    const Mixer::Handle speech = mixer->Play(voice, 0, true, 1);
    Mixer::Handle shots[2] = {mixer->Play(effects[0], 0, false, 1),
                              mixer->Play(effects[1], 0, false, 1)};
    if (!song || !speech || !shots[0] || !shots[1])
        return state.SkipWithError("no clips: build the audio_assets target");
    std::this_thread::sleep_for(std::chrono::milliseconds(50));  // the first chunks queue
    double position = 0;
    for (auto _ : state) {
        mixer->SetMaster(1, false);
        mixer->Update(1.0f / 60);
        for (int i = 0; i < 2; ++i)
            if (!mixer->IsPlaying(shots[i])) shots[i] = mixer->Play(effects[i], 0, false, 1);
        benchmark::DoNotOptimize(mixer->IsPlaying(song) && mixer->IsPlaying(speech));
        position = mixer->Position(song);
        benchmark::DoNotOptimize(position);
    }
    if (!mixer->IsPlaying(song)) state.SkipWithError("the music stopped");
}
BENCHMARK(BM_AudioMixerFrame)->Unit(benchmark::kMicrosecond);

// Every clip of the game opened and every effect decoded (what a long session ends up
// holding), with as many of them sounding at once as the mixer allows, each stream with its
// decoder; the resident memory this adds is the figure.
void BM_AudioMemory(benchmark::State& state) {
    for (auto _ : state) {
        FreshEngine();
        const double before = ResidentMegabytes();
        std::unique_ptr<OpenAlMixer> mixer = NullDevice(state);
        if (!mixer) return;
        std::vector<std::string> paths;
        for (const char* folder : {"Music", "Sounds", "voice"})
            for (std::string& path : AudioResources::List(folder)) paths.push_back(path);
        std::vector<std::shared_ptr<const engine::AudioClip>> clips;
        size_t sounding = 0;
        for (const std::string& path : paths) {
            clips.push_back(AudioResources::Open(path));
            clips.back()->OpenReader();  // an effect is decoded now, once and for good
            sounding += mixer->Play(clips.back(), 0, true, 0.1f) != 0;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(300));
        const double after = ResidentMegabytes();
        state.counters["clips"] = static_cast<double>(clips.size());
        state.counters["sounding"] = static_cast<double>(sounding);
        state.counters["audio_MB"] = after - before;
        mixer.reset();
    }
}
BENCHMARK(BM_AudioMemory)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace
