/*
 * Translates between the game's JSON records and the calls of GameStore. HandleCommand checks the
 * command and parses the body, Handle reads the members, calls the store and builds the reply, and
 * Dump writes it out. Nothing is kept between requests. Failures inside Handle become result codes
 * in a record with HTTP status 200; only an unknown command gets 404.
 */
#include "Protocol.h"

#include <nlohmann/json.hpp>

namespace server {

namespace {

using Json = nlohmann::ordered_json;

// Texts from the database may hold bytes that are not UTF-8; they must not cost the answer.
std::string Dump(const Json& json) {
    // By default dump throws on bytes that are not valid UTF-8; this handler writes the
    // replacement character U+FFFD for them. The -1 keeps the record on one line.
    return json.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

std::string Record(int result) { return Dump(Json{{"result", result}}); }

// The text member `name`, or false when it is missing, not text or too long.
bool ReadText(const nlohmann::json& request, const char* name, std::string& out) {
    const auto found = request.find(name);
    if (found == request.end() || !found->is_string()) return false;
    out = found->get<std::string>();
    // The limit counts bytes, not characters: 256 pass, 257 do not. The output is already filled
    // when the length is refused, so callers must go by the return value.
    return out.size() <= kMaxNameLength;
}

std::string Handle(std::string_view command, const nlohmann::json& request, GameStore& store) {
    std::string package;
    if (!ReadText(request, "packageName", package) || package.empty()) return Record(kBadRequest);
    if (command == "config") {
        Config config;
        const Result result = store.GetConfig(package, config);
        if (result != kSuccess) return Record(result);
        return Dump(Json{{"result", result},
                         {"percent", config.percent},
                         {"bannerUID", config.bannerUID},
                         {"bannerName", config.bannerName},
                         {"androidUrl", config.androidUrl},
                         {"iosUrl", config.iosUrl},
                         {"bannerImage", config.bannerImage}});
    }
    if (command == "csNameCreate") {
        std::string name;
        const Result result = store.CreateCsName(package, name);
        if (result != kSuccess) return Record(result);
        return Dump(Json{{"result", result}, {"csName", name}});
    }
    // Whatever is neither of the two commands above is handled as csReward. A command added to
    // IsCommand needs its own branch before this point, or it would claim rewards.
    std::string csName;
    if (!ReadText(request, "csName", csName)) return Record(kBadRequest);
    std::vector<Reward> rewards;
    const Result result = store.ClaimRewards(package, csName, rewards);
    if (result != kSuccess) return Record(result);
    // Created as an array so that an empty list is sent as [] and not as null.
    Json list = Json::array();
    for (const Reward& reward : rewards)
        list.push_back({{"type", reward.type}, {"value", reward.value}});
    return Dump(Json{{"result", result}, {"rewards", list}});
}

}  // namespace

bool IsCommand(std::string_view command) {
    return command == "config" || command == "csNameCreate" || command == "csReward";
}

std::string ErrorRecord(int result, std::string_view message) {
    return Dump(Json{{"result", result}, {"message", message}});
}

Answer HandleCommand(std::string_view command, std::string_view body, GameStore& store) {
    if (!IsCommand(command)) return {404, ErrorRecord(kBadRequest, "unknown command")};
    // With exceptions turned off, a syntax error yields a discarded value. The object test matters
    // as well, since valid JSON such as [] or 5 has no members to look up.
    const nlohmann::json request = nlohmann::json::parse(body, nullptr, false);
    if (request.is_discarded() || !request.is_object()) return {200, Record(kBadRequest)};
    try {
        return {200, Handle(command, request, store)};
    } catch (const DatabaseError& error) {
        // This handler stands before the general one because it alone can pass on the database's
        // own code.
        return {200, Record(error.code)};
    } catch (...) {
        return {200, Record(kProcException)};
    }
}

}  // namespace server
