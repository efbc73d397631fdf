// Cost of laying out text with wrapping: every message of one language's table, shaped and
// broken into lines at the width of the zoom popup's description (820 units at size 50), as a
// text does when its text or its width changes. Line breaking asks libunibreak, and for Thai
// libthai's dictionary, once per paragraph. Goal: a table in under 40 ms, so that the longest
// description (a few hundred characters) lays out in well under a millisecond.
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "app/GameBoot.h"
#include "engine/core/Resources.h"
#include "engine/core/World.h"
#include "engine/storage/PlayerPrefs.h"
#include "engine/text/FontLibrary.h"
#include "engine/text/TextShaper.h"
#include "text/LanguageManager.h"
#include "text/MessageTable.h"

using namespace engine;

namespace {

void BM_WrapEveryMessage(benchmark::State& state) {
    World::Reset();
    PlayerPrefs::OpenMemory("bench");
    Resources::SetSearchPaths(AssetDirs());
    FontLibrary::Reset();
    const auto language = static_cast<LanguageType>(state.range(0));
    LanguageManager* languages = LanguageManager::Instance();
    FontLibrary::SetFallbackChain(LanguageManager::SystemLanguageOf(language));
    std::vector<std::string> messages;
    for (const auto& [id, message] : languages->TableOf(language)->GetDic())
        messages.push_back(ReplaceLineBreakMarks(message.mMessage));
    TextSettings settings;
    settings.fontSize = 50;
    settings.wrap = true;
    settings.width = 820;
    size_t lines = 0;
    for (auto _ : state) {
        lines = 0;
        for (const std::string& message : messages)
            lines += TextShaper::Layout(message, settings).lines.size();
        benchmark::DoNotOptimize(lines);
    }
    state.SetLabel(LanguageManager::GetLanguageTypeStr(language));
    state.counters["messages"] = static_cast<double>(messages.size());
    state.counters["lines"] = static_cast<double>(lines);
    World::Reset();
    PlayerPrefs::Close();
    FontLibrary::Reset();
}
// English, Japanese, Russian, Thai and Vietnamese: Latin, CJK, Cyrillic, Thai and marks.
BENCHMARK(BM_WrapEveryMessage)
    ->Arg(static_cast<int>(LanguageType::English))
    ->Arg(static_cast<int>(LanguageType::Japanese))
    ->Arg(static_cast<int>(LanguageType::Russia))
    ->Arg(static_cast<int>(LanguageType::Thailand))
    ->Arg(static_cast<int>(LanguageType::Vietnam))
    ->Unit(benchmark::kMillisecond);

}  // namespace
