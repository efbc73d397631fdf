// The sound check of the built clips, as a player hears them: every clip decodes (through the
// game's own readers), nothing comes near clipping, every loop joins its end to its start
// without a click or a gap, the music tracks are equally loud at the volumes they play at,
// and no effect or narration is louder than the music's loudest peak. The same check runs on
// small bad clips made here, each of which it must name.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "ScratchDir.h"
#include "app/Constant.h"
#include "app/GameBoot.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioResources.h"
#include "engine/core/Resources.h"

using namespace engine;

namespace {

constexpr float kMaxPeak = 0.98f;
constexpr double kMaxSpreadDb = 2;        // each track's RMS from the median track's
constexpr double kSilence = 0.001;        // -60 dBFS
constexpr double kMaxGapSeconds = 0.005;  // silence across a seam that still counts as joined

enum class Kind { Music, Effect, Voice };

struct Role {
    std::shared_ptr<const AudioClip> clip;
    std::string label;
    Kind kind;
    bool loops = false;
    float volume = 1;  // the source volume it plays at
};

struct Measure {
    bool decodes = false;
    double peak = 0, rms = 0;
    double seamStep = 0, lastSecondStep = 0;  // largest sample step, per channel
    double seamSilence = 0;                   // seconds of silence across the seam
};

// Decodes the whole clip through a mixer's reader, in mixer-sized chunks.
Measure Analyse(const AudioClip& clip) {
    Measure m;
    const int64_t frames = clip.samples();
    const int channels = clip.channels();
    if (frames <= 0) return m;
    std::unique_ptr<AudioClip::Reader> reader = clip.OpenReader();
    std::vector<float> pcm(static_cast<size_t>(frames * channels));
    std::vector<int16_t> chunk(4096 * static_cast<size_t>(channels));
    int64_t at = 0;
    while (at < frames) {
        const int got = reader->Read(chunk.data(), 4096);
        if (got <= 0) return m;
        for (int i = 0; i < got * channels; ++i)
            pcm[static_cast<size_t>(at * channels + i)] = chunk[static_cast<size_t>(i)] / 32768.0f;
        at += got;
    }
    m.decodes = true;
    double sum = 0;
    for (float s : pcm) {
        m.peak = std::max<double>(m.peak, std::abs(s));
        sum += static_cast<double>(s) * s;
    }
    m.rms = std::sqrt(sum / static_cast<double>(pcm.size()));
    auto sample = [&](int64_t frame, int c) {
        return pcm[static_cast<size_t>(frame * channels + c)];
    };
    const int64_t lastSecond = std::max<int64_t>(1, frames - clip.frequency());
    for (int c = 0; c < channels; ++c) {
        m.seamStep = std::max<double>(m.seamStep, std::abs(sample(0, c) - sample(frames - 1, c)));
        for (int64_t i = lastSecond; i < frames; ++i)
            m.lastSecondStep =
                std::max<double>(m.lastSecondStep, std::abs(sample(i, c) - sample(i - 1, c)));
    }
    auto silent = [&](int64_t frame) {
        for (int c = 0; c < channels; ++c)
            if (std::abs(sample(frame, c)) > kSilence) return false;
        return true;
    };
    int64_t quiet = 0;
    for (int64_t i = frames - 1; i >= 0 && silent(i); --i) ++quiet;
    for (int64_t i = 0; i < frames && silent(i); ++i) ++quiet;
    m.seamSilence = static_cast<double>(quiet) / clip.frequency();
    return m;
}

double Db(double level) { return 20 * std::log10(std::max(level, 1e-9)); }

// Every fault of the set, one line each, naming the clip.
std::vector<std::string> Check(const std::vector<Role>& roles, std::string* table = nullptr) {
    std::vector<std::string> faults;
    std::vector<Measure> measures;
    std::vector<double> musicDb;
    double musicPeak = 0;
    char line[256];
    for (const Role& r : roles) {
        Measure m = r.clip ? Analyse(*r.clip) : Measure{};
        measures.push_back(m);
        if (!m.decodes) {
            faults.push_back(r.label + ": does not decode");
            continue;
        }
        if (m.peak > kMaxPeak) {
            std::snprintf(line, sizeof line, "%s: peak %.3f over %.2f", r.label.c_str(), m.peak,
                          kMaxPeak);
            faults.push_back(line);
        }
        if (r.loops && m.seamStep > m.lastSecondStep) {
            std::snprintf(line, sizeof line,
                          "%s: a click at the loop (step %.4f, at most %.4f in its last second)",
                          r.label.c_str(), m.seamStep, m.lastSecondStep);
            faults.push_back(line);
        }
        if (r.loops && m.seamSilence > kMaxGapSeconds) {
            std::snprintf(line, sizeof line, "%s: a gap of %.3f s at the loop", r.label.c_str(),
                          m.seamSilence);
            faults.push_back(line);
        }
        if (r.kind == Kind::Music) {
            musicDb.push_back(Db(m.rms * r.volume));
            musicPeak = std::max(musicPeak, m.peak * r.volume);
        }
        if (table) {
            std::snprintf(line, sizeof line, "%-28s peak %.3f  rms %6.1f dB  heard %6.1f dB\n",
                          r.label.c_str(), m.peak, Db(m.rms), Db(m.rms * r.volume));
            *table += line;
        }
    }
    std::vector<double> sorted = musicDb;
    std::sort(sorted.begin(), sorted.end());
    const double median = sorted.empty() ? 0 : sorted[sorted.size() / 2];
    size_t music = 0;
    for (size_t i = 0; i < roles.size(); ++i) {
        const Role& r = roles[i];
        if (!measures[i].decodes) continue;
        if (r.kind == Kind::Music) {
            const double db = musicDb[music++];
            if (std::abs(db - median) > kMaxSpreadDb) {
                std::snprintf(line, sizeof line,
                              "%s: heard at %.1f dB RMS, the tracks' median is %.1f dB",
                              r.label.c_str(), db, median);
                faults.push_back(line);
            }
        } else if (measures[i].peak > musicPeak) {
            std::snprintf(line, sizeof line, "%s: peak %.3f, louder than the music's %.3f",
                          r.label.c_str(), measures[i].peak, musicPeak);
            faults.push_back(line);
        }
    }
    return faults;
}

// The built assets, each in the role the game gives it.
std::vector<Role> BuiltClips() {
    std::vector<Role> roles;
    constexpr float kBoard = Constant::VOLUME_GAME_BGM, kTitle = Constant::VOLUME_TITLE_BGM;
    const struct {
        const char* name;
        float volume;
        bool loops;
    } music[] = {
        {"BGM_Title", kTitle, true},   {"BGM_Disco", kTitle, true},
        {"BGM_Store", kTitle, true},   {"BGM_Collection", kTitle, true},
        {"Arirang", kTitle, true},     {"TimeAttack", kTitle, true},
        {"T1", kBoard, true},          {"T2", kBoard, true},
        {"T3", kBoard, true},          {"T4", kBoard, true},
        {"T5", kBoard, true},          {"T6", kBoard, true},
        {"T7", kBoard, true},          {"BGM_BuildingUnlock", kBoard, true},
        {"BGM_Failure", kBoard, true}, {"BGM_Victory", kBoard, false},
    };
    for (const auto& t : music) {
        const std::string path = std::string("Music/") + t.name;
        roles.push_back({AudioResources::Open(path), path, Kind::Music, t.loops, t.volume});
    }
    for (const std::string& path : AudioResources::List("Sounds"))
        roles.push_back({AudioResources::Open(path), path, Kind::Effect});
    for (const std::string& path : AudioResources::List("voice"))
        roles.push_back({AudioResources::Open(path), path, Kind::Voice});
    return roles;
}

class SoundCheckTest : public ::testing::Test {
protected:
    void SetUp() override {
        searched_ = Resources::SearchPaths();
        Resources::SetSearchPaths(AssetDirs());
    }
    void TearDown() override { Resources::SetSearchPaths(searched_); }

private:
    std::vector<std::string> searched_;
};

TEST_F(SoundCheckTest, BuiltClipsPass) {
    std::vector<Role> roles = BuiltClips();
    ASSERT_EQ(roles.size(), 16u + 12u + 21u) << "build the audio_assets target";
    std::string table;
    const std::vector<std::string> faults = Check(roles, &table);
    for (const std::string& f : faults) ADD_FAILURE() << f;
    if (!faults.empty()) std::fputs(table.c_str(), stderr);
}

// A second of a steady 220 Hz sine, a whole number of cycles, so it loops cleanly.
std::vector<int16_t> Tone(int rate, double level, double seconds = 1) {
    std::vector<int16_t> s(static_cast<size_t>(rate * seconds));
    for (size_t i = 0; i < s.size(); ++i)
        s[i] = static_cast<int16_t>(
            std::lround(32767 * level * std::sin(2 * 3.14159265358979 * 220.0 * i / rate)));
    return s;
}

TEST_F(SoundCheckTest, EachBadClipIsNamed) {
    constexpr int kRate = 8800;  // 220 Hz: 40 samples a cycle
    auto clip = [](const char* name, std::vector<int16_t> s) {
        return AudioClip::FromPcm(name, 1, kRate, std::move(s));
    };
    // A garbage file where a track should be: it cannot be opened.
    ScratchDir dir;
    std::filesystem::create_directories(dir.Path() / "Music");
    std::ofstream(dir.Path() / "Music" / "Broken.ogg") << "OggS but not really";
    Resources::SetSearchPaths({dir.Path().string()});

    std::vector<int16_t> clicking = Tone(kRate, 0.3);
    clicking.resize(clicking.size() - 10);  // stops a quarter cycle early: a step at the seam
    std::vector<int16_t> gapped = Tone(kRate, 0.3);
    std::fill(gapped.end() - kRate / 10, gapped.end(), int16_t{0});
    std::vector<int16_t> clipped = Tone(kRate, 0.3);
    clipped[100] = 32767;

    const struct {
        Role bad;
        const char* fault;
    } cases[] = {
        {{AudioResources::Open("Music/Broken"), "Music/Broken", Kind::Music, true},
         "does not decode"},
        {{clip("clipped", clipped), "clipped", Kind::Music, true}, "peak"},
        {{clip("clicking", clicking), "clicking", Kind::Music, true}, "a click at the loop"},
        {{clip("gapped", gapped), "gapped", Kind::Music, true}, "a gap"},
        {{clip("quiet", Tone(kRate, 0.05)), "quiet", Kind::Music, true}, "median"},
        {{clip("faint", Tone(kRate, 0.3)), "faint", Kind::Music, true, 0.3f}, "median"},
        {{clip("shout", Tone(kRate, 0.6)), "shout", Kind::Effect}, "louder than the music"},
        {{clip("boom", Tone(kRate, 0.6)), "boom", Kind::Voice}, "louder than the music"},
    };
    // Three good tracks: the same tone, at the level and volumes the game plays.
    std::vector<Role> good;
    for (const char* name : {"a", "b", "c"})
        good.push_back({clip(name, Tone(kRate, 0.3)), name, Kind::Music, true});
    good.push_back({clip("pop", Tone(kRate, 0.2, 0.3)), "pop", Kind::Effect});
    ASSERT_TRUE(Check(good).empty());

    for (const auto& c : cases) {
        std::vector<Role> set = good;
        set.push_back(c.bad);
        const std::vector<std::string> faults = Check(set);
        ASSERT_EQ(faults.size(), 1u) << c.bad.label << ": " << ::testing::PrintToString(faults);
        EXPECT_EQ(faults[0].rfind(c.bad.label + ":", 0), 0u) << faults[0];
        EXPECT_NE(faults[0].find(c.fault), std::string::npos) << faults[0];
    }
}

}  // namespace
