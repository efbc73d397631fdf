// Cost of reading the fifteen message tables (the language manager reads the current one at
// boot and the others on a worker), of one read at a language switch, and of one lookup.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "app/GameBoot.h"
#include "engine/core/Resources.h"
#include "engine/core/World.h"
#include "engine/crypto/DesCbc.h"
#include "engine/storage/PlayerPrefs.h"
#include "text/LanguageManager.h"
#include "text/MessageTable.h"

namespace {

const char* const kTables[] = {"Table/Message_Kor",   "Table/Message_Eng",   "Table/Message_Jpn",
                               "Table/Message_zh-CN", "Table/Message_zh-TW", "Table/Message_ru",
                               "Table/Message_fr-FR", "Table/Message_es-ES", "Table/Message_pt-PT",
                               "Table/Message_de",    "Table/Message_th",    "Table/Message_vi",
                               "Table/Message_id",    "Table/Message_it",    "Table/Message_turk"};

// The enciphered bytes of the build's tables; empty when a table is missing.
std::vector<std::string> TableBytes() {
    engine::Resources::SetSearchPaths(AssetDirs());
    std::vector<std::string> all;
    for (const char* table : kTables) {
        auto bytes = engine::Resources::LoadBytes(table);
        if (!bytes) return {};
        all.push_back(std::move(*bytes));
    }
    return all;
}

std::span<const std::uint8_t> Span(const std::string& bytes) {
    return {reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size()};
}

// Deciphering and parsing all fifteen tables into id → message maps (goal: under 30 ms).
void BM_LoadAllFifteenTables(benchmark::State& state) {
    const std::vector<std::string> tables = TableBytes();
    if (tables.empty()) {
        state.SkipWithError("the build's tables are missing");
        return;
    }
    const std::string key = GameSettings().GetString("tableKey");
    std::size_t bytes = 0;
    for (auto _ : state) {
        int messages = 0;
        for (std::size_t i = 0; i < tables.size(); ++i) {
            MessageTable table(key);
            table.LoadFile(Span(tables[i]), kTables[i]);
            messages += table.miCount;
            bytes += tables[i].size();
        }
        benchmark::DoNotOptimize(messages);
    }
    state.SetBytesProcessed(static_cast<int64_t>(bytes));
}
BENCHMARK(BM_LoadAllFifteenTables)->Unit(benchmark::kMillisecond);

// The deciphering alone, to tell it from the parsing.
void BM_DecipherAllFifteenTables(benchmark::State& state) {
    const std::vector<std::string> tables = TableBytes();
    const auto key = engine::DesCbc::KeyFromText(GameSettings().GetString("tableKey"));
    if (tables.empty() || !key) {
        state.SkipWithError("the build's tables or the table key are missing");
        return;
    }
    for (auto _ : state) {
        for (const std::string& table : tables)
            benchmark::DoNotOptimize(engine::DesCbc::Decipher(Span(table), *key, *key));
    }
}
BENCHMARK(BM_DecipherAllFifteenTables)->Unit(benchmark::kMillisecond);

// The main thread's cost of a table the worker has not read yet at a language switch: the
// largest one (Thai) read from its file and deciphered.
void BM_LanguageSwitchReadsItsTable(benchmark::State& state) {
    engine::Resources::SetSearchPaths(AssetDirs());
    const std::string key = GameSettings().GetString("tableKey");
    for (auto _ : state) {
        const std::optional<std::string> bytes = engine::Resources::LoadBytes("Table/Message_th");
        if (!bytes) return state.SkipWithError("the build's Thai table is missing");
        MessageTable table(key);
        table.LoadFile(Span(*bytes), "Table/Message_th");
        benchmark::DoNotOptimize(table.miCount);
    }
}
BENCHMARK(BM_LanguageSwitchReadsItsTable)->Unit(benchmark::kMillisecond);

// One lookup as a screen makes it, with its line-break marks replaced.
void BM_GetMsg(benchmark::State& state) {
    engine::World::Reset();
    engine::PlayerPrefs::OpenMemory("bench");
    engine::Resources::SetSearchPaths(AssetDirs());
    const LanguageManager* languages = LanguageManager::Instance();
    if (languages->GetMsg("Language").empty())
        state.SkipWithError("the build's tables are missing");
    for (auto _ : state) benchmark::DoNotOptimize(languages->GetMsg("N_3_256_1"));
    engine::World::Reset();
    engine::PlayerPrefs::Close();
}
BENCHMARK(BM_GetMsg);

}  // namespace
