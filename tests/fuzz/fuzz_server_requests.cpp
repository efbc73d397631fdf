// The game server's side: any command name and body get an answer that is a JSON object with
// an integer result, never a crash, against a real (in-memory SQLite) store.
#include <cstdlib>
#include <memory>
#include <nlohmann/json.hpp>

#include "FuzzGame.h"
#include "GameStore.h"
#include "Protocol.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static std::unique_ptr<server::GameStore> store = [] {
        auto made = std::make_unique<server::GameStore>(server::OpenSqlite(":memory:"));
        made->CreateSchema();
        made->AddProject("com.quillbarn.tilerise");
        std::string name;
        made->CreateCsName("com.quillbarn.tilerise", name);
        return made;
    }();
    // The first byte picks the command, the rest is the body.
    static const char* const kCommands[] = {"config", "csNameCreate", "csReward", "nope"};
    if (size == 0) return 0;
    const std::string_view body = fuzz::Text(data + 1, size - 1);
    const server::Answer answer = server::HandleCommand(kCommands[data[0] % 4], body, *store);
    const nlohmann::json record = nlohmann::json::parse(answer.body, nullptr, false);
    if (!record.is_object() || !record.contains("result") || !record["result"].is_number_integer())
        std::abort();
    if (answer.httpStatus != 200 && answer.httpStatus != 404) std::abort();
    return 0;
}
