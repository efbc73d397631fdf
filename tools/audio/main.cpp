// audiotool: the game's music, effects and narration, made at build time.
//   audiotool render SCORE OUT.ogg                     a .score or .sfx file, synthesised
//   audiotool narrate TEXT.tsv ID OUT.ogg [ESPEAK]      messages ID and Desc_ID, spoken by
//   espeak-ng audiotool check SCORE...                           reads scores and reports mistakes
#include <cstdio>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "Narrator.h"
#include "OggWriter.h"
#include "Score.h"
#include "Synth.h"

namespace {

using namespace audiotool;

// Vorbis quality: about 70 kbit/s for stereo music at 32 kHz, which keeps the game's
// download small; the effects and voices are mono and short.
constexpr float kMusicQuality = 0.2f;
constexpr float kVoiceQuality = 0.3f;

int Usage() {
    std::fputs(
        "usage: audiotool render SCORE OUT.ogg\n"
        "       audiotool narrate TEXT.tsv ID OUT.ogg [ESPEAK]\n"
        "       audiotool check SCORE...\n",
        stderr);
    return 2;
}

bool Load(const std::string& file, Score& score) {
    std::ifstream in(file);
    if (!in) {
        std::fprintf(stderr, "audiotool: cannot read %s\n", file.c_str());
        return false;
    }
    const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    std::string error;
    if (ParseScore(text, file, score, error)) return true;
    std::fprintf(stderr, "audiotool: %s\n", error.c_str());
    return false;
}

int RenderCommand(const std::string& scoreFile, const std::string& out) {
    Score score;
    if (!Load(scoreFile, score)) return 1;
    const Pcm pcm = Render(score);
    std::string error;
    if (!WriteOgg(pcm, kMusicQuality, out, error)) {
        std::fprintf(stderr, "audiotool: %s\n", error.c_str());
        return 1;
    }
    return 0;
}

int NarrateCommand(const std::string& tsv, const std::string& id, const std::string& out,
                   const std::string& espeak) {
    // The building's name, then its description: the popups scroll the description in step
    // with the narration.
    const std::string name = LookUpText(tsv, id);
    if (name.empty()) {
        std::fprintf(stderr, "audiotool: %s has no message \"%s\"\n", tsv.c_str(), id.c_str());
        return 1;
    }
    const std::string description = LookUpText(tsv, "Desc_" + id);
    const std::string text = description.empty() ? name : name + ". " + description;
    Pcm pcm;
    std::string error;
    if (!Speak(espeak, text, out + ".wav", pcm, error) ||
        !WriteOgg(pcm, kVoiceQuality, out, error)) {
        std::fprintf(stderr, "audiotool: %s\n", error.c_str());
        return 1;
    }
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    const std::vector<std::string> args(argv + 1, argv + argc);
    if (args.empty()) return Usage();
    if (args[0] == "render" && args.size() == 3) return RenderCommand(args[1], args[2]);
    if (args[0] == "narrate" && (args.size() == 4 || args.size() == 5))
        return NarrateCommand(args[1], args[2], args[3], args.size() == 5 ? args[4] : "espeak-ng");
    if (args[0] == "check" && args.size() >= 2) {
        int failed = 0;
        for (size_t i = 1; i < args.size(); ++i) {
            Score score;
            if (!Load(args[i], score)) ++failed;
        }
        return failed ? 1 : 0;
    }
    return Usage();
}
